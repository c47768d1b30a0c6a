// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/boardfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vision {

namespace {

// The sizes of square looked for at each level of the pyramid, in that level's pixels: each
// level covers twice the sizes of the one before, and the two overlap.
constexpr double SmallestSquare = 8;
constexpr double LargestSquare = 24;
// How far the smoothing of each level reaches, and the change of grey across 2 * EdgeReach
// pixels of the smoothed picture that makes an edge.
constexpr int SmoothingReach = 1;
constexpr int EdgeReach = 2;
constexpr int EdgeStep = 12;
// The longest break in an edge, in pixels of its level: an arrow or a piece over the line. A
// book's sparse, pale hatching breaks the lines between its squares more often, which a second
// search looks through, when the first finds nothing: a longer break would join the edges of a
// board to those of the text around it.
constexpr int LongestBreak = 3;
constexpr int PatientBreak = 6;
// Of the seven lines inside a board each way, how many must be found.
constexpr int LeastInnerLines = 5;
// Of the nine lines across a board each way, edges included, how many a board must show both
// ways whose edges run on into the page on two sides.
constexpr std::size_t NearlyAllLines = 8;
// Of the nine lines each way of a board whose edges run on into the page at both ends, how
// many must be found: its seven inner lines, where the page is the colour of its light squares.
constexpr int LeastLinesAcross = 7;
// How far a board may be from square, as a share of its size.
constexpr double SquareSlack = 0.07;
// The most lines of one extent that a group of boards' edges may have: a page of boards in a
// row has some tens.
constexpr std::size_t MostLines = 40;
// Two lines closer than this share of the group's square may be the two edges of one line.
constexpr double DoubleEdge = 0.35;
// How many of the lines after it pair with a line to propose a comb: enough for a board's nine
// with some edges of pieces between them.
constexpr std::size_t ProposingLines = 12;
// Where a square's colour is sampled: a patch this share of a square in from its corner, where
// pieces seldom reach; or further in, past the edges of hatching that stops short of them.
constexpr double NearTheCorner = 0.12;
constexpr double FurtherIn = 0.3;
// How much lighter one colour of square must be than the other, in grey levels.
constexpr int LeastSquareContrast = 8;
// Of a board's 112 pairs of neighbouring squares, how many must alternate for a board placed a
// square away from where its edges put it to be taken instead, and by how many more.
constexpr int ClearlyAlternating = 96;
constexpr int LeastBetterPairs = 5;
// Of the eight squares along a board's edge, how many that alternate with the squares past it
// make it part of a larger grid.
constexpr int AlternatingPastAnEdge = 7;
// The most pixels a level of the pyramid is searched at: a larger picture's small boards are
// looked for in its halves, which keeps the memory of a reading within bounds.
constexpr qint64 LargestLevel = 16'000'000;

// How hard a search looks: how long a break in an edge it looks through, and whether it looks
// for boards whose edges run on into text at both ends, and whose squares alternate only away
// from their corners, as where sparse hatching stops short of its squares' edges.
struct Search
{
    int longestBreak;
    bool lastResort;
};

// An edge along a column (or a row, in the picture turned): where it is, and where it starts and
// ends along its line; and whether it is longer than any board of the level, as an edge between
// ranks is that runs on into a line of text beside the board.
struct Run
{
    int at;
    int start;
    int end;
    bool overlong;
};

struct Candidate
{
    QRectF rect;
    int score;
};

// The sizes of square looked for, in pixels of the level looked at.
struct SquareSizes
{
    double smallest;
    double largest;
};

GrayImage smoothed(const GrayImage &image)
{
    // A box of 2 * SmoothingReach + 1 pixels each way, a row and then a column at a time: little
    // enough to keep a line's place among squares of 9 pixels, enough to grey a book's hatching.
    const int w = image.width(), h = image.height();
    const int span = 2 * SmoothingReach + 1;
    GrayImage across(w, h), out(w, h);
    for (int y = 0; y < h; ++y) {
        const quint8 *line = image.row(y);
        quint8 *target = across.row(y);
        for (int x = 0; x < w; ++x) {
            int total = 0;
            for (int d = -SmoothingReach; d <= SmoothingReach; ++d)
                total += line[std::clamp(x + d, 0, w - 1)];
            target[x] = quint8(total / span);
        }
    }
    for (int y = 0; y < h; ++y) {
        quint8 *target = out.row(y);
        std::vector<int> total(std::size_t(w), 0);
        for (int d = -SmoothingReach; d <= SmoothingReach; ++d) {
            const quint8 *line = across.row(std::clamp(y + d, 0, h - 1));
            for (int x = 0; x < w; ++x)
                total[x] += line[x];
        }
        for (int x = 0; x < w; ++x)
            target[x] = quint8(total[x] / span);
    }
    return out;
}

GrayImage transposed(const GrayImage &image)
{
    GrayImage out(image.height(), image.width());
    for (int y = 0; y < image.height(); ++y) {
        const quint8 *line = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            out.row(x)[y] = line[x];
    }
    return out;
}

// The upright edges of the picture that are as long as a board of the level's squares, or
// longer.
std::vector<Run> uprightRuns(const GrayImage &image, const SquareSizes &sizes, int longestBreak)
{
    const int w = image.width(), h = image.height();
    const int shortest = int(8 * sizes.smallest * 0.9);
    const int longest = int(8 * sizes.largest * 1.1);
    std::vector<Run> runs;
    std::vector<int> start(std::size_t(w), -1), last(std::size_t(w), -1);
    const auto close = [&](int x) {
        if (start[x] >= 0) {
            const int length = last[x] + 1 - start[x];
            if (length >= shortest)
                runs.push_back({x, start[x], last[x] + 1, length > longest});
        }
        start[x] = -1;
    };
    for (int y = 0; y < h; ++y) {
        const quint8 *line = image.row(y);
        for (int x = EdgeReach; x + EdgeReach < w; ++x) {
            if (std::abs(int(line[x + EdgeReach]) - int(line[x - EdgeReach])) >= EdgeStep) {
                if (start[x] < 0 || y - last[x] > longestBreak + 1) {
                    close(x);
                    start[x] = y;
                }
                last[x] = y;
            }
        }
    }
    for (int x = 0; x < w; ++x)
        close(x);
    return runs;
}

// The comb that a group's lines fit: lines `square` apart from `offset`, as the lines between
// files (or ranks) are, whose square is an eighth of the group's own extent, the board's other
// side. Each line of the comb the group has is named by its step from the offset.
struct Comb
{
    double offset = 0;
    double square = 0;
    std::vector<int> steps;
};

// Lines a square apart, line k at first + k * square for k from `fromStep` to `toStep`, fitted
// by least squares to those of `lines` that fall near them.
void fitLines(const std::vector<double> &lines, double &first, double &square, int fromStep,
              int toStep)
{
    double n = 0, sk = 0, sl = 0, skk = 0, skl = 0;
    const double slack = std::max(1.0, 0.12 * square);
    for (const double line : lines) {
        const double step = std::round((line - first) / square);
        if (step < fromStep || step > toStep || std::abs(line - first - step * square) > slack)
            continue;
        n += 1;
        sk += step;
        sl += line;
        skk += step * step;
        skl += step * line;
    }
    const double fitted = (n * skl - sk * sl) / (n * skk - sk * sk);
    if (n >= 2 && std::isfinite(fitted) && fitted > 0) {
        square = fitted;
        first = (sl - fitted * sk) / n;
    }
}

Comb combOf(const std::vector<double> &lines, double extent)
{
    // Every two lines that could be whole squares apart propose a square and an offset; the one
    // that the most lines fit wins.
    const double guess = extent / 8;
    Comb best;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A board's lines are its neighbours': the next few of them propose its square.
        for (std::size_t j = i + 1; j < std::min(lines.size(), i + 1 + ProposingLines); ++j) {
            const double apart = lines[j] - lines[i];
            const double squares = std::round(apart / guess);
            if (squares < 1 || squares > 8)
                continue;
            const double square = apart / squares;
            if (std::abs(square - guess) > SquareSlack * guess)
                continue;
            const double slack = std::max(1.0, 0.12 * square);
            std::vector<int> steps;
            for (const double line : lines) {
                const double step = (line - lines[i]) / square;
                if (std::abs(step - std::round(step)) * square <= slack &&
                    (steps.empty() || steps.back() != int(std::round(step))))
                    steps.push_back(int(std::round(step)));
            }
            if (steps.size() > best.steps.size())
                best = {lines[i], square, std::move(steps)};
        }
    }
    if (int(best.steps.size()) < LeastInnerLines)
        return {};
    // The lines of the comb, fitted: line k at offset + k * square.
    fitLines(lines, best.offset, best.square, std::numeric_limits<int>::min(),
             std::numeric_limits<int>::max());
    return best;
}

