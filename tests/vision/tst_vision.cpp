// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chess/fen.h"
#include "vision/boardfinder.h"
#include "vision/coordinatelabels.h"
#include "vision/grayimage.h"
#include "vision/picturereader.h"
#include "vision/squareclassifier.h"
#include "vision/squaretile.h"
#include "vision/tileclassifier.h"

namespace {

using Chess::Side;

constexpr const char *Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
// From a game: each side's pawns on its own half, the kings castled.
constexpr const char *Middlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R";

// How a test's board looks: its squares, a piece set that the classifier was never shown, and
// where its coordinates are printed, in the platform's own font.
struct Look
{
    enum class Coordinates { None, Outside, Inside };

    QColor light = QColor(240, 217, 181);
    QColor dark = QColor(181, 136, 99);
    bool hatched = false;
    QString set = QStringLiteral("book");
    Coordinates coordinates = Coordinates::None;
};

QImage pieceImage(const QString &set, Chess::Piece piece, int size)
{
    static const char *kinds[] = {"king", "queen", "rook", "knight", "bishop", "pawn"};
    const QString name = QStringLiteral(":/pieces/%1/%2_%3.svg")
                             .arg(set,
                                  Chess::sideOf(piece) == Side::White ? QStringLiteral("white")
                                                                      : QStringLiteral("black"),
                                  QString::fromLatin1(kinds[int(Chess::kindOf(piece))]));
    QSvgRenderer renderer(name);
    if (!renderer.isValid())
        qFatal("No piece %s", qPrintable(name));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// The files' letters below the board and the ranks' figures left of it, or in the corners of the
// bottom row's and the left column's squares.
void drawCoordinates(QPainter &painter, const QPoint &at, int square, Side bottom, const Look &look)
{
    if (look.coordinates == Look::Coordinates::None)
        return;
    QFont font = painter.font();
    font.setPixelSize(square / 4);
    painter.setFont(font);
    const bool inside = look.coordinates == Look::Coordinates::Inside;
    for (int i = 0; i < 8; ++i) {
        const bool white = bottom == Side::White;
        const QString file(QChar(white ? 'a' + i : 'h' - i));
        const QString rank(QChar(white ? '8' - i : '1' + i));
        const QRect below(at.x() + i * square, at.y() + (inside ? 7 : 8) * square, square,
                          inside ? square : square / 2);
        const QRect left(inside ? at.x() : at.x() - square / 2, at.y() + i * square,
                         inside ? square : square / 2, square);
        // Inside, each in the colour of the other squares.
        painter.setPen(!inside ? Qt::black : i % 2 ? look.dark : look.light);
        painter.drawText(below.adjusted(2, 1, -2, -1),
                         inside ? Qt::AlignRight | Qt::AlignBottom : Qt::AlignCenter, file);
        painter.setPen(!inside ? Qt::black : i % 2 ? look.light : look.dark);
        painter.drawText(left.adjusted(2, 1, -2, -1),
                         inside ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter, rank);
    }
}

// A board of `square` pixels a square at `at` on the picture, with the position's pieces seen
// from `bottom`.
void drawBoard(QImage &picture, const QPoint &at, int square, const QString &placement,
               Side bottom = Side::White, const Look &look = {})
{
    const Chess::Position position =
        *Chess::Fen::read(placement + QStringLiteral(" w - - 0 1")).position;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const QRect cell(at.x() + column * square, at.y() + row * square, square, square);
            const bool dark = (row + column) % 2;
            painter.fillRect(cell, dark && !look.hatched ? look.dark : look.light);
            if (dark && look.hatched) {
                // Eight diagonal lines a square, as a book prints its dark squares.
                painter.save();
                painter.setClipRect(cell);
                painter.setPen(QPen(Qt::black, std::max(1.0, square / 40.0)));
                for (int line = -8; line < 8; ++line) {
                    const double x = cell.x() + line * square / 8.0;
                    painter.drawLine(QPointF(x, cell.bottom() + 1),
                                     QPointF(x + square, cell.top()));
                }
                painter.restore();
            }
            const Chess::Square seen = bottom == Side::White ? Chess::squareAt(column, row)
                                                             : Chess::squareAt(7 - column, 7 - row);
            const Chess::Piece piece = position.at(seen);
            if (piece != Chess::NoPiece)
                painter.drawImage(cell.topLeft(), pieceImage(look.set, piece, square));
        }
    }
    drawCoordinates(painter, at, square, bottom, look);
}

