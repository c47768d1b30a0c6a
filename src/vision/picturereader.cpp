// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/picturereader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>

#include "vision/boardfinder.h"
#include "vision/coordinatelabels.h"
#include "vision/grayimage.h"
#include "vision/materialprior.h"
#include "vision/placementprior.h"
#include "vision/seenboard.h"
#include "vision/squareclassifier.h"
#include "vision/squaretile.h"

namespace Vision {

namespace {

// The grids a board's squares are read from, each moved by a share of a square from where the
// finder put it: a finder is a little off now and then, and a square read from a few places,
// each straight and mirrored, is read more surely than from one.
constexpr double GridShift = 0.08;
constexpr QPointF GridShifts[] = {
    {0, 0}, {GridShift, 0}, {-GridShift, 0}, {0, GridShift}, {0, -GridShift}};
// The most memory a picture's decoding may take, in megabytes.
constexpr int LargestDecoding = 256;

QString tr(const char *text) { return QCoreApplication::translate("Vision", text); }

// A tile as a mirror shows it: the classifier was trained on both, and a square read both ways
// is read more surely than one way.
SquareTile mirrored(const SquareTile &tile)
{
    SquareTile mirror;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            mirror[y * TileSize + x] = tile[y * TileSize + TileSize - 1 - x];
    return mirror;
}

// What each square holds, by the likeliest class of its chances, kept to the rules of a game;
// and whether the classifier is sure of it.
void readSquares(const BoardScores &scores, const SquareLightness &lightness, SeenBoard &seen,
                 SureSquares &sure)
{
    for (int at = 0; at < Chess::SquareCount; ++at) {
        const auto best = std::max_element(scores[at].cbegin(), scores[at].cend());
        seen[at] = pieceOfClass(int(best - scores[at].cbegin()));
        sure[at] = *best >= PictureReader::SureScore;
    }
    keepToTheRules(scores, lightness, seen, sure);
    keepToLikelyMaterial(scores, MaterialPrior::builtIn(), seen, sure);
}

// The chances of each square of the picture, weighed by where pieces stand in games on the
// square of the board that it shows, seen with White at the bottom or Black.
BoardScores weighedByPlacement(const BoardScores &scores, bool whiteAtTheBottom)
{
    const PlacementPrior &prior = PlacementPrior::builtIn();
    BoardScores weighed;
    for (int at = 0; at < Chess::SquareCount; ++at)
        weighed[at] = prior.weighed(scores[at], Chess::Square(whiteAtTheBottom ? at : 63 - at));
    return weighed;
}

BoardReading readBoard(const GrayImage &gray, const QRectF &where)
{
    const SquareClassifier &classifier = SquareClassifier::builtIn();
    BoardScores scores {};
    SeenBoard seen {};
    SureSquares sure {};
    SquareLightness lightness {};
    const double square = where.width() / Chess::Columns;
    const float share = 1.0f / float(2 * std::size(GridShifts));
    for (const QPointF &shift : GridShifts) {
        const BoardTiles tiles = boardTiles(gray, where.translated(shift * square));
        if (shift.isNull())
            for (int at = 0; at < Chess::SquareCount; ++at)
                lightness[at] = middleLightness(tiles[at]);
        for (int at = 0; at < Chess::SquareCount; ++at) {
            const SquareScores straight = classifier.classify(tiles[at]);
            const SquareScores mirror = classifier.classify(mirrored(tiles[at]));
            for (int c = 0; c < SquareClassCount; ++c)
                scores[at][c] += (straight[c] + mirror[c]) * share;
        }
    }
    readSquares(scores, lightness, seen, sure);
    // The coordinates printed along the board decide, when there are any; else the position.
    const std::optional<Chess::Side> printed = CoordinateLabels::sideAtTheBottom(gray, where);
    const bool white = printed ? *printed == Chess::Side::White : whiteAtBottom(seen);
    // Which side is at the bottom says which square of the board each one is, and so where the
    // classifier's chances are weighed by where pieces stand in games.
    readSquares(weighedByPlacement(scores, white), lightness, seen, sure);
    BoardReading board;
    board.where = where;
    board.entry.orientation = white ? Chess::Side::White : Chess::Side::Black;
    for (int at = 0; at < Chess::SquareCount; ++at) {
        // Seen from Black, the picture's top left is h1.
        const Chess::Square square = white ? Chess::Square(at) : Chess::Square(63 - at);
        board.entry.position.put(square, seen[at]);
        if (!sure[at])
            board.unsure << square;
    }
    // As a paste fits a position: White to move, with the castlings its kings and rooks allow.
    Chess::Fields fields = board.entry.position.fields();
    fields.castling =
        Chess::WhiteKingside | Chess::WhiteQueenside | Chess::BlackKingside | Chess::BlackQueenside;
    board.entry.position.setFields(fields);
    board.entry.position.fit();
    std::sort(board.unsure.begin(), board.unsure.end(), [](Chess::Square a, Chess::Square b) {
        return Chess::squareName(a) < Chess::squareName(b);
    });
    return board;
}

PictureReading readFrom(QImageReader &reader)
{
    // Qt 6.4 decodes at most 128 MB, 32 megapixels in colour: a picture of up to 64 is read, and
    // then scaled down to LargestPicture. A JPEG is decoded at the scale asked for, whatever its
    // size.
    if (QImageReader::allocationLimit() < LargestDecoding)
        QImageReader::setAllocationLimit(LargestDecoding);
    PictureReading reading;
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.isValid() && pixels > PictureReader::LargestPicture) {
        const double scale = std::sqrt(double(PictureReader::LargestPicture) / double(pixels));
        reader.setScaledSize(
            QSize(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale))));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        // Qt refuses to decode a picture that would take more memory than its limit.
        reading.problem = reader.error() == QImageReader::InvalidDataError && size.isValid() &&
                pixels > PictureReader::LargestPicture
            ? tr("the picture is too large to read")
            : tr("the picture cannot be read");
        return reading;
    }
    return PictureReader::read(image);
}

} // namespace

