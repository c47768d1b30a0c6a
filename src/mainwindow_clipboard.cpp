// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clipboard: the board copied as a picture and as FEN, and a position pasted from FEN.

#include "mainwindow.h"

#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>

#include "board.h"
#include "chessboardscene.h"
#include "fen.h"

namespace {

// How much of a clipboard's text a message shows.
constexpr qsizetype shownCharacters = 60;

// The start of a text on one line, shortened.
QString startOf(const QString &text)
{
    QString start = text.left(shownCharacters);
    for (QChar &c : start) {
        if (!c.isPrint())
            c = u' ';
    }
    return text.size() > shownCharacters ? start + u'…' : start;
}

} // namespace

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
    QGuiApplication::clipboard()->setText(Fen::write(position()));
}

void MainWindow::actPastePosition()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString text = data && data->hasText() ? data->text() : QString();
    const Fen::Reading reading = Fen::read(text);
    if (!reading.position) {
        QString holds;
        if (!text.trimmed().isEmpty())
            holds = tr("It holds \"%1\": %2.").arg(startOf(text.trimmed()), reading.problem);
        else if (data && data->hasImage())
            holds = tr("It holds a picture.");
        else if (data && data->hasText())
            holds = tr("It holds only white space.");
        else
            holds = tr("It holds no text.");
        // Plain text: the clipboard's text is shown as it is, never as markup.
        QMessageBox box(QMessageBox::Warning, tr("Paste Position"),
                        tr("The clipboard holds no chess position in FEN.") + u'\n' + holds,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }

    // The board New board makes, with the pieces put on it as from the palette, and the FEN's
    // fields as they stand, fitting the pieces or not: a copy drops what does not fit.
    actNewBoard();
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        if (const std::optional<quint32> piece = reading.position->placement.at(id))
            putPiece(id, *piece);
    }
    positionFields = reading.position->fields;
    placeSideToMoveMarker();
}

QPixmap MainWindow::takePicture()
{
    // No selection outline in the picture; the selection is not restored afterwards.
    scene->clearSelection();
    return graphicsView->grab();
}
