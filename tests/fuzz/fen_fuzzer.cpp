// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the FEN reader. The bytes reach Fen::read() as the text of a paste
// does: decoded from UTF-8, invalid sequences included. Beyond crashes and the sanitizers'
// reports, anything the reader promises and does not keep ends the run as a crash would.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "chess/fen.h"

using namespace Chess;

namespace {

// The longest FEN written: eight ranks of eight pieces, seven slashes, " w KQkq e3 9999 9999".
constexpr qsizetype LongestWritten = 91;
// A reason for refusing is a short line: a few dozen words at most.
constexpr qsizetype LongestProblemWords = 40;
constexpr qsizetype LongestProblem = 300;

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "FEN reader: %s\n  %s\n", what, qUtf8Printable(detail));
    std::abort();
}

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 ||
        c == 0x2029;
}

void checkProblem(const QString &problem)
{
    if (problem.trimmed().isEmpty())
        fail("a text was refused without a reason", problem);
    if (!problem.isValidUtf16())
        fail("the reason is not valid text", problem);
    for (const char32_t c : problem.toUcs4()) {
        if (isLineBreak(c) || c == 0)
            fail("the reason is more than one line", problem);
    }
    if (problem.size() > LongestProblem ||
        problem.split(u' ', Qt::SkipEmptyParts).size() > LongestProblemWords)
        fail("the reason is too long", problem);
}

void checkPosition(const Position &position, const QString &text)
{
    for (Square square = 0; square < SquareCount; ++square) {
        const Piece piece = position.at(square);
        if (piece != NoPiece && piece >= PieceCount)
            fail("an accepted placement holds no piece type known", text);
    }
    const Fields &fields = position.fields();
    if (fields.castling > 0xf)
        fail("accepted castling rights hold more than the four rights", text);
    if (fields.enPassant && *fields.enPassant >= SquareCount)
        fail("an accepted en passant square is off the board", text);
    if (fields.moveNumber == 0)
        fail("an accepted move number is 0", text);
}

// What is written, for a position read and for the same position with its fields fitted to its
// pieces, as the editor copies it: short, accepted, and read back as the same position.
void checkWritten(const Position &position, const QString &text)
{
    const QString written = Fen::write(position);
    if (written.size() > LongestWritten)
        fail("the FEN written is longer than 91 characters", written);
    const Fen::Reading again = Fen::read(written);
    if (!again.position)
        fail("the FEN written is refused", written + QStringLiteral(": ") + again.problem);
    if (*again.position != position)
        fail("the FEN written reads back as another position",
             text + QStringLiteral(" -> ") + written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Fen::Reading reading = Fen::read(text);
    if (!reading.position) {
        checkProblem(reading.problem);
        return 0;
    }
    if (!reading.problem.isEmpty())
        fail("an accepted text comes with a reason", reading.problem);
    checkPosition(*reading.position, text);
    checkWritten(*reading.position, text);

    // Fitting only drops: no right or square is made up, the rest stays, and fitting again
    // changes nothing.
    Position fitted = *reading.position;
    fitted.fit();
    const Fields &given = reading.position->fields();
    const Fields &kept = fitted.fields();
    if ((kept.castling & ~given.castling) != 0 ||
        (kept.enPassant && kept.enPassant != given.enPassant) ||
        kept.sideToMove != given.sideToMove || kept.halfmoveClock != given.halfmoveClock ||
        kept.moveNumber != given.moveNumber)
        fail("fitting the fields to the pieces changed more than it drops", text);
    if (fitted.fitted() != kept)
        fail("fitting the fields twice drops more than once", text);
    checkWritten(fitted, text);
    return 0;
}