// Which ends a group's runs share: both, or one of them, where a board's edge runs on into what
// stands beside it in a page at some of its lines and not at others.
enum class Shared { Both, Start, End };

// Edges of one extent, and the lines they make: a run of neighbouring columns is one line.
struct Group
{
    int start;
    int end;
    std::vector<double> lines;
    Comb comb;
    Shared shared;
};

// The lines, each pair closer than `closest` taken as one at its middle.
std::vector<double> singleLines(const std::vector<double> &lines, double closest)
{
    std::vector<double> single;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && lines[i + 1] - lines[i] < closest) {
            single.push_back((lines[i] + lines[i + 1]) / 2);
            ++i;
        } else {
            single.push_back(lines[i]);
        }
    }
    return single;
}

// The lines of neighbouring columns (or rows), each a line at their middle.
std::vector<double> linesAt(std::vector<int> ats)
{
    std::sort(ats.begin(), ats.end());
    std::vector<double> lines;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= ats.size(); ++i) {
        if (i == ats.size() || ats[i] - ats[i - 1] > 1) {
            // The change across pixel x is of the line between it and the next, at x + 0.5.
            lines.push_back((ats[first] + ats[i - 1]) / 2.0 + 0.5);
            first = i;
        }
    }
    return lines;
}

std::vector<Group> grouped(const std::vector<Run> &runs, Shared shared)
{
    // Runs of about the same start and end are one group. Groups are found by their start and
    // end in buckets, so that a picture full of edges costs in proportion to its runs.
    constexpr int bucket = 4;
    const bool starts = shared != Shared::End, ends = shared != Shared::Start;
    std::vector<Group> groups;
    std::vector<std::vector<int>> ats, lengths;
    std::unordered_map<quint64, std::vector<int>> buckets;
    const auto key = [&](int start, int end) {
        return (quint64(quint32(starts ? start : 0)) << 32) | quint32(ends ? end : 0);
    };
    // The group that a run belongs to, or -1.
    const auto groupOf = [&](const Run &run) {
        const int slack = 3 + (run.end - run.start) / 50;
        const int reach = slack / bucket + 1;
        for (int s = run.start / bucket - reach; s <= run.start / bucket + reach; ++s) {
            for (int e = run.end / bucket - reach; e <= run.end / bucket + reach; ++e) {
                const auto found = buckets.find(key(s, e));
                if (found == buckets.end())
                    continue;
                for (const int g : found->second) {
                    if ((!starts || std::abs(run.start - groups[g].start) <= slack) &&
                        (!ends || std::abs(run.end - groups[g].end) <= slack))
                        return g;
                }
            }
        }
        return -1;
    };
    // An overlong run is a line of a group whose one end it shares, found among the others, and
    // says nothing of how far the group reaches.
    for (const bool overlong : {false, true}) {
        if (overlong && shared == Shared::Both)
            break;
        for (const Run &run : runs) {
            if (run.overlong != overlong)
                continue;
            const int home = groupOf(run);
            if (home >= 0) {
                ats[home].push_back(run.at);
                if (!overlong)
                    lengths[home].push_back(run.end - run.start);
            } else if (!overlong) {
                buckets[key(run.start / bucket, run.end / bucket)].push_back(int(groups.size()));
                groups.push_back({run.start, run.end, {}, {}, shared});
                ats.push_back({run.at});
                lengths.push_back({run.end - run.start});
            }
        }
    }
    // A group of one shared end reaches as far as most of its runs do.
    for (std::size_t g = 0; g < groups.size() && shared != Shared::Both; ++g) {
        std::vector<int> &of = lengths[g];
        std::nth_element(of.begin(), of.begin() + of.size() / 2, of.end());
        if (shared == Shared::Start)
            groups[g].end = groups[g].start + of[of.size() / 2];
        else
            groups[g].start = groups[g].end - of[of.size() / 2];
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        Group &group = groups[g];
        group.lines = linesAt(std::move(ats[g]));
        // A grid whose every line shows as two edges, as a book's sparse hatching that stops
        // short of its squares' edges does, is one line at the middle of each pair; a pair or
        // two among lines of text are left as they are.
        std::vector<double> single =
            singleLines(group.lines, DoubleEdge * (group.end - group.start) / 8);
        if (group.lines.size() - single.size() >= std::size_t(LeastInnerLines))
            group.lines.swap(single);
    }
    return groups;
}

