// Saving a picture of the board view.

#include "mainwindow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>

#include "chessboardscene.h"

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

// Writes through a temporary file that replaces the target only once the whole image is
// written, so a failed save never truncates or damages a file already at that name.
bool writePicture(const QPixmap &picture, const QString &fileName, const char *format)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!picture.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

void MainWindow::actSaveScreenshot()
{
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Save Screenshot..."), screenshotDir.path(),
        tr("JPEG Image (*.jpeg);;PNG Image (*.png);;BMP Image (*.bmp)"));
    if (chosen.isEmpty())
        return;
    // The next dialog proposes the name as the user gave it, without an appended suffix.
    screenshotDir.setPath(chosen);

    // No selection outline in the picture; the selection is not restored afterwards.
    scene->clearSelection();
    const QPixmap picture = graphicsView->grab();

    // The format follows the name alone, whatever filter entry was chosen.
    QString fileName = chosen;
    const char *format = nullptr;
    for (const ImageSuffix &entry : imageSuffixes) {
        if (chosen.endsWith(QLatin1String(entry.suffix), Qt::CaseInsensitive)) {
            format = entry.format;
            break;
        }
    }
    if (!format) {
        fileName += QLatin1String(".png");
        format = "PNG";
    }

    if (!writePicture(picture, fileName, format)) {
        QMessageBox::critical(
            this, tr("Error Saving Image"),
            tr("An error occurred while trying to save the screenshot to the specified location."));
    }
}
