#!/usr/bin/env bash
# Times the concordance of the most frequent form of a 10 MB corpus's
# treatment and the class concordance of every form of its largest class
# ("Par classe", "Toutes"): runs the standard plan's stages up to Tvr_D1 on
# the corpus of bench/stages.sh (the class profiles come before), then
# bench_concordance on its results (Release build in build/bench). The load
# average is printed with the figures: the machine's other work counts.
#
#   bench/concordance.sh [MB] [bench_concordance options]
#   bench/concordance.sh 10 --benchmark_filter=Classe
#   CONCORDANCE_BENCH_CORPUS=DIR/ bench/concordance.sh   (the corpus folder of results made before)
#   TAVELOR_BENCH_SAVE_TREE=DIR                         (keeps the analysis made, in DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
shift || true
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
corpus=${CONCORDANCE_BENCH_CORPUS:-}
if [ -z "$corpus" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  TMPDIR=$work TAVELOR_KEEP_BENCH=1 bench/stages.sh "$MB" Tvr_D1
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  if [ -n "${TAVELOR_BENCH_SAVE_TREE:-}" ]; then
    mkdir -p "$TAVELOR_BENCH_SAVE_TREE"
    cp -r "$tree/corpus" "$TAVELOR_BENCH_SAVE_TREE/"
  fi
  corpus="$tree/corpus/"
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF -DTAVELOR_BENCH=ON >/dev/null
cmake --build "$BUILD" --target bench_concordance -j3 >/dev/null
uptime
QT_QPA_PLATFORM=offscreen CONCORDANCE_BENCH_CORPUS="$corpus" "$BUILD/bin/bench_concordance" "$@"
