#!/usr/bin/env bash
# Times the whole standard plan as a researcher runs it headless:
# `tavelor-batch --standard` on the bench corpus of bench/stages.sh (the
# French sample repeated to the size), and `wc -w` on the same file in the
# same sitting, runs of the two taking turns; prints both (the minimum of the
# runs) and their ratio, and the plan's processor time (user and system, the
# minimum of the runs). The goal is the plan within 20 times `wc -w`.
#
#   bench/plan.sh [MB]                 (default: 10 MB)
#   TAVELOR_BENCH_RUNS=5               (runs of each; default 5)
#   TAVELOR_BENCH_BUILD=build/bench    (Release build made here, with tavelor-batch, the stages and the dictionaries)
#   TAVELOR_BENCH_BIN=DIR              (a build folder to run instead: DIR/bin/tavelor-batch, DIR/base/Tvr/Prog)
#   TAVELOR_BENCH_VARIED=1             (the varied corpus of bench/stages.sh)
#   TAVELOR_BENCH_SYNCS=1              (one more run under strace: its flushes to disk, the time spent
#                                       waiting for them, and how often the plan file was written)
#
# The run takes place in a temporary installation tree; a run that fails
# stops the benchmark with the driver's output.
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
RUNS=${TAVELOR_BENCH_RUNS:-5}
GOAL=20  # the plan within this many times `wc -w`
if [ -n "${TAVELOR_BENCH_BIN:-}" ]; then
  BUILD=$TAVELOR_BENCH_BIN
else
  BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
  targets="dictionaries tavelor-batch Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_B1 Tvr_B2 Tvr_B3
           Tvr_C1 Tvr_C2 Tvr_C3 Tvr_D1 Tvr_D21 Tvr_D22 Tvr_D23 Tvr_D24 Tvr_D3 Tvr_Index Tvr_D4 Tvr_D5 Tvr_Fin"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$BUILD" -j3 --target $targets >/dev/null
fi
batch="$BUILD/bin/tavelor-batch"
[ -x "$batch" ] || { echo "no tavelor-batch in $BUILD/bin" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/base/Tvr"
cp -r "$BUILD/base/Tvr/Prog" "$work/base/Tvr/"
# shellcheck source=bench/corpus.sh
. bench/corpus.sh
make_bench_corpus "$work/corpus.txt" "$MB"
size=$(stat -c %s "$work/corpus.txt")

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
# The processor time (user and system) that the shell's children have used
# so far, from the shell's own count, into CHILDREN_CPU: steadier than the
# wall time on a shared machine. Run in this shell (a subshell would count
# its own children).
children_cpu() {
  times > "$work/times"
  CHILDREN_CPU=$(tail -1 "$work/times" |
    awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); s += a[1] * 60 + a[2] } printf "%.4f", s }')
}
plan_best="" wc_best="" cpu_best=""
for run in $(seq 1 "$RUNS"); do
  rm -rf "$work/base/Analyses"
  children_cpu
  cpu_before=$CHILDREN_CPU
  start=$(date +%s.%N)
  if ! "$batch" --base "$work/base" --standard "$work/corpus.txt" >"$work/out" 2>&1; then
    echo "run $run of the plan failed:"; cat "$work/out"; exit 1
  fi
  end=$(date +%s.%N)
  children_cpu
  cpu=$(seconds "$cpu_before" "$CHILDREN_CPU")
  t=$(seconds "$start" "$end")
  if [ -z "$plan_best" ] || smaller "$t" "$plan_best"; then plan_best=$t; fi
  if [ -z "$cpu_best" ] || smaller "$cpu" "$cpu_best"; then cpu_best=$cpu; fi
  start=$(date +%s.%N)
  words=$(wc -w < "$work/corpus.txt")
  end=$(date +%s.%N)
  t=$(seconds "$start" "$end")
  if [ -z "$wc_best" ] || smaller "$t" "$wc_best"; then wc_best=$t; fi
done

printf 'corpus: %s bytes, %s words (%s)%s\n' "$size" "$words" "$SAMPLE" "${TAVELOR_BENCH_VARIED:+, varied}"
printf 'times: minimum of %s runs; load average %s\n' "$RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$plan_best" -v w="$wc_best" -v n="$size" -v c="$cpu_best" \
  'BEGIN { printf "standard plan (tavelor-batch): %.3f s (%.3f s/MB, processor %.3f s); wc -w: %.3f s; ratio %.1f\n", p, p / (n / 1048576), c, w, (w > 0 ? p / w : 0) }'
awk -v p="$plan_best" -v w="$wc_best" -v g="$GOAL" \
  'BEGIN { r = (w > 0 ? p / w : 0); printf "plan / wc -w: %.1f, goal %d at most: %s\n", r, g, (r <= g ? "met" : "missed") }'

# The flushes to disk wait for the disk, not the processor: on a busy
# machine they are counted, not timed against the whole run.
if [ -n "${TAVELOR_BENCH_SYNCS:-}" ]; then
  command -v strace >/dev/null || { echo "TAVELOR_BENCH_SYNCS needs strace" >&2; exit 1; }
  rm -rf "$work/base/Analyses"
  strace -f -qq -T -e trace=fsync,fdatasync,rename -o "$work/strace" \
    "$batch" --base "$work/base" --standard "$work/corpus.txt" >"$work/out" 2>&1 ||
    { echo "the plan under strace failed:"; cat "$work/out"; exit 1; }
  awk '/f(data)?sync\(/ { n++; t = $NF; gsub(/[<>]/, "", t); s += t }
       /rename\(/ && /\.pl"\)/ { plan++ }
       END { printf "flushes to disk: %d, %.3f s waiting for them; plan file written %d times\n", n, s, plan }' \
    "$work/strace"
fi
