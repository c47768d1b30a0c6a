// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Putting pieces on squares from the palette.

#include "testsupport.h"

#include <QListWidget>

// Checks what a click on a palette entry does to the scene and to the window's record of the
// square. The tests select a square, hand an entry to itemClicked(), then compare the debug lines,
// the scene's items and the record at index 8 * row + column. Placing needs a selected square:
// with nothing, a piece or an arrow selected, the click must leave the board as it was.
// clickedInPalette() reaches the same result by mouse clicks on a shown window.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void secondPlacement_data();
    void secondPlacement();
    void nothingPlacedWithoutSquare_data();
    void nothingPlacedWithoutSquare();
    void unreadableEntry();
    void clickedInPalette();
};

void TestPlacement::place_data()
{
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QPointF>("position");
    // Rows count from the top, so rank 8 is row 0. With squares of 50 and a margin of 2, d4
    // (column 3, row 4) puts the piece at 3 * 50 + 2 = 152 and 4 * 50 + 2 = 202.
    QTest::newRow("a8, black king") << 0u << 0u << 0 << QPointF(2, 2);
    QTest::newRow("d4, black queen") << 3u << 4u << 1 << QPointF(152, 202);
    QTest::newRow("h1, white pawn") << 7u << 7u << 11 << QPointF(352, 352);
}

void TestPlacement::place()
{
    QFETCH(quint32, column);
    QFETCH(quint32, row);
    QFETCH(int, entry);
    QFETCH(QPointF, position);

    MainWindow w;
    MainWindowInspector inspect(w);
    selectTile(w, column, row);
    const quint32 id = 8 * row + column;
    // Created after the square is selected, so the list compared below holds the lines of this one
    // click.
    DebugLines lines;
    w.itemClicked(w.listWidget->item(entry));
    QCOMPARE(lines.take(),
             QStringList({"Size of pieceNames: 12", "Item data conversion succeeded",
                          QString("Type: %1").arg(entry)}));

    const QList<QGraphicsPixmapItem *> pieces = itemsOfType<QGraphicsPixmapItem>(inspect.scene());
    QCOMPARE(pieces.size(), 1);
    QGraphicsPixmapItem *piece = pieces.first();
    // The bare board has 96 items; the piece adds one.
    QCOMPARE(inspect.scene()->items().size(), 97);
    QCOMPARE(piece->pos(), position);
    QCOMPARE(piece->offset(), QPointF(0, 0));
    QCOMPARE(piece->scale(), 1.0);
    QCOMPARE(piece->zValue(), 10.0);
    // The whole set of flags is compared, so a piece that could also be dragged would fail.
    QCOMPARE(int(piece->flags()),
             int(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable));
    // toUInt() would convert a stored int as well, so the type is checked on its own.
    QCOMPARE(piece->data(Board::KeyTileId).typeId(), QMetaType::UInt);
    QCOMPARE(piece->data(Board::KeyTileId).toUInt(), id);
    // Without a parent, the pos() compared above is a position in the scene.
    QVERIFY(!piece->parentItem());
    QCOMPARE(piece->pixmap().toImage(), QPixmap(inspect.pieceNames().at(entry)).toImage());
    QCOMPARE(piece->pixmap().size(), QSize(46, 46));

    QCOMPARE(inspect.tiles().at(id).pieceType, quint32(entry));
    QCOMPARE(inspect.tiles().at(id).pieceItem, piece);
    // The square stays selected, so more can be done on it.
    QCOMPARE(inspect.sTile(), tileItem(inspect.scene(), id));
}

void TestPlacement::secondPlacement_data()
{
    // What happens between two placements on g6, and whether the second reuses the first's item.
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("sameItem");
    QTest::newRow("replaced while the square stays selected") << "nothing" << true;
    QTest::newRow("after the piece was deleted") << "delete" << true;
    QTest::newRow("after New board") << "new board" << false;
}

