// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A click on the board picks the same square or piece at every pixel ratio as at ratio 1, and on
// the board seen from either side: a piece takes the clicks on its image's opaque part, its
// square those on the clear corners around it. CTest runs this suite on six offscreen screens,
// from 100% to 300% (ratios.json).

#include "testsupport.h"

#include <QScreen>
#include <QWindow>

#include <map>

namespace {

// The piece under test: a white knight on e4.
constexpr quint32 Column = 4;
constexpr quint32 Row = 4;
constexpr int Entry = 9;
const char *const Artwork = ":/white_knight.png";
const QPointF PiecePos(Board::TileSize *Column + Board::PieceMargin,
                       Board::TileSize *Row + Board::PieceMargin);

// Points named for what is drawn there, given from the top-left corner of the piece's image as
// it is drawn: on the board seen from Black's side, the square to the right is the one before.
struct Probe
{
    const char *name;
    QPointF drawn;
    const char *selects; // "square <id>" or "piece <id>"
    const char *selectsTurned;
};

const Probe Probes[] = {
    {"clear top-left corner of the piece", {2, 2}, "square 36", "square 36"},
    {"clear top-right corner of the piece", {43, 2}, "square 36", "square 36"},
    {"clear bottom-right corner of the piece", {43, 43}, "square 36", "square 36"},
    {"piece's head", {21, 14}, "piece 36", "piece 36"},
    {"piece's body", {25, 33}, "piece 36", "piece 36"},
    {"margin left of the image", {-1, 23}, "square 36", "square 36"},
    {"square to the right", {50, 23}, "square 37", "square 35"},
    {"square below", {23, 50}, "square 44", "square 28"},
    {"square below, right", {48, 48}, "square 45", "square 27"},
};

// The point of the scene drawn there: turned around the middle of the piece's image when the
// board is seen from Black's side.
QPointF scenePoint(const QPointF &drawn, bool turned)
{
    const QPointF size(Board::PieceSize, Board::PieceSize);
    return PiecePos + (turned ? size - drawn : drawn);
}

} // namespace

class TestPointing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void click_data();
    void click();
    void shapeIsTheMask_data();
    void shapeIsTheMask();

private:
    void showOn(qreal ratio);
    QString clickAt(const QPointF &point);

    std::map<std::pair<QString, bool>, QString> atRatio1; // by probe and side
    std::unique_ptr<MainWindow> w;
};

void TestPointing::initTestCase()
{
    QVERIFY2(screenOfRatio(3), "run by CTest, on the screens of ratios.json");

    // Every probe lies on a flat part of the artwork's 46 by 46 mask, at least a unit and a half
    // from its edge, so that any shape within a unit of the mask gives the same answer.
    const QImage mask = QImage(Artwork).convertToFormat(QImage::Format_ARGB32);
    for (const Probe &probe : Probes) {
        const QPointF inImage = probe.drawn;
        const auto opaqueAt = [&](QPointF at) {
            const QPoint pixel(qFloor(at.x()), qFloor(at.y()));
            return mask.rect().contains(pixel) && qAlpha(mask.pixel(pixel)) >= 128;
        };
        const bool opaque = opaqueAt(inImage);
        for (qreal dx : {-1.5, 0.0, 1.5}) {
            for (qreal dy : {-1.5, 0.0, 1.5})
                QVERIFY2(opaqueAt(inImage + QPointF(dx, dy)) == opaque, probe.name);
        }
    }

    showOn(1);
    placePiece(*w, Column, Row, Entry);
    for (const bool turned : {false, true}) {
        if (turned)
            w->actFlipBoard();
        for (const Probe &probe : Probes)
            atRatio1[{probe.name, turned}] = clickAt(scenePoint(probe.drawn, turned));
    }
    w.reset();
}

void TestPointing::cleanup() { w.reset(); }

void TestPointing::showOn(qreal ratio)
{
    w = showOnScreen(ratio);
    QVERIFY(w);
}

