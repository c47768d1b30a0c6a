// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arrows: where each command puts one, when it refuses, and how an arrow is made.

#include "testsupport.h"

namespace {

// Drives the window's eight add-arrow commands and checks the scene and the window's records
// afterwards. A direction is an index from 0 to 7, clockwise from up-left, and it ties the tables
// together: this one gives the action's object name, onD6 the expected geometry, and arrowFlag()
// the record kept per square. Each test builds its own window, selects a square, triggers actions
// and then counts or inspects the polygon items, so nothing carries over between tests. Reordering
// one table without the others breaks the match.
const char *const actionFor[ArrowDirectionCount] = {
    "actionAdd_Up_Left",    "actionAdd_Arrow_Up",   "actionAdd_Up_Right",  "actionAdd_Arrow_Right",
    "actionAdd_Down_Right", "actionAdd_Arrow_Down", "actionAdd_Down_Left", "actionAdd_Arrow_Left",
};

// Entries of onD6 are in direction order, and the rotation grows by 45 degrees per step from -45,
// wrapped past 180: direction 6 would be 225 and is stored as -135.
struct Expected
{
    // In scene coordinates, on the border of the square: d6 spans x 150 to 200 and y 100 to 150,
    // so Up sits at the middle of the top edge, (175, 100), and the diagonals sit on the corners.
    QPointF position;
    // Degrees clockwise, 0 pointing up.
    qreal rotation;
};

// Square (3, 2), d6, takes all eight.
const Expected onD6[ArrowDirectionCount] = {
    {{150, 100}, -45}, {{175, 100}, 0},   {{200, 100}, 45},   {{200, 125}, 90},
    {{200, 150}, 135}, {{175, 150}, 180}, {{150, 150}, -135}, {{150, 125}, -90},
};

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot named with the suffix
// _data supplies the rows for the slot it is named after.
class TestArrows : public QObject
{
    Q_OBJECT

private slots:
    void template_();
    void add_data();
    void add();
    void innerSquareArrows_data();
    void innerSquareArrows();
    void upCommandLines();
    void noSquareSelected();
    void oncePerDirection();
    void pieceDoesNotBlock();
    void keys_data();
    void keys();
};

// The trailing underscore is needed because "template" is a C++ keyword.
void TestArrows::template_()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    // The tip is at (0, -10) and the tail at y 10, with the origin where the head meets the shaft.
    // That origin is the point placed on the square's border and the pivot of the rotation.
    const QPolygonF shape({{0, -10}, {7, 0}, {2.5, 0}, {2.5, 10}, {-2.5, 10}, {-2.5, 0}, {-7, 0}});
    QCOMPARE(inspect.arrowShape(), shape);
    QCOMPARE(inspect.arrowUp().polygon(), shape);
    // The window's own up arrow is only a pattern: being outside the scene, it adds nothing to the
    // item counts in the other tests.
    QVERIFY(!inspect.arrowUp().scene());
    QVERIFY(!inspect.arrowUp().parentItem());
    QCOMPARE(inspect.arrowUp().rotation(), 0.0);
}

