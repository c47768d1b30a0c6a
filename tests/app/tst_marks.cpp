// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Marks: the colour for a set of keys, and the marks made on
// the board with the mouse and the board's menu: where they are drawn and in which colour, the
// clicks that still reach the squares and pieces under them, the right click that opens the menu
// on its release, the turned board, the commands that start a new position, and the pictures.
// CTest runs this suite on six offscreen screens, from 100% to 300% (ratios.json).

#include "testsupport.h"

#include <QClipboard>
#include <QGraphicsTextItem>
#include <QTemporaryDir>

#include "board/boardgestures.h"
#include "chess/marks.h"

namespace {

constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;

QList<QGraphicsItem *> marksOfType(QGraphicsScene *scene, int type)
{
    QList<QGraphicsItem *> found;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == type)
            found << item;
    }
    return found;
}

QColor fillOf(const QGraphicsItem *item)
{
    return static_cast<const QAbstractGraphicsShapeItem *>(item)->brush().color();
}

// A mouse drag on the board view from one point of the scene to another, through the points
// between, with a button and keys held, as the user makes it.
void drag(QGraphicsView *view, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
          const QPointF &from, const QPointF &to)
{
    dragOnViewport(view, button, modifiers, view->mapFromScene(from), view->mapFromScene(to));
}

// The colour a picture shows at a point of the scene.
QColor shownAt(QGraphicsView *view, const QImage &picture, const QPointF &scenePoint)
{
    const qreal ratio = view->devicePixelRatioF();
    const QPointF at = (view->mapFromScene(scenePoint) + view->viewport()->pos()) * ratio;
    return picture.pixelColor(at.toPoint());
}

// Every pixel of a picture's square, as the view draws it, close to `colour`.
int pixelsOfSquareNear(QGraphicsView *view, const QImage &picture, quint32 id, const QColor &colour)
{
    const qreal ratio = view->devicePixelRatioF();
    const QRectF tile(Board::TileSize * (id % Board::Columns) + 4,
                      Board::TileSize * (id / Board::Columns) + 4, Board::TileSize - 8,
                      Board::TileSize - 8);
    const QRect pixels =
        QRectF((view->mapFromScene(tile).boundingRect().topLeft() + view->viewport()->pos()) *
                   ratio,
               tile.size() * ratio)
            .toRect();
    int near = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 3 && qAbs(c.green() - colour.green()) <= 3 &&
                qAbs(c.blue() - colour.blue()) <= 3)
                ++near;
        }
    }
    return near;
}

// A mark's colour over a square's colour, as the view blends it.
QColor over(MarkColour colour, int alpha, Qt::GlobalColor under)
{
    const QColor mark = QColor::fromRgb(Board::MarkColours[int(colour)]);
    const QColor base(under);
    const auto blend = [alpha](int top, int bottom) {
        return (top * alpha + bottom * (255 - alpha) + 127) / 255;
    };
    return QColor(blend(mark.red(), base.red()), blend(mark.green(), base.green()),
                  blend(mark.blue(), base.blue()));
}

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void colourForKeys_data();
    void colourForKeys();
    void coloursApart();
    void dragDrawsArrow_data();
    void dragDrawsArrow();
    void dragDrawsNothing_data();
    void dragDrawsNothing();
    void clickColoursSquare_data();
    void clickColoursSquare();
    void clicksReachWhatIsUnder();
    void rightClickOpensMenu();
    void menuEntries();
    void turnedBoard();
    void newPositionClears();
    void pictures_data();
    void pictures();

private:
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    QGraphicsView *view() const { return w->graphicsView; }
    QGraphicsScene *scene() const { return inspect().scene(); }

    std::unique_ptr<MainWindow> w;
};

void TestMarks::init()
{
    w = showOnScreen(1);
    QVERIFY(w);
}

void TestMarks::colourForKeys_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<MarkColour>("colour");
    QTest::newRow("none") << Qt::KeyboardModifiers() << MarkColour::Green;
    QTest::newRow("Shift") << Shift << MarkColour::Red;
    QTest::newRow("Ctrl") << Ctrl << MarkColour::Yellow;
    QTest::newRow("Shift and Ctrl") << (Shift | Ctrl) << MarkColour::Blue;
    // Alt starts the left button's gesture and picks no colour.
    QTest::newRow("Alt") << Alt << MarkColour::Green;
    QTest::newRow("Alt and Shift") << (Alt | Shift) << MarkColour::Red;
    QTest::newRow("Alt and Ctrl") << (Alt | Ctrl) << MarkColour::Yellow;
    QTest::newRow("all three") << (Alt | Shift | Ctrl) << MarkColour::Blue;
}