void TestPlacement::secondPlacement()
{
    QFETCH(QString, between);
    QFETCH(bool, sameItem);

    MainWindow w;
    MainWindowInspector inspect(w);
    QGraphicsPixmapItem *first = placePiece(w, 6, 2, 4);
    QVERIFY(first);
    // Marks the first item, which New board destroys: a new item at the same address would
    // compare equal.
    constexpr int FirstMark = 99;
    first->setData(FirstMark, true);
    if (between == "delete") {
        // The square stays selected after a placement; it is deselected first, so that
        // deleteSelected() finds the piece alone.
        inspect.scene()->clearSelection();
        first->setSelected(true);
        w.deleteSelected();
        // Deleting empties the picture but keeps the item, which is why the next placement can
        // reuse it.
        QVERIFY(first->pixmap().isNull());
    } else if (between == "new board") {
        w.actNewBoard();
        // The first item is destroyed by now, so the pointer must not be followed again. g6 is
        // column 6, row 2: 8 * 2 + 6 = 22.
        QVERIFY(!inspect.tiles().at(22).pieceItem);
    }

    QGraphicsPixmapItem *second = placePiece(w, 6, 2, 7);
    QVERIFY(second);
    // data() gives an invalid QVariant for a key that was never set, so the mark is found only on
    // the first item.
    QCOMPARE(second->data(FirstMark).isValid(), sameItem);
    QCOMPARE(inspect.scene()->items().size(), 97);
    QCOMPARE(itemsOfType<QGraphicsPixmapItem>(inspect.scene()),
             QList<QGraphicsPixmapItem *> {second});
    QCOMPARE(inspect.tiles().at(22).pieceType, 7u);
    QCOMPARE(second->pos(), QPointF(302, 102));
    QCOMPARE(second->zValue(), 10.0);
    QCOMPARE(second->data(Board::KeyTileId).toUInt(), 22u);
    QCOMPARE(second->pixmap().toImage(), QPixmap(":/white_queen.png").toImage());
}

void TestPlacement::nothingPlacedWithoutSquare_data()
{
    QTest::addColumn<QString>("selected");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("piece") << "piece";
    QTest::newRow("arrow") << "arrow";
}

void TestPlacement::nothingPlacedWithoutSquare()
{
    QFETCH(QString, selected);
    MainWindow w;
    MainWindowInspector inspect(w);
    placePiece(w, 3, 4, 1);
    w.addArrowUp();
    // Drops the selection left by the set-up, so that only what the row names is selected.
    inspect.scene()->clearSelection();
    if (selected == "piece")
        inspect.tiles().at(35).pieceItem->setSelected(true);
    else if (selected == "arrow")
        itemsOfType<QGraphicsPolygonItem>(inspect.scene()).first()->setSelected(true);
    const QImage shown = inspect.tiles().at(35).pieceItem->pixmap().toImage();

    DebugLines lines;
    // Entry 5 differs from the piece on d4, entry 1, so a wrong placement would show in both type
    // and picture.
    w.itemClicked(w.listWidget->item(5));
    // The click ends after this line: no conversion of the entry's data is reported.
    QCOMPARE(lines.take(), QStringList({"Size of pieceNames: 12"}));
    // 96 items of the board, one piece and one arrow.
    QCOMPARE(inspect.scene()->items().size(), 98);
    QCOMPARE(inspect.tiles().at(35).pieceType, 1u);
    QCOMPARE(inspect.tiles().at(35).pieceItem->pixmap().toImage(), shown);
}

void TestPlacement::unreadableEntry()
{
    // An entry whose data is no number places the first piece, and says so.
    MainWindow w;
    MainWindowInspector inspect(w);
    selectTile(w, 0, 7);
    QListWidgetItem odd("odd");
    // Converting this text to a number fails and gives 0. That is also the black king's entry, so
    // the picture is compared below along with the type.
    odd.setData(Qt::UserRole, QString("not a number"));
    DebugLines lines;
    w.itemClicked(&odd);
    QCOMPARE(lines.take(),
             QStringList({"Size of pieceNames: 12", "Item data conversion failed", "Type: 0"}));
    QCOMPARE(inspect.tiles().at(56).pieceType, 0u);
    QCOMPARE(inspect.tiles().at(56).pieceItem->pixmap().toImage(),
             QPixmap(":/black_king.png").toImage());
}

void TestPlacement::clickedInPalette()
{
    // The real path: a click on the square in the view, then on the palette entry.
    MainWindow w;
    MainWindowInspector inspect(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickScene(w.graphicsView, tileCentre(4, 6));
    QListWidgetItem *entry = w.listWidget->item(6);
    // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport, not to
    // the list widget.
    QTest::mouseClick(w.listWidget->viewport(), Qt::LeftButton, {},
                      w.listWidget->visualItemRect(entry).center());
    // e2 is column 4, row 6: 8 * 6 + 4 = 52.
    QCOMPARE(inspect.tiles().at(52).pieceType, 6u);
    QVERIFY(inspect.tiles().at(52).pieceItem);
    QCOMPARE(inspect.tiles().at(52).pieceItem->pos(), QPointF(202, 302));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
