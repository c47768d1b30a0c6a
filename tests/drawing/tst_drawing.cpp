// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A drawing kept for a vector file, and the SVG and PDF written from it: what the recorder keeps
// of each kind of painting, and the files drawn by Qt and poppler as a painter draws the same
// directly, for what a board does not draw: transparency, the non-zero rule, thick and dashed
// lines, and symbols turned, scaled and placed within symbols.

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include "drawing/drawingrecorder.h"
#include "drawing/numberformat.h"
#include "drawing/pdfdocument.h"
#include "drawing/svgwriter.h"
#include "support/pdfcheck.h"

namespace {

constexpr int Size = 200;

// A five-pointed star drawn in one stroke: its middle is inside by the non-zero rule only.
QPainterPath star()
{
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        const qreal angle = qDegreesToRadians(-90 + i * 144.0);
        const QPointF point(50 + 40 * qCos(angle), 50 + 40 * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Everything the test draws, onto any painter, in a box `Size` units large.
void drawAll(QPainter *painter, const std::shared_ptr<const Drawing::Symbol> &mark,
             const std::shared_ptr<const Drawing::Symbol> &marks)
{
    painter->fillRect(QRectF(10, 10, 80, 60), QColor(200, 0, 0, 128));
    painter->fillRect(QRectF(50, 40, 80, 60), QColor(0, 0, 200, 128));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::darkGreen);
    painter->drawPath(star().translated(100, 0));
    QPen thick(Qt::black, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(thick);
    painter->drawPolyline(QPolygonF({QPointF(20, 120), QPointF(60, 180), QPointF(100, 120)}));
    QPen dashed(Qt::darkMagenta, 4, Qt::DashLine, Qt::FlatCap);
    painter->setPen(dashed);
    painter->drawLine(QPointF(110, 190), QPointF(190, 190));
    // The marks, directly or placed.
    const QTransform turned = QTransform().translate(150, 140).rotate(30).scale(1.5, 1.5);
    const QTransform twice = QTransform::fromTranslate(110, 110);
    if (DrawingRecorder *recorder = DrawingRecorder::of(painter)) {
        recorder->place(mark, turned * painter->combinedTransform());
        recorder->place(marks, twice * painter->combinedTransform());
        return;
    }
    for (const auto &[placed, transform] : {std::pair {mark, turned}, {marks, twice}}) {
        painter->save();
        painter->setTransform(transform, true);
        for (const Drawing::Element &element : placed->drawing.elements) {
            if (const auto *shape = std::get_if<Drawing::Shape>(&element)) {
                painter->setPen(shape->stroke);
                painter->setBrush(shape->fill);
                painter->drawPath(shape->path);
            } else if (const auto *inner = std::get_if<Drawing::Placement>(&element)) {
                painter->save();
                painter->setTransform(inner->transform, true);
                for (const Drawing::Element &e : inner->symbol->drawing.elements) {
                    const auto &s = std::get<Drawing::Shape>(e);
                    painter->setPen(s.stroke);
                    painter->setBrush(s.fill);
                    painter->drawPath(s.path);
                }
                painter->restore();
            }
        }
        painter->restore();
    }
}

QImage onWhite(int width)
{
    QImage picture(width, width, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// How far apart two pictures of the same size are: the mean of each pixel's grey difference.
qreal meanDifference(const QImage &a, const QImage &b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return qreal(sum) / (a.width() * a.height());
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numbers_data();
    void numbers();
    void strokes();
    void svgAsDrawn();
    void pdfAsDrawn();

private:
    Drawing recorded(const QSizeF &size, int resolution, qreal scale) const;
    QImage direct(int width) const;

    std::shared_ptr<const Drawing::Symbol> mark;
    std::shared_ptr<const Drawing::Symbol> marks;
};

void TestDrawing::initTestCase()
{
    // A small mark, with a fill and a stroke; and a symbol with a shape of its own that places
    // it twice, once turned.
    mark = DrawingRecorder::symbol(QStringLiteral("mark"), QSizeF(20, 20), [](QPainter *p) {
        p->setPen(QPen(Qt::darkBlue, 2));
        p->setBrush(QColor(255, 200, 0));
        p->drawEllipse(QRectF(-10, -6, 20, 12));
    });
    Drawing both;
    QPainterPath square;
    square.addRect(QRectF(20, 20, 20, 20));
    both.elements << Drawing::Shape {square, QColor(Qt::cyan), QPen(Qt::NoPen)}
                  << Drawing::Placement {mark, QTransform::fromTranslate(10, 10)}
                  << Drawing::Placement {mark, QTransform().translate(50, 50).rotate(90)};
    marks =
        std::make_shared<const Drawing::Symbol>(Drawing::Symbol {QStringLiteral("marks"), both});
}

void TestDrawing::numbers_data()
{
    QTest::addColumn<qreal>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("whole") << 12.0 << 2 << QByteArray("12");
    QTest::newRow("a half") << 0.5 << 2 << QByteArray("0.5");
    QTest::newRow("hundredths") << -3.25 << 2 << QByteArray("-3.25");
    QTest::newRow("a zero inside") << 4.05 << 2 << QByteArray("4.05");
    QTest::newRow("rounded up") << 9.999 << 2 << QByteArray("10");
    QTest::newRow("rounded to nothing, no sign") << -0.001 << 2 << QByteArray("0");
    QTest::newRow("one place") << 0.567 << 1 << QByteArray("0.6");
    QTest::newRow("three places") << 0.5669 << 3 << QByteArray("0.567");
    QTest::newRow("large") << 123456.78 << 2 << QByteArray("123456.78");
}

void TestDrawing::numbers()
{
    QFETCH(qreal, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, written);
    QByteArray out;
    NumberFormat::append(out, value, decimals);
    QCOMPARE(out, written);
}

// A stroke keeps its width, scaled, where a shape is moved, turned or scaled evenly; otherwise,
// and dashed, it is kept as its outline, filled. A line of no width is one unit wide, and a
// picture is not kept.
void TestDrawing::strokes()
{
    const auto record = [](const std::function<void(QPainter *)> &draw) {
        DrawingRecorder recorder(QSizeF(100, 100), 96);
        QPainter painter(&recorder);
        draw(&painter);
        painter.end();
        return recorder.takeDrawing();
    };
    const auto onlyShape = [](const Drawing &drawing) {
        return drawing.elements.size() == 1 ? std::get_if<Drawing::Shape>(&drawing.elements.first())
                                            : nullptr;
    };
    const Drawing even = record([](QPainter *p) {
        p->translate(10, 10);
        p->rotate(90);
        p->scale(2, 2);
        p->setPen(QPen(Qt::red, 3));
        p->drawRect(QRectF(0, 0, 10, 10));
    });
    const Drawing::Shape *shape = onlyShape(even);
    QVERIFY(shape);
    QCOMPARE(shape->stroke.widthF(), 6.0);
    QCOMPARE(shape->stroke.color(), QColor(Qt::red));
    QCOMPARE(shape->path.boundingRect(), QRectF(-10, 10, 20, 20));

    const Drawing stretched = record([](QPainter *p) {
        p->scale(3, 1);
        p->setPen(QPen(Qt::red, 2));
        p->setBrush(Qt::yellow);
        p->drawRect(QRectF(0, 0, 10, 10));
    });
    QCOMPARE(stretched.elements.size(), 2);
    const auto &outline = std::get<Drawing::Shape>(stretched.elements.at(1));
    QCOMPARE(outline.stroke.style(), Qt::NoPen);
    QCOMPARE(outline.fill, QColor(Qt::red));
    QVERIFY(outline.path.boundingRect().contains(
        QRectF(-3, -1, 36, 12).adjusted(0.1, 0.1, -0.1, -0.1)));

    const Drawing dashed = record([](QPainter *p) {
        p->setPen(QPen(Qt::blue, 2, Qt::DashLine));
        p->drawLine(0, 50, 100, 50);
    });
    shape = onlyShape(dashed);
    QVERIFY(shape && shape->stroke.style() == Qt::NoPen && shape->fill == QColor(Qt::blue));
    QVERIFY(shape->path.elementCount() > 8);

    const Drawing hairline = record([](QPainter *p) {
        p->scale(4, 4);
        QPen pen(Qt::black);
        pen.setWidth(0);
        p->setPen(pen);
        p->drawLine(0, 5, 10, 5);
    });
    shape = onlyShape(hairline);
    QVERIFY(shape);
    QCOMPARE(shape->stroke.widthF(), 1.0);

    const Drawing picture = record([](QPainter *p) {
        QPixmap pixmap(10, 10);
        pixmap.fill(Qt::red);
        p->drawPixmap(0, 0, pixmap);
    });
    QVERIFY(picture.isEmpty());
}

Drawing TestDrawing::recorded(const QSizeF &size, int resolution, qreal scale) const
{
    DrawingRecorder recorder(size, resolution);
    QPainter painter(&recorder);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    drawAll(&painter, mark, marks);
    painter.end();
    return recorder.takeDrawing();
}

QImage TestDrawing::direct(int width) const
{
    QImage picture = onWhite(width);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(width) / Size, qreal(width) / Size);
    drawAll(&painter, mark, marks);
    return picture;
}

// Written as SVG and drawn by Qt, the drawing looks as painted directly.
void TestDrawing::svgAsDrawn()
{
    constexpr int Width = 400;
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    SvgWriter writer(&buffer);
    writer.setViewBox(QRectF(0, 0, Size, Size));
    writer.setSize(QSizeF(50, 50));
    QVERIFY(writer.write(recorded(QSizeF(Size, Size), 96, 1)));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage drawn = onWhite(Width);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    // The marks' one definition, and the symbol that places it.
    // Every id of the file begins with the file's own prefix.
    static const QRegularExpression prefixed(QStringLiteral("id=\"(d[0-9a-f]{8}-)mark\""));
    const QString prefix = prefixed.match(QString::fromUtf8(svg)).captured(1);
    QVERIFY(!prefix.isEmpty());
    QCOMPARE(svg.count("id=\"" + prefix.toUtf8() + "mark\""), 1);
    QCOMPARE(svg.count("xlink:href=\"#" + prefix.toUtf8() + "mark\""), 3);
    QCOMPARE(svg.count("id=\""), svg.count("id=\"" + prefix.toUtf8()));
    QVERIFY2(meanDifference(drawn, direct(Width)) < 0.8,
             qPrintable(QString::number(meanDifference(drawn, direct(Width)))));
}

// Written as PDF and drawn by poppler, the same.
void TestDrawing::pdfAsDrawn()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed (make test installs it)");
    constexpr int Width = 400;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("d.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    PdfDocument pdf(&file);
    // A page of 200 points, drawn in points.
    QVERIFY(pdf.addPage(recorded(QSizeF(Size, Size), 72, 1), QSizeF(Size, Size), Qt::white));
    QVERIFY(pdf.finish());
    file.close();
    VERIFY_PDF(file.fileName());
    // PDF 1.4, which print workflows ask for: its cross-reference table, each entry of twenty
    // bytes the offset of its object, and startxref the table's.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.startsWith("%PDF-1.4\n"));
    const qsizetype table = bytes.lastIndexOf("\nxref\n") + 1;
    QVERIFY(table > 0);
    QCOMPARE(bytes.mid(bytes.lastIndexOf("startxref\n") + 10).split('\n').first().toLongLong(),
             table);
    const QList<QByteArray> head = bytes.mid(table).split('\n');
    const int count = head.at(1).split(' ').at(1).toInt();
    QVERIFY(count > 1);
    for (int object = 1; object < count; ++object) {
        const QByteArray entry =
            bytes.mid(table + head.at(0).size() + head.at(1).size() + 2 + 20 * object, 20);
        QVERIFY2(entry.endsWith(" n \n"), entry.constData());
        QVERIFY2(bytes.mid(entry.left(10).toLongLong())
                     .startsWith(QByteArray::number(object) + " 0 obj\n"),
                 qPrintable(QStringLiteral("object %1").arg(object)));
    }
    QVERIFY(bytes.mid(table).contains("trailer\n<<"));
    QProcess poppler;
    poppler.start(QStringLiteral("pdftoppm"),
                  {"-png", "-singlefile", "-scale-to-x", QString::number(Width), "-scale-to-y",
                   QString::number(Width), file.fileName(), folder.filePath(QStringLiteral("p"))});
    QVERIFY(poppler.waitForFinished(60000) && poppler.exitCode() == 0);
    const QImage drawn(folder.filePath(QStringLiteral("p.png")));
    QCOMPARE(drawn.size(), QSize(Width, Width));
    QVERIFY2(meanDifference(drawn.convertToFormat(QImage::Format_RGB32), direct(Width)) < 0.8,
             qPrintable(QString::number(meanDifference(drawn, direct(Width)))));
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
