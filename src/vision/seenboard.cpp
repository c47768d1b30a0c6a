// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/seenboard.h"

#include "vision/materialprior.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vision {

namespace {

using Chess::Kind;
using Chess::Piece;
using Chess::Side;

// The least chance of a king that makes a square the side's king, when the classifier read
// the side's king nowhere, or in more than one place.
constexpr float LeastKingScore = 0.01f;
// The least chance of another piece, or of none, that a square read as a piece its side cannot
// have may be taken for instead.
constexpr float LeastChangeScore = 0.001f;
// How much the chance of a board's counts of pieces in games weighs against the classifier's
// chances, as a power; and how many pieces may change side for it.
constexpr double MaterialWeight = 0.5;
constexpr int MostSideChanges = 4;
// The least chance a ratio of chances is taken against, so that a chance of 0 divides nothing.
constexpr float LeastScore = 1e-9f;
// What a game starts each side with: sixteen pieces, eight of them pawns, and of the others one
// queen, two rooks, two knights and a bishop on each colour of square.
constexpr int MostPieces = 16;
constexpr int MostPawns = 8;
constexpr int StartingQueens = 1, StartingRooks = 2, StartingKnights = 2;
// How much a king counts towards the side at the bottom, against a pawn: it stands further back
// from the middle, more surely.
constexpr double KingWeight = 2;
// How much a file counts whose pawns of both sides face each other. White's stand below Black's,
// as they started, unless a capture brought one past the other, which is rare.
constexpr double FacingPawnsWeight = 8;

bool isPawnOn(const SeenBoard &seen, int at, Side side)
{
    return seen[at] == Chess::pieceOf(side, Kind::Pawn);
}

bool onAnEdgeRow(int at)
{
    const int row = Chess::rowOf(Chess::Square(at));
    return row == 0 || row == Chess::Rows - 1;
}

bool isPawnClass(int c) { return c != EmptyClass && Chess::kindOf(pieceOfClass(c)) == Kind::Pawn; }

// The class of the best score but those `excluded` refuses.
template<typename Excluded> int bestClass(const SquareScores &scores, Excluded excluded)
{
    int best = -1;
    for (int c = 0; c < SquareClassCount; ++c)
        if (!excluded(c) && (best < 0 || scores[c] > scores[best]))
            best = c;
    return best;
}

void keepPawnsOffTheEdges(const BoardScores &scores, SeenBoard &seen, SureSquares &sure)
{
    for (int at = 0; at < Chess::SquareCount; ++at) {
        if (onAnEdgeRow(at) && isPawnClass(classOf(seen[at]))) {
            seen[at] = pieceOfClass(bestClass(scores[at], isPawnClass));
            sure[at] = false;
        }
    }
}

constexpr int WhiteKing = classOf(Chess::pieceOf(Side::White, Kind::King));
constexpr int BlackKing = classOf(Chess::pieceOf(Side::Black, Kind::King));

bool isKingClass(int c) { return c != EmptyClass && Chess::kindOf(pieceOfClass(c)) == Kind::King; }

// A square's likeliest reading but a king, and but a pawn on an edge row.
int bestButAKing(const BoardScores &scores, int at)
{
    return bestClass(scores[at],
                     [&](int c) { return isKingClass(c) || (isPawnClass(c) && onAnEdgeRow(at)); });
}

// The squares of the kings that cost the reading least, as the odds of each king on its square
// against that square's best reading but a king: the two likeliest, or, when both are likeliest
// on one square, the likelier pair of another square for one of them. A side none of whose
// squares looks anything like its king has none: a study of pawns. Two kings that the classifier
// reads as one side's are told apart by their bodies' lightness: some sets draw White's king
// dark, and at a small size it looks like Black's to the classifier, but it is still the lighter.
std::array<int, 2> kingSquares(const BoardScores &scores, const SquareLightness &lightness)
{
    std::array<std::array<float, Chess::SquareCount>, 2> odds {};
    std::array<std::array<int, 2>, 2> likeliest {}; // each side's two likeliest squares
    std::array<int, 2> places {-1, -1};
    for (int side = 0; side < 2; ++side) {
        const int king = classOf(Chess::pieceOf(Side(side), Kind::King));
        float mostLikeAKing = 0;
        for (int at = 0; at < Chess::SquareCount; ++at) {
            mostLikeAKing = std::max(mostLikeAKing, scores[at][king]);
            odds[side][at] =
                scores[at][king] / std::max(scores[at][bestButAKing(scores, at)], LeastScore);
        }
        std::array<int, Chess::SquareCount> order {};
        std::iota(order.begin(), order.end(), 0);
        std::partial_sort(order.begin(), order.begin() + 2, order.end(),
                          [&](int a, int b) { return odds[side][a] > odds[side][b]; });
        likeliest[side] = {order[0], order[1]};
        if (mostLikeAKing >= LeastKingScore)
            places[side] = order[0];
    }
    if (places[0] >= 0 && places[0] == places[1]) {
        const int at = places[0];
        const float whiteMoves = odds[0][likeliest[0][1]] * odds[1][at];
        const float blackMoves = odds[0][at] * odds[1][likeliest[1][1]];
        places[whiteMoves > blackMoves ? 0 : 1] = likeliest[whiteMoves > blackMoves ? 0 : 1][1];
    }
    if (places[0] >= 0 && places[1] >= 0) {
        const auto readAsWhite = [&](int at) {
            return scores[at][WhiteKing] > scores[at][BlackKing];
        };
        // Unless the classifier all but rules out the other's: the lighter may be a black king
        // on a light square, and the other a white one on a dark square.
        if (readAsWhite(places[0]) == readAsWhite(places[1]) &&
            lightness[places[1]] > lightness[places[0]] &&
            scores[places[1]][WhiteKing] >= LeastChangeScore &&
            scores[places[0]][BlackKing] >= LeastChangeScore)
            std::swap(places[0], places[1]);
    }
    return places;
}

// A king of each side where kingSquares() puts it; any other square read as a king takes its
// best reading but a king.
void keepOneKingEach(const BoardScores &scores, const SquareLightness &lightness, SeenBoard &seen,
                     SureSquares &sure)
{
    const std::array<int, 2> places = kingSquares(scores, lightness);
    for (int side = 0; side < 2; ++side) {
        if (places[side] < 0)
            continue;
        const Piece king = Chess::pieceOf(Side(side), Kind::King);
        for (int at = 0; at < Chess::SquareCount; ++at) {
            if (at == places[side] && seen[at] != king) {
                seen[at] = king;
                sure[at] = false;
            } else if (at != places[side] && seen[at] == king) {
                seen[at] = pieceOfClass(bestButAKing(scores, at));
                sure[at] = false;
            }
        }
    }
}

// How much less likely a square's reading becomes from class `from` to class `to`, as the log of
// the ratio of their chances.
float costOfChange(const BoardScores &scores, int at, int from, int to)
{
    return std::log(std::max(scores[at][from], LeastScore)) -
        std::log(std::max(scores[at][to], LeastScore));
}

// Whether a square's reading may become `c` while its side's pieces are cut down to what a game
// allows: never a king, which keepOneKingEach placed, nor a pawn on an edge row.
bool mayBecome(int at, int c, const SeenBoard &seen)
{
    return c != classOf(seen[at]) && !isKingClass(c) && !(isPawnClass(c) && onAnEdgeRow(at));
}

// One side's pieces cut down to what a game allows, an unsure square at a time (a sure one is
// kept, as a diagram may show what no game can): each time the change that lowers its surplus,
// keeps the other side's as it was, and gives up the least of the classifier's chances.
void keepToWhatAGameAllows(const BoardScores &scores, SeenBoard &seen, const SureSquares &sure,
                           Side side)
{
    const Side other = Chess::otherSide(side);
    const int otherSurplus = surplusOf(seen, other);
    for (int surplus = surplusOf(seen, side); surplus > 0;) {
        int bestAt = -1, bestChange = EmptyClass;
        float bestCost = 0;
        for (int at = 0; at < Chess::SquareCount; ++at) {
            const Piece piece = seen[at];
            if (sure[at] || piece == Chess::NoPiece || Chess::sideOf(piece) != side ||
                Chess::kindOf(piece) == Kind::King)
                continue;
            for (int c = 0; c < SquareClassCount; ++c) {
                if (scores[at][c] < LeastChangeScore || !mayBecome(at, c, seen))
                    continue;
                SeenBoard changed = seen;
                changed[at] = pieceOfClass(c);
                if (surplusOf(changed, side) >= surplus || surplusOf(changed, other) > otherSurplus)
                    continue;
                const float cost = costOfChange(scores, at, classOf(piece), c);
                if (bestAt < 0 || cost < bestCost) {
                    bestAt = at;
                    bestChange = c;
                    bestCost = cost;
                }
            }
        }
        if (bestAt < 0)
            return;
        seen[bestAt] = pieceOfClass(bestChange);
        surplus = surplusOf(seen, side);
    }
}

// On how many files the pawns of both sides face each other with White's below, less how many
// with Black's below.
int filesWithWhitePawnsBelow(const SeenBoard &seen)
{
    int files = 0;
    for (int column = 0; column < Chess::Columns; ++column) {
        int highestWhite = Chess::Rows, lowestBlack = -1;
        int lowestWhite = -1, highestBlack = Chess::Rows;
        for (int row = 0; row < Chess::Rows; ++row) {
            const int at = Chess::squareAt(column, row);
            if (isPawnOn(seen, at, Side::White)) {
                highestWhite = std::min(highestWhite, row);
                lowestWhite = row;
            } else if (isPawnOn(seen, at, Side::Black)) {
                highestBlack = std::min(highestBlack, row);
                lowestBlack = row;
            }
        }
        if (lowestWhite < 0 || lowestBlack < 0)
            continue;
        if (highestWhite > lowestBlack)
            ++files;
        else if (lowestWhite < highestBlack)
            --files;
    }
    return files;
}

} // namespace

