// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/epd.h"

#include "chess/fen.h"
#include "chess/messages.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Epd", text); }

// The first four fields of a FEN, before the operations.
constexpr int positionFields = 4;

// Where the next word starts, past white space.
qsizetype skipSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

qsizetype wordEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && !text.at(at).isSpace() && text.at(at) != u';')
        ++at;
    return at;
}

bool isCounter(QStringView word)
{
    bool number = false;
    (void)word.toUInt(&number);
    return number;
}

} // namespace

namespace Chess::Epd {

QString Line::operation(QLatin1String opcode) const
{
    const Operation *found = findNamed(operations, &Operation::opcode, opcode);
    return found ? found->operands.join(u' ') : QString();
}

Reading read(QStringView text)
{
    // One line: whatever follows a line break is not of it.
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'\n' || text.at(at) == u'\r') {
            text.truncate(at);
            break;
        }
    }
    // The position's fields, and the counters when a FEN's are there.
    qsizetype at = skipSpace(text, 0);
    QStringList fields;
    while (fields.size() < positionFields + 2) {
        const qsizetype end = wordEnd(text, at);
        const QStringView word = text.mid(at, end - at);
        if (word.isEmpty() || (fields.size() >= positionFields && !isCounter(word)))
            break;
        fields << word.toString();
        at = skipSpace(text, end);
    }
    if (fields.size() == positionFields + 1) {
        // One number is no pair of counters: it is read as an operation, and fails there.
        fields.removeLast();
        at = skipSpace(text, 0);
        for (int field = 0; field < positionFields; ++field)
            at = skipSpace(text, wordEnd(text, at));
    }
    if (fields.size() < positionFields)
        return {std::nullopt, tr("fewer than the four fields of a position")};
    const Fen::Reading reading = Fen::read(fields.join(u' '));
    if (!reading.position)
        return {std::nullopt, reading.problem};

    Line line {*reading.position, {}};
    while ((at = skipSpace(text, at)) < text.size()) {
        const qsizetype opcodeEnd = wordEnd(text, at);
        Operation operation {text.mid(at, opcodeEnd - at).toString(), {}};
        if (operation.opcode.isEmpty() || !operation.opcode.front().isLetter())
            return {std::nullopt, tr("an operation without its opcode")};
        at = opcodeEnd;
        for (;;) {
            at = skipSpace(text, at);
            if (at >= text.size())
                break; // the last operation's semicolon is often left out
            if (text.at(at) == u';') {
                ++at;
                break;
            }
            if (text.at(at) == u'"') {
                qsizetype close = text.indexOf(u'"', at + 1);
                if (close < 0)
                    close = text.size();
                operation.operands << text.mid(at + 1, close - at - 1).toString();
                at = qMin(close + 1, text.size());
            } else {
                const qsizetype end = wordEnd(text, at);
                operation.operands << text.mid(at, end - at).toString();
                at = end;
            }
        }
        line.operations << operation;
    }

    Fields given = line.position.fields();
    bool number = false;
    // Counters only as large as a FEN holds, so that the position is written as it was read.
    const uint clock = line.operation(QLatin1String("hmvc")).toUInt(&number);
    if (number && clock <= Fields::LargestCounter)
        given.halfmoveClock = clock;
    const uint move = line.operation(QLatin1String("fmvn")).toUInt(&number);
    if (number && move > 0 && move <= Fields::LargestCounter)
        given.moveNumber = move;
    line.position.setFields(given);
    return {line, {}};
}

} // namespace Chess::Epd
