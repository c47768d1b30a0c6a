// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing positions in Forsyth-Edwards Notation.

#include "fen.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include "board.h"

namespace {

// The FEN letter of each piece type, in palette order: black king, queen, rook, knight, bishop,
// pawn, then the same for white.
constexpr char pieceLetters[] = "kqrnbpKQRNBP";
constexpr quint32 pieceTypeCount = sizeof(pieceLetters) - 1;

// A FEN is less than a hundred characters long: anything far longer is no FEN, and is not read.
constexpr qsizetype longestFen = 128;

// What the move counters, castling rights and en passant square may be.
const QRegularExpression &fieldPattern(int field)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^[wb]$")),
        QRegularExpression(QStringLiteral("^(-|(?=.)K?Q?k?q?)$")),
        QRegularExpression(QStringLiteral("^(-|[a-h][36])$")),
        QRegularExpression(QStringLiteral("^[0-9]{1,4}$")),
        QRegularExpression(QStringLiteral("^[1-9][0-9]{0,3}$")),
    };
    return patterns[field - 1];
}
const char *const fieldNames[] = {
    "",
    QT_TRANSLATE_NOOP("Fen", "side to move"),
    QT_TRANSLATE_NOOP("Fen", "castling rights"),
    QT_TRANSLATE_NOOP("Fen", "en passant square"),
    QT_TRANSLATE_NOOP("Fen", "halfmove clock"),
    QT_TRANSLATE_NOOP("Fen", "move number"),
};

QString tr(const char *text) { return QCoreApplication::translate("Fen", text); }

// The character at `at` in a reason: itself, quoted, when it can be seen; otherwise, and for
// white space, its code point. A reason stays one line of visible text whatever the clipboard
// held: no control character, line break or half of a surrogate pair gets into it.
QString characterAt(const QString &text, qsizetype at)
{
    char32_t c = text.at(at).unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    // isSpace() takes in line and paragraph separators too.
    if (QChar::isPrint(c) && !QChar::isSpace(c))
        return u'\'' + QString::fromUcs4(&c, 1) + u'\'';
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace Fen {

QString write(const Placement &placement)
{
    QString fen;
    for (quint32 row = 0; row < Board::Rows; ++row) {
        int empty = 0;
        for (quint32 column = 0; column < Board::Columns; ++column) {
            const std::optional<quint32> piece = placement.value(Board::tileId(column, row));
            if (!piece || *piece >= pieceTypeCount) {
                ++empty;
                continue;
            }
            if (empty > 0)
                fen += QString::number(empty);
            empty = 0;
            fen += QLatin1Char(pieceLetters[*piece]);
        }
        if (empty > 0)
            fen += QString::number(empty);
        if (row + 1 < Board::Rows)
            fen += u'/';
    }
    return fen + QLatin1String(" w - - 0 1");
}

Reading read(const QString &text)
{
    if (text.size() > longestFen * 8)
        return {std::nullopt, tr("far too long for a position")};
    const QString fen = text.trimmed();
    if (fen.isEmpty())
        return {std::nullopt, tr("no text")};
    if (fen.contains(u'\n') || fen.contains(u'\r'))
        return {std::nullopt, tr("more than one line")};
    if (fen.size() > longestFen)
        return {std::nullopt, tr("too long for a position")};

    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    const QStringList fields = fen.split(spaces);
    if (fields.size() > 6)
        return {std::nullopt, tr("more than six fields")};

    const QStringList ranks = fields.first().split(u'/');
    if (ranks.size() != int(Board::Rows))
        return {std::nullopt, tr("%1 ranks instead of 8").arg(ranks.size())};
    Placement placement(Board::TileCount);
    for (quint32 row = 0; row < Board::Rows; ++row) {
        const QString &rank = ranks.at(row);
        const int rankNumber = int(Board::Rows - row);
        quint32 column = 0;
        for (qsizetype at = 0; at < rank.size(); ++at) {
            const QChar c = rank.at(at);
            if (c >= u'1' && c <= u'8') {
                column += quint32(c.unicode() - u'0');
            } else if (const qsizetype type = QLatin1String(pieceLetters).indexOf(c); type >= 0) {
                if (column < Board::Columns)
                    placement[Board::tileId(column, row)] = quint32(type);
                ++column;
            } else {
                return {std::nullopt,
                        tr("rank %1 holds %2, which is neither a piece "
                           "nor a count of 1 to 8 empty squares")
                            .arg(rankNumber)
                            .arg(characterAt(rank, at))};
            }
            if (column > Board::Columns)
                break;
        }
        if (column != Board::Columns)
            return {
                std::nullopt,
                tr("rank %1 has %2 squares instead of 8")
                    .arg(rankNumber)
                    .arg(column > Board::Columns ? tr("more than 8") : QString::number(column))};
    }
    for (int field = 1; field < fields.size(); ++field) {
        if (!fieldPattern(field).match(fields.at(field)).hasMatch())
            return {
                std::nullopt,
                tr("field %1 (%2) is not well-formed").arg(field + 1).arg(tr(fieldNames[field]))};
    }
    return {placement, {}};
}

} // namespace Fen
