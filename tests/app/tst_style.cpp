// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Diagram styles: piece sets, board themes, coordinates and the frame, on the board and in the
// files, as Qt, rsvg, poppler and Chromium draw them; the Style menu; and the board left as built
// by the default style.

#include <QActionGroup>
#include <QBuffer>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/diagramexport.h"
#include "board/diagram.h"
#include "board/hatching.h"
#include "support/pdfcheck.h"
#include "testsupport.h"

namespace {

// Pieces on both colours of square, and empty squares of both colours in every rank and file.
const QString Fen = QStringLiteral("r3k2r/pp3ppp/8/3Q4/3q4/8/PP3PPP/R3K2R w KQkq - 0 1");
// Used in both directions: the print size in millimetres becomes a resolution for pdftoppm, and a
// line's width in printed dots becomes millimetres.
constexpr qreal MillimetresPerInch = 25.4;

// True needs all three: finished within two minutes, no crash, and exit code 0. A program that
// cannot be started also gives false, since the wait then fails at once.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0;
}

// Runs one of the two export writers into memory, so that the bytes can be searched as well as
// saved. A failed write gives an empty array, whatever part of the file had been written.
QByteArray fileOf(Diagram &diagram, DiagramExport::Format format)
{
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool written = format == DiagramExport::Format::Svg
        ? DiagramExport::writeSvg(diagram, &buffer)
        : DiagramExport::writePdf(diagram, &buffer);
    return written ? bytes : QByteArray();
}

// The mean colour of the middle of a square, 40 of its 50 units, in a picture of the diagram
// `scale` pixels to a unit.
QColor meanOf(const QImage &picture, const QRectF &bounds, qreal scale, quint32 id)
{
    // From scene units to pixels: the bounds may start left of and above the board, so their
    // corner is taken off before scaling. With bounds from (-30, -30) and a scale of 2, a middle
    // at (25, 25) lands on pixel (110, 110), and the area sampled runs from 70 to 149. No turn of
    // the board is applied, so the picture must show the board unturned.
    const QPointF middle = (middleOf(id) - bounds.topLeft()) * scale;
    const QRect inside =
        QRectF(middle - QPointF(20, 20) * scale, QSizeF(40, 40) * scale).toAlignedRect();
    // Sums of whole channels, divided once at the end, so that rounding does not build up over the
    // pixels. The area must lie inside the picture, as the pixels are read without clipping.
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// The share of the middle of a square whose pixels differ by far between two pictures.
qreal changedShare(const QImage &a, const QImage &b, const QRectF &bounds, qreal scale, quint32 id)
{
    // The same area as in meanOf, read from both pictures, which therefore need the same size,
    // bounds and scale.
    const QPointF middle = (middleOf(id) - bounds.topLeft()) * scale;
    const QRect inside =
        QRectF(middle - QPointF(20, 20) * scale, QSizeF(40, 40) * scale).toAlignedRect();
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60 ? 1 : 0;
    }
    // A share and not a count, so that one limit serves at any scale. In an area of 40 by 40
    // pixels, 48 changed ones give 0.03. A pixel counts from a grey difference of 61 up, which
    // leaves out faint differences at smoothed edges.
    return qreal(changed) / (inside.width() * inside.height());
}

// The largest difference in one channel, not a sum: (200, 200, 200) and (198, 203, 200) are 3
// apart. A limit on it therefore holds for red, green and blue alike.
int distance(const QColor &a, const QColor &b)
{
    return qMax(qAbs(a.red() - b.red()),
                qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Whether a pixel is ink: dark on any of the themes' squares or grounds.
bool isInk(QRgb pixel) { return qGray(pixel) < 90; }

} // namespace

// Qt Test runs init before every row of every test, so a style or a turn of the board set in one
// row does not reach the next. A slot ending in _data fills the table for the test of the same
// name.
class TestStyle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyRendererDrawsTheStyle_data();
    void everyRendererDrawsTheStyle();
    void hatchingIsLinesThatPrint();
    void coordinatesWhereChosen_data();
    void coordinatesWhereChosen();
    void clicksReachSquaresUnderInsideLabels();
    void styleMenu();
    void defaultStyleLeavesTheBoardAsBuilt();
    void screenMatchesFiles_data();
    void screenMatchesFiles();
    void inlineDiagramsKeepTheirOwnSymbols();

private:
    // Made by init without being shown. Tests that click, open menus or grab the viewport replace
    // it with a window from showOnScreen, and must do so before they make an inspector for it.
    std::unique_ptr<MainWindow> w;
    void show(const QString &fen) const;
};

void TestStyle::init() { w = std::make_unique<MainWindow>(); }

