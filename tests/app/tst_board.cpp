// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the board: squares, labels, New board and Reset.

#include "testsupport.h"

#include <QGraphicsTextItem>
#include <QPen>

// Builds main windows and reads their scene and records through an inspector, to pin down what an
// empty 8 by 8 board holds and that both rebuilding actions bring it back. Squares are addressed
// by column and row from the top left, so a tile ID is row * 8 + column and ID 0 is a8. Qt Test
// calls each _data function first to fill the rows, then runs its partner once per row, on a new
// window. The rebuild test fills the board with pieces and arrows before it triggers an action,
// then asks for the counts that freshBoard requires.
class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void freshBoard();
    void tiles_data();
    void tiles();
    void labels_data();
    void labels();
    void rebuild_data();
    void rebuild();
};

void TestBoard::freshBoard()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    QGraphicsScene *scene = inspect.scene();
    QVERIFY(scene);
    // With no QObject parent the scene is outside Qt's parent-child deletion, so its lifetime has
    // to be managed by whatever holds it.
    QVERIFY(!scene->parent());
    QCOMPARE(scene->sceneRect(), QRectF(0, 0, 400, 400));

    // 64 tiles in tile-ID order, then 32 labels; nothing selected, nothing recorded.
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    QCOMPARE(items.size(), 96);
    for (int i = 0; i < 64; ++i) {
        QCOMPARE(items.at(i)->type(), int(QGraphicsRectItem::Type));
        QCOMPARE(items.at(i)->data(Board::KeyTileId).toUInt(), quint32(i));
    }
    // The labels: each rank digit left then right, from 8 down to 1; then each file letter
    // above then below, from a to h.
    QStringList texts;
    for (int i = 64; i < 96; ++i) {
        QCOMPARE(items.at(i)->type(), int(QGraphicsTextItem::Type));
        texts << static_cast<QGraphicsTextItem *>(items.at(i))->toPlainText();
    }
    QCOMPARE(texts, QStringList({"8", "8", "7", "7", "6", "6", "5", "5", "4", "4", "3",
                                 "3", "2", "2", "1", "1", "a", "a", "b", "b", "c", "c",
                                 "d", "d", "e", "e", "f", "f", "g", "g", "h", "h"}));
    QVERIFY(scene->selectedItems().isEmpty());
    QCOMPARE(inspect.recordsSet(), 0);

    QCOMPARE(inspect.tiles().size(), 64);
    for (const Tile &tile : inspect.tiles()) {
        // Type 0 is also a real piece, the black king, so a zero type alone does not mean an empty
        // square; the null item does.
        QCOMPARE(tile.pieceType, 0u);
        QVERIFY(!tile.pieceItem);
    }
    QCOMPARE(inspect.arrows().size(), 8);
    for (const QList<TileArrows> &column : inspect.arrows()) {
        QCOMPARE(column.size(), 8);
        for (const TileArrows &square : column)
            QVERIFY(std::none_of(std::begin(square.present), std::end(square.present),
                                 [](bool flag) { return flag; }));
    }
}

void TestBoard::tiles_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");

    const QColor white(255, 255, 255);
    const QColor gray(160, 160, 164);
    // A square is white where column + row is even. f3 is column 5, row 5: ID 5 * 8 + 5 = 45,
    // corner (250, 250), and 10 is even, so white. d4 is column 3, row 4: ID 35, and 7 is odd, so
    // gray.
    QTest::newRow("a8") << 0u << QRectF(0, 0, 50, 50) << white << 0u << 0u;
    QTest::newRow("b8") << 1u << QRectF(50, 0, 50, 50) << gray << 1u << 0u;
    QTest::newRow("h8") << 7u << QRectF(350, 0, 50, 50) << gray << 7u << 0u;
    QTest::newRow("a7") << 8u << QRectF(0, 50, 50, 50) << gray << 0u << 1u;
    QTest::newRow("b7") << 9u << QRectF(50, 50, 50, 50) << white << 1u << 1u;
    QTest::newRow("f3") << 45u << QRectF(250, 250, 50, 50) << white << 5u << 5u;
    QTest::newRow("d4") << 35u << QRectF(150, 200, 50, 50) << gray << 3u << 4u;
    QTest::newRow("a1") << 56u << QRectF(0, 350, 50, 50) << gray << 0u << 7u;
    QTest::newRow("h1") << 63u << QRectF(350, 350, 50, 50) << white << 7u << 7u;
}