// The groups' combs. Boards side by side (or one above the other) share their extent: the comb
// that most of a group's lines fit is one board's (or of boards in step), and the lines it
// leaves may make another's.
std::vector<Group> combed(const std::vector<Group> &groups)
{
    std::vector<Group> kept;
    for (const Group &group : groups) {
        const double extent = group.end - group.start;
        std::vector<double> lines = group.lines;
        if (lines.size() > MostLines)
            continue;
        while (int(lines.size()) >= LeastInnerLines) {
            Comb comb = combOf(lines, extent);
            if (comb.steps.empty())
                break;
            const double slack = std::max(1.0, 0.12 * comb.square);
            std::vector<double> rest;
            for (const double line : lines) {
                const double step = (line - comb.offset) / comb.square;
                if (std::abs(step - std::round(step)) * comb.square > slack)
                    rest.push_back(line);
            }
            kept.push_back({group.start, group.end, {}, std::move(comb), group.shared});
            if (rest.size() == lines.size())
                break;
            lines.swap(rest);
        }
    }
    return kept;
}

// Where the comb's lines put a board whose other edges span from about `start`, `length` long:
// its first line and the number of its seven inner lines that the comb has; none when the comb
// does not fit it. Edges whose ends are not both known may have run on into the page, text
// beside the board, by some squares: of the places along the comb within a board's length, the
// one that holds the most of its lines wins, and of those the nearest to `start`.
std::optional<std::pair<double, int>> placed(const Comb &comb, double start, double length,
                                             bool endsKnown)
{
    if (comb.steps.empty() || std::abs(comb.square * 8 - length) > SquareSlack * length + 2)
        return std::nullopt;
    const double near = (start - comb.offset) / comb.square;
    // The comb's steps are in order: its lines from `first` to `last` are counted by halving.
    const auto linesFrom = [&comb](int first, int last) {
        return int(std::upper_bound(comb.steps.cbegin(), comb.steps.cend(), last) -
                   std::lower_bound(comb.steps.cbegin(), comb.steps.cend(), first));
    };
    const int nearest = int(std::round(near));
    const int reach = endsKnown ? 0 : 8; // a board's length, in squares
    if (linesFrom(nearest - reach + 1, nearest + reach + 7) < LeastInnerLines)
        return std::nullopt;
    int first = nearest;
    int most = linesFrom(first, first + 8);
    for (int at = nearest - reach; at <= nearest + reach; ++at) {
        const int lines = linesFrom(at, at + 8);
        if (lines > most || (lines == most && std::abs(at - near) < std::abs(first - near))) {
            first = at;
            most = lines;
        }
    }
    const int inner = linesFrom(first + 1, first + 7);
    if (inner < LeastInnerLines)
        return std::nullopt;
    return std::make_pair(comb.offset + first * comb.square, inner);
}