float middleLightness(const SquareTile &tile)
{
    constexpr int from = TileSize / 4, to = TileSize - TileSize / 4;
    float sum = 0;
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x)
            sum += tile[y * TileSize + x];
    return sum / float((to - from) * (to - from));
}

void keepToTheRules(const BoardScores &scores, const SquareLightness &lightness, SeenBoard &seen,
                    SureSquares &sure)
{
    keepPawnsOffTheEdges(scores, seen, sure);
    keepOneKingEach(scores, lightness, seen, sure);
    for (const Side side : {Side::White, Side::Black})
        keepToWhatAGameAllows(scores, seen, sure, side);
}

void keepToLikelyMaterial(const BoardScores &scores, const MaterialPrior &prior, SeenBoard &seen,
                          const SureSquares &sure)
{
    for (int changes = 0; changes < MostSideChanges; ++changes) {
        const double now = prior.logChance(seen);
        const std::array<int, 2> surplus = {std::max(0, surplusOf(seen, Side::White)),
                                            std::max(0, surplusOf(seen, Side::Black))};
        double bestGain = 0;
        int bestAt = -1;
        Piece bestPiece = Chess::NoPiece;
        for (int at = 0; at < Chess::SquareCount; ++at) {
            const Piece piece = seen[at];
            if (sure[at] || piece == Chess::NoPiece || Chess::kindOf(piece) == Kind::King)
                continue;
            const Piece other =
                Chess::pieceOf(Chess::otherSide(Chess::sideOf(piece)), Chess::kindOf(piece));
            if (scores[at][classOf(other)] < LeastChangeScore)
                continue;
            SeenBoard changed = seen;
            changed[at] = other;
            if (surplusOf(changed, Side::White) > surplus[0] ||
                surplusOf(changed, Side::Black) > surplus[1])
                continue;
            const double gain = MaterialWeight * (prior.logChance(changed) - now) -
                costOfChange(scores, at, classOf(piece), classOf(other));
            if (gain > bestGain) {
                bestGain = gain;
                bestAt = at;
                bestPiece = other;
            }
        }
        if (bestAt < 0)
            return;
        seen[bestAt] = bestPiece;
    }
}

