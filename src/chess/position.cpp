// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of chess on a mailbox: the 64 squares inside a 10 by 12 frame of squares that are off
// the board, so that a step or a ray leaving the board lands on the frame and stops there.

#include "chess/position.h"

#include <algorithm>

namespace {

using Chess::Kind;
using Chess::Move;
using Chess::MoveList;
using Chess::NoPiece;
using Chess::Square;

constexpr int Off = -1;

// The frame's squares, 10 to a row, two rows above and below the board and a column either side:
// each holds its tile ID, or Off.
constexpr int frameWidth = 10;
constexpr std::array<int, 120> makeFrame()
{
    std::array<int, 120> frame = {};
    for (int &square : frame)
        square = Off;
    for (int id = 0; id < int(Board::TileCount); ++id)
        frame[(id / 8 + 2) * frameWidth + id % 8 + 1] = id;
    return frame;
}
constexpr std::array<int, 120> frame = makeFrame();
constexpr int inFrame(Square square) { return (square / 8 + 2) * frameWidth + square % 8 + 1; }

// Steps in the frame. Up is toward rank 8, where tile IDs are smaller.
constexpr int Up = -frameWidth;
constexpr int Down = frameWidth;
constexpr int knightSteps[] = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr int kingSteps[] = {-11, -10, -9, -1, 1, 9, 10, 11};
constexpr int rookSteps[] = {-10, -1, 1, 10};
constexpr int bishopSteps[] = {-11, -9, 9, 11};
constexpr Kind promotions[] = {Kind::Queen, Kind::Rook, Kind::Bishop, Kind::Knight};

// Each castling: its right, the king's and the rook's moves, the squares between them that must
// be empty, and those the king stands on, crosses and reaches, which must not be attacked.
struct Castling
{
    Fen::CastlingRight right;
    Side side;
    Square kingFrom, kingTo, rookFrom, rookTo;
    std::array<Square, 3> empty;
    int emptyCount;
    std::array<Square, 3> safe;
};
constexpr Castling castlings[] = {
    {Fen::WhiteKingside, Side::White, 60, 62, 63, 61, {61, 62, 0}, 2, {60, 61, 62}},
    {Fen::WhiteQueenside, Side::White, 60, 58, 56, 59, {57, 58, 59}, 3, {60, 59, 58}},
    {Fen::BlackKingside, Side::Black, 4, 6, 7, 5, {5, 6, 0}, 2, {4, 5, 6}},
    {Fen::BlackQueenside, Side::Black, 4, 2, 0, 3, {1, 2, 3}, 3, {4, 3, 2}},
};

// The rights lost when a piece leaves or reaches a square: the king's and the rooks' first
// squares.
constexpr std::array<quint8, Board::TileCount> makeRightsLost()
{
    std::array<quint8, Board::TileCount> lost = {};
    for (const Castling &castling : castlings) {
        lost[castling.kingFrom] |= castling.right;
        lost[castling.rookFrom] |= castling.right;
    }
    return lost;
}
constexpr std::array<quint8, Board::TileCount> rightsLost = makeRightsLost();

constexpr int sideIndex(Side side) { return side == Side::White ? 0 : 1; }
constexpr quint64 bit(Square square) { return quint64(1) << square; }

// A pawn's way forward, its first row and the row it promotes on.
constexpr int forward(Side side) { return side == Side::White ? Up : Down; }
constexpr quint8 startRow(Side side) { return side == Side::White ? 6 : 1; }
constexpr quint8 lastRow(Side side) { return side == Side::White ? 0 : 7; }

} // namespace

