// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESSBOARDSCENE_H
#define CHESSBOARDSCENE_H

#include <QGraphicsScene>

// The board's scene. It behaves like any QGraphicsScene, except that the Delete key is turned
// into deleteSelected() for the window to act on.
class ChessBoardScene : public QGraphicsScene
{
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

signals:
    void deleteSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#endif // CHESSBOARDSCENE_H
