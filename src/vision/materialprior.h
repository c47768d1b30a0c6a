// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_MATERIALPRIOR_H
#define VISION_MATERIALPRIOR_H

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

#include "vision/seenboard.h"

namespace Vision {

// How often games leave the two sides each count of queens, rooks, bishops, knights and pawns:
// a reading that gives Black two queens and White none is seldom what a picture shows, and an
// unsure queen of the two is likelier White's. The counts come from the games of
// tools/game-counts.py (material.txt).
class MaterialPrior
{
public:
    // The prior built into the program, read once.
    static const MaterialPrior &builtIn();
    // A prior read from the text of its table of counts: lines of '#' aside, for queens, rooks,
    // bishops and knights a line for each count of White's, 0 to 3 (3 for more), of the positions
    // with each count of Black's; then the same for pawns, 0 to 8. Check problem() before using
    // it.
    explicit MaterialPrior(const QByteArray &counts);

    bool isValid() const { return m_problem.isEmpty(); }
    // Why the prior cannot be used, one line; empty when it can.
    QString problem() const { return m_problem; }
    // The log of the chance that a game leaves the board's counts of each kind but the kings, as
    // if the kinds' counts were independent; 0 for an invalid prior.
    double logChance(const SeenBoard &seen) const;

private:
    // For each kind, queen to pawn, the log chance of each count of White's and Black's.
    std::array<std::vector<std::vector<double>>, Chess::KindCount> m_logChances {};
    QString m_problem;
};

} // namespace Vision

#endif // VISION_MATERIALPRIOR_H
