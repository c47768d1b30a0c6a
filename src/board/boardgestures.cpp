// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/boardgestures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include "board/board.h"

BoardGestures::BoardGestures(QGraphicsView *view)
    : QObject(view), view(view), viewport(view->viewport())
{
    viewport->installEventFilter(this);
    // Escape reaches the view, which has the keyboard focus.
    view->installEventFilter(this);
    viewport->setAcceptDrops(true);
}

void BoardGestures::setHoldsPiece(std::function<bool(quint32)> holds)
{
    holdsPiece = std::move(holds);
}

std::optional<quint32> BoardGestures::pieceTypeOf(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(Board::PieceMimeType)))
        return std::nullopt;
    bool ok = false;
    const quint32 type = data->data(QLatin1String(Board::PieceMimeType)).toUInt(&ok);
    return ok ? std::optional<quint32>(type) : std::nullopt;
}

Chess::MarkColour BoardGestures::markColourFor(Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (shift && control)
        return MarkColour::Blue;
    if (control)
        return MarkColour::Yellow;
    if (shift)
        return MarkColour::Red;
    return MarkColour::Green;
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
    if (watched != viewport) {
        if (watched == view && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return cancelPieceDrag();
        return false;
    }
    if (pieceDragEvent(event) || paletteDropEvent(event) || gameDropEvent(event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent *>(event));
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event));
    case QEvent::ContextMenu:
        // The toolkit asks for a menu on the right press on some platforms and on the release on
        // others; it opens on the release here, once it is clear that no drag happened. From
        // the keyboard it opens as before.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    default:
        return false;
    }
}

bool BoardGestures::wheel(QWheelEvent *event)
{
    // A notch is 120 eighths of a degree; a touchpad's finer steps add up to notches.
    constexpr int eighthsPerNotch = 120;
    wheelEighths += event->angleDelta().y();
    const int notches = wheelEighths / eighthsPerNotch;
    wheelEighths %= eighthsPerNotch;
    if (notches != 0)
        emit wheelTurned(-notches);
    // The view goes on as before: the board fits it, so there is nothing to scroll.
    return false;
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

bool BoardGestures::pieceDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press goes on to the scene, which selects as a click does.
        if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::AltModifier) &&
            !gesture && !pieceDrag) {
            if (const std::optional<quint32> square = squareAt(mouse->position().toPoint()))
                pieceDrag = PieceDrag {mouse->position().toPoint(), *square};
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (!pieceDrag)
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!pieceDrag->lifted) {
            // A hand that shakes a little still clicks.
            if ((at - pieceDrag->pressedAt).manhattanLength() < QApplication::startDragDistance())
                return false;
            if (!holdsPiece || !holdsPiece(pieceDrag->from)) {
                pieceDrag.reset();
                return false;
            }
            pieceDrag->lifted = true;
            emit pieceLifted(pieceDrag->from, view->mapToScene(at));
            return true;
        }
        emit pieceCarried(view->mapToScene(at));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!pieceDrag || mouse->button() != Qt::LeftButton)
            return false;
        const PieceDrag ended = *pieceDrag;
        pieceDrag.reset();
        // The release still reaches the scene, which ends the press it saw: a release away from
        // the press selects nothing.
        if (ended.lifted) {
            const bool inside = viewport->rect().contains(mouse->position().toPoint());
            emit pieceDropped(ended.from,
                              inside ? squareAt(mouse->position().toPoint()) : std::nullopt);
        }
        return false;
    }
    default:
        return false;
    }
}

bool BoardGestures::cancelPieceDrag()
{
    if (!pieceDrag || !pieceDrag->lifted)
        return false;
    const quint32 from = pieceDrag->from;
    // The release that follows is the scene's alone.
    pieceDrag.reset();
    emit pieceDragCancelled(from);
    return true;
}

bool BoardGestures::isDropEvent(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

bool BoardGestures::paletteDropEvent(QEvent *event)
{
    if (!isDropEvent(event))
        return false;
    // The board takes the palette's pieces over a square.
    auto *drop = static_cast<QDropEvent *>(event);
    const std::optional<quint32> type = pieceTypeOf(drop->mimeData());
    if (!type)
        return false;
    const std::optional<quint32> square = squareAt(drop->position().toPoint());
    // Entering beside the board is taken, so that the moves over the board come.
    if (square || event->type() == QEvent::DragEnter)
        drop->acceptProposedAction();
    else
        drop->ignore();
    if (event->type() == QEvent::Drop && square)
        emit palettePieceDropped(*square, *type);
    return true;
}

bool BoardGestures::gameDropEvent(QEvent *event)
{
    if (!isDropEvent(event))
        return false;
    // Anywhere on the view: the first local file dropped, or else a picture's data, or else the
    // text; nothing else.
    auto *drop = static_cast<QDropEvent *>(event);
    const QMimeData *data = drop->mimeData();
    QString fileName;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        for (const QUrl &url : urls) {
            if (url.isLocalFile()) {
                fileName = url.toLocalFile();
                break;
            }
        }
    }
    if (fileName.isEmpty() && !data->hasText() && !data->hasImage()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() != QEvent::Drop)
        return true;
    if (!fileName.isEmpty())
        emit fileDropped(fileName);
    else if (data->hasImage())
        emit imageDropped(qvariant_cast<QImage>(data->imageData()), data->text());
    else
        emit textDropped(data->text());
    return true;
}
