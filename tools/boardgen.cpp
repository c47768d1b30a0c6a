// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws chess boards as other programs and books show them, for the square classifier to learn
// from and to be measured on: piece sets from folders of SVG artwork, on boards of random colours,
// wood-like grain or hatched dark squares, at many sizes, with highlighted squares, arrows and
// coordinates, then blurred, scaled, noised and JPEG-compressed. A fixed seed draws the same
// boards again. Run it on the offscreen platform:
//
//     morvanta-boardgen tiles --seed 1 --boards 4000 --out tiles.bin [--labels labels.bin]
//             [--fonts DIR]... SET_DIR...
//         cuts every board into the classifier's tiles, with boardTiles()'s own sampling, and
//         writes each tile's samples as TileSize * TileSize bytes, its board's scale (the mean and
//         spread of all its samples) as two little-endian floats and then its class as a byte;
//         --labels writes the glyphs that the program finds where coordinates go, cut as it cuts
//         them, each with the label it is (or none), for the classifier of coordinates; the
//         coordinates are printed in the fonts of --fonts (every .ttf and .otf under DIR), or
//         else in DejaVu Sans and Serif
//     morvanta-boardgen pictures --seed 2 --boards 50 --out DIR [--page] [--hatched] SET_DIR...
//         writes each board as a picture, DIR/NNNN.png or .jpg, and DIR/positions.txt, a line a
//         picture: its name, the FEN of its pieces, and "w" or "b" for the side at the bottom;
//         --page sets each board in a page of other things, --hatched gives every board the
//         book's hatched dark squares
//
// A set's folder holds its twelve pieces as SVG, named as Morvanta names them (white_king.svg),
// as XBoard does (WhiteKing.svg) or as PyChess does (wk.svg). Positions come from the FEN lines
// of --positions FILE, when given, and are otherwise drawn at random.

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "chess/fen.h"
#include "chess/position.h"
#include "vision/coordinatelabels.h"
#include "vision/grayimage.h"
#include "vision/squareclassifier.h"
#include "vision/squaretile.h"

namespace {

using Chess::Piece;

constexpr std::array<const char *, Chess::KindCount> KindNames = {"king",   "queen",  "rook",
                                                                  "knight", "bishop", "pawn"};
// How much darker, in grey levels, a board's dark squares are than its light ones, at least.
constexpr int LeastContrast = 30;
// Of the empty squares, the share that becomes tiles: there are far more of them than of any
// piece.
constexpr double EmptyTileShare = 0.3;

void fail(const QString &text)
{
    std::fprintf(stderr, "morvanta-boardgen: %s\n", qPrintable(text));
    std::exit(1);
}

// The twelve pieces of one set, drawn at each size once: from a folder of SVG artwork, or from a
// chess font of the kind books were set in (a .ttf file), whose white pieces are p n b r q k and
// black pieces o m v t w l, on a light square.
class PieceSet
{
public:
    explicit PieceSet(const QString &source)
    {
        if (source.endsWith(QLatin1String(".ttf"))) {
            const int id = QFontDatabase::addApplicationFont(source);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (families.isEmpty())
                fail(QStringLiteral("%1 is no font").arg(source));
            font = QFont(families.first());
            return;
        }
        const QDir dir(source);
        for (Piece piece = 0; piece < Chess::PieceCount; ++piece) {
            const bool white = Chess::sideOf(piece) == Chess::Side::White;
            const QString kind = QString::fromLatin1(KindNames[int(Chess::kindOf(piece))]);
            const QString side = white ? QStringLiteral("white") : QStringLiteral("black");
            QString capitalKind = kind;
            capitalKind[0] = capitalKind[0].toUpper();
            QString capitalSide = side;
            capitalSide[0] = capitalSide[0].toUpper();
            const QChar letter = Chess::kindLetter(Chess::kindOf(piece)).toLower();
            const QStringList names = {side + u'_' + kind + QStringLiteral(".svg"),
                                       capitalSide + capitalKind + QStringLiteral(".svg"),
                                       side.left(1) + letter + QStringLiteral(".svg")};
            for (const QString &name : names) {
                if (dir.exists(name)) {
                    renderers[piece] = std::make_unique<QSvgRenderer>(dir.filePath(name));
                    break;
                }
            }
            if (!renderers[piece] || !renderers[piece]->isValid())
                fail(QStringLiteral("%1 has no piece %2")
                         .arg(source, QString(Chess::pieceLetter(piece))));
        }
    }

