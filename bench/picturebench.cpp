// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Boards read from pictures, for run.py: how many are read right in each folder of pictures that
// morvanta-boardgen drew in the held-out piece sets and looks (a folder holds positions.txt: a
// picture's name, the FEN of its pieces and the side at the bottom, a line each), and how often
// the coordinates printed along a board said which side is at the bottom, and rightly; then the
// CPU time of a reading of a 1920 by 1080 screenshot and of a 400-pixel board, and of pictures
// of 1, 4 and 16 megapixels, to show that a reading grows in proportion to the picture. One JSON
// object on standard output.
//
//     morvanta-picturebench DIR...

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

#include "chess/fen.h"
#include "vision/coordinatelabels.h"
#include "vision/grayimage.h"
#include "vision/picturereader.h"

namespace {

// The median CPU time of a few readings of the picture, in milliseconds.
double readingMs(const QImage &picture, int times = 5)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const std::clock_t start = std::clock();
        const Vision::PictureReading reading = Vision::PictureReader::read(picture);
        ms.push_back(1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC);
        Q_UNUSED(reading);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

QJsonObject measureFolder(const QString &folder)
{
    QFile list(QDir(folder).filePath(QStringLiteral("positions.txt")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("No positions.txt in %s", qPrintable(folder));
    int boards = 0, found = 0, exact = 0, squares = 0, squaresRight = 0;
    int coordinatesSaid = 0, coordinatesRight = 0;
    QTextStream lines(&list);
    while (!lines.atEnd()) {
        const QStringList fields = lines.readLine().split(u'\t');
        if (fields.size() != 3)
            continue;
        ++boards;
        const Vision::PictureReading reading =
            Vision::PictureReader::readFile(QDir(folder).filePath(fields.at(0)));
        if (reading.boards.isEmpty())
            continue;
        ++found;
        const Vision::BoardReading &board = reading.boards.first();
        const Chess::Position wanted =
            *Chess::Fen::read(fields.at(1) + QStringLiteral(" w - - 0 1")).position;
        const Chess::Side bottom = fields.at(2) == u"b" ? Chess::Side::Black : Chess::Side::White;
        int right = 0;
        for (Chess::Square square = 0; square < Chess::SquareCount; ++square)
            right += board.entry.position.at(square) == wanted.at(square);
        squares += Chess::SquareCount;
        squaresRight += right;
        exact += right == Chess::SquareCount && board.entry.orientation == bottom;
        const QImage picture(QDir(folder).filePath(fields.at(0)));
        if (const std::optional<Chess::Side> said = Vision::CoordinateLabels::sideAtTheBottom(
                Vision::GrayImage::fromImage(picture), board.where)) {
            ++coordinatesSaid;
            coordinatesRight += *said == bottom;
        }
    }
    // Squares of boards not found count as read wrong.
    squares += (boards - found) * Chess::SquareCount;
    return {{QStringLiteral("name"), QDir(folder).dirName()},
            {QStringLiteral("boards"), boards},
            {QStringLiteral("found"), found},
            {QStringLiteral("exact"), exact},
            {QStringLiteral("squares"), squares},
            {QStringLiteral("squaresRight"), squaresRight},
            {QStringLiteral("coordinatesSaid"), coordinatesSaid},
            {QStringLiteral("coordinatesRight"), coordinatesRight}};
}

// A screenshot of a web page: a 400-pixel board among text, pictures and a move list.
QImage screenshotWith(const QImage &board, QSize size)
{
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(QColor(246, 246, 246));
    QPainter painter(&screen);
    QRandomGenerator random(20270103);
    for (int i = 0; i < 30; ++i)
        painter.fillRect(int(random.bounded(size.width())), int(random.bounded(size.height())),
                         int(random.bounded(300)), int(random.bounded(200)),
                         QColor::fromHsv(int(random.bounded(360)), 120, 200));
    painter.setPen(Qt::black);
    for (int y = 20; y < size.height(); y += 22)
        painter.drawText(size.width() - 500, y,
                         QStringLiteral("12. Nf3 Nc6 13. Bb5 a6 14. Ba4 Nf6"));
    painter.drawImage(QPoint(size.width() / 3, 200),
                      board.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return screen;
}

// The slowest of the bad inputs' readings, in milliseconds of CPU: random bytes, a picture of one
// pixel, one that says it is 30,000 by 30,000, a tablecloth of twelve by twelve squares, and an
// empty board.
double slowestBadInput()
{
    QList<QByteArray> inputs;
    QByteArray random(1 << 20, '\0');
    for (char &byte : random)
        byte = char(QRandomGenerator::global()->generate());
    inputs << random;
    const auto png = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    inputs << png(pixel);
    QByteArray huge = png(pixel);
    // The header's width and height, and no more: the reader must refuse it from its size.
    huge.replace(16, 8, QByteArray::fromHex("0000753000007530"));
    inputs << huge;
    QImage cloth(1200, 1200, QImage::Format_RGB32);
    QImage empty(800, 800, QImage::Format_RGB32);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x) {
            cloth.setPixel(x, y, (x / 100 + y / 100) % 2 ? qRgb(200, 30, 40) : qRgb(250, 250, 250));
            if (x < 800 && y < 800)
                empty.setPixel(x, y,
                               (x / 100 + y / 100) % 2 ? qRgb(120, 150, 90) : qRgb(235, 235, 210));
        }
    inputs << png(cloth) << png(empty);
    double slowest = 0;
    for (const QByteArray &input : inputs) {
        const std::clock_t start = std::clock();
        const Vision::PictureReading reading = Vision::PictureReader::readData(input);
        slowest = std::max(slowest, 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC);
        if (!reading.boards.isEmpty())
            qFatal("A bad input was read as a board");
    }
    return slowest;
}

QImage noise(int megapixels)
{
    QImage picture(1000, 1000 * megapixels, QImage::Format_RGB32);
    QRandomGenerator random(megapixels);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return picture;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList folders = application.arguments().mid(1);
    if (folders.isEmpty())
        qFatal("usage: morvanta-picturebench DIR...");
    QJsonArray styles;
    for (const QString &folder : folders)
        styles.append(measureFolder(folder));

    // The first picture of the first folder, as a board of 400 pixels, alone and in a page.
    QFile list(QDir(folders.first()).filePath(QStringLiteral("positions.txt")));
    list.open(QIODevice::ReadOnly | QIODevice::Text);
    const QString first = QString::fromUtf8(list.readLine()).section(u'\t', 0, 0);
    const QImage board = QImage(QDir(folders.first()).filePath(first))
                             .scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QJsonObject times {
        {QStringLiteral("board400"), readingMs(board)},
        {QStringLiteral("screenshot1080"), readingMs(screenshotWith(board, QSize(1920, 1080)))}};
    QJsonArray perMegapixel;
    for (const int megapixels : {1, 4, 16})
        perMegapixel.append(readingMs(noise(megapixels), 3) / megapixels);
    times.insert(QStringLiteral("msPerMegapixel"), perMegapixel);
    times.insert(QStringLiteral("slowestBadInput"), slowestBadInput());
    QTextStream(stdout) << QJsonDocument(QJsonObject {{QStringLiteral("styles"), styles},
                                                      {QStringLiteral("times"), times}})
                               .toJson(QJsonDocument::Compact)
                        << '\n';
    return 0;
}
