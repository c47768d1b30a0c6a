// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/numberformat.h"

#include <QtMath>

namespace NumberFormat {

int symbolDecimals(const QRectF &bounds)
{
    constexpr qreal FineSymbolSize = 5;
    return qMax(bounds.width(), bounds.height()) >= FineSymbolSize ? 1 : 2;
}

void append(QByteArray &out, qreal value, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Rounding is done once, on the whole scaled number, so a carry reaches the whole part: 1.999
    // to two places becomes 200 and is written "2". A value that rounds to zero, such as -0.001,
    // gets no minus sign.
    qint64 scaled = qRound64(value * scale);
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    out += QByteArray::number(scaled / scale);
    qint64 fraction = scaled % scale;
    // Zero has to leave here, as the loop below would never end on it.
    if (fraction == 0)
        return;
    // The fraction's digits, without the zeros that end it.
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    QByteArray digits = QByteArray::number(fraction);
    out += '.';
    // Puts back the zeros a whole number cannot lead with: 3.05 leaves a fraction of 5 over two
    // places, so one zero goes before it.
    out += QByteArray(places - digits.size(), '0');
    out += digits;
}

QByteArray text(qreal value, int decimals)
{
    QByteArray written;
    append(written, value, decimals);
    return written;
}

} // namespace NumberFormat
