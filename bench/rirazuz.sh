#!/usr/bin/env bash
# Times the viewer opening a treatment of a 10 MB corpus: runs the standard
# plan's stages up to Tvr_D3 on the corpus of bench/stages.sh, then
# bench_rirazuz on its results (Release build in build/bench).
#
#   bench/rirazuz.sh [MB]
#   TAVELOR_BENCH_TIMEOUT=600   (seconds the viewer's benchmark may take; default 600)
#
# The corpus file's name is read from the plan the chain ran, whatever it
# is. A viewer that waits (a message box nobody closes offscreen) is ended
# at the time-out, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TMPDIR=$work TAVELOR_KEEP_BENCH=1 bench/stages.sh "$MB" Tvr_D3
tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
# The plan's first two lines (blank-padded once the stages have run): the
# corpus folder and the corpus file.
plan="$tree/base/Tvr/Prog/$(tr -d '$\r\n' < "$tree/base/Tvr/Prog/TVR_NP")"
folder=$(sed -n 1p "$plan" | tr -d '\r' | sed 's/ *$//')
name=$(sed -n 2p "$plan" | tr -d '\r' | sed 's/ *$//')
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF -DTAVELOR_BENCH=ON >/dev/null
cmake --build "$BUILD" --target bench_rirazuz -j3 >/dev/null
status=0
RIRAZUZ_BENCH_CORPUS="$folder" RIRAZUZ_BENCH_CORPUS_NAME="$name" \
  timeout -k 10 "${TAVELOR_BENCH_TIMEOUT:-600}" "$BUILD/bin/bench_rirazuz" || status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "bench_rirazuz: no end after ${TAVELOR_BENCH_TIMEOUT:-600} s, ended" >&2
fi
exit "$status"