namespace PictureReader {

bool isPictureName(const QString &fileName)
{
    static const QStringList suffixes = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                         QStringLiteral("gif"),  QStringLiteral("webp")};
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffixes.contains(suffix) &&
        QImageReader::supportedImageFormats().contains(
            (suffix == u"jpg" ? QStringLiteral("jpeg") : suffix).toLatin1());
}

PictureReading read(const QImage &image)
{
    PictureReading reading;
    if (image.isNull()) {
        reading.problem = tr("the picture cannot be read");
        return reading;
    }
    const SquareClassifier &classifier = SquareClassifier::builtIn();
    if (!classifier.isValid()) {
        reading.problem = classifier.problem();
        return reading;
    }
    QImage picture = image;
    if (qint64(picture.width()) * picture.height() > LargestPicture)
        picture = picture.scaled(QSize(8000, 6250), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const GrayImage gray = GrayImage::fromImage(picture);
    bool empty = false;
    QList<QRectF> found = findBoards(gray);
    // A book's page holds a dozen diagrams at the most: a picture of more is read as far as that.
    found = found.mid(0, MostBoards);
    for (const QRectF &where : std::as_const(found)) {
        BoardReading board = readBoard(gray, where);
        if (board.entry.position.isEmpty()) {
            empty = true;
            continue;
        }
        reading.boards << board;
    }
    if (reading.boards.isEmpty())
        reading.problem = empty ? tr("the chessboard in the picture holds no pieces")
                                : tr("no chessboard was found in the picture");
    return reading;
}

PictureReading readFile(const QString &fileName)
{
    QImageReader reader(fileName);
    return readFrom(reader);
}

PictureReading readData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readFrom(reader);
}

QString boardsHeld(const PictureReading &reading)
{
    const qsizetype count = reading.boards.size();
    return count == 1 ? tr("the picture holds 1 board")
                      : tr("the picture holds %1 boards").arg(count);
}

QString statusOf(const BoardReading &board)
{
    if (board.unsure.isEmpty())
        return tr("Read from the picture");
    QStringList names;
    for (const Chess::Square square : board.unsure)
        names << Chess::squareName(square);
    const QString last = names.takeLast();
    const QString squares = names.isEmpty() ? last : tr("%1 and %2").arg(names.join(u", "), last);
    return tr("Read from the picture; check %1").arg(squares);
}

} // namespace PictureReader

} // namespace Vision
