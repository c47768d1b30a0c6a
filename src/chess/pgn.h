// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_PGN_H
#define CHESS_PGN_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "chess/marks.h"
#include "chess/move.h"
#include "chess/position.h"

// Games in Portable Game Notation, as chess programs, databases and web sites exchange them:
// tags, then the moves with comments, annotations and variations, then the result.
namespace Chess::Pgn {

struct Tag
{
    QString name;
    QString value; // its escapes undone
};

// What the movetext says of one position of the main line: the comments and annotations after
// the move that led to it, or before the first move for the starting position.
struct Annotation
{
    QStringList comments; // each comment's words, without its marks' commands; none left empty
    QStringList nags; // as PGN's NAGs, "$1"; a suffix annotation standing alone, "!", as its NAG
    Marks marks; // those the comments' [%csl] and [%cal] commands give

    friend bool operator==(const Annotation &a, const Annotation &b)
    {
        return a.comments == b.comments && a.nags == b.nags && a.marks == b.marks;
    }
};

// A game as a diagram shows it: its main line, the position it reaches, and the marks of the
// positions it starts and ends in.
struct Game
{
    QList<Tag> tags;
    Position start; // from the FEN tag, or the standard starting position; its fields fitted
    QList<Move> moves; // the main line
    Position position; // after the main line
    Annotation opening; // before the first move
    QList<Annotation> annotations; // after each move of the main line, one a move
    QString result = QStringLiteral("*"); // as the movetext ends, or "*" when it gives none
    std::optional<Side> orientation; // the side the Orientation tag has the board seen from

    // The value of the tag of that name, or a null string.
    QString tag(QLatin1String name) const;
    // The marks of the position the main line reaches: those of the comments right after its
    // last move; for a game without moves, those before the first move.
    const Marks &finalMarks() const
    {
        return annotations.isEmpty() ? opening.marks : annotations.last().marks;
    }
    // The words of the comments before the first move.
    QString openingWords() const { return opening.comments.join(u' '); }
    // The main line as SAN writes it, a move each.
    QStringList sanMoves() const;
};

struct Reading
{
    std::optional<Game> game; // none when the game cannot be read
    QString problem; // why not, one line, when it is none
    // What the reader took in good part but the user should know, one line: the text ends
    // inside a comment or a variation, as a text cut short does. Empty when there is nothing.
    QString warning;
    qsizetype end = 0; // where the game ends in the text: the next one may start there
    // Whether the text holds anything of a game at all: a tag, a move or a result.
    bool holdsGame = false;
};

// Reads the first game of the text, and only as far as it goes. The moves must be legal; a move
// that is not, or cannot be read, a FEN tag that is no FEN, or a variant other than standard chess
// is a problem that names where it is: "Move 12 for White, Nbd7: no knight on file b can reach
// d7". Text without a tag, a move or a result is no game. Reading costs time in proportion to the
// text, whatever it holds.
Reading read(QStringView text);

// Where the first game of the text is known to end: past its result, or where the next game's
// tags start; -1 when the text ends before either, and more of it could still belong to the game.
qsizetype firstGameEnd(QStringView text);

// A whole game, for other programs: its tags as they were read, its main line from the start
// with each position's comments, NAGs and marks (the marks in a comment of their own, as write()
// gives them), and its result. Variations are not kept, and none is written.
QString writeGame(const Game &game);

// The moves from `start` with their move numbers, as PGN's movetext writes them: "1. e4 e5 2. Nf3",
// and "12... Qxe5 13. Rd1" from a position with Black to move.
QString movetext(const Position &start, const QList<Move> &moves);

// Whether the text starts as PGN does: with a tag, a comment, a move number or a move.
bool looksLikePgn(QStringView text);

// A diagram as a game without moves, for other programs: the seven tags of the standard's roster
// with unknown values, SetUp and FEN with the whole position, Orientation when it is seen from
// Black's side, the caption as a comment when there is one, a comment with the marks' commands
// when there are marks, and the result "*".
QString write(const Position &position, const Marks &marks, Side orientation,
              const QString &caption = QString());

} // namespace Chess::Pgn

#endif // CHESS_PGN_H
