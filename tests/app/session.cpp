// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A scripted editing session with the real window: start, 100 edits, New board, then close the
// window as a user would. Run under LeakSanitizer, valgrind's memcheck and callgrind.

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include "app/mainwindow.h"
#include "boarditems.h"

namespace {

constexpr int Edits = 100;

// The same edits every run: a small linear congruential sequence, no global state.
struct Script
{
    quint32 state = 12345;
    quint32 next(quint32 bound)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    }
};

void edit(MainWindow &window, Script &script)
{
    QGraphicsScene *scene = window.graphicsView->scene();
    const auto selectOne = [scene](QGraphicsItem *item) {
        scene->clearSelection();
        item->setSelected(true);
    };
    switch (script.next(6)) {
    case 0:
        selectOne(itemsOfType<QGraphicsRectItem>(scene).at(int(script.next(64))));
        break;
    case 1:
        emit window.listWidget->itemClicked(window.listWidget->item(int(script.next(12))));
        break;
    case 2:
    case 3:
        arrowActions(window).at(int(script.next(8)))->trigger();
        break;
    case 4: {
        const QList<QGraphicsPolygonItem *> arrows = itemsOfType<QGraphicsPolygonItem>(scene);
        const QList<QGraphicsPixmapItem *> pieces = itemsOfType<QGraphicsPixmapItem>(scene);
        if (!arrows.isEmpty() && script.next(2))
            selectOne(arrows.at(int(script.next(quint32(arrows.size())))));
        else if (!pieces.isEmpty())
            selectOne(pieces.at(int(script.next(quint32(pieces.size())))));
        break;
    }
    case 5: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(scene, &press);
        break;
    }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        Script script;
        for (int i = 0; i < Edits; ++i)
            edit(window, script);
        window.actionNew_board->trigger();
        window.close();
    });
    return app.exec();
}
