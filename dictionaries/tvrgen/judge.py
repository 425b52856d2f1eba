"""Judges a set's readings against hand-tagged text: is a form, in this
occurrence, read as the word and the category a reader tagged?

A reading is the stage's (type, key, reduced form).  It is right for a
tagged occurrence when:
  - a tool word (determiner, pronoun, preposition, conjunction, particle,
    interjection, a contraction such as "du") is a tool word of the set;
  - a verb (VERB, AUX) has a verb key (V, E, P) and its reduced form, the
    "+" taken out, is the tagged lemma;
  - a noun, an adjective or an adverb has a key N, A or B and the tagged
    lemma; an adverb or an adjective of grammar ("plus", "autre") may also
    be a tool word of the set;
  - a proper noun keeps its own form (or its lemma), under no verb key: a
    name reduced to a common word ("paris" to "pari+") is wrong.
Numbers, signs and foreign words are not judged.

The judge of a generation weighs each form whose reading changed by its
occurrences in the measure part of the hand-tagged text, which the
generator never reads; the forms that part lacks are weighed by the
reviewed tables of dictionaries/tests (the reading a reader gave the form in
its text, with its count there).  A generation that reads more of those
occurrences wrongly than the set before is refused, and so is one that
breaks a reviewed line the set before kept (the test of the sets fails).
"""
import collections
import os

from . import tvrset
from .treebank import Usage

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL_TYPES = "ow "
VERB_KEYS = "VEP"
NOUN_KEYS = "NAB"
TOOL_UPOS = ("DET", "PRON", "ADP", "CCONJ", "SCONJ", "PART", "INTJ", "CONTR")
CONTENT_UPOS = ("NOUN", "ADJ", "ADV", "VERB", "AUX", "PROPN")


def _plain(s):
    return s.replace("+", "").replace("\u2019", "'").strip()


def right(reading, upos, lemma, form):
    """Whether the reading is right for an occurrence tagged (upos, lemma);
    None when such an occurrence is not judged."""
    typ, key, red = reading
    red = _plain(red)
    lemma = _plain(lemma.lower())
    if upos in TOOL_UPOS:
        return typ in TOOL_TYPES
    if upos not in CONTENT_UPOS:
        return None
    if upos == "PROPN":
        return key not in VERB_KEYS and red in (lemma, _plain(form))
    if typ in TOOL_TYPES:
        return upos in ("ADV", "ADJ")
    if upos in ("VERB", "AUX"):
        return key in VERB_KEYS and red == lemma
    return key in NOUN_KEYS and red == lemma


def tagged_words(coder, lang, part):
    """Counter of (form, upos, lemma) over the written words of a part of
    the hand-tagged text that the stages keep as one form (the parts of a
    contraction aside, as the stages see only its written form)."""
    words = collections.Counter()
    for form, upos, lemma, ctx, n in Usage(lang, part).rows:
        if ctx == "P":
            continue
        ws = coder.words(form)
        if len(ws) == 1:
            words[(ws[0], upos, lemma)] += n
    return words


def share_right(ds, words, red=None):
    """(right, judged) tokens of the tagged words, and the same by part of
    speech: {upos: (right, judged)}."""
    if red is None:
        red = tvrset.reduce_dictionary(ds, {f for f, _, _ in words})
    by = collections.defaultdict(lambda: [0, 0])
    for (f, upos, lemma), n in words.items():
        ok = right(red[f], upos, lemma, f)
        if ok is None:
            continue
        by[upos][1] += n
        by[upos][0] += n * ok
    tot = [sum(v[0] for v in by.values()), sum(v[1] for v in by.values())]
    return tuple(tot), {u: tuple(v) for u, v in by.items()}


def read_reviewed(lang):
    """[(table, form, key, lemma, count)] of dictionaries/tests/reviewed-LANG.txt."""
    table = "counting text"
    out = []
    with open(os.path.join(HERE, "tests", f"reviewed-{lang}.txt"), encoding="utf-8") as f:
        for ln in f:
            if ln.startswith("== "):
                table = ln[3:].strip()
            elif ln.strip() and not ln.startswith("#"):
                cols = ln.rstrip("\n").split("\t")
                out.append((table, cols[0], cols[1], cols[2], int(cols[3]) if len(cols) > 3 else 1))
    return out


