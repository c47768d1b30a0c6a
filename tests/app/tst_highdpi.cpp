// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Pieces on high-density screens: drawn from the artwork made for the screen's pixel ratio, on
// the board, in the palette and in the saved picture. CTest runs this suite at ratio 1, at
// ratio 2, and on two screens of different ratios; MORVANTA_RATIO names the ratio expected.

#include "testsupport.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include "board/pieceimages.h"

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placedPiece_data();
    void placedPiece();
    void paletteIcons();
    void neighboursKeepTheirClicks();
    void savedPicture();
    void followsTheScreen();
    void imageForRatio_data();
    void imageForRatio();

private:
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }

    qreal ratio = 1;
    std::unique_ptr<MainWindow> w;
};

void TestHighDpi::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("MORVANTA_RATIO"), "run by CTest, which sets the ratio");
    ratio = qEnvironmentVariable("MORVANTA_RATIO").toDouble();
}

void TestHighDpi::init()
{
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->graphicsView->devicePixelRatioF(), ratio);
}

void TestHighDpi::cleanup() { w.reset(); }

void TestHighDpi::placedPiece_data()
{
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("row");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("path");
    QTest::newRow("white knight on d5") << 3u << 3u << 9 << ":/white_knight.png";
    QTest::newRow("black queen on a1") << 0u << 7u << 1 << ":/black_queen.png";
}

void TestHighDpi::placedPiece()
{
    QFETCH(quint32, column);
    QFETCH(quint32, row);
    QFETCH(int, entry);
    QFETCH(QString, path);

    // Placed, then replaced by the same piece through the same item: both show the variant.
    for (int placement = 0; placement < 2; ++placement) {
        QGraphicsPixmapItem *piece = placePiece(*w, column, row, entry);
        QVERIFY(piece);
        // The item holds the screen's pixels at one unit each and is scaled down to the same
        // 46 by 46 units as at ratio 1, where it is the 46 by 46 image itself, unscaled.
        QCOMPARE(piece->pixmap().devicePixelRatio(), 1.0);
        QCOMPARE(piece->pixmap().size(), QSize(46, 46) * ratio);
        QCOMPARE(piece->mapRectToScene(QRectF(QPointF(), piece->pixmap().size())),
                 QRectF(piece->pos(), QSizeF(46, 46)));
        QCOMPARE(piece->pos(), QPointF(50.0 * column + 2, 50.0 * row + 2));
        QCOMPARE(piece->offset(), QPointF());
        QCOMPARE(piece->zValue(), 10.0);
        QCOMPARE(piece->data(Board::KeyTileId).toUInt(), Board::tileId(column, row));
        QCOMPARE(pixelsOf(piece->pixmap()), artwork(path, ratio));
    }
    QCOMPARE(inspect().scene()->items().size(), 97);
}

void TestHighDpi::paletteIcons()
{
    // The icons take the artwork for the application's ratio (for the next whole ratio above,
    // between two), and at ratio 1 decode nothing larger.
    const qreal appRatio = qApp->devicePixelRatio();
    for (int row = 0; row < w->listWidget->count(); ++row) {
        const QIcon icon = w->listWidget->item(row)->icon();
        QList<QSize> expected {QSize(46, 46)};
        if (appRatio > 1)
            expected << QSize(46, 46) * qCeil(appRatio);
        QCOMPARE(icon.availableSizes(), expected);
        // Between whole ratios Qt's icon engine picks the image of the ratio below.
        if (appRatio == qCeil(appRatio))
            QCOMPARE(icon.pixmap(QSize(32, 32), appRatio).size(), QSize(32, 32) * appRatio);
    }
}

void TestHighDpi::neighboursKeepTheirClicks()
{
    // A click on a square beside a piece selects that square, at every ratio; a click on the
    // piece selects the piece.
    placePiece(*w, 3, 4, 9);
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            const quint32 column = 3 + dc;
            const quint32 row = 4 + dr;
            // Near the corner that touches the piece's square, and in the middle.
            for (const QPointF &offset :
                 {QPointF(dc < 0 ? 47 : 3, dr < 0 ? 47 : 3), QPointF(25, 25)}) {
                clickScene(w->graphicsView, QPointF(50.0 * column, 50.0 * row) + offset);
                if (dc == 0 && dr == 0) {
                    if (offset == QPointF(25, 25))
                        QCOMPARE(inspect().sPiece(), inspect().tiles().at(35).pieceItem);
                    continue;
                }
                QVERIFY2(inspect().sTile() ==
                             tileItem(inspect().scene(), Board::tileId(column, row)),
                         qPrintable(QString("square (%1, %2)").arg(column).arg(row)));
            }
        }
    }
}

