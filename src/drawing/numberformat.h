// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef NUMBERFORMAT_H
#define NUMBERFORMAT_H

#include <QByteArray>
#include <QRectF>

// How the SVG and PDF writers write numbers: each in its shortest form, to as many places as
// what it measures needs, the same in both formats.
namespace NumberFormat {

// The places of a drawing's coordinates and widths, in units: a hundredth.
constexpr int CoordinateDecimals = 2;
// The places of a transform's factors, which scale whole symbols.
constexpr int FactorDecimals = 4;
// The places of a colour's components and of an opacity, from 0 to 1.
constexpr int FractionDecimals = 3;

// The places to which a file keeps the coordinates of a symbol of `bounds`: one, a tenth of
// a unit, a five-hundredth of a board's square and 0.02 mm in print, finer than a printer's
// dot; two for a symbol under five units.
int symbolDecimals(const QRectF &bounds);

// Writes `value` in its shortest form, to `decimals` places: "12", "0.5", "-3.25".
void append(QByteArray &out, qreal value, int decimals = CoordinateDecimals);
QByteArray text(qreal value, int decimals = CoordinateDecimals);

// Qt measures a miter's reach from the joint in widths of the line, SVG and PDF measure the whole
// miter: a limit of Qt's is this many times the files' limit.
constexpr qreal MiterLimitFactor = 2;

} // namespace NumberFormat

#endif // NUMBERFORMAT_H
