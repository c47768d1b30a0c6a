// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QString>

#include <functional>

class QIODevice;
class QPixmap;

// Writing a picture of the board to a file whose name picks the format.
namespace Screenshot {

struct Target
{
    QString fileName; // the file written: the chosen name, ".png" appended when it has no
                      // known suffix
    const char *format; // the image writer's format
};

Target targetFor(const QString &chosenName);

// An existing file at that name is replaced only once the whole picture has been written, so
// a failed save leaves it as it was; except in a folder where no file can be created, where
// a writable file is written in place.
bool write(const QPixmap &picture, const Target &target);

// Writes a file as write() does, with `writer` writing its contents to the device it is given:
// the old file stays whole unless all of the new one is written.
bool writeSafely(const QString &fileName, const std::function<bool(QIODevice *)> &writer);

} // namespace Screenshot

#endif // SCREENSHOT_H
