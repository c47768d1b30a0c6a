// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Deleting the selected piece or arrow with the Delete key.

#include "testsupport.h"

// Checks what Delete does to a selected piece, a selected arrow, and a selection with neither.
// Before each test or data row, init() builds a new window with a piece and a down arrow on d4,
// and cleanup() destroys it. The tests select by click or directly on the item, delete, then
// compare the scene, the square's record, the selection records and the debug lines. The two kinds
// differ: a piece is blanked and its item kept, while an arrow's item leaves the scene.
class TestDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deletePiece();
    void deleteArrow_data();
    void deleteArrow();
    void oneItemPerDelete();
    void nothingToDelete_data();
    void nothingToDelete();
    void outOfRangeDirection();

private:
    // With a null widget QTest sends the key to whichever widget has the focus, so the window must
    // be active first, as init() ensures. The cast picks the QWidget overload over the QWindow
    // one.
    void type(Qt::Key key) { QTest::keyClick(static_cast<QWidget *>(nullptr), key); }
    // Null for no arrow and also for several, so a passing check means exactly one.
    QGraphicsPolygonItem *onlyArrow() const
    {
        const auto arrows = itemsOfType<QGraphicsPolygonItem>(inspect().scene());
        return arrows.size() == 1 ? arrows.first() : nullptr;
    }
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }

    std::unique_ptr<MainWindow> w;
};

void TestDeletion::init()
{
    // A piece and an arrow on d4.
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // This click selects d4, which the next two calls act on, so it must come first.
    clickScene(w->graphicsView, tileCentre(3, 4));
    w->itemClicked(w->listWidget->item(1));
    w->addArrowDown();
    // The 96 items of an empty board, plus the piece and the arrow.
    QCOMPARE(inspect().scene()->items().size(), 98);
}

void TestDeletion::cleanup() { w.reset(); }

void TestDeletion::deletePiece()
{
    QGraphicsPixmapItem *piece = inspect().tiles().at(35).pieceItem;
    clickScene(w->graphicsView, tileCentre(3, 4));
    QCOMPARE(inspect().sPiece(), piece);

    // Created after the click, so the selection's own lines are not captured.
    DebugLines lines;
    type(Qt::Key_Delete);
    QCOMPARE(lines.take(), QStringList({"deleteSelected() called", "sPiece selected"}));
    // Blanked in place: the item stays, marked and selected, with nothing to show.
    QCOMPARE(inspect().scene()->items().size(), 98);
    QVERIFY(piece->pixmap().isNull());
    QCOMPARE(piece->scene(), inspect().scene());
    // Squares are 50 units wide and the piece sits 2 in: 3 * 50 + 2 = 152, 4 * 50 + 2 = 202.
    QCOMPARE(piece->pos(), QPointF(152, 202));
    QCOMPARE(piece->zValue(), 10.0);
    QVERIFY(piece->isSelected());
    QCOMPARE(inspect().tiles().at(35).pieceType, 0u);
    QCOMPARE(inspect().tiles().at(35).pieceItem, piece);
    // The record is cleared although the item stays selected, which is why the next Delete has
    // nothing to act on.
    QVERIFY(!inspect().sPiece());
    QVERIFY(onlyArrow());

    // A second Delete finds nothing recorded.
    type(Qt::Key_Delete);
    QCOMPARE(lines.take(), QStringList({"deleteSelected() called"}));
    QCOMPARE(inspect().scene()->items().size(), 98);
}

void TestDeletion::deleteArrow_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("selected, then deleteSelected()") << false;
    QTest::newRow("clicked, then the Delete key") << true;
}

