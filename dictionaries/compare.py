#!/usr/bin/python3
"""Compares how two dictionary sets read the same texts.

    /usr/bin/python3 dictionaries/compare.py [--old SET] [--new SET] [--top N]
                                             [--summary | --generation] [--out FILE]
                                             LANG [TEXT ...]

SET is a folder holding the 13 files of a set, or a git revision whose
dictionaries/LANG/ is read (by default --old HEAD, the committed set, and
--new dictionaries/LANG, the set a new generation wrote there).  Each text
(by default the counting text, the general prose and the tune part of the
hand-tagged text that the generator reads, and the corpora of the project)
is cut into forms as the first stage cuts them; among its N most frequent
forms (3000 by default; capitals and numbers aside) every form whose type,
key or reduced form differs between the sets is listed with its count,
grouped by kind:

  noun <-> verb        a noun, adjective or adverb key against a verb key
  tool <-> content     a tool word against a content form or an unknown one
  known <-> unknown    a form of the tables against one left to the reduction
  joined <-> split     two forms of one word (singular and plural, a verb's
                       forms) under one reduced form in one set, two in the other
  reduced form         the same kind of reading under another reduced form

then, for each set, the measures of its reading of the text (see
`measures`).  With --summary only the counts by kind and the measures are
written; with --generation they go at the end of GENERATION-LANG.txt.  Read
the whole report before committing a generation: a change is kept only with
its evidence.

With --judge the sets are judged instead on the readings a reader gave
(tvrgen/judge.py): each form read otherwise is weighed by its occurrences
in the measure part of the hand-tagged text, which the generator never
reads, or, where that part lacks it, by the reviewed tables; the script
says whether the new set reads more of those occurrences wrongly than the
old one, and exits with status 1 when it does: such a generation is not
committed.  --generation writes the verdict too.
"""
import argparse
import collections
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from tvrgen import general, judge, tvrset  # noqa: E402
from tvrgen.context import bases, split_words  # noqa: E402
from tvrgen.texts import CORPORA, held_out, project_path  # noqa: E402
from tvrgen.textmodel import Coder, corpus_counts, read_counts  # noqa: E402

TOOL_TYPES = "ow "            # tool words (types o, w and the y key's blank type)
VERB_KEYS = "VEP"
NOUN_KEYS = "NAB"
GENERATION_MARK = "Readings against the set before (dictionaries/compare.py --generation):"
KINDS = ["noun <-> verb", "tool <-> content", "known <-> unknown", "joined <-> split", "reduced form"]

def set_folder(spec, lang, tmp):
    """(folder holding the 13 files, label) of a folder, or of a git
    revision's dictionaries/LANG written out under tmp."""
    if os.path.isdir(spec):
        return spec, os.path.relpath(os.path.abspath(spec), ROOT)
    folder = os.path.join(tmp, spec.replace("/", "_"))
    os.makedirs(folder, exist_ok=True)
    for name in tvrset.SET_FILES:
        data = subprocess.run(["git", "-C", ROOT, "show", f"{spec}:dictionaries/{lang}/{name}"],
                              capture_output=True, check=True).stdout
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    rev = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", spec],
                         capture_output=True, text=True, check=True).stdout.strip()
    return folder, f"{spec} ({rev})"


def load_set(spec, lang, tmp):
    """A DictSet from a folder, or from a git revision's dictionaries/LANG."""
    folder, label = set_folder(spec, lang, tmp)
    return tvrset.DictSet(folder), label


def default_texts(lang, coder):
    """(label, counts) of the texts the generator reads and of the corpora of
    the project that are there."""
    out = []
    cache = os.path.join(HERE, ".cache", f"counts-{lang}.tsv")
    if os.path.exists(cache):
        out.append(("counting text", read_counts(cache)))
    prose = os.path.join(HERE, ".cache", f"prose-{lang}.tsv")
    if os.path.exists(prose) or (lang == "en" and os.path.isdir(general.FORTUNES)):
        # older prose (quotations, Jane Austen's novels): no longer read by
        # the generator, kept to see what a generation does to such text
        out.append(("general prose", general.prose_counts(prose, coder, lang)))
    out.append(("hand-tagged text (tune part)", treebank_counts(lang, "tune")))
    return out



