// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Flip Board: the board seen from Black's side. Where squares, pieces, labels and arrows are
// drawn, the picture, the arrow keys, and the side kept through the other commands. CTest runs
// this suite on six offscreen screens, from 100% to 300% (ratios.json).

#include "testsupport.h"

#include <QClipboard>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

QRectF tileRect(quint32 column, quint32 row)
{
    return QRectF(Board::TileSize * column, Board::TileSize * row, Board::TileSize,
                  Board::TileSize);
}

// The square drawn where the view shows `id`'s mirror image: h1 for a8, and so on.
quint32 turnedId(quint32 id) { return Board::TileCount - 1 - id; }

// A scene rectangle as the view draws it, in the viewport's coordinates.
QRectF drawnAt(QGraphicsView *view, const QRectF &sceneRect)
{
    return view->viewportTransform().mapRect(sceneRect);
}

// Where an item is drawn, in the viewport's coordinates: a label's text box, a piece's image.
QRectF drawnAt(QGraphicsView *view, const QGraphicsItem *item)
{
    const auto *piece = qgraphicsitem_cast<const QGraphicsPixmapItem *>(item);
    return item->deviceTransform(view->viewportTransform())
        .mapRect(piece ? QRectF(piece->offset(), piece->pixmap().size()) : item->boundingRect());
}

// Whether an item is drawn upright: neither turned nor mirrored on the screen.
bool upright(QGraphicsView *view, const QGraphicsItem *item)
{
    const QTransform drawn = item->deviceTransform(view->viewportTransform());
    return drawn.m11() > 0 && drawn.m22() > 0 && qFuzzyIsNull(drawn.m12()) &&
        qFuzzyIsNull(drawn.m21());
}

bool seenFromBlack(const MainWindow &window)
{
    return window.graphicsView->transform() == QTransform().rotate(180);
}

// A viewport rectangle in the device pixels of a picture of the whole view.
QRect devicePixels(QGraphicsView *view, const QRectF &inViewport)
{
    const qreal ratio = view->devicePixelRatioF();
    return QRectF(inViewport.topLeft() * ratio + view->viewport()->pos() * ratio,
                  inViewport.size() * ratio)
        .toAlignedRect();
}

// The artwork of a piece as it stands on a square of that colour, at a pixel ratio.
QImage pieceOnSquare(const QString &path, Qt::GlobalColor square, qreal ratio)
{
    const QImage piece = artwork(path, ratio);
    QImage expected(piece.size(), QImage::Format_RGB32);
    expected.fill(square);
    QPainter painter(&expected);
    painter.drawImage(0, 0, piece);
    return expected;
}

// Whether `picture` shows `part` with its top-left corner within a pixel of `at`, the same pixels
// when `exact`, or else a close likeness. At 125% and 175% the view's own place is off the half
// pixel grid (its frame is one unit wide), and its images are resampled as much from White's side
// as from Black's.
bool showsNear(const QImage &picture, const QImage &part, const QPoint &at, bool exact)
{
    const QImage expected = rgb(part);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QImage shown = rgb(picture.copy(QRect(at + QPoint(dx, dy), part.size())));
            if (shown == expected)
                return true;
            if (exact)
                continue;
            qint64 difference = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                    difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                        qAbs(qBlue(a) - qBlue(b));
                }
            }
            // On average less than a twentieth of the full range per pixel.
            if (difference < qint64(shown.width()) * shown.height() * 3 * 255 / 20)
                return true;
        }
    }
    return false;
}

// The eight arrow keys and the way each points on the screen, in the order of the direction
// codes.
struct ArrowKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int dx, dy;
};
const ArrowKey keysOfArrows[] = {
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, -1, -1},
    {"Up", Qt::Key_Up, Qt::NoModifier, 0, -1},
    {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 1, -1},
    {"Right", Qt::Key_Right, Qt::NoModifier, 1, 0},
    {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, 1, 1},
    {"Down", Qt::Key_Down, Qt::NoModifier, 0, 1},
    {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, -1, 1},
    {"Left", Qt::Key_Left, Qt::NoModifier, -1, 0},
};

} // namespace

