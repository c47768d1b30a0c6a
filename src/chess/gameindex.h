// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_GAMEINDEX_H
#define CHESS_GAMEINDEX_H

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

#include "chess/entries.h"
#include "chess/squares.h"

namespace Chess {

// The tags of a game that a list of games shows.
enum class ListedTag { White, Black, Result, Event, Date, Eco };
constexpr int ListedTagCount = 6;

// What a list of a file's entries shows of one, found without reading its moves: where its text
// is, a game's tags and length, a line's side to move and caption. An entry whose text cannot be
// all read has a note of why.
struct IndexEntry
{
    qint64 start = 0; // its text's bytes in the file, from start up to end
    qint64 end = 0;
    qint64 line = 0; // the line a position is on, counted from 1
    std::array<QString, ListedTagCount> tags; // a game's, their escapes undone
    int halfMoves = 0; // of a game's main line
    Side sideToMove = Side::White; // of a position
    QString caption; // of a position: its EPD line's c0, else its id
    QString damage; // why it cannot be read as it stands, for those the index sees
    bool whole = true; // false past the longest game or line: its text is not read

    const QString &tag(ListedTag name) const { return tags.at(int(name)); }
};

// The text encodings of files of games: UTF-8, else Latin-1, as older PGN files are written.
enum class TextEncoding { Utf8, Latin1 };

// Finds the entries of bytes of PGN or of lines, a piece at a time: each game's text ends where
// Pgn::firstGameEnd() ends it, each position's at its line's end. Costs time in proportion to the
// bytes, whatever they hold, and holds on to no text but the tags it lists.
class GameIndexer
{
public:
    // The longest game and the longest line read: anything longer is damaged past doubt.
    static constexpr qint64 LongestGame = 16 * 1024 * 1024;
    static constexpr qint64 LongestLine = 64 * 1024;

    GameIndexer(Entries::Format format, TextEncoding encoding);

    // Takes the entries that `bytes` holds whole; `bytes` starts where the last call stopped, at
    // `offset` in the file, and `last` says it runs to the file's end. Gives how many of the
    // bytes it is done with: the rest start an entry not yet whole, to be given again with what
    // follows. Stops when `bytes` is not `encoding` after all (a byte that is not UTF-8).
    qsizetype take(QByteArrayView bytes, qint64 offset, bool last);

    // The entries found so far, in the order of the file.
    const QList<IndexEntry> &entries() const { return found; }
    // Whether the bytes turned out not to be UTF-8: the file is then to be read again, whole, as
    // Latin-1.
    bool notUtf8() const { return invalid; }
    // Whether a game ran past the longest: where it ends, and so where the next starts, is past
    // knowing, and nothing after it is taken.
    bool stopped() const { return tooLong; }

private:
    qsizetype takeGame(QByteArrayView bytes, qint64 offset, bool last);
    qsizetype takeLine(QByteArrayView bytes, qint64 offset, bool last);

    Entries::Format format;
    TextEncoding encoding;
    QList<IndexEntry> found;
    qint64 lineNumber = 0; // of the last line taken
    bool invalid = false;
    bool tooLong = false;
    bool skippingLine = false; // the rest of a line past the longest
};

} // namespace Chess

#endif // CHESS_GAMEINDEX_H