// Goes through the clipboard and the paste action, so the text may be a FEN or a PGN with marks,
// and it overwrites whatever the clipboard held. It is const because it changes the window pointed
// to and not the pointer.
void TestStyle::show(const QString &fen) const
{
    QGuiApplication::clipboard()->setText(fen);
    w->actPastePosition();
}

// Sets and themes vary one at a time, the sets on the grey board and the themes with the book
// pieces. The rows are then the sum of the two lists and not their product, which matters as each
// row starts several outside programs.
void TestStyle::everyRendererDrawsTheStyle_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("board");
    for (const DiagramStyle::PieceSet &set : DiagramStyle::pieceSets())
        QTest::addRow("%s pieces", qPrintable(set.name)) << set.name << QStringLiteral("grey");
    for (const DiagramStyle::BoardTheme &theme : DiagramStyle::boardThemes())
        QTest::addRow("%s board", qPrintable(theme.name)) << QStringLiteral("book") << theme.name;
}

// Every set and theme, drawn by Qt, rsvg, Chromium (SVG) and poppler (PDF): the same colour on
// every square; the theme's colours on the empty squares; a piece on every square that has one.
void TestStyle::everyRendererDrawsTheStyle()
{
    QFETCH(QString, pieces);
    QFETCH(QString, board);
    // These two are required and their absence skips the row. Chromium is looked for further down
    // and left out when absent.
    for (const QString &program : {QStringLiteral("rsvg-convert"), QStringLiteral("pdftoppm")}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(program + " is not installed (make test installs it)"));
    }
    DiagramStyle style;
    style.pieces = DiagramStyle::pieceSetNamed(pieces).value();
    style.board = DiagramStyle::boardThemeNamed(board).value();
    w->setDiagramStyle(style);
    show(Fen);
    // Taken after the style and the position are set, as it is to show both.
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QRectF bounds = diagram.bounds();
    constexpr int Width = 900;
    // Pixels to a scene unit. All the renderers are asked for this one width and the height that
    // follows from it, so that a square lies at the same pixels in every picture.
    const qreal scale = Width / bounds.width();
    const int height = qRound(bounds.height() * scale);

    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("d.svg"));
    const QString pdf = folder.filePath(QStringLiteral("d.pdf"));
    QVERIFY(writeFile(svg, fileOf(diagram, DiagramExport::Format::Svg)));
    const QByteArray pdfBytes = fileOf(diagram, DiagramExport::Format::Pdf);
    CHECK_PDF(pdfBytes);
    QVERIFY(writeFile(pdf, pdfBytes));
    QVERIFY(runTool(QStringLiteral("rsvg-convert"),
                    {"-w", QString::number(Width), "-h", QString::number(height), "-b", "white",
                     "-o", folder.filePath(QStringLiteral("rsvg.png")), svg}));
    // The page is the diagram's print size: its dots to the inch for the same width.
    const qreal dpi = Width / (diagram.printSize().width() / MillimetresPerInch);
    QVERIFY(runTool(QStringLiteral("pdftoppm"),
                    {"-r", QString::number(dpi, 'f', 4), "-png", "-singlefile", pdf,
                     folder.filePath(QStringLiteral("poppler"))}));
    // Qt's picture can have clear parts, while the others are drawn on white. Painting it over
    // white makes the colours comparable.
    const auto onWhite = [](const QImage &picture) {
        QImage ground(picture.size(), QImage::Format_RGB32);
        ground.fill(Qt::white);
        QPainter painter(&ground);
        painter.drawImage(0, 0, picture);
        return ground;
    };
    const QImage qt = onWhite(diagram.image(Width));
    QList<std::pair<QString, QImage>> pictures {
        {QStringLiteral("rsvg"), rgb(QImage(folder.filePath(QStringLiteral("rsvg.png"))))},
        {QStringLiteral("poppler"), rgb(QImage(folder.filePath(QStringLiteral("poppler.png"))))}};
    if (!QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()) {
        const QString page = folder.filePath(QStringLiteral("d.html"));
        // Without the margin of the body, and with the image as a block, the picture starts at the
        // window's corner and fills it exactly. The page names d.svg without a folder, so it has
        // to lie beside that file.
        QVERIFY(writeFile(page,
                          QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;"
                                         "background:white\"><img src=\"d.svg\" style=\""
                                         "display:block;width:%1px;height:%2px\"></body>"
                                         "</html>")
                              .arg(Width)
                              .arg(height)
                              .toUtf8()));
        const QString shot = folder.filePath(QStringLiteral("chromium.png"));
        // The scale factor of 1 keeps one page pixel to one picture pixel, and hidden scroll bars
        // take no room, so the shot has the size of the other pictures.
        QVERIFY(runTool(QStringLiteral("chromium"),
                        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                         "--force-device-scale-factor=1",
                         QStringLiteral("--window-size=%1,%2").arg(Width).arg(height),
                         "--screenshot=" + shot, QUrl::fromLocalFile(page).toString()}));
        pictures.append({QStringLiteral("Chromium"), rgb(QImage(shot))});
    }

    const DiagramStyle::BoardTheme &theme = style.boardTheme();
    // Read before the empty board is pasted below, which replaces the position in the window.
    const Chess::Position position = MainWindowInspector(*w).position();
    show(QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
    // The style is still in force, so this picture differs from `qt` by the pieces alone, and a
    // changed pixel means a piece was drawn there.
    const QImage empty = onWhite(MainWindowInspector(*w).diagram().image(Width));
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        const QColor drawn = meanOf(qt, bounds, scale, id);
        // Ids run along the rows from the top left: id 0 has the sum 0 and is light, ids 1 and 8
        // have the sum 1 and are dark, and a1, id 56, has the sum 7 and is dark.
        const bool light = (id % Board::Columns + id / Board::Columns) % 2 == 0;
        const bool none = position.at(Board::squareOf(id)) == Chess::NoPiece;
        const QColor square(light ? theme.light : theme.dark);
        // A hatched square's lines cover a fifth of it.
        const QColor emptyMean = !light && theme.hatched ? QColor(200, 200, 200) : square;
        const int apart = distance(drawn, emptyMean);
        // Tells a piece by change rather than by colour, so it works for any set on any theme,
        // hatched squares included.
        const qreal changed = changedShare(qt, empty, bounds, scale, id);
        if (none) {
            // A plain square may be off by 1, for rounding. A hatched one may be off by 20, so 180
            // to 220 passes, because its mean depends on how the lines fall across the area
            // sampled.
            QVERIFY2(apart <= (theme.hatched && !light ? 20 : 1),
                     qPrintable(QStringLiteral("square %1: %2").arg(id).arg(drawn.name())));
            // Exactly nothing may change here: both pictures come from the same renderer in the
            // same style, so an empty square has no cause to differ.
            QCOMPARE(changed, 0);
        } else {
            // Three in a hundred is a low limit, as an outlined piece on a square of nearly its
            // own colour changes few pixels by far.
            QVERIFY2(changed >= 0.03, qPrintable(QStringLiteral("no piece on square %1").arg(id)));
        }
        for (const auto &[name, picture] : std::as_const(pictures)) {
            // Comes before the colours, because the pixels are looked up with Qt's bounds and
            // scale, which fit a picture of the same size alone.
            QCOMPARE(picture.size(), qt.size());
            // The limit of 6 in a channel allows for each renderer smoothing edges in its own way.
            // Means over the square are compared, since single pixels at an edge would differ by
            // more.
            QVERIFY2(distance(meanOf(picture, bounds, scale, id), drawn) <= 6,
                     qPrintable(QStringLiteral("%1, square %2: %3 against Qt's %4")
                                    .arg(name)
                                    .arg(id)
                                    .arg(meanOf(picture, bounds, scale, id).name(), drawn.name())));
        }
    }
}