// The mean grey of a patch of the picture, or -1 for one outside it.
int patchMean(const GrayImage &image, double x, double y, int size)
{
    const int left = int(x), top = int(y);
    if (left < 0 || top < 0 || left + size > image.width() || top + size > image.height())
        return -1;
    int total = 0;
    for (int yy = top; yy < top + size; ++yy)
        for (int xx = left; xx < left + size; ++xx)
            total += image.at(xx, yy);
    return total / (size * size);
}

// A square of the board at `rect`, or one past its edge, by the mean grey of a patch near its
// corner, `inset` of a square in, where pieces seldom reach; -1 for one outside the picture.
int cornerMean(const GrayImage &image, const QRectF &rect, double inset, int column, int row)
{
    const double square = rect.width() / 8;
    return patchMean(image, rect.x() + (column + inset) * square, rect.y() + (row + inset) * square,
                     std::max(1, int(square * 0.12)));
}

// Each pair of neighbouring squares of the board at `rect`, by cornerMean(): `visit(from, to)`
// from the square of a8's colour to its neighbour, when both patches are in the picture.
template<typename Visit>
void forNeighbours(const GrayImage &image, const QRectF &rect, double inset, Visit visit)
{
    const auto corner = [&](int column, int row) {
        return cornerMean(image, rect, inset, column, row);
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int here = corner(column, row);
            for (const auto &[right, down] : {std::pair(1, 0), std::pair(0, 1)}) {
                if (column + right > 7 || row + down > 7)
                    continue;
                const int there = corner(column + right, row + down);
                if (here < 0 || there < 0)
                    continue;
                if ((row + column) % 2)
                    visit(there, here);
                else
                    visit(here, there);
            }
        }
    }
}

// Whether every two neighbouring squares differ, as a board's light and dark squares do: one
// is lighter than the other. The squares of a crossword or of a table, which are alike with
// lines between them, do not.
bool squaresAlternate(const GrayImage &image, const QRectF &rect, double inset)
{
    std::vector<int> steps;
    forNeighbours(image, rect, inset,
                  [&steps](int from, int to) { steps.push_back(std::abs(from - to)); });
    // Most of the 112 pairs, the rest being pieces, marks and the picture's edge.
    if (steps.size() < 56)
        return false;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 3, steps.end());
    return steps[steps.size() / 3] >= LeastSquareContrast;
}

// How many pairs of neighbouring squares differ as a board's do, all of them one way: the
// square of one colour lighter than its neighbour of the other.
int alternatingPairs(const GrayImage &image, const QRectF &rect, double inset)
{
    int lighter = 0, darker = 0;
    forNeighbours(image, rect, inset, [&](int from, int to) {
        lighter += from - to >= LeastSquareContrast;
        darker += to - from >= LeastSquareContrast;
    });
    return std::max(lighter, darker);
}

// The pairs that alternate, near the corners or further in: a board found a little off
// samples the squares' edges at their corners.
int alternatingPairs(const GrayImage &image, const QRectF &rect)
{
    return std::max(alternatingPairs(image, rect, NearTheCorner),
                    alternatingPairs(image, rect, FurtherIn));
}

// Near the squares' corners; or, in a last resort, clearly further in, where hatching that
// stops short of its squares' edges leaves their corners as light as the light squares.
bool squaresAlternate(const GrayImage &image, const QRectF &rect, const Search &search)
{
    return squaresAlternate(image, rect, NearTheCorner) ||
        (search.lastResort && squaresAlternate(image, rect, FurtherIn) &&
         alternatingPairs(image, rect, FurtherIn) >= ClearlyAlternating);
}

