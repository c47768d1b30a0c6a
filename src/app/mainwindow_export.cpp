// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Exporting the board as a diagram to print and publish: SVG, PDF, or PNG at a chosen size.

#include "app/mainwindow.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QInputDialog>
#include <QMessageBox>

#include "app/boardcommands.h"
#include "app/diagramexport.h"
#include "app/savefiledialog.h"
#include "board/board.h"
#include "board/chessboardscene.h"
#include "board/diagram.h"

Diagram MainWindow::diagram() const
{
    // A piece is drawn from the outlines beside its image in the style's set: ":/white_king.svg"
    // beside ":/white_king.png". A blanked piece shows nothing.
    return Diagram(scene, orientation().view(), [this](const QGraphicsPixmapItem *piece) {
        if (piece->pixmap().isNull())
            return QString();
        QString outlines = diagramStyle.pieceImage(
            pieceNames.at(tiles.at(piece->data(Board::KeyTileId).toUInt()).pieceType));
        outlines.replace(outlines.lastIndexOf(QLatin1String(".png")), 4, QLatin1String(".svg"));
        return outlines;
    });
}

QByteArray MainWindow::diagramSvg() const
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    Diagram board = diagram();
    DiagramExport::writeSvg(board, &buffer);
    return svg;
}

void MainWindow::actExportDiagram()
{
    const SaveFileDialog::Choice choice = SaveFileDialog::getSaveFileName(
        this, tr("Export Diagram"), exportDir.path(), DiagramExport::filter());
    if (choice.fileName.isEmpty())
        return;
    const DiagramExport::Target target =
        DiagramExport::targetFor(choice.fileName, choice.selectedFilter);
    if (target.fileName != choice.confirmedFileName && QFileInfo::exists(target.fileName) &&
        !SaveFileDialog::confirmReplacing(this, tr("Export Diagram"), target.fileName))
        return;

    int width = exportWidth.value_or(DiagramExport::DefaultWidth);
    if (target.format == DiagramExport::Format::Png) {
        bool accepted = false;
        width = QInputDialog::getInt(this, tr("PNG Size"), tr("Width in pixels:"), width,
                                     DiagramExport::MinimumWidth, DiagramExport::MaximumWidth, 1,
                                     &accepted);
        if (!accepted)
            return;
        exportWidth = width;
    }
    // The next export starts where this one went.
    exportDir.setPath(target.fileName);

    Diagram board = diagram();
    if (!DiagramExport::write(board, target, width)) {
        QMessageBox::critical(this, tr("Error Exporting Diagram"),
                              tr("An error occurred while trying to export the diagram to %1.")
                                  .arg(QDir::toNativeSeparators(target.fileName)));
    }
}

QList<BoardCommand> WindowCommands::diagramExport()
{
    return {
        {BoardMenuPlace::ExportDiagram,
         QT_TRANSLATE_NOOP("MainWindow", "Export Diagram..."),
         &MainWindow::actExportDiagram,
         {QKeySequence(Qt::CTRL | Qt::Key_E)}},
    };
}