// The hatching is lines in both files, no picture, each square's lines written once; printed at
// 300 dpi, the lines are at least 0.15 mm wide, and marks and pieces on hatched squares still
// stand apart in grey.
void TestStyle::hatchingIsLinesThatPrint()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed (make test installs it)");
    DiagramStyle style;
    style.board = DiagramStyle::boardThemeNamed(QStringLiteral("hatched")).value();
    w->setDiagramStyle(style);
    // Red on b8, yellow on d8, a knight on f8; h8 is left as it is.
    show(QStringLiteral("[SetUp \"1\"]\n[FEN \"5n2/8/8/8/8/8/8/8 w - - 0 1\"]\n\n"
                        "{[%csl Rb8,Yd8]} *\n"));
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QByteArray svg = fileOf(diagram, DiagramExport::Format::Svg);
    QVERIFY(!svg.contains("<image"));
    // The 32 are the dark squares, half of the 64, with the marked and occupied ones among them.
    // Lines written twice for a square, or left out under a mark, would change the count.
    QCOMPARE(svg.count("-hatching\""), 1 + 32);
    const QByteArray pdf = fileOf(diagram, DiagramExport::Format::Pdf);
    // Both spellings are looked for, since PDF allows the name and its value with or without a
    // space between them.
    QVERIFY(!pdf.contains("/Subtype/Image") && !pdf.contains("/Subtype /Image"));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("d.pdf"));
    QVERIFY(writeFile(file, pdf));
    constexpr int Dpi = 300;
    QVERIFY(runTool(QStringLiteral("pdftoppm"),
                    {"-r", QString::number(Dpi), "-gray", "-png", "-singlefile", file,
                     folder.filePath(QStringLiteral("print"))}));
    const QImage print(folder.filePath(QStringLiteral("print.png")));
    QVERIFY(!print.isNull());
    const QRectF bounds = diagram.bounds();
    // Measured from the printed picture and not worked out from Dpi, so it holds for whatever
    // width the page was given in whole pixels.
    const qreal scale = print.width() / bounds.width();
    // Along a row of h6, a dark square: the runs of ink, each a line crossed at 45 degrees.
    const QPointF middle = (middleOf(square("h6")) - bounds.topLeft()) * scale;
    // The lengths of the dark stretches in pixels, gathered from left to right over the middle 40
    // units of the square.
    QList<int> runs;
    int run = 0;
    for (int x = qRound(middle.x() - 20 * scale); x < qRound(middle.x() + 20 * scale); ++x) {
        if (qGray(print.pixel(x, qRound(middle.y()))) < 128) {
            ++run;
        } else if (run) {
            // A stretch is noted when a light pixel ends it, so one still open at the right end of
            // the row is left out. One that began before the left end is noted too short, which is
            // why the median is taken below and not the shortest.
            runs << run;
            run = 0;
        }
    }
    // Besides asking for enough lines, this makes sure the list has a median to read.
    QVERIFY2(runs.size() >= 5, qPrintable(QString::number(runs.size())));
    std::sort(runs.begin(), runs.end());
    // A row crosses a line at 45 degrees over the square root of 2 times its width, so that factor
    // is taken off. A run of 3 pixels is 2.12 dots wide, or 0.18 mm at 300 dpi, and passes; a run
    // of 2 is 0.12 mm and fails.
    const qreal widthMm = runs.at(runs.size() / 2) / M_SQRT2 / Dpi * MillimetresPerInch;
    QVERIFY2(widthMm >= 0.15, qPrintable(QString::number(widthMm)));
    // In grey: the marked squares, the knight's and a plain hatched square apart from each other.
    QList<int> greys;
    // All four are dark squares, so they have the same hatching beneath, and what sets their greys
    // apart is the mark or the piece.
    for (const char *name : {"b8", "d8", "f8", "h8"})
        greys << qGray(meanOf(print, bounds, scale, square(name)).rgb());
    // Every pair is compared, six in all: two marks could each stand apart from the plain square
    // and still look alike in grey.
    for (int i = 0; i < greys.size(); ++i) {
        for (int j = i + 1; j < greys.size(); ++j)
            QVERIFY2(qAbs(greys.at(i) - greys.at(j)) >= 10,
                     qPrintable(QStringLiteral("%1 %2 %3 %4")
                                    .arg(greys.at(0))
                                    .arg(greys.at(1))
                                    .arg(greys.at(2))
                                    .arg(greys.at(3))));
    }
}

