# The bench corpus, shared by bench/stages.sh and bench/plan.sh (sourced):
# the French sample corpus (shared/corpora, else tests/fixtures) repeated
# until the file reaches the size, then cut to it.
#
#   make_bench_corpus FILE MB
#   TAVELOR_BENCH_SHUFFLED=1     each copy of the sample takes its texts (the
#                                initial units, each with its starred line) in
#                                another order, drawn from the copy's number:
#                                real text throughout, with no stretch of the
#                                corpus repeated at a fixed period
#   TAVELOR_BENCH_CORPUS=FILE    a corpus of one's own (a real text), copied
#                                whole: MB and the options above are ignored
#   TAVELOR_BENCH_VARIED=1       every other longer word of each copy gets a
#                                random ending, so that the dictionary fills up
#                                (49999 forms) and the reduction to stems meets
#                                large groups, the worst case of operation A2
#   TAVELOR_BENCH_VOCABULARY=0.3 (varied corpus: share of longer words given
#                                an ending, default 0.5)
# Sets SAMPLE to the sample used.
make_bench_corpus() {
  local file=$1 mb=$2 f copy=0
  SAMPLE=""
  if [ -n "${TAVELOR_BENCH_CORPUS:-}" ]; then
    [ -f "$TAVELOR_BENCH_CORPUS" ] || { echo "no corpus $TAVELOR_BENCH_CORPUS" >&2; return 1; }
    SAMPLE=$TAVELOR_BENCH_CORPUS
    cp "$SAMPLE" "$file"
    return 0
  fi
  for f in ../shared/corpora/debian-docs-fr.txt /work/shared/corpora/debian-docs-fr.txt \
           tests/fixtures/sample-fr/corpus_fr.txt; do
    if [ -f "$f" ]; then SAMPLE=$f; break; fi
  done
  [ -n "$SAMPLE" ] || { echo "no sample corpus found" >&2; return 1; }
  local target=$((mb * 1024 * 1024))
  : > "$file"
  while [ "$(stat -c %s "$file")" -lt "$target" ]; do
    if [ -n "${TAVELOR_BENCH_VARIED:-}" ]; then
      copy=$((copy + 1))
      awk -v seed="$copy" -v share="${TAVELOR_BENCH_VOCABULARY:-0.5}" 'BEGIN { srand(seed); n = split("s e es er ait ons ez ant ement ion eur ique isme able al aux if ive", e, " ") }
        !/^\*\*\*\*/ { for (i = 1; i <= NF; i++) if (length($i) > 3 && $i ~ /^[a-z]+$/ && rand() < share)
          $i = substr($i, 1, 3 + int(rand() * (length($i) - 2))) e[1 + int(rand() * n)] }
        { print }' "$SAMPLE" >> "$file"
    elif [ -n "${TAVELOR_BENCH_SHUFFLED:-}" ]; then
      copy=$((copy + 1))
      awk -v seed="$copy" '/^\*\*\*\*/ { n++ } { text[n] = text[n] $0 "\n" }
        END { srand(seed); for (i = 0; i <= n; i++) order[i] = i
              for (i = n; i > 0; i--) { j = int(rand() * (i + 1)); t = order[i]; order[i] = order[j]; order[j] = t }
              for (i = 0; i <= n; i++) printf "%s", text[order[i]] }' "$SAMPLE" >> "$file"
    else
      cat "$SAMPLE" >> "$file"
    fi
  done
  truncate -s "$target" "$file"
}
