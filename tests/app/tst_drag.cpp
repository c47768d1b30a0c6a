// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting up a position by dragging, with real mouse events through the view on six screens
// from 100% to 300%: pieces moved, taken and taken off the board, Escape, a shaking click, the
// turned board, the position's fields, marks, and the palette's drag.

#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QtTest>

#include <memory>

#include "board/boardgestures.h"
#include "chess/marks.h"
#include "testsupport.h"

namespace {

void paste(MainWindow &window, const QString &fen)
{
    QGuiApplication::clipboard()->setText(fen);
    window.actPastePosition();
}

QString copied(MainWindow &window)
{
    window.actCopyPosition();
    return QGuiApplication::clipboard()->text();
}

// The piece type on each square, -1 where none shows, from the records, checked against the
// items: an occupied record's item shows a picture, a blanked or empty one's none.
QList<int> pieces(MainWindow &window)
{
    QList<int> shown(Board::TileCount, -1);
    const QList<Tile> &tiles = MainWindowInspector(window).tiles();
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        const Tile &tile = tiles.at(id);
        if (tile.pieceItem && !tile.pieceItem->pixmap().isNull())
            shown[id] = int(tile.pieceType);
        else if (tile.pieceType != 0)
            shown[id] = -2; // a record that says a piece without a picture: a fault
    }
    return shown;
}

int liftedItems(QGraphicsScene *scene)
{
    int count = 0;
    const QList<QGraphicsItem *> items = scene->items();
    for (const QGraphicsItem *item : items)
        count += item->type() == Board::LiftedPieceType;
    return count;
}

// The view's point over the middle of a square of the scene.
QPoint over(MainWindow &window, quint32 id)
{
    return window.graphicsView->mapFromScene(middleOf(id));
}

void dragPiece(MainWindow &window, quint32 from, const QPoint &to,
               const std::function<void()> &whileHeld = {})
{
    dragOnViewport(window.graphicsView, Qt::LeftButton, Qt::NoModifier, over(window, from), to,
                   whileHeld);
}

// Drag data as the palette gives it.
QMimeData *paletteData(quint32 pieceType)
{
    auto *data = new QMimeData;
    data->setData(Board::PieceMimeType, QByteArray::number(pieceType));
    return data;
}

// A drag from the palette let go over a point of the view: the events the platform's drag sends
// the view.
bool dropFromPalette(MainWindow &window, quint32 pieceType, const QPoint &at)
{
    QWidget *viewport = window.graphicsView->viewport();
    std::unique_ptr<QMimeData> data(paletteData(pieceType));
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

const QString Opening =
    QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");

} // namespace

class TestDrag : public QObject
{
    Q_OBJECT

private slots:
    void moves_data() { addRatioAndSideRows(); }
    void moves();
    void sameSquareIsAClick_data() { addRatioRows(); }
    void sameSquareIsAClick();
    void offTheBoard_data();
    void offTheBoard();
    void escapePutsBack();
    void shakingClick_data() { addRatioRows(); }
    void shakingClick();
    void nothingToLift_data();
    void nothingToLift();
    void recordsAfterMoves();
    void fieldsFollow();
    void marksStay();
    void markGesturesUnchanged();
    void deleteAndPaletteAfterMove();
    void liftedPieceFollows_data() { addRatioRows(); }
    void liftedPieceFollows();
    void fromPalette_data() { addRatioAndSideRows(); }
    void fromPalette();
    void paletteDragIsNoClick();

private:
    std::unique_ptr<MainWindow> show(qreal ratio = 1)
    {
        std::unique_ptr<MainWindow> window = showOnScreen(ratio);
        if (!window)
            qWarning("no screen of ratio %g: run with the ratios' screen configuration", ratio);
        return window;
    }
    // The opening's position on the screen of that ratio, turned when asked.
    std::unique_ptr<MainWindow> opening(qreal ratio = 1, bool turned = false)
    {
        std::unique_ptr<MainWindow> window = show(ratio);
        if (window) {
            paste(*window, Opening);
            if (turned)
                window->actFlipBoard();
        }
        return window;
    }
};