void TestStyle::coordinatesWhereChosen_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("turned");
    // Ink beyond the board's left, right, top and bottom edges, as it is seen.
    QTest::addColumn<QList<bool>>("margins");
    QTest::addColumn<bool>("insideCorner"); // ink at the bottom left square's corners
    // The expected values are the same from either side, because edges and corners are named as
    // they are seen and not by their squares. Labels that turned along with the board would fail
    // the rows from Black.
    for (const bool turned : {false, true}) {
        const char *side = turned ? "Black" : "White";
        QTest::addRow("outside, from %s", side)
            << "outside" << turned << QList<bool> {true, true, true, true} << false;
        QTest::addRow("left and below, from %s", side)
            << "left-below" << turned << QList<bool> {true, false, false, true} << false;
        QTest::addRow("inside, from %s", side)
            << "inside" << turned << QList<bool> {false, false, false, false} << true;
        QTest::addRow("none, from %s", side)
            << "none" << turned << QList<bool> {false, false, false, false} << false;
    }
}

void TestStyle::coordinatesWhereChosen()
{
    QFETCH(QString, where);
    QFETCH(bool, turned);
    QFETCH(QList<bool>, margins);
    QFETCH(bool, insideCorner);
    DiagramStyle style;
    style.coordinates = DiagramStyle::coordinatesNamed(where).value();
    w->setDiagramStyle(style);
    // The window is new and seen from White, so one flip gives Black's side. It comes before the
    // diagram is taken, which is to show the turn.
    if (turned)
        w->actFlipBoard();
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QRectF bounds = diagram.bounds();
    constexpr qreal Scale = 2;
    const QImage picture = diagram.image(qRound(bounds.width() * Scale));
    // The board as the view shows it, in the picture's pixels.
    const QRectF seen = MainWindowInspector(*w).orientation().view().mapRect(
        QRectF(0, 0, Board::SceneSize, Board::SceneSize));
    // The board's rectangle goes through the view's turn first, as that may move it away from the
    // scene's origin. Only then are the bounds' corner and the scale applied.
    const QRectF board((seen.topLeft() - bounds.topLeft()) * Scale, seen.size() * Scale);
    const auto inkIn = [&picture](const QRectF &area) {
        // Clipped to the picture, so an area that reaches past its edge reads no pixel outside.
        const QRect pixels = area.toAlignedRect() & picture.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                // The opacity is checked because a fully clear pixel has black as its colour, and
                // an empty margin would otherwise count as ink.
                if (qAlpha(pixel) > 128 && isInk(pixel))
                    return true;
            }
        }
        return false;
    };
    const qreal gap = 4 * Scale; // past the squares' outline
    // In the order of the margins column: left, right, top, bottom. The strips stop at the board's
    // own edges, so the corners outside the board, which belong to two sides, are in none of them.
    const QList<bool> inked {
        inkIn(QRectF(QPointF(0, board.top()), QPointF(board.left() - gap, board.bottom()))),
        inkIn(QRectF(QPointF(board.right() + gap, board.top()),
                     QPointF(picture.width(), board.bottom()))),
        inkIn(QRectF(QPointF(board.left(), 0), QPointF(board.right(), board.top() - gap))),
        inkIn(QRectF(QPointF(board.left(), board.bottom() + gap),
                     QPointF(board.right(), picture.height())))};
    QCOMPARE(inked, margins);
    // The bottom left square's top left corner (its rank) and bottom right corner (its file),
    // clear of the squares' outline.
    const qreal unit = Scale;
    // The square at the bottom left as seen: a1 from White, h8 from Black. It is 50 units wide, or
    // 100 pixels here.
    const QRectF corner = QRectF(board.left(), board.bottom() - 50 * unit, 50 * unit, 50 * unit);
    const bool rank = inkIn(QRectF(corner.topLeft() + QPointF(2, 2) * unit, QSizeF(14, 18) * unit));
    // Starts 14 and 18 units in from the corner but is 12 by 16 in size, which leaves 2 units
    // clear of the outline on the right and below.
    const bool file =
        inkIn(QRectF(corner.bottomRight() - QPointF(14, 18) * unit, QSizeF(12, 16) * unit));
    // Together the two comparisons ask for both labels or neither. With the rank alone, the first
    // would see false and the second true, so one of them fails whichever was expected.
    QCOMPARE(rank && file, insideCorner);
    QCOMPARE(rank || file, insideCorner);
}

