#!/usr/bin/env bash
# Times the repeated segments (Tvr_D21 to Tvr_D24 together) on the bench
# corpus: the chain of bench/stages.sh runs up to Tvr_D1 on the French
# sample repeated to the size, then the four programs run twice on its
# results: with the standard plan (D21 = 0, the minimum count of a couple
# taken from the mean frequency of a word, high on a large corpus) and with
# D21 = 4 (up to 2000 retained couples). Release build in build/bench
# (TAVELOR_BENCH_BUILD to change).
#
#   bench/d2.sh [MB]          (default: 10 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
D2="Tvr_D21 Tvr_D22 Tvr_D23 Tvr_D24"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TMPDIR=$work TAVELOR_KEEP_BENCH=1 bench/stages.sh "$MB" Tvr_D1
tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
prog="$tree/base/Tvr/Prog"
analysis="$tree/corpus/&&_0/"
# shellcheck disable=SC2086
cmake --build "$BUILD" -j3 --target $D2 >/dev/null
for stage in $D2; do cp "$BUILD/base/Tvr/Prog/$stage" "$prog/"; done

for d21 in 0 4; do
  sed -i "s/^D2 .*/$(printf 'D2%4d' "$d21")/" "$prog/TVR_PAR"
  printf '\nD21 = %s\n%-10s %10s\n' "$d21" stage seconds
  total=0
  for stage in $D2; do
    start=$(date +%s.%N)
    (cd "$prog" && "./$stage" </dev/null >/dev/null 2>&1) || true
    end=$(date +%s.%N)
    head -c 10 "$prog/TVR_verif" | grep -q 'noproblem\$' || { echo "$stage failed:"; cat "$prog/TVR_verif"; exit 1; }
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    total=$(awk -v a="$total" -v b="$t" 'BEGIN { printf "%.3f", a + b }')
    printf '%-10s %10s\n' "$stage" "$t"
  done
  printf '%-10s %10s\n' D21-D24 "$total"
  for f in D2_DICBC D2_SR D2_SR.121 D2_SCM.121; do
    printf '%-12s %6s lines\n' "$f" "$(wc -l < "${analysis}$f")"
  done
done