    const QImage &image(Piece piece, int size)
    {
        QImage &drawn = cache[piece * 4096 + size];
        if (drawn.isNull()) {
            drawn = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            if (font) {
                drawGlyph(painter, piece, size);
                painter.end();
                fillInside(drawn);
            } else {
                renderers[piece]->setAspectRatioMode(Qt::KeepAspectRatio);
                renderers[piece]->render(&painter, QRectF(0, 0, size, size));
            }
        }
        return drawn;
    }

private:
    void drawGlyph(QPainter &painter, Piece piece, int size) const
    {
        static const char white[] = "kqrnbp";
        static const char black[] = "lwtmvo";
        const int kind = int(Chess::kindOf(piece));
        const QChar glyph(Chess::sideOf(piece) == Chess::Side::White ? white[kind] : black[kind]);
        QPainterPath path;
        path.addText(0, 0, *font, QString(glyph));
        const QRectF box = path.boundingRect();
        if (box.isEmpty())
            return;
        const double scale = size * 0.92 / std::max(box.width(), box.height());
        painter.translate(size / 2.0, size / 2.0);
        painter.scale(scale, scale);
        painter.translate(-box.center());
        painter.fillPath(path, Qt::black);
    }

    // A font's piece is its outlines: what they enclose, out of reach of the edge, is the
    // piece's white body.
    static void fillInside(QImage &image)
    {
        const int w = image.width(), h = image.height();
        std::vector<char> outside(std::size_t(w) * h, 0);
        std::vector<int> stack;
        const auto open = [&](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1})
                stack.push_back(y * w + x);
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 1})
                stack.push_back(y * w + x);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            if (outside[at] || !open(x, y))
                continue;
            outside[at] = 1;
            if (x > 0)
                stack.push_back(at - 1);
            if (x + 1 < w)
                stack.push_back(at + 1);
            if (y > 0)
                stack.push_back(at - w);
            if (y + 1 < h)
                stack.push_back(at + w);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (outside[y * w + x])
                    continue;
                // Over white: the outline's own shade keeps its edge smooth.
                const QRgb p = image.pixel(x, y);
                const int a = qAlpha(p);
                const int v = 255 - a + qRed(p);
                image.setPixel(x, y, qRgba(v, v, v, 255));
            }
        }
    }

    std::array<std::unique_ptr<QSvgRenderer>, Chess::PieceCount> renderers;
    std::optional<QFont> font;
    QHash<int, QImage> cache;
};

// A piece's light and dark tones moved, as another set would have them: a greyer white body, a
// lighter black one.
QImage toned(const QImage &piece, int low, int high)
{
    QImage image = piece.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const auto tone = [&](int v) { return low + (high - low) * v / 255; };
            line[x] = qRgba(tone(qRed(p)), tone(qGreen(p)), tone(qBlue(p)), qAlpha(p));
        }
    }
    return image;
}

// How the squares look.
struct Look
{
    QColor light, dark;
    enum class Texture { Plain, Grain, Hatched, Speckled } texture = Texture::Plain;
    int hatchLines = 8;
    double hatchWidth = 1.0; // of the square's 50 units
    bool hatchRising = true;
    bool insideCoordinates = false;
    bool outsideCoordinates = false;
    QColor page;
};

// Where a board's coordinates went: the lines of places that hold them.
using LabelLines = QList<Vision::LabelLine>;