// With the labels inside the squares, a click on a label selects its square, and a drag from it
// moves the piece, from either side.
void TestStyle::clicksReachSquaresUnderInsideLabels()
{
    w = showOnScreen(1);
    QVERIFY(w);
    DiagramStyle style;
    style.coordinates = DiagramStyle::Coordinates::Inside;
    w->setDiagramStyle(style);
    // Made after the window has been replaced, as it looks into the window it was given.
    MainWindowInspector inspect(*w);
    for (const bool turned : {false, true}) {
        if (turned)
            w->actFlipBoard();
        // The labels are found as the scene's text items, and hidden ones are passed over, since
        // there is nothing of them to click.
        for (const QGraphicsItem *item : inspect.scene()->items()) {
            if (item->type() != QGraphicsTextItem::Type || !item->isVisible())
                continue;
            const QPointF at = item->sceneBoundingRect().center();
            clickScene(w->graphicsView, at);
            // Dropping the fraction gives the column and row: with tiles of 50 units, a label
            // centred at (8, 392) is in column 0, row 7. The point is in scene coordinates, which
            // the flip leaves alone, so the same sum serves both sides.
            const quint32 under =
                Board::tileId(quint32(at.x() / Board::TileSize), quint32(at.y() / Board::TileSize));
            QVERIFY(inspect.sTile());
            QCOMPARE(inspect.sTile()->data(Board::KeyTileId).toUInt(), under);
        }
    }
}

