// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of chess on a mailbox: the 64 squares inside a 10 by 12 frame of squares that are off
// the board, so that a step or a ray leaving the board lands on the frame and stops there.

#include "chess/position.h"

#include <algorithm>
#include <cstddef>

namespace {

using namespace Chess;

// Moves are made in two stages: candidates are gathered from the pieces without regard to checks,
// then each is played on a copy by after() and dropped if kingAttacked() finds a king of the mover
// attacked there. Both directions of search, from a piece outward and from a target square back,
// walk the same step tables over the frame. The piece array, the fields and the king bitboards
// change together in put() and after(), and the check test trusts the bitboards alone. Castling
// and en passant rely on the fields, so fit() belongs before move making when the fields come from
// outside.
constexpr int Off = -1;

// The frame's squares, 10 to a row, two rows above and below the board and a column either side:
// each holds its square, or Off.
constexpr int frameWidth = 10;
constexpr std::array<int, 120> makeFrame()
{
    std::array<int, 120> frame = {};
    // Every entry starts as Off because a zeroed one would name square 0, which is on the board.
    for (int &square : frame)
        square = Off;
    // Square 0 lands at index 21 and square 63 at (7 + 2) * 10 + 7 + 1 = 98.
    for (int square = 0; square < SquareCount; ++square)
        frame[(rowOf(Square(square)) + 2) * frameWidth + columnOf(Square(square)) + 1] = square;
    return frame;
}
constexpr std::array<int, 120> frame = makeFrame();
// The index must follow the same formula as makeFrame(). Results run from 21 to 98, so even the
// longest knight steps, 21 either way, stay within 0 to 119 and need no bounds check.
constexpr int inFrame(Square square)
{
    return (rowOf(square) + 2) * frameWidth + columnOf(square) + 1;
}

// Steps in the frame. Up is toward rank 8, where squares are smaller.
constexpr int Up = -frameWidth;
constexpr int Down = frameWidth;
// One frame column a side is enough for the steps of two columns: from index 31, on the board's
// left edge, -12 gives 19 and 8 gives 39, both Off.
constexpr int knightSteps[] = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr int kingSteps[] = {-11, -10, -9, -1, 1, 9, 10, 11};
constexpr int rookSteps[] = {-10, -1, 1, 10};
constexpr int bishopSteps[] = {-11, -9, 9, 11};
constexpr Kind promotions[] = {Kind::Queen, Kind::Rook, Kind::Bishop, Kind::Knight};

// How a piece other than a pawn moves: its steps, and whether it goes on along them until
// something stops it.
struct Stepping
{
    // These point into the step tables above and own nothing, so a Stepping must only be made from
    // arrays that outlive it.
    const int *first;
    const int *last;
    bool slides;
    const int *begin() const { return first; }
    const int *end() const { return last; }
};
template<std::size_t Count> constexpr Stepping stepping(const int (&steps)[Count], bool slides)
{
    return {steps, steps + Count, slides};
}
// The queen shares the king's eight directions and differs only in sliding. A pawn would get the
// king's steps here, so movesIgnoringChecks() and movesTo() turn pawns aside before they ask.
constexpr Stepping steppingOf(Kind kind)
{
    switch (kind) {
    case Kind::Knight:
        return stepping(knightSteps, false);
    case Kind::Bishop:
        return stepping(bishopSteps, true);
    case Kind::Rook:
        return stepping(rookSteps, true);
    case Kind::Queen:
        return stepping(kingSteps, true);
    case Kind::King:
    case Kind::Pawn: // whose moves are its own
        break;
    }
    return stepping(kingSteps, false);
}

// The rights lost when a piece leaves or reaches a square: the king's and the rooks' first
// squares.
constexpr std::array<quint8, SquareCount> makeRightsLost()
{
    std::array<quint8, SquareCount> lost = {};
    for (const Castling &castling : Chess::castlings) {
        // Rights are merged with |= because castlings on both wings share the king's square, which
        // must then cost both rights.
        lost[castling.kingFrom] |= castling.right;
        lost[castling.rookFrom] |= castling.right;
    }
    return lost;
}
constexpr std::array<quint8, SquareCount> rightsLost = makeRightsLost();

// The rows of the en passant squares: rank 6, passed over by a black pawn with White to move,
// and rank 3, passed over by a white pawn with Black to move.
constexpr int passedRow(Side mover) { return mover == Side::White ? 2 : 5; }

constexpr int sideIndex(Side side) { return side == Side::White ? 0 : 1; }
// The 1 is widened before the shift, since squares run up to 63 and an int would overflow.
constexpr quint64 bit(Square square) { return quint64(1) << square; }

// A pawn's way forward, its first row and the row it promotes on.
constexpr int forward(Side side) { return side == Side::White ? Up : Down; }
// Rows count down from rank 8, so White's pawns start on row 6, which is rank 2, and promote on
// row 0.
constexpr quint8 startRow(Side side) { return side == Side::White ? 6 : 1; }
constexpr quint8 lastRow(Side side) { return side == Side::White ? 0 : 7; }

} // namespace

