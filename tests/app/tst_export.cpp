// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Export Diagram: the board as SVG, PDF and PNG, through the command and its dialogs, compared
// with what the view shows at every pixel ratio, and read by programs other than Qt.

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include "app/diagramexport.h"
#include "board/diagram.h"
#include "screenshotsupport.h"
#include "support/pdfcheck.h"
#include "testsupport.h"

using DiagramExport::Format;

namespace {

// A game's position with Black to move: all kinds of pieces, both colours, on light and dark
// squares.
const QString GameFen =
    QStringLiteral("rnbqk2r/1pp1pp1p/3p1n1b/p5p1/3P2P1/2P2N1P/PP2PP1R/RNBQKB2 b Qkq - 1 6");

// Everything a diagram can hold: the game's pieces, a coloured square, an arrow mark, an
// arrow-key arrow, the side to move shown; turned when asked.
void setUpDiagram(MainWindow &window, bool turned)
{
    QGuiApplication::clipboard()->setText(GameFen);
    window.actPastePosition();
    window.actShowSideToMove();
    if (turned)
        window.actFlipBoard();
    QGraphicsView *view = window.graphicsView;
    // A red square on e4, a green arrow c1 to f4, an arrow-key arrow up from a3.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier,
                      view->mapFromScene(middleOf(square("e4"))));
    dragOnViewport(view, Qt::RightButton, Qt::NoModifier,
                   view->mapFromScene(middleOf(square("c1"))),
                   view->mapFromScene(middleOf(square("f4"))));
    selectTile(window, 0, 5);
    window.actionAdd_Arrow_Up->trigger();
    // As Save Screenshot and Copy Picture take the view's picture: nothing selected.
    MainWindowInspector(window).scene()->clearSelection();
}

QByteArray svgOf(Diagram &diagram)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    return DiagramExport::writeSvg(diagram, &buffer) ? svg : QByteArray();
}

// The element names of an SVG document, and its root's attributes.
struct SvgShape
{
    QStringList elements;
    QXmlStreamAttributes root;
    bool wellFormed = false;
};

SvgShape shapeOf(const QByteArray &svg)
{
    SvgShape shape;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (shape.elements.isEmpty())
                shape.root = reader.attributes();
            shape.elements << reader.name().toString();
        }
    }
    shape.wellFormed = !reader.hasError();
    return shape;
}

// The mean colour of a picture over a rectangle of its pixels, as red, green and blue.
QVector3D meanOf(const QImage &picture, const QRect &pixels)
{
    QVector3D sum;
    int count = 0;
    const QRect inside = pixels & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            sum += QVector3D(c.red(), c.green(), c.blue());
            ++count;
        }
    }
    return count ? sum / count : sum;
}

float apart(const QVector3D &a, const QVector3D &b)
{
    const QVector3D d = a - b;
    return std::max({std::abs(d.x()), std::abs(d.y()), std::abs(d.z())});
}

// The picture of a diagram drawn at `scale` pixels a unit, over the view's ground, as a view
// would show it.
QImage overGround(const QImage &diagram, const QColor &ground)
{
    QImage picture(diagram.size(), QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.drawImage(0, 0, diagram);
    return picture;
}

// The view's picture, and the export drawn at the view's pixel ratio over the view's ground,
// with where the export's pixels lie: its bounds in the view's units, and pixels a unit.
struct Pictures
{
    QImage shown;
    QImage exported;
    QRectF bounds;
    qreal scale;
};

Pictures picturesOf(MainWindow &window, qreal ratio)
{
    const QImage shown = rgb(window.graphicsView->grab().toImage());
    Diagram diagram = MainWindowInspector(window).diagram();
    const QRectF bounds = diagram.bounds();
    const int width = qRound(bounds.width() * ratio);
    return {shown, overGround(diagram.image(width), shown.pixelColor(2, 2)), bounds,
            width / bounds.width()};
}

// Runs a program other than Qt: whether it ran and succeeded.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << "failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void targets_data();
    void targets();
    void svgHoldsOnlyVectors();
    void pdfPageAndVectors();
    void pngAtWidth_data();
    void pngAtWidth();
    void matchesView_data() { addRatioAndSideRows(); }
    void matchesView();
    void linesAsTheViewDraws_data() { addRatioAndSideRows(); }
    void linesAsTheViewDraws();
    void otherRenderers_data();
    void otherRenderers();
    void commandAndDialogs();
    void cancel_data();
    void cancel();
    void unwritableLocation();
    void appendedSuffixAsksBeforeReplacing_data() { addAppendedSuffixRows(".svg"); }
    void appendedSuffixAsksBeforeReplacing();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void copyPutsSvgBeside();
    void menuEntry();

private:
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }

    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QTemporaryDir> folder;
};

