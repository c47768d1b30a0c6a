// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/chessboardscene.h"

#include <QKeyEvent>

void ChessBoardScene::keyPressEvent(QKeyEvent *event)
{
    // Any Delete press counts, whatever the modifiers and auto-repeat, and it is not passed on:
    // no item of the board reacts to Delete itself.
    if (event->key() == Qt::Key_Delete) {
        emit deleteSelected();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}