QImage page(int width, int height, QColor colour = Qt::white)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Lines of words down the page up to `right`, as a book sets its text beside a diagram: dark
// blocks of a word's size, the same on every platform, as a font's letters would not be.
void drawText(QImage &picture, int right)
{
    QPainter painter(&picture);
    painter.setClipRect(0, 0, right, picture.height());
    quint32 seed = 7;
    for (int y = 6; y < picture.height(); y += 19) {
        for (int x = 4; x < right;) {
            seed = seed * 1664525u + 1013904223u;
            const int width = 12 + int(seed >> 26);
            painter.fillRect(x, y, width, 10, QColor(40, 40, 40));
            x += width + 6;
        }
    }
}

// The placement of the board turned round, as it reads from the other side.
QString turned(const QString &placement)
{
    const Chess::Position position =
        *Chess::Fen::read(placement + QStringLiteral(" w - - 0 1")).position;
    Chess::Position turnedRound;
    for (Chess::Square square = 0; square < Chess::SquareCount; ++square)
        turnedRound.put(Chess::Square(Chess::SquareCount - 1 - square), position.at(square));
    return Chess::Fen::write(turnedRound).section(u' ', 0, 0);
}

QString placementOf(const Vision::BoardReading &board)
{
    return Chess::Fen::write(board.entry.position).section(u' ', 0, 0);
}

QByteArray pngOf(const QImage &image, const char *format = "PNG", int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that says it is width by height, with almost nothing in it: Qt looks at its size before
// it would decode it.
QByteArray pngHeaderOf(quint32 width, quint32 height)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray body = QByteArray(type) + data;
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << quint32(data.size());
        out += body;
        QDataStream crc(&out, QIODevice::Append);
        crc << crc32(body);
        return out;
    };
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
        chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", QByteArray());
}

// A network of the model file's form with made-up weights, its layers' shapes as given: each
// convolution's outputs, then each connected layer's.
struct MadeUpLayer
{
    quint32 kind; // 1 a convolution, 2 hidden, 3 the scores
    int inputs;
    int outputs;
    std::vector<float> weights;
    std::vector<float> biases;
};

std::vector<MadeUpLayer> madeUpNetwork(const QList<int> &convolutions, const QList<int> &connected)
{
    std::vector<MadeUpLayer> layers;
    int channels = 1, size = Vision::TileSize;
    quint32 seed = 1;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(int(seed >> 9) % 2001 - 1000) / 1000.0f;
    };
    const auto add = [&](quint32 kind, int inputs, int outputs, int perPair) {
        MadeUpLayer layer {kind, inputs, outputs, {}, {}};
        for (int i = 0; i < inputs * outputs * perPair; ++i)
            layer.weights.push_back(next() / float(inputs));
        for (int o = 0; o < outputs; ++o)
            layer.biases.push_back(next() / 10);
        layers.push_back(layer);
    };
    for (const int outputs : convolutions) {
        add(1, channels, outputs, 9);
        channels = outputs;
        size /= 2;
    }
    int inputs = channels * size * size;
    for (int i = 0; i < connected.size(); ++i) {
        add(i + 1 == connected.size() ? 3 : 2, inputs, connected.at(i), 1);
        inputs = connected.at(i);
    }
    return layers;
}

