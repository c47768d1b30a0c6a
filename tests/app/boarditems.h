// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARDITEMS_H
#define BOARDITEMS_H

// Finding board items and commands, for the tests and the scripted session alike.

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include "board/board.h"

#include "app/mainwindow.h"

// The items of one kind, in the order they were added.
template<typename Item> QList<Item *> itemsOfType(QGraphicsScene *scene)
{
    QList<Item *> found;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == Item::Type)
            found << static_cast<Item *>(item);
    }
    return found;
}

// The square with that tile ID.
inline QGraphicsRectItem *tileItem(QGraphicsScene *scene, quint32 id)
{
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == QGraphicsRectItem::Type && item->data(Board::KeyTileId).toUInt() == id)
            return static_cast<QGraphicsRectItem *>(item);
    }
    return nullptr;
}

// The eight arrow commands, indexed by direction code.
inline QList<QAction *> arrowActions(const MainWindow &window)
{
    return {window.actionAdd_Up_Left,     window.actionAdd_Arrow_Up,   window.actionAdd_Up_Right,
            window.actionAdd_Arrow_Right, window.actionAdd_Down_Right, window.actionAdd_Arrow_Down,
            window.actionAdd_Down_Left,   window.actionAdd_Arrow_Left};
}

#endif // BOARDITEMS_H
