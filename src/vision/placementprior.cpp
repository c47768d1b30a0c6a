// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/placementprior.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <cmath>

namespace Vision {

namespace {

constexpr const char *BuiltInCounts = ":/vision/placements.txt";
// The power of the likelihood ratios the chances are weighed by: on most squares the likeliest
// class in games weighs about twice what the rarest does, so a reading the classifier is sure of
// stands.
constexpr double PlacementWeight = 0.2;

QString tr(const char *text) { return QCoreApplication::translate("Vision", text); }

} // namespace

const PlacementPrior &PlacementPrior::builtIn()
{
    static const PlacementPrior prior([] {
        QFile file(QString::fromLatin1(BuiltInCounts));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    return prior;
}

PlacementPrior::PlacementPrior(const QByteArray &counts)
{
    // Each count one more than was seen, so that no class is ever ruled out.
    std::array<std::array<double, SquareClassCount>, Chess::SquareCount> seen {};
    int square = 0;
    for (const QByteArray &line : counts.split('\n')) {
        const QByteArray row = line.trimmed();
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        const QList<QByteArray> fields = row.simplified().split(' ');
        if (square == Chess::SquareCount || fields.size() != SquareClassCount) {
            m_problem = tr("the table of where pieces stand is damaged");
            return;
        }
        for (int c = 0; c < SquareClassCount; ++c) {
            bool number = false;
            const qlonglong count = fields.at(c).toLongLong(&number);
            if (!number || count < 0) {
                m_problem = tr("the table of where pieces stand is damaged");
                return;
            }
            seen[square][c] = double(count) + 1;
        }
        ++square;
    }
    if (square != Chess::SquareCount) {
        m_problem = counts.isEmpty() ? tr("the table of where pieces stand is missing")
                                     : tr("the table of where pieces stand is damaged");
        return;
    }
    // A class's share of a square's positions, against its share of every square's.
    std::array<double, SquareClassCount> anywhere {};
    double all = 0;
    for (const auto &row : seen)
        for (int c = 0; c < SquareClassCount; ++c) {
            anywhere[c] += row[c];
            all += row[c];
        }
    for (int at = 0; at < Chess::SquareCount; ++at) {
        double positions = 0;
        for (const double count : seen[at])
            positions += count;
        for (int c = 0; c < SquareClassCount; ++c) {
            const double ratio = (seen[at][c] / positions) / (anywhere[c] / all);
            m_weights[at][c] = float(std::pow(ratio, PlacementWeight));
        }
    }
}

SquareScores PlacementPrior::weighed(const SquareScores &scores, Chess::Square square) const
{
    if (!isValid())
        return scores;
    SquareScores out;
    float total = 0;
    for (int c = 0; c < SquareClassCount; ++c) {
        out[c] = scores[c] * m_weights[square][c];
        total += out[c];
    }
    if (total <= 0)
        return scores;
    for (float &score : out)
        score /= total;
    return out;
}

} // namespace Vision
