// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/drawing.h"

namespace {

// Measures a drawing and adds shapes to it. The whole is the union of its elements' boxes, with an
// overload for each element type; a placed symbol is measured through its own drawing, so the
// measure recurses and a symbol must never contain itself.
QRectF boundsOf(const Drawing::Shape &shape)
{
    const QRectF path = shape.path.boundingRect();
    if (shape.stroke.style() == Qt::NoPen)
        return path;
    // A miter may reach past half the width; the limit bounds how far.
    const qreal reach = shape.stroke.widthF() / 2 * qMax(qreal(1), shape.stroke.miterLimit());
    // A pen 2 wide with a miter limit of 2 adds 2 on each side.
    return path.adjusted(-reach, -reach, reach, reach);
}

QRectF boundsOf(const Drawing::Placement &placement)
{
    return placement.transform.mapRect(placement.symbol->drawing.bounds());
}

QRectF boundsOf(const Drawing::Text &text)
{
    QRectF glyphs;
    for (qsizetype i = 0; i < text.glyphs.size(); ++i)
        glyphs |= text.font.boundingRect(text.glyphs.at(i)).translated(text.positions.at(i));
    return text.transform.mapRect(glyphs);
}

} // namespace

QRectF Drawing::bounds() const
{
    QRectF covered;
    for (const Element &element : elements)
        covered |= std::visit([](const auto &drawn) { return boundsOf(drawn); }, element);
    return covered;
}

void Drawing::add(const Shape &shape)
{
    // Only the last element can take the stroke, so nothing drawn in between changes its place in
    // the order.
    if (!elements.isEmpty() && shape.fill.alpha() == 0) {
        if (auto *before = std::get_if<Shape>(&elements.last());
            before && before->stroke.style() == Qt::NoPen && before->path == shape.path) {
            before->stroke = shape.stroke;
            return;
        }
    }
    elements << shape;
}
