// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clipboard: the board copied as a picture and as FEN, and a position pasted from FEN, EPD or
// PGN.

#include "app/mainwindow.h"

#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>

#include "app/boardcommands.h"
#include "chess/entries.h"
#include "chess/fen.h"
#include "vision/picturereader.h"

void MainWindow::actCopyPicture()
{
    // The view's picture, and beside it the diagram as SVG, for programs that take vectors.
    auto *data = new QMimeData;
    data->setImageData(takePicture().toImage());
    data->setData(QStringLiteral("image/svg+xml"), diagramSvg());
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::actCopyPosition()
{
    QGuiApplication::clipboard()->setText(Chess::Fen::write(position()));
}

void MainWindow::actPastePosition()
{
    // Text as most programs copy it; a chess program may give PGN under its own type alone.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QString text;
    if (data && data->hasText())
        text = data->text();
    else if (data && data->hasFormat(PgnMimeType))
        text = QString::fromUtf8(data->data(PgnMimeType));
    // A screenshot, or a browser's copy of an image, unless its text is a position itself.
    if (data && data->hasImage() && !Chess::Entries::readText(text).entry) {
        showPicture(Vision::PictureReader::read(qvariant_cast<QImage>(data->imageData())),
                    PictureSource::Clipboard);
        return;
    }
    showText(text, TextSource::Clipboard);
}

namespace {

bool textToPaste(const MainWindow &)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data &&
        (data->hasText() || data->hasFormat(MainWindow::PgnMimeType) || data->hasImage());
}

} // namespace

QList<BoardCommand> WindowCommands::clipboard()
{
    // Paste works from its keys with nothing to paste, and says so; the menu does not offer it.
    return {
        {BoardMenuPlace::CopyPicture, QT_TRANSLATE_NOOP("MainWindow", "Copy Picture"),
         &MainWindow::actCopyPicture, QKeySequence::keyBindings(QKeySequence::Copy)},
        {BoardMenuPlace::CopyPositionAsFen,
         QT_TRANSLATE_NOOP("MainWindow", "Copy Position as FEN"),
         &MainWindow::actCopyPosition,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}},
        {BoardMenuPlace::PastePosition, QT_TRANSLATE_NOOP("MainWindow", "Paste Position"),
         &MainWindow::actPastePosition, QKeySequence::keyBindings(QKeySequence::Paste), false,
         BoardMenu::Board, BoardMenu::Board, nullptr, false, nullptr, textToPaste},
    };
}
