// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef COLLECTION_H
#define COLLECTION_H

#include <QString>

// A collection: a PGN file of diagrams that Add to Collection gathers, a game each, for a
// worksheet to print. Nothing of the file is ever lost: it is read as it is now, and the new file,
// the old one with the diagram after it, replaces it only once it is written whole.
namespace Collection {

// Appends a diagram, as PGN writes one game, to the collection; a file that does not exist yet is
// made. Gives the problem, one line, when the file cannot be read or written, or holds text that
// is no game: nothing is written then.
QString add(const QString &fileName, const QString &game);

} // namespace Collection

#endif // COLLECTION_H