void TestExport::init()
{
    w = showOnScreen(1.0);
    QVERIFY(w);
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestExport::cleanup()
{
    w.reset();
    folder.reset();
}

void TestExport::targets_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    QTest::addColumn<Format>("format");
    const QString svg = "SVG Image (*.svg)";
    const QString pdf = "PDF Document (*.pdf)";
    const QString png = "PNG Image (*.png)";
    QTest::newRow("svg") << "d.svg" << svg << "d.svg" << Format::Svg;
    QTest::newRow("the name wins over the type") << "d.SVG" << png << "d.SVG" << Format::Svg;
    QTest::newRow("pdf, mixed case") << "d.Pdf" << svg << "d.Pdf" << Format::Pdf;
    QTest::newRow("png") << "d.png" << pdf << "d.png" << Format::Png;
    QTest::newRow("no suffix, SVG chosen") << "d" << svg << "d.svg" << Format::Svg;
    QTest::newRow("no suffix, PDF chosen") << "d" << pdf << "d.pdf" << Format::Pdf;
    QTest::newRow("no suffix, PNG chosen") << "d" << png << "d.png" << Format::Png;
    QTest::newRow("another suffix") << "d.gif" << png << "d.gif.png" << Format::Png;
    QTest::newRow("a suffix inside the name")
        << "d.svg.old" << pdf << "d.svg.old.pdf" << Format::Pdf;
    QTest::newRow("no type known") << "d"
                                   << ""
                                   << "d.svg" << Format::Svg;
}

void TestExport::targets()
{
    QFETCH(QString, chosen);
    QFETCH(QString, type);
    QFETCH(QString, written);
    QFETCH(Format, format);
    const DiagramExport::Target target = DiagramExport::targetFor(chosen, type);
    QCOMPARE(target.fileName, written);
    QCOMPARE(target.format, format);
    QCOMPARE(DiagramExport::filter(),
             QString("SVG Image (*.svg);;PDF Document (*.pdf);;PNG Image (*.png)"));
}

void TestExport::svgHoldsOnlyVectors()
{
    setUpDiagram(*w, true);
    Diagram diagram = inspect().diagram();
    const QByteArray svg = svgOf(diagram);
    const SvgShape shape = shapeOf(svg);
    QVERIFY(shape.wellFormed);
    QCOMPARE(shape.elements.value(0), QString("svg"));
    QVERIFY(!shape.elements.contains("image"));
    QVERIFY(!svg.contains("data:image"));
    QVERIFY(shape.elements.count("path") > 64);

    // The size at 100%: whole units, the board and what stands around it, with a view box of
    // the same size in the view's units.
    const QRectF bounds = diagram.bounds();
    QVERIFY(bounds.contains(w->graphicsView->transform().mapRect(QRectF(0, 0, 400, 400))));
    QVERIFY(bounds.width() < 480 && bounds.height() < 480);
    QCOMPARE(shape.root.value("viewBox").toString(),
             QString("%1 %2 %3 %4")
                 .arg(bounds.x())
                 .arg(bounds.y())
                 .arg(bounds.width())
                 .arg(bounds.height()));
    // Sizes in millimetres at 96 units to the inch, a CSS pixel a unit: the units' own size on
    // a screen at 100%.
    QVERIFY(QSvgRenderer(svg).isValid());
    const QString width = shape.root.value("width").toString();
    const QString height = shape.root.value("height").toString();
    QVERIFY2(width.endsWith("mm") && height.endsWith("mm"), qPrintable(width + " " + height));
    QVERIFY(qAbs(width.chopped(2).toDouble() - bounds.width() * 25.4 / 96) < 0.01);
    QVERIFY(qAbs(height.chopped(2).toDouble() - bounds.height() * 25.4 / 96) < 0.01);
}