void TestDrag::moves()
{
    // The knight from g1 to f3, then the f3 knight takes the pawn on e5: each stands on the square
    // under the pointer, and is selected afterwards with a click's debug lines.
    QFETCH(qreal, ratio);
    QFETCH(bool, turned);
    auto w = opening(ratio, turned);
    QVERIFY(w);
    const QList<int> before = pieces(*w);

    DebugLines lines;
    dragPiece(*w, square("g1"), over(*w, square("f3")));
    QCOMPARE(lines.take(),
             (QStringList {"Selection changed", "Piece selected.", "Selection changed",
                           "Piece selected."}));
    QList<int> expected = before;
    expected[square("f3")] = expected[square("g1")];
    expected[square("g1")] = -1;
    QCOMPARE(pieces(*w), expected);
    MainWindowInspector inspect(*w);
    QCOMPARE(inspect.sPiece(), inspect.tiles().at(square("f3")).pieceItem);
    QCOMPARE(inspect.recordsSet(), 1);
    QCOMPARE(liftedItems(inspect.scene()), 0);

    // A take: the pawn's square keeps its item, showing the knight.
    QGraphicsPixmapItem *pawnItem = inspect.tiles().at(square("e5")).pieceItem;
    const qsizetype items = inspect.scene()->items().size();
    dragPiece(*w, square("f3"), over(*w, square("e5")));
    expected[square("e5")] = expected[square("f3")];
    expected[square("f3")] = -1;
    QCOMPARE(pieces(*w), expected);
    QCOMPARE(inspect.tiles().at(square("e5")).pieceItem, pawnItem);
    QCOMPARE(inspect.scene()->items().size(), items);
    QCOMPARE(inspect.sPiece(), pawnItem);
    QCOMPARE(copied(*w), QString("rnbqkbnr/pppp1ppp/8/4N3/4P3/8/PPPP1PPP/RNBQKB1R w KQkq - 0 2"));
}

void TestDrag::sameSquareIsAClick()
{
    QFETCH(qreal, ratio);
    auto w = opening(ratio);
    QVERIFY(w);
    const QList<int> before = pieces(*w);
    const QString fen = copied(*w);
    // Away from the middle and back, within g1.
    DebugLines lines;
    dragPiece(*w, square("g1"), over(*w, square("g1")) + QPoint(8, 8));
    QCOMPARE(lines.take(), (QStringList {"Selection changed", "Piece selected."}));
    QCOMPARE(pieces(*w), before);
    QCOMPARE(copied(*w), fen);
    MainWindowInspector inspect(*w);
    QCOMPARE(inspect.sPiece(), inspect.tiles().at(square("g1")).pieceItem);
    QCOMPARE(inspect.sPiece()->opacity(), 1.0);
    QCOMPARE(liftedItems(inspect.scene()), 0);
}

void TestDrag::offTheBoard_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the view's margin") << "margin";
    QTest::newRow("the palette") << "palette";
    QTest::newRow("outside the window") << "outside";
}

void TestDrag::offTheBoard()
{
    QFETCH(QString, where);
    auto w = opening();
    QVERIFY(w);
    QPoint to;
    QWidget *viewport = w->graphicsView->viewport();
    if (where == "margin")
        to = w->graphicsView->mapFromScene(QPointF(-10, 420));
    else if (where == "palette")
        to = viewport->mapFrom(w.get(), w->listWidget->geometry().center());
    else
        to = viewport->mapFromGlobal(w->frameGeometry().bottomRight() + QPoint(40, 40));

    MainWindowInspector inspect(*w);
    QGraphicsPixmapItem *rook = inspect.tiles().at(square("a1")).pieceItem;
    const qsizetype items = inspect.scene()->items().size();
    DebugLines lines;
    dragPiece(*w, square("a1"), to);
    // Taken off as Delete takes it: blanked in place, no longer the selected piece.
    QCOMPARE(lines.take(), (QStringList {"Selection changed", "Piece selected."}));
    QCOMPARE(pieces(*w).at(square("a1")), -1);
    QCOMPARE(inspect.tiles().at(square("a1")).pieceItem, rook);
    QVERIFY(rook->pixmap().isNull());
    QCOMPARE(inspect.scene()->items().size(), items);
    QCOMPARE(inspect.recordsSet(), 0);
    QCOMPARE(copied(*w), QString("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/1NBQKBNR w Kkq e6 0 2"));
}

