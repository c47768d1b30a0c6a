// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PALETTEDRAG_H
#define PALETTEDRAG_H

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <functional>
#include <optional>

class QListWidget;
class QWidget;

// Dragging a piece out of the palette: a press on an entry and a move further than the
// platform's drag distance start a drag that carries the entry's piece type (its Qt::UserRole)
// as the board's own drag data, with the piece's image under the pointer. A press and release
// without such a move stays the palette's click.
class PaletteDrag : public QObject
{
    Q_OBJECT

public:
    // `image` gives the picture of a piece type that the drag shows.
    PaletteDrag(QListWidget *palette, std::function<QPixmap(quint32 pieceType)> image);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *palette;
    QWidget *viewport;
    std::function<QPixmap(quint32)> image;
    // Where the left button went down on an entry, and the entry's row.
    struct Press
    {
        QPoint at;
        int row;
    };
    std::optional<Press> press;
    // A drag has started since the last press: its release, where it reaches the palette, is
    // no click.
    bool dragged = false;
};

#endif // PALETTEDRAG_H