void TestExport::pdfPageAndVectors()
{
    setUpDiagram(*w, false);
    Diagram diagram = inspect().diagram();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(DiagramExport::writePdf(diagram, &buffer));
    QVERIFY(pdf.startsWith("%PDF-"));
    VERIFY_PDF(pdf);

    // One page, the diagram's size with the board's eight files 80 mm wide.
    const QRegularExpression mediaBox(R"(/MediaBox \[\s*0 0 ([\d.]+) ([\d.]+)\s*\])");
    const QRegularExpressionMatch page = mediaBox.match(QString::fromLatin1(pdf));
    QVERIFY(page.hasMatch());
    QCOMPARE(QString::fromLatin1(pdf).count(mediaBox), 1);
    constexpr double pointsPerUnit = 80.0 / 400 / 25.4 * 72;
    QVERIFY(qAbs(page.captured(1).toDouble() - diagram.bounds().width() * pointsPerUnit) < 0.5);
    QVERIFY(qAbs(page.captured(2).toDouble() - diagram.bounds().height() * pointsPerUnit) < 0.5);
    // No picture inside: no image object, nothing drawn from one.
    QVERIFY(!pdf.contains("/Subtype /Image"));
    QVERIFY(!pdf.contains("/Subtype/Image"));
}

void TestExport::pngAtWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("smallest") << 100;
    QTest::newRow("first proposed") << 1200;
    QTest::newRow("print") << 3000;
}

void TestExport::pngAtWidth()
{
    QFETCH(int, width);
    setUpDiagram(*w, false);
    Diagram diagram = inspect().diagram();
    const QString file = folder->filePath("d.png");
    QVERIFY(DiagramExport::write(diagram, {file, Format::Png}, width));
    QCOMPARE(formatOf(file), QByteArray("PNG"));
    const QImage picture(file);
    QCOMPARE(picture.width(), width);
    QCOMPARE(picture.height(),
             qRound(width * diagram.bounds().height() / diagram.bounds().width()));
    // The ground is transparent; the board's squares are not.
    QVERIFY(picture.hasAlphaChannel());
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    const qreal scale = width / diagram.bounds().width();
    const QPointF a1 = (middleOf(square("a1")) - diagram.bounds().topLeft()) * scale;
    QCOMPARE(qAlpha(picture.pixel(a1.toPoint())), 255);
}

