// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_SQUARECLASSIFIER_H
#define VISION_SQUARECLASSIFIER_H

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

#include "chess/squares.h"
#include "vision/squaretile.h"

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

// A small convolutional network that tells what a square's tile shows: three layers of 3 by 3
// convolutions, each with ReLU and 2 by 2 max pooling, then fully connected layers, the last
// giving each class's score. The weights are trained by tools/train-squares.py and read from a
// file of its own form (squares.mvsq): "MVSQ", a version, the number of layers, then each
// layer's kind, inputs, outputs, weights and biases, little-endian 32-bit.
class SquareClassifier
{
public:
    // The network built into the program, read once.
    static const SquareClassifier &builtIn();

    // A network read from the bytes of a model file; check problem() before using it.
    explicit SquareClassifier(const QByteArray &model);

    bool isValid() const { return trouble.isEmpty(); }
    const QString &problem() const { return trouble; }

    // Each class's chance for the tile; all the same for an invalid network.
    SquareScores classify(const SquareTile &tile) const;

private:
    enum class LayerKind : quint32 { Convolution = 1, Hidden = 2, Scores = 3 };
    struct Layer
    {
        LayerKind kind;
        int inputs;
        int outputs;
        std::vector<float> weights;
        std::vector<float> biases;
    };

    bool read(const QByteArray &model);
    static void convolve(const Layer &layer, int size, const std::vector<float> &in,
                         std::vector<float> &out);
    static void connect(const Layer &layer, const std::vector<float> &in, std::vector<float> &out);

    std::vector<Layer> layers;
    QString trouble;
};

} // namespace Vision

#endif // VISION_SQUARECLASSIFIER_H
