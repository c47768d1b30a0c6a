// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Recording the selected square, piece or arrow, through real clicks on the board view.

#include "testsupport.h"

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickTile_data();
    void clickTile();
    void clickPieceAndArrow();
    void clickNothing();
    void severalSelected();
    void newBoardClearsRecords();

private:
    std::unique_ptr<MainWindow> w;
    QGraphicsView *view() const { return w->graphicsView; }
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
};

void TestSelection::init()
{
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestSelection::cleanup() { w.reset(); }

void TestSelection::clickTile_data()
{
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("line");
    QTest::newRow("a8") << 0u << 0u << tileCentre(0, 0) << "Selected Tile ID 0";
    QTest::newRow("d4") << 3u << 4u << tileCentre(3, 4) << "Selected Tile ID 35";
    QTest::newRow("h1") << 7u << 7u << tileCentre(7, 7) << "Selected Tile ID 63";
    QTest::newRow("c3, near its corner") << 2u << 5u << QPointF(103, 297) << "Selected Tile ID 42";
}

void TestSelection::clickTile()
{
    QFETCH(quint32, column);
    QFETCH(quint32, row);
    QFETCH(QPointF, point);
    QFETCH(QString, line);

    DebugLines lines;
    clickScene(view(), point);
    QCOMPARE(lines.take(), QStringList({"Selection changed", line}));
    QCOMPARE(inspect().sTile(), tileItem(inspect().scene(), 8 * row + column));
    QVERIFY(!inspect().sPiece());
    QVERIFY(!inspect().sArrow());
}

void TestSelection::clickPieceAndArrow()
{
    DebugLines lines;
    placePiece(*w, 3, 4, 1);
    w->addArrowDown();
    lines.take();

    clickScene(view(), tileCentre(3, 4));
    QCOMPARE(lines.take(), QStringList({"Selection changed", "Piece selected."}));
    QCOMPARE(inspect().sPiece(), inspect().tiles().at(35).pieceItem);
    QCOMPARE(inspect().recordsSet(), 1);

    // The down arrow of d4 stands at (175, 250); its head reaches into d3.
    clickScene(view(), QPointF(175, 255));
    QCOMPARE(lines.take(), QStringList({"Selection changed", "Arrow selected"}));
    QVERIFY(inspect().sArrow());
    QCOMPARE(inspect().recordsSet(), 1);

    // An arrow, then a square: the arrow is forgotten.
    clickScene(view(), tileCentre(0, 0));
    QCOMPARE(lines.take(), QStringList({"Selection changed", "Selected Tile ID 0"}));
    QVERIFY(!inspect().sArrow());
    QCOMPARE(inspect().recordsSet(), 1);
}

void TestSelection::clickNothing()
{
    clickScene(view(), tileCentre(3, 4));
    DebugLines lines;
    // Outside the board, where no item lies.
    clickScene(view(), QPointF(-10, -10));
    QCOMPARE(lines.take(), QStringList({"Selection changed"}));
    QCOMPARE(inspect().recordsSet(), 0);
    // Clicking on nothing again changes no selection, so nothing is written.
    clickScene(view(), QPointF(-10, -10));
    QCOMPARE(lines.take(), QStringList());
}

void TestSelection::severalSelected()
{
    // Ctrl-clicks gather a square, a piece and another square; whatever the scene's order,
    // exactly the first recognised item is recorded.
    clickScene(view(), tileCentre(5, 5));
    w->itemClicked(w->listWidget->item(6));
    clickScene(view(), tileCentre(1, 1));
    DebugLines lines;
    clickScene(view(), tileCentre(5, 5), Qt::ControlModifier);
    clickScene(view(), tileCentre(6, 1), Qt::ControlModifier);

    const QList<QGraphicsItem *> selected = inspect().scene()->selectedItems();
    QCOMPARE(selected.size(), 3);
    QGraphicsItem *first = selected.first();
    const QString recorded = first->type() == QGraphicsRectItem::Type
        ? QString("Selected Tile ID %1").arg(first->data(0).toUInt())
        : QString("Piece selected.");
    QCOMPARE(lines.take().mid(2), QStringList({"Selection changed", recorded}));
    QCOMPARE(inspect().recordsSet(), 1);
    QVERIFY(inspect().sTile() == first || inspect().sPiece() == first);
}

void TestSelection::newBoardClearsRecords()
{
    clickScene(view(), tileCentre(2, 2));
    DebugLines lines;
    w->actionNew_board->trigger();
    // The cleared tile was selected: the scene reported it, and nothing else is recorded.
    QCOMPARE(lines.take(), QStringList({"Selection changed"}));
    QCOMPARE(inspect().recordsSet(), 0);
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