// Style, then Board, Pieces or Coordinates, as a user would: each a group of which the choice in
// force is checked, and a choice shows at once.
void TestStyle::styleMenu()
{
    w = showOnScreen(1);
    QVERIFY(w);
    MainWindowInspector inspect(*w);
    // Returns what was checked before the choice is made, so each call also tells whether the
    // choice before it took effect.
    const auto choose = [this](const QString &submenu, const QString &choice) {
        QStringList checked;
        handleMenu([&] { rightClickScene(w->graphicsView, tileCentre(4, 4)); },
                   [&](QMenu *menu) {
                       QMenu *style = nullptr;
                       for (QAction *action : menu->actions()) {
                           if (action->text() == QStringLiteral("Style"))
                               style = action->menu();
                       }
                       QVERIFY(style);
                       QAction *chosen = nullptr;
                       for (QAction *action : style->actions()) {
                           if (action->menu() && action->text() == submenu) {
                               for (QAction *entry : action->menu()->actions()) {
                                   QVERIFY(entry->isCheckable());
                                   // Exclusive, so that choosing one entry clears the one in
                                   // force.
                                   QVERIFY(entry->actionGroup()->isExclusive());
                                   if (entry->isChecked())
                                       checked << entry->text();
                                   if (entry->text() == choice)
                                       chosen = entry;
                               }
                           } else if (!action->menu() && action->text() == submenu) {
                               // Frame is a plain entry with no submenu, so its name is given for
                               // both arguments and the entry itself is what gets triggered.
                               chosen = action;
                               if (action->isChecked())
                                   checked << action->text();
                           }
                       }
                       QVERIFY(chosen);
                       chosen->trigger();
                       menu->close();
                   });
        return checked;
    };
    QCOMPARE(choose(QStringLiteral("Board"), QStringLiteral("Hatched")),
             QStringList {QStringLiteral("Grey")});
    QVERIFY(Hatching::isHatched(inspect.tile(square("a1"))->brush()));
    QCOMPARE(choose(QStringLiteral("Board"), QStringLiteral("Brown")),
             QStringList {QStringLiteral("Hatched")});
    // Brown is looked up by its place in the list of themes, the second, so this line depends on
    // their order.
    QCOMPARE(inspect.tile(square("a1"))->brush().color(),
             QColor(DiagramStyle::boardThemes().at(1).dark));
    QCOMPARE(choose(QStringLiteral("Pieces"), QStringLiteral("XBoard")),
             QStringList {QStringLiteral("DejaVu")});
    // The palette has to follow the set as well as the board. Its first entry is compared as
    // pixels, as two icons cannot be compared directly.
    QCOMPARE(w->listWidget->item(0)->icon().pixmap(46).toImage(),
             QIcon(QStringLiteral(":/pieces/xboard/black_king.png")).pixmap(46).toImage());
    QCOMPARE(choose(QStringLiteral("Coordinates"), QStringLiteral("None")),
             QStringList {QStringLiteral("Outside")});
    // Passes whether the labels are taken out of the scene or left in it hidden.
    for (const QGraphicsItem *item : inspect.scene()->items())
        QVERIFY(item->type() != QGraphicsTextItem::Type || !item->isVisible());
    // A switch: nothing is checked the first time and the frame goes on, then the second call
    // finds it checked and turns it off again.
    QCOMPARE(choose(QStringLiteral("Frame"), QStringLiteral("Frame")), QStringList());
    QCOMPARE(choose(QStringLiteral("Frame"), QStringLiteral("Frame")),
             QStringList {QStringLiteral("Frame")});
    QCOMPARE(w->currentStyle().frame, false);
    // Turning the frame on and off must not bring back the coordinates chosen away before.
    QCOMPARE(w->currentStyle().coordinates, DiagramStyle::Coordinates::None);
}