def reviewed_right(reading, key, lemma):
    """The reviewed tables' rule: the reduced form is the lemma, a verb has
    its key, a noun, adjective or adverb any of N, A, B."""
    k = reading[1]
    return _plain(reading[2]) == lemma and (k == key or (key in NOUN_KEYS and k in NOUN_KEYS))


def show(t):
    typ, key, red = t
    return f"{(key.strip() or typ)} {red.strip()}"


def judge(old, new, coder, lang):
    """The verdict on the new set against the old one: (accepted, lines)."""
    lines = []
    w = lines.append
    words = tagged_words(coder, lang, "measure")
    forms = {f for f, _, _ in words}
    ro, rn = tvrset.reduce_dictionary(old, forms), tvrset.reduce_dictionary(new, forms)
    (ok_o, tot), by_o = share_right(old, words, ro)
    (ok_n, _), by_n = share_right(new, words, rn)
    w(f"Tagged tokens read right (reading and category), measure part: {ok_o} of {tot} = "
      f"{100.0 * ok_o / tot:.2f} % -> {ok_n} = {100.0 * ok_n / tot:.2f} %")
    w("  by part of speech (old -> new): " + "; ".join(
        f"{u} {by_o[u][0]} -> {by_n[u][0]} of {by_o[u][1]}" for u in sorted(by_o)))
    # each changed form, weighed by its tagged occurrences
    changed = collections.defaultdict(lambda: [0, 0, 0, []])   # form -> occurrences, old right, new right
    for (f, upos, lemma), n in words.items():
        if ro[f] == rn[f]:
            continue
        a, b = right(ro[f], upos, lemma, f), right(rn[f], upos, lemma, f)
        if a is None:
            continue
        c = changed[f]
        c[0] += n
        c[1] += n * a
        c[2] += n * b
        c[3].append(f"{upos.lower()} {lemma} {n}")
    occ = sum(c[0] for c in changed.values())
    wrong_o = occ - sum(c[1] for c in changed.values())
    wrong_n = occ - sum(c[2] for c in changed.values())
    w(f"Forms read otherwise and met in the measure part: {len(changed)}, {occ} occurrences;"
      f" read wrongly: {wrong_o} by the old set, {wrong_n} by the new one")
    rows = sorted(changed.items(), key=lambda kv: (-abs(kv[1][2] - kv[1][1]), -kv[1][0], kv[0]))
    for f, (n, a, b, tags) in rows:
        mark = "better" if b > a else "worse" if b < a else "same"
        w(f"    {f:<22} {n:>5}  {show(ro[f])} ({a} right) -> {show(rn[f])} ({b} right)  {mark};"
          f" tagged: {', '.join(sorted(tags, key=lambda t: -int(t.split()[-1])))}")
    # forms the measure part lacks: the reviewed tables
    r_occ = r_wo = r_wn = 0
    r_rows, broken = [], []
    for table, f, key, lemma, n in read_reviewed(lang):
        a, b = old.chain(f), new.chain(f)
        if a == b:
            continue
        x, y = reviewed_right(a, key, lemma), reviewed_right(b, key, lemma)
        if x and not y:
            # a reviewed line the set before kept: the test of the sets fails
            broken.append(f"{f} {show(b)} (reviewed {key} {lemma}, {table})")
        if f in forms:
            continue
        r_occ += n
        r_wo += n * (not x)
        r_wn += n * (not y)
        r_rows.append(f"    {f:<22} {n:>5}  {show(a)} -> {show(b)}  (reviewed {key} {lemma}, {table})")
    w(f"Forms read otherwise that the measure part lacks, in the reviewed tables: {len(r_rows)},"
      f" {r_occ} occurrences; read wrongly: {r_wo} by the old set, {r_wn} by the new one")
    lines.extend(r_rows)
    if broken:
        w("Reviewed lines the new set breaks: " + ", ".join(broken))
    accepted = wrong_n <= wrong_o and r_wn <= r_wo and not broken
    w("Verdict: " + ("accepted" if accepted else
                     "REFUSED: the new set reads more occurrences wrongly than the set before; do not commit it"))
    return accepted, lines