def line_counts(coder, lines):
    """Form counts of a held-out text's lines."""
    cnt = collections.Counter()
    for ln in lines:
        cnt.update(coder.words(ln))
    return cnt


def treebank_counts(lang, part):
    """Form counts of a part of the hand-tagged text, as written (a
    contraction counts once, under its written form)."""
    cnt = collections.Counter()
    with open(os.path.join(HERE, "treebank", f"{lang}-{part}.txt"), encoding="utf-8") as f:
        for ln in f:
            if ln.startswith("#"):
                continue
            form, upos, _, ctx, n = ln.rstrip("\n").split("\t")
            if ctx != "P" and upos not in ("PUNCT", "PROPN", "NUM", "SYM", "X"):
                cnt[form] += int(n)
    return cnt


def frequent(counts, top):
    forms = [(n, f) for f, n in counts.items() if f and ord(f[0]) > 96]
    forms.sort(key=lambda x: (-x[0], x[1]))
    return dict((f, n) for n, f in forms[:top])


def family(t):
    """The kind of a reading: tool, noun (N A B), verb (V E P), unknown."""
    typ, key, _ = t
    if typ in TOOL_TYPES:
        return "tool"
    if typ == "a":
        return "unknown"
    if key in VERB_KEYS:
        return "verb"
    if key in NOUN_KEYS:
        return "noun"
    return "other"


def show(t):
    typ, key, red = t
    return f"{(key.strip() or typ)} {red.strip()}"


def compare(old, new, counts, every=None):
    """{kind: [(count, form, old reading, new reading)]} over the forms;
    two forms of one word joined or split over every form of the text
    (every, by default the forms), so that each form of a changed entry
    counts however rare."""
    every = every or counts
    forms = set(every)
    ro, rn = tvrset.reduce_dictionary(old, forms), tvrset.reduce_dictionary(new, forms)
    out = collections.defaultdict(list)
    for f, n in counts.items():
        a, b = ro[f], rn[f]
        if a == b or (a[0] == "a" and b[0] == "a"):
            continue
        fa, fb = family(a), family(b)
        if {fa, fb} == {"noun", "verb"}:
            kind = "noun <-> verb"
        elif "tool" in (fa, fb) and fa != fb:
            kind = "tool <-> content"
        elif "unknown" in (fa, fb):
            kind = "known <-> unknown"
        else:
            kind = "reduced form"
        out[kind].append((n, f, show(a), show(b)))
    # two forms under one reduced form in one set and under two in the other
    for label, r1, r2 in (("split", ro, rn), ("joined", rn, ro)):
        groups = collections.defaultdict(list)
        for f in every:
            if r1[f][0] in "mv":
                groups[r1[f][2]].append(f)
        for red, fs in groups.items():
            after = collections.defaultdict(list)
            for f in fs:
                after[r2[f][2] if r2[f][0] in "mv" else "?" + f].append(f)
            if len(after) < 2:
                continue
            parts = sorted(after.values(), key=lambda g: (-sum(every[x] for x in g), sorted(g)))
            n = sum(every[x] for g in parts[1:] for x in g)
            desc = " | ".join("/".join(sorted(g)) + " " + show(r2[g[0]]) for g in parts)
            out["joined <-> split"].append((n, red.strip(), f"{label}: {show(r1[fs[0]])}", desc))
    for k in out:
        out[k].sort(key=lambda x: (-x[0], x[1]))
    return out, ro, rn


def word_list(lang):
    """The words of the lists the generator reads (lemmas of the lexicon or
    of WordNet, infinitives of verbiste), or None where they are not
    installed."""
    words = set()
    if lang == "en":
        wn = "/usr/share/wordnet/"
        if not os.path.isdir(wn):
            return None
        for fn in ("noun", "verb", "adj", "adv"):
            with open(wn + "index." + fn) as f:
                words.update(ln.split()[0] for ln in f if not ln.startswith(" "))
        return words
    lex = os.path.join(HERE, ".cache", "grammalecte-fr-classic.tsv")
    vb = "/usr/share/verbiste-0.1/verbs-fr.xml"
    if not os.path.exists(lex) or not os.path.exists(vb):
        return None
    with open(lex, encoding="utf-8") as f:
        for ln in f:
            lemma = ln.split("\t")[1].replace("\u2019", "'")
            words.add(lemma)
            words.add(lemma.replace("œ", "oe"))
    import xml.etree.ElementTree as ET
    words.update(v.findtext("i") for v in ET.parse(vb).getroot())
    return words