// A style chosen and taken back leaves every item as the board's construction makes it, New
// Board builds the board in the style in force, and the records and debug lines are the same.
void TestStyle::defaultStyleLeavesTheBoardAsBuilt()
{
    // Writes the scene as one line of text for each item. The scene lists its items in stacking
    // order, so an item drawn over another in a different order shows as a difference too.
    const auto itemsOf = [](MainWindow &window) {
        QStringList items;
        for (const QGraphicsItem *item : MainWindowInspector(window).scene()->items()) {
            QString line = QStringLiteral("%1 %2,%3 z%4 %5")
                               .arg(item->type())
                               .arg(item->pos().x())
                               .arg(item->pos().y())
                               .arg(item->zValue())
                               .arg(item->isVisible());
            // These casts go by the item's own type number, so an item of a class with its own
            // number gets just the type, place, height and visibility above.
            if (const auto *rect = qgraphicsitem_cast<const QGraphicsRectItem *>(item))
                line += QStringLiteral(" %1 %2 %3")
                            .arg(rect->brush().color().name())
                            .arg(rect->brush().style())
                            .arg(rect->pen().color().name());
            if (const auto *label = qgraphicsitem_cast<const QGraphicsTextItem *>(item))
                line += u' ' + label->toPlainText() + u' ' + label->defaultTextColor().name();
            items << line;
        }
        return items;
    };
    // A window whose style is not touched, as the measure for the other one.
    MainWindow fresh;
    DiagramStyle style;
    style.pieces = 5;
    style.board = DiagramStyle::boardThemeNamed(QStringLiteral("hatched")).value();
    style.coordinates = DiagramStyle::Coordinates::Inside;
    style.frame = true;
    w->setDiagramStyle(style);
    // Were the lists equal here, the comparison would be blind to the style, and the equality
    // below would tell nothing.
    QVERIFY(itemsOf(*w) != itemsOf(fresh));
    // New Board keeps the style: the frame and the labels inside.
    w->actNewBoard();
    // The one added item is the frame. Moving the labels inside changes where they are and not how
    // many there are.
    QCOMPARE(MainWindowInspector(*w).scene()->items().size(), 96 + 1);
    w->setDiagramStyle(DiagramStyle());
    QCOMPARE(itemsOf(*w), itemsOf(fresh));
    // The list includes hidden items, so the count back at 96 means that the frame was removed and
    // not merely hidden.
    QCOMPARE(MainWindowInspector(*w).scene()->items().size(), 96);
}

// Three styles at two pixel ratios, six rows. Pieces, board and coordinates all change from one
// style to the next, so a few rows reach many of the choices.
void TestStyle::screenMatchesFiles_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("coordinates");
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("xboard, brown, inside, %g", ratio)
            << ratio << QStringLiteral("xboard") << QStringLiteral("brown")
            << QStringLiteral("inside");
        QTest::addRow("book, hatched, left and below, %g", ratio)
            << ratio << QStringLiteral("book") << QStringLiteral("hatched")
            << QStringLiteral("left-below");
        QTest::addRow("noto, green, none, %g", ratio)
            << ratio << QStringLiteral("noto") << QStringLiteral("green") << QStringLiteral("none");
    }
}

// The screen and the diagram drawn for a file show the same colour on every square, with the
// style's pieces and squares.
void TestStyle::screenMatchesFiles()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, pieces);
    QFETCH(QString, board);
    QFETCH(QString, coordinates);
    w = showOnScreen(ratio);
    QVERIFY(w);
    DiagramStyle style;
    style.pieces = DiagramStyle::pieceSetNamed(pieces).value();
    style.board = DiagramStyle::boardThemeNamed(board).value();
    style.coordinates = DiagramStyle::coordinatesNamed(coordinates).value();
    w->setDiagramStyle(style);
    show(Fen);
    // A grab holds the screen's real pixels: at a ratio of 2 it is twice as wide and high as the
    // viewport's own measure.
    const QImage screen = rgb(w->graphicsView->viewport()->grab().toImage());
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QRectF bounds = diagram.bounds();
    // Taken from the picture and not from the row, so the areas fit what was really grabbed.
    const qreal scale = screen.devicePixelRatio();
    QImage file(qRound(bounds.width() * scale), qRound(bounds.height() * scale),
                QImage::Format_RGB32);
    file.fill(Qt::white);
    {
        // The braces end the painter before the picture's pixels are read below.
        QPainter painter(&file);
        painter.drawImage(0, 0, diagram.image(file.width()));
    }
    // Where the view shows the scene's point (0, 0), in the screen's pixels.
    const QPointF origin = QPointF(w->graphicsView->mapFromScene(
                               MainWindowInspector(*w).orientation().onBoard(QPointF()))) *
        scale;
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        // On the screen a square lies where the view puts it, so its middle goes through the
        // orientation. meanOf leaves that step out, and the two agree because this test does not
        // turn the board.
        const QPointF middle = MainWindowInspector(*w).orientation().view().map(middleOf(id));
        const QRect inside =
            QRectF(origin + (middle - QPointF(20, 20)) * scale, QSizeF(40, 40) * scale)
                .toAlignedRect();
        // Added up here and not by meanOf, because the area is placed from the view's origin while
        // meanOf places it from a diagram's bounds.
        qint64 sum[3] = {};
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb pixel = screen.pixel(x, y);
                sum[0] += qRed(pixel);
                sum[1] += qGreen(pixel);
                sum[2] += qBlue(pixel);
            }
        }
        const qint64 count = qint64(inside.width()) * inside.height();
        const QColor shown(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
        const QColor drawn = meanOf(file, bounds, scale, id);
        QVERIFY2(distance(shown, drawn) <= 6,
                 qPrintable(QStringLiteral("square %1: the screen %2, the file %3")
                                .arg(id)
                                .arg(shown.name(), drawn.name())));
    }
}