void TestExport::matchesView()
{
    // Drawn at the view's pixel ratio, the export shows what the view shows: each square, with
    // its piece, marks and arrow-key arrows, and each label and the disc, where the view shows
    // them.
    QFETCH(qreal, ratio);
    QFETCH(bool, turned);
    w = showOnScreen(ratio);
    if (!w)
        QSKIP("no screen of that ratio: run with the ratios' screen configuration");
    setUpDiagram(*w, turned);
    QGraphicsView *view = w->graphicsView;
    const Pictures pictures = picturesOf(*w, ratio);
    const QImage &shown = pictures.shown;
    const QImage &exported = pictures.exported;
    const QRectF &bounds = pictures.bounds;
    const qreal scale = pictures.scale;
    const QTransform turn = view->transform();

    // A rectangle of the scene in either picture's pixels.
    const auto inView = [&](const QRectF &sceneRect) {
        const QRectF onViewport = view->viewportTransform().mapRect(sceneRect);
        const QRectF pixels((onViewport.topLeft() + view->viewport()->pos()) * ratio,
                            onViewport.size() * ratio);
        return pixels.toAlignedRect();
    };
    const QRectF visible =
        view->mapToScene(view->viewport()->rect()).boundingRect().adjusted(2, 2, -2, -2);
    const auto inExport = [&](const QRectF &sceneRect) {
        const QRectF mapped = turn.mapRect(sceneRect).translated(-bounds.topLeft());
        return QRectF(mapped.topLeft() * scale, mapped.size() * scale).toAlignedRect();
    };
    // Inside its outline, which each picture draws a pixel wide.
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        const QRectF tile =
            QRectF(middleOf(id) - QPointF(25, 25), QSizeF(50, 50)).adjusted(3, 3, -3, -3);
        const QVector3D inViewColour = meanOf(shown, inView(tile));
        const QVector3D inExportColour = meanOf(exported, inExport(tile));
        QVERIFY2(apart(inViewColour, inExportColour) < 8,
                 qPrintable(QString("square %1: view (%2, %3, %4), export (%5, %6, %7)")
                                .arg(id)
                                .arg(inViewColour.x())
                                .arg(inViewColour.y())
                                .arg(inViewColour.z())
                                .arg(inExportColour.x())
                                .arg(inExportColour.y())
                                .arg(inExportColour.z())));
    }
    // The labels and the disc: the items' boxes, ink in both where there is ink in either.
    const QList<QGraphicsItem *> items = inspect().scene()->items();
    int compared = 0;
    for (QGraphicsItem *item : items) {
        if (item->type() != QGraphicsTextItem::Type && item->type() != QGraphicsEllipseItem::Type)
            continue;
        const QRectF box = item->type() == QGraphicsTextItem::Type
            ? item->sceneTransform()
                  .mapRect(labelOutlines(static_cast<QGraphicsTextItem *>(item)).boundingRect())
                  .adjusted(-1, -1, 1, 1)
            : item->sceneBoundingRect();
        // The view shows some of the labels only when scrolled to them.
        if (!visible.contains(box))
            continue;
        const QVector3D a = meanOf(shown, inView(box));
        const QVector3D b = meanOf(exported, inExport(box));
        QVERIFY2(apart(a, b) < 32,
                 qPrintable(QString("item at %1, %2: %3 against %4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(a.x())
                                .arg(b.x())));
        ++compared;
    }
    QVERIFY(compared > 16);
}

// One-pixel lines, which the squares' averages above cannot see. Each square's edge is one solid
// line between the same two squares all along: drawn dashed, as a selected item's outline is, it
// would change every few pixels.
void TestExport::linesAsTheViewDraws()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, turned);
    w = showOnScreen(ratio);
    if (!w)
        QSKIP("no screen of that ratio: run with the ratios' screen configuration");
    setUpDiagram(*w, turned);
    QGraphicsView *view = w->graphicsView;
    const Pictures pictures = picturesOf(*w, ratio);
    const QImage &exported = pictures.exported;
    const QRectF &bounds = pictures.bounds;
    const qreal scale = pictures.scale;
    const QTransform turn = view->transform();
    const auto exportPixel = [&](const QPointF &at) {
        return ((turn.map(at) - bounds.topLeft()) * scale).toPoint();
    };

    // What lies over the grid lines in places: the arrow marks and the arrow-key arrows.
    QList<QRectF> crossing;
    const QList<QGraphicsItem *> items = inspect().scene()->items();
    for (QGraphicsItem *item : items) {
        if ((item->type() == QGraphicsPolygonItem::Type &&
             !item->data(Board::KeyDirection).isNull()) ||
            item->type() == Board::MarkArrowType)
            crossing << item->sceneBoundingRect().adjusted(-2, -2, 2, 2);
    }

    int edges = 0;
    constexpr qreal Tile = Board::TileSize;
    for (int line = 0; line <= int(Board::Columns); ++line) {
        for (int square = 0; square < int(Board::Rows); ++square) {
            for (const bool vertical : {true, false}) {
                // The edge, without its ends, where other lines cross.
                const QPointF from = vertical ? QPointF(line * Tile, square * Tile + 6)
                                              : QPointF(square * Tile + 6, line * Tile);
                const QPointF to =
                    from + (vertical ? QPointF(0, Tile - 12) : QPointF(Tile - 12, 0));
                const QRectF edge = QRectF(from, to).normalized().adjusted(-1, -1, 1, 1);
                if (std::any_of(crossing.cbegin(), crossing.cend(),
                                [&](const QRectF &over) { return over.intersects(edge); }))
                    continue;
                // Across the line, three pixels: the line and what is on either side of it.
                const QPoint across = vertical ? QPoint(1, 0) : QPoint(0, 1);
                const QPoint start = exportPixel(from);
                const QPoint end = exportPixel(to);
                // From Black's side the view runs the other way.
                const QPoint step(end.x() > start.x()       ? 1
                                      : end.x() < start.x() ? -1
                                                            : 0,
                                  end.y() > start.y()       ? 1
                                      : end.y() < start.y() ? -1
                                                            : 0);
                const auto profile = [&](const QPoint &at) {
                    return QList<int> {qGray(exported.pixel(at - across)),
                                       qGray(exported.pixel(at)),
                                       qGray(exported.pixel(at + across))};
                };
                const QList<int> first = profile(start);
                QVERIFY2(
                    *std::min_element(first.cbegin(), first.cend()) < 160,
                    qPrintable(QStringLiteral("no line at %1, %2").arg(from.x()).arg(from.y())));
                for (QPoint at = start; at != end; at += step) {
                    const QList<int> here = profile(at);
                    for (int i = 0; i < 3; ++i) {
                        QVERIFY2(
                            qAbs(here.at(i) - first.at(i)) <= 24,
                            qPrintable(QStringLiteral("the %1 line %2 changes along square %3, at "
                                                      "pixel %4, %5")
                                           .arg(vertical ? QStringLiteral("vertical")
                                                         : QStringLiteral("horizontal"))
                                           .arg(line)
                                           .arg(square)
                                           .arg(at.x())
                                           .arg(at.y())));
                    }
                }
                ++edges;
            }
        }
    }
    QVERIFY(edges > 100);
}