namespace Chess {

Position::Position() { squares.fill(NoPiece); }

Position::Position(const Fen::Position &position) : Position()
{
    for (Square square = 0; square < Board::TileCount; ++square) {
        const std::optional<quint32> piece = position.placement.value(square);
        if (!piece || *piece >= PieceCount)
            continue;
        squares[square] = quint8(*piece);
        if (kindOf(quint8(*piece)) == Kind::King)
            kings[sideIndex(sideOf(quint8(*piece)))] |= bit(square);
    }
    fields = Fen::fitted(fen().placement, position.fields);
}

Fen::Position Position::fen() const
{
    Fen::Position position;
    for (Square square = 0; square < Board::TileCount; ++square) {
        if (squares[square] != NoPiece)
            position.placement[square] = squares[square];
    }
    position.fields = fields;
    return position;
}

bool Position::isAttacked(Square square, Side by) const
{
    const int at = inFrame(square);
    const auto holds = [this](int framed, Kind kind, Side side) {
        const int id = frame[framed];
        return id != Off && squares[id] == pieceOf(side, kind);
    };
    // A pawn attacks the two squares diagonally forward of it: look back from the square.
    const int behind = -forward(by);
    if (holds(at + behind - 1, Kind::Pawn, by) || holds(at + behind + 1, Kind::Pawn, by))
        return true;
    for (const int step : knightSteps) {
        if (holds(at + step, Kind::Knight, by))
            return true;
    }
    for (const int step : kingSteps) {
        if (holds(at + step, Kind::King, by))
            return true;
    }
    // Along each line, the first piece met.
    const auto rayHits = [&](int step, Kind slider) {
        for (int framed = at + step; frame[framed] != Off; framed += step) {
            const quint8 piece = squares[frame[framed]];
            if (piece == NoPiece)
                continue;
            return piece == pieceOf(by, slider) || piece == pieceOf(by, Kind::Queen);
        }
        return false;
    };
    for (const int step : rookSteps) {
        if (rayHits(step, Kind::Rook))
            return true;
    }
    for (const int step : bishopSteps) {
        if (rayHits(step, Kind::Bishop))
            return true;
    }
    return false;
}

bool Position::kingAttacked(Side side) const
{
    for (quint64 left = kings[sideIndex(side)]; left; left &= left - 1) {
        if (isAttacked(Square(qCountTrailingZeroBits(left)), otherSide(side)))
            return true;
    }
    return false;
}

void Position::addPawnMoves(MoveList &moves, Square from) const
{
    const Side side = fields.sideToMove;
    const int at = inFrame(from);
    const auto add = [&](int to, quint8 flags) {
        if (rowOf(Square(to)) == lastRow(side)) {
            for (const Kind kind : promotions)
                moves.append(Move {from, Square(to), quint8(kind), flags});
        } else {
            moves.append(Move {from, Square(to), NoPiece, flags});
        }
    };
    const int ahead = frame[at + forward(side)];
    if (ahead != Off && squares[ahead] == NoPiece) {
        add(ahead, 0);
        const int twoAhead = frame[at + 2 * forward(side)];
        if (rowOf(from) == startRow(side) && twoAhead != Off && squares[twoAhead] == NoPiece)
            moves.append(Move {from, Square(twoAhead), NoPiece, Move::DoublePush});
    }
    for (const int sideStep : {-1, 1}) {
        const int target = frame[at + forward(side) + sideStep];
        if (target == Off)
            continue;
        if (squares[target] != NoPiece && sideOf(squares[target]) != side)
            add(target, Move::Capture);
        else if (fields.enPassant && Square(target) == *fields.enPassant)
            moves.append(
                Move {from, Square(target), NoPiece, quint8(Move::Capture | Move::EnPassant)});
    }
}

void Position::addCastlings(MoveList &moves) const
{
    // The rights are fitted to the pieces: each stands for a king and a rook on their squares.
    for (const Castling &castling : castlings) {
        if (castling.side != fields.sideToMove || !(fields.castling & castling.right))
            continue;
        bool clear = true;
        for (int i = 0; i < castling.emptyCount; ++i)
            clear = clear && squares[castling.empty[i]] == NoPiece;
        for (const Square square : castling.safe)
            clear = clear && !isAttacked(square, otherSide(castling.side));
        if (clear)
            moves.append(Move {castling.kingFrom, castling.kingTo, NoPiece, Move::Castling});
    }
}

void Position::movesIgnoringChecks(MoveList &moves) const
{
    const Side side = fields.sideToMove;
    const auto addSteps = [&](Square from, const auto &steps, bool slides) {
        const int at = inFrame(from);
        for (const int step : steps) {
            for (int framed = at + step; frame[framed] != Off; framed += step) {
                const Square to = Square(frame[framed]);
                if (squares[to] == NoPiece) {
                    moves.append(Move {from, to, NoPiece, 0});
                } else {
                    if (sideOf(squares[to]) != side)
                        moves.append(Move {from, to, NoPiece, Move::Capture});
                    break;
                }
                if (!slides)
                    break;
            }
        }
    };
    for (Square from = 0; from < Board::TileCount; ++from) {
        const quint8 piece = squares[from];
        if (piece == NoPiece || sideOf(piece) != side)
            continue;
        switch (kindOf(piece)) {
        case Kind::Pawn:
            addPawnMoves(moves, from);
            break;
        case Kind::Knight:
            addSteps(from, knightSteps, false);
            break;
        case Kind::Bishop:
            addSteps(from, bishopSteps, true);
            break;
        case Kind::Rook:
            addSteps(from, rookSteps, true);
            break;
        case Kind::Queen:
            addSteps(from, kingSteps, true);
            break;
        case Kind::King:
            addSteps(from, kingSteps, false);
            break;
        }
    }
    addCastlings(moves);
}

Position Position::after(const Move &move) const
{
    Position next = *this;
    const Side side = fields.sideToMove;
    const quint8 piece = squares[move.from];
    const quint8 taken = squares[move.to];

    next.squares[move.from] = NoPiece;
    next.squares[move.to] = move.promotion == NoPiece ? piece : pieceOf(side, Kind(move.promotion));
    if (move.is(Move::EnPassant)) {
        // The pawn taken stands beyond the square it passed over, seen from the taker.
        next.squares[side == Side::White ? move.to + Board::Columns : move.to - Board::Columns] =
            NoPiece;
    }
    if (move.is(Move::Castling)) {
        for (const Castling &castling : castlings) {
            if (castling.kingFrom == move.from && castling.kingTo == move.to) {
                next.squares[castling.rookTo] = next.squares[castling.rookFrom];
                next.squares[castling.rookFrom] = NoPiece;
            }
        }
    }
    if (kindOf(piece) == Kind::King)
        next.kings[sideIndex(side)] = (kings[sideIndex(side)] & ~bit(move.from)) | bit(move.to);
    if (taken != NoPiece && kindOf(taken) == Kind::King)
        next.kings[sideIndex(otherSide(side))] &= ~bit(move.to);

    Fen::Fields &nextFields = next.fields;
    nextFields.castling &= quint8(~(rightsLost[move.from] | rightsLost[move.to]));
    nextFields.enPassant.reset();
    if (move.is(Move::DoublePush))
        nextFields.enPassant = quint32((move.from + move.to) / 2);
    const bool resets = kindOf(piece) == Kind::Pawn || move.is(Move::Capture);
    nextFields.halfmoveClock = resets ? 0 : fields.halfmoveClock + 1;
    if (side == Side::Black)
        ++nextFields.moveNumber;
    nextFields.sideToMove = otherSide(side);
    return next;
}

MoveList Position::legalMoves() const
{
    MoveList candidates;
    movesIgnoringChecks(candidates);
    MoveList moves;
    for (const Move &move : candidates) {
        if (isLegal(move))
            moves.append(move);
    }
    return moves;
}

bool Position::isLegal(const Move &move) const
{
    return !after(move).kingAttacked(fields.sideToMove);
}

bool Position::hasLegalMove() const
{
    MoveList candidates;
    movesIgnoringChecks(candidates);
    return std::any_of(candidates.cbegin(), candidates.cend(),
                       [this](const Move &move) { return isLegal(move); });
}

quint64 Position::perft(int depth) const
{
    if (depth <= 0)
        return 1;
    MoveList candidates;
    movesIgnoringChecks(candidates);
    quint64 count = 0;
    for (const Move &move : candidates) {
        const Position next = after(move);
        if (next.kingAttacked(fields.sideToMove))
            continue;
        count += depth == 1 ? 1 : next.perft(depth - 1);
    }
    return count;
}

} // namespace Chess
