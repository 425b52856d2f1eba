#!/usr/bin/python3
"""Tries weight schemes for the French suffix list (TVR_SU) on sample text.

    /usr/bin/python3 dictionaries/tune_su.py

Each scheme rewrites the weights of hand/fr/su.txt; the forms that no table
recognises in the counting text and in the sample corpus go through the
REDUC/CONTRAC model, and the merges are judged against the lemmas of the
lexicon: right pairs (two forms of one lemma under one stem), wrong pairs,
and the share of the possible same-lemma pairs found.  The same is done on
the whole vocabulary of the counting text as if no table knew it, which
gives many more known words to judge the list on.
"""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from tvrgen import tvrset  # noqa: E402
from tvrgen.french import load_lexicon  # noqa: E402
from tvrgen.textmodel import Coder, cached_counts, corpus_counts  # noqa: E402
import quality  # noqa: E402


def scheme_lines(lines, fn):
    out = []
    for ln in lines:
        f = ln.ljust(20)
        text = f[6:20].strip()
        if text and text != "..." and "." in text:
            end = text.split(".", 1)[1]
            w = fn(int(f[4]), end)
            ln = f"{ln[:4]}{w}{ln[5:]}"
        out.append(ln)
    return out


INFLECTIONS = {"ent", "ons", "ais", "ait", "ant", "ées", "ier", "ère", "eux", "ale", "aux", "ifs",
               "ire", "ise", "ien", "aie", "era", "ira", "ants", "ante", "euse", "aire", "erai",
               "ière", "iers", "ales", "ieux", "ives", "ures", "iens", "ères", "aient", "ient",
               "irai", "eras", "iras", "ites", "antes", "euses", "aires", "ières", "eront",
               "erait", "erais", "erons", "ienne", "iennes", "eraient", "issant", "issent",
               "issions", "aine", "ain", "erion", "eraien", "issemen"}

SCHEMES = {
    "as committed (1 for the endings that are often none, 3 the others)": lambda w, e: w,
    "all 2": lambda w, e: 2,
    "all 3 (every match long)": lambda w, e: 3,
    "all 1": lambda w, e: 1,
    "one-letter endings 0, others as hand": lambda w, e: 0 if len(e) == 1 else w,
    "endings of 4 letters and more 3, others 2": lambda w, e: 3 if len(e) >= 4 else 2,
    "first hand choice (1 weak, 2 inflections, 3 derivations)":
        lambda w, e: w if w == 1 else (3 if len(e) >= 3 and e not in INFLECTIONS else 2),
    "all 3, one-letter endings 2": lambda w, e: 2 if len(e) == 1 else 3,
}


def main():
    ds = tvrset.DictSet(os.path.join(HERE, "fr"))
    coder = Coder(ds.cod, ds.locs)
    freq = cached_counts(os.path.join(HERE, ".cache", "counts-fr.tsv"), coder, [], "fr")
    sample = corpus_counts(coder, quality.SAMPLE)
    lemma_of = collections.defaultdict(set)
    for form, lemma, tags in load_lexicon(os.path.join(HERE, ".cache", "grammalecte-fr-classic.tsv")):
        lemma_of[form].add(lemma)
    base = [ln for ln in tvrset.read_lines(os.path.join(HERE, "fr", "Tvr_su"))]
    for name, fn in SCHEMES.items():
        ds.su1, ds.su2 = tvrset.read_su(scheme_lines(base, fn))
        print(name)
        for label, counts in (("counting text", freq), ("sample corpus", sample)):
            red = tvrset.reduce_dictionary(ds, set(counts))
            quality.reduction_quality(print, red, counts, lemma_of, label)
        # the whole vocabulary of the counting text as if no table knew it:
        # many more known words to judge the suffix list on
        words = tvrset.stable_sort([f for f in freq if f and ord(f[0]) > 96],
                                   lambda x: tvrset.collate_key(x, 32))
        red = tvrset.reduc_forms(words, ds.su1, ds.su2)
        allred = {f: ("a", " ", red[f]) for f in words}
        quality.reduction_quality(print, allred, {f: 1 for f in words}, lemma_of,
                                  "whole vocabulary of the counting text, no table")


if __name__ == "__main__":
    main()
