// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/materialprior.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>

namespace Vision {

namespace {

using Chess::Kind;

// Turns a text table of how often each pair of White's and Black's counts occurred into log
// chances, and scores a board by them. The constructor takes the rows in the order of
// CountedKinds, and logChance() looks the same kinds up under the same caps, so the table, the
// kinds and the caps must change together. A missing or malformed table sets m_problem, and every
// board then scores 0.
constexpr const char *BuiltInCounts = ":/vision/material.txt";
// The kinds the table counts, in its order, and the most of each it tells apart: a side with
// more counts as having that many.
constexpr Kind CountedKinds[] = {Kind::Queen, Kind::Rook, Kind::Bishop, Kind::Knight, Kind::Pawn};
constexpr int MostCountedPieces = 3;
constexpr int MostCountedPawns = 8;

int mostOf(Kind kind) { return kind == Kind::Pawn ? MostCountedPawns : MostCountedPieces; }

QString tr(const char *text) { return QCoreApplication::translate("Vision", text); }

} // namespace

const MaterialPrior &MaterialPrior::builtIn()
{
    // A file that does not open gives empty bytes, which the constructor reports as a missing
    // table.
    static const MaterialPrior prior([] {
        QFile file(QString::fromLatin1(BuiltInCounts));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    return prior;
}

MaterialPrior::MaterialPrior(const QByteArray &counts)
{
    QList<QList<QByteArray>> rows;
    for (const QByteArray &line : counts.split('\n')) {
        const QByteArray row = line.simplified();
        if (!row.isEmpty() && !row.startsWith('#'))
            rows << row.split(' ');
    }
    if (rows.isEmpty()) {
        m_problem = tr("the table of pieces in games is missing");
        return;
    }
    const QString damaged = tr("the table of pieces in games is damaged");
    // Runs on across the kinds: four blocks of 4 rows, then 9 for pawns, 25 in all.
    int next = 0;
    for (const Kind kind : CountedKinds) {
        const int most = mostOf(kind);
        // Each count one more than was seen, so that no count is ever ruled out.
        std::vector<std::vector<double>> seen(most + 1, std::vector<double>(most + 1));
        double all = 0;
        for (int white = 0; white <= most; ++white, ++next) {
            if (next >= rows.size() || rows.at(next).size() != most + 1) {
                m_problem = damaged;
                return;
            }
            for (int black = 0; black <= most; ++black) {
                bool number = false;
                const qlonglong count = rows.at(next).at(black).toLongLong(&number);
                if (!number || count < 0) {
                    m_problem = damaged;
                    return;
                }
                seen[white][black] = double(count) + 1;
                all += seen[white][black];
            }
        }
        // Divided by the whole block's total, so each entry is the chance of a pair: with 84
        // positions in one cell of a 4 by 4 block, all is 100 and an unseen pair gets log(1 /
        // 100).
        for (std::vector<double> &row : seen)
            for (double &count : row)
                count = std::log(count / all);
        m_logChances[int(kind)] = std::move(seen);
    }
    if (next != rows.size())
        m_problem = damaged;
}

double MaterialPrior::logChance(const SeenBoard &seen) const
{
    // After a failed parse some tables may be empty, and indexing them would be out of bounds.
    if (!isValid())
        return 0;
    double chance = 0;
    for (const Kind kind : CountedKinds) {
        std::array<int, 2> count {};
        for (const Chess::Piece piece : seen)
            if (piece != Chess::NoPiece && Chess::kindOf(piece) == kind)
                ++count[Chess::sideOf(piece) == Chess::Side::White ? 0 : 1];
        const int most = mostOf(kind);
        // Five white knights against two black read entry [3][2]. Adding logs multiplies the
        // kinds' chances.
        chance += m_logChances[int(kind)][std::min(count[0], most)][std::min(count[1], most)];
    }
    return chance;
}

} // namespace Vision
