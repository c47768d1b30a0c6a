// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/palettedrag.h"

#include <QApplication>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>

#include "board/board.h"

// Watches the palette's viewport, where a scroll area's mouse events arrive, and turns a press, a
// long enough move and a release into either a drag or the palette's own click. The press records
// its point and row in `press`; the move uses that up and sets `dragged`; the release reads
// `dragged` to decide whether the palette sees it. The palette is the parent, so the filter goes
// when it does.
PaletteDrag::PaletteDrag(QListWidget *palette, std::function<QPixmap(quint32)> image)
    : QObject(palette), palette(palette), viewport(palette->viewport()), image(std::move(image))
{
    viewport->installEventFilter(this);
}

bool PaletteDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        press.reset();
        dragged = false;
        if (mouse->button() == Qt::LeftButton) {
            if (QListWidgetItem *entry = palette->itemAt(mouse->position().toPoint()))
                press = Press {mouse->position().toPoint(), palette->row(entry)};
        }
        // The palette still sees the press, for its click.
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!press || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - press->at).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        QListWidgetItem *entry = palette->item(press->row);
        press.reset();
        dragged = true;
        bool isType = false;
        // A row that no longer exists gives no entry, which leaves isType false and starts no
        // drag.
        const quint32 pieceType = entry ? entry->data(Qt::UserRole).toUInt(&isType) : 0;
        if (!isType)
            return false;
        auto *data = new QMimeData;
        data->setData(QLatin1String(Board::PieceMimeType), QByteArray::number(pieceType));
        auto *drag = new QDrag(palette);
        drag->setMimeData(data);
        const QPixmap picture = image(pieceType);
        drag->setPixmap(picture);
        // The piece's middle under the pointer.
        const QSizeF units = QSizeF(picture.size()) / picture.devicePixelRatio();
        // In units, not pixels: a 138-pixel picture at ratio 3 is 46 units wide, its hot spot at
        // 23.
        drag->setHotSpot(QPoint(qRound(units.width() / 2), qRound(units.height() / 2)));
        // Blocks until the drop or a cancel, so `press` and `dragged` have to be settled before
        // it.
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        press.reset();
        const bool endsDrag = dragged;
        dragged = false;
        return endsDrag;
    }
    default:
        return false;
    }
}