class TestFlip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawn_data();
    void drawn();
    void picture_data();
    void picture();
    void arrowKeys_data();
    void arrowKeys();
    void turnAddTurnBack();
    void deleteOnTurnedBoard();
    void sideKept_data();
    void sideKept();
    void keyAndMenu();

private:
    void ratios();
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    QGraphicsView *view() const { return w->graphicsView; }
    QList<QRectF> squaresDrawn() const;

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> w;
};

void TestFlip::init()
{
    QVERIFY2(screenOfRatio(3), "run by CTest, on the screens of ratios.json");
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
}

void TestFlip::cleanup()
{
    w.reset();
    QDir::setCurrent(QDir::tempPath());
    folder.reset();
}

void TestFlip::ratios()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : screenRatios)
        QTest::addRow("%g", ratio) << ratio;
}

QList<QRectF> TestFlip::squaresDrawn() const
{
    QList<QRectF> drawn;
    for (quint32 id = 0; id < Board::TileCount; ++id)
        drawn << drawnAt(view(), tileRect(id % Board::Columns, id / Board::Columns));
    return drawn;
}

void TestFlip::drawn_data() { ratios(); }

void TestFlip::drawn()
{
    QFETCH(qreal, ratio);
    w = showOnScreen(ratio);
    QVERIFY(w);
    const QList<QGraphicsPixmapItem *> pieces = {placePiece(*w, 4, 4, 9), placePiece(*w, 0, 0, 1),
                                                 placePiece(*w, 7, 7, 6)};
    const QList<QRectF> white = squaresDrawn();

    w->actFlipBoard();
    QVERIFY(seenFromBlack(*w));

    // Each square stands where its mirror image stood: h1 at the top left, a8 at the bottom
    // right. The squares keep their colours with their IDs.
    const QList<QRectF> black = squaresDrawn();
    for (quint32 id = 0; id < Board::TileCount; ++id)
        QCOMPARE(black.at(id), white.at(turnedId(id)));
    QCOMPARE(tileItem(inspect().scene(), 56)->brush().color(), QColor(Qt::gray)); // a1, dark
    QCOMPARE(tileItem(inspect().scene(), 63)->brush().color(), QColor(Qt::white)); // h1, light

    // Pieces upright on their squares, with the same margin as from White's side.
    for (const QGraphicsPixmapItem *piece : pieces) {
        const quint32 id = piece->data(Board::KeyTileId).toUInt();
        QVERIFY(upright(view(), piece));
        QCOMPARE(drawnAt(view(), piece),
                 black.at(id).adjusted(Board::PieceMargin, Board::PieceMargin,
                                       -qreal(Board::PieceMargin), -qreal(Board::PieceMargin)));
    }

    // Labels upright, beside their rank or file: ranks 1 to 8 from the top, files h to a from the
    // left, outside the board; each rank and file has a label inside the view.
    const QRectF board = drawnAt(view(), QRectF(0, 0, Board::SceneSize, Board::SceneSize));
    const QRectF viewport = view()->viewport()->rect();
    const QList<QGraphicsTextItem *> labels = itemsOfType<QGraphicsTextItem>(inspect().scene());
    QCOMPARE(labels.size(), 32);
    QMap<QString, int> seen;
    for (const QGraphicsTextItem *label : labels) {
        QVERIFY(upright(view(), label));
        const QString text = label->toPlainText();
        const QPointF centre = drawnAt(view(), label).center();
        if (text.at(0).isDigit()) {
            // Rank n is the (n - 1)th row from the top.
            const QRectF row = black.at(Board::tileId(0, Board::Rows - text.toUInt()));
            QVERIFY2(centre.y() > row.top() && centre.y() < row.bottom(), qPrintable(text));
            QVERIFY2(centre.x() < board.left() || centre.x() > board.right(), qPrintable(text));
        } else {
            const QRectF column = black.at(Board::tileId(text.at(0).unicode() - u'a', 0));
            QVERIFY2(centre.x() > column.left() && centre.x() < column.right(), qPrintable(text));
            QVERIFY2(centre.y() < board.top() || centre.y() > board.bottom(), qPrintable(text));
        }
        if (viewport.contains(centre))
            ++seen[text];
    }
    QCOMPARE(seen.size(), 16);
}