def measures(lang, red, counts, words=None, top=None):
    """Figures of one set's reading of a text's frequent forms, in tokens:
    - split pairs: a form and its plural (f, f+s, f+x) one read as a noun,
      adjective or adverb, the other as a verb;
    - verb forms apart: an inflected form (English -s, -ed, -ing; French a
      participle's -e, -s, -es) read apart from its base while the base is
      read as a verb: another reduced form, or no verb key;
    - tool words analysed, among the forms of the tool-word lists of the
      other set too (given by the caller's reading of both);
    - unknown: content forms that no table recognises;
    - reduced forms no word: a content form whose reduced form, its "+"
      taken out, is no word of the lists the generator reads (when they
      are installed); a verb's second stem ("lèv+er") counts here;
    - split words: a form and one of its bases (`bases`: "dice" of
      "diced", "face" of "faces"), both content words of the tables, under
      two reduced forms: the tokens of the inflected form, and the pairs
      (forms met twice or more); and the pairs that the table of step A
      keeps apart, under two reduced forms or two keys.  Counted over
      every form given, where the other measures take the frequent ones."""
    fig = collections.Counter()
    split = split_words(lang, red, counts)
    fig["split words"] = sum(n for _, _, n in split)
    fig["split words (forms)"] = len(split)
    fig["split in step A (forms)"] = len(split_words(lang, red, counts, by_key=True))
    counts = frequent(counts, top) if top else counts
    fs = set(counts)
    seen_pairs = set()
    for f in fs:
        for g in (f + "s", f + "x"):
            if g in fs and (f, g) not in seen_pairs:
                seen_pairs.add((f, g))
                a, b = family(red[f]), family(red[g])
                if {a, b} == {"noun", "verb"}:
                    fig["split pairs"] += min(counts[f], counts[g])
                    fig["split pairs (forms)"] += 1
    for f in fs:
        if red[f][0] == "a" and not f.isdigit():
            fig["unknown"] += counts[f]
        if words is not None and red[f][0] in "mv" and family(red[f]) in ("noun", "verb"):
            if red[f][2].replace("+", "").strip() not in words:
                fig["reduced forms no word"] += counts[f]
        for base in bases(lang, f):
            if base in fs and family(red[base]) == "verb" and red[base][0] != "o":
                if not (family(red[f]) == "verb" and red[f][2] == red[base][2]):
                    fig["verb forms apart"] += counts[f]
                    fig["verb forms apart (forms)"] += 1
                break
    return fig


