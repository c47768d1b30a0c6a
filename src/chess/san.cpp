// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/san.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

using namespace Chess;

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

// Why a castling cannot be made, for each side and wing: its right is gone, or the squares do
// not allow it.
struct CastlingProblems
{
    Side side;
    bool kingside;
    const char *noRight;
    const char *notHere;
};
constexpr CastlingProblems castlingProblems[] = {
    {Side::White, true, QT_TRANSLATE_NOOP("San", "White may no longer castle kingside"),
     QT_TRANSLATE_NOOP("San",
                       "White cannot castle kingside here: a square between is taken or "
                       "attacked, or the king is in check")},
    {Side::White, false, QT_TRANSLATE_NOOP("San", "White may no longer castle queenside"),
     QT_TRANSLATE_NOOP("San",
                       "White cannot castle queenside here: a square between is taken or "
                       "attacked, or the king is in check")},
    {Side::Black, true, QT_TRANSLATE_NOOP("San", "Black may no longer castle kingside"),
     QT_TRANSLATE_NOOP("San",
                       "Black cannot castle kingside here: a square between is taken or "
                       "attacked, or the king is in check")},
    {Side::Black, false, QT_TRANSLATE_NOOP("San", "Black may no longer castle queenside"),
     QT_TRANSLATE_NOOP("San",
                       "Black cannot castle queenside here: a square between is taken or "
                       "attacked, or the king is in check")},
};

QString tr(const char *text) { return QCoreApplication::translate("San", text); }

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

San::Reading readCastling(const Position &position, bool kingside)
{
    MoveList moves;
    position.castlingMoves(moves);
    for (const Move &move : moves) {
        if (move.isKingside() == kingside)
            return {move, {}};
    }
    const Side side = position.sideToMove();
    for (const CastlingProblems &problems : castlingProblems) {
        if (problems.side != side || problems.kingside != kingside)
            continue;
        const bool right = position.mayCastle(side, kingside);
        return {std::nullopt, tr(right ? problems.notHere : problems.noRight)};
    }
    Q_UNREACHABLE();
}

// What a move's text names: the kind of piece, what it says of the square the piece leaves, the
// square it reaches and what a pawn becomes.
struct Named
{
    Kind kind = Kind::Pawn;
    int fromColumn = -1; // -1 where it names none
    int fromRow = -1;
    Square to = 0;
    quint8 promotion = NoPiece;

    bool mayBe(const Move &move) const
    {
        return (fromColumn < 0 || columnOf(move.from) == fromColumn) &&
            (fromRow < 0 || rowOf(move.from) == fromRow);
    }
};

std::optional<Named> named(QStringView move)
{
    const QRegularExpressionMatch match = movePattern().match(move);
    if (!match.hasMatch())
        return std::nullopt;
    Named named;
    if (match.hasCaptured(1))
        named.kind = *kindForLetter(match.capturedView(1).front());
    if (match.hasCaptured(2))
        named.fromColumn = int(match.capturedView(2).front().unicode() - u'a');
    if (match.hasCaptured(3))
        named.fromRow = int(u'8' - match.capturedView(3).front().unicode());
    named.to = *squareNamed(match.capturedView(4));
    const QStringView promoted =
        match.hasCaptured(5) ? match.capturedView(5) : match.capturedView(6);
    if (!promoted.isEmpty())
        named.promotion = quint8(*kindForLetter(promoted.front().toUpper()));
    return named;
}

// Why more than one legal move fits the text.
QString ambiguity(const Named &move, const QList<Move> &found)
{
    const QString kinds = tr(kindPlurals[int(move.kind)]);
    if (found.size() == 2) {
        QStringList from {squareName(found.at(0).from), squareName(found.at(1).from)};
        from.sort();
        return tr("%1 on %2 and %3 can both reach %4")
            .arg(kinds, from.at(0), from.at(1), squareName(move.to));
    }
    return tr("%1 %2 can reach %3").arg(found.size()).arg(kinds, squareName(move.to));
}

// Why no move fits the text, when nothing but its kind and squares was wrong: the piece that
// would make it must stay to shield its king, the king would be in check, or no such piece is
// there.
QString noMove(const Named &move, const MoveList &candidates)
{
    const QString name = tr(kindNames[int(move.kind)]);
    const QString to = squareName(move.to);
    for (const Move &candidate : candidates) {
        if (!move.mayBe(candidate))
            continue;
        const QString from = squareName(candidate.from);
        return move.kind == Kind::King
            ? tr("the %1 on %2 cannot go to %3: it would be in check").arg(name, from, to)
            : tr("the %1 on %2 cannot go to %3: it would leave its king in check")
                  .arg(name, from, to);
    }
    if (move.fromColumn >= 0 && move.fromRow >= 0)
        return tr("no %1 on %2 can reach %3")
            .arg(name, squareName(squareAt(move.fromColumn, move.fromRow)), to);
    if (move.fromColumn >= 0)
        return tr("no %1 on file %2 can reach %3")
            .arg(name, QString(fileLetter(Square(move.fromColumn))), to);
    if (move.fromRow >= 0)
        return tr("no %1 on rank %2 can reach %3")
            .arg(name, QString(rankDigit(squareAt(0, move.fromRow))), to);
    return tr("no %1 can reach %2").arg(name, to);
}

} // namespace

namespace Chess::San {

QString write(const Position &position, const Move &move)
{
    QString text;
    const Kind kind = kindOf(position.at(move.from));
    if (move.is(Move::Castles)) {
        text = move.isKingside() ? QStringLiteral("O-O") : QStringLiteral("O-O-O");
    } else if (kind == Kind::Pawn) {
        if (move.is(Move::Capture)) {
            text += fileLetter(move.from);
            text += u'x';
        }
        text += squareName(move.to);
        if (move.promotion != NoPiece) {
            text += u'=';
            text += kindLetter(Kind(move.promotion));
        }
    } else {
        text += kindLetter(kind);
        // Another piece of the kind that may legally reach the square: the file tells them
        // apart if it can, else the rank, else both.
        bool rival = false, sameFile = false, sameRank = false;
        MoveList moves;
        position.movesTo(move.to, kind, moves);
        for (const Move &other : moves) {
            if (other.from == move.from || !position.isLegal(other))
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
    const QStringView bareText = bare(text);
    if (const int castling = castlingIn(bareText))
        return readCastling(position, castling == 1);
    const std::optional<Named> move = named(bareText);
    if (!move)
        return {std::nullopt, tr("not a move")};
    if (move->promotion != NoPiece && move->kind != Kind::Pawn)
        return {std::nullopt, tr("only a pawn is promoted")};

    // Only the moves that reach the square are made, and only those the text may name are
    // checked for their legality.
    MoveList candidates;
    position.movesTo(move->to, move->kind, candidates);
    QList<Move> found;
    bool promotionMissing = false;
    for (const Move &candidate : candidates) {
        if (!move->mayBe(candidate) || !position.isLegal(candidate))
            continue;
        if (candidate.promotion != move->promotion) {
            promotionMissing = promotionMissing || move->promotion == NoPiece;
            continue;
        }
        found << candidate;
    }
    if (found.size() == 1)
        return {found.first(), {}};
    if (found.size() > 1)
        return {std::nullopt, ambiguity(*move, found)};
    if (promotionMissing)
        return {std::nullopt,
                tr("it does not say what the pawn becomes on %1").arg(squareName(move->to))};
    if (move->promotion != NoPiece)
        return {std::nullopt, tr("a pawn is promoted only on the last rank")};
    return {std::nullopt, noMove(*move, candidates)};
}

} // namespace Chess::San
