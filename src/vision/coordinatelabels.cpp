// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/coordinatelabels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vision/squaretile.h"
#include "vision/tileclassifier.h"

namespace Vision {

namespace {

constexpr const char *BuiltInModel = ":/vision/labels.mvsq";

// In squares: the gap between an edge and the band outside it, and the band's depth; a corner's
// place, inset from its square's edges.
constexpr double OutsideGap = 0.03;
constexpr double OutsideBand = 0.75;
constexpr double CornerInset = 0.02;
constexpr double CornerSize = 0.42;
// The margin of an outside place, a square wide, at each of its ends.
constexpr double PlaceMargin = 0.05;
// Squares are looked at no larger than this, in pixels: the picture around a larger board is
// halved until they are, as a glyph needs no more.
constexpr double LargestSquare = 80;
// A coordinate's height, in squares and at least in pixels, and the least ink it has.
constexpr double LeastGlyph = 0.07;
constexpr double MostGlyph = 0.55;
constexpr int LeastGlyphPixels = 4;
constexpr int LeastInk = 8;
// A place whose greys spread less than this holds no glyph: its background and noise alone. Ink
// stands apart from the background by a share of the spread, and by at least the least step.
constexpr int LeastSpread = 24;
constexpr double InkShare = 0.45;
constexpr int LeastInkStep = 16;
// A glyph's tile is cut this much larger than its extent, centred on it.
constexpr double TileMargin = 1.3;
// A glyph speaks for a side when its place's label with that side at the bottom has at least
// this chance; the coordinates decide when at least LeastVotes glyphs speak for one side, and
// at most a quarter as many for the other.
constexpr float SureLabel = 0.5f;
constexpr int LeastVotes = 3;

// The edges of a place that a glyph may touch: a corner's place reaches the edges of its square,
// where the glyph is printed close to them.
enum Edge : unsigned { NoEdge = 0, LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8 };

// A line's first place, in squares from the board's top left; a row's places step right, a
// column's down.
struct Place
{
    bool files;
    double x, y, width, height;
    unsigned touching;
};
constexpr double Near = CornerInset;
constexpr double Far = 1 - CornerInset - CornerSize;
constexpr double Last = 7;
constexpr double Across = 1 - 2 * PlaceMargin;
constexpr Place Places[LabelLineCount] = {
    {true, PlaceMargin, 8 + OutsideGap, Across, OutsideBand, NoEdge}, // FilesBelow
    {true, PlaceMargin, -OutsideGap - OutsideBand, Across, OutsideBand, NoEdge}, // FilesAbove
    {false, -OutsideGap - OutsideBand, PlaceMargin, OutsideBand, Across, NoEdge}, // RanksLeft
    {false, 8 + OutsideGap, PlaceMargin, OutsideBand, Across, NoEdge}, // RanksRight
    {true, Far, Last + Far, CornerSize, CornerSize, RightEdge | BottomEdge}, // FilesBottomRight
    {true, Near, Last + Far, CornerSize, CornerSize, LeftEdge | BottomEdge}, // FilesBottomLeft
    {true, Far, Near, CornerSize, CornerSize, RightEdge | TopEdge}, // FilesTopRight
    {true, Near, Near, CornerSize, CornerSize, LeftEdge | TopEdge}, // FilesTopLeft
    {false, Near, Near, CornerSize, CornerSize, LeftEdge | TopEdge}, // RanksLeftTop
    {false, Near, Far, CornerSize, CornerSize, LeftEdge | BottomEdge}, // RanksLeftBottom
    {false, Last + Far, Near, CornerSize, CornerSize, RightEdge | TopEdge}, // RanksRightTop
    {false, Last + Far, Far, CornerSize, CornerSize, RightEdge | BottomEdge}, // RanksRightBottom
};

const TileClassifier &classifier()
{
    static const TileClassifier network(TileClassifier::builtInModel(BuiltInModel),
                                        LabelClassCount);
    return network;
}

// The picture around a board, halved until its squares are at most LargestSquare: a point p of
// it is origin + p * scale in the picture.
struct View
{
    GrayImage image;
    QPointF origin;
    double scale = 1;
};

View viewAround(const GrayImage &image, const QRectF &board)
{
    const double reach = (OutsideGap + OutsideBand + PlaceMargin) * board.width() / 8;
    const QRect part = board.adjusted(-reach, -reach, reach, reach).toAlignedRect() &
        QRect(0, 0, image.width(), image.height());
    View view {image.copy(part), part.topLeft(), 1};
    while (board.width() / 8 / view.scale > LargestSquare && view.image.width() >= 2 &&
           view.image.height() >= 2) {
        view.image = view.image.halved();
        view.scale *= 2;
    }
    return view;
}

// The grey at `share` of the way from the darkest of `greys` to the lightest.
int greyAt(std::vector<quint8> greys, double share)
{
    const auto at = greys.begin() + std::ptrdiff_t(share * double(greys.size() - 1));
    std::nth_element(greys.begin(), at, greys.end());
    return *at;
}

// The largest mark of the greys of `box` that differ from the background by more than `step`,
// eight ways connected, that is the size of a coordinate and touches only the sides allowed.
std::optional<QRect> largestMark(const std::vector<quint8> &greys, const QRect &box, int background,
                                 int step, double square, unsigned touching)
{
    const int width = box.width(), height = box.height();
    std::vector<char> ink(greys.size());
    for (std::size_t i = 0; i < greys.size(); ++i)
        ink[i] = std::abs(int(greys[i]) - background) > step;
    const double least = std::max(double(LeastGlyphPixels), LeastGlyph * square);
    const double most = MostGlyph * square;
    std::optional<QRect> best;
    int bestInk = 0;
    std::vector<int> pending;
    for (std::size_t start = 0; start < ink.size(); ++start) {
        if (!ink[start])
            continue;
        // The mark's pixels; each is taken once.
        ink[start] = 0;
        pending.assign(1, int(start));
        int left = width, right = -1, top = height, bottom = -1, count = 0;
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            const int x = at % width, y = at / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            ++count;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const std::size_t next = std::size_t(ny) * width + nx;
                    if (ink[next]) {
                        ink[next] = 0;
                        pending.push_back(int(next));
                    }
                }
            }
        }
        const unsigned touched = (left == 0 ? LeftEdge : NoEdge) | (top == 0 ? TopEdge : NoEdge) |
            (right == width - 1 ? RightEdge : NoEdge) |
            (bottom == height - 1 ? BottomEdge : NoEdge);
        const int markWidth = right - left + 1, markHeight = bottom - top + 1;
        if ((touched & ~touching) == 0 && count >= LeastInk && count > bestInk &&
            markHeight >= least && markHeight <= most && markWidth <= most) {
            bestInk = count;
            best = QRect(box.left() + left, box.top() + top, markWidth, markHeight);
        }
    }
    return best;
}

