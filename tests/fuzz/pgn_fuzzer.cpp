// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the PGN reader and the index of a file of games. The bytes reach the
// reader as the text of a paste does: decoded from UTF-8, invalid sequences included; and the
// index as a file's bytes do, a piece at a time, where it must find the games that reading the
// whole text finds. Beyond crashes, hangs and the sanitizers' reports,
// anything the reader promises and does not keep ends the run as a crash would: a game read has
// only legal moves, which played again from its start reach the position it shows, and the
// diagram written back as PGN reads back the same.

#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/gameindex.h"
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
    // Each move is legal where it is played, and written as SAN it names that move and no other.
    using Chess::Fen::write;
    Chess::Position position = game.start;
    for (const Chess::Move &move : game.moves) {
        const Chess::MoveList legal = position.legalMoves();
        if (std::find(legal.cbegin(), legal.cend(), move) == legal.cend())
            fail("a move of the game is not legal", write(position));
        const QString san = Chess::San::write(position, move);
        const Chess::San::Reading reading = Chess::San::read(position, san);
        if (!reading.move)
            fail("a move written does not read back", san + QStringLiteral(": ") + reading.problem);
        if (*reading.move != move)
            fail("a move written reads back as another", san);
        position = position.after(move);
    }
    if (write(position) != write(game.position))
        fail("the moves do not reach the position shown", write(game.position));

    // The whole game written back reads as the same game: its moves, and each position's words,
    // NAGs and marks.
    const QString whole = Chess::Pgn::writeGame(game);
    const Chess::Pgn::Reading reread = Chess::Pgn::read(whole);
    if (!reread.game)
        fail("the game written back is refused", whole + reread.problem);
    // A comment to the line's end may hold a closing brace, which a comment in braces writes as
    // a parenthesis.
    const auto braced = [](Chess::Pgn::Annotation annotation) {
        for (QString &comment : annotation.comments)
            comment.replace(u'}', u')');
        return annotation;
    };
    bool same = reread.game->moves == game.moves && reread.game->result == game.result &&
        reread.game->opening == braced(game.opening) &&
        reread.game->annotations.size() == game.annotations.size();
    for (qsizetype i = 0; same && i < game.annotations.size(); ++i)
        same = reread.game->annotations.at(i) == braced(game.annotations.at(i));
    if (!same)
        fail("the game written back reads as another", whole);

    // The diagram copied as PGN reads back as the same diagram.
    const Chess::Side side = game.orientation.value_or(Chess::Side::White);
    const QString pgn = Chess::Pgn::write(game.position, game.finalMarks(), side);
    const Chess::Pgn::Reading again = Chess::Pgn::read(pgn);
    if (!again.game)
        fail("the diagram written as PGN is refused", pgn + again.problem);
    if (write(again.game->position) != write(game.position) ||
        again.game->finalMarks() != game.finalMarks() ||
        again.game->orientation.value_or(Chess::Side::White) != side)
        fail("the diagram written as PGN reads back as another", pgn);
}

// The index finds the games of the bytes, given in pieces, as reading their whole text does: as
// many, each with the same text, and so the same reading. A file not UTF-8 is Latin-1 throughout.
void checkIndex(const QByteArray &bytes)
{
    const auto index = [&bytes](Chess::GameIndexer *indexer) {
        // Pieces of a size the bytes themselves choose, down to one byte, larger while a game
        // is not yet whole, as a file is read.
        qsizetype piece = bytes.isEmpty() ? 1 : 1 + uchar(bytes.back()) % 64;
        QByteArray pending;
        qint64 start = 0;
        for (qsizetype at = 0;;) {
            pending += bytes.mid(at, piece);
            at += piece;
            const bool last = at >= bytes.size();
            const qsizetype taken = indexer->take(pending, start, last);
            if (indexer->notUtf8())
                return false;
            pending.remove(0, taken);
            start += taken;
            if (last)
                return true;
            if (taken == 0)
                piece *= 2;
        }
    };
    Chess::TextEncoding encoding = Chess::TextEncoding::Utf8;
    auto indexer = std::make_unique<Chess::GameIndexer>(Chess::Entries::Format::Pgn, encoding);
    if (!index(indexer.get())) {
        encoding = Chess::TextEncoding::Latin1;
        indexer = std::make_unique<Chess::GameIndexer>(Chess::Entries::Format::Pgn, encoding);
        index(indexer.get());
    }
    const auto decoded = [encoding](const QByteArray &part) {
        return encoding == Chess::TextEncoding::Utf8 ? QString::fromUtf8(part)
                                                     : QString::fromLatin1(part);
    };
    // The parts of the whole text that hold a game each, as reading every game of it finds them;
    // a game's text the same, its reading is the same.
    const QString text = decoded(bytes);
    QStringList parts;
    for (qsizetype at = 0;;) {
        const QStringView rest = QStringView(text).mid(at);
        const bool blank = std::all_of(rest.cbegin(), rest.cend(), [](QChar c) {
            return c.isSpace() || c == QChar::ByteOrderMark;
        });
        if (blank)
            break;
        qsizetype end = Chess::Pgn::firstGameEnd(rest);
        if (end < 0)
            end = rest.size();
        parts << rest.left(end).toString();
        at += end;
    }
    const QList<Chess::IndexEntry> &entries = indexer->entries();
    if (parts.size() != entries.size())
        fail("the index finds another number of games than reading the text",
             QString::number(entries.size()) + u'/' + QString::number(parts.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray part =
            bytes.mid(entries.at(i).start, entries.at(i).end - entries.at(i).start);
        // Inside the text a byte order mark is a character like any other.
        QStringDecoder keepingMark(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString found = encoding == Chess::TextEncoding::Utf8 && entries.at(i).start > 0
            ? QString(keepingMark(part))
            : decoded(part);
        if (found != parts.at(i))
            fail("a game of the index has another text", found.left(200));
    }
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
    if (reading.game) {
        checkGame(*reading.game);
        if (!reading.warning.isEmpty())
            checkProblem(reading.warning);
    } else {
        checkProblem(reading.problem);
    }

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
    checkIndex(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