void TestFlip::picture_data() { ratios(); }

void TestFlip::picture()
{
    // The turned picture is the picture from White's side turned around, with the pieces and
    // labels upright.
    QFETCH(qreal, ratio);
    w = showOnScreen(ratio);
    QVERIFY(w);
    const QGraphicsPixmapItem *knight = placePiece(*w, 4, 4, 9); // e4, a light square
    const QGraphicsPixmapItem *queen = placePiece(*w, 0, 0, 1); // a8, light too
    selectTile(*w, 3, 3);
    w->addArrowUp();
    w->addArrowRight();
    w->addArrowDownLeft();
    const auto save = [&](const QString &name) {
        const QString chosen = folder->filePath(name);
        if (handleModals([&] { w->actionSave_Screenshot->trigger(); }, {chooseFile(chosen)}) != 1)
            return QImage();
        return rgb(QImage(chosen));
    };
    const QImage white = save("white.png");
    // Each label's text, within the margins of its box.
    const QList<QGraphicsTextItem *> labels = itemsOfType<QGraphicsTextItem>(inspect().scene());
    const auto textAt = [&](const QGraphicsTextItem *label) {
        const qreal margin = label->document()->documentMargin();
        const QRectF box = drawnAt(view(), label).adjusted(margin, margin, -margin, -margin);
        return devicePixels(view(), box);
    };
    QMap<const QGraphicsItem *, QRect> labelsFromWhite;
    for (const QGraphicsTextItem *label : labels)
        labelsFromWhite[label] = textAt(label);

    w->actFlipBoard();
    const QImage black = save("black.png");
    QCOMPARE(black.size(), white.size());
    QCOMPARE(black.size(), QSize(450, 450) * ratio);
    const QImage turned = white.mirrored(true, true);

    // The board's pixels: squares and arrows. Hairline outlines fall on the other side of their
    // line once turned, a device pixel away, and the arrows' slanted edges step a pixel or two
    // apart; apart from them the pixels are the same.
    const QRect board = devicePixels(view(), drawnAt(view(), QRectF(0, 0, 400, 400)));
    QList<QRect> piecesDrawn;
    for (const QGraphicsPixmapItem *piece : {knight, queen})
        piecesDrawn << devicePixels(view(), drawnAt(view(), piece)).adjusted(-1, -1, 1, 1);
    int exact = 0, onBoard = 0;
    for (int y = board.top(); y <= board.bottom(); ++y) {
        for (int x = board.left(); x <= board.right(); ++x) {
            if (std::any_of(piecesDrawn.begin(), piecesDrawn.end(),
                            [&](const QRect &r) { return r.contains(x, y); }))
                continue;
            ++onBoard;
            if (black.pixel(x, y) == turned.pixel(x, y)) {
                ++exact;
                continue;
            }
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy) {
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = turned.valid(x + dx, y + dy) &&
                        black.pixel(x, y) == turned.pixel(x + dx, y + dy);
            }
            QVERIFY2(near, qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
    // Only the outlines differ: the eighteen lines across the board, two pixels wide where they
    // differ, and the arrows'.
    QVERIFY2(onBoard - exact < 2 * 20 * board.width(),
             qPrintable(QString::number(onBoard - exact)));

    // The pieces: their artwork, upright, on the squares where the view shows them.
    for (const QGraphicsPixmapItem *piece : {knight, queen}) {
        const QRect at = devicePixels(view(), drawnAt(view(), piece));
        const QString path = inspect().pieceNames().at(
            inspect().tiles().at(piece->data(Board::KeyTileId).toUInt()).pieceType);
        QVERIFY2(showsNear(black, pieceOnSquare(path, Qt::white, ratio), at.topLeft(),
                           qFuzzyCompare(ratio * 2, qRound(ratio * 2))),
                 qPrintable(path));
    }
    // The labels: each drawn as from White's side, upright, in its place on the turned board.
    // Those that the view shows on both sides are compared: the ranks' and files' labels that
    // stand left and above the board from White's side, right and below from Black's. Between
    // whole ratios text lands between pixels and is drawn anew for each place: where the labels
    // stand is checked for every ratio by drawn().
    if (ratio != qRound(ratio))
        return;
    const QRect shown = devicePixels(view(), view()->viewport()->rect());
    int compared = 0;
    for (const QGraphicsTextItem *label : labels) {
        const QRect from = labelsFromWhite.value(label);
        const QRect to = textAt(label);
        if (!shown.contains(from) || !shown.contains(to))
            continue;
        ++compared;
        QVERIFY2(showsNear(black, white.copy(from), to.topLeft(), true),
                 qPrintable(label->toPlainText()));
    }
    QCOMPARE(compared, 16);
}

void TestFlip::arrowKeys_data()
{
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");
    QTest::addColumn<int>("key");
    // The screen's top-left square (h1), bottom-right (a8), and e4, which takes all eight.
    const struct
    {
        const char *name;
        quint32 column, row;
    } squares[] = {{"h1", 7, 7}, {"a8", 0, 0}, {"e4", 4, 4}};
    for (const auto &square : squares) {
        for (int key = 0; key < ArrowDirectionCount; ++key)
            QTest::addRow("%s %s", square.name, keysOfArrows[key].name)
                << square.column << square.row << key;
    }
}

void TestFlip::arrowKeys()
{
    // On the turned board each key adds the arrow that points its way on the screen, into the
    // square drawn there, and none that would point off the board as it is drawn.
    QFETCH(quint32, column);
    QFETCH(quint32, row);
    QFETCH(int, key);
    const ArrowKey &pressed = keysOfArrows[key];
    w = showOnScreen(1);
    QVERIFY(w);
    w->actFlipBoard();
    selectTile(*w, column, row);
    view()->setFocus();

    // Turned around, a step right on the screen is a step left on the board.
    const int toColumn = int(column) - pressed.dx;
    const int toRow = int(row) - pressed.dy;
    const bool onBoard = toColumn >= 0 && toColumn < 8 && toRow >= 0 && toRow < 8;

    DebugLines lines;
    QTest::keyClick(view(), pressed.key, pressed.modifiers);
    QStringList expectedLines;
    if (pressed.key == Qt::Key_Up && !pressed.modifiers)
        expectedLines << "Add Up arrow" << (onBoard ? QStringList {"Adding..."} : QStringList());
    QCOMPARE(lines.take(), expectedLines);

    const QList<QGraphicsPolygonItem *> arrows =
        itemsOfType<QGraphicsPolygonItem>(inspect().scene());
    if (!onBoard) {
        QVERIFY(arrows.isEmpty());
        return;
    }
    QCOMPARE(arrows.size(), 1);
    const QGraphicsPolygonItem *arrow = arrows.first();
    // Its tip lies in the neighbouring square, the way the key points on the screen.
    const QPointF tip = arrow->mapToScene(arrow->polygon().first());
    QCOMPARE(quint32(tip.x()) / Board::TileSize, quint32(toColumn));
    QCOMPARE(quint32(tip.y()) / Board::TileSize, quint32(toRow));
    const QPointF onScreen =
        view()->mapFromScene(tip) - view()->mapFromScene(tileCentre(column, row));
    QCOMPARE(onScreen.x() > 0 ? 1 : onScreen.x() < 0 ? -1 : 0, pressed.dx);
    QCOMPARE(onScreen.y() > 0 ? 1 : onScreen.y() < 0 ? -1 : 0, pressed.dy);
    // It is stored by its direction on the board.
    const int direction = arrow->data(Board::KeyDirection).toInt();
    QVERIFY(inspect().arrowFlag(column, row, direction));
    QCOMPARE(direction, int(opposite(ArrowDirection(key))));

    // A second press adds nothing.
    QTest::keyClick(view(), pressed.key, pressed.modifiers);
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 1);
}

void TestFlip::turnAddTurnBack()
{
    w = showOnScreen(1);
    QVERIFY(w);
    w->actFlipBoard();
    selectTile(*w, 4, 4); // e4
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Up);
    const QGraphicsPolygonItem *arrow =
        itemsOfType<QGraphicsPolygonItem>(inspect().scene()).first();
    QCOMPARE(arrow->data(Board::KeyDirection).toInt(), int(ArrowDown)); // toward e3
    QVERIFY(view()->mapFromScene(arrow->mapToScene(0, -10)).y() <
            view()->mapFromScene(tileCentre(4, 4)).y());

    // Turned back, the same arrow points down the screen, toward e3; Down finds it there, and
    // Up adds the arrow toward e5.
    w->actFlipBoard();
    QVERIFY(!seenFromBlack(*w));
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()),
             QList<QGraphicsPolygonItem *> {const_cast<QGraphicsPolygonItem *>(arrow)});
    QVERIFY(view()->mapFromScene(arrow->mapToScene(0, -10)).y() >
            view()->mapFromScene(tileCentre(4, 4)).y());
    QTest::keyClick(view(), Qt::Key_Down);
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 1);
    QTest::keyClick(view(), Qt::Key_Up);
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 2);
    QVERIFY(inspect().arrowFlag(4, 4, ArrowUp));
    QVERIFY(inspect().arrowFlag(4, 4, ArrowDown));
}

