// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing positions in Forsyth-Edwards Notation.

#include "chess/fen.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

using namespace Chess;

// A FEN is less than a hundred characters long: anything far longer is no FEN, and is not read.
constexpr qsizetype longestFen = 128;

// What the move counters, castling rights and en passant square may be.
const QRegularExpression &fieldPattern(int field)
{
    // The entry at index 0 is for the second field, the side to move. All four castling letters
    // are optional, so the lookahead (?=.) is what refuses an empty match. Their order is fixed:
    // Kq passes, qK does not.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^[wb]$")),
        QRegularExpression(QStringLiteral("^(-|(?=.)K?Q?k?q?)$")),
        QRegularExpression(QStringLiteral("^(-|[a-h][36])$")),
        QRegularExpression(QStringLiteral("^[0-9]{1,%1}$").arg(Fields::CounterDigits)),
        QRegularExpression(QStringLiteral("^[1-9][0-9]{0,%1}$").arg(Fields::CounterDigits - 1)),
    };
    // Fields are counted from 0 with the pieces as field 0, which has no pattern, so `field` must
    // be 1 to 5. read() keeps to that by refusing more than six fields first.
    return patterns[field - 1];
}
// Indexed by the same field number as fieldPattern(), hence the empty name for the pieces. The
// macro only marks the names for translation; tr() looks them up when a problem is reported.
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
QString characterAt(QStringView text, qsizetype at)
{
    // Wide enough for a surrogate pair joined into one code point. Half a pair stays as it is, is
    // not printable, and so comes out as its number.
    char32_t c = text.at(at).unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    // isSpace() takes in line and paragraph separators too.
    if (QChar::isPrint(c) && !QChar::isSpace(c))
        return u'\'' + QString::fromUcs4(&c, 1) + u'\'';
    // At least four digits, padded with zeros: a tab gives U+0009.
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace Chess::Fen {

// read() takes the result back only while both counters fit in CounterDigits digits and the move
// number is above 0, as nothing is checked here.
QString write(const Position &position)
{
    QString fen;
    for (int row = 0; row < Rows; ++row) {
        // Counts the run of empty squares not yet written. It starts anew on each rank, as a run
        // never crosses a slash: a rank with only a white pawn on its e-file gives 4P3.
        int empty = 0;
        for (int column = 0; column < Columns; ++column) {
            const Piece piece = position.at(squareAt(column, row));
            if (piece == NoPiece) {
                ++empty;
                continue;
            }
            if (empty > 0)
                fen += QString::number(empty);
            empty = 0;
            fen += pieceLetter(piece);
        }
        // A run that reaches the h-file has no piece after it to write it out; an empty rank gives
        // 8 here.
        if (empty > 0)
            fen += QString::number(empty);
        if (row + 1 < Rows)
            fen += u'/';
    }

    const Fields &fields = position.fields();
    fen += fields.sideToMove == Side::White ? u" w " : u" b ";
    QString rights;
    for (const Castling &castling : castlings) {
        if (fields.castling & castling.right)
            rights += QLatin1Char(castling.letter);
    }
    fen += rights.isEmpty() ? QStringLiteral("-") : rights;
    fen += u' ';
    fen += fields.enPassant ? squareName(*fields.enPassant) : QStringLiteral("-");
    return fen + u' ' + QString::number(fields.halfmoveClock) + u' ' +
        QString::number(fields.moveNumber);
}

Reading read(QStringView text)
{
    // Measured before trimming, so that a huge text is refused without being looked through. The
    // margin, 1024 characters in all, leaves room for white space around a FEN.
    if (text.size() > longestFen * 8)
        return {std::nullopt, tr("far too long for a position")};
    const QStringView fen = text.trimmed();
    if (fen.isEmpty())
        return {std::nullopt, tr("no text")};
    // Line breaks at either end are already trimmed off, so only one inside the text counts.
    if (fen.contains(u'\n') || fen.contains(u'\r'))
        return {std::nullopt, tr("more than one line")};
    if (fen.size() > longestFen)
        return {std::nullopt, tr("too long for a position")};

    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    const QList<QStringView> fields = fen.split(spaces);
    if (fields.size() > 6)
        return {std::nullopt, tr("more than six fields")};

    // Empty parts are kept, so two slashes in a row make a rank of 0 squares, refused below.
    const QList<QStringView> ranks = fields.first().split(u'/');
    if (ranks.size() != Rows)
        return {std::nullopt, tr("%1 ranks instead of 8").arg(ranks.size())};
    Position position;
    for (int row = 0; row < Rows; ++row) {
        const QStringView rank = ranks.at(row);
        const int rankNumber = Rows - row;
        int column = 0;
        for (qsizetype at = 0; at < rank.size(); ++at) {
            const QChar c = rank.at(at);
            if (c >= u'1' && c <= u'8') {
                column += c.unicode() - u'0';
            } else if (const std::optional<Piece> piece = pieceForLetter(c)) {
                // A ninth piece has no square to go to, but is still counted so that the rank is
                // refused: 8P ends at column 9.
                if (column < Columns)
                    position.put(squareAt(column, row), *piece);
                ++column;
            } else {
                return {std::nullopt,
                        tr("rank %1 holds %2, which is neither a piece "
                           "nor a count of 1 to 8 empty squares")
                            .arg(rankNumber)
                            .arg(characterAt(rank, at))};
            }
            // Stopping here keeps the count small however many digits follow.
            if (column > Columns)
                break;
        }
        if (column != Columns)
            return {std::nullopt,
                    column > Columns
                        ? tr("rank %1 has more than 8 squares instead of 8").arg(rankNumber)
                        : tr("rank %1 has %2 squares instead of 8").arg(rankNumber).arg(column)};
    }
    for (int field = 1; field < fields.size(); ++field) {
        if (!fieldPattern(field).match(fields.at(field)).hasMatch())
            return {
                std::nullopt,
                tr("field %1 (%2) is not well-formed").arg(field + 1).arg(tr(fieldNames[field]))};
    }

    // Well-formed, so each field's value follows from its text.
    Fields given;
    if (fields.size() > 1)
        given.sideToMove = fields.at(1) == u"b" ? Side::Black : Side::White;
    if (fields.size() > 2) {
        for (const Castling &castling : castlings) {
            if (fields.at(2).contains(QLatin1Char(castling.letter)))
                given.castling |= castling.right;
        }
    }
    if (fields.size() > 3 && fields.at(3) != u"-")
        given.enPassant = squareNamed(fields.at(3));
    // The pattern has let only a limited number of digits through, so the conversion's success is
    // not checked.
    if (fields.size() > 4)
        given.halfmoveClock = fields.at(4).toUInt();
    if (fields.size() > 5)
        given.moveNumber = fields.at(5).toUInt();
    position.setFields(given);
    return {position, {}};
}

} // namespace Chess::Fen