void TestBoard::tiles()
{
    QFETCH(quint32, id);
    QFETCH(QRectF, rect);
    QFETCH(QColor, colour);
    QFETCH(quint32, column);
    QFETCH(quint32, row);

    MainWindow w;
    QGraphicsRectItem *tile = tileItem(MainWindowInspector(w).scene(), id);
    QVERIFY(tile);
    QCOMPARE(tile->rect(), rect);
    QCOMPARE(tile->pos(), QPointF(0, 0));
    QCOMPARE(tile->brush().style(), Qt::SolidPattern);
    QCOMPARE(tile->brush().color(), colour);
    QCOMPARE(tile->pen().style(), Qt::SolidLine);
    // Width 0 makes a cosmetic pen, which stays one pixel wide however the view is scaled.
    QCOMPARE(tile->pen().widthF(), 0.0);
    QVERIFY(tile->pen().isCosmetic());
    QCOMPARE(tile->pen().color(), QColor(Qt::black));
    QCOMPARE(tile->pen().capStyle(), Qt::SquareCap);
    QCOMPARE(tile->pen().joinStyle(), Qt::BevelJoin);
    for (const auto &[key, value] :
         {std::pair {Board::KeyTileId, id}, std::pair {Board::KeyColumn, column},
          std::pair {Board::KeyRow, row}}) {
        // toUInt() would convert a stored int as well, so the stored type is checked before the
        // value.
        QCOMPARE(tile->data(key).typeId(), QMetaType::UInt);
        QCOMPARE(tile->data(key).toUInt(), value);
    }
    // The flags are compared whole, so an extra one such as ItemIsMovable fails the test too.
    QCOMPARE(int(tile->flags()),
             int(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable));
    QCOMPARE(tile->zValue(), 0.0);
    QVERIFY(!tile->parentItem());
}

void TestBoard::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPointF>>("positions");
    // Left rank labels stand at y = row * 50 + 15 and right ones at row * 50 + 20: rank 5 is row
    // 3, which gives 165 and 170. File letters stand at x = column * 50 + 20, so d, column 3,
    // gives 170.
    QTest::newRow("8") << "8" << QList<QPointF> {{-20, 15}, {420, 20}};
    QTest::newRow("5") << "5" << QList<QPointF> {{-20, 165}, {420, 170}};
    QTest::newRow("1") << "1" << QList<QPointF> {{-20, 365}, {420, 370}};
    QTest::newRow("a") << "a" << QList<QPointF> {{20, -25}, {20, 420}};
    QTest::newRow("d") << "d" << QList<QPointF> {{170, -25}, {170, 420}};
    QTest::newRow("h") << "h" << QList<QPointF> {{370, -25}, {370, 420}};
}

void TestBoard::labels()
{
    QFETCH(QString, text);
    QFETCH(QList<QPointF>, positions);

    MainWindow w;
    const QList<QGraphicsTextItem *> labels =
        itemsOfType<QGraphicsTextItem>(MainWindowInspector(w).scene());
    QCOMPARE(labels.size(), 32);
    QList<QPointF> found;
    for (QGraphicsTextItem *label : labels) {
        QVERIFY(!label->flags().testFlag(QGraphicsItem::ItemIsSelectable));
        QVERIFY(!label->data(0).isValid());
        if (label->toPlainText() == text)
            found << label->pos();
    }
    // The lists are compared in order, so the left label must come before the right one and the
    // upper before the lower.
    QCOMPARE(found, positions);
}

void TestBoard::rebuild_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("selected");
    for (const char *action : {"actionNew_board", "actionReset"}) {
        for (const char *selected : {"tile", "piece", "arrow"})
            QTest::addRow("%s, %s selected", action, selected) << action << selected;
    }
}

void TestBoard::rebuild()
{
    QFETCH(QString, action);
    QFETCH(QString, selected);

    MainWindow w;
    MainWindowInspector inspect(w);
    QGraphicsScene *scene = inspect.scene();
    placePiece(w, 3, 4, 8);
    // No selectTile comes between, so the arrows rely on placePiece leaving its square as the one
    // that takes them. The flags checked after the rebuild are those of (3, 4) and (0, 0).
    w.addArrowUp();
    w.addArrowDownRight();
    placePiece(w, 0, 0, 2);
    w.addArrowRight();
    QCOMPARE(scene->items().size(), 96 + 2 + 3);

    // What the setup left selected is dropped first, so that the one item selected next accounts
    // for the single record expected before the action runs.
    scene->clearSelection();
    if (selected == "tile")
        tileItem(scene, 0)->setSelected(true);
    else if (selected == "piece")
        inspect.tiles().at(35).pieceItem->setSelected(true);
    else
        itemsOfType<QGraphicsPolygonItem>(scene).first()->setSelected(true);
    QCOMPARE(inspect.recordsSet(), 1);

    w.findChild<QAction *>(action)->trigger();

    QCOMPARE(scene->items().size(), 96);
    QCOMPARE(itemsOfType<QGraphicsRectItem>(scene).size(), 64);
    QVERIFY(scene->selectedItems().isEmpty());
    QCOMPARE(inspect.recordsSet(), 0);
    for (const Tile &tile : inspect.tiles()) {
        QCOMPARE(tile.pieceType, 0u);
        QVERIFY(!tile.pieceItem);
    }
    QVERIFY(!inspect.arrowFlag(3, 4, ArrowUp));
    QVERIFY(!inspect.arrowFlag(3, 4, ArrowDownRight));
    QVERIFY(!inspect.arrowFlag(0, 0, ArrowRight));

    // The old arrows and pieces can be put back, through new items.
    selectTile(w, 3, 4);
    w.addArrowUp();
    // The palette's row number is the piece type, so row 8 puts type 8 on tile 4 * 8 + 3 = 35.
    w.itemClicked(w.listWidget->item(8));
    QCOMPARE(scene->items().size(), 96 + 2);
    QVERIFY(inspect.arrowFlag(3, 4, ArrowUp));
    QCOMPARE(inspect.tiles().at(35).pieceType, 8u);
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
