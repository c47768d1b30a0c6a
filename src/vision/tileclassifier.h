// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_TILECLASSIFIER_H
#define VISION_TILECLASSIFIER_H

#include <QByteArray>

#include <vector>

#include "vision/squaretile.h"

namespace Vision {

// A small convolutional network that tells what a tile shows: layers of 3 by 3 convolutions,
// each with ReLU and 2 by 2 max pooling, then fully connected layers, the last giving each
// class's score. The weights are trained by tools/train-squares.py and read from a file of its
// own form (.mvsq): "MVSQ", a version, the number of layers, then each layer's kind, inputs,
// outputs, weights and biases, little-endian 32-bit.
class TileClassifier
{
public:
    enum class Status { Valid, Missing, Damaged };

    // A network read from the bytes of a model file, which must give `classes` scores; check
    // status() before using it.
    TileClassifier(const QByteArray &model, int classes);
    // The bytes of a model built into the program as a resource; none when it is not there.
    static QByteArray builtInModel(const char *resource);

    Status status() const { return condition; }
    bool isValid() const { return condition == Status::Valid; }
    int classCount() const { return classes; }
    // Each class's chance for the tile, from 0 to 1, adding up to 1; all the same for an invalid
    // network.
    std::vector<float> chances(const SquareTile &tile) const;

private:
    enum class LayerKind : quint32 { Convolution = 1, Hidden = 2, Scores = 3 };
    struct Layer
    {
        LayerKind kind;
        int inputs;
        int outputs;
        // As the sums take them (arranged()): a convolution's a few outputs at a time, row by
        // row of its input seen through the kernel; a connected layer's input by input.
        std::vector<float> weights;
        std::vector<float> biases;
    };

    bool read(const QByteArray &model);
    // The layer's weights, read output by output as the file holds them, arranged for the sums.
    static std::vector<float> arranged(const Layer &layer);
    static void convolve(const Layer &layer, int size, const std::vector<float> &in,
                         std::vector<float> &out);
    static void connect(const Layer &layer, const std::vector<float> &in, std::vector<float> &out);

    int classes;
    std::vector<Layer> layers;
    Status condition = Status::Valid;
};

} // namespace Vision

#endif // VISION_TILECLASSIFIER_H
