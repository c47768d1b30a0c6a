// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Boards read from pictures: a screenshot or a scanned diagram pasted, dropped or opened, shown
// as a pasted position is, with the squares whose reading is not sure named in the status bar.

#include "app/mainwindow.h"

#include <QDir>
#include <QMessageBox>
#include <QStatusBar>

#include "app/filemodel.h"
#include "vision/picturereader.h"

namespace {

// "no chessboard was found in the picture" as a sentence of its own.
QString sentence(const QString &problem)
{
    QString text = problem;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + u'.';
}

} // namespace

bool MainWindow::showPicture(const Vision::PictureReading &reading, PictureSource source,
                             const QString &fileName, int entry)
{
    if (entry > 1 && entry > reading.boards.size() && !reading.boards.isEmpty()) {
        const qsizetype count = reading.boards.size();
        QMessageBox box(QMessageBox::Warning, tr("Open File"),
                        tr("\"%1\" cannot be shown: %2; %3 is not one of them.")
                            .arg(QDir::toNativeSeparators(fileName),
                                 count == 1 ? tr("the picture holds 1 board")
                                            : tr("the picture holds %1 boards").arg(count))
                            .arg(entry),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    if (reading.boards.isEmpty()) {
        // The board is kept as it is; the box says why nothing was read.
        QString title, message;
        switch (source) {
        case PictureSource::Clipboard:
            title = tr("Paste Position");
            message = tr("The clipboard holds no chess position in FEN.") + u'\n' +
                tr("It holds a picture: %1.").arg(reading.problem);
            break;
        case PictureSource::Drop:
            title = tr("Drop");
            message = tr("The dropped picture holds no chess position.") + u'\n' +
                sentence(reading.problem);
            break;
        case PictureSource::File:
            title = tr("Open File");
            message = tr("\"%1\" cannot be shown: %2.")
                          .arg(QDir::toNativeSeparators(fileName), reading.problem);
            break;
        }
        QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    // The board asked for, the first unless another is; the board shows no game of the file
    // now, and the file stays open.
    const Vision::BoardReading &board = reading.boards.at(qMax(1, entry) - 1);
    files->shownTitle.clear();
    setUpDiagram(board.entry);
    Ui::MainWindow::statusBar->showMessage(Vision::PictureReader::statusOf(board));
    return true;
}