void TestDeletion::deleteArrow()
{
    QFETCH(bool, byKey);
    QGraphicsPolygonItem *arrow = onlyArrow();
    QVERIFY(arrow);
    if (byKey) {
        // d4's down arrow reaches into d3, below the piece's square.
        clickScene(w->graphicsView, QPointF(175, 255));
    } else {
        // setSelected() adds to a selection where a click replaces it, so the old one is cleared
        // first.
        inspect().scene()->clearSelection();
        arrow->setSelected(true);
    }
    QCOMPARE(inspect().sArrow(), arrow);

    DebugLines lines;
    if (byKey)
        type(Qt::Key_Delete);
    else
        w->deleteSelected();
    // Removing the selected arrow changes the selection on the way.
    QCOMPARE(lines.take(),
             QStringList({"deleteSelected() called", "sArrow selected", "Selection changed"}));
    // One fewer than the 98 from init(): the arrow's item is really removed.
    QCOMPARE(inspect().scene()->items().size(), 97);
    QVERIFY(!onlyArrow());
    QVERIFY(!inspect().arrowFlag(3, 4, ArrowDown));
    QCOMPARE(inspect().recordsSet(), 0);
    QVERIFY(inspect().tiles().at(35).pieceItem);

    // Adding the same arrow again shows that the removal left nothing behind to block it.
    selectTile(*w, 3, 4);
    w->addArrowDown();
    QVERIFY(onlyArrow());
    QVERIFY(inspect().arrowFlag(3, 4, ArrowDown));
}

void TestDeletion::oneItemPerDelete()
{
    // A piece and an arrow selected together: one of them is recorded, and only it goes.
    inspect().scene()->clearSelection();
    onlyArrow()->setSelected(true);
    inspect().tiles().at(35).pieceItem->setSelected(true);
    QCOMPARE(inspect().recordsSet(), 1);
    // Either item may be the recorded one, so the test asks which. If it is the piece, the arrow
    // must survive and the picture go; if the arrow, the reverse.
    const bool pieceRecorded = inspect().sPiece();

    w->deleteSelected();
    QCOMPARE(bool(onlyArrow()), pieceRecorded);
    QCOMPARE(inspect().tiles().at(35).pieceItem->pixmap().isNull(), pieceRecorded);
}

void TestDeletion::nothingToDelete_data()
{
    QTest::addColumn<QString>("selected");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("square") << "square";
    QTest::newRow("arrow, then square") << "arrow, then square";
    QTest::newRow("after new board") << "after new board";
}

void TestDeletion::nothingToDelete()
{
    QFETCH(QString, selected);
    if (selected == "nothing") {
        clickScene(w->graphicsView, QPointF(-10, -10));
    } else if (selected == "square") {
        clickScene(w->graphicsView, tileCentre(0, 0));
    } else if (selected == "arrow, then square") {
        // Rows are 50 units high, so y 255 is 5 units into d3, where the arrow's tip lies. The
        // next click, on d3's middle, must replace the arrow's record.
        clickScene(w->graphicsView, QPointF(175, 255));
        clickScene(w->graphicsView, tileCentre(3, 5));
    } else {
        // The piece is recorded before the board is emptied, so a record that outlived its item
        // would show up at Delete.
        clickScene(w->graphicsView, tileCentre(3, 4));
        w->actNewBoard();
    }
    // Counted after the selection step, since a new board changes the number of items.
    const int items = inspect().scene()->items().size();

    DebugLines lines;
    type(Qt::Key_Delete);
    QCOMPARE(lines.take(), QStringList({"deleteSelected() called"}));
    QCOMPARE(inspect().scene()->items().size(), items);
    // A new board leaves no arrow and a null pieceItem, so these checks would fail or dereference
    // null there.
    if (selected != "after new board") {
        QVERIFY(onlyArrow());
        QVERIFY(!inspect().tiles().at(35).pieceItem->pixmap().isNull());
    }
}

void TestDeletion::outOfRangeDirection()
{
    // An arrow whose direction code is off the table is still removed, and clears no flag.
    QGraphicsPolygonItem *arrow = onlyArrow();
    arrow->setData(Board::KeyDirection, 9);
    inspect().scene()->clearSelection();
    arrow->setSelected(true);
    w->deleteSelected();
    QVERIFY(!onlyArrow());
    // The down flag stays set because the flag to clear is chosen by the item's stored code, now
    // 9, and not by the arrow's shape.
    QVERIFY(inspect().arrowFlag(3, 4, ArrowDown));
}

QTEST_MAIN(TestDeletion)
#include "tst_deletion.moc"