class Generator
{
public:
    Generator(quint32 seed, QList<PieceSet *> sets, QStringList positions, QStringList fonts)
        : random(seed), sets(std::move(sets)), positions(std::move(positions)),
          fonts(std::move(fonts))
    { }

    double uniform(double low, double high) { return low + (high - low) * random.generateDouble(); }
    int between(int low, int high) { return low + int(random.bounded(quint32(high - low + 1))); }
    bool chance(double p) { return random.generateDouble() < p; }

    Look randomLook(bool hatched)
    {
        Look look;
        const int hue = between(0, 359);
        const int lightValue = between(170, 255);
        look.light = QColor::fromHsv(hue, between(0, 90), lightValue);
        // A board's dark squares are darker to the eye, not only of another hue.
        for (int tries = 0; tries < 20; ++tries) {
            const int darkHue = chance(0.7) ? hue : between(0, 359);
            look.dark = QColor::fromHsv(darkHue, between(0, 200), between(70, lightValue - 40));
            if (qGray(look.light.rgb()) - qGray(look.dark.rgb()) >= LeastContrast)
                break;
        }
        const double pick = random.generateDouble();
        // Books' hatched squares are the hardest to read pieces on: a quarter of the boards.
        look.texture = pick < 0.5 ? Look::Texture::Plain
            : pick < 0.67         ? Look::Texture::Grain
            : pick < 0.92         ? Look::Texture::Hatched
                                  : Look::Texture::Speckled;
        if (hatched)
            look.texture = Look::Texture::Hatched;
        if (look.texture == Look::Texture::Hatched) {
            look.light = QColor::fromHsv(0, 0, between(235, 255));
            look.dark = QColor::fromHsv(0, 0, between(0, 90));
            // As books print them: six to twelve lines a square.
            look.hatchLines = between(6, 12);
            look.hatchWidth = uniform(0.8, 2.0);
            look.hatchRising = chance(0.7);
        }
        look.insideCoordinates = chance(0.25);
        look.outsideCoordinates = !look.insideCoordinates && chance(0.4);
        look.page = QColor::fromHsv(between(0, 359), between(0, 60), between(200, 255));
        if (chance(0.3))
            look.page = QColor::fromHsv(0, 0, between(20, 80));
        return look;
    }

    // The pieces of a board: a game's position, or pieces strewn at random. A picture to be
    // measured on is of a game, whose pawns and kings say which side is at the bottom.
    Chess::Position randomPosition(bool game = false)
    {
        if (!positions.isEmpty() && (game || chance(0.6))) {
            const QString &fen = positions.at(int(random.bounded(quint32(positions.size()))));
            if (const std::optional<Chess::Position> position = Chess::Fen::read(fen).position)
                return *position;
        }
        Chess::Position position;
        const double filled = uniform(0.1, 0.6);
        for (Chess::Square square = 0; square < Chess::SquareCount; ++square)
            if (chance(filled))
                position.put(square, Piece(random.bounded(quint32(Chess::PieceCount))));
        return position;
    }

    void paintSquares(QImage &image, const QRect &board, const Look &look)
    {
        const double square = board.width() / 8.0;
        const double phase = uniform(0, 6.3), frequency = uniform(0.05, 0.3),
                     amplitude = uniform(8, 30);
        for (int y = board.top(); y <= board.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            const int row = qMin(7, int((y - board.top()) / square));
            for (int x = board.left(); x <= board.right(); ++x) {
                const int column = qMin(7, int((x - board.left()) / square));
                const bool dark = (row + column) % 2 == 1;
                QColor colour = dark ? look.dark : look.light;
                if (look.texture == Look::Texture::Grain) {
                    const double grain =
                        std::sin(y * frequency + phase + 3 * std::sin(x * 0.013 + row)) * amplitude;
                    colour = colour.lighter(100 + int(grain / 3));
                } else if (look.texture == Look::Texture::Speckled) {
                    colour = colour.lighter(100 + int(uniform(-amplitude, amplitude) / 3));
                } else if (look.texture == Look::Texture::Hatched && dark) {
                    const double u = (x - board.left() - column * square) / square * 50;
                    const double v = (y - board.top() - row * square) / square * 50;
                    const double along = look.hatchRising ? u + v : u - v + 50;
                    const double period = 100.0 / look.hatchLines;
                    const double offset = std::fmod(along, period);
                    colour = offset < look.hatchWidth * 1.4 ? look.dark : look.light;
                }
                line[x] = colour.rgb();
            }
        }
    }