void TestDrag::escapePutsBack()
{
    auto w = opening();
    QVERIFY(w);
    const QList<int> before = pieces(*w);
    MainWindowInspector inspect(*w);
    int liftedWhileHeld = 0;
    dragPiece(*w, square("d1"), over(*w, square("d5")), [&] {
        liftedWhileHeld = liftedItems(inspect.scene());
        QTest::keyClick(w->graphicsView, Qt::Key_Escape);
        // The pointer goes on moving: nothing follows it.
        const QPoint at = over(*w, square("d6"));
        QMouseEvent move(QEvent::MouseMove, at, w->graphicsView->viewport()->mapToGlobal(at),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->graphicsView->viewport(), &move);
    });
    QCOMPARE(liftedWhileHeld, 1);
    QCOMPARE(liftedItems(inspect.scene()), 0);
    QCOMPARE(pieces(*w), before);
    QCOMPARE(inspect.tiles().at(square("d1")).pieceItem->opacity(), 1.0);
    QCOMPARE(inspect.sPiece(), inspect.tiles().at(square("d1")).pieceItem);
}

void TestDrag::shakingClick()
{
    // A press that moves less than the drag distance clicks: the square's piece stays and is
    // selected, and the palette's click then does nothing, as after any click on a piece.
    QFETCH(qreal, ratio);
    auto w = opening(ratio);
    QVERIFY(w);
    const QList<int> before = pieces(*w);
    const int jitter = QApplication::startDragDistance() / 2;
    QVERIFY(jitter > 0);
    DebugLines lines;
    dragPiece(*w, square("d1"), over(*w, square("d1")) + QPoint(jitter, 0),
              [&] { QCOMPARE(liftedItems(MainWindowInspector(*w).scene()), 0); });
    QCOMPARE(lines.take(), (QStringList {"Selection changed", "Piece selected."}));
    QCOMPARE(pieces(*w), before);
}

void TestDrag::nothingToLift_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::newRow("an empty square") << middleOf(square("e3"));
    QTest::newRow("a label") << QPointF(-12, 175);
    QTest::newRow("beside the board") << QPointF(420, 440);
}

void TestDrag::nothingToLift()
{
    QFETCH(QPointF, from);
    auto w = opening();
    QVERIFY(w);
    const QList<int> before = pieces(*w);
    MainWindowInspector inspect(*w);
    const qsizetype items = inspect.scene()->items().size();
    int lifted = -1;
    dragOnViewport(w->graphicsView, Qt::LeftButton, Qt::NoModifier,
                   w->graphicsView->mapFromScene(from), over(*w, square("e4")),
                   [&] { lifted = liftedItems(inspect.scene()); });
    QCOMPARE(lifted, 0);
    QCOMPARE(pieces(*w), before);
    QCOMPARE(inspect.scene()->items().size(), items);
}

void TestDrag::recordsAfterMoves()
{
    // The records' three states after a move to a square that never had a piece, a take, a
    // piece taken off, and a move back onto a blanked square; then New board empties all.
    auto w = show();
    QVERIFY(w);
    MainWindowInspector inspect(*w);
    placePiece(*w, 0, 7, 8); // a white rook on a1
    placePiece(*w, 3, 0, 1); // a black queen on d8
    placePiece(*w, 4, 7, 6); // a white king on e1
    const QList<Tile> &tiles = inspect.tiles();
    QGraphicsPixmapItem *a1Item = tiles.at(square("a1")).pieceItem;

    dragPiece(*w, square("a1"), over(*w, square("a4")));
    QCOMPARE(tiles.at(square("a1")).pieceType, 0u);
    QCOMPARE(tiles.at(square("a1")).pieceItem, a1Item); // blanked
    QVERIFY(a1Item->pixmap().isNull());
    QCOMPARE(tiles.at(square("a4")).pieceType, 8u); // occupied, by a new item
    QVERIFY(tiles.at(square("a4")).pieceItem);
    QCOMPARE(tiles.at(square("a4")).pieceItem->pos(), QPointF(2, 202));

    dragPiece(*w, square("a4"), over(*w, square("d8"))); // takes the queen
    QCOMPARE(tiles.at(square("d8")).pieceType, 8u);
    QCOMPARE(tiles.at(square("a4")).pieceType, 0u);
    QVERIFY(tiles.at(square("a4")).pieceItem->pixmap().isNull());

    dragPiece(*w, square("e1"), over(*w, square("a1"))); // onto a blanked square
    QCOMPARE(tiles.at(square("a1")).pieceType, 6u);
    QCOMPARE(tiles.at(square("a1")).pieceItem, a1Item);
    QVERIFY(!a1Item->pixmap().isNull());

    dragPiece(*w, square("d8"), w->graphicsView->mapFromScene(QPointF(-15, -15)));
    QCOMPARE(tiles.at(square("d8")).pieceType, 0u);
    QVERIFY(tiles.at(square("d8")).pieceItem->pixmap().isNull());

    w->actNewBoard();
    for (const Tile &tile : tiles) {
        QCOMPARE(tile.pieceType, 0u);
        QVERIFY(!tile.pieceItem);
    }
    QCOMPARE(inspect.scene()->items().size(), 96);
}