// Whether the squares go on alternating past an edge of the board at `rect`, as those of a
// tablecloth or of a larger grid do, and the page or the text beside a board do not.
bool alternatesPastAnEdge(const GrayImage &image, const QRectF &rect)
{
    const double inset =
        alternatingPairs(image, rect, NearTheCorner) >= alternatingPairs(image, rect, FurtherIn)
        ? NearTheCorner
        : FurtherIn;
    int lighter = 0, darker = 0;
    forNeighbours(image, rect, inset, [&](int from, int to) {
        lighter += from - to >= LeastSquareContrast;
        darker += to - from >= LeastSquareContrast;
    });
    const int a8Lighter = lighter >= darker ? 1 : -1;
    for (const bool files : {true, false}) {
        for (const int past : {-1, 8}) {
            const int edge = past < 0 ? 0 : 7;
            int alike = 0;
            for (int along = 0; along < 8; ++along) {
                const int outside = files ? cornerMean(image, rect, inset, past, along)
                                          : cornerMean(image, rect, inset, along, past);
                const int inside = files ? cornerMean(image, rect, inset, edge, along)
                                         : cornerMean(image, rect, inset, along, edge);
                if (outside < 0 || inside < 0)
                    continue;
                // The square inside is of a8's colour when it and a8 are an even step apart.
                const bool insideIsA8s = (edge + along) % 2 == 0;
                const int a8sMinusOther = insideIsA8s ? inside - outside : outside - inside;
                alike += a8Lighter * a8sMinusOther >= LeastSquareContrast;
            }
            if (alike >= AlternatingPastAnEdge)
                return true;
        }
    }
    return false;
}

// The board where its squares are, when the edges put it a square off: where they run on into
// the page beside it in a row or a column of text, or stop short at the picture's edge. Only a
// board that alternates clearly better a square away moves: a book's fine hatching, sampled in
// small patches, alternates little anywhere.
QRectF onItsSquares(const GrayImage &image, const QRectF &rect)
{
    const double square = rect.width() / 8;
    QRectF best = rect;
    const int found = alternatingPairs(image, rect);
    int bestPairs = found;
    for (int down = -1; down <= 1; ++down) {
        for (int right = -1; right <= 1; ++right) {
            const QRectF moved = rect.translated(right * square, down * square);
            const int pairs = alternatingPairs(image, moved);
            if (pairs > bestPairs) {
                best = moved;
                bestPairs = pairs;
            }
        }
    }
    return bestPairs >= ClearlyAlternating && bestPairs >= found + LeastBetterPairs ? best : rect;
}

// Nine lines a square apart, from `first`: a board's lines one way, of which `count` are found.
struct NineLines
{
    double first = 0;
    double square = 0;
    int count = 0;
};

// The nine lines, of a square between `smallest` and `largest`, on which the most of `lines`
// (in order) fall, fitted to them by least squares; none where fewer than `least` do.
NineLines nineLinesOf(const std::vector<double> &lines, double smallest, double largest, int least)
{
    NineLines best;
    best.count = least - 1;
    // Nine lines from each line in turn, a square apart that it and one of the lines after it
    // propose. All nine, once found, are the most there can be.
    for (std::size_t i = 0; i < lines.size() && best.count < 9; ++i) {
        for (std::size_t j = i + 1; j < std::min(lines.size(), i + 1 + ProposingLines); ++j) {
            for (int apart = 1; apart <= 8; ++apart) {
                const double square = (lines[j] - lines[i]) / apart;
                if (square < smallest || square > largest)
                    continue;
                const double slack = std::max(1.0, 0.12 * square);
                int count = 0, last = -1;
                for (std::size_t k = i;
                     k < lines.size() && lines[k] <= lines[i] + 8 * square + slack; ++k) {
                    const double step = (lines[k] - lines[i]) / square;
                    const int nearest = int(std::floor(step + 0.5));
                    if (nearest != last && std::abs(step - nearest) * square <= slack) {
                        ++count;
                        last = nearest;
                    }
                }
                if (count > best.count)
                    best = {lines[i], square, count};
            }
        }
    }
    if (best.count < std::max(2, least))
        return {};
    fitLines(lines, best.first, best.square, 0, 8);
    return best;
}

// How many of `lines` (in order) fall on the nine lines from `first`, `square` apart.
int linesOn(const std::vector<double> &lines, double first, double square)
{
    const double slack = std::max(1.0, 0.12 * square);
    int count = 0;
    auto line = std::lower_bound(lines.cbegin(), lines.cend(), first - slack);
    for (; line != lines.cend() && *line <= first + 8 * square + slack; ++line) {
        const double step = (*line - first) / square;
        count += std::abs(step - std::round(step)) * square <= slack;
    }
    return count;
}

// Where nine lines start that hold as many of `lines` as `nine` does: its own first, and a
// square before or after it. Where a board's edges are not found, its inner lines alone do not
// tell where it starts.
std::vector<double> firstLinesOf(const std::vector<double> &lines, const NineLines &nine)
{
    std::vector<double> firsts;
    for (const int shift : {0, -1, 1}) {
        const double first = nine.first + shift * nine.square;
        if (linesOn(lines, first, nine.square) >= nine.count)
            firsts.push_back(first);
    }
    return firsts;
}

