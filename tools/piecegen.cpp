// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws Morvanta's twelve piece images from the chess glyphs of a font (DejaVu Sans carries
// U+265A to U+265F), and the application icon, for the hicolor theme and for Windows. Run it on
// the offscreen platform:
//
//     morvanta-piecegen /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf resources/
//
// Each piece image is a 46 by 46 RGBA PNG with a transparent background, with variants for
// high-density screens beside it: name@2x.png at 92 by 92 and name@3x.png at 138 by 138, each
// drawn from the same outlines at its own size (Qt picks them by these names). White pieces are a
// light body with a dark outline and dark inner lines; black pieces are a dark body with a light
// rim and light inner lines, so that both read on the light and on the dark squares, and at 32 by
// 32 in the palette.
//
// The same outlines are written as name.svg, 46 by 46 units, from which exported diagrams draw
// their pieces as paths at any size.
//
// The further piece sets are drawn the same way into a folder of their own, each from a font's
// glyphs or from a folder of artwork, one SVG file a piece named as XBoard names them
// (WhiteKing.svg), and no icon:
//
//     morvanta-piecegen --set two-tone /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf
//         resources/pieces/noto
//
// A font's pieces are drawn in one of two looks: two-tone, as the default set, or ink, as a
// chess book prints them: the font's own white (U+2654 to U+2659) and black glyphs in black ink
// on white bodies.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

constexpr int ImageSize = 46;
constexpr int Scales[] = {1, 2, 3};
// The application icon, at the sizes of the hicolor theme.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr qreal GlyphPixelSize = 40;
constexpr qreal OutlineWidth = 1.6;
const QColor WhiteBody(250, 248, 240);
const QColor WhiteInk(25, 25, 25);
const QColor BlackBody(30, 30, 30);
const QColor BlackRim(235, 235, 235);

// Both colours are drawn from the filled ("black") glyphs U+265A to U+265F: their outer
// contours give the body and their holes the inner lines.
struct Piece
{
    const char *name;
    char16_t glyph;
};

constexpr Piece pieces[] = {
    {"king", u'\u265A'},   {"queen", u'\u265B'},  {"rook", u'\u265C'},
    {"bishop", u'\u265D'}, {"knight", u'\u265E'}, {"pawn", u'\u265F'},
};
// The white glyphs, U+2654 to U+2659, stand six before the black ones.
constexpr char16_t WhiteGlyphOffset = 6;

// How a set's pieces are drawn from their source.
enum class Look { TwoTone, Ink, Artwork };

QPainterPath glyphPath(const QFont &font, char16_t glyph)
{
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(glyph)));
    return path;
}

// The glyph's outer contours, filled whole: the holes of the solid glyph (its inner lines)
// become part of the body.
QPainterPath silhouette(const QPainterPath &glyph)
{
    const QList<QPolygonF> contours = glyph.toSubpathPolygons();
    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    for (const QPolygonF &contour : contours) {
        bool inner = false;
        for (const QPolygonF &other : contours) {
            if (&other != &contour && other.boundingRect().contains(contour.boundingRect()) &&
                other.containsPoint(contour.first(), Qt::OddEvenFill)) {
                inner = true;
                break;
            }
        }
        if (!inner)
            body.addPolygon(contour);
    }
    return body.simplified();
}

// Where a set's pieces come from, and how they are drawn.
struct Source
{
    Look look = Look::TwoTone;
    QFont font;
    // For artwork: the folder of one SVG file a piece.
    QString folder;
};

// The margin that artwork leaves in a piece image, in units, as the glyphs do.
constexpr qreal ArtworkMargin = 2;

QString artworkName(const Piece &piece, bool white)
{
    QString name = QString::fromLatin1(piece.name);
    name[0] = name.at(0).toUpper();
    return (white ? QStringLiteral("White") : QStringLiteral("Black")) + name +
        QStringLiteral(".svg");
}

