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
    // only on commit().
    QSaveFile file(target.fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!picture.save(&file, target.format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Screenshot