void TestMarks::colourForKeys()
{
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(MarkColour, colour);
    QCOMPARE(BoardGestures::markColourFor(keys), colour);
}

void TestMarks::coloursApart()
{
    // Told apart in colour and in grey, tinted over light and dark squares alike, and from the
    // bright green of the arrow-key arrows.
    constexpr int fewestGreys = 25;
    for (const Qt::GlobalColor under : {Board::LightSquare, Board::DarkSquare}) {
        QList<int> greys;
        for (int colour = 0; colour < MarkColourCount; ++colour)
            greys << qGray(over(MarkColour(colour), Board::MarkSquareAlpha, under).rgb());
        greys << qGray(QColor(under).rgb());
        std::sort(greys.begin(), greys.end());
        for (int i = 1; i < greys.size(); ++i)
            QVERIFY2(greys.at(i) - greys.at(i - 1) >= fewestGreys,
                     qPrintable(QString::number(greys.at(i))));
    }
    for (int colour = 0; colour < MarkColourCount; ++colour)
        QVERIFY(QColor::fromRgb(Board::MarkColours[colour]) != QColor(Board::ArrowColour));
}

void TestMarks::dragDrawsArrow_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<MarkColour>("colour");
    const struct
    {
        const char *name;
        Qt::KeyboardModifiers keys;
        MarkColour colour;
    } colours[] = {{"green", {}, MarkColour::Green},
                   {"red", Shift, MarkColour::Red},
                   {"yellow", Ctrl, MarkColour::Yellow},
                   {"blue", Shift | Ctrl, MarkColour::Blue}};
    for (const qreal ratio : screenRatios) {
        for (const auto &c : colours) {
            for (const bool alt : {false, true}) {
                QTest::addRow("%g, %s, %s", ratio, alt ? "Alt and left" : "right", c.name)
                    << ratio << alt << c.keys << c.colour;
            }
        }
    }
}