def write_report(w, old, oname, new, nname, texts, top, summary, lang):
    words = word_list(lang)
    w(f"Readings of set {lang}: {oname} -> {nname}; the {top} most frequent forms of each text"
      " (capitals and numbers aside)")
    for label, counts in texts:
        fr = frequent(counts, top)
        every = frequent(counts, len(counts))
        diff, ro, rn = compare(old, new, fr, every)
        w("")
        w(f"== {label}: {sum(fr.values())} tokens of {len(fr)} forms")
        w("  changes by kind (forms, tokens): " + "; ".join(
            f"{k} {len(diff.get(k, []))} ({sum(x[0] for x in diff.get(k, []))})" for k in KINDS))
        mo, mn = measures(lang, ro, every, words, top), measures(lang, rn, every, words, top)
        tools_o = {f for f in fr if ro[f][0] in TOOL_TYPES}
        tools_n = {f for f in fr if rn[f][0] in TOOL_TYPES}
        both = tools_o | tools_n
        mo["tool words analysed"] = sum(fr[f] for f in both if ro[f][0] not in TOOL_TYPES)
        mn["tool words analysed"] = sum(fr[f] for f in both if rn[f][0] not in TOOL_TYPES)
        w("  measures (tokens; old -> new): " + "; ".join(
            f"{k} {mo[k]} -> {mn[k]}" for k in ("split words", "split words (forms)", "split in step A (forms)", "split pairs",
                                                "verb forms apart", "unknown", "tool words analysed",
                                                "reduced forms no word")
            if words is not None or k != "reduced forms no word"))
        if not summary:
            so, sn = split_words(lang, ro, every), split_words(lang, rn, every)
            for what, r, sw, other in (("split by the old set only", ro, so, sn),
                                       ("split by the new set only", rn, sn, so)):
                sw = [x for x in sw if x not in other]
                w(f"  -- words {what} (forms met twice or more): {len(sw)}")
                for b, f, n in sw:
                    w(f"    {f:<24} {n:>7}  {show(r[f])}  beside  {b} {show(r[b])}")
        if summary:
            for k in KINDS:
                rows = diff.get(k, [])
                if rows:
                    w(f"  {k}, most frequent: " + ", ".join(
                        f"{f} ({n}) {a} -> {b}" if k != "joined <-> split" else f"{f} ({n}) {a} -> {b}"
                        for n, f, a, b in rows[:8]))
            continue
        for k in KINDS:
            rows = diff.get(k, [])
            if not rows:
                continue
            w(f"  -- {k}: {len(rows)}")
            for n, f, a, b in rows:
                w(f"    {f:<24} {n:>7}  {a}  ->  {b}")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("lang", choices=["fr", "en"])
    ap.add_argument("texts", nargs="*", help="text files (corpora of the system, starred lines skipped)")
    ap.add_argument("--old", default="HEAD")
    ap.add_argument("--new")
    ap.add_argument("--top", type=int, default=3000)
    ap.add_argument("--summary", action="store_true")
    ap.add_argument("--out")
    ap.add_argument("--judge", action="store_true",
                    help="judge the new set on hand-tagged readings; exit status 1 when it is refused")
    ap.add_argument("--tagged-only", action="store_true",
                    help="judge on the hand-tagged measure parts and the reviewed tables alone, no untagged text")
    ap.add_argument("--generation", action="store_true",
                    help="write the summary at the end of GENERATION-LANG.txt, in place of an earlier one")
    a = ap.parse_args(argv)
    if a.generation:
        a.summary = True
    with tempfile.TemporaryDirectory() as tmp:
        old, oname = load_set(a.old, a.lang, tmp)
        new, nname = load_set(a.new or os.path.join(HERE, a.lang), a.lang, tmp)
        coder = Coder(new.cod, new.locs)
        accepted, verdict = judge.judge(old, new, coder, a.lang, untagged=[] if a.tagged_only else None)
        if a.judge:
            text = f"Judge of set {a.lang}: {oname} -> {nname}\n" + "\n".join(verdict) + "\n"
            if a.out:
                with open(a.out, "w", encoding="utf-8") as f:
                    f.write(text)
            else:
                sys.stdout.write(text)
            return 0 if accepted else 1
        if a.texts:
            texts = [(p, corpus_counts(coder, p)) for p in a.texts]
        else:
            texts = default_texts(a.lang, coder)
            for name, text in held_out(a.lang):
                texts.append((name, line_counts(coder, text)))
            for rel in CORPORA[a.lang]:
                p = project_path(rel)
                if os.path.exists(p):
                    texts.append((rel, corpus_counts(coder, p)))
        lines = []
        write_report(lines.append, old, oname, new, nname, texts, a.top, a.summary, a.lang)
        lines.append("")
        lines.append("Judge of the readings against hand-tagged text (compare.py --judge):")
        if a.summary:
            # the verdict and its figures, without the list of forms
            lines.extend(ln for ln in verdict if not ln.startswith("    "))
        else:
            lines.extend(verdict)
    text = "\n".join(lines) + "\n"
    if a.generation:
        path = os.path.join(HERE, f"GENERATION-{a.lang}.txt")
        with open(path, encoding="utf-8") as f:
            kept = f.read().split(GENERATION_MARK)[0].rstrip("\n")
        with open(path, "w", encoding="utf-8") as f:
            f.write(kept + "\n\n" + GENERATION_MARK + "\n" + text)
        return 0 if accepted else 1
    if a.out:
        with open(a.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0 if accepted else 1


if __name__ == "__main__":
    sys.exit(main())
