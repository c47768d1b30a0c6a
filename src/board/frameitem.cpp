// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/frameitem.h"

#include <QPen>

// Two nested rectangles make one path, whose odd-even fill leaves the middle open.
FrameItem::FrameItem(qreal side, qreal gap, qreal width)
{
    QPainterPath band;
    // With side 400, gap 2 and width 3, from -5 to 405.
    band.addRect(-gap - width, -gap - width, side + 2 * (gap + width), side + 2 * (gap + width));
    band.addRect(-gap, -gap, side + 2 * gap, side + 2 * gap);
    band.setFillRule(Qt::OddEvenFill);
    setPath(band);
    setPen(Qt::NoPen);
    setZValue(Board::FrameZValue);
    setAcceptedMouseButtons(Qt::NoButton);
}
