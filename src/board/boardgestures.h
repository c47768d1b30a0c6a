// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARDGESTURES_H
#define BOARDGESTURES_H

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>

#include "chess/squares.h"

#include <functional>
#include <optional>

class QDropEvent;
class QGraphicsView;
class QMimeData;
class QMouseEvent;
class QWheelEvent;
class QWidget;

// The mouse gestures that mark the board, read from the board view's viewport before the scene
// sees the events: a drag from one square to another with the right button, or with Alt and the
// left button, and a click with Alt and the left button. A right click without a drag asks for
// the board's menu on its release, on every platform, and the toolkit's own context menu events
// from the mouse go no further.
//
// A right press still reaches the scene, which clears the selection as before; Alt and the left
// button reach nothing, so that marking selects nothing.
//
// With the left button alone, a piece is dragged: the press reaches the scene as a click's does,
// and once the pointer has gone further than the platform's drag distance from a square that
// holds a piece, the piece is lifted, and the moves, the release and Escape are the drag's. A
// drag of a piece from the palette, which carries the piece type as Board::PieceMimeType, is
// dropped on the square under the pointer.
class BoardGestures : public QObject
{
    Q_OBJECT

public:
    explicit BoardGestures(QGraphicsView *view);

    // Whether a square holds a piece that a drag may lift.
    void setHoldsPiece(std::function<bool(quint32 square)> holdsPiece);
    // The piece type that drag data carries, if it is the palette's.
    static std::optional<quint32> pieceTypeOf(const QMimeData *data);
    // The colour of the mark that a gesture makes with these keys held: green with none, red
    // with Shift, yellow with Ctrl, blue with both. Other keys (Alt, the one that starts a
    // gesture with the left button) do not count.
    static Chess::MarkColour markColourFor(Qt::KeyboardModifiers modifiers);

signals:
    // While a drag is under way, the square under the pointer when it is another than the first
    // one; none over the first square, off the board, and when the drag ends.
    void dragging(quint32 from, std::optional<quint32> to, Qt::KeyboardModifiers modifiers);
    void arrowDrawn(quint32 from, quint32 to, Qt::KeyboardModifiers modifiers);
    void squareClicked(quint32 square, Qt::KeyboardModifiers modifiers);
    // A right click: the menu at a point of the screen, for the square clicked, if any.
    void menuRequested(const QPoint &globalPosition, std::optional<quint32> square);
    // A piece's drag: lifted from its square, carried to a point of the scene, and let go over a
    // square, or off the board; or given up with Escape.
    void pieceLifted(quint32 from, const QPointF &scenePosition);
    void pieceCarried(const QPointF &scenePosition);
    void pieceDropped(quint32 from, std::optional<quint32> to);
    void pieceDragCancelled(quint32 from);
    // A palette entry's piece let go over a square.
    void palettePieceDropped(quint32 square, quint32 pieceType);
    // Text, or a local file, let go anywhere on the view: a game or a position to show.
    void textDropped(const QString &text);
    void fileDropped(const QString &fileName);
    // A picture's data from another program, with the text that came with it, if any: a board
    // to read.
    void imageDropped(const QImage &image, const QString &text);
    // The mouse wheel turned over the board by whole notches: toward the user (down) is
    // positive, away (up) negative, as a page scrolls.
    void wheelTurned(int notches);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<quint32> squareAt(const QPoint &viewportPosition) const;
    bool press(QMouseEvent *event);
    bool wheel(QWheelEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);
    bool pieceDragEvent(QEvent *event);
    // A drag entering, moving over or dropped on the view.
    static bool isDropEvent(const QEvent *event);
    bool paletteDropEvent(QEvent *event);
    bool gameDropEvent(QEvent *event);
    bool cancelPieceDrag();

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
    int wheelEighths = 0; // of a degree, turned since the last whole notch
    // A left press on the board, until its release: where it was, on which square, and whether
    // the square's piece has been lifted.
    struct PieceDrag
    {
        QPoint pressedAt;
        quint32 from;
        bool lifted = false;
    };
    std::optional<PieceDrag> pieceDrag;
    std::function<bool(quint32)> holdsPiece;
};

#endif // BOARDGESTURES_H
