// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clipboard: the board copied as a picture and as FEN, and a position pasted from FEN, EPD or
// PGN.

#include "mainwindow.h"

#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>

#include "fen.h"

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
    showText(text, TextSource::Clipboard);
}