// Paints the two-tone piece of a font's solid glyph.
void paintTwoTone(QPainter &painter, const QFont &font, const Piece &piece, bool white)
{
    const QPainterPath solid = glyphPath(font, piece.glyph);
    const QPainterPath body = silhouette(solid);
    painter.translate(QRectF(0, 0, ImageSize, ImageSize).center() - body.boundingRect().center());
    if (white) {
        // Light body with a dark outline; the solid glyph's holes become dark inner lines.
        painter.fillPath(body, WhiteBody);
        painter.strokePath(
            body, QPen(WhiteInk, OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(body.subtracted(solid), WhiteInk);
    } else {
        // A light rim, half of it covered by the body; the solid glyph's holes show its inner
        // lines in the rim's colour. The body filled and stroked in one colour is one shape.
        painter.fillPath(body, BlackRim);
        painter.strokePath(
            body, QPen(BlackRim, 2 * OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(solid, BlackBody);
    }
}

// Paints the font's own glyph of either colour in black ink on a white body, as books print it.
void paintInk(QPainter &painter, const QFont &font, const Piece &piece, bool white)
{
    const QPainterPath solid = glyphPath(font, piece.glyph);
    const QPainterPath glyph =
        white ? glyphPath(font, char16_t(piece.glyph - WhiteGlyphOffset)) : solid;
    const QPainterPath body = silhouette(solid);
    painter.translate(QRectF(0, 0, ImageSize, ImageSize).center() - body.boundingRect().center());
    painter.fillPath(body, Qt::white);
    painter.fillPath(glyph, Qt::black);
}

void paintArtwork(QPainter &painter, const QString &folder, const Piece &piece, bool white)
{
    QSvgRenderer artwork(QDir(folder).filePath(artworkName(piece, white)));
    artwork.render(&painter,
                   QRectF(ArtworkMargin, ArtworkMargin, ImageSize - 2 * ArtworkMargin,
                          ImageSize - 2 * ArtworkMargin));
}

// Paints the piece in the 46 by 46 units of a piece image.
void paintPiece(QPainter &painter, const Source &source, const Piece &piece, bool white)
{
    painter.save();
    switch (source.look) {
    case Look::TwoTone:
        paintTwoTone(painter, source.font, piece, white);
        break;
    case Look::Ink:
        paintInk(painter, source.font, piece, white);
        break;
    case Look::Artwork:
        paintArtwork(painter, source.folder, piece, white);
        break;
    }
    painter.restore();
}

QImage blankImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The piece image for screens of `scale` device pixels per unit: the same outlines, painted
// at that resolution.
QImage drawPiece(const Source &source, const Piece &piece, bool white, int scale)
{
    QImage image = blankImage(ImageSize * scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintPiece(painter, source, piece, white);
    return image;
}

// The application icon: a white knight on a corner of the board, drawn in 64 units.
QImage drawIcon(const Source &source, int size)
{
    constexpr qreal Units = 64;
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Units, size / Units);
    QPainterPath board;
    board.addRoundedRect(QRectF(1, 1, Units - 2, Units - 2), 8, 8);
    painter.setClipPath(board);
    const QColor light(255, 255, 255);
    const QColor dark(160, 160, 164);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRectF((i % 2) * Units / 2, (i / 2) * Units / 2, Units / 2, Units / 2),
                         (i == 0 || i == 3) ? light : dark);
    painter.setClipping(false);
    painter.strokePath(board, QPen(QColor(60, 60, 60), 1.5));
    // The knight's 46-unit image, a little larger than the board's middle.
    constexpr qreal KnightScale = 1.3;
    painter.translate((Units - ImageSize * KnightScale) / 2, (Units - ImageSize * KnightScale) / 2);
    painter.scale(KnightScale, KnightScale);
    paintPiece(painter, source, pieces[4], true);
    painter.end();
    return image;
}

// The piece's outlines, as paths in an SVG file of 46 by 46 units.
bool savePieceSvg(const Source &source, const Piece &piece, bool white, const QString &fileName,
                  QTextStream &err)
{
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setSize(QSize(ImageSize, ImageSize));
    svg.setViewBox(QRectF(0, 0, ImageSize, ImageSize));
    svg.setTitle(QFileInfo(fileName).baseName());
    QPainter painter;
    if (!painter.begin(&svg)) {
        err << "cannot write " << fileName << "\n";
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintPiece(painter, source, piece, white);
    return painter.end();
}

bool save(const QImage &image, const QString &fileName, QTextStream &err)
{
    if (image.save(fileName, "PNG"))
        return true;
    err << "cannot write " << fileName << "\n";
    return false;
}

// A Windows icon holding every image, each stored as PNG, which Windows reads from Vista on.
bool saveIco(const QList<QImage> &images, const QString &fileName, QTextStream &err)
{
    QList<QByteArray> encoded;
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            err << "cannot encode an icon image\n";
            return false;
        }
        encoded << png;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "cannot write " << fileName << "\n";
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    constexpr quint16 IconType = 1;
    constexpr quint32 HeaderSize = 6;
    constexpr quint32 EntrySize = 16;
    out << quint16(0) << IconType << quint16(images.size());
    quint32 offset = HeaderSize + EntrySize * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out << quint8(images.at(i).width() & 0xff) << quint8(images.at(i).height() & 0xff)
            << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(encoded.at(i).size())
            << offset;
        offset += quint32(encoded.at(i).size());
    }
    for (const QByteArray &png : encoded)
        out.writeRawData(png.constData(), int(png.size()));
    return out.status() == QDataStream::Ok && file.flush();
}

} // namespace

namespace {

// The twelve pieces of `source` in `folder`: images at each scale and their outlines.
bool savePieces(const Source &source, const QString &folder, QTextStream &err)
{
    if (!QDir().mkpath(folder)) {
        err << "cannot make " << folder << "\n";
        return false;
    }
    for (const bool white : {false, true}) {
        for (const Piece &piece : pieces) {
            const QString name =
                QStringLiteral("%1/%2_%3").arg(folder, white ? "white" : "black", piece.name);
            for (const int scale : Scales) {
                const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
                if (!save(drawPiece(source, piece, white, scale), name + suffix + ".png", err))
                    return false;
            }
            if (!savePieceSvg(source, piece, white, name + ".svg", err))
                return false;
        }
    }
    return true;
}

bool saveIcons(const Source &source, const QString &folder, QTextStream &err)
{
    QList<QImage> icons;
    for (const int size : IconSizes) {
        const QString fileName = QStringLiteral("%1/icons/%2.png").arg(folder).arg(size);
        icons << drawIcon(source, size);
        if (!QDir().mkpath(QFileInfo(fileName).path()) || !save(icons.last(), fileName, err))
            return false;
    }
    // The same icon for Windows, all sizes in one file.
    return saveIco(icons, QStringLiteral("%1/icons/morvanta.ico").arg(folder), err);
}

bool loadFont(const QString &file, Source &source, QTextStream &err)
{
    const int fontId = QFontDatabase::addApplicationFont(file);
    if (fontId < 0) {
        err << "cannot load font " << file << "\n";
        return false;
    }
    source.font = QFont(QFontDatabase::applicationFontFamilies(fontId).value(0));
    source.font.setPixelSize(int(GlyphPixelSize));
    source.font.setStyleStrategy(QFont::NoFontMerging);
    return true;
}

constexpr const char *Usage = "usage: morvanta-piecegen FONT_FILE OUTPUT_DIR\n"
                              "       morvanta-piecegen --set two-tone|ink FONT_FILE OUTPUT_DIR\n"
                              "       morvanta-piecegen --set artwork SVG_DIR OUTPUT_DIR\n";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    Source source;
    if (args.size() == 3) {
        // The default set, and the icon drawn from it.
        return loadFont(args.at(1), source, err) && savePieces(source, args.at(2), err) &&
                saveIcons(source, args.at(2), err)
            ? 0
            : 1;
    }
    const QStringList looks = {"two-tone", "ink", "artwork"};
    if (args.size() != 5 || args.at(1) != "--set" || !looks.contains(args.at(2))) {
        err << Usage;
        return 2;
    }
    source.look = Look(looks.indexOf(args.at(2)));
    if (source.look == Look::Artwork)
        source.folder = args.at(3);
    else if (!loadFont(args.at(3), source, err))
        return 1;
    return savePieces(source, args.at(4), err) ? 0 : 1;
}
