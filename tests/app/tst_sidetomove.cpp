// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The side to move: the board's menu entries and their check marks, the FEN's fields kept
// through a paste and trimmed by edits, and the disc beside the board, where it is drawn and in
// the pictures. CTest runs this suite on six offscreen screens, from 100% to 300% (ratios.json).

#include "testsupport.h"

#include <QClipboard>
#include <QGraphicsEllipseItem>
#include <QGraphicsTextItem>
#include <QTemporaryDir>

namespace {

const QString whiteToMove = QStringLiteral("White to Move");
const QString blackToMove = QStringLiteral("Black to Move");
const QString showSideToMove = QStringLiteral("Show Side to Move");

MenuEntry entry(const QList<MenuEntry> &menu, const QString &text)
{
    for (const MenuEntry &entry : menu) {
        if (entry.text == text)
            return entry;
    }
    return {};
}

// The items on the board that are none of the squares, pieces, arrows and labels.
QList<QGraphicsItem *> otherItems(QGraphicsScene *scene)
{
    QList<QGraphicsItem *> others;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        switch (item->type()) {
        case QGraphicsRectItem::Type:
        case QGraphicsPixmapItem::Type:
        case QGraphicsPolygonItem::Type:
        case QGraphicsTextItem::Type:
            break;
        default:
            others << item;
        }
    }
    return others;
}

QString copiedFen(MainWindow &window)
{
    window.actCopyPosition();
    return QGuiApplication::clipboard()->text();
}

void paste(MainWindow &window, const QString &fen)
{
    QGuiApplication::clipboard()->setText(fen);
    window.actPastePosition();
}

// A picture's pixels without alpha, whatever ratio it carries.
QImage pixels(const QImage &picture)
{
    QImage image = rgb(picture);
    image.setDevicePixelRatio(1);
    return image;
}

bool isDark(QRgb pixel) { return qGray(pixel) < 96; }