namespace Chess {

// The array has no initial values of its own, so it must be filled before anything reads it; the
// other members have defaults.
Position::Position() { squares.fill(NoPiece); }

void Position::put(Square square, Piece piece)
{
    // Whatever stood here is overwritten, so the square's bit is cleared for both sides first.
    // Otherwise a replaced king would still be tested for check.
    for (quint64 &sideKings : kings)
        sideKings &= ~bit(square);
    squares[square] = piece < PieceCount ? piece : NoPiece;
    // The stored value is tested first, so an out of range piece, already turned into NoPiece,
    // never reaches kindOf(). A side may gather several king bits.
    if (squares[square] != NoPiece && kindOf(piece) == Kind::King)
        kings[sideIndex(sideOf(piece))] |= bit(square);
}

bool Position::isEmpty() const
{
    return std::all_of(squares.cbegin(), squares.cend(),
                       [](Piece piece) { return piece == NoPiece; });
}

Fields Position::fitted() const
{
    Fields fields = given;
    for (const Castling &castling : Chess::castlings) {
        // Each right is judged on its own: a missing rook costs one wing, a missing king both.
        if (squares[castling.kingFrom] != pieceOf(castling.side, Kind::King) ||
            squares[castling.rookFrom] != pieceOf(castling.side, Kind::Rook))
            fields.castling &= quint8(~castling.right);
    }
    if (fields.enPassant) {
        // The pawn stands beyond the square it passed over, seen from the side to move, and the
        // square it came from is empty again.
        const Square square = *fields.enPassant;
        const Side mover = fields.sideToMove;
        // With White to move and e6 (20) given, a black pawn must stand on e5 (28) and e7 (12)
        // must be empty.
        const int beyond = mover == Side::White ? Columns : -int(Columns);
        // The row is tested first, and the && stops there if it fails, which keeps the two indexes
        // a row away on the board. Whether a pawn can actually make the capture is not asked.
        const bool fits = rowOf(square) == passedRow(mover) &&
            squares[square + beyond] == pieceOf(otherSide(mover), Kind::Pawn) &&
            squares[square - beyond] == NoPiece && squares[square] == NoPiece;
        if (!fits)
            fields.enPassant.reset();
    }
    return fields;
}

bool Position::mayCastle(Side side, bool kingside) const
{
    for (const Castling &castling : Chess::castlings) {
        // The right is read as the fields hold it, without looking at the pieces.
        if (castling.side == side && castling.isKingside() == kingside)
            return given.castling & castling.right;
    }
    return false;
}

// The search goes outward from the square, whose own content does not matter, so castling can ask
// about empty squares as well as a king's.
bool Position::isAttacked(Square square, Side by) const
{
    const int at = inFrame(square);
    const auto holds = [this](int framed, Kind kind, Side side) {
        const int id = frame[framed];
        return id != Off && squares[id] == pieceOf(side, kind);
    };
    // A pawn attacks the two squares diagonally forward of it: look back from the square.
    const int behind = -forward(by);
    // For White as attacker, behind is 10: from e5 at index 55 this looks at 64 and 66, which are
    // d4 and f4.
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
            // The first piece settles the line whichever side it belongs to, since anything beyond
            // it is shielded.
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
    // Each round takes the lowest set bit as a square, and left & (left - 1) clears it. With no
    // kings the loop does not run and the side counts as unattacked.
    for (quint64 left = kings[sideIndex(side)]; left; left &= left - 1) {
        if (isAttacked(Square(qCountTrailingZeroBits(left)), otherSide(side)))
            return true;
    }
    return false;
}

void Position::addPawnMoves(MoveList &moves, Square from) const
{
    const Side side = given.sideToMove;
    const int at = inFrame(from);
    const auto add = [&](int to, quint8 flags) {
        // Reaching the last row yields four moves, one for each promotion, for pushes and captures
        // alike. NoPiece as promotion means there is none.
        if (rowOf(Square(to)) == lastRow(side)) {
            for (const Kind kind : promotions)
                moves.append(Move {from, Square(to), quint8(kind), flags});
        } else {
            moves.append(Move {from, Square(to), NoPiece, flags});
        }
    };
    // Off is possible here, as a diagram may hold a pawn on its last row.
    const int ahead = frame[at + forward(side)];
    if (ahead != Off && squares[ahead] == NoPiece) {
        add(ahead, 0);
        const int twoAhead = frame[at + 2 * forward(side)];
        // This sits inside the test of the square ahead, so a pawn cannot jump over a piece.
        if (rowOf(from) == startRow(side) && twoAhead != Off && squares[twoAhead] == NoPiece)
            moves.append(Move {from, Square(twoAhead), NoPiece, Move::DoublePush});
    }
    for (const int sideStep : {-1, 1}) {
        const int target = frame[at + forward(side) + sideStep];
        if (target == Off)
            continue;
        if (squares[target] != NoPiece && sideOf(squares[target]) != side)
            add(target, Move::Capture);
        else if (given.enPassant && Square(target) == *given.enPassant)
            moves.append(
                Move {from, Square(target), NoPiece, quint8(Move::Capture | Move::EnPassant)});
    }
}

void Position::castlingMoves(MoveList &moves) const
{
    // The rights are taken fitted to the pieces: each stands for a king and a rook on their
    // squares.
    for (const Castling &castling : Chess::castlings) {
        if (castling.side != given.sideToMove || !(given.castling & castling.right))
            continue;
        bool clear = true;
        const Square first = std::min(castling.kingFrom, castling.rookFrom);
        const Square last = std::max(castling.kingFrom, castling.rookFrom);
        // All squares between king and rook must be empty, including the one only the rook
        // crosses: for White queenside, 57, 58 and 59.
        for (Square square = first + 1; square < last; ++square)
            clear = clear && squares[square] == NoPiece;
        const int step = castling.isKingside() ? 1 : -1;
        for (int square = castling.kingFrom; clear; square += step) {
            // The king's path is tested from its first square to its last, so 60, 59 and 58 for
            // White queenside; 57 may be attacked. The king still stands at home and could hide a
            // slider behind it, but such a slider attacks the first square and has already ruled
            // the castling out.
            clear = !isAttacked(Square(square), otherSide(castling.side));
            if (square == castling.kingTo)
                break;
        }
        if (clear)
            moves.append(Move {castling.kingFrom, castling.kingTo, NoPiece, Move::Castles});
    }
}

void Position::movesIgnoringChecks(MoveList &moves) const
{
    const Side side = given.sideToMove;
    for (Square from = 0; from < SquareCount; ++from) {
        const quint8 piece = squares[from];
        if (piece == NoPiece || sideOf(piece) != side)
            continue;
        if (kindOf(piece) == Kind::Pawn) {
            addPawnMoves(moves, from);
            continue;
        }
        const Stepping steps = steppingOf(kindOf(piece));
        const int at = inFrame(from);
        for (const int step : steps) {
            for (int framed = at + step; frame[framed] != Off; framed += step) {
                const Square to = Square(frame[framed]);
                // An empty square lets a slider go on; any piece ends the line, and only an enemy
                // one gives a move.
                if (squares[to] == NoPiece) {
                    moves.append(Move {from, to, NoPiece, 0});
                } else {
                    if (sideOf(squares[to]) != side)
                        moves.append(Move {from, to, NoPiece, Move::Capture});
                    break;
                }
                if (!steps.slides)
                    break;
            }
        }
    }
    castlingMoves(moves);
}

void Position::addPawnMovesTo(MoveList &moves, Square to) const
{
    // This must produce the same moves and flags as addPawnMoves(), seen from the target, since
    // SAN is read and written through it.
    const Side side = given.sideToMove;
    const quint8 pawn = pieceOf(side, Kind::Pawn);
    const int at = inFrame(to);
    const int behind = -forward(side);
    const auto add = [&](int from, quint8 flags) {
        if (rowOf(to) == lastRow(side)) {
            for (const Kind kind : promotions)
                moves.append(Move {Square(from), to, quint8(kind), flags});
        } else {
            moves.append(Move {Square(from), to, NoPiece, flags});
        }
    };
    if (squares[to] == NoPiece) {
        // Pushes, one square or two from the first row.
        const int oneBehind = frame[at + behind];
        // The target is then on the mover's own back row, which no pawn can reach by push or
        // capture.
        if (oneBehind == Off)
            return;
        if (squares[oneBehind] == pawn) {
            add(oneBehind, 0);
        } else if (squares[oneBehind] == NoPiece) {
            // Only an empty square behind lets the double push through: for White to e4 (36), e3
            // (44) is empty and the pawn is on e2 (52).
            const int twoBehind = frame[at + 2 * behind];
            if (twoBehind != Off && squares[twoBehind] == pawn &&
                rowOf(Square(twoBehind)) == startRow(side))
                moves.append(Move {Square(twoBehind), to, NoPiece, Move::DoublePush});
        }
    }
    const bool enPassant = given.enPassant && *given.enPassant == to && squares[to] == NoPiece;
    const bool capture = squares[to] != NoPiece && sideOf(squares[to]) != side;
    if (!capture && !enPassant)
        return;
    for (const int sideStep : {-1, 1}) {
        const int from = frame[at + behind + sideStep];
        if (from == Off || squares[from] != pawn)
            continue;
        // Captures may promote and so go through add(); an en passant square is never on the last
        // row.
        if (capture)
            add(from, Move::Capture);
        else
            moves.append(Move {Square(from), to, NoPiece, quint8(Move::Capture | Move::EnPassant)});
    }
}

void Position::movesTo(Square to, Kind kind, MoveList &moves) const
{
    const Side side = given.sideToMove;
    if (squares[to] != NoPiece && sideOf(squares[to]) == side)
        return;
    if (kind == Kind::Pawn) {
        addPawnMovesTo(moves, to);
        return;
    }
    const quint8 piece = pieceOf(side, kind);
    const quint8 flags = squares[to] == NoPiece ? 0 : Move::Capture;
    const int at = inFrame(to);
    // The first piece met along each line from the square, or the piece one step away.
    const Stepping steps = steppingOf(kind);
    // Steps come in opposite pairs, so a piece found by walking out from the target could walk
    // back to it.
    for (const int step : steps) {
        for (int framed = at + step; frame[framed] != Off; framed += step) {
            const quint8 met = squares[frame[framed]];
            // A match also ends its line, so of two queens in a row only the nearer one is listed.
            if (met == piece)
                moves.append(Move {Square(frame[framed]), to, NoPiece, flags});
            if (met != NoPiece || !steps.slides)
                break;
        }
    }
}

Position Position::after(const Move &move) const
{
    Position next = *this;
    const Side side = given.sideToMove;
    const quint8 piece = squares[move.from];
    // Read from the unchanged position, since the copy's target square is overwritten next.
    const quint8 taken = squares[move.to];

    next.squares[move.from] = NoPiece;
    next.squares[move.to] = move.promotion == NoPiece ? piece : pieceOf(side, Kind(move.promotion));
    // The target square was empty, so the taken pawn needs removing separately: White capturing
    // onto d6 (19) empties d5 (27).
    if (move.is(Move::EnPassant)) {
        // The pawn taken stands beyond the square it passed over, seen from the taker.
        next.squares[side == Side::White ? move.to + Columns : move.to - Columns] = NoPiece;
    }
    if (move.is(Move::Castles)) {
        for (const Castling &castling : Chess::castlings) {
            if (castling.kingFrom == move.from && castling.kingTo == move.to) {
                next.squares[castling.rookTo] = next.squares[castling.rookFrom];
                next.squares[castling.rookFrom] = NoPiece;
            }
        }
    }
    // Only the moved king's bit changes, so other kings of the side stay tracked.
    if (kindOf(piece) == Kind::King)
        next.kings[sideIndex(side)] = (kings[sideIndex(side)] & ~bit(move.from)) | bit(move.to);
    // Candidates may capture a king, and a bit left behind would have kingAttacked() test a square
    // without one.
    if (taken != NoPiece && kindOf(taken) == Kind::King)
        next.kings[sideIndex(otherSide(side))] &= ~bit(move.to);

    Fields &nextFields = next.given;
    // Both ends count: a rook going from a1 to take on a8 ends queenside castling for both sides.
    nextFields.castling &= quint8(~(rightsLost[move.from] | rightsLost[move.to]));
    nextFields.enPassant.reset();
    // The midpoint is the square passed over: (52 + 36) / 2 = 44, e3. It is set whether or not an
    // enemy pawn could take there.
    if (move.is(Move::DoublePush))
        nextFields.enPassant = Square((move.from + move.to) / 2);
    // The piece is the one that left, so a promotion still counts as a pawn move.
    const bool resets = kindOf(piece) == Kind::Pawn || move.is(Move::Capture);
    nextFields.halfmoveClock = resets ? 0 : qMin(given.halfmoveClock + 1, Fields::LargestCounter);
    if (side == Side::Black)
        nextFields.moveNumber = qMin(given.moveNumber + 1, Fields::LargestCounter);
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
    // after() hands the turn over, so the mover is named from this position; inCheck() on the
    // result would ask about the opponent.
    return !after(move).kingAttacked(given.sideToMove);
}

bool Position::hasLegalMove() const
{
    MoveList candidates;
    movesIgnoringChecks(candidates);
    // Stops at the first legal move, so usually few candidates are played out.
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
        // The position is kept for the recursion, where isLegal() would have it made twice.
        const Position next = after(move);
        if (next.kingAttacked(given.sideToMove))
            continue;
        // At depth 1 each legal move counts directly, saving a level of calls. From the usual
        // starting position depth 1 gives 20 and depth 2 gives 400.
        count += depth == 1 ? 1 : next.perft(depth - 1);
    }
    return count;
}

} // namespace Chess