void TestMarks::dragDrawsArrow()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, alt);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(MarkColour, colour);
    w = showOnScreen(ratio);
    QVERIFY(w);
    placePiece(*w, 6, 7, 9); // a white knight on g1
    selectTile(*w, 0, 0);

    // A knight's jump, g1 to f3: no selection change, no debug line, no item taken.
    DebugLines lines;
    drag(view(), alt ? Qt::LeftButton : Qt::RightButton, keys | (alt ? Alt : Qt::NoModifier),
         tileCentre(6, 7), tileCentre(5, 5));
    const QStringList written = lines.take();
    // A right press on the board clears the selection as any right click did, but with Ctrl,
    // which keeps a selection as it adds to it.
    const bool cleared = !alt && !(keys & Ctrl);
    QCOMPARE(written, cleared ? QStringList {QStringLiteral("Selection changed")} : QStringList());
    QCOMPARE(inspect().recordsSet(), cleared ? 0 : 1);

    const QList<QGraphicsItem *> arrows = marksOfType(scene(), Board::MarkArrowType);
    QCOMPARE(arrows.size(), 1);
    QGraphicsItem *arrow = arrows.first();
    QCOMPARE(fillOf(arrow).rgb(), Board::MarkColours[int(colour)]);
    QVERIFY(fillOf(arrow).alpha() < 255);
    QVERIFY(arrow->zValue() > Board::PieceZValue);
    QVERIFY(!(arrow->flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(arrow->acceptedMouseButtons(), Qt::NoButton);
    // From the middle of g1 to near the middle of f3, along the line between them.
    const QPainterPath shape = arrow->shape();
    const QLineF line(tileCentre(6, 7), tileCentre(5, 5));
    QVERIFY(shape.contains(line.pointAt(0.02)));
    QVERIFY(shape.contains(line.pointAt(0.5)));
    QVERIFY(!shape.contains(line.pointAt(-0.02)));
    const QPointF nearEnd = line.pointAt(1 - (Board::MarkArrowShortOfMiddle + 2) / line.length());
    QVERIFY(shape.contains(nearEnd));
    QVERIFY(!shape.contains(tileCentre(5, 5)));
    QVERIFY(!shape.contains(tileCentre(6, 6)));
    QVERIFY(!shape.contains(tileCentre(5, 6)));

    // Drawn on the screen over the knight, in its colour, smoothed.
    const QImage picture = view()->grab().toImage();
    // On g2, a light square, clear of the squares' outlines.
    const QColor seen = shownAt(view(), picture, line.pointAt(0.4));
    const QColor expected = over(colour, Board::MarkArrowAlpha, Board::LightSquare);
    QVERIFY2(qAbs(seen.red() - expected.red()) <= 40 &&
                 qAbs(seen.green() - expected.green()) <= 40 &&
                 qAbs(seen.blue() - expected.blue()) <= 40,
             qPrintable(seen.name() + u' ' + expected.name()));

    // The same drag again takes it off; in another colour it recolours it.
    drag(view(), Qt::RightButton, keys, tileCentre(6, 7), tileCentre(5, 5));
    QVERIFY(marksOfType(scene(), Board::MarkArrowType).isEmpty());
    drag(view(), Qt::RightButton, keys, tileCentre(6, 7), tileCentre(5, 5));
    drag(view(), Qt::RightButton, colour == MarkColour::Green ? Shift : Qt::NoModifier,
         tileCentre(6, 7), tileCentre(5, 5));
    const QList<QGraphicsItem *> recoloured = marksOfType(scene(), Board::MarkArrowType);
    QCOMPARE(recoloured.size(), 1);
    QVERIFY(fillOf(recoloured.first()).rgb() != Board::MarkColours[int(colour)]);
    // The other way round is another arrow.
    drag(view(), Qt::RightButton, keys, tileCentre(5, 5), tileCentre(6, 7));
    QCOMPARE(marksOfType(scene(), Board::MarkArrowType).size(), 2);
}

void TestMarks::dragDrawsNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    const QPointF beside(Board::SceneSize + 15, 100);
    QTest::newRow("right, back to its square")
        << Qt::RightButton << Qt::KeyboardModifiers() << tileCentre(4, 6) << tileCentre(4, 6);
    QTest::newRow("right, off the board")
        << Qt::RightButton << Qt::KeyboardModifiers() << tileCentre(4, 6) << beside;
    QTest::newRow("right, from beside the board")
        << Qt::RightButton << Qt::KeyboardModifiers() << beside << tileCentre(4, 6);
    QTest::newRow("Alt, off the board") << Qt::LeftButton << Alt << tileCentre(4, 6) << beside;
    QTest::newRow("Alt, from beside the board")
        << Qt::LeftButton << Alt << beside << tileCentre(4, 6);
}

void TestMarks::dragDrawsNothing()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    // No mark and no menu; a drag that went back to its square went to another on its way.
    const QPointF away = tileCentre(4, 4);
    const int menus = handleModals(
        [&] {
            if (from == to) {
                QWidget *viewport = view()->viewport();
                QTest::mousePress(viewport, button, keys, view()->mapFromScene(from));
                for (const QPointF &at : {away, from}) {
                    const QPoint p = view()->mapFromScene(at);
                    QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton,
                                     button, keys);
                    QApplication::sendEvent(viewport, &move);
                }
                QTest::mouseRelease(viewport, button, keys, view()->mapFromScene(to));
            } else {
                drag(view(), button, keys, from, to);
            }
        },
        {}, 500);
    QCOMPARE(menus, 0);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(marksOfType(scene(), Board::MarkArrowType).size(), 0);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).size(), 0);
    QVERIFY(!w->hasMarks());
}

void TestMarks::clickColoursSquare_data() { addRatioRows(); }

