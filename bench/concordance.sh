#!/usr/bin/env bash
# Times the concordance of the most frequent form of a 10 MB corpus's
# treatment: runs the standard plan's stages up to Tvr_D1 on the corpus of
# bench/stages.sh, then bench_concordance on its results (Release build in
# build/bench).
#
#   bench/concordance.sh [MB]
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TMPDIR=$work TAVELOR_KEEP_BENCH=1 bench/stages.sh "$MB" Tvr_D1
tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF -DTAVELOR_BENCH=ON >/dev/null
cmake --build "$BUILD" --target bench_concordance -j3 >/dev/null
QT_QPA_PLATFORM=offscreen CONCORDANCE_BENCH_CORPUS="$tree/corpus/" "$BUILD/bin/bench_concordance"