void TestFlip::deleteOnTurnedBoard()
{
    // Clicked where they are drawn, a piece and an arrow are deleted as from White's side.
    w = showOnScreen(1);
    QVERIFY(w);
    QGraphicsPixmapItem *knight = placePiece(*w, 4, 4, 9);
    w->addArrowRight(); // toward f4
    w->actFlipBoard();
    view()->setFocus();

    const QPointF body = knight->mapToScene(knight->pixmap().rect().center());
    clickScene(view(), body);
    QCOMPARE(inspect().sPiece(), knight);
    QTest::keyClick(view(), Qt::Key_Delete);
    QVERIFY(knight->pixmap().isNull());
    QCOMPARE(inspect().tiles().at(36).pieceType, 0u);

    // The arrow's head, left of e4 on the screen.
    clickScene(view(), QPointF(255, 225));
    QVERIFY(inspect().sArrow());
    QVERIFY(view()->mapFromScene(255, 225).x() < view()->mapFromScene(tileCentre(4, 4)).x());
    QTest::keyClick(view(), Qt::Key_Delete);
    QVERIFY(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).isEmpty());
    QVERIFY(!inspect().arrowFlag(4, 4, ArrowRight));
}

void TestFlip::sideKept_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New board") << "New board";
    QTest::newRow("Reset") << "Reset";
    QTest::newRow("Paste Position") << "Paste Position";
    QTest::newRow("Save Screenshot") << "Save Screenshot";
    QTest::newRow("Copy Picture") << "Copy Picture";
    QTest::newRow("Copy Position as FEN") << "Copy Position as FEN";
}