void TestMarks::clickColoursSquare()
{
    QFETCH(qreal, ratio);
    w = showOnScreen(ratio);
    QVERIFY(w);
    placePiece(*w, 3, 3, 1); // a black queen on d5
    selectTile(*w, 0, 0);

    // Alt and a click, with each set of keys, on a light square (d5) and a dark one (e5): the
    // whole square tinted, under the piece. Nothing is selected and nothing written.
    const struct
    {
        Qt::KeyboardModifiers keys;
        MarkColour colour;
    } colours[] = {{{}, MarkColour::Green},
                   {Shift, MarkColour::Red},
                   {Ctrl, MarkColour::Yellow},
                   {Shift | Ctrl, MarkColour::Blue}};
    for (const auto &c : colours) {
        DebugLines lines;
        clickScene(view(), tileCentre(3, 3), Alt | c.keys);
        clickScene(view(), tileCentre(4, 3), Alt | c.keys);
        QCOMPARE(lines.take(), QStringList());
        QCOMPARE(inspect().sTile(), tileItem(scene(), 0));
        const QList<QGraphicsItem *> squares = marksOfType(scene(), Board::MarkSquareType);
        QCOMPARE(squares.size(), 2);
        for (const QGraphicsItem *mark : squares) {
            QCOMPARE(fillOf(mark).rgb(), Board::MarkColours[int(c.colour)]);
            QVERIFY(mark->zValue() > 0 && mark->zValue() < Board::PieceZValue);
            QVERIFY(!(mark->flags() & QGraphicsItem::ItemIsSelectable));
        }
        const QImage picture = view()->grab().toImage();
        const qreal inner = (Board::TileSize - 8) * ratio;
        for (const auto &[column, under] :
             {std::pair {3u, Board::LightSquare}, std::pair {4u, Board::DarkSquare}}) {
            const int tinted = pixelsOfSquareNear(view(), picture, Board::tileId(column, 3),
                                                  over(c.colour, Board::MarkSquareAlpha, under));
            // The queen covers part of d5; the rest of both squares is tinted.
            QVERIFY2(tinted > inner * inner * (column == 3 ? 0.3 : 0.95),
                     qPrintable(QString::number(tinted)));
        }
        // The queen is drawn over the tint: her body keeps its own dark grey.
        QVERIFY(pixelsOfSquareNear(view(), picture, Board::tileId(3, 3), QColor(30, 30, 30)) >
                100 * ratio * ratio);
    }
    // The same click again takes the colour off.
    clickScene(view(), tileCentre(3, 3), Alt | Shift | Ctrl);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).size(), 1);
}

void TestMarks::clicksReachWhatIsUnder()
{
    // A piece under an arrow mark, a square under a coloured square, and an arrow-key arrow under
    // both: a left click selects them, with the debug lines they always wrote.
    placePiece(*w, 4, 6, 11); // a white pawn on e2
    selectTile(*w, 3, 4);
    w->addArrowRight(); // the arrow-key arrow from d4 to e4
    drag(view(), Qt::RightButton, {}, tileCentre(4, 6), tileCentre(4, 4)); // e2 to e4
    clickScene(view(), tileCentre(4, 4), Alt); // e4 coloured
    clickScene(view(), tileCentre(3, 4), Alt); // d4 coloured
    QCOMPARE(marksOfType(scene(), Board::MarkArrowType).size(), 1);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).size(), 2);

    DebugLines lines;
    clickScene(view(), tileCentre(4, 6) + QPointF(0, 5));
    QCOMPARE(
        lines.take(),
        (QStringList {QStringLiteral("Selection changed"), QStringLiteral("Piece selected.")}));
    QVERIFY(inspect().sPiece());
    clickScene(view(), tileCentre(4, 4) + QPointF(10, 0));
    QCOMPARE(
        lines.take(),
        (QStringList {QStringLiteral("Selection changed"), QStringLiteral("Selected Tile ID 36")}));
    clickScene(view(), QPointF(Board::TileSize * 4 + 1, Board::TileSize * 4 + 25));
    QCOMPARE(lines.take(),
             (QStringList {QStringLiteral("Selection changed"), QStringLiteral("Arrow selected")}));
    // Delete takes the selected arrow-key arrow; marks stay.
    QTest::keyClick(view()->viewport(), Qt::Key_Delete);
    QCOMPARE(
        lines.take(),
        (QStringList {QStringLiteral("deleteSelected() called"), QStringLiteral("sArrow selected"),
                      QStringLiteral("Selection changed")}));
    QCOMPARE(marksOfType(scene(), Board::MarkArrowType).size(), 1);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).size(), 2);
}

