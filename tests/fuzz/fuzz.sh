#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a reader's fuzz target, fen, pgn or picture, whose binary FUZZER names, in one of three ways:
#   fuzz.sh TARGET replay           every input of the target's corpus kept here and every
#                                   regression, once
#   fuzz.sh TARGET bounded SCRATCH  those, then a fixed number of new inputs from a fixed seed; new
#                                   inputs and any failing one go under SCRATCH, emptied first
#   fuzz.sh TARGET run CACHE        fuzzing for FUZZ_SECONDS (600) on FUZZ_JOBS (all) cores; new
#                                   inputs are kept in CACHE/corpus, failing ones in CACHE/findings
# Each target has its corpus in TARGET-corpus/, its regressions in TARGET-regressions/ and its
# dictionary, if it has one, in TARGET.dict beside this script.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
target=${1:-}
fuzzer=${FUZZER:?FUZZER names the fuzz target}
case "$target" in
fen)
    # Far longer than any FEN, since refusing long texts is part of what is tested.
    max_len=4096
    bounded_runs=200000
    timeout=2
    ;;
pgn)
    # Games of hundreds of moves with their comments and variations; each input plays its
    # moves, so far fewer run in the same time.
    max_len=65536
    bounded_runs=60000
    # Reading costs time in proportion to the text: the longest input is read in a few
    # milliseconds under the sanitizers, so one that takes seconds has found a slow path.
    timeout=3
    ;;
picture)
    # A picture of up to 256 by 256 pixels. Finding its boards takes milliseconds, but reading
    # one, 128 passes of the classifier, takes some seconds under the sanitizers, and such a
    # picture may hold a few: the limit is for a path that grows faster than that.
    max_len=65538
    bounded_runs=600
    timeout=20
    ;;
*)
    echo "usage: fuzz.sh fen|pgn|picture replay | bounded SCRATCH | run CACHE" >&2
    exit 2
    ;;
esac
shift
corpus=$here/$target-corpus
regressions=$here/$target-regressions
# A slow input is a fault of its own.
options=(-max_len="$max_len" -timeout="$timeout" -print_final_stats=1)
[ -f "$here/$target.dict" ] && options+=(-dict="$here/$target.dict")

case "${1:-}" in
replay)
    exec "$fuzzer" -runs=0 "${options[@]}" "$corpus" "$regressions"
    ;;
bounded)
    scratch=${2:?bounded needs a scratch folder}
    rm -rf "$scratch"
    mkdir -p "$scratch/new" "$scratch/findings"
    exec "$fuzzer" -runs="$bounded_runs" -seed=20261216 -artifact_prefix="$scratch/findings/" \
        "${options[@]}" "$scratch/new" "$corpus" "$regressions"
    ;;
run)
    cache=${2:?run needs a folder to keep the corpus in}
    seconds=${FUZZ_SECONDS:-600}
    jobs=${FUZZ_JOBS:-$(nproc)}
    mkdir -p "$cache/corpus" "$cache/findings"
    log=$cache/last-run.log
    echo "Fuzzing the $target reader for $seconds s on $jobs cores; new inputs go to $cache/corpus."
    status=0
    "$fuzzer" -fork="$jobs" -max_total_time="$seconds" -artifact_prefix="$cache/findings/" \
        "${options[@]}" "$cache/corpus" "$corpus" "$regressions" 2>&1 | tee "$log" || status=$?
    # The fork mode's status lines: "#<executions>: cov: <edges> ft: <features> corp: <inputs>
    # exec/s <rate> oom/timeout/crash: <counts> time: <seconds>s ...".
    last=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)
    if [ -n "$last" ]; then
        echo
        echo "$last" | awk '{
            sub(/^#/, "", $1); sub(/:$/, "", $1); sub(/s$/, "", $13);
            printf "Executions: %d in %d s, %d per second\n", $1, $13, ($13 > 0 ? $1 / $13 : 0);
            printf "Coverage: %s edges, %s features, %s inputs in the corpus\n", $3, $5, $7;
            printf "Out of memory, timeouts, crashes: %s\n", $11 }'
    fi
    if [ "$status" -ne 0 ] || ls "$cache/findings" | grep -q .; then
        echo
        echo "Findings in $cache/findings:"
        ls -l "$cache/findings"
        echo "Keep each in tests/fuzz/$target-regressions/ and as a case of a test suite once it is fixed."
        exit 1
    fi
    ;;
*)
    echo "usage: fuzz.sh fen|pgn|picture replay | bounded SCRATCH | run CACHE" >&2
    exit 2
    ;;
esac
