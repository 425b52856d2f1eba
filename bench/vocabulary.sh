#!/usr/bin/env bash
# Times the programs of operation A2 (Tvr_A21, Tvr_A22, Tvr_A23) on 10 MB
# corpora of four vocabulary sizes: the bench corpus, then the varied corpus
# with 10 %, 25 % and 50 % of its longer words given an ending. Each line
# gives the number of forms of the dictionary and the times, so that their
# growth with the vocabulary shows.
#
#   bench/vocabulary.sh            (TAVELOR_BENCH_RUNS, default 5, as in bench/stages.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVELOR_BENCH_RUNS=${TAVELOR_BENCH_RUNS:-5}
printf '%-10s %8s %10s %10s %10s\n' corpus forms Tvr_A21 Tvr_A22 Tvr_A23
for share in "" 0.1 0.25 0.5; do
  if [ -z "$share" ]; then
    out=$(env -u TAVELOR_BENCH_VARIED bench/stages.sh 10 Tvr_A3)
  else
    out=$(TAVELOR_BENCH_VARIED=1 TAVELOR_BENCH_VOCABULARY=$share bench/stages.sh 10 Tvr_A3)
  fi
  forms=$(sed -n 's/^forms in the dictionary: //p' <<<"$out")
  time_of() { awk -v s="$1" '$1 == s { print $2 }' <<<"$out"; }
  printf '%-10s %8s %10s %10s %10s\n' "${share:-bench}" "$forms" \
    "$(time_of Tvr_A21)" "$(time_of Tvr_A22)" "$(time_of Tvr_A23)"
done