double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    const double least = std::min(a.width() * a.height(), b.width() * b.height());
    return least > 0 ? both.width() * both.height() / least : 0;
}

// The runs of edges along each column (or row), in order along it.
using RunsByLine = std::vector<std::vector<Run>>;

RunsByLine byLine(const std::vector<Run> &runs, int lineCount)
{
    RunsByLine out(std::size_t(std::max(0, lineCount)));
    for (const Run &run : runs)
        out[run.at].push_back(run);
    for (std::vector<Run> &line : out)
        std::sort(line.begin(), line.end(),
                  [](const Run &a, const Run &b) { return a.start < b.start; });
    return out;
}

// Whether an edge along line `at` runs all the way from `from` to `to`. The runs of one line
// follow one another, so only the last to start before `from` can.
bool runsAcross(const RunsByLine &runs, int at, double from, double to)
{
    if (at < 0 || at >= int(runs.size()))
        return false;
    const std::vector<Run> &line = runs[at];
    const auto after = std::upper_bound(line.cbegin(), line.cend(), from,
                                        [](double x, const Run &run) { return x < run.start; });
    return after != line.cbegin() && std::prev(after)->end >= to;
}

// Boards whose edges run on at both ends into what stands beside them, as lines of text on
// every side do: a group's lines that fall where a board's would put the board across, and the
// edges the other way that run all the way across it must then fall where its other lines
// would. In the frame where the group's lines are columns.
std::vector<Candidate> boardsFromColumns(const GrayImage &smooth, const std::vector<Group> &groups,
                                         const RunsByLine &across, const SquareSizes &sizes,
                                         const Search &search)
{
    std::vector<Candidate> found;
    for (const Group &group : groups) {
        if (group.lines.size() > MostLines || int(group.lines.size()) < LeastLinesAcross)
            continue;
        const NineLines columns =
            nineLinesOf(group.lines, sizes.smallest * 0.9, sizes.largest * 1.1, LeastLinesAcross);
        if (columns.count == 0)
            continue;
        const double square = columns.square;
        const double slack = std::max(1.0, 0.12 * square);
        std::optional<Candidate> best;
        int bestPairs = ClearlyAlternating - 1;
        for (const double left : firstLinesOf(group.lines, columns)) {
            std::vector<int> ats;
            for (int at = int(group.start - square); at <= int(group.end + square); ++at)
                if (runsAcross(across, at, left + slack, left + 8 * square - slack))
                    ats.push_back(at);
            const std::vector<double> rowLines = linesAt(std::move(ats));
            const NineLines rows = nineLinesOf(rowLines, square * (1 - SquareSlack / 2),
                                               square * (1 + SquareSlack / 2), LeastLinesAcross);
            if (rows.count == 0)
                continue;
            // The group's edges run the board's whole height, and on past it into the text
            // about as far at each end: of the places its rows may take, the nearest to the
            // middle of the group's edges first.
            std::vector<double> tops = firstLinesOf(rowLines, rows);
            const double middle = (group.start + group.end) / 2.0 - 4 * rows.square;
            std::sort(tops.begin(), tops.end(), [middle](double a, double b) {
                return std::abs(a - middle) < std::abs(b - middle);
            });
            for (const double top : tops) {
                if (group.start > top + square / 2 || group.end < top + 7.5 * rows.square)
                    continue;
                const QRectF rect(left, top, 8 * square, 8 * rows.square);
                const int pairs = alternatingPairs(smooth, rect);
                if (pairs >= ClearlyAlternating && squaresAlternate(smooth, rect, search) &&
                    !alternatesPastAnEdge(smooth, rect)) {
                    if (pairs > bestPairs) {
                        best = Candidate {rect, columns.count + rows.count - 4};
                        bestPairs = pairs;
                    }
                    break;
                }
            }
        }
        if (best)
            found.push_back(*best);
    }
    return found;
}

QRectF transposed(const QRectF &rect)
{
    return QRectF(rect.y(), rect.x(), rect.height(), rect.width());
}

// The boards found across, both ways. A board found both ways is placed along each way by the
// group of lines that found it, which places it better than the edges that merely run across
// it: those may be the strokes of letters that line up in the text beside it.
std::vector<Candidate>
boardsAcross(const GrayImage &smooth, const GrayImage &turned, const std::vector<Group> &uprights,
             const std::vector<Group> &levels, const std::vector<Run> &uprightEdges,
             const std::vector<Run> &levelEdges, const SquareSizes &sizes, const Search &search)
{
    std::vector<Candidate> byColumns =
        boardsFromColumns(smooth, uprights, byLine(levelEdges, smooth.height()), sizes, search);
    std::vector<Candidate> byRows =
        boardsFromColumns(turned, levels, byLine(uprightEdges, smooth.width()), sizes, search);
    for (Candidate &rows : byRows)
        rows.rect = transposed(rows.rect);
    std::vector<Candidate> found;
    for (Candidate columns : byColumns) {
        for (const Candidate &rows : byRows) {
            if (overlap(columns.rect, rows.rect) > 0.5) {
                columns.rect.setY(rows.rect.y());
                columns.rect.setHeight(rows.rect.height());
                columns.score = std::max(columns.score, rows.score);
                break;
            }
        }
        found.push_back(columns);
    }
    for (const Candidate &rows : byRows) {
        if (std::none_of(byColumns.cbegin(), byColumns.cend(), [&](const Candidate &columns) {
                return overlap(columns.rect, rows.rect) > 0.5;
            }))
            found.push_back(rows);
    }
    return found;
}

