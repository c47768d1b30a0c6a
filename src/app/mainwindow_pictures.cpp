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
#include "chess/pgn.h"
#include "games/gamelistmodel.h"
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
    if (entry > reading.boards.size() && !reading.boards.isEmpty()) {
        QMessageBox box(
            QMessageBox::Warning, tr("Open File"),
            tr("\"%1\" cannot be shown: %2; %3 is not one of them.")
                .arg(QDir::toNativeSeparators(fileName), Vision::PictureReader::boardsHeld(reading))
                .arg(entry),
            QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    if (reading.boards.isEmpty()) {
        warnOfNoBoard(reading, source, fileName);
        return false;
    }
    if (reading.boards.size() == 1) {
        // One board is shown as a pasted position is: the board shows no game of the file now,
        // and the file stays open.
        const Vision::BoardReading &board = reading.boards.constFirst();
        files->shownTitle.clear();
        setUpDiagram(board.entry);
        Ui::MainWindow::statusBar->showMessage(Vision::PictureReader::statusOf(board));
        return true;
    }
    // Several boards are the entries of a list, as a file's games are.
    QString name = fileName;
    if (source == PictureSource::Clipboard)
        name = tr("the pasted picture");
    else if (name.isEmpty())
        name = tr("the dropped picture");
    listPicture(reading, name);
    if (entry > 0)
        return showEntry(entry - 1);
    actGameList();
    return true;
}

void MainWindow::listPicture(const Vision::PictureReading &reading, const QString &name)
{
    // Written as the games that Save Diagram As would write of each board, so that the list, the
    // stepping and a worksheet take them as they take any file's.
    QString games;
    for (const Vision::BoardReading &board : reading.boards) {
        const Chess::Entry &entry = board.entry;
        if (!games.isEmpty())
            games += u'\n';
        games +=
            Chess::Pgn::write(entry.position, entry.marks, entry.orientation.value_or(Side::White));
    }
    takeList(std::make_unique<GameListModel>(name, games.toUtf8()), reading.boards);
    files->list->readAll();
}

void MainWindow::warnOfNoBoard(const Vision::PictureReading &reading, PictureSource source,
                               const QString &fileName)
{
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
        message =
            tr("The dropped picture holds no chess position.") + u'\n' + sentence(reading.problem);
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
}
