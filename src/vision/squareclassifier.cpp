// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/squareclassifier.h"

#include <QCoreApplication>

#include <algorithm>

namespace Vision {

namespace {

// Turns a scaled tile into a chance for each square class by handing it to a TileClassifier, and
// puts that network's status into words. A model that can't be used raises no error: classify()
// still answers, with equal chances, so callers learn of the failure only through isValid() or
// problem().
constexpr const char *BuiltInModel = ":/vision/squares.mvsq";

QString tr(const char *text) { return QCoreApplication::translate("Vision", text); }

} // namespace

const SquareClassifier &SquareClassifier::builtIn()
{
    // Built on the first call; later calls share the same network.
    static const SquareClassifier classifier(TileClassifier::builtInModel(BuiltInModel));
    return classifier;
}

SquareClassifier::SquareClassifier(const QByteArray &model) : network(model, SquareClassCount) { }

QString SquareClassifier::problem() const
{
    switch (network.status()) {
    case TileClassifier::Status::Valid:
        break;
    case TileClassifier::Status::Missing:
        return tr("the model of the squares is missing");
    case TileClassifier::Status::Damaged:
        return tr("the model of the squares is damaged");
    }
    return QString();
}

SquareScores SquareClassifier::classify(const SquareTile &tile) const
{
    const std::vector<float> chances = network.chances(tile);
    SquareScores scores;
    // The network was constructed with SquareClassCount classes and returns that many chances,
    // valid or not, so the copy stays in bounds.
    std::copy_n(chances.cbegin(), SquareClassCount, scores.begin());
    return scores;
}

} // namespace Vision
