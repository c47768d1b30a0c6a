// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/san.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

using namespace Chess;

// The letters of the kinds, in the order of Kind; a pawn's is left out of its moves.
constexpr char kindLetters[] = "KQRNBP";
const char *const kindNames[] = {
    QT_TRANSLATE_NOOP("San", "king"),   QT_TRANSLATE_NOOP("San", "queen"),
    QT_TRANSLATE_NOOP("San", "rook"),   QT_TRANSLATE_NOOP("San", "knight"),
    QT_TRANSLATE_NOOP("San", "bishop"), QT_TRANSLATE_NOOP("San", "pawn"),
};
const char *const kindPlurals[] = {
    QT_TRANSLATE_NOOP("San", "kings"),   QT_TRANSLATE_NOOP("San", "queens"),
    QT_TRANSLATE_NOOP("San", "rooks"),   QT_TRANSLATE_NOOP("San", "knights"),
    QT_TRANSLATE_NOOP("San", "bishops"), QT_TRANSLATE_NOOP("San", "pawns"),
};

QString tr(const char *text) { return QCoreApplication::translate("San", text); }

constexpr Square KingsideKingTarget = 6; // the column the king reaches castling kingside

// A move's text: an optional piece letter, what is known of the square it leaves, an optional
// capture sign, the square it reaches, and what a pawn becomes.
const QRegularExpression &movePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([KQRBNP])?([a-h])?([1-8])?[x:-]?([a-h][1-8])(?:=?([QRBN])|=([qrbn]))?$"));
    return pattern;
}

// The text without what may follow a move: check and mate signs, annotations, "e.p.".
QStringView bare(QStringView text)
{
    if (text.endsWith(u"e.p."))
        text.chop(4);
    while (!text.isEmpty() && QStringView(u"+#!?").contains(text.back()))
        text.chop(1);
    return text;
}

// Castling kingside (1) or queenside (2), or neither (0).
int castlingIn(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^([O0o])-\\1(-\\1)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    return match.hasCaptured(2) ? 2 : 1;
}

QString sideName(Side side) { return side == Side::White ? tr("White") : tr("Black"); }

San::Reading readCastling(const Position &position, bool kingside)
{
    const MoveList moves = position.legalMoves();
    for (const Move &move : moves) {
        if (move.is(Move::Castling) && (columnOf(move.to) == KingsideKingTarget) == kingside)
            return {move, {}};
    }
    const Fen::Fields fields = position.fen().fields;
    const bool white = position.sideToMove() == Side::White;
    const quint8 right = kingside ? (white ? Fen::WhiteKingside : Fen::BlackKingside)
                                  : (white ? Fen::WhiteQueenside : Fen::BlackQueenside);
    const QString wing = kingside ? tr("kingside") : tr("queenside");
    if (!(fields.castling & right))
        return {std::nullopt,
                tr("%1 may no longer castle %2").arg(sideName(position.sideToMove()), wing)};
    return {std::nullopt,
            tr("%1 cannot castle %2 here: a square between is taken or attacked, or the king is "
               "in check")
                .arg(sideName(position.sideToMove()), wing)};
}

} // namespace