    // A board of the look, `square` pixels a square, with its pieces seen from `bottom`, on a
    // margin of the page; `board` is where the squares are.
    QImage drawBoard(const Chess::Position &position, Chess::Side bottom, int square,
                     const Look &look, QRect &board, LabelLines *labelled = nullptr)
    {
        const int margin = chance(0.5) ? between(0, square) : 0;
        const int size = 8 * square;
        QImage image(size + 2 * margin, size + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        image.fill(look.page);
        board = QRect(margin, margin, size, size);
        paintSquares(image, board, look);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto cell = [&](Chess::Square at) {
            int column = Chess::columnOf(at), row = Chess::rowOf(at);
            if (bottom == Chess::Side::Black) {
                column = 7 - column;
                row = 7 - row;
            }
            return QRectF(margin + column * square, margin + row * square, square, square);
        };
        // Highlights and the last move's tint, under the pieces.
        const QList<QColor> tints = {QColor(255, 255, 0), QColor(20, 180, 20), QColor(230, 30, 30),
                                     QColor(40, 100, 240), QColor(170, 160, 60)};
        const int highlighted = chance(0.5) ? between(1, 4) : 0;
        for (int i = 0; i < highlighted; ++i) {
            QColor tint = tints.at(between(0, tints.size() - 1));
            tint.setAlphaF(uniform(0.25, 0.6));
            painter.fillRect(cell(Chess::Square(between(0, 63))), tint);
        }
        if (look.insideCoordinates || look.outsideCoordinates) {
            const LabelLines lines = drawCoordinates(painter, look, board, bottom, margin);
            if (labelled)
                *labelled = lines;
        }
        PieceSet &set = *sets.at(between(0, sets.size() - 1));
        const bool tone = chance(0.4);
        const int low = between(0, 70), high = between(185, 255);
        const double scale = uniform(0.75, 1.1);
        const int pieceSize = qMax(4, int(square * scale));
        for (Chess::Square at = 0; at < Chess::SquareCount; ++at) {
            const Piece piece = position.at(at);
            if (piece == Chess::NoPiece)
                continue;
            const QRectF place = cell(at);
            const double slack = (square - pieceSize) / 2.0;
            const QPointF corner = place.topLeft() + QPointF(slack, slack) +
                QPointF(uniform(-0.03, 0.03) * square, uniform(-0.03, 0.03) * square);
            const QImage &image = set.image(piece, pieceSize);
            painter.drawImage(corner, tone ? toned(image, low, high) : image);
        }
        // Arrows over the pieces, as web boards draw them.
        const int arrowCount = chance(0.35) ? between(1, 3) : 0;
        for (int i = 0; i < arrowCount; ++i) {
            QColor colour = tints.at(between(0, tints.size() - 2));
            colour.setAlphaF(uniform(0.5, 0.85));
            const QPointF from = cell(Chess::Square(between(0, 63))).center();
            const QPointF to = cell(Chess::Square(between(0, 63))).center();
            if (from == to)
                continue;
            QPen pen(colour, square * uniform(0.12, 0.22), Qt::SolidLine, Qt::FlatCap);
            painter.setPen(pen);
            const QPointF along = (to - from) / std::hypot((to - from).x(), (to - from).y());
            const QPointF shaft = to - along * square * 0.35;
            painter.drawLine(from, shaft);
            const QPointF across(-along.y(), along.x());
            QPolygonF head({to, shaft + across * square * 0.25, shaft - across * square * 0.25});
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(head);
        }
        return image;
    }

    // The coordinates as programs and books print them: in a corner of the squares along two
    // edges, or outside the board, in one of the fonts, small letters or capitals.
    LabelLines drawCoordinates(QPainter &painter, const Look &look, const QRect &board,
                               Chess::Side bottom, int margin)
    {
        using Vision::LabelLine;
        const double square = board.width() / 8.0;
        QFont font(fonts.at(between(0, int(fonts.size()) - 1)));
        font.setPixelSize(qMax(6, int(square * uniform(0.14, 0.3))));
        font.setBold(chance(0.4));
        painter.setFont(font);
        const bool capitals = chance(0.15);
        LabelLines lines;
        if (look.insideCoordinates) {
            // Files in the bottom row's right or left corners; ranks in the left column's top
            // corners, or the right column's.
            const bool filesRight = chance(0.6);
            const bool ranksLeft = chance(0.6);
            lines << (filesRight ? LabelLine::FilesBottomRight : LabelLine::FilesBottomLeft)
                  << (ranksLeft ? LabelLine::RanksLeftTop : LabelLine::RanksRightTop);
            for (int i = 0; i < 8; ++i) {
                const QRectF fileCell(board.left() + i * square, board.top() + 7 * square, square,
                                      square);
                const QRectF rankCell(board.left() + (ranksLeft ? 0 : 7) * square,
                                      board.top() + i * square, square, square);
                const bool fileOnDark = (7 + i) % 2 == 1;
                const bool rankOnDark = (i + (ranksLeft ? 0 : 7)) % 2 == 1;
                painter.setPen(fileOnDark ? look.light : look.dark);
                painter.drawText(fileCell.adjusted(2, 1, -2, -1),
                                 (filesRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                                 label(LabelLine::FilesBelow, i, bottom, capitals));
                painter.setPen(rankOnDark ? look.light : look.dark);
                painter.drawText(rankCell.adjusted(2, 1, -2, -1),
                                 (ranksLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop,
                                 label(LabelLine::RanksLeft, i, bottom, capitals));
            }
        } else if (margin >= square * 0.3) {
            // Below and left, and now and then above and right too.
            lines << LabelLine::FilesBelow << LabelLine::RanksLeft;
            const bool allRound = chance(0.3);
            if (allRound)
                lines << LabelLine::FilesAbove << LabelLine::RanksRight;
            painter.setPen(look.page.lightness() > 128 ? Qt::black : Qt::white);
            for (int i = 0; i < 8; ++i) {
                const QString file = label(LabelLine::FilesBelow, i, bottom, capitals);
                const QString rank = label(LabelLine::RanksLeft, i, bottom, capitals);
                painter.drawText(QRectF(board.left() + i * square, board.bottom(), square, margin),
                                 Qt::AlignCenter, file);
                painter.drawText(QRectF(0, board.top() + i * square, margin, square),
                                 Qt::AlignCenter, rank);
                if (!allRound)
                    continue;
                painter.drawText(QRectF(board.left() + i * square, 0, square, margin),
                                 Qt::AlignCenter, file);
                painter.drawText(QRectF(board.right(), board.top() + i * square, margin, square),
                                 Qt::AlignCenter, rank);
            }
        }
        return lines;
    }

    // The text of the label at a place, as the classifier of coordinates names it.
    static QString label(Vision::LabelLine line, int index, Chess::Side bottom, bool capitals)
    {
        const int label = Vision::CoordinateLabels::labelAt(line, index, bottom);
        const char first = capitals ? 'A' : 'a';
        return label >= Vision::rankLabel(0) ? QString(QChar('1' + label - Vision::rankLabel(0)))
                                             : QString(QChar(first + label - Vision::fileLabel(0)));
    }

    // Blur, scale, noise and JPEG, as screenshots, scans and the web treat a picture; `scale`
    // says how much larger the picture has become.
    QImage degrade(const QImage &drawn, double &scale)
    {
        QImage image = drawn.convertToFormat(QImage::Format_RGB32);
        scale = 1.0;
        if (chance(0.5)) {
            scale = uniform(0.6, 1.5);
            image = image.scaled(qMax(8, int(image.width() * scale)),
                                 qMax(8, int(image.height() * scale)), Qt::IgnoreAspectRatio,
                                 chance(0.7) ? Qt::SmoothTransformation : Qt::FastTransformation);
            scale = double(image.width()) / drawn.width();
        }
        if (chance(0.25)) {
            const double blur = uniform(0.4, 0.8);
            const QSize size = image.size();
            image = image.scaled(size * blur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (chance(0.3)) {
            const int amount = between(2, 12);
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int noise = between(-amount, amount);
                    const QRgb p = line[x];
                    line[x] =
                        qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                             qBound(0, qBlue(p) + noise, 255));
                }
            }
        }
        if (chance(0.5)) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", between(40, 95));
            image = QImage::fromData(bytes, "JPEG");
        }
        return image;
    }

    QRandomGenerator random;
    QList<PieceSet *> sets;
    QStringList positions;
    QStringList fonts; // families, at least one
};

// A tile's samples as bytes, then its class: a record of the tiles' files.
QByteArray tileBytes(const Vision::SquareTile &samples, int tileClass)
{
    QByteArray bytes(Vision::TileSize * Vision::TileSize + 1, '\0');
    for (int i = 0; i < Vision::TileSize * Vision::TileSize; ++i)
        bytes[i] = char(qBound(0, int(std::lround(samples[i] * 255)), 255));
    bytes[bytes.size() - 1] = char(tileClass);
    return bytes;
}

// A square's tile as the training reads it: its samples, its board's scale as two little-endian
// floats, and its class.
QByteArray tileBytes(const Vision::SquareTile &samples, Vision::TileScale scale, int tileClass)
{
    QByteArray bytes = tileBytes(samples, tileClass);
    QByteArray scaleBytes;
    for (const float value : {scale.mean, scale.spread}) {
        char little[sizeof value];
        qToLittleEndian(value, little);
        scaleBytes.append(little, sizeof little);
    }
    return bytes.insert(bytes.size() - 1, scaleBytes);
}

// The glyphs that the program finds where coordinates go, each with the label it is: its place's
// when the board has coordinates there, else none. A glyph of another place that overlaps a
// coordinate is left out, being neither.
qint64 writeLabels(QFile &file, const Vision::GrayImage &gray, const QRectF &board,
                   const LabelLines &labelled, Chess::Side bottom)
{
    const QList<Vision::LabelGlyph> glyphs = Vision::CoordinateLabels::glyphsOf(gray, board);
    QList<QRectF> labels;
    for (const Vision::LabelGlyph &glyph : glyphs)
        if (labelled.contains(glyph.line))
            labels << glyph.where;
    qint64 count = 0;
    for (const Vision::LabelGlyph &glyph : glyphs) {
        int label = Vision::NoLabel;
        if (labelled.contains(glyph.line))
            label = Vision::CoordinateLabels::labelAt(glyph.line, glyph.index, bottom);
        else if (std::any_of(labels.cbegin(), labels.cend(),
                             [&](const QRectF &at) { return at.intersects(glyph.where); }))
            continue;
        file.write(tileBytes(Vision::sampleSquare(gray, glyph.cut), label));
        ++count;
    }
    return count;
}

int writeTiles(Generator &generator, int boards, const QString &output, const QString &labels)
{
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("%1 cannot be written").arg(output));
    QFile labelFile(labels);
    if (!labels.isEmpty() && !labelFile.open(QIODevice::WriteOnly))
        fail(QStringLiteral("%1 cannot be written").arg(labels));
    qint64 count = 0, labelCount = 0;
    for (int b = 0; b < boards; ++b) {
        const Look look = generator.randomLook(false);
        const Chess::Position position = generator.randomPosition();
        const Chess::Side bottom = generator.chance(0.5) ? Chess::Side::White : Chess::Side::Black;
        const int square = generator.between(16, 110);
        QRect board;
        LabelLines labelled;
        const QImage drawn = generator.drawBoard(position, bottom, square, look, board, &labelled);
        double scale = 1;
        const Vision::GrayImage gray =
            Vision::GrayImage::fromImage(generator.degrade(drawn, scale));
        // The finder's squares are a little off now and then: so are the training's.
        const double size = square * scale;
        const double jitter = generator.uniform(0, 0.04) * size;
        const QPointF origin = QPointF(board.topLeft()) * scale +
            QPointF(generator.uniform(-jitter, jitter), generator.uniform(-jitter, jitter));
        const double step = size * generator.uniform(0.985, 1.015);
        const QRectF found(origin, QSizeF(8 * step, 8 * step));
        const Vision::BoardTiles tiles = Vision::sampleBoard(gray, found);
        const Vision::TileScale tileScale = Vision::scaleOf(tiles);
        for (Chess::Square at = 0; at < Chess::SquareCount; ++at) {
            const Piece piece = position.at(at);
            if (piece == Chess::NoPiece && !generator.chance(EmptyTileShare))
                continue;
            // Seen from Black, the picture's top left is h1.
            const int seen = bottom == Chess::Side::White ? at : Chess::SquareCount - 1 - at;
            file.write(tileBytes(tiles[seen], tileScale, Vision::classOf(piece)));
            ++count;
        }
        if (!labels.isEmpty())
            labelCount += writeLabels(labelFile, gray, found, labelled, bottom);
    }
    std::printf("%lld tiles from %d boards\n", count, boards);
    if (!labels.isEmpty())
        std::printf("%lld glyphs where coordinates go\n", labelCount);
    return 0;
}

