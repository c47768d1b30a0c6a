// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/tileclassifier.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cmath>

// The sums of a network's convolutions are most of the time of a reading: where the system
// picks among versions of a function as the program loads, the processor's widest vectors sum
// them.
#ifdef MORVANTA_VECTOR_CLONES
#define VISION_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VISION_VECTOR_CLONES
#endif

namespace Vision {

namespace {

constexpr char ModelMagic[] = "MVSQ";
constexpr quint32 ModelVersion = 1;
// Far more than any network of this form needs: a damaged count is refused, not allocated.
constexpr quint32 LargestLayer = 1 << 20;
constexpr int KernelArea = 9;
// How many output channels of a convolution are summed together, and how many of their samples.
constexpr int OutputsAtOnce = 4;
constexpr int SamplesAtOnce = 8;

} // namespace

std::vector<float> TileClassifier::arranged(const Layer &layer)
{
    const std::size_t outputs = std::size_t(layer.outputs);
    if (layer.kind == LayerKind::Convolution) {
        // Each OutputsAtOnce outputs' weights for a row side by side, the outputs past the last
        // weighing nothing.
        const std::size_t rows = std::size_t(layer.inputs) * KernelArea;
        const std::size_t blocks = (outputs + OutputsAtOnce - 1) / OutputsAtOnce;
        std::vector<float> weights(blocks * OutputsAtOnce * rows, 0.0f);
        for (std::size_t o = 0; o < outputs; ++o)
            for (std::size_t r = 0; r < rows; ++r)
                weights[(o / OutputsAtOnce * rows + r) * OutputsAtOnce + o % OutputsAtOnce] =
                    layer.weights[o * rows + r];
        return weights;
    }
    const std::size_t inputs = std::size_t(layer.inputs);
    std::vector<float> weights(layer.weights.size());
    for (std::size_t o = 0; o < outputs; ++o)
        for (std::size_t i = 0; i < inputs; ++i)
            weights[i * outputs + o] = layer.weights[o * inputs + i];
    return weights;
}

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
        layer.weights = arranged(layer);
        layers.push_back(std::move(layer));
    }
    return in.status() == QDataStream::Ok && in.atEnd() &&
        layers.back().kind == LayerKind::Scores && channels == classes;
}

namespace {

// Each of OutputsAtOnce planes of `area` samples: its bias and then the sum of the `rows` rows,
// each times the plane's weight for it. A few samples of every plane at a time are summed over
// all the rows in place, in fixed little loops that the compiler keeps in vector registers.
VISION_VECTOR_CLONES
void sumRows(const float *shifted, const float *weights, const float *bias, int rows, int area,
             float *planes)
{
    int start = 0;
    for (; start + SamplesAtOnce <= area; start += SamplesAtOnce) {
        float sums[OutputsAtOnce][SamplesAtOnce];
        for (int o = 0; o < OutputsAtOnce; ++o)
            for (int i = 0; i < SamplesAtOnce; ++i)
                sums[o][i] = bias[o];
        for (int r = 0; r < rows; ++r) {
            const float *row = shifted + std::size_t(r) * area + start;
            const float *weight = weights + std::size_t(r) * OutputsAtOnce;
            for (int o = 0; o < OutputsAtOnce; ++o)
                for (int i = 0; i < SamplesAtOnce; ++i)
                    sums[o][i] += weight[o] * row[i];
        }
        for (int o = 0; o < OutputsAtOnce; ++o)
            std::copy_n(sums[o], SamplesAtOnce, planes + std::size_t(o) * area + start);
    }
    // What is left of a plane too small for the vectors.
    for (int o = 0; o < OutputsAtOnce; ++o) {
        for (int p = start; p < area; ++p) {
            float sum = bias[o];
            for (int r = 0; r < rows; ++r)
                sum += weights[std::size_t(r) * OutputsAtOnce + o] *
                    shifted[std::size_t(r) * area + p];
            planes[std::size_t(o) * area + p] = sum;
        }
    }
}

} // namespace

void TileClassifier::convolve(const Layer &layer, int size, const std::vector<float> &in,
                              std::vector<float> &out)
{
    // `in` is the layer's channels, each size by size inside a border of zeros one sample wide;
    // `out` is each output channel pooled to half the size, inside such a border again.
    const int padded = size + 2;
    const int area = size * size;
    const int half = size / 2;
    const int paddedHalf = half + 2;
    // Each input channel seen through each place of the kernel, a whole plane a row: then every
    // output sample is a sum of the rows, each times a weight, in long loops the compiler
    // vectorizes. The rows go in the weights' order, channel by channel, nine places each.
    const int rows = layer.inputs * KernelArea;
    // Written whole before it is read: kept from one tile to the next, never cleared.
    thread_local std::vector<float> shifted;
    shifted.resize(std::max(shifted.size(), std::size_t(rows) * area));
    for (int c = 0; c < layer.inputs; ++c) {
        const float *channel = &in[std::size_t(c) * padded * padded];
        for (int k = 0; k < KernelArea; ++k) {
            float *row = &shifted[(std::size_t(c) * KernelArea + k) * area];
            for (int y = 0; y < size; ++y)
                std::copy_n(channel + (y + k / 3) * padded + k % 3, size, row + y * size);
        }
    }
    out.assign(std::size_t(layer.outputs) * paddedHalf * paddedHalf, 0.0f);
    thread_local std::vector<float> planes;
    planes.resize(std::max(planes.size(), std::size_t(OutputsAtOnce) * area));
    for (int first = 0; first < layer.outputs; first += OutputsAtOnce) {
        // A few outputs at once, a row's samples read once for all of them.
        const int count = std::min(OutputsAtOnce, layer.outputs - first);
        float bias[OutputsAtOnce] = {};
        for (int o = 0; o < count; ++o)
            bias[o] = layer.biases[first + o];
        sumRows(shifted.data(), &layer.weights[std::size_t(first) * rows], bias, rows, area,
                planes.data());
        // ReLU and max pooling together: the largest of four, or zero.
        for (int o = 0; o < count; ++o) {
            const float *plane = &planes[std::size_t(o) * area];
            float *pooled = &out[std::size_t(first + o) * paddedHalf * paddedHalf];
            for (int y = 0; y < half; ++y) {
                for (int x = 0; x < half; ++x) {
                    const float *at = plane + 2 * y * size + 2 * x;
                    const float largest = std::max({0.0f, at[0], at[1], at[size], at[size + 1]});
                    pooled[(y + 1) * paddedHalf + x + 1] = largest;
                }
            }
        }
    }
}

void TileClassifier::connect(const Layer &layer, const std::vector<float> &in,
                             std::vector<float> &out)
{
    // Input by input, each times its weights for every output: each output sums in the order
    // it would alone, in a loop the compiler vectorizes. An input the ReLU before made zero adds
    // nothing, and most of them are.
    out.assign(layer.biases.cbegin(), layer.biases.cend());
    for (int i = 0; i < layer.inputs; ++i) {
        const float value = in[i];
        if (value == 0.0f)
            continue;
        const float *weights = &layer.weights[std::size_t(i) * layer.outputs];
        for (int o = 0; o < layer.outputs; ++o)
            out[o] += value * weights[o];
    }
    if (layer.kind == LayerKind::Hidden)
        for (float &value : out)
            value = std::max(0.0f, value);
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