namespace Chess::San {

QString write(const Position &position, const Move &move)
{
    QString text;
    const quint8 piece = position.at(move.from);
    const Kind kind = kindOf(piece);
    if (move.is(Move::Castling)) {
        text = columnOf(move.to) == KingsideKingTarget ? QStringLiteral("O-O")
                                                       : QStringLiteral("O-O-O");
    } else if (kind == Kind::Pawn) {
        if (move.is(Move::Capture)) {
            text += fileLetter(move.from);
            text += u'x';
        }
        text += squareName(move.to);
        if (move.promotion != NoPiece) {
            text += u'=';
            text += QLatin1Char(kindLetters[move.promotion]);
        }
    } else {
        text += QLatin1Char(kindLetters[int(kind)]);
        // Another piece of the kind that may legally reach the square: the file tells them
        // apart if it can, else the rank, else both.
        bool rival = false, sameFile = false, sameRank = false;
        // The moves of the pieces of the kind to the square first, and only those checked for
        // their legality, which costs far more.
        MoveList moves;
        position.movesIgnoringChecks(moves);
        for (const Move &other : moves) {
            if (other.to != move.to || other.from == move.from ||
                position.at(other.from) != piece || other.is(Move::Castling) ||
                !position.isLegal(other))
                continue;
            rival = true;
            sameFile = sameFile || columnOf(other.from) == columnOf(move.from);
            sameRank = sameRank || rowOf(other.from) == rowOf(move.from);
        }
        if (rival && (!sameFile || sameRank))
            text += fileLetter(move.from);
        if (rival && sameFile)
            text += rankDigit(move.from);
        if (move.is(Move::Capture))
            text += u'x';
        text += squareName(move.to);
    }
    const Position next = position.after(move);
    if (next.inCheck())
        text += next.hasLegalMove() ? u'+' : u'#';
    return text;
}

bool looksLikeMove(QStringView text)
{
    const QStringView move = bare(text);
    return castlingIn(move) != 0 || movePattern().match(move).hasMatch();
}

Reading read(const Position &position, QStringView text)
{
    const QStringView move = bare(text);
    if (const int castling = castlingIn(move))
        return readCastling(position, castling == 1);

    const QRegularExpressionMatch match = movePattern().match(move);
    if (!match.hasMatch())
        return {std::nullopt, tr("not a move")};
    const QStringView letter = match.capturedView(1);
    const Kind kind =
        letter.isEmpty() ? Kind::Pawn : Kind(QLatin1String(kindLetters).indexOf(letter.front()));
    // The file and rank that disambiguate the move, or -1 where it names none.
    const int fromColumn =
        match.hasCaptured(2) ? int(match.capturedView(2).front().unicode() - u'a') : -1;
    const int fromRow =
        match.hasCaptured(3) ? int(u'8' - match.capturedView(3).front().unicode()) : -1;
    const Square to = squareNamed(match.capturedView(4));
    const QStringView promoted =
        match.hasCaptured(5) ? match.capturedView(5) : match.capturedView(6);
    const quint8 promotion = promoted.isEmpty()
        ? NoPiece
        : quint8(QLatin1String(kindLetters).indexOf(promoted.front().toUpper()));

    const quint8 piece = pieceOf(position.sideToMove(), kind);
    const QString name = tr(kindNames[int(kind)]);
    if (promotion != NoPiece && kind != Kind::Pawn)
        return {std::nullopt, tr("only a pawn is promoted")};

    QList<Move> found;
    bool promotionMissing = false;
    // The moves that the text may name first, and only those checked for their legality.
    MoveList moves;
    position.movesIgnoringChecks(moves);
    for (const Move &candidate : moves) {
        if (candidate.to != to || position.at(candidate.from) != piece ||
            candidate.is(Move::Castling) ||
            (fromColumn >= 0 && columnOf(candidate.from) != fromColumn) ||
            (fromRow >= 0 && rowOf(candidate.from) != fromRow) || !position.isLegal(candidate))
            continue;
        if (candidate.promotion != promotion) {
            promotionMissing = promotionMissing || promotion == NoPiece;
            continue;
        }
        found << candidate;
    }
    if (found.size() == 1)
        return {found.first(), {}};
    if (found.size() > 1) {
        if (found.size() == 2) {
            QStringList from {squareName(found.at(0).from), squareName(found.at(1).from)};
            from.sort();
            return {std::nullopt,
                    tr("%1 on %2 and %3 can both reach %4")
                        .arg(tr(kindPlurals[int(kind)]), from.at(0), from.at(1), squareName(to))};
        }
        return {std::nullopt,
                tr("%1 %2 can reach %3")
                    .arg(found.size())
                    .arg(tr(kindPlurals[int(kind)]), squareName(to))};
    }
    if (promotionMissing)
        return {std::nullopt,
                tr("it does not say what the pawn becomes on %1").arg(squareName(to))};
    if (promotion != NoPiece)
        return {std::nullopt, tr("a pawn is promoted only on the last rank")};

    // Why not: the piece that would make the move must stay to shield its king, or the king is
    // in check.
    MoveList ignoringChecks;
    position.movesIgnoringChecks(ignoringChecks);
    for (const Move &candidate : ignoringChecks) {
        if (candidate.to == to && position.at(candidate.from) == piece &&
            !candidate.is(Move::Castling) &&
            (fromColumn < 0 || columnOf(candidate.from) == fromColumn) &&
            (fromRow < 0 || rowOf(candidate.from) == fromRow))
            return {std::nullopt,
                    (kind == Kind::King
                         ? tr("the %1 on %2 cannot go to %3: it would be in check")
                         : tr("the %1 on %2 cannot go to %3: it would leave its king in check"))
                        .arg(name, squareName(candidate.from), squareName(to))};
    }
    QString where;
    if (fromColumn >= 0 && fromRow >= 0)
        where = tr(" on %1").arg(squareName(Square(Board::tileId(fromColumn, fromRow))));
    else if (fromColumn >= 0)
        where = tr(" on file %1").arg(QLatin1Char(char('a' + fromColumn)));
    else if (fromRow >= 0)
        where = tr(" on rank %1").arg(Board::Rows - fromRow);
    return {std::nullopt, tr("no %1%2 can reach %3").arg(name, where, squareName(to))};
}

} // namespace Chess::San