void TestHighDpi::savedPicture()
{
    // The saved picture has the view's device pixels, and the piece in it is the artwork drawn
    // for the ratio, over its square's colour.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    placePiece(*w, 3, 3, 9);
    const QString chosen = folder.filePath("board.png");
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); }, {chooseFile(chosen)}), 1);

    const QImage saved(chosen);
    QCOMPARE(saved.size(), QSize(450, 450) * ratio);
    QGraphicsView *view = w->graphicsView;
    const QPoint at = (view->viewport()->pos() + view->mapFromScene(QPointF(152, 152))) * ratio;
    QImage expected(QSize(46, 46) * ratio, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white); // d5 is a light square
    QPainter painter(&expected);
    // Drawn 1:1, device pixel for device pixel.
    painter.drawImage(0, 0, artwork(":/white_knight.png", ratio));
    painter.end();
    QCOMPARE(rgb(saved.copy(QRect(at, expected.size()))), rgb(expected));
}

void TestHighDpi::followsTheScreen()
{
    QScreen *home = w->screen();
    QScreen *other = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (!qFuzzyCompare(screen->devicePixelRatio(), home->devicePixelRatio()))
            other = screen;
    }
    if (!other)
        QSKIP("one pixel ratio on every screen here: CTest runs this on two screens too");

    QGraphicsPixmapItem *shown = placePiece(*w, 3, 3, 9);
    QGraphicsPixmapItem *blank = placePiece(*w, 6, 1, 2);
    inspect().scene()->clearSelection();
    blank->setSelected(true);
    w->deleteSelected();
    const QImage before = shown->pixmap().toImage();

    for (QScreen *screen : {other, home}) {
        w->windowHandle()->setScreen(screen);
        w->move(screen->geometry().topLeft() + QPoint(20, 20));
        const qreal now = screen->devicePixelRatio();
        QTRY_COMPARE(w->graphicsView->devicePixelRatioF(), now);
        QCOMPARE(pixelsOf(shown->pixmap()), artwork(":/white_knight.png", now));
        QCOMPARE(shown->mapRectToScene(QRectF(QPointF(), shown->pixmap().size())),
                 QRectF(152, 152, 46, 46));
        QCOMPARE(shown->pos(), QPointF(152, 152));
        QCOMPARE(shown->zValue(), 10.0);
        QVERIFY(blank->pixmap().isNull());
        QCOMPARE(inspect().tiles().at(27).pieceType, 9u);
        QCOMPARE(inspect().scene()->items().size(), 98);
    }
    QCOMPARE(shown->pixmap().toImage(), before);
}

void TestHighDpi::imageForRatio_data()
{
    // The ratio, the artwork it starts from, and the device pixels it ends with.
    QTest::addColumn<qreal>("forRatio");
    QTest::addColumn<int>("drawnAt");
    QTest::addColumn<int>("pixels");
    QTest::newRow("1") << 1.0 << 1 << 46;
    QTest::newRow("1.25") << 1.25 << 2 << 58;
    QTest::newRow("1.5") << 1.5 << 2 << 69;
    QTest::newRow("1.75") << 1.75 << 2 << 81;
    QTest::newRow("2") << 2.0 << 2 << 92;
    QTest::newRow("2.5") << 2.5 << 3 << 115;
    QTest::newRow("3") << 3.0 << 3 << 138;
    QTest::newRow("4, beyond the largest") << 4.0 << 3 << 184;
}

void TestHighDpi::imageForRatio()
{
    QFETCH(qreal, forRatio);
    QFETCH(int, drawnAt);
    QFETCH(int, pixels);

    const QString path = ":/black_rook.png";
    const QPixmap image = PieceImages::forRatio(path, forRatio);
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(46, 46));
    QCOMPARE(pixelsOf(image), artwork(path, drawnAt, pixels));

    // An image without variants is scaled from itself; a missing one stays missing.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString plain = folder.filePath("plain.png");
    QVERIFY(QImage(path).save(plain));
    QCOMPARE(PieceImages::forRatio(plain, forRatio).size(), QSize(pixels, pixels));
    QVERIFY(PieceImages::forRatio(folder.filePath("missing.png"), forRatio).isNull());
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