// A page around a board: a block of other things above, beside and below it, as a web page or
// a book has.
QImage onPage(Generator &generator, const QImage &board, QRect &where)
{
    const int width = board.width() + generator.between(0, 3 * board.width() / 2);
    const int height = board.height() + generator.between(0, board.height());
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(QColor::fromHsv(0, 0, generator.between(225, 255)));
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(generator.between(10, 20));
    painter.setFont(font);
    for (int y = 5; y < height; y += font.pixelSize() * 2)
        painter.drawText(5, y + font.pixelSize(),
                         QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7"));
    for (int i = 0; i < 4; ++i)
        painter.fillRect(generator.between(0, width), generator.between(0, height),
                         generator.between(10, 120), generator.between(10, 80),
                         QColor::fromHsv(generator.between(0, 359), 120, 180));
    where = QRect(generator.between(0, width - board.width()),
                  generator.between(0, height - board.height()), board.width(), board.height());
    painter.drawImage(where.topLeft(), board);
    return page;
}

// The families of every font under the folders, in a fixed order; DejaVu Sans and Serif when
// none is given.
QStringList fontFamilies(const QStringList &folders)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator found(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
    }
    files.sort();
    // Fonts of symbols, which draw no letters of their own, are left out.
    const QString coordinates = QStringLiteral("abcdefghABCDEFGH12345678");
    QStringList families;
    for (const QString &file : std::as_const(files)) {
        const QRawFont font(file, 20);
        if (!std::all_of(coordinates.cbegin(), coordinates.cend(),
                         [&](QChar c) { return font.supportsCharacter(c); }))
            continue;
        for (const QString &family :
             QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file)))
            if (!families.contains(family))
                families << family;
    }
    if (families.isEmpty())
        families << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Serif");
    return families;
}

