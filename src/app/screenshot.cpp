// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a picture to a file whose name picks the format.

#include "app/screenshot.h"

#include <QPixmap>

#include "app/safefile.h"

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
    return SafeFile::write(target.fileName,
                           [&](QIODevice *device) { return picture.save(device, target.format); });
}

} // namespace Screenshot
