// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_MOVE_H
#define CHESS_MOVE_H

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include "squares.h"

namespace Chess {

// A square by its tile ID: a8 is 0, h1 is 63.
using Square = quint8;

// The kinds of piece, in the order of the palette's piece types: a piece type is the kind, plus
// KindCount for White.
enum class Kind : quint8 { King, Queen, Rook, Knight, Bishop, Pawn };
constexpr quint8 KindCount = 6;
constexpr quint8 PieceCount = 2 * KindCount;
// What an empty square holds.
constexpr quint8 NoPiece = 0xff;

constexpr quint8 pieceOf(Side side, Kind kind)
{
    return quint8((side == Side::White ? KindCount : 0) + quint8(kind));
}
constexpr Kind kindOf(quint8 piece) { return Kind(piece % KindCount); }
constexpr Side sideOf(quint8 piece) { return piece >= KindCount ? Side::White : Side::Black; }

constexpr quint8 columnOf(Square square) { return square % Board::Columns; }
constexpr quint8 rowOf(Square square) { return square / Board::Columns; }

inline QChar fileLetter(Square square) { return QLatin1Char(char('a' + columnOf(square))); }
inline QChar rankDigit(Square square)
{
    return QLatin1Char(char('0' + Board::Rows - rowOf(square)));
}
// A square's name: "e4".
inline QString squareName(Square square)
{
    const QChar name[] = {fileLetter(square), rankDigit(square)};
    return QString(name, 2);
}
// The square a name such as "e4" names; the name must be a file letter and a rank digit.
inline Square squareNamed(QStringView name)
{
    return Square(
        Board::tileId(quint32(name.at(0).unicode() - u'a'), quint32(u'8' - name.at(1).unicode())));
}

// One move of a piece, as the rules make it: from a square to a square, with what it promotes to
// and how it moves beyond that.
struct Move
{
    enum Flag : quint8 {
        Capture = 1 << 0, // takes a piece, en passant included
        DoublePush = 1 << 1, // a pawn two squares forward from its first rank
        EnPassant = 1 << 2,
        Castling = 1 << 3, // the king's move; the rook goes with it
    };

    Square from = 0;
    Square to = 0;
    quint8 promotion = NoPiece; // the Kind a pawn becomes, or NoPiece
    quint8 flags = 0;

    bool is(Flag flag) const { return flags & flag; }
    friend bool operator==(const Move &a, const Move &b)
    {
        return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
    }
    friend bool operator!=(const Move &a, const Move &b) { return !(a == b); }
};

} // namespace Chess

#endif // CHESS_MOVE_H
