// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the FEN reader. The bytes reach Fen::read() as the text of a paste
// does: decoded from UTF-8, invalid sequences included. Beyond crashes and the sanitizers'
// reports, anything the reader promises and does not keep ends the run as a crash would.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board.h"
#include "fen.h"

namespace {

// Twelve piece types: black king to pawn, then white.
constexpr quint32 PieceTypes = 12;
// The longest FEN written: eight ranks of eight pieces, seven slashes, " w - - 0 1".
constexpr qsizetype LongestWritten = 90;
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

void checkPlacement(const Fen::Placement &placement, const QString &text)
{
    if (placement.size() != qsizetype(Board::TileCount))
        fail("an accepted placement does not have 64 squares", text);
    for (const std::optional<quint32> &square : placement) {
        if (square && *square >= PieceTypes)
            fail("an accepted placement holds no piece type known", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Fen::Reading reading = Fen::read(text);
    if (!reading.placement) {
        checkProblem(reading.problem);
        return 0;
    }
    if (!reading.problem.isEmpty())
        fail("an accepted text comes with a reason", reading.problem);
    checkPlacement(*reading.placement, text);

    const QString written = Fen::write(*reading.placement);
    if (written.size() > LongestWritten)
        fail("the FEN written is longer than 90 characters", written);
    const Fen::Reading again = Fen::read(written);
    if (!again.placement)
        fail("the FEN written is refused", written + QStringLiteral(": ") + again.problem);
    if (*again.placement != *reading.placement)
        fail("the FEN written reads back as another placement",
             text + QStringLiteral(" -> ") + written);
    return 0;
}