// The largest mark in `box` of the image that stands apart from the box's background, touches
// none of its sides but those `touching` allows, and is the size of a coordinate, `square` pixels
// a square; its extent. A mark is looked for as what stands well apart from the background, and
// then, for a coordinate printed in the other square's colour beside a piece, as what stands
// apart at all.
std::optional<QRect> glyphIn(const GrayImage &image, const QRect &box, double square,
                             unsigned touching)
{
    if (box.width() < LeastGlyphPixels || box.height() < LeastGlyphPixels)
        return std::nullopt;
    std::vector<quint8> greys;
    greys.reserve(std::size_t(box.width()) * box.height());
    for (int y = box.top(); y <= box.bottom(); ++y)
        greys.insert(greys.end(), image.row(y) + box.left(), image.row(y) + box.right() + 1);
    const int spread = greyAt(greys, 0.99) - greyAt(greys, 0.01);
    if (spread < LeastSpread)
        return std::nullopt;
    const int background = greyAt(greys, 0.5);
    for (const int step : {std::max(LeastInkStep, int(InkShare * spread)), LeastInkStep}) {
        if (const std::optional<QRect> mark =
                largestMark(greys, box, background, step, square, touching))
            return mark;
    }
    return std::nullopt;
}

} // namespace

namespace CoordinateLabels {

bool holdsFiles(LabelLine line) { return Places[int(line)].files; }

int labelAt(LabelLine line, int index, Chess::Side bottom)
{
    const bool white = bottom == Chess::Side::White;
    if (holdsFiles(line))
        return fileLabel(white ? index : 7 - index);
    // Counted from the top: rank 8 first with White at the bottom.
    return rankLabel(white ? 7 - index : index);
}

QList<LabelGlyph> glyphsOf(const GrayImage &image, const QRectF &board)
{
    QList<LabelGlyph> glyphs;
    if (image.isNull() || board.width() <= 0)
        return glyphs;
    const View view = viewAround(image, board);
    const double square = board.width() / 8;
    const QRect inView(0, 0, view.image.width(), view.image.height());
    for (int line = 0; line < LabelLineCount; ++line) {
        const Place &place = Places[line];
        for (int index = 0; index < 8; ++index) {
            const QRectF where(board.x() + (place.x + (place.files ? index : 0)) * square,
                               board.y() + (place.y + (place.files ? 0 : index)) * square,
                               place.width * square, place.height * square);
            const QRectF seen((where.topLeft() - view.origin) / view.scale,
                              where.size() / view.scale);
            const std::optional<QRect> glyph = glyphIn(view.image, seen.toAlignedRect() & inView,
                                                       square / view.scale, place.touching);
            if (!glyph)
                continue;
            const QRectF extent(view.origin + QPointF(glyph->topLeft()) * view.scale,
                                QSizeF(glyph->size()) * view.scale);
            const double side = std::max(extent.width(), extent.height()) * TileMargin;
            const QRectF cut(extent.center() - QPointF(side, side) / 2, QSizeF(side, side));
            glyphs << LabelGlyph {LabelLine(line), index, extent, cut};
        }
    }
    return glyphs;
}

std::optional<Chess::Side> sideAtTheBottom(const GrayImage &image, const QRectF &board)
{
    const TileClassifier &network = classifier();
    if (!network.isValid())
        return std::nullopt;
    int white = 0, black = 0;
    for (const LabelGlyph &glyph : glyphsOf(image, board)) {
        const std::vector<float> chances = network.chances(squareTile(image, glyph.cut));
        if (chances[labelAt(glyph.line, glyph.index, Chess::Side::White)] >= SureLabel)
            ++white;
        else if (chances[labelAt(glyph.line, glyph.index, Chess::Side::Black)] >= SureLabel)
            ++black;
    }
    if (white >= LeastVotes && 4 * black <= white)
        return Chess::Side::White;
    if (black >= LeastVotes && 4 * white <= black)
        return Chess::Side::Black;
    return std::nullopt;
}

} // namespace CoordinateLabels

} // namespace Vision
