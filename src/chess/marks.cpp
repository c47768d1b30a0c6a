// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/marks.h"

namespace Chess {

// Keeps square colours and arrow colours in two maps with one colour per key, so a second mark on
// the same key can only replace or remove the first. Both toggles share this template, which looks
// the key up once and then erases or overwrites through that iterator. The setters insert without
// comparing colours, so repeating one leaves the mark in place.
template<typename Key>
Marks::Change Marks::toggle(QMap<Key, MarkColour> &marks, const Key &key, MarkColour colour)
{
    const auto found = marks.find(key);
    if (found == marks.end()) {
        marks.insert(key, colour);
        return Change::Added;
    }
    // Green twice on e4 leaves nothing; green, then red, leaves one red mark.
    if (*found == colour) {
        marks.erase(found);
        return Change::Removed;
    }
    *found = colour;
    return Change::Recoloured;
}

Marks::Change Marks::toggleSquare(Square square, MarkColour colour)
{
    return toggle(squareMarks, square, colour);
}

std::optional<Marks::Change> Marks::toggleArrow(Square from, Square to, MarkColour colour)
{
    if (from == to)
        return std::nullopt;
    return toggle(arrowMarks, Arrow(from, to), colour);
}

void Marks::setSquare(Square square, MarkColour colour) { squareMarks.insert(square, colour); }

void Marks::setArrow(Square from, Square to, MarkColour colour)
{
    // With the same test in toggleArrow, no key ever has equal ends.
    if (from != to)
        arrowMarks.insert(Arrow(from, to), colour);
}

void Marks::clear()
{
    squareMarks.clear();
    arrowMarks.clear();
}

std::optional<MarkColour> Marks::square(Square square) const
{
    const auto found = squareMarks.constFind(square);
    // The end iterator means unmarked and must not be dereferenced.
    return found == squareMarks.cend() ? std::nullopt : std::optional<MarkColour>(*found);
}

std::optional<MarkColour> Marks::arrow(Square from, Square to) const
{
    const auto found = arrowMarks.constFind(Arrow(from, to));
    return found == arrowMarks.cend() ? std::nullopt : std::optional<MarkColour>(*found);
}

} // namespace Chess
