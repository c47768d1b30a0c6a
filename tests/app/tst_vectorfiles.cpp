// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram's SVG and PDF as files for print and the web: each drawing written once and the
// files small, the lines as wide relative to a square at every size, and the SVG drawn alike by
// Chromium, rsvg and Qt.

#include <QBuffer>
#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "app/diagramexport.h"
#include "board/diagram.h"
#include "support/pdfcheck.h"
#include "testsupport.h"

namespace {

const QString StartFen = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
const QString EmptyFen = QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1");

using Format = DiagramExport::Format;

QByteArray fileOf(Diagram &diagram, Format format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool written = format == Format::Svg ? DiagramExport::writeSvg(diagram, &buffer)
                                               : DiagramExport::writePdf(diagram, &buffer);
    if (written && format == Format::Pdf)
        CHECK_PDF(bytes);
    return written ? bytes : QByteArray();
}

// The content of each of a PDF's compressed streams.
QList<QByteArray> streamsOf(const QByteArray &pdf)
{
    static const QRegularExpression stream(
        QStringLiteral("/Length (\\d+)[^>]*>>\\s*stream\\r?\\n"));
    QList<QByteArray> streams;
    const QString text = QString::fromLatin1(pdf);
    for (auto it = stream.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QByteArray data = pdf.mid(match.capturedEnd(), match.captured(1).toInt());
        // qUncompress() wants the length first; a generous one does.
        constexpr quint32 Room = 1 << 24;
        QByteArray sized;
        for (int shift = 24; shift >= 0; shift -= 8)
            sized += char((Room >> shift) & 0xff);
        streams << qUncompress(sized + data);
    }
    return streams;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << "failed:" << process.readAllStandardError().right(2000);
        return false;
    }
    return true;
}

// How many pixels wide the dark line between two squares is, across the middle of the edge at
// `edge` units from the board's corner along the board's top row, on a picture of the diagram
// `scale` pixels to a unit.
int lineWidthAt(const QImage &picture, const QRectF &bounds, qreal scale, qreal edge)
{
    const QPoint middle =
        ((QPointF(edge, Board::TileSize / 2) - bounds.topLeft()) * scale).toPoint();
    int dark = 0;
    const int reach = qCeil(4 * scale);
    for (int x = middle.x() - reach; x <= middle.x() + reach; ++x)
        dark += qGray(picture.pixel(x, middle.y())) < 128;
    return dark;
}

// The mean grey of each block of `size` pixels of `picture` that lies wholly outside `board`.
QList<int> marginBlocks(const QImage &picture, const QRect &board, int size)
{
    QList<int> greys;
    for (int top = 0; top + size <= picture.height(); top += size) {
        for (int left = 0; left + size <= picture.width(); left += size) {
            const QRect block(left, top, size, size);
            if (block.intersects(board))
                continue;
            int sum = 0;
            for (int y = top; y < top + size; ++y) {
                for (int x = left; x < left + size; ++x)
                    sum += qGray(picture.pixel(x, y));
            }
            greys << sum / (size * size);
        }
    }
    return greys;
}

} // namespace

class TestVectorFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sizes_data();
    void sizes();
    void eachOutlineOnce();
    void pdfLinesHaveWidth();
    void linesScale_data();
    void linesScale();
    void browsersAgree();
    void labelsFromEitherSide_data();
    void labelsFromEitherSide();

private:
    Diagram diagramOf(const QString &fen);
    std::unique_ptr<MainWindow> w;
};

void TestVectorFiles::init() { w = std::make_unique<MainWindow>(); }

Diagram TestVectorFiles::diagramOf(const QString &fen)
{
    QGuiApplication::clipboard()->setText(fen);
    w->actPastePosition();
    return MainWindowInspector(*w).diagram();
}

void TestVectorFiles::sizes_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("most");
    QTest::newRow("starting position, SVG") << StartFen << Format::Svg << 30000;
    QTest::newRow("empty board, SVG") << EmptyFen << Format::Svg << 8500;
    // PDF 1.4's cross-reference table: twenty bytes an object.
    QTest::newRow("starting position, PDF") << StartFen << Format::Pdf << 12300;
    QTest::newRow("empty board, PDF") << EmptyFen << Format::Pdf << 12300;
}

