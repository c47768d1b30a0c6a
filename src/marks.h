// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MARKS_H
#define MARKS_H

#include <QMap>
#include <QPair>

#include <optional>

#include "squares.h"

// The marks on a board: which squares are coloured, and which arrows run between two squares,
// each in one of four colours. The same mark again removes it; the same square or the same two
// squares in another colour recolour it. An arrow from e2 to e4 and one from e4 to e2 are two
// marks. Squares are tile IDs.
class Marks
{
public:
    using Arrow = QPair<quint32, quint32>; // from, to

    enum class Change { Added, Recoloured, Removed };

    // The colour that a set of keys held with the mouse picks: green with none, red with Shift,
    // yellow with Ctrl, blue with both. Other keys (Alt, the one that starts a gesture with the
    // left button) do not count.
    static MarkColour colourFor(Qt::KeyboardModifiers modifiers);

    Change toggleSquare(quint32 square, MarkColour colour);
    // An arrow joins two different squares; from a square to itself there is none, and nothing
    // changes (nullopt).
    std::optional<Change> toggleArrow(quint32 from, quint32 to, MarkColour colour);
    // The square or the arrow in that colour, whatever it was before; an arrow from a square to
    // itself is none, and nothing changes.
    void setSquare(quint32 square, MarkColour colour);
    void setArrow(quint32 from, quint32 to, MarkColour colour);
    void clear();

    friend bool operator==(const Marks &a, const Marks &b)
    {
        return a.squareMarks == b.squareMarks && a.arrowMarks == b.arrowMarks;
    }
    friend bool operator!=(const Marks &a, const Marks &b) { return !(a == b); }

    bool isEmpty() const { return squareMarks.isEmpty() && arrowMarks.isEmpty(); }
    std::optional<MarkColour> square(quint32 square) const;
    std::optional<MarkColour> arrow(quint32 from, quint32 to) const;
    const QMap<quint32, MarkColour> &squares() const { return squareMarks; }
    const QMap<Arrow, MarkColour> &arrows() const { return arrowMarks; }

private:
    template<typename Key>
    static Change toggle(QMap<Key, MarkColour> &marks, const Key &key, MarkColour colour);

    QMap<quint32, MarkColour> squareMarks;
    QMap<Arrow, MarkColour> arrowMarks;
};

#endif // MARKS_H
