// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_ENTRIES_H
#define CHESS_ENTRIES_H

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "chess/epd.h"
#include "chess/marks.h"
#include "chess/pgn.h"
#include "chess/position.h"

// The diagrams that a text or a file holds: each game of PGN, or each line of FEN or EPD, as one
// entry with its position, its marks and the side it is seen from, and what it was read from: a
// sheet of diagrams makes its captions and solutions from the game's tags, comments and main
// line, or from the EPD line's operations.
namespace Chess {

struct Entry
{
    Position position;
    Marks marks;
    std::optional<Side> orientation; // as the game's Orientation tag asks
    std::optional<Pgn::Game> game; // the game it is of, for PGN
    std::optional<Epd::Line> line; // the line it is, for EPD
};

namespace Entries {

// What an input holds: games of PGN, or positions a line each (FEN or EPD). Detect looks at the
// text itself.
enum class Format { Detect, Pgn, Lines };

// Which position of a game an entry shows: where its main line ends, as a paste shows it; or
// where it starts, with the marks before its first move, as a worksheet of puzzles shows it,
// whose solution the main line is.
enum class GamePosition { End, Start };

// The format a file's name gives: .pgn for PGN, .fen and .epd for lines, Detect for any other.
Format formatOf(const QString &fileName);

struct Reading
{
    enum class Notation { Fen, Epd, Pgn };

    std::optional<Entry> entry; // none when it cannot be read
    QString problem; // why not, one line, when it is none
    Notation notation = Notation::Fen; // what the text was read as
    QString where; // in a file of several: "game 3" or "line 12"
    // What the user should know of an entry that was read, one line: that a game's text ends
    // inside a comment or a variation. Empty when there is nothing.
    QString warning;
    // Whether the text holds nothing of a game: no tag, no move and no result.
    bool holdsNothing = false;
};

// Text pasted or dropped: a FEN, as Paste Position has always read it, else a line of EPD, else
// the first game of PGN. A text that is none of them is read as the FEN it is nearest to: as PGN
// when it starts as PGN does, else as a FEN, for the problem.
Reading readText(QStringView text);

// Every entry of the text, in order, each read or with its problem; blank lines and lines
// starting with # hold none. Nothing when it holds more than `limit` entries: they are counted
// before any is read, so that an input of too many is refused at once.
std::optional<QList<Reading>> readAll(QStringView text, Format format, qsizetype limit,
                                      GamePosition shown = GamePosition::End);

// The text of one entry of a file, a game of PGN or a line, as a file's index finds it.
Reading readEntry(QStringView text, Format format, GamePosition shown = GamePosition::End);

// The first entry of a file, reading the file only as far as that entry goes; "-" reads standard
// input. The problem names the file's own fault when it cannot be read.
Reading readFirst(const QString &fileName);

} // namespace Entries

} // namespace Chess

#endif // CHESS_ENTRIES_H
