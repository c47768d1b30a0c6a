// Saving a picture of the board view.

#include "screenshot.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>

#include "chessboardscene.h"
#include "mainwindow.h"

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
    if (!Screenshot::write(picture, Screenshot::targetFor(chosen))) {
        QMessageBox::critical(
            this, tr("Error Saving Image"),
            tr("An error occurred while trying to save the screenshot to the specified location."));
    }
}
