#!/usr/bin/env bash
# Times the stage programs, one after another in run order, on a corpus of
# a given size made of the French sample corpus repeated (shared/corpora,
# else tests/fixtures). Prints the time of each stage and its time per MB.
#
#   bench/stages.sh [MB] [LAST_STAGE]      (default: 10 MB, every built stage)
#   TAVELOR_BENCH_VARIED=1 bench/stages.sh 10 Tvr_A23   (a corpus of many more forms)
#
# The chain runs in a temporary installation tree with the build's active
# dictionary set and the standard plan; it stops at the first stage that is
# not built or that fails (its status is shown). Release build in
# build/bench (TAVELOR_BENCH_BUILD to change).
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
LAST=${2:-}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j3 >/dev/null
BIN="$BUILD/base/Tvr/Prog"

SAMPLE=""
for f in ../shared/corpora/debian-docs-fr.txt /work/shared/corpora/debian-docs-fr.txt \
         tests/fixtures/sample-fr/corpus_fr.txt; do
  if [ -f "$f" ]; then SAMPLE=$f; break; fi
done
[ -n "$SAMPLE" ] || { echo "no sample corpus found" >&2; exit 1; }

work=$(mktemp -d)
[ -n "${TAVELOR_KEEP_BENCH:-}" ] || trap 'rm -rf "$work"' EXIT
prog="$work/base/Tvr/Prog"
corpus="$work/corpus/"
mkdir -p "$prog" "${corpus}&&_0" "${corpus}&&_base"
cp -r "$BIN/Tvr" "$prog/"

# The corpus: the sample repeated until it reaches the size.
target=$((MB * 1024 * 1024))
: > "${corpus}corpus.txt"
# TAVELOR_BENCH_VARIED=1: every other longer word of each copy gets a random
# ending, so that the dictionary fills up (49999 forms) and the reduction to
# stems meets large groups, the worst case of operation A2.
copy=0
while [ "$(stat -c %s "${corpus}corpus.txt")" -lt "$target" ]; do
  if [ -n "${TAVELOR_BENCH_VARIED:-}" ]; then
    copy=$((copy + 1))
    awk -v seed="$copy" 'BEGIN { srand(seed); n = split("s e es er ait ons ez ant ement ion eur ique isme able al aux if ive", e, " ") }
      !/^\*\*\*\*/ { for (i = 1; i <= NF; i++) if (length($i) > 3 && $i ~ /^[a-z]+$/ && rand() < 0.5)
        $i = substr($i, 1, 3 + int(rand() * (length($i) - 2))) e[1 + int(rand() * n)] }
      { print }' "$SAMPLE" >> "${corpus}corpus.txt"
  else
    cat "$SAMPLE" >> "${corpus}corpus.txt"
  fi
done
truncate -s "$target" "${corpus}corpus.txt"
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

STAGES="Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_B1 Tvr_B2 Tvr_B3 Tvr_C1 Tvr_C2 Tvr_C3
        Tvr_D1 Tvr_D21 Tvr_D22 Tvr_D23 Tvr_D24 Tvr_D3 Tvr_Index Tvr_D4 Tvr_D5 Tvr_Fin"
printf 'corpus: %s bytes (%s)\n' "$size" "$SAMPLE"
printf '%-10s %10s %10s\n' stage seconds s/MB
for stage in $STAGES; do
  if [ ! -x "$BIN/$stage" ]; then
    echo "$stage: not built, the chain stops here"
    break
  fi
  cp "$BIN/$stage" "$prog/"
  start=$(date +%s.%N)
  (cd "$prog" && "./$stage" </dev/null >/dev/null 2>&1) || true
  end=$(date +%s.%N)
  awk -v s="$stage" -v a="$start" -v b="$end" -v n="$size" \
    'BEGIN { t = b - a; printf "%-10s %10.2f %10.3f\n", s, t, t / (n / 1048576) }'
  if [ "$stage" != Tvr_Fin ] && ! head -c 10 "$prog/TVR_verif" 2>/dev/null | grep -q 'noproblem\$'; then
    echo "$stage failed:"; cat "$prog/TVR_verif" 2>/dev/null || true
    break
  fi
  [ "$stage" = "$LAST" ] && break
done
