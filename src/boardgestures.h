// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARDGESTURES_H
#define BOARDGESTURES_H

#include <QObject>
#include <QPoint>

#include <optional>

class QGraphicsView;
class QMouseEvent;
class QWidget;

// The mouse gestures that mark the board, read from the board view's viewport before the scene
// sees the events: a drag from one square to another with the right button, or with Alt and the
// left button, and a click with Alt and the left button. A right click without a drag asks for
// the board's menu on its release, on every platform, and the toolkit's own context menu events
// from the mouse go no further.
//
// A right press still reaches the scene, which clears the selection as before; Alt and the left
// button reach nothing, so that marking selects nothing.
class BoardGestures : public QObject
{
    Q_OBJECT

public:
    explicit BoardGestures(QGraphicsView *view);

signals:
    // While a drag is under way, the square under the pointer when it is another than the first
    // one; none over the first square, off the board, and when the drag ends.
    void dragging(quint32 from, std::optional<quint32> to, Qt::KeyboardModifiers modifiers);
    void arrowDrawn(quint32 from, quint32 to, Qt::KeyboardModifiers modifiers);
    void squareClicked(quint32 square, Qt::KeyboardModifiers modifiers);
    // A right click: the menu at a point of the screen, for the square clicked, if any.
    void menuRequested(const QPoint &globalPosition, std::optional<quint32> square);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<quint32> squareAt(const QPoint &viewportPosition) const;
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);

    QGraphicsView *view;
    QWidget *viewport;
    // The gesture under way: the button that started it, where, and whether the pointer has left
    // its first square (or, started beside the board, moved at all).
    struct Gesture
    {
        Qt::MouseButton button;
        std::optional<quint32> from;
        bool leftFirstSquare = false;
    };
    std::optional<Gesture> gesture;
};

#endif // BOARDGESTURES_H
