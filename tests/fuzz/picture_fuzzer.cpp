// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the picture reader's own code: the board finder, the squares' tiles and
// the classifier, behind Qt's decoders; and the search for coordinates around a board in the
// middle of the picture, wherever the finder finds one. The first two bytes give the picture's
// width, the rest are its grey pixels row by row. Beyond crashes and the sanitizers' reports, a
// board or a glyph that is not within the picture, or a reading that neither has boards nor says
// why, ends the run.

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vision/coordinatelabels.h"
#include "vision/grayimage.h"
#include "vision/picturereader.h"

namespace {

constexpr int LargestWidth = 1024;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "picture reader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = 1 + (data[0] | (data[1] << 8)) % LargestWidth;
    const int height = int((size - 2) / size_t(width));
    if (height == 0)
        return 0;
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data + 2 + size_t(y) * width, size_t(width));
    const Vision::PictureReading reading = Vision::PictureReader::read(image);
    if (reading.boards.isEmpty() == reading.problem.isEmpty())
        fail("a reading has boards and a problem, or neither");
    for (const Vision::BoardReading &board : reading.boards) {
        const QRectF &where = board.where;
        // Within the picture, give or take a square: its edge may be beyond the picture's.
        const double square = where.width() / 8;
        if (!(where.width() > 0 && where.height() > 0) || where.left() < -square ||
            where.top() < -square || where.right() > width + square ||
            where.bottom() > height + square)
            fail("a board outside the picture");
        if (board.entry.position.isEmpty())
            fail("a board of no pieces");
        if (board.unsure.size() > 64)
            fail("more squares to check than a board has");
    }
    // Coordinates looked for around a board of three quarters of the picture, in its middle.
    const double side = 0.75 * std::min(width, height);
    const QRectF middle((width - side) / 2, (height - side) / 2, side, side);
    const Vision::GrayImage gray = Vision::GrayImage::fromImage(image);
    for (const Vision::LabelGlyph &glyph : Vision::CoordinateLabels::glyphsOf(gray, middle)) {
        if (glyph.where.left() < 0 || glyph.where.top() < 0 || glyph.where.right() > width ||
            glyph.where.bottom() > height)
            fail("a glyph outside the picture");
        if (!(glyph.cut.width() > 0) || glyph.cut.width() != glyph.cut.height())
            fail("a glyph's tile cut from no square");
    }
    Vision::CoordinateLabels::sideAtTheBottom(gray, middle);
    return 0;
}
