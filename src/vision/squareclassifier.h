// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_SQUARECLASSIFIER_H
#define VISION_SQUARECLASSIFIER_H

#include <QByteArray>
#include <QString>

#include <array>

#include "chess/squares.h"
#include "vision/squaretile.h"
#include "vision/tileclassifier.h"

namespace Vision {

// What a square may hold: empty, or one of the twelve pieces in the chess core's order.
constexpr int SquareClassCount = 1 + Chess::PieceCount;
constexpr int EmptyClass = 0;
constexpr int classOf(Chess::Piece piece)
{
    return piece == Chess::NoPiece ? EmptyClass : piece + 1;
}
constexpr Chess::Piece pieceOfClass(int squareClass)
{
    return squareClass == EmptyClass ? Chess::NoPiece : Chess::Piece(squareClass - 1);
}

// The chance of each class, from 0 to 1, adding up to 1.
using SquareScores = std::array<float, SquareClassCount>;

// The network that tells what a square's tile shows, trained by tools/train-squares.py on
// boards drawn in many piece sets (squares.mvsq).
class SquareClassifier
{
public:
    // The network built into the program, read once.
    static const SquareClassifier &builtIn();
    // A network read from the bytes of a model file; check problem() before using it.
    explicit SquareClassifier(const QByteArray &model);

    bool isValid() const { return network.isValid(); }
    // Why the network cannot be used, one line; empty when it can.
    QString problem() const;
    // Each class's chance for the tile; all the same for an invalid network.
    SquareScores classify(const SquareTile &tile) const;

private:
    TileClassifier network;
};

} // namespace Vision

#endif // VISION_SQUARECLASSIFIER_H
