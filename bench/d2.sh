#!/usr/bin/env bash
# Times the repeated segments (Tvr_D21 to Tvr_D24 together) on the bench
# corpus: stages A and B, Tvr_C1, Tvr_C2 and Tvr_D1 run first on the French
# sample repeated to the size. When the build has no Tvr_C1, Tvr_C2 or
# Tvr_D1, only stage A and Tvr_B1 run, and the classes of the u.c.e.
# ("C2_TUCE.") and the starred lines of the u.c.i. ("D1_let.") are made here
# from "B1_tuce" (six classes in turn over the u.c.i., every seventh u.c.i.
# without class). Release build in build/bench (TAVELOR_BENCH_BUILD
# to change). The chain is timed twice: with the standard plan (D21 = 0, the
# minimum count of a couple taken from the mean frequency of a word, high on
# a large corpus) and with D21 = 4 (up to 2000 retained couples).
#
#   bench/d2.sh [MB]          (default: 10 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
MB=${1:-10}
BUILD=${TAVELOR_BENCH_BUILD:-build/bench}
UPSTREAM="Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_B1"
D2="Tvr_D21 Tvr_D22 Tvr_D23 Tvr_D24"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_TESTS=OFF >/dev/null
REAL="Tvr_B2 Tvr_B3 Tvr_C1 Tvr_C2 Tvr_D1"
targets=$(cmake --build "$BUILD" --target help)
for t in $REAL; do
  if ! grep -q "^$t:" <<<"$targets"; then REAL=""; break; fi
done
UPSTREAM="$UPSTREAM $REAL"
# shellcheck disable=SC2086
cmake --build "$BUILD" -j3 --target dictionaries $UPSTREAM $D2 >/dev/null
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
analysis="${corpus}&&_0/"
mkdir -p "$prog" "$analysis" "${corpus}&&_base"
cp -r "$BIN/Tvr" "$prog/"

target=$((MB * 1024 * 1024))
: > "${corpus}corpus.txt"
while [ "$(stat -c %s "${corpus}corpus.txt")" -lt "$target" ]; do cat "$SAMPLE" >> "${corpus}corpus.txt"; done
truncate -s "$target" "${corpus}corpus.txt"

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
printf 'noproblem$\r\n' > "$prog/TVR_verif"

run() {
  cp "$BIN/$1" "$prog/"
  (cd "$prog" && "./$1" </dev/null >/dev/null 2>&1) || true
  if ! head -c 10 "$prog/TVR_verif" | grep -q 'noproblem\$'; then
    echo "$1 failed:"; cat "$prog/TVR_verif"; exit 1
  fi
}
for stage in $UPSTREAM; do run "$stage"; done

if [ -z "$REAL" ]; then
# "C2_TUCE.121": the head, then one record per u.c.e. of "B1_tuce" with its
# class of origin equal to its new class.
awk 'BEGIN { n = 0 }
  { uce = substr($0, 1, 5) + 0; ord = substr($0, 6, 5) + 0; num = substr($0, 11, 8) + 0
    c = (ord % 7 == 0) ? 0 : (ord % 6) + 1
    line[++n] = sprintf("%5d%8d%4d%4d%4d%5d%5d%5d%5d%5d%5d%5d%5d\r", uce, num, ord, c, c, 3, 1, 1, 1, 1, 1, 1, 1) }
  END { printf "%12d%12d%12d\r\nABCDEF\r\n", 6, n, n * 6
        for (k = 0; k <= 6; k++) printf "%8d", n; printf "\r\n"
        for (i = 1; i <= n; i++) print line[i] }' "${analysis}B1_tuce" > "${analysis}C2_TUCE.121"
# "D1_let.121": one line per u.c.i., its first u.c.e. and its starred line.
awk '{ ord = substr($0, 6, 5) + 0
  if (ord != last) { printf "%4d *%-8s *src_%d\r\n", substr($0, 1, 5) + 0, ord, ord; last = ord } }' \
  "${analysis}B1_tuce" > "${analysis}D1_let.121"
fi

size=$(stat -c %s "${corpus}corpus.txt")
printf 'corpus: %s bytes (%s), %s u.c.e., classes %s\n' "$size" "$SAMPLE" "$(wc -l < "${analysis}B1_tuce")" \
  "$([ -n "$REAL" ] && echo "of Tvr_C2" || echo "made from B1_tuce")"
for stage in $D2; do cp "$BIN/$stage" "$prog/"; done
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