// A level of the pyramid, or a part of it, smoothed, as it is and turned.
struct Smoothed
{
    GrayImage upright;
    GrayImage turned;
};

Smoothed smoothedLevel(const GrayImage &level)
{
    GrayImage smooth = smoothed(level);
    GrayImage turned = transposed(smooth);
    return {std::move(smooth), std::move(turned)};
}

// The edges a smoothed level shows, broken for at most a length, and the lines and combs they
// make, upright and level.
struct LevelEdges
{
    std::vector<Run> uprightEdges;
    std::vector<Run> levelEdges;
    std::vector<Group> uprightLines;
    std::vector<Group> levelLines;
    std::vector<Group> uprights;
    std::vector<Group> levels;
};

LevelEdges edgesOf(const Smoothed &level, const SquareSizes &sizes, int longestBreak)
{
    LevelEdges edges;
    edges.uprightEdges = uprightRuns(level.upright, sizes, longestBreak);
    edges.levelEdges = uprightRuns(level.turned, sizes, longestBreak);
    for (const Shared shared : {Shared::Both, Shared::Start, Shared::End}) {
        for (Group &group : grouped(edges.uprightEdges, shared))
            edges.uprightLines.push_back(std::move(group));
        for (Group &group : grouped(edges.levelEdges, shared))
            edges.levelLines.push_back(std::move(group));
    }
    edges.uprights = combed(edges.uprightLines);
    edges.levels = combed(edges.levelLines);
    return edges;
}

// The boards of one level of the pyramid, or of a part of it, in its pixels.
std::vector<Candidate> boardsOfLevel(const Smoothed &level, const LevelEdges &edges,
                                     const SquareSizes &sizes, const Search &search)
{
    const GrayImage &smooth = level.upright;
    const std::vector<Group> &uprights = edges.uprights, &levels = edges.levels;
    std::vector<Candidate> found;
    for (const Group &upright : uprights) {
        const double height = upright.end - upright.start;
        for (const Group &across : levels) {
            // One way at least, the board's edges end where its squares do; or both ways its
            // lines are all but all there, where text runs into a board at a side and below,
            // and its squares alternate clearly, as lines of text do not.
            const bool endsShared = upright.shared == Shared::Both || across.shared == Shared::Both;
            if (!endsShared &&
                (upright.comb.steps.size() < NearlyAllLines ||
                 across.comb.steps.size() < NearlyAllLines))
                continue;
            const double width = across.end - across.start;
            if (std::abs(width - height) > SquareSlack * std::max(width, height) + 2)
                continue;
            // Square squares: a board's files are as wide as its ranks are high.
            if (std::abs(upright.comb.square - across.comb.square) >
                SquareSlack / 2 * std::max(upright.comb.square, across.comb.square))
                continue;
            const auto columns =
                placed(upright.comb, across.start, width, across.shared == Shared::Both);
            const auto rows =
                placed(across.comb, upright.start, height, upright.shared == Shared::Both);
            if (!columns || !rows)
                continue;
            const QRectF rect(columns->first, rows->first, 8 * upright.comb.square,
                              8 * across.comb.square);
            if (!squaresAlternate(smooth, rect, search) ||
                (!endsShared && alternatingPairs(smooth, rect) < ClearlyAlternating))
                continue;
            found.push_back({rect, columns->second + rows->second});
        }
    }
    if (search.lastResort && found.empty())
        found = boardsAcross(smooth, level.turned, edges.uprightLines, edges.levelLines,
                             edges.uprightEdges, edges.levelEdges, sizes, search);
    return found;
}

std::vector<Candidate> boardsOfLevel(const GrayImage &level, const SquareSizes &sizes,
                                     const Search &search)
{
    const Smoothed smooth = smoothedLevel(level);
    return boardsOfLevel(smooth, edgesOf(smooth, sizes, search.longestBreak), sizes, search);
}

