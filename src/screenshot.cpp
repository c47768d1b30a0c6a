// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a picture to a file whose name picks the format.

#include "screenshot.h"

#include <QPixmap>
#include <QSaveFile>

namespace {

struct ImageSuffix
{
    const char *suffix;
    const char *format;
};

// Tried in this order against the end of the name, letter case ignored.
constexpr ImageSuffix imageSuffixes[] = {
    {".jpg", "JPG"},
    {".jpeg", "JPEG"},
    {".bmp", "BMP"},
    {".png", "PNG"},
};

} // namespace

namespace Screenshot {

Target targetFor(const QString &chosenName)
{
    for (const ImageSuffix &entry : imageSuffixes) {
        if (chosenName.endsWith(QLatin1String(entry.suffix), Qt::CaseInsensitive))
            return {chosenName, entry.format};
    }
    return {chosenName + QLatin1String(".png"), "PNG"};
}

bool write(const QPixmap &picture, const Target &target)
{
    // QSaveFile writes to a temporary file beside the target and renames it over the target
    // only on commit(). In a folder where no temporary file can be made, a file that the user
    // may write is written in place, as a plain writer would.
    QSaveFile file(target.fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A small picture can sit whole in the file's buffer, so that the disk refuses it only when
    // the buffer is flushed; commit() flushes too but does not report that failure, and would
    // put the short file in place of the old one. Flush first, and give up on failure.
    if (!picture.save(&file, target.format) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Screenshot