// What a real left click at a point of the scene selects, as the window records it.
QString TestPointing::clickAt(const QPointF &point)
{
    const MainWindowInspector inspect(*w);
    inspect.scene()->clearSelection();
    clickScene(w->graphicsView, point);
    if (inspect.sTile())
        return QString("square %1").arg(inspect.sTile()->data(Board::KeyTileId).toUInt());
    if (inspect.sPiece())
        return QString("piece %1").arg(inspect.sPiece()->data(Board::KeyTileId).toUInt());
    return "nothing";
}

void TestPointing::click_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("moved"); // placed on another screen, then moved to this one
    QTest::addColumn<bool>("turned"); // seen from Black's side
    for (qreal ratio : screenRatios) {
        QTest::addRow("%g placed", ratio) << ratio << false << false;
        QTest::addRow("%g moved", ratio) << ratio << true << false;
        QTest::addRow("%g placed, turned", ratio) << ratio << false << true;
        QTest::addRow("%g turned, moved", ratio) << ratio << true << true;
    }
}

void TestPointing::click()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, moved);
    QFETCH(bool, turned);

    if (moved) {
        // Placed at ratio 2, or at ratio 1 when this is ratio 2, then carried over.
        showOn(qFuzzyCompare(ratio, 2) ? 1 : 2);
        placePiece(*w, Column, Row, Entry);
        if (turned)
            w->actFlipBoard();
        QScreen *screen = screenOfRatio(ratio);
        w->windowHandle()->setScreen(screen);
        w->move(screen->geometry().topLeft() + QPoint(20, 20));
        QTRY_COMPARE(w->graphicsView->devicePixelRatioF(), ratio);
    } else {
        showOn(ratio);
        if (turned)
            w->actFlipBoard();
        placePiece(*w, Column, Row, Entry);
    }

    for (const Probe &probe : Probes) {
        const QString selected = clickAt(scenePoint(probe.drawn, turned));
        const QString before = atRatio1.at({probe.name, turned});
        QVERIFY2(selected == before,
                 qPrintable(QString("%1: %2 at ratio %3, %4 at ratio 1")
                                .arg(probe.name, selected)
                                .arg(ratio)
                                .arg(before)));
        QCOMPARE(selected, QString(turned ? probe.selectsTurned : probe.selects));
    }
}

void TestPointing::shapeIsTheMask_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("turned");
    for (qreal ratio : screenRatios) {
        QTest::addRow("%g", ratio) << ratio << false;
        QTest::addRow("%g turned", ratio) << ratio << true;
    }
}

void TestPointing::shapeIsTheMask()
{
    // The whole shape, unit by unit: where the 46 by 46 mask is flat for a unit around, the
    // piece's shape on the board agrees with the mask as it is drawn; and it never reaches past
    // its own square.
    QFETCH(qreal, ratio);
    QFETCH(bool, turned);
    showOn(ratio);
    if (turned)
        w->actFlipBoard();
    const QGraphicsPixmapItem *piece = placePiece(*w, Column, Row, Entry);
    QVERIFY(piece);

    const QRectF square(Board::TileSize * Column, Board::TileSize * Row, Board::TileSize,
                        Board::TileSize);
    const QPainterPath shape = piece->mapToScene(piece->shape());
    QVERIFY(square.contains(shape.boundingRect()));

    const QImage mask = QImage(Artwork).convertToFormat(QImage::Format_ARGB32);
    const auto opaque = [&](int x, int y) {
        return mask.rect().contains(x, y) && qAlpha(mask.pixel(x, y)) >= 128;
    };
    int compared = 0;
    for (int y = -1; y <= 46; ++y) {
        for (int x = -1; x <= 46; ++x) {
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    flat = flat && opaque(x + dx, y + dy) == opaque(x, y);
            }
            if (!flat)
                continue;
            ++compared;
            const QPointF centre = scenePoint(QPointF(x + 0.5, y + 0.5), turned);
            QVERIFY2(shape.contains(centre) == opaque(x, y),
                     qPrintable(QString("unit (%1, %2) of the image").arg(x).arg(y)));
        }
    }
    // Most of the image is flat: the check covered it.
    QVERIFY(compared > 46 * 46 / 2);
}

QTEST_MAIN(TestPointing)
#include "tst_pointing.moc"