void TestVectorFiles::sizes()
{
    QFETCH(QString, fen);
    QFETCH(Format, format);
    QFETCH(int, most);
    Diagram diagram = diagramOf(fen);
    const QByteArray file = fileOf(diagram, format);
    QVERIFY(!file.isEmpty());
    QVERIFY2(file.size() <= most, qPrintable(QString::number(file.size())));
}

// Each piece's outlines and each label's glyph once in the file, placed where they stand: the
// eight white pawns are one definition and eight uses of it.
void TestVectorFiles::eachOutlineOnce()
{
    Diagram diagram = diagramOf(StartFen);
    const QString svg = QString::fromUtf8(fileOf(diagram, Format::Svg));
    QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
    // Every id with the file's own prefix.
    static const QRegularExpression prefixed(QStringLiteral("id=\"(d[0-9a-f]{8}-)"));
    const QString prefix = prefixed.match(svg).captured(1);
    QVERIFY(!prefix.isEmpty());
    QCOMPARE(svg.count(QStringLiteral("id=\"")), svg.count(QStringLiteral("id=\"") + prefix));
    for (const QString &piece : {QStringLiteral("white_pawn"), QStringLiteral("black_pawn")}) {
        QCOMPARE(svg.count(QStringLiteral("id=\"%1%2\"").arg(prefix, piece)), 1);
        QCOMPARE(svg.count(QStringLiteral("xlink:href=\"#%1%2\"").arg(prefix, piece)), 8);
    }
    QCOMPARE(svg.count(QStringLiteral("xlink:href=\"#%1white_king\"").arg(prefix)), 1);
    // The labels "a" to "h" and "1" to "8" on two sides each: sixteen glyphs, each once, placed
    // where each label stands, and not through a symbol of the labels that places them.
    QCOMPARE(svg.count(QStringLiteral("xlink:href=\"#%1g").arg(prefix)), 32);
    static const QRegularExpression glyph(QStringLiteral("<path id=\"d[0-9a-f]{8}-g\\d+\""));
    QCOMPARE(svg.count(glyph), 16);
    QVERIFY(!svg.contains(QStringLiteral("<g>")));
    QVERIFY(!svg.contains(QStringLiteral("non-scaling-stroke")));

    // In the PDF, each as a form of its own, drawn wherever it stands.
    const QByteArray pdf = fileOf(diagram, Format::Pdf);
    QCOMPARE(pdf.count("/Subtype/Form"), 12 + 1);
    const QList<QByteArray> streams = streamsOf(pdf);
    const QByteArray page = streams.value(streams.size() - 1);
    QCOMPARE(page.count(" Do Q"), 32 + 1);
}

// Every line of the PDF's content has a width: none is the thinnest a device draws.
void TestVectorFiles::pdfLinesHaveWidth()
{
    Diagram diagram = diagramOf(StartFen);
    w->actShowSideToMove();
    Diagram withDisc = MainWindowInspector(*w).diagram();
    const QByteArray pdf = fileOf(withDisc, Format::Pdf);
    static const QRegularExpression width(QStringLiteral("(?:^|\\s)([\\d.]+) w\\b"));
    QList<qreal> widths;
    for (const QByteArray &stream : streamsOf(pdf)) {
        for (auto it = width.globalMatch(QString::fromLatin1(stream)); it.hasNext();)
            widths << it.next().captured(1).toDouble();
    }
    QVERIFY(!widths.isEmpty());
    for (const qreal each : std::as_const(widths))
        QVERIFY2(each > 0, qPrintable(QString::number(each)));
    // The squares' outlines, the board's edge and the disc: a unit of a square's fifty, on an
    // 80 mm board 0.2 mm.
    const qreal unitInPoints = 80.0 / 25.4 * 72 / Board::SceneSize;
    QVERIFY(std::any_of(widths.cbegin(), widths.cend(),
                        [&](qreal each) { return qAbs(each - unitInPoints) < 0.001; }));
}

void TestVectorFiles::linesScale_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("rsvg-convert, SVG") << "rsvg-convert";
    QTest::newRow("pdftoppm, PDF") << "pdftoppm";
    QTest::newRow("Qt, PNG") << QString();
}

