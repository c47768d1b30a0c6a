#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Trains the classifiers of squares and of coordinates (make model): boards drawn in the
# training's piece sets, with coordinates in the training's fonts, cut into the squares' tiles
# and the glyphs where coordinates go, and each network trained on them, each from a fixed seed;
# then the models and the scores each gives a few tiles go into the tree. The held-out sets'
# tiles, and glyphs in the held-out DejaVu fonts, are drawn too, for the training to say how it
# does on them. Takes just under an hour on two cores.
#
# usage: train-model.sh BOARDGEN SOURCES_ROOT WORK_DIR
#   SOURCES_ROOT: where PyChess's package and the fonts' are unpacked, for its piece artwork and
#   chess fonts and for the coordinates' fonts
set -euo pipefail

boardgen=$1
root=$2
work=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
pieces=$root/usr/share/pychess/pieces
fonts=$pieces/ttf
# Every font but DejaVu, which is held out (boardgen prints in DejaVu when given none).
label_fonts=$root/usr/share/fonts
positions=$source_dir/tests/chess/engine-games.fen

# The sets trained on: PyChess's artwork and book fonts, and four of the program's own.
training=()
for set in ada alfonso alpha cburnett chessicons chessmonk freestaunton kilfiger kosal \
    magnetic maya metaltops pirat regular; do
    training+=("$pieces/$set")
done
for font in adventurer cases condal kingdom lucena magnetic maroquin maya medieval motif usual; do
    training+=("$fonts/$font.ttf")
done
training+=("$source_dir/resources" "$source_dir/resources/pieces/freeserif"
    "$source_dir/resources/pieces/symbola" "$source_dir/resources/pieces/xboard")
# Kept out of training, to measure it on: PyChess's Leipzig and Merida, as artwork and as fonts
# (and its Merida redrawn), and the program's book and Noto sets. A font whose letters are not
# the usual ones (Cheq), or whose pieces are no Staunton shapes (Line, Mark, Millenia,
# Harlequin), is neither.
held_out=("$pieces/leipzig" "$pieces/merida" "$pieces/merida_new" "$fonts/leipzig.ttf"
    "$fonts/merida.ttf" "$source_dir/resources/pieces/book" "$source_dir/resources/pieces/noto")

mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
started=$(date +%s)
for seed in 11 12 13 14 15 16; do
    "$boardgen" tiles --seed $seed --boards 4000 --out "$work/tiles-$seed.bin" \
        --labels "$work/labels-$seed.bin" --fonts "$label_fonts" \
        --positions "$positions" "${training[@]}" &
done
held=()
for set in "${held_out[@]}"; do
    name=$(basename "$set")
    "$boardgen" tiles --seed 99 --boards 300 --out "$work/held-$name.bin" \
        --positions "$positions" "$set" &
    held+=(--held "$name=$work/held-$name.bin")
done
"$boardgen" tiles --seed 98 --boards 1500 --out "$work/held-squares-dejavu.bin" \
    --labels "$work/held-labels-dejavu.bin" --positions "$positions" "${training[@]}" &
wait
echo "tiles drawn in $(($(date +%s) - started)) s"
# Debian's Python, which python3-torch is installed for.
python=${PYTHON:-/usr/bin/python3}
"$python" "$source_dir/tools/train-squares.py" "$work"/tiles-1?.bin --out "$work/squares.mvsq" \
    --record "$work/recorded-scores.txt" "${held[@]}"
"$python" "$source_dir/tools/train-squares.py" --kind labels "$work"/labels-1?.bin \
    --out "$work/labels.mvsq" --record "$work/recorded-labels.txt" \
    --held "DejaVu=$work/held-labels-dejavu.bin"
cp "$work/squares.mvsq" "$work/labels.mvsq" "$source_dir/resources/vision/"
cp "$work/recorded-scores.txt" "$work/recorded-labels.txt" "$source_dir/tests/vision/"
echo "trained in $(($(date +%s) - started)) s"
