#!/usr/bin/env bash
# Times the stage programs, one after another in run order, on a corpus of
# a given size made of the French sample corpus repeated (shared/corpora,
# else tests/fixtures). Prints the time of each stage and its time per MB,
# and the time of stage A (Tvr_A1 to Tvr_A3) against `wc -w` on the same
# file, measured in the same run.
#
#   bench/stages.sh [MB] [LAST_STAGE]      (default: 10 MB, every built stage)
#   TAVELOR_BENCH_VARIED=1 bench/stages.sh 10 Tvr_A23   (a corpus of many more forms)
#   TAVELOR_BENCH_VOCABULARY=0.3           (varied corpus: share of longer words given an ending, default 0.5)
#   TAVELOR_BENCH_RUNS=5                   (chains run; each time is the minimum)
#   TAVELOR_BENCH_SAVE=DIR                 (keeps the result files of the last run in DIR)
#   TAVELOR_BENCH_REF=DIR                  (compares the result files of every step with those kept in DIR, byte for byte)
#
# A kept tree and a compared one must both be made in the default temporary
# folder (TMPDIR unset): the result files name their folder, and lines wrap
# by its length. Typical check of a change against a reference build:
#   TAVELOR_BENCH_BIN=build/ref/base/Tvr/Prog TAVELOR_BENCH_SAVE=/tmp/ref bench/stages.sh
#   TAVELOR_BENCH_REF=/tmp/ref bench/stages.sh
#   TAVELOR_BENCH_BIN=DIR                  (runs the programs of DIR instead of building them)
#
# The chain runs in a temporary installation tree with the build's active
# dictionary set and the standard plan, with a fixed clock so that the
# result files do not depend on the hour; it stops at the first stage that
# is not built or that fails (its status is shown). Release build in
# build/bench (TAVELOR_BENCH_BUILD to change). The peak memory of each
# stage (maximum resident set) and its processor time (user and system, the
# minimum of the runs: steadier than the wall time on a shared machine) are
# shown when /usr/bin/time is there.
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
LAST=${2:-}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}

RUNS=${TAVELOR_BENCH_RUNS:-1}
STAGES="Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_B1 Tvr_B2 Tvr_B3 Tvr_C1 Tvr_C2 Tvr_C3
        Tvr_D1 Tvr_D21 Tvr_D22 Tvr_D23 Tvr_D24 Tvr_D3 Tvr_Index Tvr_D4 Tvr_D5 Tvr_Fin"
if [ -n "${TAVELOR_BENCH_BIN:-}" ]; then
  BIN=$TAVELOR_BENCH_BIN
else
  # Only the stage programs of the chain (up to LAST) and the dictionaries.
  targets="dictionaries"
  for stage in $STAGES; do
    targets="$targets $stage"
    [ "$stage" = "$LAST" ] && break
  done
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$BUILD" -j3 --target $targets >/dev/null
  BIN="$BUILD/base/Tvr/Prog"
fi

work=$(mktemp -d)
[ -n "${TAVELOR_KEEP_BENCH:-}" ] || trap 'rm -rf "$work"' EXIT
prog="$work/base/Tvr/Prog"
corpus="$work/corpus/"
mkdir -p "$prog" "${corpus}&&_0" "${corpus}&&_base"
cp -r "$BIN/Tvr" "$prog/"

# The corpus: the sample repeated until it reaches the size.
# shellcheck source=bench/corpus.sh
. bench/corpus.sh
make_bench_corpus "${corpus}corpus.txt" "$MB"
size=$(stat -c %s "${corpus}corpus.txt")