// The dialog's filter proposes SVG first: a name typed without a suffix gets ".svg", and a file
// of that name is not replaced without the export's own question.
void TestExport::appendedSuffixAsksBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, replaced);

    const QString written = folder->filePath(typed + ".svg");
    saveWithAppendedSuffix([&] { w->actExportDiagram(); }, "Export Diagram", folder->path(), typed,
                           existing, answer);
    if (QTest::currentTestFailed())
        return;
    if (replaced) {
        QVERIFY(contentsOf(written).contains("<svg"));
    } else {
        QVERIFY(contentsOf(written) == oldContents());
        QCOMPARE(filesIn(folder->path()), QStringList {existing});
    }
}

void TestExport::otherRenderers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<Format>("format");
    QTest::newRow("rsvg-convert, SVG") << "rsvg-convert" << Format::Svg;
    QTest::newRow("pdftoppm, PDF") << "pdftoppm" << Format::Pdf;
}

void TestExport::otherRenderers()
{
    // Programs other than Qt read the files as Qt does: pieces on their squares, the marks'
    // colours, the labels.
    QFETCH(QString, program);
    QFETCH(Format, format);
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + " is not installed (make test installs it)"));
    setUpDiagram(*w, false);
    Diagram diagram = inspect().diagram();
    const QString file = folder->filePath(format == Format::Svg ? "d.svg" : "d.pdf");
    QVERIFY(DiagramExport::write(diagram, {file, format}, 0));
    if (format == Format::Pdf)
        VERIFY_PDF(file);

    constexpr int Width = 900;
    const QString picture = folder->filePath("theirs.png");
    if (format == Format::Svg) {
        QVERIFY(runTool(program, {"-w", QString::number(Width), "-o", picture, file}));
    } else {
        QVERIFY(runTool(program,
                        {"-png", "-singlefile", "-scale-to-x", QString::number(Width),
                         "-scale-to-y", "-1", file, folder->filePath("theirs")}));
    }
    QImage theirs(picture);
    QVERIFY2(!theirs.isNull(), qPrintable(program + " wrote no picture"));
    QCOMPARE(theirs.width(), Width);
    const QImage ours = diagram.image(Width);
    QVERIFY(qAbs(theirs.height() - ours.height()) <= 1);
    // The PDF's ground is white; the SVG's transparent, put on white here.
    const QImage a = overGround(ours, Qt::white);
    const QImage b = overGround(theirs, Qt::white);

    const qreal scale = Width / diagram.bounds().width();
    const auto at = [&](const QRectF &sceneRect) {
        const QRectF r = sceneRect.translated(-diagram.bounds().topLeft());
        return QRectF(r.topLeft() * scale, r.size() * scale).toAlignedRect();
    };
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        const QRectF tile =
            QRectF(middleOf(id) - QPointF(25, 25), QSizeF(50, 50)).adjusted(3, 3, -3, -3);
        QVERIFY2(apart(meanOf(a, at(tile)), meanOf(b, at(tile))) < 6,
                 qPrintable(QString("square %1").arg(id)));
    }
    const QList<QGraphicsItem *> items = inspect().scene()->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == QGraphicsTextItem::Type) {
            const QRectF box = item->sceneBoundingRect();
            QVERIFY(apart(meanOf(a, at(box)), meanOf(b, at(box))) < 10);
            // Ink in both.
            QVERIFY(meanOf(b, at(box)).x() < 250);
        }
    }
    // The mark's red on e4, in their picture too.
    const QVector3D e4 =
        meanOf(b, at(QRectF(middleOf(square("e4")) + QPointF(-22, -22), QSizeF(6, 6))));
    QVERIFY2(e4.x() > e4.y() + 60 && e4.x() > e4.z() + 60, "no red mark on e4");
}

