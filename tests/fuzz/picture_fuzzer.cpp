// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer's target for the picture reader's own code: the board finder, the squares' tiles and
// the classifier, behind Qt's decoders. The first two bytes give the picture's width, the rest
// are its grey pixels row by row. Beyond crashes and the sanitizers' reports, a board that is not
// within the picture, or a reading that neither has boards nor says why, ends the run.

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    return 0;
}