// For every direction, on every kind of square: added or refused.
void TestArrows::add_data()
{
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("added");

    struct Square
    {
        const char *name;
        quint32 column, row;
        QList<int> allowed;
    };
    // A direction is allowed when a neighbouring square exists on that side. The corners allow 3,
    // the edge squares 5 and d6 all 8, so the 72 rows hold 40 additions and 32 refusals.
    const Square squares[] = {
        {"a8", 0, 0, {ArrowRight, ArrowDownRight, ArrowDown}},
        {"h8", 7, 0, {ArrowDown, ArrowDownLeft, ArrowLeft}},
        {"a1", 0, 7, {ArrowUp, ArrowUpRight, ArrowRight}},
        {"h1", 7, 7, {ArrowUpLeft, ArrowUp, ArrowLeft}},
        {"e8", 4, 0, {ArrowRight, ArrowDownRight, ArrowDown, ArrowDownLeft, ArrowLeft}},
        {"e1", 4, 7, {ArrowUpLeft, ArrowUp, ArrowUpRight, ArrowRight, ArrowLeft}},
        {"a4", 0, 4, {ArrowUp, ArrowUpRight, ArrowRight, ArrowDownRight, ArrowDown}},
        {"h4", 7, 4, {ArrowUpLeft, ArrowUp, ArrowDown, ArrowDownLeft, ArrowLeft}},
        {"d6", 3, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Square &square : squares) {
        for (int direction = 0; direction < ArrowDirectionCount; ++direction) {
            QTest::addRow("%s %s", square.name, actionFor[direction])
                << square.column << square.row << direction << square.allowed.contains(direction);
        }
    }
}

void TestArrows::add()
{
    QFETCH(quint32, column);
    QFETCH(quint32, row);
    QFETCH(int, direction);
    QFETCH(bool, added);

    MainWindow w;
    MainWindowInspector inspect(w);
    selectTile(w, column, row);
    // Taken before the command runs, so the comparison below notices if the command changes the
    // selected square.
    QGraphicsRectItem *square = inspect.sTile();
    // The lookup goes by object name, so renaming an action in the window means changing actionFor
    // too.
    w.findChild<QAction *>(actionFor[direction])->trigger();

    const QList<QGraphicsPolygonItem *> arrows = itemsOfType<QGraphicsPolygonItem>(inspect.scene());
    QCOMPARE(arrows.size(), added ? 1 : 0);
    // An empty board holds 96 items. Counting them all also catches a stray item that is not a
    // polygon.
    QCOMPARE(inspect.scene()->items().size(), added ? 97 : 96);
    // Checks all eight flags: an addition sets its own and no other, and a refusal leaves every
    // one clear.
    for (int other = 0; other < ArrowDirectionCount; ++other)
        QCOMPARE(inspect.arrowFlag(column, row, other), added && other == direction);
    // The square stays selected, and the new arrow is not.
    QCOMPARE(inspect.sTile(), square);
    QCOMPARE(inspect.scene()->selectedItems(), QList<QGraphicsItem *> {square});
    if (!added)
        return;

    // The arrow stands on its square's border and its head reaches into the neighbour.
    QGraphicsPolygonItem *arrow = arrows.first();
    // Maps the ends of the shape to the scene. For Right on d6, at (200, 125) turned by 90, the
    // tip lands on (210, 125) in e6 and the tail on (190, 125) in d6.
    const QPointF tip = arrow->mapToScene(0, -10);
    const QPointF tail = arrow->mapToScene(0, 10);
    const QRectF board(0, 0, 400, 400);
    QVERIFY(board.contains(tip));
    QVERIFY(square->rect().contains(tail));
    QVERIFY(!square->rect().contains(tip));
}

void TestArrows::innerSquareArrows_data()
{
    QTest::addColumn<int>("direction");
    for (int direction = 0; direction < ArrowDirectionCount; ++direction)
        QTest::newRow(actionFor[direction]) << direction;
}

void TestArrows::innerSquareArrows()
{
    QFETCH(int, direction);
    MainWindow w;
    MainWindowInspector inspect(w);
    selectTile(w, 3, 2);
    w.findChild<QAction *>(actionFor[direction])->trigger();

    QGraphicsPolygonItem *arrow = itemsOfType<QGraphicsPolygonItem>(inspect.scene()).value(0);
    QVERIFY(arrow);
    QCOMPARE(arrow->type(), 5);
    QCOMPARE(arrow->polygon(), inspect.arrowShape());
    QCOMPARE(arrow->pos(), onD6[direction].position);
    QCOMPARE(arrow->rotation(), onD6[direction].rotation);
    QCOMPARE(arrow->transformOriginPoint(), QPointF(0, 0));
    // The type is checked apart from the value, because toInt() and toUInt() would convert and
    // hide a change between signed and unsigned.
    QCOMPARE(arrow->data(Board::KeyDirection).typeId(), QMetaType::Int);
    QCOMPARE(arrow->data(Board::KeyDirection).toInt(), direction);
    QCOMPARE(arrow->data(Board::KeyColumn), inspect.sTile()->data(Board::KeyColumn));
    QCOMPARE(arrow->data(Board::KeyColumn).typeId(), QMetaType::UInt);
    QCOMPARE(arrow->data(Board::KeyColumn).toUInt(), 3u);
    QCOMPARE(arrow->data(Board::KeyRow).typeId(), QMetaType::UInt);
    QCOMPARE(arrow->data(Board::KeyRow).toUInt(), 2u);
    QCOMPARE(arrow->brush().style(), Qt::SolidPattern);
    QCOMPARE(arrow->brush().color(), QColor(0, 255, 0));
    QCOMPARE(arrow->pen().style(), Qt::SolidLine);
    QCOMPARE(arrow->pen().color(), QColor(Qt::black));
    QVERIFY(arrow->pen().isCosmetic());
    // Compares the whole set of flags, so an extra one such as ItemIsMovable fails as well.
    QCOMPARE(int(arrow->flags()),
             int(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable));
    QCOMPARE(arrow->zValue(), 0.0);
    QVERIFY(!arrow->parentItem());
    QVERIFY(!arrow->isSelected());
}

void TestArrows::upCommandLines()
{
    MainWindow w;
    DebugLines lines;
    w.addArrowUp();
    QCOMPARE(lines.take(), QStringList());

    // On a8 the command is refused for want of a square above, yet it still writes its first line.
    // The take() after each selection drops whatever selecting wrote.
    selectTile(w, 0, 0);
    lines.take();
    w.addArrowUp();
    QCOMPARE(lines.take(), QStringList({"Add Up arrow"}));

    selectTile(w, 3, 2);
    lines.take();
    w.addArrowUp();
    // The second line comes only when an arrow is really added, so the repeat below gives the
    // first line alone.
    QCOMPARE(lines.take(), QStringList({"Add Up arrow", "Adding..."}));
    w.addArrowUp();
    QCOMPARE(lines.take(), QStringList({"Add Up arrow"}));

    // No other command writes anything.
    for (const char *action : actionFor) {
        // d6 is still selected, so these seven commands do add arrows and their silence is not
        // that of a refusal.
        if (qstrcmp(action, "actionAdd_Arrow_Up") != 0)
            w.findChild<QAction *>(action)->trigger();
    }
    QCOMPARE(lines.take(), QStringList());
}

void TestArrows::noSquareSelected()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    // Placing a piece selects the square first, hence the clearSelection() in each round. The
    // piece stands on tile 19, that is 2 * 8 + 3.
    placePiece(w, 3, 2, 0);
    for (const QString selected : {"nothing", "piece"}) {
        inspect.scene()->clearSelection();
        if (selected == "piece")
            inspect.tiles().at(19).pieceItem->setSelected(true);
        for (const char *action : actionFor)
            w.findChild<QAction *>(action)->trigger();
        QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 0);
    }
}