void TestFlip::sideKept()
{
    // The side is the view's: no command but Flip Board changes it, and what the board holds
    // then is drawn upright like the rest.
    QFETCH(QString, command);
    w = showOnScreen(1);
    QVERIFY(w);
    placePiece(*w, 1, 6, 11);
    w->actCopyPosition();
    const QString fromWhite = QGuiApplication::clipboard()->text();
    w->actFlipBoard();

    if (command == "New board")
        w->actionNew_board->trigger();
    else if (command == "Reset")
        w->actionReset->trigger();
    else if (command == "Paste Position") {
        QGuiApplication::clipboard()->setText("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QCOMPARE(itemsOfType<QGraphicsPixmapItem>(inspect().scene()).size(), 6);
    } else if (command == "Save Screenshot") {
        QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                              {chooseFile(folder->filePath("board.png"))}),
                 1);
        QCOMPARE(rgb(QImage(folder->filePath("board.png"))), rgb(view()->grab().toImage()));
    } else if (command == "Copy Picture") {
        QTest::keySequence(w.get(), QKeySequence::Copy);
        QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(view()->grab().toImage()));
    } else {
        // FEN does not depend on the side the board is seen from.
        QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        QCOMPARE(QGuiApplication::clipboard()->text(), fromWhite);
        QCOMPARE(fromWhite, QStringLiteral("8/8/8/8/8/8/1P6/8 w - - 0 1"));
    }

    QVERIFY(seenFromBlack(*w));
    const QList<QGraphicsItem *> items = inspect().scene()->items();
    for (const QGraphicsItem *item : items) {
        if (item->type() == QGraphicsPixmapItem::Type || item->type() == QGraphicsTextItem::Type)
            QVERIFY(upright(view(), item));
    }
    // Put after the command, a piece stands upright too.
    QVERIFY(upright(view(), placePiece(*w, 2, 2, 3)));
}

