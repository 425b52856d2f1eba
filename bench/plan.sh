#!/usr/bin/env bash
# Times the whole standard plan as a researcher runs it headless:
# `tavelor-batch --standard` on the bench corpus of bench/stages.sh (the
# French sample repeated to the size), and `wc -w` on the same file in the
# same sitting, runs of the two taking turns and timed the same way; prints
# each run, both medians and the ratio of the medians, and the plan's
# processor time (user and system, the median of the runs). The goal is the
# plan within 20 times `wc -w`.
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

# Both commands are timed alike: started straight from this shell (no
# command substitution or subshell around either), their output sent to a
# file, between two readings of the shell's own clock ($EPOCHREALTIME, no
# process started to read it).
export LC_ALL=C  # "." in $EPOCHREALTIME and in the figures
# timed CMD...: runs CMD, its wall time in seconds into ELAPSED; false when
# CMD fails.
timed() {
  local start=$EPOCHREALTIME status=0
  "$@" || status=$?
  local end=$EPOCHREALTIME
  ELAPSED=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  return "$status"
}
# median X...: the median of the figures.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.6f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The processor time (user and system) that the shell's children have used
# so far, from the shell's own count, into CHILDREN_CPU: steadier than the
# wall time on a shared machine. Run in this shell (a subshell would count
# its own children).
children_cpu() {
  times > "$work/times"
  CHILDREN_CPU=$(tail -1 "$work/times" |
    awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); s += a[1] * 60 + a[2] } printf "%.4f", s }')
}
plan_times=() wc_times=() cpu_times=()
for run in $(seq 1 "$RUNS"); do
  rm -rf "$work/base/Analyses"
  children_cpu
  cpu_before=$CHILDREN_CPU
  if ! timed "$batch" --base "$work/base" --standard "$work/corpus.txt" >"$work/out" 2>&1; then
    echo "run $run of the plan failed:"; cat "$work/out"; exit 1
  fi
  plan_times+=("$ELAPSED")
  children_cpu
  cpu_times+=("$(awk -v a="$cpu_before" -v b="$CHILDREN_CPU" 'BEGIN { printf "%.4f", b - a }')")
  timed wc -w "$work/corpus.txt" >"$work/words"
  wc_times+=("$ELAPSED")
done
words=$(cut -d' ' -f1 "$work/words")
plan_median=$(median "${plan_times[@]}")
wc_median=$(median "${wc_times[@]}")
cpu_median=$(median "${cpu_times[@]}")

printf 'corpus: %s bytes, %s words (%s)%s\n' "$size" "$words" "$SAMPLE" "${TAVELOR_BENCH_VARIED:+, varied}"
printf 'times: median of %s runs of each, taking turns; load average %s\n' "$RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'standard plan (tavelor-batch), each run (s):'; printf ' %.3f' "${plan_times[@]}"; echo
printf 'wc -w, each run (s):'; printf ' %.3f' "${wc_times[@]}"; echo
awk -v p="$plan_median" -v w="$wc_median" -v n="$size" -v c="$cpu_median" \
  'BEGIN { printf "standard plan (tavelor-batch): %.3f s (%.3f s/MB, processor %.3f s); wc -w: %.3f s; ratio %.1f\n", p, p / (n / 1048576), c, w, (w > 0 ? p / w : 0) }'
awk -v p="$plan_median" -v w="$wc_median" -v g="$GOAL" \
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
