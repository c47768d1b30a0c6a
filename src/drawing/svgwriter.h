// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SVGWRITER_H
#define SVGWRITER_H

#include <QRectF>
#include <QSizeF>
#include <QString>

class Drawing;
class QIODevice;

// Writes a drawing as an SVG file: each symbol once, among the definitions, and referred to
// wherever it is placed; each path with the attributes in which it differs from what it
// inherits, and its coordinates to a hundredth of a unit.
class SvgWriter
{
public:
    explicit SvgWriter(QIODevice *device) : device(device) { }

    // The drawing's coordinates that the file shows, and its size in millimetres.
    void setViewBox(const QRectF &box) { viewBox = box; }
    void setSize(const QSizeF &millimetres) { size = millimetres; }
    void setTitle(const QString &text) { title = text; }
    void setDescription(const QString &text) { description = text; }

    bool write(const Drawing &drawing);

private:
    QIODevice *device;
    QRectF viewBox;
    QSizeF size;
    QString title;
    QString description;
};

#endif // SVGWRITER_H
