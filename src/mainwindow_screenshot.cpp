// Saving a picture of the board view.

#include "mainwindow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>

#include "chessboardscene.h"
#include "screenshot.h"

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
