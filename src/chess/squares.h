// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_SQUARES_H
#define CHESS_SQUARES_H

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The chess core's vocabulary: squares and their names, sides, pieces and their letters, the
// castlings, and the colours of marks by name. Every unit of the core speaks it, and the window
// converts its own records to it.
namespace Chess {

// A square: column 0 is file a, row 0 is rank 8, and a square is 8 * row + column, so a8 is 0
// and h1 is 63.
using Square = quint8;
constexpr quint8 Columns = 8;
constexpr quint8 Rows = 8;
constexpr quint8 SquareCount = Columns * Rows;

constexpr Square squareAt(int column, int row) { return Square(row * Columns + column); }
constexpr int columnOf(Square square) { return square % Columns; }
constexpr int rowOf(Square square) { return square / Columns; }

inline QChar fileLetter(Square square) { return QLatin1Char(char('a' + columnOf(square))); }
inline QChar rankDigit(Square square) { return QLatin1Char(char('0' + Rows - rowOf(square))); }
// A square's name: "e4".
inline QString squareName(Square square)
{
    const QChar name[] = {fileLetter(square), rankDigit(square)};
    return QString(name, 2);
}
// The square that a file letter and a rank digit name, "e4"; nullopt for any other text.
inline std::optional<Square> squareNamed(QStringView name)
{
    if (name.size() != 2 || name.at(0) < u'a' || name.at(0) > u'h' || name.at(1) < u'1' ||
        name.at(1) > u'8')
        return std::nullopt;
    return squareAt(name.at(0).unicode() - u'a', u'8' - name.at(1).unicode());
}

// The two sides: whose pieces, who moves, whose pieces the view shows at the bottom.
enum class Side { White, Black };
constexpr Side otherSide(Side side) { return side == Side::White ? Side::Black : Side::White; }

// The kinds of piece. A piece is its kind and its side: the kind for Black, the kind plus
// KindCount for White, which is the order of the palette, black king to pawn, then white.
enum class Kind : quint8 { King, Queen, Rook, Knight, Bishop, Pawn };
constexpr quint8 KindCount = 6;
using Piece = quint8;
constexpr quint8 PieceCount = 2 * KindCount;
// What an empty square holds.
constexpr Piece NoPiece = 0xff;

constexpr Piece pieceOf(Side side, Kind kind)
{
    return Piece((side == Side::White ? KindCount : 0) + quint8(kind));
}
constexpr Kind kindOf(Piece piece) { return Kind(piece % KindCount); }
constexpr Side sideOf(Piece piece) { return piece >= KindCount ? Side::White : Side::Black; }

// Each piece's letter, as FEN writes it, in the order of the pieces; SAN names a kind by its
// white piece's letter.
constexpr char pieceLetters[] = "kqrnbpKQRNBP";
inline QChar pieceLetter(Piece piece) { return QLatin1Char(pieceLetters[piece]); }
inline std::optional<Piece> pieceForLetter(QChar letter)
{
    const qsizetype found = QLatin1String(pieceLetters).indexOf(letter);
    return found < 0 ? std::nullopt : std::optional<Piece>(Piece(found));
}
inline QChar kindLetter(Kind kind) { return pieceLetter(pieceOf(Side::White, kind)); }
inline std::optional<Kind> kindForLetter(QChar letter)
{
    const std::optional<Piece> piece = pieceForLetter(letter);
    if (!piece || sideOf(*piece) != Side::White)
        return std::nullopt;
    return kindOf(*piece);
}

// Castling rights, in the order FEN writes them: KQkq.
enum CastlingRight : quint8 {
    WhiteKingside = 1 << 0,
    WhiteQueenside = 1 << 1,
    BlackKingside = 1 << 2,
    BlackQueenside = 1 << 3,
};

// Each castling: its right and the letter FEN gives it, and the squares its king and rook leave
// and reach. The squares between king and rook must be empty, and those the king stands on,
// crosses and reaches must not be attacked.
struct Castling
{
    CastlingRight right;
    char letter;
    Side side;
    Square kingFrom, kingTo, rookFrom, rookTo;

    bool isKingside() const { return kingTo > kingFrom; }
};
constexpr Castling castlings[] = {
    {WhiteKingside, 'K', Side::White, 60, 62, 63, 61}, // e1 g1, h1 f1
    {WhiteQueenside, 'Q', Side::White, 60, 58, 56, 59}, // e1 c1, a1 d1
    {BlackKingside, 'k', Side::Black, 4, 6, 7, 5}, // e8 g8, h8 f8
    {BlackQueenside, 'q', Side::Black, 4, 2, 0, 3}, // e8 c8, a8 d8
};

// The four colours of marks, with the usual meanings of diagrams: idea, threat, alternative, and
// one more.
enum class MarkColour { Green, Red, Yellow, Blue };
constexpr int MarkColourCount = 4;

} // namespace Chess

#endif // CHESS_SQUARES_H
