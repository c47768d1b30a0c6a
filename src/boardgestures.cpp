// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boardgestures.h"

#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QMouseEvent>

#include "board.h"

BoardGestures::BoardGestures(QGraphicsView *view)
    : QObject(view), view(view), viewport(view->viewport())
{
    viewport->installEventFilter(this);
}

std::optional<quint32> BoardGestures::squareAt(const QPoint &viewportPosition) const
{
    const QPointF at = view->mapToScene(viewportPosition);
    if (!QRectF(0, 0, Board::SceneSize, Board::SceneSize).contains(at))
        return std::nullopt;
    const auto column = quint32(at.x() / Board::TileSize);
    const auto row = quint32(at.y() / Board::TileSize);
    if (column >= Board::Columns || row >= Board::Rows)
        return std::nullopt;
    return Board::tileId(column, row);
}

bool BoardGestures::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport kept from the start: while the view is being destroyed, its
    // viewport still sends events, and the view must not be asked for anything.
    if (watched != viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        // The toolkit asks for a menu on the right press on some platforms and on the release on
        // others; it opens on the release here, once it is clear that no drag happened. From
        // the keyboard it opens as before.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    default:
        return false;
    }
}

bool BoardGestures::press(QMouseEvent *event)
{
    const bool altLeft =
        event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier);
    if (event->button() == Qt::RightButton || altLeft) {
        if (!gesture)
            gesture = Gesture {event->button(), squareAt(event->position().toPoint())};
        // The right press goes on to the scene, which clears the selection as any right click on
        // the board did; Alt and the left button select nothing.
        return altLeft;
    }
    return gesture && gesture->button == Qt::LeftButton;
}

bool BoardGestures::move(QMouseEvent *event)
{
    if (!gesture)
        return false;
    const std::optional<quint32> over = squareAt(event->position().toPoint());
    if (over != gesture->from)
        gesture->leftFirstSquare = true;
    if (gesture->from) {
        emit dragging(*gesture->from, over == gesture->from ? std::nullopt : over,
                      event->modifiers());
    }
    return gesture->button == Qt::LeftButton;
}

bool BoardGestures::release(QMouseEvent *event)
{
    if (!gesture || event->button() != gesture->button)
        return gesture && gesture->button == Qt::LeftButton;
    const Gesture ended = *gesture;
    gesture.reset();
    const QPoint position = event->position().toPoint();
    const std::optional<quint32> over = squareAt(position);
    if (ended.from)
        emit dragging(*ended.from, std::nullopt, event->modifiers());

    if (ended.from && over && over != ended.from)
        emit arrowDrawn(*ended.from, *over, event->modifiers());
    else if (!ended.leftFirstSquare && ended.button == Qt::RightButton)
        emit menuRequested(viewport->mapToGlobal(position), over);
    else if (!ended.leftFirstSquare && ended.from)
        emit squareClicked(*ended.from, event->modifiers());
    return ended.button == Qt::LeftButton;
}
