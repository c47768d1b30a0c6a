// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/boardfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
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
// The longest break in an edge, in pixels of its level: an arrow or a piece over the line.
constexpr int LongestBreak = 3;
// Of the seven lines inside a board each way, how many must be found.
constexpr int LeastInnerLines = 5;
// How far a board may be from square, as a share of its size.
constexpr double SquareSlack = 0.07;
// How much lighter one colour of square must be than the other, in grey levels.
constexpr int LeastSquareContrast = 8;
// The most pixels a level of the pyramid is searched at: a larger picture's small boards are
// looked for in its halves, which keeps the memory of a reading within bounds.
constexpr qint64 LargestLevel = 16'000'000;

// An edge along a column (or a row, in the picture turned): where it is, and where it starts and
// ends along its line.
struct Run
{
    int at;
    int start;
    int end;
};

// Edges of one extent, and the lines they make: a run of neighbouring columns is one line.
struct Group
{
    int start;
    int end;
    std::vector<double> lines;
    std::vector<int> ats;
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

// The upright edges of the picture that are as long as a board of the level's squares.
std::vector<Run> uprightRuns(const GrayImage &image, const SquareSizes &sizes)
{
    const int w = image.width(), h = image.height();
    const int shortest = int(8 * sizes.smallest * 0.9);
    const int longest = int(8 * sizes.largest * 1.1);
    std::vector<Run> runs;
    std::vector<int> start(std::size_t(w), -1), last(std::size_t(w), -1);
    const auto close = [&](int x) {
        if (start[x] >= 0) {
            const int length = last[x] + 1 - start[x];
            if (length >= shortest && length <= longest)
                runs.push_back({x, start[x], last[x] + 1});
        }
        start[x] = -1;
    };
    for (int y = 0; y < h; ++y) {
        const quint8 *line = image.row(y);
        for (int x = EdgeReach; x + EdgeReach < w; ++x) {
            if (std::abs(int(line[x + EdgeReach]) - int(line[x - EdgeReach])) >= EdgeStep) {
                if (start[x] < 0 || y - last[x] > LongestBreak + 1) {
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

std::vector<Group> grouped(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Run &a, const Run &b) { return a.start < b.start; });
    std::vector<Group> groups;
    for (const Run &run : runs) {
        const int slack = 3 + (run.end - run.start) / 50;
        Group *home = nullptr;
        for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
            if (run.start - g->start > slack)
                break;
            if (std::abs(run.end - g->end) <= slack) {
                home = &*g;
                break;
            }
        }
        if (!home) {
            groups.push_back({run.start, run.end, {}, {}});
            home = &groups.back();
        }
        home->ats.push_back(run.at);
    }
    // Neighbouring columns of one group are one line, at their middle.
    for (Group &group : groups) {
        std::sort(group.ats.begin(), group.ats.end());
        std::size_t first = 0;
        for (std::size_t i = 1; i <= group.ats.size(); ++i) {
            if (i == group.ats.size() || group.ats[i] - group.ats[i - 1] > 1) {
                // The change across pixel x is of the line between it and the next, at x + 0.5.
                group.lines.push_back((group.ats[first] + group.ats[i - 1]) / 2.0 + 0.5);
                first = i;
            }
        }
    }
    groups.erase(
        std::remove_if(groups.begin(), groups.end(),
                       [](const Group &g) { return int(g.lines.size()) < LeastInnerLines; }),
        groups.end());
    return groups;
}

// Where the group's lines say a board's squares are along their axis, near the extent that
// its other edges give: the first of nine lines eight squares apart and the size of the eight,
// and how many of the seven inner lines the group has.
struct Fit
{
    double from = 0;
    double size = 0;
    int found = 0;
};

Fit fitLines(const Group &group, double start, double length)
{
    Fit best;
    const double guess = length / 8;
    for (double square = guess * 0.9; square <= guess * 1.1; square += 0.05) {
        const double slack = std::max(1.0, 0.12 * square);
        for (const double anchor : group.lines) {
            // The nine lines through this one, the first of them nearest the extent's start.
            const double from = anchor - std::round((anchor - start) / square) * square;
            if (std::abs(from - start) > 0.6 * square)
                continue;
            int found = 0;
            for (int k = 1; k < 8; ++k) {
                const double wanted = from + k * square;
                found += std::any_of(group.lines.cbegin(), group.lines.cend(),
                                     [&](double line) { return std::abs(line - wanted) <= slack; });
            }
            if (found > best.found)
                best = {from, 8 * square, found};
        }
    }
    if (best.found < LeastInnerLines)
        return best;
    // The lines found, fitted by least squares: line k at from + k * size / 8.
    const double square = best.size / 8;
    const double slack = std::max(1.0, 0.12 * square);
    double n = 0, sk = 0, sl = 0, skk = 0, skl = 0;
    for (int k = 1; k < 8; ++k) {
        const double wanted = best.from + k * square;
        for (const double line : group.lines) {
            if (std::abs(line - wanted) <= slack) {
                n += 1;
                sk += k;
                sl += line;
                skk += double(k) * k;
                skl += k * line;
                break;
            }
        }
    }
    const double step = (n * skl - sk * sl) / (n * skk - sk * sk);
    best.from = (sl - step * sk) / n;
    best.size = 8 * step;
    return best;
}

// Whether the squares of one colour are lighter than those of the other, as a board's are.
bool squaresAlternate(const GrayImage &image, const QRectF &rect)
{
    std::vector<int> means[2];
    const double square = rect.width() / 8;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // A small patch in a corner of the square, where pieces seldom reach.
            const int x = int(rect.x() + (column + 0.15) * square);
            const int y = int(rect.y() + (row + 0.15) * square);
            const int patch = std::max(1, int(square * 0.1));
            int total = 0, count = 0;
            for (int yy = y; yy < y + patch && yy < image.height(); ++yy)
                for (int xx = x; xx < x + patch && xx < image.width(); ++xx, ++count)
                    total += image.at(xx, yy);
            means[(row + column) % 2].push_back(count ? total / count : 0);
        }
    }
    for (auto &m : means)
        std::nth_element(m.begin(), m.begin() + 16, m.end());
    return std::abs(means[0][16] - means[1][16]) >= LeastSquareContrast;
}

// The boards of one level of the pyramid, or of a part of it, in its pixels.
std::vector<Candidate> boardsOfLevel(const GrayImage &level, const SquareSizes &sizes)
{
    const GrayImage smooth = smoothed(level);
    const GrayImage turned = transposed(smooth);
    const std::vector<Group> uprights = grouped(uprightRuns(smooth, sizes));
    const std::vector<Group> levels = grouped(uprightRuns(turned, sizes));
    std::vector<Candidate> found;
    for (const Group &upright : uprights) {
        const double height = upright.end - upright.start;
        for (const Group &across : levels) {
            const double width = across.end - across.start;
            if (std::abs(width - height) > SquareSlack * std::max(width, height) + 2)
                continue;
            const Fit columns = fitLines(upright, across.start, width);
            const Fit rows = fitLines(across, upright.start, height);
            if (columns.found < LeastInnerLines || rows.found < LeastInnerLines ||
                std::abs(columns.size - rows.size) > SquareSlack * columns.size + 2)
                continue;
            const QRectF rect(columns.from, rows.from, columns.size, rows.size);
            if (!squaresAlternate(smooth, rect))
                continue;
            found.push_back({rect, columns.found + rows.found});
        }
    }
    return found;
}

double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    const double least = std::min(a.width() * a.height(), b.width() * b.height());
    return least > 0 ? both.width() * both.height() / least : 0;
}