void TestExport::commandAndDialogs()
{
    // Through the command: the dialog's caption, types and start, then PNG Size.
    QDir::setCurrent(folder->path());
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    setUpDiagram(*w, false);

    QString caption, start;
    QStringList types;
    int spinMinimum = 0, spinMaximum = 0, proposed = 0;
    QString sizeTitle;
    const QString chosen = folder->filePath("diagram.png");
    const auto answerFile = [&](const QString &name, const QString &type) {
        return [&, name, type](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                modal->close();
                QFAIL("expected the file dialog");
            }
            caption = dialog->windowTitle();
            types = dialog->nameFilters();
            start = dialog->directory().absolutePath();
            dialog->selectNameFilter(type);
            dialog->selectFile(name);
            static_cast<QDialog *>(dialog)->accept();
        };
    };
    const auto answerWidth = [&](int width) {
        return [&, width](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog) {
                modal->close();
                QFAIL("expected the PNG Size dialog");
            }
            sizeTitle = dialog->windowTitle();
            auto *spin = dialog->findChild<QSpinBox *>();
            QVERIFY(spin);
            spinMinimum = spin->minimum();
            spinMaximum = spin->maximum();
            proposed = spin->value();
            dialog->setIntValue(width);
            dialog->accept();
        };
    };

    QCOMPARE(handleModals([&] { w->actExportDiagram(); },
                          {answerFile(chosen, "PNG Image (*.png)"), answerWidth(1600)}),
             2);
    QCOMPARE(caption, QString("Export Diagram"));
    QCOMPARE(types,
             QStringList({"SVG Image (*.svg)", "PDF Document (*.pdf)", "PNG Image (*.png)"}));
    QCOMPARE(start, QDir(folder->path()).absolutePath());
    QCOMPARE(sizeTitle, QString("PNG Size"));
    QCOMPARE(spinMinimum, 100);
    QCOMPARE(spinMaximum, 8000);
    QCOMPARE(proposed, 1200);
    QCOMPARE(QImage(chosen).width(), 1600);

    // Then where the last export went, with the width last chosen; a name without a suffix gets
    // the chosen type's.
    const QString second = folder->filePath("second");
    QCOMPARE(handleModals([&] { w->actExportDiagram(); },
                          {answerFile(second, "PNG Image (*.png)"), answerWidth(800)}),
             2);
    QCOMPARE(start, QDir(folder->path()).absolutePath());
    QCOMPARE(proposed, 1600);
    QCOMPARE(QImage(second + ".png").width(), 800);
    QCOMPARE(inspect().exportDir().path(), second + ".png");

    // SVG and PDF ask for no size.
    QCOMPARE(handleModals([&] { w->actExportDiagram(); },
                          {answerFile(folder->filePath("d"), "PDF Document (*.pdf)")}),
             1);
    QCOMPARE(contentsOf(folder->filePath("d.pdf")).left(5), QByteArray("%PDF-"));
    VERIFY_PDF(folder->filePath("d.pdf"));
    QCOMPARE(handleModals([&] { w->actExportDiagram(); },
                          {answerFile(folder->filePath("d.SVG"), "PNG Image (*.png)")}),
             1);
    QVERIFY(shapeOf(contentsOf(folder->filePath("d.SVG"))).wellFormed);
}