QByteArray modelFile(const std::vector<MadeUpLayer> &layers)
{
    QByteArray bytes("MVSQ");
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(1) << quint32(layers.size());
    for (const MadeUpLayer &layer : layers) {
        out << layer.kind << quint32(layer.inputs) << quint32(layer.outputs);
        for (const float weight : layer.weights)
            out << weight;
        for (const float bias : layer.biases)
            out << bias;
    }
    return bytes;
}

// The network's chances for the tile, worked out as plainly as can be.
std::vector<float> plainChances(const std::vector<MadeUpLayer> &layers,
                                const Vision::SquareTile &tile)
{
    int size = Vision::TileSize;
    std::vector<float> values(tile.cbegin(), tile.cend()); // channel, row, column
    for (const MadeUpLayer &layer : layers) {
        std::vector<float> next;
        if (layer.kind == 1) {
            const int half = size / 2;
            next.assign(std::size_t(layer.outputs) * half * half, 0.0f);
            for (int o = 0; o < layer.outputs; ++o) {
                std::vector<float> plane(std::size_t(size) * size);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        float sum = layer.biases[o];
                        for (int c = 0; c < layer.inputs; ++c)
                            for (int k = 0; k < 9; ++k) {
                                const int sy = y + k / 3 - 1, sx = x + k % 3 - 1;
                                if (sy >= 0 && sy < size && sx >= 0 && sx < size)
                                    sum += layer.weights[(o * layer.inputs + c) * 9 + k] *
                                        values[(c * size + sy) * size + sx];
                            }
                        plane[y * size + x] = std::max(0.0f, sum);
                    }
                for (int y = 0; y < half; ++y)
                    for (int x = 0; x < half; ++x)
                        next[(o * half + y) * half + x] =
                            std::max({plane[2 * y * size + 2 * x], plane[2 * y * size + 2 * x + 1],
                                      plane[(2 * y + 1) * size + 2 * x],
                                      plane[(2 * y + 1) * size + 2 * x + 1]});
            }
            size = half;
        } else {
            for (int o = 0; o < layer.outputs; ++o) {
                float sum = layer.biases[o];
                for (int i = 0; i < layer.inputs; ++i)
                    sum += layer.weights[o * layer.inputs + i] * values[i];
                next.push_back(layer.kind == 2 ? std::max(0.0f, sum) : sum);
            }
        }
        values.swap(next);
    }
    const float largest = *std::max_element(values.cbegin(), values.cend());
    float total = 0;
    for (float &value : values)
        total += value = std::exp(value - largest);
    for (float &value : values)
        value /= total;
    return values;
}

} // namespace