// Whether a dark pixel lies within `reach` pixels of `at`.
bool darkNear(const QImage &picture, const QPoint &at, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (picture.rect().contains(p) && isDark(picture.pixel(p)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestSideToMove : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menuEntries();
    void pasteAndCopy();
    void editsTrimTheFields();
    void disc_data();
    void disc();
    void pictures_data();
    void pictures();
    void discTakesNoClicks();

private:
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    QGraphicsView *view() const { return w->graphicsView; }

    std::unique_ptr<MainWindow> w;
};

void TestSideToMove::init()
{
    w = showOnScreen(1);
    QVERIFY(w);
}

void TestSideToMove::menuEntries()
{
    // Together between the clipboard's commands and Flip Board: White to Move and Black to Move,
    // one of them checked, then Show Side to Move, off.
    QList<MenuEntry> menu = useBoardMenu(*w);
    QStringList texts;
    for (const MenuEntry &e : menu)
        texts << e.text;
    const qsizetype first = texts.indexOf(whiteToMove);
    QCOMPARE(texts.mid(first - 1, 5),
             (QStringList {QString(), whiteToMove, blackToMove, showSideToMove, QString()}));
    QVERIFY(texts.indexOf(QStringLiteral("Paste Position")) < first);
    QCOMPARE(texts.value(texts.size() - 2), QStringLiteral("Flip Board"));
    for (const QString &text : {whiteToMove, blackToMove, showSideToMove}) {
        QVERIFY(entry(menu, text).enabled);
        QVERIFY(entry(menu, text).checkable);
    }
    QVERIFY(entry(menu, whiteToMove).exclusive);
    QVERIFY(entry(menu, blackToMove).exclusive);
    QVERIFY(!entry(menu, showSideToMove).exclusive);
    QVERIFY(entry(menu, whiteToMove).checked);
    QVERIFY(!entry(menu, blackToMove).checked);
    QVERIFY(!entry(menu, showSideToMove).checked);
    QVERIFY(otherItems(inspect().scene()).isEmpty());

    // The marks follow what was chosen.
    useBoardMenu(*w, blackToMove);
    useBoardMenu(*w, showSideToMove);
    menu = useBoardMenu(*w);
    QVERIFY(!entry(menu, whiteToMove).checked);
    QVERIFY(entry(menu, blackToMove).checked);
    QVERIFY(entry(menu, showSideToMove).checked);
    QCOMPARE(copiedFen(*w), QStringLiteral("8/8/8/8/8/8/8/8 b - - 0 1"));
    // Choosing the checked side again changes nothing.
    useBoardMenu(*w, blackToMove);
    QVERIFY(entry(useBoardMenu(*w), blackToMove).checked);

    // New board and Reset: White to move, the disc left shown.
    for (QAction *command : {w->actionNew_board, w->actionReset}) {
        useBoardMenu(*w, blackToMove);
        command->trigger();
        menu = useBoardMenu(*w);
        QVERIFY(entry(menu, whiteToMove).checked);
        QVERIFY(!entry(menu, blackToMove).checked);
        QVERIFY(entry(menu, showSideToMove).checked);
        QCOMPARE(otherItems(inspect().scene()).size(), 1);
        QCOMPARE(inspect().scene()->items().size(), 97);
    }
    // Off again: the board's 96 items alone.
    useBoardMenu(*w, showSideToMove);
    QVERIFY(!entry(useBoardMenu(*w), showSideToMove).checked);
    QCOMPARE(inspect().scene()->items().size(), 96);
    // The form keeps its twenty actions.
    QCOMPARE(w->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
}

void TestSideToMove::pasteAndCopy()
{
    // Black to move, castling rights, an en passant square and the counters come back as they
    // were pasted, with single spaces; a FEN of the pieces alone is White to move.
    const QString sicilian =
        QStringLiteral("rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2");
    const QString afterE4 =
        QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const QString middlegame =
        QStringLiteral("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ - 4 9");
    for (const QString &fen : {sicilian, afterE4, middlegame}) {
        paste(*w, fen);
        QCOMPARE(copiedFen(*w), fen);
    }
    QVERIFY(entry(useBoardMenu(*w), blackToMove).checked);

    paste(*w, QStringLiteral("  8/8/8/8/8/8/8/k6K \t b  -  -  12   40 "));
    QCOMPARE(copiedFen(*w), QStringLiteral("8/8/8/8/8/8/8/k6K b - - 12 40"));
    paste(*w, QStringLiteral("8/8/8/8/8/8/8/k6K"));
    QCOMPARE(copiedFen(*w), QStringLiteral("8/8/8/8/8/8/8/k6K w - - 0 1"));
    QVERIFY(entry(useBoardMenu(*w), whiteToMove).checked);

    // A FEN whose fields do not fit its pieces is pasted as before; its copy drops what does not
    // fit.
    paste(*w, QStringLiteral("4k3/8/8/8/8/8/8/4K3 b KQkq e3 7 30"));
    QCOMPARE(itemsOfType<QGraphicsPixmapItem>(inspect().scene()).size(), 2);
    QCOMPARE(copiedFen(*w), QStringLiteral("4k3/8/8/8/8/8/8/4K3 b - - 7 30"));

    // A refused paste leaves the fields as they were.
    paste(*w, sicilian);
    BoxSeen warning;
    handleModal([&] { paste(*w, QStringLiteral("no position")); }, answerBox(&warning));
    QCOMPARE(copiedFen(*w), sicilian);
}

void TestSideToMove::editsTrimTheFields()
{
    // Through the window's own commands: a piece put from the palette, a piece deleted, the side
    // changed from the menu.
    paste(*w, QStringLiteral("r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3 3 17"));
    placePiece(*w, 0, 3, 9); // a white knight on a5: nothing changes
    QCOMPARE(copiedFen(*w), QStringLiteral("r3k2r/8/8/N7/4P3/8/8/R3K2R b KQkq e3 3 17"));
    placePiece(*w, 7, 7, 9); // a knight for the rook on h1
    QCOMPARE(copiedFen(*w), QStringLiteral("r3k2r/8/8/N7/4P3/8/8/R3K2N b Qkq e3 3 17"));
    placePiece(*w, 7, 7, 8); // the rook back: the right stays lost
    QCOMPARE(copiedFen(*w), QStringLiteral("r3k2r/8/8/N7/4P3/8/8/R3K2R b Qkq e3 3 17"));

    inspect().scene()->clearSelection();
    inspect().tiles().at(Board::tileId(4, 0)).pieceItem->setSelected(true);
    QTest::keyClick(view()->viewport(), Qt::Key_Delete);
    QCOMPARE(copiedFen(*w), QStringLiteral("r6r/8/8/N7/4P3/8/8/R3K2R b Q e3 3 17"));

    useBoardMenu(*w, whiteToMove);
    QCOMPARE(copiedFen(*w), QStringLiteral("r6r/8/8/N7/4P3/8/8/R3K2R w Q - 3 17"));
    useBoardMenu(*w, blackToMove);
    QCOMPARE(copiedFen(*w), QStringLiteral("r6r/8/8/N7/4P3/8/8/R3K2R b Q - 3 17"));

    // Arrows are no edit of the position.
    selectTile(*w, 4, 4);
    w->addArrowUp();
    QCOMPARE(copiedFen(*w), QStringLiteral("r6r/8/8/N7/4P3/8/8/R3K2R b Q - 3 17"));
}

void TestSideToMove::disc_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("blackMoves");
    QTest::addColumn<bool>("turned");
    for (const qreal ratio : screenRatios) {
        for (const bool blackMoves : {false, true}) {
            for (const bool turned : {false, true}) {
                QTest::addRow("%g, %s to move%s", ratio, blackMoves ? "Black" : "White",
                              turned ? ", turned" : "")
                    << ratio << blackMoves << turned;
            }
        }
    }
}

void TestSideToMove::disc()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, blackMoves);
    QFETCH(bool, turned);
    w = showOnScreen(ratio);
    QVERIFY(w);
    paste(*w,
          QStringLiteral("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 %1 - - 0 1")
              .arg(blackMoves ? QStringLiteral("b") : QStringLiteral("w")));
    if (turned)
        w->actFlipBoard();
    useBoardMenu(*w, showSideToMove);

    // One item of its own kind, which no selection takes.
    const QList<QGraphicsItem *> others = otherItems(inspect().scene());
    QCOMPARE(others.size(), 1);
    const QGraphicsItem *disc = others.first();
    QVERIFY(!(disc->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(disc->flags() & QGraphicsItem::ItemIsFocusable));
    QCOMPARE(disc->acceptedMouseButtons(), Qt::NoButton);

    // Beside the board, clear of every square and label, within the view.
    const QRectF box = disc->sceneBoundingRect();
    QVERIFY(!box.intersects(QRectF(0, 0, Board::SceneSize, Board::SceneSize)));
    const QList<QGraphicsTextItem *> labels = itemsOfType<QGraphicsTextItem>(inspect().scene());
    for (const QGraphicsTextItem *label : labels)
        QVERIFY2(!box.intersects(label->sceneBoundingRect()), qPrintable(label->toPlainText()));
    QVERIFY(view()->mapToScene(view()->viewport()->rect()).boundingRect().contains(box));

    // At the right-hand end of the mover's side of the view: bottom right when the mover's pieces
    // are at the bottom, top right when they are at the top.
    const QRectF board =
        view()->viewportTransform().mapRect(QRectF(0, 0, Board::SceneSize, Board::SceneSize));
    const bool moverAtBottom = blackMoves == turned;
    const QPointF middle(board.right() + Board::SideDiscOffset,
                         moverAtBottom ? board.bottom() + Board::SideDiscOffset
                                       : board.top() - Board::SideDiscOffset);
    const QPointF inPicture = (middle + view()->viewport()->pos()) * ratio;
    const QImage picture = view()->grab().toImage();
    const auto pixel = [&](qreal dx, qreal dy) {
        return picture.pixel((inPicture + QPointF(dx, dy) * ratio).toPoint());
    };
    // Its middle in the mover's colour, and around it the view's background.
    const qreal radius = Board::SideDiscDiameter / 2;
    for (const QPointF &inside : {QPointF(0, 0), QPointF(radius - 3, 0), QPointF(0, radius - 3),
                                  QPointF(3 - radius, 0), QPointF(0, 3 - radius)})
        QCOMPARE(QColor(pixel(inside.x(), inside.y())), QColor(blackMoves ? Qt::black : Qt::white));
    const QRgb background = view()->backgroundBrush().style() == Qt::NoBrush
        ? view()->palette().color(QPalette::Base).rgb()
        : view()->backgroundBrush().color().rgb();
    for (const QPointF &outside : {QPointF(radius + 3, 0), QPointF(0, radius + 3),
                                   QPointF(-radius - 3, 0), QPointF(0, -radius - 3)})
        QCOMPARE(QColor(pixel(outside.x(), outside.y())), QColor(background));
    // A white disc has a dark outline, on all four sides.
    if (!blackMoves) {
        for (const QPointF &rim :
             {QPointF(radius, 0), QPointF(0, radius), QPointF(-radius, 0), QPointF(0, -radius)})
            QVERIFY(darkNear(picture, (inPicture + rim * ratio).toPoint(), qCeil(ratio)));
    }

    // The other side to move: the other end of the right-hand side.
    useBoardMenu(*w, blackMoves ? whiteToMove : blackToMove);
    const QPointF moved = view()->viewportTransform().map(disc->scenePos());
    QCOMPARE(moved.x(), middle.x());
    QCOMPARE(moved.y(),
             moverAtBottom ? board.top() - Board::SideDiscOffset
                           : board.bottom() + Board::SideDiscOffset);
    // And turning the board takes it to the other end again.
    w->actFlipBoard();
    QCOMPARE(view()->viewportTransform().map(disc->scenePos()), middle);
}

void TestSideToMove::pictures_data() { addRatioRows(); }

void TestSideToMove::pictures()
{
    QFETCH(qreal, ratio);
    // The picture of a window that never used the commands.
    std::unique_ptr<MainWindow> untouched = showOnScreen(ratio);
    QVERIFY(untouched);
    const QString fen = QStringLiteral("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    paste(*untouched, QStringLiteral("r3k2r/8/8/8/8/8/8/R3K2R"));
    untouched->actCopyPicture();
    const QImage plain = pixels(QGuiApplication::clipboard()->image());

    w = showOnScreen(ratio);
    QVERIFY(w);
    paste(*w, fen);
    useBoardMenu(*w, showSideToMove);
    w->actCopyPicture();
    const QImage marked = pixels(QGuiApplication::clipboard()->image());
    QCOMPARE(marked, pixels(view()->grab().toImage()));
    QTemporaryDir folder;
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(folder.filePath("board.png"))}),
             1);
    QCOMPARE(pixels(QImage(folder.filePath("board.png"))), marked);

    // The marked picture is the plain one but for the disc's own pixels.
    QCOMPARE(marked.size(), plain.size());
    const QGraphicsItem *disc = otherItems(inspect().scene()).first();
    const QRect discPixels =
        QRectF((view()->mapFromScene(disc->sceneBoundingRect()).boundingRect().topLeft() +
                view()->viewport()->pos()) *
                   ratio,
               disc->sceneBoundingRect().size() * ratio)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (marked.pixel(x, y) != plain.pixel(x, y)) {
                QVERIFY2(discPixels.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                ++changed;
            }
        }
    }
    QVERIFY(changed > 0);

    // Shown and hidden again, the picture is the plain one.
    useBoardMenu(*w, showSideToMove);
    paste(*w, QStringLiteral("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"));
    w->actCopyPicture();
    QCOMPARE(pixels(QGuiApplication::clipboard()->image()), plain);
}

void TestSideToMove::discTakesNoClicks()
{
    useBoardMenu(*w, showSideToMove);
    selectTile(*w, 0, 0);
    const QGraphicsItem *disc = otherItems(inspect().scene()).first();
    DebugLines lines;
    clickScene(view(), disc->scenePos());
    // As a click beside the board: the selection cleared, nothing recorded.
    QCOMPARE(lines.take(), QStringList {QStringLiteral("Selection changed")});
    QCOMPARE(inspect().recordsSet(), 0);
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
    QTest::keyClick(view()->viewport(), Qt::Key_Delete);
    QCOMPARE(otherItems(inspect().scene()).size(), 1);
}

QTEST_MAIN(TestSideToMove)
#include "tst_sidetomove.moc"
