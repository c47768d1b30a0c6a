// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/tileclassifier.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace Vision {

namespace {

constexpr char ModelMagic[] = "MVSQ";
constexpr quint32 ModelVersion = 1;
// Far more than any network of this form needs: a damaged count is refused, not allocated.
constexpr quint32 LargestLayer = 1 << 20;
constexpr int KernelArea = 9;

} // namespace

TileClassifier::TileClassifier(const QByteArray &model, int classes) : classes(classes)
{
    if (!model.startsWith(ModelMagic))
        condition = Status::Missing;
    else if (!read(model))
        condition = Status::Damaged;
    if (condition != Status::Valid)
        layers.clear();
}

QByteArray TileClassifier::builtInModel(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TileClassifier::read(const QByteArray &model)
{
    QDataStream in(model);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    in.skipRawData(4);
    quint32 version = 0, count = 0;
    in >> version >> count;
    if (version != ModelVersion || count == 0 || count > 16)
        return false;
    // The shape that each layer takes in: a tile's one channel at first, halved by each pooling.
    int channels = 1;
    int size = TileSize;
    for (quint32 index = 0; index < count; ++index) {
        quint32 kind = 0, inputs = 0, outputs = 0;
        in >> kind >> inputs >> outputs;
        if (in.status() != QDataStream::Ok || outputs == 0 || outputs > LargestLayer ||
            inputs > LargestLayer)
            return false;
        Layer layer {LayerKind(kind), int(inputs), int(outputs), {}, {}};
        std::size_t weightCount = std::size_t(inputs) * outputs;
        switch (layer.kind) {
        case LayerKind::Convolution:
            if (int(inputs) != channels || size < 2 || size % 2)
                return false;
            weightCount *= KernelArea;
            channels = int(outputs);
            size /= 2;
            break;
        case LayerKind::Hidden:
        case LayerKind::Scores:
            if (int(inputs) != channels * size * size)
                return false;
            channels = int(outputs);
            size = 1;
            break;
        default:
            return false;
        }
        if (std::size_t(in.device()->bytesAvailable()) < (weightCount + outputs) * sizeof(float))
            return false;
        layer.weights.resize(weightCount);
        layer.biases.resize(outputs);
        for (float &weight : layer.weights)
            in >> weight;
        for (float &bias : layer.biases)
            in >> bias;
        layers.push_back(std::move(layer));
    }
    return in.status() == QDataStream::Ok && in.atEnd() &&
        layers.back().kind == LayerKind::Scores && channels == classes;
}

void TileClassifier::convolve(const Layer &layer, int size, const std::vector<float> &in,
                              std::vector<float> &out)
{
    // `in` is the layer's channels, each size by size inside a border of zeros one sample wide;
    // `out` is each output channel pooled to half the size, inside such a border again.
    const int padded = size + 2;
    const int half = size / 2;
    const int paddedHalf = half + 2;
    out.assign(std::size_t(layer.outputs) * paddedHalf * paddedHalf, 0.0f);
    std::vector<float> plane(std::size_t(size) * size);
    for (int o = 0; o < layer.outputs; ++o) {
        std::fill(plane.begin(), plane.end(), layer.biases[o]);
        for (int c = 0; c < layer.inputs; ++c) {
            const float *kernel = &layer.weights[(std::size_t(o) * layer.inputs + c) * KernelArea];
            const float *channel = &in[std::size_t(c) * padded * padded];
            for (int k = 0; k < KernelArea; ++k) {
                const float weight = kernel[k];
                const int ky = k / 3, kx = k % 3;
                for (int y = 0; y < size; ++y) {
                    const float *source = channel + (y + ky) * padded + kx;
                    float *target = plane.data() + y * size;
                    for (int x = 0; x < size; ++x)
                        target[x] += weight * source[x];
                }
            }
        }
        // ReLU and max pooling together: the largest of four, or zero.
        float *pooled = &out[std::size_t(o) * paddedHalf * paddedHalf];
        for (int y = 0; y < half; ++y) {
            for (int x = 0; x < half; ++x) {
                const float *at = plane.data() + 2 * y * size + 2 * x;
                const float largest = std::max({0.0f, at[0], at[1], at[size], at[size + 1]});
                pooled[(y + 1) * paddedHalf + x + 1] = largest;
            }
        }
    }
}

void TileClassifier::connect(const Layer &layer, const std::vector<float> &in,
                             std::vector<float> &out)
{
    out.resize(layer.outputs);
    for (int o = 0; o < layer.outputs; ++o) {
        const float *weights = &layer.weights[std::size_t(o) * layer.inputs];
        float sum = layer.biases[o];
        for (int i = 0; i < layer.inputs; ++i)
            sum += weights[i] * in[i];
        out[o] = layer.kind == LayerKind::Hidden ? std::max(0.0f, sum) : sum;
    }
}

std::vector<float> TileClassifier::chances(const SquareTile &tile) const
{
    std::vector<float> scores(std::size_t(classes), 1.0f / float(classes));
    if (!isValid())
        return scores;
    // The tile inside its border of zeros.
    int size = TileSize;
    std::vector<float> values(std::size_t(size + 2) * (size + 2), 0.0f);
    for (int y = 0; y < size; ++y)
        std::copy_n(tile.data() + y * size, size, values.data() + (y + 1) * (size + 2) + 1);
    std::vector<float> next;
    bool padded = true;
    for (const Layer &layer : layers) {
        if (layer.kind == LayerKind::Convolution) {
            convolve(layer, size, values, next);
            size /= 2;
        } else {
            if (padded) {
                // Flattened as the training flattens it: channel, then row, then column.
                std::vector<float> flat;
                flat.reserve(std::size_t(layer.inputs));
                const int paddedSize = size + 2;
                for (int c = 0; c < layer.inputs / (size * size); ++c)
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x)
                            flat.push_back(
                                values[(std::size_t(c) * paddedSize + y + 1) * paddedSize + x + 1]);
                values.swap(flat);
                padded = false;
            }
            connect(layer, values, next);
        }
        values.swap(next);
    }
    // Softmax, from the largest score down, so that no exponential overflows.
    const float largest = *std::max_element(values.cbegin(), values.cend());
    float total = 0;
    for (int c = 0; c < classes; ++c) {
        scores[c] = std::exp(values[c] - largest);
        total += scores[c];
    }
    for (float &score : scores)
        score /= total;
    return scores;
}

} // namespace Vision