// A line between two squares is a unit of the square's fifty wide at any size: about one pixel
// at 100%, four at 400%.
void TestVectorFiles::linesScale()
{
    QFETCH(QString, program);
    if (!program.isEmpty() && QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + " is not installed (make test installs it)"));
    Diagram diagram = diagramOf(EmptyFen);
    const QRectF bounds = diagram.bounds();
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("d.svg"));
    const QString pdf = folder.filePath(QStringLiteral("d.pdf"));
    QVERIFY(writeFile(svg, fileOf(diagram, Format::Svg)));
    QVERIFY(writeFile(pdf, fileOf(diagram, Format::Pdf)));
    for (const int scale : {1, 4}) {
        const int width = qRound(bounds.width() * scale);
        const QString picture = folder.filePath(QStringLiteral("theirs"));
        QImage drawn;
        if (program == u"rsvg-convert") {
            QVERIFY(runTool(
                program,
                {"-w", QString::number(width), "-b", "white", "-o", picture + ".png", svg}));
            drawn = QImage(picture + ".png");
        } else if (program == u"pdftoppm") {
            QVERIFY(runTool(program,
                            {"-png", "-singlefile", "-scale-to-x", QString::number(width),
                             "-scale-to-y", "-1", pdf, picture}));
            drawn = QImage(picture + ".png");
        } else {
            drawn = QImage(diagram.image(width).size(), QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter(&drawn).drawImage(0, 0, diagram.image(width));
        }
        QCOMPARE(drawn.width(), width);
        for (const qreal edge : {50.0, 200.0, 350.0}) {
            const int line = lineWidthAt(drawn, bounds, width / bounds.width(), edge);
            QVERIFY2(
                qAbs(line - scale) <= 1,
                qPrintable(QStringLiteral("%1 pixels at %2 pixels a unit").arg(line).arg(scale)));
        }
    }
}

// The same SVG drawn by Chromium, by rsvg and by Qt: the same colour on every square and the
// same line widths, at 918 pixels wide and twice that.
void TestVectorFiles::browsersAgree()
{
    for (const QString &program : {QStringLiteral("chromium"), QStringLiteral("rsvg-convert")}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(program + " is not installed (make test installs it)"));
    }
    QGuiApplication::clipboard()->setText(
        QStringLiteral("rnbqk2r/1pp1pp1p/3p1n1b/p5p1/3P2P1/2P2N1P/PP2PP1R/RNBQKB2 b Qkq - 1 6"));
    w->actPastePosition();
    w->actShowSideToMove();
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QRectF bounds = diagram.bounds();
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("d.svg"));
    QVERIFY(writeFile(svg, fileOf(diagram, Format::Svg)));
    // Two pixels to a unit, and four: a line that keeps one width on the screen shows.
    for (const int Width : {918, 1836}) {
        const int height = qRound(Width * bounds.height() / bounds.width());
        // The SVG as a web page shows it: an image of its width on a white page.
        const QString page = folder.filePath(QStringLiteral("d.html"));
        QVERIFY(writeFile(page,
                          QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;"
                                         "background:white\"><img src=\"d.svg\" "
                                         "style=\"display:block;width:%1px;height:%2px\">"
                                         "</body></html>")
                              .arg(Width)
                              .arg(height)
                              .toUtf8()));
        const QString chromium = folder.filePath(QStringLiteral("chromium.png"));
        QVERIFY(runTool(QStringLiteral("chromium"),
                        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                         "--force-device-scale-factor=1",
                         QStringLiteral("--window-size=%1,%2").arg(Width).arg(height),
                         "--screenshot=" + chromium, QUrl::fromLocalFile(page).toString()}));
        const QString rsvg = folder.filePath(QStringLiteral("rsvg.png"));
        QVERIFY(runTool(QStringLiteral("rsvg-convert"),
                        {"-w", QString::number(Width), "-h", QString::number(height), "-b", "white",
                         "-o", rsvg, svg}));
        QImage qt(Width, height, QImage::Format_RGB32);
        qt.fill(Qt::white);
        {
            QPainter painter(&qt);
            QSvgRenderer(svg).render(&painter);
        }
        const QList<std::pair<QString, QImage>> pictures {
            {QStringLiteral("Chromium"), rgb(QImage(chromium))},
            {QStringLiteral("rsvg"), rgb(QImage(rsvg))},
            {QStringLiteral("Qt"), qt}};
        const qreal scale = Width / bounds.width();
        const QImage &first = pictures.first().second;
        QCOMPARE(first.size(), QSize(Width, height));
        for (const auto &[name, picture] : pictures) {
            QCOMPARE(picture.size(), first.size());
            for (quint32 id = 0; id < Board::TileCount; ++id) {
                const QPointF middle = (middleOf(id) - bounds.topLeft()) * scale;
                const QRect inside =
                    QRectF(middle - QPointF(20, 20) * scale, QSizeF(40, 40) * scale)
                        .toAlignedRect();
                qint64 sum[2] = {0, 0};
                for (int y = inside.top(); y <= inside.bottom(); ++y) {
                    for (int x = inside.left(); x <= inside.right(); ++x) {
                        sum[0] += qGray(first.pixel(x, y));
                        sum[1] += qGray(picture.pixel(x, y));
                    }
                }
                const qreal pixels = qreal(inside.width()) * inside.height();
                QVERIFY2(qAbs(sum[0] - sum[1]) / pixels < 4,
                         qPrintable(QStringLiteral("%1 on square %2").arg(name).arg(id)));
            }
            for (const qreal edge : {50.0, 200.0, 350.0}) {
                QVERIFY2(qAbs(lineWidthAt(picture, bounds, scale, edge) -
                              lineWidthAt(first, bounds, scale, edge)) <= 1,
                         qPrintable(name));
            }
        }
    }
}