int surplusOf(const SeenBoard &seen, Side side)
{
    std::array<int, Chess::KindCount> count {};
    int pieces = 0;
    std::array<int, 2> bishopsByColour {};
    for (int at = 0; at < Chess::SquareCount; ++at) {
        const Piece piece = seen[at];
        if (piece == Chess::NoPiece || Chess::sideOf(piece) != side)
            continue;
        ++pieces;
        ++count[int(Chess::kindOf(piece))];
        if (Chess::kindOf(piece) == Kind::Bishop) {
            const Chess::Square square = Chess::Square(at);
            ++bishopsByColour[(Chess::rowOf(square) + Chess::columnOf(square)) % 2];
        }
    }
    const auto beyond = [](int held, int started) { return std::max(0, held - started); };
    const int promoted = beyond(count[int(Kind::Queen)], StartingQueens) +
        beyond(count[int(Kind::Rook)], StartingRooks) +
        beyond(count[int(Kind::Knight)], StartingKnights) + beyond(bishopsByColour[0], 1) +
        beyond(bishopsByColour[1], 1);
    return beyond(count[int(Kind::Pawn)] + promoted, MostPawns) + beyond(pieces, MostPieces);
}

bool whiteAtBottom(const SeenBoard &seen)
{
    double towardsWhite = 0; // how far the evidence is for White at the bottom
    for (int at = 0; at < Chess::SquareCount; ++at) {
        const Piece piece = seen[at];
        if (piece == Chess::NoPiece)
            continue;
        const Kind kind = Chess::kindOf(piece);
        if (kind != Kind::Pawn && kind != Kind::King)
            continue;
        // From -3.5 at the top row to 3.5 at the bottom: each side's pawns and king stand
        // mostly on its own half.
        const double low = Chess::rowOf(Chess::Square(at)) - 3.5;
        const double weight = kind == Kind::King ? KingWeight : 1;
        towardsWhite += (Chess::sideOf(piece) == Side::White ? low : -low) * weight;
    }
    towardsWhite += FacingPawnsWeight * filesWithWhitePawnsBelow(seen);
    return towardsWhite > -1;
}

} // namespace Vision