# The standard plan, and batch mode.
cat > "$prog/essai.pl" <<PLAN
${corpus}
corpus.txt
..
ET 1 1 1 1
A  1 1 1
B  1 1 1
C  1 1 1
D  1 1 1 0 0
..
A1   1   0   0
A2   3   0
A3   1   1   0
B1   0   4   0   1   1   0   1   1   0
B2   2   2   0   0   0   0   0   0
B3  10   4   1   1   0   0   0   0   0   0
C1   0   121
C2   0   2
C3   0   0   1   1   1   2
D1   0   2   2
D2   0
D3   5   a   2
D4   1  -2   1
D5   0   0
PLAN
echo '$essai.pl' > "$prog/TVR_NP"
printf 'noproblem$\r\n' > "$prog/TVR_verif"   # as the runner seeds it

export TAVELOR_FIXED_TIME="2026-01-01 12:00:00"
TIME=""
[ -x /usr/bin/time ] && TIME="/usr/bin/time -f %M:%U:%S -o"

# One run of the chain in a fresh copy of the corpus folder; the times
# (and peak memory in KB) go to $work/times.RUN as "stage seconds kb".
declare -A best bestkb bestcpu
ran=""
failed=""
clean="$work/clean"
cp -r "$work/corpus" "$clean"
for run in $(seq 1 "$RUNS"); do
  rm -rf "$work/corpus" && cp -r "$clean" "$work/corpus"
  rm -f "$prog"/TVR_* "$prog"/*.ok "$prog"/*.ko 2>/dev/null || true
  echo '$essai.pl' > "$prog/TVR_NP"
  printf 'noproblem$\r\n' > "$prog/TVR_verif"
  ran=""
  for stage in $STAGES; do
    if [ ! -x "$BIN/$stage" ]; then
      [ "$run" = 1 ] && echo "$stage: not built, the chain stops here"
      break
    fi
    cp "$BIN/$stage" "$prog/"
    start=$(date +%s.%N)
    if [ -n "$TIME" ]; then
      (cd "$prog" && $TIME "$work/kb" "./$stage" </dev/null >/dev/null 2>&1) || true
    else
      (cd "$prog" && "./$stage" </dev/null >/dev/null 2>&1) || true
    fi
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    # Peak memory in KB and processor time (user and system): on a shared
    # machine the processor time is steadier than the wall time.
    kb=0 cpu=0
    if [ -n "$TIME" ]; then
      IFS=: read -r kb user system < <(tail -1 "$work/kb")
      cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    fi
    if [ -z "${bestcpu[$stage]:-}" ] || awk -v a="$cpu" -v b="${bestcpu[$stage]}" 'BEGIN { exit !(a < b) }'; then
      bestcpu[$stage]=$cpu
    fi
    if [ -z "${best[$stage]:-}" ] || awk -v a="$t" -v b="${best[$stage]}" 'BEGIN { exit !(a < b) }'; then
      best[$stage]=$t
    fi
    bestkb[$stage]=$kb
    ran="$ran $stage"
    if [ "$stage" != Tvr_Fin ] && ! head -c 10 "$prog/TVR_verif" 2>/dev/null | grep -q 'noproblem\$'; then
      failed="$stage"
      echo "$stage failed:"; cat "$prog/TVR_verif" 2>/dev/null || true
      break
    fi
    [ "$stage" = "$LAST" ] && break
  done
  [ -n "$failed" ] && break
done

# wc -w on the same file, the minimum of as many runs.
wc_best=""
for run in $(seq 1 "$RUNS"); do
  start=$(date +%s.%N)
  words=$(wc -w < "${corpus}corpus.txt")
  end=$(date +%s.%N)
  t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
  if [ -z "$wc_best" ] || awk -v a="$t" -v b="$wc_best" 'BEGIN { exit !(a < b) }'; then wc_best=$t; fi
done

printf 'corpus: %s bytes, %s words (%s)%s\n' "$size" "$words" "$SAMPLE" "${TAVELOR_BENCH_VARIED:+, varied}"
printf 'times: minimum of %s runs; load average %s\n' "$RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
dico="${corpus}A2_DICO"
[ -f "$dico" ] && printf 'forms in the dictionary: %s\n' "$(wc -l < "$dico")"
printf '%-10s %10s %10s %10s %10s %8s\n' stage seconds s/MB cpu-s peak-MB peak/corpus
stage_a=0
stage_all=0
cpu_all=0
for stage in $ran; do
  t=${best[$stage]}
  kb=${bestkb[$stage]}
  awk -v s="$stage" -v t="$t" -v n="$size" -v kb="$kb" -v c="${bestcpu[$stage]}" \
    'BEGIN { printf "%-10s %10.3f %10.3f %10.2f %10.1f %8.2f\n", s, t, t / (n / 1048576), c, kb / 1024, kb * 1024 / n }'
  stage_all=$(awk -v a="$stage_all" -v b="$t" 'BEGIN { print a + b }')
  cpu_all=$(awk -v a="$cpu_all" -v b="${bestcpu[$stage]}" 'BEGIN { print a + b }')
  case $stage in Tvr_A*) stage_a=$(awk -v a="$stage_a" -v b="$t" 'BEGIN { print a + b }') ;; esac
done
awk -v a="$stage_a" -v w="$wc_best" \
  'BEGIN { printf "stage A (Tvr_A1 to Tvr_A3): %.3f s; wc -w: %.3f s; ratio %.1f\n", a, w, (w > 0 ? a / w : 0) }'
awk -v a="$stage_all" -v w="$wc_best" \
  -v c="$cpu_all" 'BEGIN { printf "all stages run: %.3f s (processor %.2f s); wc -w: %.3f s; ratio %.1f\n", a, c, w, (w > 0 ? a / w : 0) }'

# The result files: every file of the corpus folder but the corpus itself.
results() { (cd "$work/corpus" && find . -type f ! -path ./corpus.txt | LC_ALL=C sort); }
# The files name their folder: the temporary folder is written as one
# fixed name of the same length, so that runs compare.
same_place() { LC_ALL=C sed "s|$work|/tmp/tmp.XXXXXXXXXX|g"; }
# The fingerprints of the index files ("&&_base/B_empreinte") mix the
# folder's path in: they differ from one temporary tree to another, so that
# file compares by the names it lists (the files fingerprinted are compared
# themselves).
comparable() { case $1 in */B_empreinte) cut -d' ' -f1 ;; *) cat ;; esac; }
if [ -n "${TAVELOR_BENCH_SAVE:-}" ]; then
  rm -rf "$TAVELOR_BENCH_SAVE" && mkdir -p "$TAVELOR_BENCH_SAVE"
  results | while read -r f; do
    mkdir -p "$TAVELOR_BENCH_SAVE/$(dirname "$f")"
    same_place < "$work/corpus/$f" > "$TAVELOR_BENCH_SAVE/$f"
  done
  echo "result files kept in $TAVELOR_BENCH_SAVE"
fi
status=0
[ -n "$failed" ] && status=1
if [ -n "${TAVELOR_BENCH_REF:-}" ]; then
  differ=0
  while read -r f; do
    if [ ! -f "$TAVELOR_BENCH_REF/$f" ]; then echo "result file not in the reference: $f"; differ=1
    elif ! same_place < "$work/corpus/$f" | comparable "$f" | cmp -s - <(comparable "$f" < "$TAVELOR_BENCH_REF/$f"); then echo "result file differs: $f"; differ=1; fi
  done < <(results)
  while read -r f; do
    [ -f "$work/corpus/$f" ] || { echo "result file missing: $f"; differ=1; }
  done < <(cd "$TAVELOR_BENCH_REF" && find . -type f | LC_ALL=C sort)
  if [ "$differ" = 0 ]; then echo "result files: byte-identical to $TAVELOR_BENCH_REF ($(results | wc -l) files)"
  else echo "result files: DIFFERENT from $TAVELOR_BENCH_REF"; status=1; fi
fi
exit $status