void TestArrows::oncePerDirection()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    selectTile(w, 3, 2);
    for (const char *action : actionFor)
        w.findChild<QAction *>(action)->trigger();
    // The first pass fills all eight directions, and the second must leave the count unchanged
    // because each flag is already set.
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 8);
    for (const char *action : actionFor)
        w.findChild<QAction *>(action)->trigger();
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 8);

    // Deleting the down arrow lets the down command add it again, and only it.
    QGraphicsPolygonItem *down = nullptr;
    for (QGraphicsPolygonItem *arrow : itemsOfType<QGraphicsPolygonItem>(inspect.scene())) {
        if (arrow->data(Board::KeyDirection).toInt() == ArrowDown)
            down = arrow;
    }
    // deleteSelected() works on the selection, so the arrow must be selected alone. Deletion has
    // to clear the flag too, or the command could never add that arrow again.
    inspect.scene()->clearSelection();
    down->setSelected(true);
    w.deleteSelected();
    QVERIFY(!inspect.arrowFlag(3, 2, ArrowDown));
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 7);

    // The commands need a selected square again. Seven of them are refused, and the down arrow
    // brings the count from 7 back to 8.
    selectTile(w, 3, 2);
    for (const char *action : actionFor)
        w.findChild<QAction *>(action)->trigger();
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 8);
    QVERIFY(inspect.arrowFlag(3, 2, ArrowDown));

    // The neighbour's arrows are its own: d5's up arrow and d6's down arrow share no flag.
    selectTile(w, 3, 3);
    w.addArrowUp();
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect.scene()).size(), 9);
}