int writePictures(Generator &generator, int boards, const QString &output, bool page, bool hatched)
{
    QDir dir;
    if (!dir.mkpath(output))
        fail(QStringLiteral("%1 cannot be made").arg(output));
    QFile list(QDir(output).filePath(QStringLiteral("positions.txt")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Text))
        fail(QStringLiteral("%1 cannot be written").arg(list.fileName()));
    QTextStream lines(&list);
    for (int b = 0; b < boards; ++b) {
        const Look look = generator.randomLook(hatched);
        Chess::Position position = generator.randomPosition(true);
        const Chess::Side bottom = generator.chance(0.3) ? Chess::Side::Black : Chess::Side::White;
        // Boards from 160 to 2,000 pixels wide, most of them as screens show them.
        const int square =
            generator.chance(0.8) ? generator.between(20, 100) : generator.between(100, 250);
        QRect board;
        QImage drawn = generator.drawBoard(position, bottom, square, look, board);
        if (page) {
            QRect where;
            drawn = onPage(generator, drawn, where);
        }
        double scale = 1;
        const QImage picture = generator.degrade(drawn, scale);
        const bool jpeg = generator.chance(0.3);
        const QString name =
            QStringLiteral("%1.%2").arg(b, 4, 10, QLatin1Char('0')).arg(jpeg ? "jpg" : "png");
        if (!picture.save(QDir(output).filePath(name), nullptr, jpeg ? 60 : -1))
            fail(QStringLiteral("%1 cannot be written").arg(name));
        const QString fen = Chess::Fen::write(position).section(u' ', 0, 0);
        lines << name << '\t' << fen << '\t' << (bottom == Chess::Side::White ? 'w' : 'b') << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("tiles or pictures"));
    parser.addPositionalArgument(QStringLiteral("sets"), QStringLiteral("folders of piece sets"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption boards(QStringLiteral("boards"), QStringLiteral("boards to draw"),
                                    QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("output"),
                                 QStringLiteral("PATH"));
    const QCommandLineOption positions(QStringLiteral("positions"), QStringLiteral("FEN lines"),
                                       QStringLiteral("FILE"));
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("set each board in a page"));
    const QCommandLineOption hatched(QStringLiteral("hatched"),
                                     QStringLiteral("hatched dark squares"));
    const QCommandLineOption labels(QStringLiteral("labels"),
                                    QStringLiteral("glyphs where coordinates go"),
                                    QStringLiteral("PATH"));
    const QCommandLineOption fontFolders(QStringLiteral("fonts"),
                                         QStringLiteral("fonts for the coordinates"),
                                         QStringLiteral("DIR"));
    parser.addOptions({seed, boards, out, positions, page, hatched, labels, fontFolders});
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < 2 || !parser.isSet(out))
        fail(QStringLiteral("usage: morvanta-boardgen tiles|pictures --out PATH SET_DIR..."));
    std::vector<std::unique_ptr<PieceSet>> owned;
    QList<PieceSet *> sets;
    for (const QString &folder : arguments.mid(1)) {
        owned.push_back(std::make_unique<PieceSet>(folder));
        sets << owned.back().get();
    }
    QStringList fens;
    if (parser.isSet(positions)) {
        QFile file(parser.value(positions));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            fail(QStringLiteral("%1 cannot be read").arg(file.fileName()));
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
                fens << line.trimmed();
    }
    Generator generator(parser.value(seed).toUInt(), sets, fens,
                        fontFamilies(parser.values(fontFolders)));
    const int count = parser.value(boards).toInt();
    if (arguments.first() == u"tiles")
        return writeTiles(generator, count, parser.value(out), parser.value(labels));
    if (arguments.first() == u"pictures")
        return writePictures(generator, count, parser.value(out), parser.isSet(page),
                             parser.isSet(hatched));
    fail(QStringLiteral("the mode is tiles or pictures"));
    return 1;
}