// Two diagrams put inline in one web page, the second turned and with other pieces, each with
// its own labels and pieces: as Chromium shows them, the same as each as an image.
void TestStyle::inlineDiagramsKeepTheirOwnSymbols()
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed (make test installs it)");
    show(Fen);
    Diagram first = MainWindowInspector(*w).diagram();
    // Written before the same window is restyled and turned for the second diagram.
    const QByteArray one = fileOf(first, DiagramExport::Format::Svg);
    DiagramStyle style;
    style.pieces = DiagramStyle::pieceSetNamed(QStringLiteral("xboard")).value();
    w->setDiagramStyle(style);
    w->actFlipBoard();
    Diagram second = MainWindowInspector(*w).diagram();
    const QByteArray two = fileOf(second, DiagramExport::Format::Svg);
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(QStringLiteral("1.svg")), one));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("2.svg")), two));
    constexpr int Width = 450;
    // Taken from the first diagram and used for both boxes, as the two differ in pieces and side
    // but both have their labels outside.
    const int height = qRound(Width * first.bounds().height() / first.bounds().width());
    const QString box = QStringLiteral("display:inline-block;vertical-align:top;width:%1px;"
                                       "height:%2px")
                            .arg(Width)
                            .arg(height);
    const auto inlined = [&box](QByteArray svg) {
        // Drops what stands before the root element, such as an XML declaration, which has no
        // place inside an HTML page.
        svg = svg.mid(svg.indexOf("<svg"));
        // Makes the drawing fill its box. The new width and height go in front because an HTML
        // parser keeps the first of two attributes with the same name, so they win over sizes
        // written in the file.
        return QStringLiteral("<div style=\"%1\">").arg(box).toUtf8() +
            svg.replace("<svg ", "<svg width=\"100%\" height=\"100%\" ") + "</div>";
    };
    // With no wrapping and no text height, the two boxes stand side by side without gaps, as the
    // window is exactly two boxes wide.
    const QByteArray head = "<!DOCTYPE html><html><body style=\"margin:0;background:white;"
                            "white-space:nowrap;font-size:0\">";
    const QByteArray images = head +
        QStringLiteral("<img src=\"1.svg\" style=\"%1\">"
                       "<img src=\"2.svg\" style=\"%1\">")
            .arg(box)
            .toUtf8() +
        "</body></html>";
    // Here both diagrams share one document, where a reference finds the first element with its
    // id. If the second used the first's ids, it would show the first's pieces or labels; as
    // separate images the two cannot mix.
    const QByteArray inline_ = head + inlined(one) + inlined(two) + "</body></html>";
    QImage shots[2];
    int n = 0;
    // The order matters: the page of images becomes shots[0], the measure, and the inline page
    // shots[1].
    for (const QByteArray &html : {images, inline_}) {
        const QString page = folder.filePath(QStringLiteral("p%1.html").arg(n));
        QVERIFY(writeFile(page, html));
        const QString shot = folder.filePath(QStringLiteral("p%1.png").arg(n));
        QVERIFY(runTool(QStringLiteral("chromium"),
                        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                         "--force-device-scale-factor=1",
                         QStringLiteral("--window-size=%1,%2").arg(2 * Width).arg(height),
                         "--screenshot=" + shot, QUrl::fromLocalFile(page).toString()}));
        shots[n++] = rgb(QImage(shot));
    }
    QCOMPARE(shots[1].size(), shots[0].size());
    // Block by block: a diagram that showed the other's labels or pieces differs by far more.
    constexpr int Block = 15;
    // Whole blocks alone are compared: the width of 900 gives 60 of them, and a strip of fewer
    // than 15 rows at the bottom may be left over.
    for (int y = 0; y + Block <= shots[0].height(); y += Block) {
        for (int x = 0; x + Block <= shots[0].width(); x += Block) {
            // Two sums over the same 225 pixels. Adding before comparing lets small shifts of an
            // edge cancel out within a block.
            int a = 0, b = 0;
            for (int dy = 0; dy < Block; ++dy) {
                for (int dx = 0; dx < Block; ++dx) {
                    a += qGray(shots[0].pixel(x + dx, y + dy));
                    b += qGray(shots[1].pixel(x + dx, y + dy));
                }
            }
            // The difference of the mean greys in whole numbers, rounded down, so sums may differ
            // by up to 2024 before a block fails.
            QVERIFY2(qAbs(a - b) / (Block * Block) <= 8,
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }
}

// Makes the application object that windows need and runs the tests. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestStyle)
#include "tst_style.moc"