void TestArrows::pieceDoesNotBlock()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    // Relies on the square staying selected after the piece is placed, since addArrowLeft() acts
    // on the selected square. Square (4, 4) is tile 36.
    placePiece(w, 4, 4, 3);
    w.addArrowLeft();
    QGraphicsPolygonItem *arrow = itemsOfType<QGraphicsPolygonItem>(inspect.scene()).value(0);
    QVERIFY(arrow);
    // The piece is drawn over the arrow's shaft.
    QVERIFY(inspect.tiles().at(36).pieceItem->zValue() > arrow->zValue());
    // The left arrow sits at (200, 225) with its shaft reaching to x 210, so x 205 is on the
    // shaft. Matching by bounding rectangle ignores transparent pixels of the piece, and
    // descending order puts the topmost item first.
    const QList<QGraphicsItem *> atShaft = inspect.scene()->items(
        QPointF(205, 225), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    QCOMPARE(atShaft.value(0), inspect.tiles().at(36).pieceItem);
    QCOMPARE(atShaft.value(1), arrow);
    QCOMPARE(atShaft.value(2), tileItem(inspect.scene(), 36));
}

// Plain arrow keys give the straight directions, Shift with Left or Right the upward diagonals,
// and Ctrl with them the downward ones.
void TestArrows::keys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("direction");
    const Qt::KeyboardModifiers plain;
    QTest::newRow("Up") << Qt::Key_Up << plain << int(ArrowUp);
    QTest::newRow("Down") << Qt::Key_Down << plain << int(ArrowDown);
    QTest::newRow("Left") << Qt::Key_Left << plain << int(ArrowLeft);
    QTest::newRow("Right") << Qt::Key_Right << plain << int(ArrowRight);
    QTest::newRow("Shift+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << int(ArrowUpLeft);
    QTest::newRow("Shift+Right") << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << int(ArrowUpRight);
    QTest::newRow("Ctrl+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << int(ArrowDownLeft);
    QTest::newRow("Ctrl+Right") << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << int(ArrowDownRight);
}

void TestArrows::keys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, direction);

    MainWindow w;
    MainWindowInspector inspect(w);
    w.show();
    // Key shortcuts act only in an active window, so this wait must come before the key press.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A real click both selects d6 and gives the view the focus, as it would for a user.
    clickScene(w.graphicsView, tileCentre(3, 2));
    QVERIFY(w.graphicsView->hasFocus());
    // With a null widget, Qt Test sends the key to the widget that has the focus. The cast picks
    // the QWidget overload, as a bare nullptr would be ambiguous with the QWindow one.
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);

    const QList<QGraphicsPolygonItem *> arrows = itemsOfType<QGraphicsPolygonItem>(inspect.scene());
    // Exactly one arrow means the key triggered a single command, and it makes the first() calls
    // below valid.
    QCOMPARE(arrows.size(), 1);
    QCOMPARE(arrows.first()->data(Board::KeyDirection).toInt(), direction);
    QCOMPARE(arrows.first()->pos(), onD6[direction].position);
}

// Supplies a main() that creates the QApplication the windows need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestArrows)
#include "tst_arrows.moc"