// The board found at a level, placed again on each finer level in turn, as long as the finer
// level shows it: the finer the level, the nearer to a pixel its lines. A book's hatching may
// hide it on the finest levels, which leaves it where a coarser level put it. In the picture's
// pixels.
QRectF refined(const std::vector<const GrayImage *> &pyramid, int index, QRectF rect)
{
    for (; index > 0; --index) {
        const GrayImage &finer = *pyramid[index - 1];
        const QRectF wanted(rect.x() * 2, rect.y() * 2, rect.width() * 2, rect.height() * 2);
        const double square = wanted.width() / 8;
        const QRect part = wanted.adjusted(-square, -square, square, square)
                               .toAlignedRect()
                               .intersected(QRect(0, 0, finer.width(), finer.height()));
        const GrayImage piece = finer.copy(part);
        const std::vector<Candidate> found = boardsOfLevel(piece, {square * 0.9, square * 1.1});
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

} // namespace

QList<QRectF> findBoards(const GrayImage &image)
{
    // The picture halved again and again, while a board of the smallest squares fits.
    std::deque<GrayImage> halves; // which keeps its elements where they are as it grows
    std::vector<const GrayImage *> pyramid = {&image};
    while (std::min(pyramid.back()->width(), pyramid.back()->height()) / 2 >= 8 * SmallestSquare) {
        halves.push_back(pyramid.back()->halved());
        pyramid.push_back(&halves.back());
    }
    std::vector<Candidate> all;
    for (int index = 0; index < int(pyramid.size()); ++index) {
        const GrayImage &level = *pyramid[index];
        if (qint64(level.width()) * level.height() > LargestLevel)
            continue;
        for (Candidate candidate : boardsOfLevel(level, {SmallestSquare, LargestSquare})) {
            candidate.rect = refined(pyramid, index, candidate.rect);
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
    QList<QRectF> boards;
    for (const Candidate &candidate : kept)
        boards << candidate.rect;
    return boards;
}

} // namespace Vision
