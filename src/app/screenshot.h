// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QString>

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

// Written as SafeFile writes every file: an existing file at that name is replaced only once the
// whole picture has been written.
bool write(const QPixmap &picture, const Target &target);

} // namespace Screenshot

#endif // SCREENSHOT_H
