// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/worksheetexport.h"

#include <QCoreApplication>
#include <QPainter>

#include "app/mainwindow.h"
#include "app/safefile.h"

namespace WorksheetExport {

bool write(const QString &fileName, const QList<Chess::Entry> &entries, const Choices &choices)
{
    // Each diagram is set up in a window of its own, never shown, when it is drawn; the first
    // gives the shape of all.
    MainWindow window;
    window.setDiagramStyle(choices.style);
    const QRectF bounds = window.diagramOf(entries.first(), Side::White, true).bounds();
    QList<Worksheet::Item> items;
    for (const Chess::Entry &entry : entries) {
        const Side mover = entry.position.sideToMove();
        const Side side = choices.moverAtBottom ? mover : Side::White;
        // Where a game is shown at its end, the move that led there.
        const std::optional<Chess::Move> lastMove = choices.lastMove &&
                choices.shown == Chess::Entries::GamePosition::End && entry.game &&
                !entry.game->moves.isEmpty()
            ? std::optional<Chess::Move>(entry.game->moves.last())
            : std::nullopt;
        const auto draw = [&window, entry, side, lastMove](QPainter *painter, const QRectF &cell) {
            Diagram diagram = window.diagramOf(entry, side, true, lastMove);
            const QRectF drawn = diagram.bounds();
            diagram.render(painter, Worksheet::fitted(cell, drawn.width() / drawn.height()));
            // What the scene leaves for the event loop to do after each set-up, which no loop
            // runs here: left undone, it makes each set-up slower than the one before.
            QCoreApplication::sendPostedEvents();
        };
        items << Worksheet::Item {draw, Worksheet::captionOf(entry), mover == Side::White,
                                  Worksheet::solutionOf(entry)};
    }
    return SafeFile::write(fileName, [&](QIODevice *device) {
        return Worksheet::write(device, items, bounds.width() / bounds.height(), choices.sheet);
    });
}

} // namespace WorksheetExport
