// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving a picture of the board view, and taking it.

#include "app/mainwindow.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>

#include "app/savefiledialog.h"
#include "app/screenshot.h"
#include "board/chessboardscene.h"

void MainWindow::actSaveScreenshot()
{
    const SaveFileDialog::Choice choice = SaveFileDialog::getSaveFileName(
        this, tr("Save Screenshot..."), screenshotDir.path(),
        tr("JPEG Image (*.jpeg);;PNG Image (*.png);;BMP Image (*.bmp)"));
    const QString &chosen = choice.fileName;
    if (chosen.isEmpty())
        return;
    // The next dialog proposes the name as the user gave it, without an appended suffix.
    screenshotDir.setPath(chosen);

    // The format follows the name alone, whatever filter entry was chosen.
    const Screenshot::Target target = Screenshot::targetFor(chosen);
    if (target.fileName != choice.confirmedFileName && QFileInfo::exists(target.fileName) &&
        !SaveFileDialog::confirmReplacing(this, tr("Save Screenshot..."), target.fileName))
        return;

    const QPixmap picture = takePicture();

    if (!Screenshot::write(picture, target)) {
        QMessageBox::critical(
            this, tr("Error Saving Image"),
            tr("An error occurred while trying to save the screenshot to the specified location."));
    }
}

QPixmap MainWindow::takePicture()
{
    // No selection outline in the picture; the selection is not restored afterwards.
    scene->clearSelection();
    return graphicsView->grab();
}