void TestMarks::rightClickOpensMenu()
{
    // The menu opens on the release, once no drag happened; the press has cleared the selection.
    selectTile(*w, 2, 2);
    QWidget *viewport = view()->viewport();
    const QPoint at = view()->mapFromScene(tileCentre(5, 5));
    DebugLines lines;
    bool openOnPress = false;
    QVERIFY(handleMenu(
        [&] {
            QTest::mousePress(viewport, Qt::RightButton, {}, at);
            openOnPress = QApplication::activePopupWidget();
            // The toolkit's own request from the mouse, as some platforms send it on the press,
            // opens nothing.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
            openOnPress = openOnPress || QApplication::activePopupWidget();
            QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        },
        [](QMenu *menu) { menu->close(); }));
    QVERIFY(!openOnPress);
    QCOMPARE(lines.take(), QStringList {QStringLiteral("Selection changed")});
    QCOMPARE(inspect().recordsSet(), 0);

    // Beside the board too, without Mark Square's colours.
    QList<MenuEntry> menu = useBoardMenu(*w, {}, QPointF(Board::SceneSize + 12, 200));
    QVERIFY(!menu.isEmpty());
    for (const MenuEntry &entry : menu) {
        if (entry.text == "Mark Square")
            QVERIFY(!entry.enabled);
    }

    // From the keyboard, for the selected square.
    selectTile(*w, 3, 3);
    QVERIFY(handleMenu(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                    view()->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(view(), &event);
        },
        [](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->menu() && action->text() == u"Mark Square") {
                    action->menu()->actions().at(1)->trigger(); // red
                }
            }
            menu->close();
        }));
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).size(), 1);
    QCOMPARE(fillOf(marksOfType(scene(), Board::MarkSquareType).first()).rgb(),
             Board::MarkColours[int(MarkColour::Red)]);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).first()->shape().boundingRect(),
             QRectF(150, 150, 50, 50));
}

void TestMarks::menuEntries()
{
    // Mark Square: the four colours for the square clicked, its own colour checked. Clear Marks,
    // enabled while there are marks.
    QStringList colours;
    QList<bool> checked;
    bool clearEnabled = true;
    const auto look = [&](const QPointF &at, const QString &choose) {
        colours.clear();
        checked.clear();
        handleMenu([&] { rightClickScene(view(), at); },
                   [&](QMenu *menu) {
                       for (QAction *action : menu->actions()) {
                           if (action->text() == "Clear Marks")
                               clearEnabled = action->isEnabled();
                           // The Game, Files and Style submenus are the others.
                           if (!action->menu() || action->text() == u"Game" ||
                               action->text() == u"Files" || action->text() == u"Style")
                               continue;
                           QCOMPARE(action->text(), QStringLiteral("Mark Square"));
                           for (QAction *colour : action->menu()->actions()) {
                               colours << colour->text().section(u'\t', 0, 0);
                               checked << colour->isChecked();
                               if (colour->text().startsWith(choose) && !choose.isEmpty())
                                   colour->trigger();
                           }
                       }
                       menu->close();
                   });
    };
    look(tileCentre(1, 6), "Yellow");
    QCOMPARE(colours, (QStringList {"Green", "Red", "Yellow", "Blue"}));
    QCOMPARE(checked, (QList<bool> {false, false, false, false}));
    QVERIFY(!clearEnabled);
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).first()->shape().boundingRect(),
             QRectF(50, 300, 50, 50));
    look(tileCentre(1, 6), "Blue");
    QCOMPARE(checked, (QList<bool> {false, false, true, false}));
    QVERIFY(clearEnabled);
    look(tileCentre(1, 6), "Blue"); // the same again: off
    QCOMPARE(checked, (QList<bool> {false, false, false, true}));
    QVERIFY(marksOfType(scene(), Board::MarkSquareType).isEmpty());

    // Clear Marks takes off every mark, and nothing else.
    placePiece(*w, 0, 0, 0);
    selectTile(*w, 2, 2);
    w->addArrowDown();
    clickScene(view(), tileCentre(5, 5), Alt);
    drag(view(), Qt::RightButton, Shift, tileCentre(0, 0), tileCentre(7, 7));
    QVERIFY(w->hasMarks());
    const int items = int(scene()->items().size());
    useBoardMenu(*w, QStringLiteral("Clear Marks"));
    QVERIFY(!w->hasMarks());
    QCOMPARE(int(scene()->items().size()), items - 2);
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(scene()).size(), 1);
    QCOMPARE(itemsOfType<QGraphicsPixmapItem>(scene()).size(), 1);
}

