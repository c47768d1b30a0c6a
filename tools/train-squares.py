#!/usr/bin/python3

# SPDX-FileCopyrightText: 2027 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Trains the square classifier on tiles that morvanta-boardgen cut, or with --kind labels the
classifier of coordinates on the glyphs it found where coordinates go, and writes it as the
program reads it (src/vision/tileclassifier.h): the model, a few fixed tiles with the scores this
training gives them, for the program's own inference to be checked against, and each held-out
set's accuracy.

usage: train-squares.py [--kind squares|labels] --out MODEL --record SCORES
                        [--held NAME=TILES ...] TILES...

Debian's python3-torch, on the CPU, two threads, from a fixed seed: the same tiles give the same
model. On two cores the squares take about three quarters of an hour, the coordinates a few
minutes.
"""

import argparse
import struct
import sys
import time

import numpy as np
import torch
from torch import nn

TILE = 32
LEAST_SPREAD = 0.05  # LeastTileSpread
# Each kind's classes, a letter each: the squares' EmptyClass, then the chess core's pieces; the
# coordinates' NoLabel, then the files' letters and the ranks' figures. A knight facing the other
# way is still a knight, and a letter is no letter mirrored; the squares' network is the larger.
# A square's tile is scaled by its board's samples, kept with it; a glyph by its own.
KINDS = {
    "squares": {"letters": ".kqrnbpKQRNBP", "mirrored": True, "widths": (12, 24, 48, 96),
                "board_scaled": True},
    "labels": {"letters": ".abcdefgh12345678", "mirrored": False, "widths": (8, 16, 32, 64),
               "board_scaled": False},
}
MAGIC = b"MVSQ"
VERSION = 1
CONVOLUTION, HIDDEN, SCORES = 1, 2, 3


def read_tiles(path, board_scaled):
    """The samples as bytes, each tile's scale (its board's mean and spread, or none), and each
    tile's class."""
    fields = [("samples", np.uint8, TILE * TILE)]
    if board_scaled:
        fields.append(("scale", "<f4", 2))
    fields.append(("class", np.uint8))
    record = np.dtype(fields)
    raw = np.fromfile(path, dtype=np.uint8)
    raw = raw[: len(raw) // record.itemsize * record.itemsize].view(record)
    scales = raw["scale"].copy() if board_scaled else None
    return raw["samples"].copy(), scales, raw["class"].astype(np.int64)


def normalized(samples, scales=None):
    """As applyScale() does it: shifted by the mean and scaled by the spread of the tile's board,
    or without one of the tile itself, LEAST_SPREAD at least."""
    values = samples.astype(np.float32) / np.float32(255)
    if scales is not None:
        mean, spread = scales[:, :1], scales[:, 1:]
    else:
        mean = values.mean(axis=1, keepdims=True, dtype=np.float64).astype(np.float32)
        spread = np.sqrt(((values - mean).astype(np.float64) ** 2).mean(axis=1, keepdims=True))
        spread = np.maximum(np.float32(LEAST_SPREAD), spread.astype(np.float32))
    return ((values - mean) / spread).reshape(-1, 1, TILE, TILE)


def part(scales, rows):
    return None if scales is None else scales[rows]


def network(widths, classes):
    first, second, third, hidden = widths
    return nn.Sequential(
        nn.Conv2d(1, first, 3, padding=1), nn.ReLU(), nn.MaxPool2d(2),
        nn.Conv2d(first, second, 3, padding=1), nn.ReLU(), nn.MaxPool2d(2),
        nn.Conv2d(second, third, 3, padding=1), nn.ReLU(), nn.MaxPool2d(2),
        nn.Flatten(),
        nn.Linear(third * 4 * 4, hidden), nn.ReLU(),
        nn.Linear(hidden, classes),
    )


def write_model(model, path):
    layers = [m for m in model if isinstance(m, (nn.Conv2d, nn.Linear))]
    with open(path, "wb") as out:
        out.write(MAGIC + struct.pack("<II", VERSION, len(layers)))
        for index, layer in enumerate(layers):
            if isinstance(layer, nn.Conv2d):
                kind, inputs, outputs = CONVOLUTION, layer.in_channels, layer.out_channels
            else:
                kind = SCORES if index == len(layers) - 1 else HIDDEN
                inputs, outputs = layer.in_features, layer.out_features
            out.write(struct.pack("<III", kind, inputs, outputs))
            out.write(layer.weight.detach().numpy().astype("<f4").tobytes())
            out.write(layer.bias.detach().numpy().astype("<f4").tobytes())


def accuracy(model, samples, scales, classes):
    model.eval()
    with torch.no_grad():
        correct = 0
        for start in range(0, len(samples), 4096):
            rows = slice(start, start + 4096)
            x = torch.from_numpy(normalized(samples[rows], part(scales, rows)))
            correct += (model(x).argmax(1).numpy() == classes[start : start + 4096]).sum()
    return correct / max(1, len(samples))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tiles", nargs="+")
    parser.add_argument("--out", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--held", action="append", default=[])
    parser.add_argument("--seed", type=int, default=20270103)
    parser.add_argument("--epochs", type=int, default=16)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--kind", choices=sorted(KINDS), default="squares")
    arguments = parser.parse_args()
    kind = KINDS[arguments.kind]
    letters = kind["letters"]
    class_count = len(letters)

    started = time.time()
    torch.manual_seed(arguments.seed)
    torch.set_num_threads(arguments.threads)
    rng = np.random.default_rng(arguments.seed)
    scaled = kind["board_scaled"]
    parts = [read_tiles(path, scaled) for path in arguments.tiles]
    samples = np.concatenate([p[0] for p in parts])
    scales = np.concatenate([p[1] for p in parts]) if scaled else None
    classes = np.concatenate([p[2] for p in parts])
    print(f"{len(samples)} tiles; per class {np.bincount(classes, minlength=class_count).tolist()}")

    model = network(kind["widths"], class_count)
    optimiser = torch.optim.Adam(model.parameters(), lr=2e-3)
    schedule = torch.optim.lr_scheduler.OneCycleLR(
        optimiser, max_lr=3e-3, total_steps=arguments.epochs * ((len(samples) + 255) // 256))
    loss_of = nn.CrossEntropyLoss()
    for epoch in range(arguments.epochs):
        model.train()
        order = rng.permutation(len(samples))
        total = 0.0
        for start in range(0, len(order), 256):
            batch = order[start : start + 256]
            x = torch.from_numpy(normalized(samples[batch], part(scales, batch)))
            if kind["mirrored"]:
                flip = torch.from_numpy(rng.random(len(batch)) < 0.5)
                x[flip] = x[flip].flip(3)
            y = torch.from_numpy(classes[batch])
            optimiser.zero_grad()
            loss = loss_of(model(x), y)
            loss.backward()
            optimiser.step()
            schedule.step()
            total += loss.item() * len(batch)
        print(f"epoch {epoch + 1}: loss {total / len(samples):.4f}, {time.time() - started:.0f} s",
              flush=True)

    write_model(model, arguments.out)
    model.eval()
    # One tile of each class, the first of its class, with the scores this model gives it.
    with open(arguments.record, "w", encoding="utf-8") as out:
        out.write("# SPDX-FileCopyrightText: 2027 The Morvanta developers\n#\n"
                  "# SPDX-License-Identifier: GPL-3.0-or-later\n#\n"
                  "# Tiles and the scores that tools/train-squares.py gave them: a line each, its\n"
                  "# class, its 1024 samples in hexadecimal, "
                  + ("its board's mean and spread, " if scaled else "")
                  + f"then the {class_count} scores.\n")
        for c in range(class_count):
            index = int(np.flatnonzero(classes == c)[0])
            rows = slice(index, index + 1)
            with torch.no_grad():
                x = torch.from_numpy(normalized(samples[rows], part(scales, rows)))
                scores = torch.softmax(model(x), 1)[0]
            # Nine digits give a float back exactly.
            scale = "".join(f"{v:.9g} " for v in scales[index]) if scaled else ""
            out.write(f"{letters[c]} {samples[index].tobytes().hex()} {scale}"
                      + " ".join(f"{s:.6f}" for s in scores.tolist()) + "\n")
    print(f"training: {accuracy(model, samples, scales, classes):.4%} of tiles")
    for held in arguments.held:
        name, path = held.split("=", 1)
        s, held_scales, c = read_tiles(path, scaled)
        print(f"held out {name}: {accuracy(model, s, held_scales, c):.4%} of {len(s)} tiles")
    print(f"took {time.time() - started:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
