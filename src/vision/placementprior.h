// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_PLACEMENTPRIOR_H
#define VISION_PLACEMENTPRIOR_H

#include <QByteArray>
#include <QString>

#include <array>

#include "chess/squares.h"
#include "vision/squareclassifier.h"

namespace Vision {

// How much likelier each square is to hold each class in games than any square is: a reading
// weighs the classifier's chances by it, as one who reads diagrams knows where pieces stand. A
// diagram may show what no game does, so the weight is slight: it decides between classes the
// classifier is unsure of, and seldom overrules it. The counts come from games that Stockfish
// played against itself (tools/game-counts.py, placements.txt).
class PlacementPrior
{
public:
    // The prior built into the program, read once.
    static const PlacementPrior &builtIn();
    // A prior read from the text of a table of counts: lines of '#' aside, a line a square, a8 to
    // h1, of the count of each class in the classes' order. Check problem() before using it.
    explicit PlacementPrior(const QByteArray &counts);

    bool isValid() const { return m_problem.isEmpty(); }
    // Why the prior cannot be used, one line; empty when it can.
    QString problem() const { return m_problem; }
    // The chances on `square`, seen from White, each weighed by how much likelier its class is
    // there, adding up to 1 again; as they are, for an invalid prior.
    SquareScores weighed(const SquareScores &scores, Chess::Square square) const;

private:
    std::array<SquareScores, Chess::SquareCount> m_weights {};
    QString m_problem;
};

} // namespace Vision

#endif // VISION_PLACEMENTPRIOR_H