void TestDrag::fieldsFollow()
{
    // A rook and a king that leave their squares lose their castling rights; a pawn that passed
    // over the en passant square and leaves takes the square along.
    auto w = show();
    QVERIFY(w);
    paste(*w, "r3k2r/pppppppp/8/8/4P3/8/PPPP1PPP/R3K2R b KQkq e3 0 1");
    dragPiece(*w, square("h1"), over(*w, square("g1")));
    QCOMPARE(copied(*w), QString("r3k2r/pppppppp/8/8/4P3/8/PPPP1PPP/R3K1R1 b Qkq e3 0 1"));
    dragPiece(*w, square("e8"), over(*w, square("d8")));
    QCOMPARE(copied(*w), QString("r2k3r/pppppppp/8/8/4P3/8/PPPP1PPP/R3K1R1 b Q e3 0 1"));
    dragPiece(*w, square("e4"), over(*w, square("e5")));
    QCOMPARE(copied(*w), QString("r2k3r/pppppppp/8/4P3/8/8/PPPP1PPP/R3K1R1 b Q - 0 1"));
    // Back to h1, the right stays lost.
    dragPiece(*w, square("g1"), over(*w, square("h1")));
    QCOMPARE(copied(*w), QString("r2k3r/pppppppp/8/4P3/8/8/PPPP1PPP/R3K2R b Q - 0 1"));
}

void TestDrag::marksStay()
{
    auto w = opening();
    QVERIFY(w);
    QGraphicsView *view = w->graphicsView;
    // g1 coloured, an arrow from g1 to f3.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, over(*w, square("g1")));
    dragOnViewport(view, Qt::RightButton, Qt::NoModifier, over(*w, square("g1")),
                   over(*w, square("f3")));
    QVERIFY(w->hasMarks());
    const auto markItems = [&] {
        QStringList found;
        const QList<QGraphicsItem *> items = MainWindowInspector(*w).scene()->items();
        for (const QGraphicsItem *item : items) {
            if (item->type() == Board::MarkSquareType || item->type() == Board::MarkArrowType)
                found << QString("%1 %2").arg(item->type()).arg(item->sceneBoundingRect().x());
        }
        found.sort();
        return found;
    };
    const QStringList before = markItems();
    QCOMPARE(before.size(), 2);
    dragPiece(*w, square("g1"), over(*w, square("f3")));
    QCOMPARE(pieces(*w).at(square("f3")), 9);
    QCOMPARE(markItems(), before);
}

void TestDrag::markGesturesUnchanged()
{
    // The right button and Alt with the left draw an arrow from a piece's square; the piece stays.
    auto w = opening();
    QVERIFY(w);
    const QList<int> before = pieces(*w);
    MainWindowInspector inspect(*w);
    dragOnViewport(w->graphicsView, Qt::RightButton, Qt::NoModifier, over(*w, square("b1")),
                   over(*w, square("c3")));
    dragOnViewport(w->graphicsView, Qt::LeftButton, Qt::AltModifier, over(*w, square("g1")),
                   over(*w, square("f3")));
    QCOMPARE(pieces(*w), before);
    int arrows = 0;
    const QList<QGraphicsItem *> items = inspect.scene()->items();
    for (const QGraphicsItem *item : items)
        arrows += item->type() == Board::MarkArrowType;
    QCOMPARE(arrows, 2);
    QCOMPARE(liftedItems(inspect.scene()), 0);
}

