// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DRAWINGRECORDER_H
#define DRAWINGRECORDER_H

#include <QPaintDevice>
#include <QSizeF>

#include <functional>
#include <memory>
#include <utility>

#include "drawing/drawing.h"

class QPainter;
class RecordingEngine;

// A device that a painter draws a Drawing onto: what is painted is kept as paths, placed symbols
// and text, for a vector file to be written from. Pictures are not kept: a drawing for a file
// holds vectors alone.
//
// Strokes keep their width wherever a shape is only moved, turned or scaled evenly; anything
// else, or a dashed line, is kept as the filled outline of the stroke.
class DrawingRecorder : public QPaintDevice
{
public:
    // A device `size` units large, at `resolution` units to the inch.
    DrawingRecorder(const QSizeF &size, int resolution);
    ~DrawingRecorder() override;

    QPaintEngine *paintEngine() const override;

    // What has been drawn so far.
    const Drawing &drawing() const { return recorded; }
    Drawing takeDrawing() { return std::exchange(recorded, Drawing()); }

    // Places `symbol`, its coordinates mapped by `transform` onto the device.
    void place(const std::shared_ptr<const Drawing::Symbol> &symbol, const QTransform &transform);

    // The painter's device as a recorder, or none.
    static DrawingRecorder *of(QPainter *painter);

    // A symbol named `name` of what `draw` paints onto a device `size` units large.
    static std::shared_ptr<const Drawing::Symbol>
    symbol(const QString &name, const QSizeF &size, const std::function<void(QPainter *)> &draw);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;

    QSizeF size;
    int resolution;
    Drawing recorded;
    std::unique_ptr<RecordingEngine> engine;
};

#endif // DRAWINGRECORDER_H