void TestExport::cancel_data()
{
    QTest::addColumn<bool>("inSizeDialog");
    QTest::newRow("the file dialog") << false;
    QTest::newRow("PNG Size") << true;
}

void TestExport::cancel()
{
    QFETCH(bool, inSizeDialog);
    setUpDiagram(*w, false);
    const QString dirBefore = inspect().exportDir().path();
    const int itemsBefore = int(inspect().scene()->items().size());
    const QString chosen = folder->filePath("d.png");
    const auto reject = [](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); };
    const QList<std::function<void(QWidget *)>> handlers = inSizeDialog
        ? QList<std::function<void(QWidget *)>> {chooseFile(chosen), reject}
        : QList<std::function<void(QWidget *)>> {reject};
    QCOMPARE(handleModals([&] { w->actExportDiagram(); }, handlers), int(handlers.size()));
    QCOMPARE(filesIn(folder->path()), QStringList());
    QCOMPARE(inspect().exportDir().path(), dirBefore);
    QCOMPARE(inspect().exportWidth(), 1200);
    QCOMPARE(int(inspect().scene()->items().size()), itemsBefore);
}

void TestExport::unwritableLocation()
{
    const QString chosen = folder->filePath("no-such-folder/d.svg");
    BoxSeen box;
    QCOMPARE(handleModals([&] { w->actExportDiagram(); },
                          {chooseFile(chosen), answerBox(&box, QMessageBox::Ok)}),
             2);
    QCOMPARE(box.title, QString("Error Exporting Diagram"));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(chosen)), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton> {QMessageBox::Ok});
    QVERIFY(!QFileInfo::exists(QFileInfo(chosen).path()));
}

void TestExport::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("SVG") << Format::Svg << "d.svg";
    QTest::newRow("PDF") << Format::Pdf << "d.pdf";
    QTest::newRow("PNG") << Format::Png << "d.png";
}

void TestExport::failedWriteKeepsOldFile()
{
    // A disk that fills part of the way through: the process may not grow a file past a few
    // kilobytes, as any user may ask for it.
#ifdef Q_OS_UNIX
    QFETCH(Format, format);
    QFETCH(QString, name);
    setUpDiagram(*w, false);
    const QString chosen = folder->filePath(name);
    const QByteArray existing = oldContents();
    QVERIFY(writeFile(chosen, existing));
    Diagram diagram = inspect().diagram();

    rlimit before {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool written = DiagramExport::write(diagram, {chosen, format}, 1200);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QVERIFY(contentsOf(chosen) == existing);
    QCOMPARE(filesIn(folder->path()), QStringList {name});
#else
    QSKIP("file size limits are a POSIX matter");
#endif
}

void TestExport::copyPutsSvgBeside()
{
    setUpDiagram(*w, true);
    w->actCopyPicture();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasImage());
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(),
             w->graphicsView->size() * w->graphicsView->devicePixelRatioF());
    const QByteArray svg = data->data("image/svg+xml");
    const SvgShape shape = shapeOf(svg);
    QVERIFY(shape.wellFormed);
    QVERIFY(!shape.elements.contains("image"));
    Diagram diagram = inspect().diagram();
    QCOMPARE(svg, svgOf(diagram));
}

void TestExport::menuEntry()
{
    // From the board's menu, and from Ctrl+E wherever the focus is in the window: the dialog.
    const auto dialogOpened = [](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QString("Export Diagram"));
        static_cast<QDialog *>(modal)->reject();
    };
    QCOMPARE(handleModals([&] { useBoardMenu(*w, "Export Diagram..."); }, {dialogOpened}), 1);
    QCOMPARE(handleModals(
                 [&] {
                     QApplication::setActiveWindow(w.get());
                     w->listWidget->setFocus();
                     QTest::keySequence(w->listWidget, QKeySequence(Qt::CTRL | Qt::Key_E));
                 },
                 {dialogOpened}),
             1);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