void TestDrag::deleteAndPaletteAfterMove()
{
    auto w = opening();
    QVERIFY(w);
    MainWindowInspector inspect(*w);
    dragPiece(*w, square("d1"), over(*w, square("h5")));
    QGraphicsPixmapItem *queen = inspect.tiles().at(square("h5")).pieceItem;
    // Delete takes the moved piece, which is selected.
    w->graphicsView->setFocus();
    DebugLines lines;
    QTest::keyClick(w->graphicsView, Qt::Key_Delete);
    QCOMPARE(lines.take(), (QStringList {"deleteSelected() called", "sPiece selected"}));
    QCOMPARE(pieces(*w).at(square("h5")), -1);
    QVERIFY(queen->pixmap().isNull());
    // A click on h5 and on the palette's White Knight put a knight there, through the same item.
    clickScene(w->graphicsView, middleOf(square("h5")));
    w->listWidget->setCurrentRow(9);
    QTest::mouseClick(w->listWidget->viewport(), Qt::LeftButton, {},
                      w->listWidget->visualItemRect(w->listWidget->item(9)).center());
    QCOMPARE(pieces(*w).at(square("h5")), 9);
    QCOMPARE(inspect.tiles().at(square("h5")).pieceItem, queen);
    // And the square the queen left takes a piece from the palette as before.
    clickScene(w->graphicsView, middleOf(square("d1")));
    QTest::mouseClick(w->listWidget->viewport(), Qt::LeftButton, {},
                      w->listWidget->visualItemRect(w->listWidget->item(7)).center());
    QCOMPARE(pieces(*w).at(square("d1")), 7);
}

