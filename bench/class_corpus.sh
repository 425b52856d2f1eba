#!/usr/bin/env bash
# Writes a corpus of many short texts that falls into a few large classes:
# each text belongs to one theme and is made of sentences whose full words
# come from that theme's vocabulary only (words of the French sample,
# shared/corpora else tests/fixtures, dealt out to the themes), joined by
# the same tool words in every theme. Each text carries three starred
# words: one that every text has, its theme, and a group number that does
# not depend on the theme. With the defaults (1,500 texts, 5 themes) the
# standard plan gives five classes of about 1,570 u.c.e. whose analysed
# words no two classes share: the eigenvalues of the correspondence
# analysis are then 1 or nearly, and the starred words (the first one's
# profile is the mean profile itself) are the supplementary rows whose
# figures show whether the factors were kept apart from the trivial axis.
#
#   bench/class_corpus.sh FILE [TEXTS] [THEMES] [SENTENCES]
#                                 (default: 1500 texts, 5 themes, 12 sentences)
#   TAVELOR_CLASS_CORPUS_SEED=7   (another draw of the words)
#
# Then: build/bin/tavelor-batch --base build/base -- FILE
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:?usage: bench/class_corpus.sh FILE [TEXTS] [THEMES] [SENTENCES]}
TEXTS=${2:-1500}
THEMES=${3:-5}
SENTENCES=${4:-12}
SAMPLE=""
for f in ../shared/corpora/debian-docs-fr.txt /work/shared/corpora/debian-docs-fr.txt \
         tests/fixtures/sample-fr/corpus_fr.txt; do
  if [ -f "$f" ]; then SAMPLE=$f; break; fi
done
[ -n "$SAMPLE" ] || { echo "no sample corpus found" >&2; exit 1; }
LC_ALL=C awk -v texts="$TEXTS" -v themes="$THEMES" -v sentences="$SENTENCES" \
    -v seed="${TAVELOR_CLASS_CORPUS_SEED:-1}" '
  # The words of the sample: lower-case letters only, 6 to 14 of them; each
  # new word goes to the next theme in turn, 120 words a theme. Words that
  # begin alike go to one theme: the reduction to stems never joins words
  # of two themes.
  !/^\*\*\*\*/ {
    for (i = 1; i <= NF; i++) {
      w = $i
      if (w !~ /^[a-z]+$/ || length(w) < 6 || length(w) > 14 || (w in seen)) continue
      seen[w] = 1
      stem = substr(w, 1, 5)
      if (!(stem in owner)) owner[stem] = n++ % themes
      t = owner[stem]
      if (size[t] < 120) vocab[t, size[t]++] = w
    }
  }
  END {
    for (t = 0; t < themes; t++)
      if (size[t] < 120) { print "the sample has too few words" > "/dev/stderr"; exit 1 }
    ntool = split("le la les de des du un une et est pour dans sur par avec que qui ne pas plus", tool, " ")
    srand(seed)
    for (x = 0; x < texts; x++) {
      t = x % themes
      printf "**** *enq_1 *theme_%d *grp_%d\n", t + 1, 1 + int(x / themes) % 4
      line = ""
      for (s = 0; s < sentences; s++) {
        # The first words of the vocabulary are the most frequent.
        words = 10 + int(rand() * 8)
        for (k = 0; k < words; k++) {
          w = rand() < 0.35 ? tool[1 + int(rand() * ntool)] : vocab[t, int(120 * rand() * rand())]
          line = line (k == 0 ? "" : " ") w
        }
        line = line ". "
        if (length(line) > 900) { print line; line = "" }
      }
      if (line != "") print line
    }
  }' "$SAMPLE" > "$OUT"
