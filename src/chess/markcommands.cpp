// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/markcommands.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using namespace Chess;

// The colour letters, indexed by MarkColour.
constexpr char colourLetters[] = "GRYB";

// Whether a command that marks, "[%csl" or "[%cal" in any case, is in the comment.
bool holdsMarkCommand(QStringView comment)
{
    for (qsizetype at = comment.indexOf(QLatin1String("[%")); at >= 0;
         at = comment.indexOf(QLatin1String("[%"), at + 2)) {
        const QStringView name = comment.mid(at + 2, 3);
        if (name.compare(QLatin1String("csl"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("cal"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A command that marks: its name, csl or cal, even with no space after it, then its entries.
const QRegularExpression &markCommandPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[%(c[sa]l)([^\\]]*)\\]?"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// One entry: a colour letter and one or two squares.
const QRegularExpression &entryPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z])([a-h][1-8])([a-h][1-8])?$"));
    return pattern;
}

MarkColour colourOf(QChar letter)
{
    const qsizetype index = QLatin1String(colourLetters).indexOf(letter.toUpper());
    return index < 0 ? MarkColour::Green : MarkColour(index);
}

QChar letterOf(MarkColour colour) { return QLatin1Char(colourLetters[int(colour)]); }

} // namespace

namespace Chess::MarkCommands {

void read(QStringView comment, Marks &marks)
{
    // Most comments mark nothing: a clock's or an engine's command, or words.
    if (!holdsMarkCommand(comment))
        return;
    QRegularExpressionMatchIterator commands = markCommandPattern().globalMatch(comment);
    while (commands.hasNext()) {
        const QRegularExpressionMatch command = commands.next();
        const bool squares = command.capturedView(1).compare(u"csl", Qt::CaseInsensitive) == 0;
        for (const QStringView entry : command.capturedView(2).split(u',')) {
            const QRegularExpressionMatch parts = entryPattern().match(entry.trimmed());
            // A square takes one square, an arrow two different ones.
            if (!parts.hasMatch() || parts.hasCaptured(3) == squares)
                continue;
            const MarkColour colour = colourOf(parts.capturedView(1).front());
            const Square from = *squareNamed(parts.capturedView(2));
            if (squares)
                marks.setSquare(from, colour);
            else
                marks.setArrow(from, *squareNamed(parts.capturedView(3)), colour);
        }
    }
}

QString write(const Marks &marks)
{
    QStringList squares;
    for (auto mark = marks.squares().cbegin(); mark != marks.squares().cend(); ++mark)
        squares << letterOf(mark.value()) + squareName(mark.key());
    QStringList arrows;
    for (auto mark = marks.arrows().cbegin(); mark != marks.arrows().cend(); ++mark)
        arrows << letterOf(mark.value()) + squareName(mark.key().first) +
                squareName(mark.key().second);
    QString commands;
    if (!squares.isEmpty())
        commands += QStringLiteral("[%csl ") + squares.join(u',') + u']';
    if (!arrows.isEmpty())
        commands += QStringLiteral("[%cal ") + arrows.join(u',') + u']';
    return commands;
}

QString textOf(QStringView comment)
{
    // Each command parts the words on either side as a space would: removed outright, the text
    // around it could join into a command that was not there, as "[[%clk 0:01]%csl Ge2]" would
    // into "[%csl Ge2]", and the words would read back as other words.
    QString text;
    text.reserve(comment.size());
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = comment.indexOf(QLatin1String("[%"), at);
        if (open < 0)
            break;
        // To the closing bracket, or the comment's end.
        const qsizetype close = comment.indexOf(u']', open + 2);
        text += comment.mid(at, open - at);
        text += u' ';
        at = close < 0 ? comment.size() : close + 1;
    }
    text += comment.mid(at);
    return text.simplified();
}

} // namespace Chess::MarkCommands