// The board found at a level, placed again on each finer level in turn, as long as the finer
// level shows it: the finer the level, the nearer to a pixel its lines. A book's hatching may
// hide it on the finest levels, which leaves it where a coarser level put it. In the picture's
// pixels.
QRectF refined(const std::vector<const GrayImage *> &pyramid, int index, QRectF rect,
               const Search &search)
{
    for (; index > 0; --index) {
        const GrayImage &finer = *pyramid[index - 1];
        const QRectF wanted(rect.x() * 2, rect.y() * 2, rect.width() * 2, rect.height() * 2);
        const double square = wanted.width() / 8;
        const QRect part = wanted.adjusted(-square, -square, square, square)
                               .toAlignedRect()
                               .intersected(QRect(0, 0, finer.width(), finer.height()));
        const GrayImage piece = finer.copy(part);
        const std::vector<Candidate> found =
            boardsOfLevel(piece, {square * 0.9, square * 1.1}, search);
        const auto best = std::max_element(
            found.cbegin(), found.cend(), [&](const Candidate &a, const Candidate &b) {
                return overlap(a.rect.translated(part.topLeft()), wanted) <
                    overlap(b.rect.translated(part.topLeft()), wanted);
            });
        if (best == found.cend() || overlap(best->rect.translated(part.topLeft()), wanted) < 0.8)
            break;
        rect = best->rect.translated(part.topLeft());
    }
    const double scale = std::pow(2.0, index);
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

// The picture halved again and again, while a board of the smallest squares fits; and what the
// searches have seen of each level, kept for the harder searches after them: each level
// smoothed, and its edges for each length of break.
class Pyramid
{
public:
    explicit Pyramid(const GrayImage &image) : m_levels {&image}
    {
        while (std::min(m_levels.back()->width(), m_levels.back()->height()) / 2 >=
               8 * SmallestSquare) {
            m_halves.push_back(m_levels.back()->halved());
            m_levels.push_back(&m_halves.back());
        }
    }
    Pyramid(const Pyramid &) = delete;
    Pyramid &operator=(const Pyramid &) = delete;

    const std::vector<const GrayImage *> &levels() const { return m_levels; }

    const Smoothed &smoothed(int index)
    {
        auto found = m_smoothed.find(index);
        if (found == m_smoothed.end())
            found = m_smoothed.emplace(index, smoothedLevel(*m_levels[index])).first;
        return found->second;
    }

    const LevelEdges &edges(int index, int longestBreak)
    {
        const std::pair<int, int> key(index, longestBreak);
        auto found = m_edges.find(key);
        if (found == m_edges.end())
            found = m_edges
                        .emplace(
                            key,
                            edgesOf(smoothed(index), {SmallestSquare, LargestSquare}, longestBreak))
                        .first;
        return found->second;
    }

private:
    std::deque<GrayImage> m_halves; // which keeps its elements where they are as it grows
    std::vector<const GrayImage *> m_levels;
    std::map<int, Smoothed> m_smoothed;
    std::map<std::pair<int, int>, LevelEdges> m_edges;
};

// The boards of the picture, looked for as hard as `search` says.
QList<QRectF> boardsOf(Pyramid &pyramid, const Search &search)
{
    const GrayImage &image = *pyramid.levels().front();
    std::vector<Candidate> all;
    for (int index = 0; index < int(pyramid.levels().size()); ++index) {
        const GrayImage &level = *pyramid.levels()[index];
        if (qint64(level.width()) * level.height() > LargestLevel)
            continue;
        for (Candidate candidate :
             boardsOfLevel(pyramid.smoothed(index), pyramid.edges(index, search.longestBreak),
                           {SmallestSquare, LargestSquare}, search)) {
            candidate.rect =
                onItsSquares(image, refined(pyramid.levels(), index, candidate.rect, search));
            all.push_back(candidate);
        }
    }
    // One board found at several levels, or as several groups: the finest, best-fitting one.
    std::vector<Candidate> kept;
    for (const Candidate &candidate : all) {
        bool seen = false;
        for (Candidate &other : kept) {
            if (overlap(candidate.rect, other.rect) > 0.5) {
                seen = true;
                if (candidate.score > other.score)
                    other = candidate;
                break;
            }
        }
        if (!seen)
            kept.push_back(candidate);
    }
    std::sort(kept.begin(), kept.end(), [](const Candidate &a, const Candidate &b) {
        // A row of boards: those whose tops are within half a board of each other.
        if (std::abs(a.rect.top() - b.rect.top()) > std::min(a.rect.height(), b.rect.height()) / 2)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    // A board must be in the picture, give or take half a square at its edges.
    QList<QRectF> boards;
    for (const Candidate &candidate : kept) {
        const double half = candidate.rect.width() / 16;
        if (QRectF(0, 0, image.width(), image.height())
                .adjusted(-half, -half, half, half)
                .contains(candidate.rect))
            boards << candidate.rect;
    }
    return boards;
}

} // namespace

QList<QRectF> findBoards(const GrayImage &image)
{
    // Each search looks harder than the one before, and only where it found nothing: what
    // finds the hard boards would find wrong ones among the plain.
    Pyramid pyramid(image);
    for (const Search &search : {Search {LongestBreak, false}, Search {PatientBreak, false},
                                 Search {LongestBreak, true}, Search {PatientBreak, true}}) {
        const QList<QRectF> boards = boardsOf(pyramid, search);
        if (!boards.isEmpty())
            return boards;
    }
    return {};
}

} // namespace Vision
