// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing positions in Forsyth-Edwards Notation.

#include "fen.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The FEN letter of each piece type, in palette order: black king, queen, rook, knight, bishop,
// pawn, then the same for white.
constexpr char pieceLetters[] = "kqrnbpKQRNBP";
constexpr quint32 pieceTypeCount = sizeof(pieceLetters) - 1;

// Piece types the fields depend on.
constexpr quint32 BlackKing = 0;
constexpr quint32 BlackRook = 2;
constexpr quint32 BlackPawn = 5;
constexpr quint32 WhiteKing = 6;
constexpr quint32 WhiteRook = 8;
constexpr quint32 WhitePawn = 11;

// Each castling right: its letter, and where its king and its rook start.
struct Castling
{
    Fen::CastlingRight right;
    char letter;
    quint32 king; // piece type
    quint32 kingSquare; // tile ID
    quint32 rook;
    quint32 rookSquare;
};
constexpr Castling castlings[] = {
    {Fen::WhiteKingside, 'K', WhiteKing, 60, WhiteRook, 63}, // e1, h1
    {Fen::WhiteQueenside, 'Q', WhiteKing, 60, WhiteRook, 56}, // e1, a1
    {Fen::BlackKingside, 'k', BlackKing, 4, BlackRook, 7}, // e8, h8
    {Fen::BlackQueenside, 'q', BlackKing, 4, BlackRook, 0}, // e8, a8
};

// The rows of the en passant squares: rank 6, passed over by a black pawn with White to move,
// and rank 3, passed over by a white pawn with Black to move.
constexpr quint32 BlackPassedRow = 2;
constexpr quint32 WhitePassedRow = 5;

constexpr char fileLetters[] = "abcdefgh";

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

bool operator==(const Fields &a, const Fields &b)
{
    return a.sideToMove == b.sideToMove && a.castling == b.castling && a.enPassant == b.enPassant &&
        a.halfmoveClock == b.halfmoveClock && a.moveNumber == b.moveNumber;
}

QString write(const Position &position)
{
    QString fen;
    for (quint32 row = 0; row < Board::Rows; ++row) {
        int empty = 0;
        for (quint32 column = 0; column < Board::Columns; ++column) {
            const std::optional<quint32> piece =
                position.placement.value(Board::tileId(column, row));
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

    const Fields &fields = position.fields;
    fen += fields.sideToMove == Side::White ? u" w " : u" b ";
    QString rights;
    for (const Castling &castling : castlings) {
        if (fields.castling & castling.right)
            rights += QLatin1Char(castling.letter);
    }
    fen += rights.isEmpty() ? QStringLiteral("-") : rights;
    fen += u' ';
    if (fields.enPassant && *fields.enPassant < Board::TileCount) {
        fen += QLatin1Char(fileLetters[*fields.enPassant % Board::Columns]);
        fen += QString::number(Board::Rows - *fields.enPassant / Board::Columns);
    } else {
        fen += u'-';
    }
    return fen + u' ' + QString::number(fields.halfmoveClock) + u' ' +
        QString::number(fields.moveNumber);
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

    // Well-formed, so each field's value follows from its text.
    Position position {placement, {}};
    Fields &given = position.fields;
    if (fields.size() > 1)
        given.sideToMove = fields.at(1) == u"b" ? Side::Black : Side::White;
    if (fields.size() > 2) {
        for (const Castling &castling : castlings) {
            if (fields.at(2).contains(QLatin1Char(castling.letter)))
                given.castling |= castling.right;
        }
    }
    if (fields.size() > 3 && fields.at(3) != u"-") {
        const QString &square = fields.at(3);
        given.enPassant = Board::tileId(quint32(QLatin1String(fileLetters).indexOf(square.at(0))),
                                        Board::Rows - quint32(square.at(1).digitValue()));
    }
    if (fields.size() > 4)
        given.halfmoveClock = fields.at(4).toUInt();
    if (fields.size() > 5)
        given.moveNumber = fields.at(5).toUInt();
    return {position, {}};
}

Fields fitted(const Placement &placement, Fields fields)
{
    // Through value_or(): comparing the optional itself compiles to a read of an empty square's
    // unset value, which memcheck reports.
    const auto holds = [&placement](quint32 id, quint32 piece) {
        return placement.value(id).value_or(pieceTypeCount) == piece;
    };
    const auto empty = [&placement](quint32 id) { return !placement.value(id); };

    for (const Castling &castling : castlings) {
        if (!holds(castling.kingSquare, castling.king) ||
            !holds(castling.rookSquare, castling.rook))
            fields.castling &= quint8(~castling.right);
    }

    if (fields.enPassant) {
        // The pawn stands beyond the square it passed over, seen from where it came from, and
        // the square it came from is empty again.
        const quint32 square = *fields.enPassant;
        const quint32 column = square % Board::Columns;
        const quint32 row = square / Board::Columns;
        bool fits = false;
        if (row == WhitePassedRow && fields.sideToMove == Side::Black)
            fits = holds(Board::tileId(column, row - 1), WhitePawn) &&
                empty(Board::tileId(column, row + 1));
        else if (row == BlackPassedRow && fields.sideToMove == Side::White)
            fits = holds(Board::tileId(column, row + 1), BlackPawn) &&
                empty(Board::tileId(column, row - 1));
        if (!fits || !empty(square))
            fields.enPassant.reset();
    }
    return fields;
}

} // namespace Fen