void TestFlip::keyAndMenu()
{
    // Every window starts from White's side; F turns the board wherever the focus is in the
    // window, and so does the last entry of the board's menu. Twice is back where it was.
    w = showOnScreen(1);
    QVERIFY(w);
    QVERIFY(!seenFromBlack(*w));
    placePiece(*w, 3, 3, 9);
    for (QWidget *focus : {static_cast<QWidget *>(view()), static_cast<QWidget *>(w->listWidget)}) {
        focus->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        QTest::keyClick(focus, Qt::Key_F);
        QVERIFY(seenFromBlack(*w));
        QTest::keyClick(focus, Qt::Key_F);
        QVERIFY(!seenFromBlack(*w));
        const QList<QGraphicsItem *> items = inspect().scene()->items();
        for (const QGraphicsItem *item : items)
            QVERIFY(item->transform().isIdentity());
    }

    const QPoint at = view()->mapFromScene(tileCentre(5, 5));
    QStringList texts, keys;
    bool separated = false;
    QVERIFY(handleMenu([&] { QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, at); },
                       [&](QMenu *menu) {
                           const QList<QAction *> actions = menu->actions();
                           for (QAction *action : actions) {
                               texts << action->text();
                               keys << action->shortcut().toString();
                           }
                           // The view's commands close the menu: Flip Board, then Style.
                           const qsizetype flip = actions.size() - 2;
                           separated = flip > 0 && actions.at(flip - 1)->isSeparator();
                           actions.at(flip)->trigger();
                           menu->close();
                       }));
    QCOMPARE(texts.value(texts.size() - 2), QStringLiteral("Flip Board"));
    QCOMPARE(keys.value(keys.size() - 2), QStringLiteral("F"));
    QCOMPARE(texts.last(), QStringLiteral("Style"));
    QVERIFY(separated);
    QVERIFY(seenFromBlack(*w));

    // A new window is seen from White's side again.
    w = showOnScreen(1);
    QVERIFY(w);
    QVERIFY(!seenFromBlack(*w));
}

QTEST_MAIN(TestFlip)
#include "tst_flip.moc"
