#!/usr/bin/env bash
# Times the whole standard plan as a researcher runs it headless:
# `tavelor-batch --standard` on a real French text, against `wc -w` on the
# same file as a user runs it (a UTF-8 locale), both in processor time (user
# and system: the shell's own count of its children, steadier than the wall
# time on a shared machine), runs of the two taking turns. Prints each run,
# the medians and the ratio of the processor times, with the wall times
# beside them. The goal is the plan within 20 times `wc -w`.
#
# The corpus is the sample of bench/corpus.sh with each copy's texts in
# another order (real text throughout, not one text repeated at a period);
# a real text of one's own of about 9 MB gives the measure that counts,
# since the vocabulary of a real text grows with it, and with it the cost
# of steps A and D per MB:
#   TAVELOR_BENCH_CORPUS=FILE bench/plan.sh
#
#   bench/plan.sh [MB]                 (default: 10 MB)
#   TAVELOR_BENCH_RUNS=5               (runs of each; default 5)
#   TAVELOR_BENCH_WC=20                (`wc -w` runs of one timing: a command of some 60 ms is
#                                       below the clock's resolution; default 20)
#   TAVELOR_BENCH_BUILD=build/bench    (Release build made here, with tavelor-batch, the stages and the dictionaries)
#   TAVELOR_BENCH_BIN=DIR              (a build folder to run instead: DIR/bin/tavelor-batch, DIR/base/Tvr/Prog)
#   TAVELOR_BENCH_CORPUS=FILE          (a corpus of one's own, whole; see bench/corpus.sh)
#   TAVELOR_BENCH_VARIED=1             (the varied corpus of bench/stages.sh instead)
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
[ -n "${TAVELOR_BENCH_VARIED:-}" ] || export TAVELOR_BENCH_SHUFFLED=1
make_bench_corpus "$work/corpus.txt" "$MB"
size=$(stat -c %s "$work/corpus.txt")
WC_RUNS=${TAVELOR_BENCH_WC:-20}

# Both commands are timed alike: started straight from this shell (no
# command substitution or subshell around either), their output sent to a
# file, between two readings of the shell's own clock ($EPOCHREALTIME, no
# process started to read it).
# A UTF-8 locale, as a user's: `wc -w` counts and runs otherwise in the C
# locale. Its numbers keep "." as their decimal mark.
utf8=$(locale -a 2>/dev/null | grep -i -m1 -E '^(C|en_US|fr_FR)\.utf-?8$' || true)
[ -n "$utf8" ] || { echo "no UTF-8 locale on this machine (locale -a)" >&2; exit 1; }
export LC_ALL=$utf8
# timed CMD...: runs CMD, its wall time in seconds into ELAPSED; false when
# CMD fails. The clock is the shell's own: no process is started around
# CMD, so that the processor time of the shell's children is CMD's alone.
timed() {
  local start=$EPOCHREALTIME status=0
  "$@" || status=$?
  local end=$EPOCHREALTIME
  ELAPSED="$start $end"
  return "$status"
}
# seconds "START END" [COUNT]: the wall time of one of COUNT runs.
seconds() { awk -v t="$1" -v n="${2:-1}" 'BEGIN { split(t, a, " "); printf "%.6f", (a[2] - a[1]) / n }'; }
# median X...: the median of the figures.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.6f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The processor time (user and system) that the shell's children have used
# so far, from the shell's own count, into CHILDREN_CPU: steadier than the
# wall time on a shared machine. Run in this shell (a subshell would count
# its own children).
# Read without a process of its own (one would count among the children).
children_cpu() {
  local own children user system
  times >"$work/times"
  { read -r own; read -r children; } <"$work/times"
  read -r user system <<<"$children"
  CHILDREN_CPU="$(cpu_seconds "$user") $(cpu_seconds "$system")"  # user, then system
}
# "1m2.345s" as "62.345"
cpu_seconds() {
  [[ $1 =~ ^([0-9]+)m([0-9]+)[.,]([0-9]+)s$ ]] || { echo 0; return; }
  echo "$((BASH_REMATCH[1] * 60 + 10#${BASH_REMATCH[2]})).${BASH_REMATCH[3]}"
}
# WC_RUNS runs of `wc -w` in a row, with no other process between them.
wc_runs() {
  local i
  for ((i = 0; i < WC_RUNS; i++)); do wc -w "$work/corpus.txt" >"$work/words"; done
}
# per CPU_BEFORE CPU_AFTER COUNT: processor time of one of COUNT runs.
per() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.5f", (y[1] + y[2] - x[1] - x[2]) / n }'; }
plan_times=() wc_times=() plan_cpu=() wc_cpu=()
for run in $(seq 1 "$RUNS"); do
  rm -rf "$work/base/Analyses"
  children_cpu
  cpu_before=$CHILDREN_CPU
  if ! timed "$batch" --base "$work/base" --standard "$work/corpus.txt" >"$work/out" 2>&1; then
    echo "run $run of the plan failed:"; cat "$work/out"; exit 1
  fi
  children_cpu
  cpu_after=$CHILDREN_CPU
  plan_times+=("$(seconds "$ELAPSED")")
  plan_cpu+=("$(per "$cpu_before" "$cpu_after" 1)")
  children_cpu
  cpu_before=$CHILDREN_CPU
  timed wc_runs
  children_cpu
  wc_cpu+=("$(per "$cpu_before" "$CHILDREN_CPU" "$WC_RUNS")")
  wc_times+=("$(seconds "$ELAPSED" "$WC_RUNS")")
done
words=$(cut -d' ' -f1 "$work/words")
plan_median=$(median "${plan_times[@]}")
wc_median=$(median "${wc_times[@]}")
plan_cpu_median=$(median "${plan_cpu[@]}")
wc_cpu_median=$(median "${wc_cpu[@]}")

printf 'corpus: %s bytes, %s words in %s (%s)%s\n' "$size" "$words" "$LC_ALL" "$SAMPLE" \
  "${TAVELOR_BENCH_CORPUS:+, whole}${TAVELOR_BENCH_VARIED:+, varied}"
printf 'times: median of %s runs of each, taking turns (wc -w: %s runs a timing); load average %s\n' \
  "$RUNS" "$WC_RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'standard plan (tavelor-batch), processor time of each run (s):'; printf ' %.3f' "${plan_cpu[@]}"; echo
printf 'wc -w, processor time of each run (s):'; printf ' %.4f' "${wc_cpu[@]}"; echo
awk -v p="$plan_cpu_median" -v w="$wc_cpu_median" -v pw="$plan_median" -v ww="$wc_median" -v n="$size" \
  'BEGIN { printf "standard plan (tavelor-batch): processor %.3f s (%.3f s/MB), wall %.3f s; wc -w: processor %.4f s, wall %.4f s\n", p, p / (n / 1048576), pw, w, ww
           printf "wall times: ratio %.1f (for information: the wall time swings with the machine'"'"'s load)\n", (ww > 0 ? pw / ww : 0) }'
awk -v p="$plan_cpu_median" -v w="$wc_cpu_median" -v g="$GOAL" \
  'BEGIN { r = (w > 0 ? p / w : 0); printf "plan / wc -w in processor time: %.1f, goal %d at most: %s\n", r, g, (r <= g ? "met" : "missed") }'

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