void TestDrag::liftedPieceFollows()
{
    // While carried the piece is drawn under the pointer, upright, on whole device pixels; its
    // square shows empty; only what it leaves and enters is repainted.
    QFETCH(qreal, ratio);
    auto w = opening(ratio, true);
    QVERIFY(w);
    MainWindowInspector inspect(*w);
    QGraphicsView *view = w->graphicsView;
    const QGraphicsPixmapItem *knight = inspect.tiles().at(square("b8")).pieceItem;
    const QPointF viewportCorner = QPointF(view->viewport()->pos()) * ratio;
    const auto imageAt = [&](const QImage &drawn, const QGraphicsItem *item) {
        const QPointF corner = view->viewportTransform().map(item->mapToScene(0, 0)) * ratio;
        return drawn.copy(QRect((corner + viewportCorner).toPoint(),
                                QSize(qRound(46 * ratio), qRound(46 * ratio))));
    };
    dragPiece(*w, square("b8"), over(*w, square("c6")), [&] {
        const QList<QGraphicsItem *> items = inspect.scene()->items();
        QGraphicsItem *lifted = nullptr;
        for (QGraphicsItem *item : items) {
            if (item->type() == Board::LiftedPieceType)
                lifted = item;
        }
        QVERIFY(lifted);
        QCOMPARE(knight->opacity(), 0.0);
        QVERIFY(lifted->zValue() > Board::MarkArrowZValue);
        QVERIFY(!(lifted->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(lifted->acceptedMouseButtons(), Qt::NoButton);
        // Centred under the pointer, within a device pixel; its box the piece's 46 units.
        const QRectF box = lifted->sceneBoundingRect();
        QVERIFY(qAbs(box.width() - Board::PieceSize) < 1 / ratio);
        const QPointF pointer = view->mapToScene(over(*w, square("c6")));
        QVERIFY((box.center() - pointer).manhattanLength() < 2 / ratio + 1);
        // Its image's corner on the screen's pixels.
        const QPointF pixels = view->viewportTransform().map(lifted->mapToScene(0, 0)) * ratio;
        QVERIFY2(qAbs(pixels.x() - qRound(pixels.x())) < 0.01 &&
                     qAbs(pixels.y() - qRound(pixels.y())) < 0.01,
                 qPrintable(QString("%1, %2").arg(pixels.x()).arg(pixels.y())));
        // Upright on the turned board: the artwork for the ratio, pixel for pixel, where the
        // piece covers its square wholly, whatever the square's colour.
        const QImage carried = imageAt(view->grab().toImage(), lifted);
        const QImage opaque = ::artwork(inspect.pieceNames().at(3), ratio);
        const QImage expected = opaque.convertToFormat(QImage::Format_RGB32);
        int same = 0, total = 0;
        for (int y = 0; y < opaque.height() && y < carried.height(); ++y) {
            for (int x = 0; x < opaque.width() && x < carried.width(); ++x) {
                if (qAlpha(opaque.pixel(x, y)) < 255)
                    continue;
                ++total;
                same += (expected.pixel(x, y) & 0xffffff) == (carried.pixel(x, y) & 0xffffff);
            }
        }
        QVERIFY2(same == total, qPrintable(QString("%1 of %2").arg(same).arg(total)));
    });
    QCOMPARE(pieces(*w).at(square("c6")), 3);
}

void TestDrag::fromPalette()
{
    // A queen dropped from the palette onto d4, then onto the pawn on e4: the square is
    // selected and the piece put, with the lines of a click on the square and on the entry.
    QFETCH(qreal, ratio);
    QFETCH(bool, turned);
    auto w = opening(ratio, turned);
    QVERIFY(w);
    MainWindowInspector inspect(*w);
    DebugLines lines;
    QVERIFY(dropFromPalette(*w, 7, over(*w, square("d4"))));
    QCOMPARE(lines.take(),
             (QStringList {"Selection changed", "Selected Tile ID 35", "Size of pieceNames: 12",
                           "Item data conversion succeeded", "Type: 7"}));
    QCOMPARE(pieces(*w).at(square("d4")), 7);
    QVERIFY(inspect.sTile());
    QCOMPARE(inspect.sTile()->data(Board::KeyTileId).toUInt(), square("d4"));
    QVERIFY(dropFromPalette(*w, 1, over(*w, square("e4"))));
    QCOMPARE(pieces(*w).at(square("e4")), 1);
    QCOMPARE(inspect.sTile()->data(Board::KeyTileId).toUInt(), square("e4"));

    // Let go off the board: nothing.
    const QList<int> before = pieces(*w);
    lines.take();
    QVERIFY(!dropFromPalette(*w, 7, w->graphicsView->mapFromScene(QPointF(-15, 200))));
    QCOMPARE(pieces(*w), before);
    QCOMPARE(lines.take(), QStringList());
    // Data of another kind is not taken as a piece: a picture not at all (text is a game or a
    // position to show, which the games' suite drops).
    QWidget *viewport = w->graphicsView->viewport();
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("7"));
    QDragEnterEvent enter(over(*w, square("d5")), Qt::CopyAction, &picture, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(!enter.isAccepted());
}

void TestDrag::paletteDragIsNoClick()
{
    // A press on an entry and a move past the drag distance start a drag; its release is no
    // click. A press that shakes less than that still clicks.
    auto w = show();
    QVERIFY(w);
    selectTile(*w, 3, 4);
    QWidget *list = w->listWidget->viewport();
    const QPoint entry = w->listWidget->visualItemRect(w->listWidget->item(7)).center();
    DebugLines lines;
    QTest::mousePress(list, Qt::LeftButton, {}, entry);
    const QPoint away = entry + QPoint(QApplication::startDragDistance() * 2, 0);
    QMouseEvent move(QEvent::MouseMove, away, list->mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list, &move);
    QTest::mouseRelease(list, Qt::LeftButton, {}, away);
    QCOMPARE(lines.take(), QStringList());
    QCOMPARE(pieces(*w).at(35), -1);

    QTest::mousePress(list, Qt::LeftButton, {}, entry);
    const QPoint shaken = entry + QPoint(1, 1);
    QMouseEvent shake(QEvent::MouseMove, shaken, list->mapToGlobal(shaken), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &shake);
    QTest::mouseRelease(list, Qt::LeftButton, {}, shaken);
    QCOMPARE(lines.take().value(0), QString("Size of pieceNames: 12"));
    QCOMPARE(pieces(*w).at(35), 7);
}

QTEST_MAIN(TestDrag)
#include "tst_drag.moc"
