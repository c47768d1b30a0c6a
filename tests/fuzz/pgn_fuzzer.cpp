// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the PGN reader. The bytes reach it as the text of a paste does: decoded
// from UTF-8, invalid sequences included. Beyond crashes, hangs and the sanitizers' reports,
// anything the reader promises and does not keep ends the run as a crash would: a game read has
// only legal moves, which played again from its start reach the position it shows, and the
// diagram written back as PGN reads back the same.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "chess/entries.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"
#include "chess/position.h"
#include "chess/san.h"

namespace {

// A reason for refusing is one short line.
constexpr qsizetype LongestProblem = 400;

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "PGN reader: %s\n  %s\n", what, qUtf8Printable(detail));
    std::abort();
}

void checkProblem(const QString &problem)
{
    if (problem.trimmed().isEmpty())
        fail("a text was refused without a reason", problem);
    if (problem.size() > LongestProblem || problem.contains(u'\n') || problem.contains(u'\r'))
        fail("the reason is not one short line", problem);
}

void checkGame(const Chess::Pgn::Game &game)
{
    // Each move, as written, names one legal move of the position it is played in.
    Chess::Position position(game.start);
    for (const QString &move : game.moves) {
        const Chess::San::Reading reading = Chess::San::read(position, move);
        if (!reading.move)
            fail("a move written does not read back",
                 move + QStringLiteral(": ") + reading.problem);
        if (Chess::San::write(position, *reading.move) != move)
            fail("a move is not written as it reads", move);
        position = position.after(*reading.move);
    }
    if (Fen::write(position.fen()) != Fen::write(game.position))
        fail("the moves do not reach the position shown", Fen::write(game.position));

    // The diagram copied as PGN reads back as the same diagram.
    const Side side = game.orientation.value_or(Side::White);
    const QString pgn = Chess::Pgn::write(game.position, game.marks, side);
    const Chess::Pgn::Reading again = Chess::Pgn::read(pgn);
    if (!again.game)
        fail("the diagram written as PGN is refused", pgn + again.problem);
    if (Fen::write(again.game->position) != Fen::write(game.position) ||
        again.game->marks != game.marks || again.game->orientation.value_or(Side::White) != side)
        fail("the diagram written as PGN reads back as another", pgn);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Chess::Pgn::Reading reading = Chess::Pgn::read(text);
    if (reading.end < 0 || reading.end > text.size())
        fail("the game ends outside the text", QString::number(reading.end));
    const qsizetype end = Chess::Pgn::firstGameEnd(text);
    if (end >= 0 && end != reading.end)
        fail("the reader and the boundary disagree on where the game ends", text.left(200));
    if (reading.game)
        checkGame(*reading.game);
    else
        checkProblem(reading.problem);

    // As a paste reads it, and as a worksheet reads every game of it.
    const Chess::Entries::Reading pasted = Chess::Entries::readText(text);
    if (!pasted.entry)
        checkProblem(pasted.problem);
    const auto all = Chess::Entries::readAll(text, Chess::Entries::Format::Pgn, 100);
    if (all) {
        for (const Chess::Entries::Reading &entry : *all) {
            if (!entry.entry)
                checkProblem(entry.problem);
        }
    }
    return 0;
}