class TestVision : public QObject
{
    Q_OBJECT

private slots:
    // The program's own inference gives the scores that the training gave the same tiles, for
    // the squares' network and the coordinates'.
    void inferenceMatchesTraining_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<int>("classes");
        QTest::addColumn<bool>("boardScaled");
        QTest::newRow("squares") << QStringLiteral(":/vision/squares.mvsq")
                                 << QStringLiteral(":/recorded-scores.txt")
                                 << Vision::SquareClassCount << true;
        QTest::newRow("coordinates")
            << QStringLiteral(":/vision/labels.mvsq") << QStringLiteral(":/recorded-labels.txt")
            << Vision::LabelClassCount << false;
    }

    void inferenceMatchesTraining()
    {
        QFETCH(QString, model);
        QFETCH(QString, recorded);
        QFETCH(int, classes);
        QFETCH(bool, boardScaled);
        QFile modelFile(model), file(recorded);
        QVERIFY(modelFile.open(QIODevice::ReadOnly));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const Vision::TileClassifier classifier(modelFile.readAll(), classes);
        QVERIFY(classifier.isValid());
        int checked = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // A square's line gives its board's scale; a glyph is scaled by its own samples.
            const QList<QByteArray> fields = line.split(' ');
            const int firstScore = boardScaled ? 4 : 2;
            QCOMPARE(fields.size(), firstScore + classes);
            const QByteArray samples = QByteArray::fromHex(fields.at(1));
            QCOMPARE(samples.size(), Vision::TileSize * Vision::TileSize);
            Vision::SquareTile tile;
            for (int i = 0; i < samples.size(); ++i)
                tile[i] = float(quint8(samples.at(i))) / 255.0f;
            const Vision::TileScale scale = boardScaled
                ? Vision::TileScale {fields.at(2).toFloat(), fields.at(3).toFloat()}
                : Vision::scaleOf(tile);
            Vision::applyScale(tile, scale);
            const std::vector<float> scores = classifier.chances(tile);
            for (int c = 0; c < classes; ++c)
                QVERIFY2(std::abs(scores[c] - fields.at(firstScore + c).toFloat()) < 2e-4,
                         qPrintable(QStringLiteral("%1, class %2: %3 instead of %4")
                                        .arg(QString::fromLatin1(fields.at(0)))
                                        .arg(c)
                                        .arg(scores[c])
                                        .arg(QString::fromLatin1(fields.at(firstScore + c)))));
            ++checked;
        }
        QCOMPARE(checked, classes);
        // The program's squares are classified by this same network.
        QVERIFY2(Vision::SquareClassifier::builtIn().isValid(),
                 qPrintable(Vision::SquareClassifier::builtIn().problem()));
    }

    // The program's sums, a few outputs and samples at a time, are the plain ones: for layers
    // of any number of outputs, and planes too small for its vectors.
    void inferenceIsThePlainSum_data()
    {
        QTest::addColumn<QList<int>>("convolutions");
        QTest::addColumn<QList<int>>("connected");
        QTest::newRow("the squares' shape") << QList<int> {12, 24, 48} << QList<int> {96, 13};
        QTest::newRow("outputs not in fours, planes of 2 by 2")
            << QList<int> {3, 5, 2, 7} << QList<int> {6, 5};
        QTest::newRow("one convolution, the scores alone") << QList<int> {1} << QList<int> {2};
    }

    void inferenceIsThePlainSum()
    {
        QFETCH(QList<int>, convolutions);
        QFETCH(QList<int>, connected);
        const std::vector<MadeUpLayer> layers = madeUpNetwork(convolutions, connected);
        const Vision::TileClassifier classifier(modelFile(layers), connected.last());
        QVERIFY(classifier.isValid());
        Vision::SquareTile tile;
        for (int i = 0; i < int(tile.size()); ++i)
            tile[i] = float((i * 37) % 101) / 50.0f - 1.0f;
        const std::vector<float> chances = classifier.chances(tile);
        const std::vector<float> plain = plainChances(layers, tile);
        QCOMPARE(chances.size(), plain.size());
        for (std::size_t c = 0; c < plain.size(); ++c)
            QVERIFY2(std::abs(chances[c] - plain[c]) < 1e-5,
                     qPrintable(QStringLiteral("class %1: %2 instead of %3")
                                    .arg(c)
                                    .arg(chances[c])
                                    .arg(plain[c])));
    }

    void damagedModelsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("model");
        QFile file(QStringLiteral(":/vision/squares.mvsq"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another file's start") << QByteArray("\x89PNG\r\n\x1a\n", 8) + whole.mid(8);
        QTest::newRow("cut short") << whole.left(whole.size() - 4);
        QTest::newRow("bytes after it") << whole + QByteArray(4, '\0');
        QByteArray huge = whole;
        huge.replace(12, 12, QByteArray::fromHex("01000000ffffff7fffffff7f"));
        QTest::newRow("a layer of a vast size") << huge;
        QByteArray misshapen = whole;
        misshapen[16] = 2; // the first layer takes two channels, not the tile's one
        QTest::newRow("layers that do not fit") << misshapen;
    }

    void damagedModelsAreRefused()
    {
        QFETCH(QByteArray, model);
        const Vision::SquareClassifier classifier(model);
        QVERIFY(!classifier.isValid());
        QVERIFY(!classifier.problem().isEmpty());
        const Vision::SquareScores scores = classifier.classify({});
        QCOMPARE(scores[0], 1.0f / Vision::SquareClassCount);
    }

    // Boards of every size wanted, filling the picture or set in a page, plain or hatched, are
    // found to within a twentieth of a square.
    void findsBoards_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QRectF>("board");
        for (const int square : {20, 37, 50, 96, 250}) {
            QImage alone = page(8 * square, 8 * square);
            drawBoard(alone, {0, 0}, square, QString::fromLatin1(Middlegame));
            QTest::addRow("%d pixels, filling the picture", 8 * square)
                << alone << QRectF(0, 0, 8 * square, 8 * square);
            QImage inPage = page(8 * square + 333, 8 * square + 171, QColor(236, 236, 236));
            QPainter(&inPage).fillRect(10, 10, 300, 20, Qt::darkBlue);
            drawBoard(inPage, {211, 97}, square, QString::fromLatin1(Start));
            QTest::addRow("%d pixels, in a page", 8 * square)
                << inPage << QRectF(211, 97, 8 * square, 8 * square);
        }
        // The edges between ranks run on into the text to the left, where the board stands at
        // the picture's top or right edge.
        for (const int square : {22, 26, 45, 52}) {
            const QSize size(8 * square + 330, 8 * square + 130);
            for (const QPoint &at : {QPoint(200, 0), QPoint(size.width() - 8 * square, 60)}) {
                QImage beside = page(size.width(), size.height(), QColor(236, 236, 236));
                drawText(beside, at.x());
                drawBoard(beside, at, square, QString::fromLatin1(Middlegame));
                QTest::addRow("%d pixels, text to its left, at the %s edge", 8 * square,
                              at.y() == 0 ? "top" : "right")
                    << beside << QRectF(at, QSizeF(8 * square, 8 * square));
            }
        }
        Look book;
        book.light = Qt::white;
        book.hatched = true;
        for (const int square : {24, 45, 120}) {
            QImage hatched = page(8 * square + 100, 8 * square + 100);
            drawBoard(hatched, {50, 50}, square, QString::fromLatin1(Middlegame), Side::White,
                      book);
            QTest::addRow("%d pixels, hatched", 8 * square)
                << hatched << QRectF(50, 50, 8 * square, 8 * square);
        }
    }

    void findsBoards()
    {
        QFETCH(QImage, picture);
        QFETCH(QRectF, board);
        const QList<QRectF> found = Vision::findBoards(Vision::GrayImage::fromImage(picture));
        QCOMPARE(found.size(), 1);
        const double slack = board.width() / 8 / 20;
        QVERIFY2(std::abs(found.first().left() - board.left()) <= slack &&
                     std::abs(found.first().top() - board.top()) <= slack &&
                     std::abs(found.first().width() - board.width()) <= slack &&
                     std::abs(found.first().height() - board.height()) <= slack,
                 qPrintable(QStringLiteral("found %1, %2, %3 by %4")
                                .arg(found.first().left())
                                .arg(found.first().top())
                                .arg(found.first().width())
                                .arg(found.first().height())));
    }

    // A page of six diagrams, two a row, is six boards in reading order.
    void findsBoardsInReadingOrder()
    {
        QImage sheet = page(900, 1300);
        QList<QPoint> corners;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                corners << QPoint(60 + column * 430, 50 + row * 420 + column * 7);
        for (const QPoint &corner : corners)
            drawBoard(sheet, corner, 42, QString::fromLatin1(Middlegame));
        const QList<QRectF> found = Vision::findBoards(Vision::GrayImage::fromImage(sheet));
        QCOMPARE(found.size(), corners.size());
        for (int i = 0; i < corners.size(); ++i)
            QVERIFY2((found.at(i).topLeft() - QPointF(corners.at(i))).manhattanLength() < 4,
                     qPrintable(QStringLiteral("board %1 at %2, %3")
                                    .arg(i)
                                    .arg(found.at(i).x())
                                    .arg(found.at(i).y())));
    }

    // Squares in rows and columns that are no board of eight by eight.
    void findsNoBoardInOtherGrids_data()
    {
        QTest::addColumn<QImage>("picture");
        QImage tablecloth = page(720, 720);
        {
            QPainter painter(&tablecloth);
            for (int row = 0; row < 12; ++row)
                for (int column = 0; column < 12; ++column)
                    if ((row + column) % 2)
                        painter.fillRect(column * 60, row * 60, 60, 60, QColor(200, 30, 40));
        }
        QTest::newRow("a tablecloth of twelve by twelve") << tablecloth;
        QImage crossword = page(602, 602);
        {
            QPainter painter(&crossword);
            painter.setPen(QPen(Qt::black, 2));
            for (int i = 0; i <= 15; ++i) {
                painter.drawLine(1 + i * 40, 1, 1 + i * 40, 601);
                painter.drawLine(1, 1 + i * 40, 601, 1 + i * 40);
            }
            for (int i = 0; i < 40; ++i)
                painter.fillRect(1 + (i * 7 % 15) * 40, 1 + (i * 11 % 15) * 40, 40, 40, Qt::black);
        }
        QTest::newRow("a crossword") << crossword;
        QImage noise = page(640, 480);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(
                    x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x + y * 31) % 256));
        QTest::newRow("noise") << noise;
        QTest::newRow("a blank page") << page(800, 600);
        QTest::newRow("one pixel") << page(1, 1);
    }

    void findsNoBoardInOtherGrids()
    {
        QFETCH(QImage, picture);
        QVERIFY(Vision::findBoards(Vision::GrayImage::fromImage(picture)).isEmpty());
    }

    // Positions in sets the classifier was never shown, from either side, and through JPEG.
    void readsPositions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<Side>("bottom");
        QTest::addColumn<QString>("castling");
        Look noto;
        noto.set = QStringLiteral("noto");
        noto.light = QColor(222, 227, 230);
        noto.dark = QColor(140, 162, 173);
        Look book;
        book.light = Qt::white;
        book.hatched = true;
        const QString start = QString::fromLatin1(Start),
                      middlegame = QString::fromLatin1(Middlegame);
        struct Case
        {
            const char *name;
            QString placement;
            Side bottom;
            Look look;
            int square;
            bool jpeg;
            std::optional<Side> readAs = std::nullopt; // when not `bottom`
        };
        // Each side's pawns about to promote, and each king in the other's half: the position
        // alone says Black is at the bottom when White is, and the coordinates decide.
        const QString race = QStringLiteral("8/1P2K1P1/8/8/8/8/2p1k1p1/8");
        Look outside, inside = noto;
        outside.coordinates = Look::Coordinates::Outside;
        inside.coordinates = Look::Coordinates::Inside;
        const Case cases[] = {
            {"book, the start", start, Side::White, Look(), 50, false},
            {"a race, no coordinates: the position misleads", race, Side::White, Look(), 50, false,
             Side::Black},
            {"a race, coordinates outside", race, Side::White, outside, 50, false},
            {"a race from Black, coordinates inside", race, Side::Black, inside, 60, true},
            {"book, a middlegame from Black", middlegame, Side::Black, Look(), 40, false},
            {"noto, a middlegame", middlegame, Side::White, noto, 64, false},
            {"noto from Black, JPEG at 60", middlegame, Side::Black, noto, 48, true},
            {"hatched, a middlegame", middlegame, Side::White, book, 45, false},
        };
        for (const Case &c : cases) {
            QImage picture = page(8 * c.square + 80, 8 * c.square + 70, QColor(250, 250, 250));
            drawBoard(picture, {40, 30}, c.square, c.placement, c.bottom, c.look);
            QTest::newRow(c.name) << (c.jpeg ? pngOf(picture, "JPEG", 60) : pngOf(picture))
                                  << (c.readAs ? turned(c.placement) : c.placement)
                                  << c.readAs.value_or(c.bottom)
                                  << (c.placement == start            ? QStringLiteral("KQkq")
                                          : c.placement == middlegame ? QStringLiteral("KQ")
                                                                      : QStringLiteral("-"));
        }
        // Pictures that morvanta-boardgen drew in the book set, saved as JPEG.
        struct Fixture
        {
            const char *name;
            const char *file;
            const char *placement;
            Side bottom;
            const char *castling;
        };
        const Fixture fixtures[] = {
            // A board filling its picture, of sparse, pale hatching, scaled: the lines between
            // its squares break so often that the finder looks again, more patiently.
            {"sparse, pale hatching, filling the picture", "sparse-hatching.jpg",
             "r1n1k2r/pp2q3/2ppN1pb/2PPp2p/1PN1Pp1P/7B/P3QPP1/R1B1K2R", Side::White, "KQkq"},
            // Another, 26 pixels a square, whose hatching stops short of its squares' edges:
            // each line between squares shows as two edges, which put the board off its squares
            // when the finder took one of each pair.
            {"each line between squares two edges, filling the picture", "doubled-edges.jpg",
             "r1bqk2r/pppnpp1p/8/4PNPQ/3nP2p/3P4/PPP5/R1B1KBNR", Side::White, "KQkq"},
            // A page with lines of text right up to the board on every side: each line of the
            // board runs on into the text at both its ends.
            {"text on every side, from Black", "text-on-every-side.jpg",
             "1Q6/3r1ppk/p6p/8/P7/7P/3pK1P1/4R3", Side::Black, "-"},
            // A page's board of sparse hatching that stops short of its squares' edges, whose
            // light squares are the page's own colour: its squares' corners are all alike.
            {"sparse hatching, its corners the page's colour, from Black", "unhatched-corners.jpg",
             "2B5/p1r3k1/5qp1/1pN4p/PP2Pp1P/5P1B/4QP2/R2R2K1", Side::Black, "-"},
        };
        for (const Fixture &fixture : fixtures) {
            QFile file(QStringLiteral(":/") + QLatin1String(fixture.file));
            QVERIFY2(file.open(QIODevice::ReadOnly), fixture.file);
            QTest::newRow(fixture.name) << file.readAll() << QString::fromLatin1(fixture.placement)
                                        << fixture.bottom << QString::fromLatin1(fixture.castling);
        }
    }

    void readsPositions()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, placement);
        QFETCH(Side, bottom);
        QFETCH(QString, castling);
        const Vision::PictureReading reading = Vision::PictureReader::readData(file);
        QVERIFY2(reading.problem.isEmpty(), qPrintable(reading.problem));
        QCOMPARE(reading.boards.size(), 1);
        const Vision::BoardReading &board = reading.boards.first();
        QCOMPARE(placementOf(board), placement);
        QCOMPARE(board.entry.orientation, std::optional<Side>(bottom));
        // Fitted as a paste fits it: White to move, the castlings the kings and rooks allow.
        QCOMPARE(board.entry.position.sideToMove(), Side::White);
        const QString fields = Chess::Fen::write(board.entry.position).section(u' ', 2, 2);
        QCOMPARE(fields, castling);
    }

    // Whatever the picture, a clear answer and no board. (make bench times them.)
    void badPictures_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        QByteArray randomBytes(4096, '\0');
        for (int i = 0; i < randomBytes.size(); ++i)
            randomBytes[i] = char((i * 2654435761u) >> 13);
        QTest::newRow("random bytes")
            << randomBytes << QStringLiteral("the picture cannot be read");
        QTest::newRow("a PNG's start alone")
            << pngOf(page(400, 400)).left(60) << QStringLiteral("the picture cannot be read");
        QTest::newRow("one pixel")
            << pngOf(page(1, 1)) << QStringLiteral("no chessboard was found in the picture");
        QTest::newRow("30,000 by 30,000")
            << pngHeaderOf(30000, 30000) << QStringLiteral("the picture is too large to read");
        QImage empty = page(400, 400);
        drawBoard(empty, {0, 0}, 50, QStringLiteral("8/8/8/8/8/8/8/8"));
        QTest::newRow("a board with no pieces")
            << pngOf(empty) << QStringLiteral("the chessboard in the picture holds no pieces");
        QImage clear(400, 400, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QTest::newRow("all transparent")
            << pngOf(clear) << QStringLiteral("no chessboard was found in the picture");
    }

    void badPictures()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        const Vision::PictureReading reading = Vision::PictureReader::readData(file);
        QVERIFY(reading.boards.isEmpty());
        QCOMPARE(reading.problem, problem);
    }

    // A transparent PNG's board over white, and an animated GIF at its first frame.
    void readsTransparentAndAnimatedPictures()
    {
        QImage transparent(480, 480, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        Look clear;
        clear.light = QColor(255, 255, 255, 0);
        clear.dark = QColor(120, 150, 90);
        drawBoard(transparent, {40, 40}, 50, QString::fromLatin1(Middlegame), Side::White, clear);
        const Vision::PictureReading reading = Vision::PictureReader::readData(pngOf(transparent));
        QCOMPARE(reading.boards.size(), 1);
        QCOMPARE(placementOf(reading.boards.first()), QString::fromLatin1(Middlegame));

        // Debian's Qt and the Windows build's both read GIF.
        QVERIFY(QImageReader::supportedImageFormats().contains("gif"));
        const Vision::PictureReading animated =
            Vision::PictureReader::readFile(QStringLiteral(":/animated.gif"));
        QVERIFY2(animated.problem.isEmpty(), qPrintable(animated.problem));
        QCOMPARE(animated.boards.size(), 1);
        // The first frame's board, through GIF's 64 colours: the starting position, but for a
        // square or two of the held-out set that the classifier may misread.
        const Chess::Position start = *Chess::Fen::read(QString::fromLatin1(Start)).position;
        int right = 0;
        for (Chess::Square square = 0; square < Chess::SquareCount; ++square)
            right += animated.boards.first().entry.position.at(square) == start.at(square);
        QVERIFY2(right >= 62, qPrintable(placementOf(animated.boards.first())));
    }

    void statusNamesTheSquaresToCheck_data()
    {
        QTest::addColumn<QStringList>("squares");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << QStringList() << QStringLiteral("Read from the picture");
        QTest::newRow("one") << QStringList {QStringLiteral("c4")}
                             << QStringLiteral("Read from the picture; check c4");
        QTest::newRow("two") << QStringList {QStringLiteral("c4"), QStringLiteral("f7")}
                             << QStringLiteral("Read from the picture; check c4 and f7");
        QTest::newRow("three") << QStringList {QStringLiteral("a1"), QStringLiteral("c4"),
                                               QStringLiteral("f7")}
                               << QStringLiteral("Read from the picture; check a1, c4 and f7");
    }

    void statusNamesTheSquaresToCheck()
    {
        QFETCH(QStringList, squares);
        QFETCH(QString, status);
        Vision::BoardReading board;
        for (const QString &name : squares)
            board.unsure << *Chess::squareNamed(name);
        QCOMPARE(Vision::PictureReader::statusOf(board), status);
    }

    void picturesAreKnownByTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("png") << QStringLiteral("board.png") << true;
        QTest::newRow("JPG") << QStringLiteral("Board.JPG") << true;
        QTest::newRow("jpeg") << QStringLiteral("scan.jpeg") << true;
        QTest::newRow("bmp") << QStringLiteral("a.bmp") << true;
        QTest::newRow("gif") << QStringLiteral("a.gif") << true;
        QTest::newRow("pgn") << QStringLiteral("games.pgn") << false;
        QTest::newRow("svg") << QStringLiteral("diagram.svg") << false;
        QTest::newRow("no suffix") << QStringLiteral("png") << false;
    }

    void picturesAreKnownByTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(Vision::PictureReader::isPictureName(name), picture);
    }
};

QTEST_MAIN(TestVision)
#include "tst_vision.moc"