void TestVectorFiles::labelsFromEitherSide_data()
{
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QString>("program");
    for (const bool turned : {false, true}) {
        const char *side = turned ? "Black's side" : "White's side";
        QTest::addRow("%s, SVG in Qt", side) << turned << QString();
        QTest::addRow("%s, SVG in rsvg-convert", side) << turned << "rsvg-convert";
        QTest::addRow("%s, PDF in pdftoppm", side) << turned << "pdftoppm";
    }
}

// The labels around the board, its coordinates, are in the files from either side the board is
// seen from, where the picture that Qt paints of the same diagram has them: the margin that holds
// them, block by block, drawn by Qt and by programs other than Qt.
void TestVectorFiles::labelsFromEitherSide()
{
    QFETCH(bool, turned);
    QFETCH(QString, program);
    if (!program.isEmpty() && QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + " is not installed (make test installs it)"));
    QGuiApplication::clipboard()->setText(StartFen);
    w->actPastePosition();
    if (turned)
        w->actFlipBoard();
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QRectF bounds = diagram.bounds();
    constexpr int Scale = 2;
    const int width = qRound(bounds.width() * Scale);
    QImage painted(diagram.image(width).size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    QPainter(&painted).drawImage(0, 0, diagram.image(width));

    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("d.svg"));
    const QString pdf = folder.filePath(QStringLiteral("d.pdf"));
    QVERIFY(writeFile(svg, fileOf(diagram, Format::Svg)));
    QVERIFY(writeFile(pdf, fileOf(diagram, Format::Pdf)));
    const QString picture = folder.filePath(QStringLiteral("theirs"));
    QImage drawn;
    if (program == u"rsvg-convert") {
        QVERIFY(runTool(program,
                        {"-w", QString::number(width), "-h", QString::number(painted.height()),
                         "-b", "white", "-o", picture + ".png", svg}));
        drawn = rgb(QImage(picture + ".png"));
    } else if (program == u"pdftoppm") {
        QVERIFY(runTool(program,
                        {"-png", "-singlefile", "-scale-to-x", QString::number(width),
                         "-scale-to-y", QString::number(painted.height()), pdf, picture}));
        drawn = rgb(QImage(picture + ".png"));
    } else {
        drawn = QImage(painted.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        QSvgRenderer(svg).render(&painter);
    }
    QCOMPARE(drawn.size(), painted.size());

    // The board's squares, a little grown so that their outline is not margin.
    const QRectF board =
        w->graphicsView->transform().mapRect(QRectF(0, 0, Board::SceneSize, Board::SceneSize));
    const QRect onPicture =
        QRectF((board.topLeft() - bounds.topLeft()) * Scale, board.size() * Scale)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    constexpr int Block = 6;
    const QList<int> expected = marginBlocks(painted, onPicture, Block);
    const QList<int> found = marginBlocks(drawn, onPicture, Block);
    QCOMPARE(found.size(), expected.size());
    // Sixteen labels, each darkening blocks of the margin.
    constexpr int Dark = 200;
    QVERIFY(std::count_if(expected.cbegin(), expected.cend(),
                          [](int grey) { return grey < Dark; }) >= 16);
    int apart = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        apart = qMax(apart, qAbs(found.at(i) - expected.at(i)));
    QVERIFY2(apart < 64,
             qPrintable(QStringLiteral("a block of the margin %1 greys apart").arg(apart)));
}

QTEST_MAIN(TestVectorFiles)
#include "tst_vectorfiles.moc"
