// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_MARKS_H
#define CHESS_MARKS_H

#include <QMap>
#include <QPair>

#include <optional>

#include "chess/squares.h"

// The marks on a board: which squares are coloured, and which arrows run between two squares,
// each in one of four colours. The same mark again removes it; the same square or the same two
// squares in another colour recolour it. An arrow from e2 to e4 and one from e4 to e2 are two
// marks.
namespace Chess {

class Marks
{
public:
    using Arrow = QPair<Square, Square>; // from, to

    enum class Change { Added, Recoloured, Removed };

    Change toggleSquare(Square square, MarkColour colour);
    // An arrow joins two different squares; from a square to itself there is none, and nothing
    // changes (nullopt).
    std::optional<Change> toggleArrow(Square from, Square to, MarkColour colour);
    // The square or the arrow in that colour, whatever it was before; an arrow from a square to
    // itself is none, and nothing changes.
    void setSquare(Square square, MarkColour colour);
    void setArrow(Square from, Square to, MarkColour colour);
    void clear();

    friend bool operator==(const Marks &a, const Marks &b)
    {
        return a.squareMarks == b.squareMarks && a.arrowMarks == b.arrowMarks;
    }
    friend bool operator!=(const Marks &a, const Marks &b) { return !(a == b); }

    bool isEmpty() const { return squareMarks.isEmpty() && arrowMarks.isEmpty(); }
    std::optional<MarkColour> square(Square square) const;
    std::optional<MarkColour> arrow(Square from, Square to) const;
    const QMap<Square, MarkColour> &squares() const { return squareMarks; }
    const QMap<Arrow, MarkColour> &arrows() const { return arrowMarks; }

private:
    template<typename Key>
    static Change toggle(QMap<Key, MarkColour> &marks, const Key &key, MarkColour colour);

    QMap<Square, MarkColour> squareMarks;
    QMap<Arrow, MarkColour> arrowMarks;
};

} // namespace Chess

#endif // CHESS_MARKS_H