void TestMarks::turnedBoard()
{
    // Marks stay on their squares: an arrow from e2 to e4 still runs from e2 to e4, drawn up
    // the screen from White's side and down it from Black's.
    w->actFlipBoard();
    drag(view(), Qt::RightButton, {}, tileCentre(4, 6), tileCentre(4, 4));
    clickScene(view(), tileCentre(3, 3), Alt);
    const QList<QGraphicsItem *> arrows = marksOfType(scene(), Board::MarkArrowType);
    QCOMPARE(arrows.size(), 1);
    QVERIFY(arrows.first()->shape().contains(tileCentre(4, 6) + QPointF(0, -2)));
    QVERIFY(arrows.first()->shape().contains(tileCentre(4, 5)));
    QVERIFY(!arrows.first()->shape().contains(tileCentre(4, 6) + QPointF(0, 2)));
    QCOMPARE(marksOfType(scene(), Board::MarkSquareType).first()->shape().boundingRect(),
             QRectF(150, 150, 50, 50));
    const QPoint e2 = view()->mapFromScene(tileCentre(4, 6));
    const QPoint e4 = view()->mapFromScene(tileCentre(4, 4));
    QVERIFY(e4.y() > e2.y());
    // On the screen too: the shaft between e2 and e4 is green over the board.
    const QImage turned = view()->grab().toImage();
    const QColor shaft = shownAt(view(), turned, tileCentre(4, 5));
    QVERIFY2(shaft.green() > shaft.red() + 40 && shaft.green() > shaft.blue() + 40,
             qPrintable(shaft.name()));

    w->actFlipBoard();
    QVERIFY(view()->mapFromScene(tileCentre(4, 4)).y() <
            view()->mapFromScene(tileCentre(4, 6)).y());
    QCOMPARE(marksOfType(scene(), Board::MarkArrowType).size(), 1);
}

void TestMarks::newPositionClears()
{
    const QList<std::function<void()>> commands = {
        [&] { w->actionNew_board->trigger(); },
        [&] { w->actionReset->trigger(); },
        [&] {
            QGuiApplication::clipboard()->setText(QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"));
            QTest::keySequence(w.get(), QKeySequence::Paste);
        },
    };
    for (const auto &command : commands) {
        drag(view(), Qt::RightButton, Ctrl, tileCentre(1, 1), tileCentre(6, 6));
        clickScene(view(), tileCentre(2, 2), Alt);
        QVERIFY(w->hasMarks());
        command();
        QVERIFY(!w->hasMarks());
        QVERIFY(marksOfType(scene(), Board::MarkArrowType).isEmpty());
        QVERIFY(marksOfType(scene(), Board::MarkSquareType).isEmpty());
    }
    // Delete does not touch marks, nor does a refused paste.
    drag(view(), Qt::RightButton, {}, tileCentre(1, 1), tileCentre(6, 6));
    selectTile(*w, 1, 1);
    QTest::keyClick(view()->viewport(), Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QStringLiteral("no position"));
    BoxSeen warning;
    handleModal([&] { w->actPastePosition(); }, answerBox(&warning));
    QVERIFY(w->hasMarks());
}

void TestMarks::pictures_data() { addRatioRows(); }

void TestMarks::pictures()
{
    // Save Screenshot and Copy Picture show the marks as the screen does.
    QFETCH(qreal, ratio);
    w = showOnScreen(ratio);
    QVERIFY(w);
    const QImage plain = rgb(view()->grab().toImage());
    drag(view(), Qt::RightButton, Shift, tileCentre(6, 7), tileCentre(5, 5));
    clickScene(view(), tileCentre(3, 3), Alt | Ctrl);
    const QImage screen = rgb(view()->grab().toImage());
    QVERIFY(screen != plain);

    w->actCopyPicture();
    QImage copied = rgb(QGuiApplication::clipboard()->image());
    QTemporaryDir folder;
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(folder.filePath("board.png"))}),
             1);
    QImage saved = rgb(QImage(folder.filePath("board.png")));
    QImage shown = screen;
    for (QImage *image : {&copied, &saved, &shown})
        image->setDevicePixelRatio(1);
    QCOMPARE(copied, shown);
    QCOMPARE(saved, shown);
    QCOMPARE(shownAt(view(), screen, tileCentre(3, 3)).rgb(),
             over(MarkColour::Yellow, Board::MarkSquareAlpha, Board::LightSquare).rgb());
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
