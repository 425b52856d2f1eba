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

The judge of a generation reads each measure part of the hand-tagged text
(one a treebank, which the generator never reads) with both sets: every
form whose reading changed is weighed by all its tagged occurrences there,
so that each form a changed entry reads (its -ing, -ed, -s, plural and
feminine forms) counts; the forms no part holds are weighed by the reviewed
tables of dictionaries/tests (the reading a reader gave the form in its
text, with its count there).  A generation is refused when, in any one
measure part, it reads more tagged occurrences wrongly or leaves more
tokens unknown than the set before (a gain elsewhere pays for no loss), and
when it breaks a reviewed line the set before kept (the test of the sets
fails).
"""
import collections
import os

from . import context
from . import texts
from . import tvrset
from . import treebank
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


UNKNOWN_UPOS = TOOL_UPOS + ("NOUN", "ADJ", "ADV", "VERB", "AUX")


def unknown_tokens(words, red):
    """Tokens of the tagged words (names, numbers and signs aside) that no
    table of the set knows: the forms left to the reduction."""
    return sum(n for (f, upos, _), n in words.items() if upos in UNKNOWN_UPOS and red[f][0] == "a")


def entry_of(reading):
    """The entry a reading comes from: its key and reduced form."""
    return f"{reading[1].strip() or reading[0]} {reading[2].strip()}"


class PartVerdict:
    """The figures of one measure part for the set before (o) and the new
    one (n): tagged tokens judged, read wrongly, left unknown; the forms
    read otherwise, grouped by the entries that read them."""

    def __init__(self, name, files, old, new, coder, lang):
        self.name, self.files = name, files
        words = tagged_words(coder, lang, name)
        self.words = words
        forms = {f for f, _, _ in words}
        ro, rn = tvrset.reduce_dictionary(old, forms), tvrset.reduce_dictionary(new, forms)
        (ok_o, self.judged), self.by_o = share_right(old, words, ro)
        (ok_n, _), self.by_n = share_right(new, words, rn)
        self.wrong = (self.judged - ok_o, self.judged - ok_n)
        self.unknown = (unknown_tokens(words, ro), unknown_tokens(words, rn))
        self.tokens = sum(n for (_, upos, _), n in words.items() if upos in UNKNOWN_UPOS)
        self.ro, self.rn = ro, rn
        # the forms a set knows and the other does not, with their tokens
        self.lost, self.won = collections.Counter(), collections.Counter()
        for (f, upos, _), n in words.items():
            if upos in UNKNOWN_UPOS and (ro[f][0] == "a") != (rn[f][0] == "a"):
                (self.lost if rn[f][0] == "a" else self.won)[f] += n
        # every form read otherwise, weighed by all its tagged occurrences:
        # the -ing, -ed, -s, plural and feminine forms of a changed entry
        # each count, as each is read through that entry
        self.changed = collections.defaultdict(lambda: [0, 0, 0, []])
        for (f, upos, lemma), n in words.items():
            if ro[f] == rn[f]:
                continue
            a, b = right(ro[f], upos, lemma, f), right(rn[f], upos, lemma, f)
            if a is None:
                continue
            c = self.changed[f]
            c[0] += n
            c[1] += n * a
            c[2] += n * b
            c[3].append(f"{upos.lower()} {lemma} {n}")

    def worse(self):
        """The reasons this part refuses the new set (empty when it does not)."""
        out = []
        if self.wrong[1] > self.wrong[0]:
            out.append(f"{self.wrong[1] - self.wrong[0]} more tagged occurrences read wrongly")
        if self.unknown[1] > self.unknown[0]:
            out.append(f"{self.unknown[1] - self.unknown[0]} more tokens unknown")
        elif self.lost:
            # a word lost is refused even where others are won
            out.append(f"{len(self.lost)} forms the set before knew are unknown ("
                       + ", ".join(f for f, _ in self.lost.most_common(8)) + ")")
        return out

    def summary(self):
        wo, wn = self.wrong
        uo, un = self.unknown
        return (f"{self.name[len('measure-'):]:<13} judged {self.judged:>6}; read wrongly {wo:>5} -> {wn:>5}"
                f" ({wn - wo:+d}); unknown {uo:>5} -> {un:>5} ({un - uo:+d}) of {self.tokens} tokens"
                + (f"; WORSE: {', '.join(self.worse())}" if self.worse() else ""))

    def rows(self):
        """The changed forms grouped by the entry that reads them in the new
        set, the entries from the largest loss of right readings."""
        groups = collections.defaultdict(list)
        for f, c in self.changed.items():
            groups[entry_of(self.rn[f])].append(f)
        out = []
        def net(fs):
            return sum(self.changed[f][2] - self.changed[f][1] for f in fs)
        for entry, fs in sorted(groups.items(), key=lambda kv: (net(kv[1]), kv[0])):
            occ = sum(self.changed[f][0] for f in fs)
            out.append(f"    {entry}: {occ} occurrences, right {sum(self.changed[f][1] for f in fs)}"
                       f" -> {sum(self.changed[f][2] for f in fs)}")
            for f in sorted(fs, key=lambda f: (-self.changed[f][0], f)):
                n, a, b, tags = self.changed[f]
                mark = "better" if b > a else "worse" if b < a else "same"
                out.append(f"      {f:<22} {n:>5}  {show(self.ro[f])} ({a} right) -> {show(self.rn[f])}"
                           f" ({b} right)  {mark}; tagged: "
                           + ", ".join(sorted(tags, key=lambda t: -int(t.split()[-1]))))
        return out


STRICT_KEYS = {"NOUN": "N", "ADJ": "A", "ADV": "B"}


def strict_right(reading, upos, lemma, form):
    """`right`, and a noun read as a noun, an adjective as an adjective, an
    adverb as an adverb (the key the analysis counts it under)."""
    ok = right(reading, upos, lemma, form)
    if ok and upos in STRICT_KEYS and reading[0] not in TOOL_TYPES:
        return reading[1] == STRICT_KEYS[upos]
    return ok


def decided_uses(words):
    """{form: (upos, lemma, uses, all uses)} of the forms whose tagged uses
    decide their reading: one reading met twice or more and in two uses of
    three of the form's judged uses."""
    by = collections.defaultdict(collections.Counter)
    for (f, upos, lemma), n in words.items():
        if upos in CONTENT_UPOS or upos in TOOL_UPOS:
            by[f][(upos, lemma)] += n
    out = {}
    for f, c in by.items():
        (upos, lemma), n = c.most_common(1)[0]
        total = sum(c.values())
        if n >= 2 and 3 * n >= 2 * total:
            out[f] = (upos, lemma, n, total)
    return out


class Guards:
    """The rules no generation may break, over every form the measure texts
    use (the tagged parts, the untagged texts): no form the set before knew
    left unknown, a noun's possessive among them ("judge's", which the
    stage looks up as "judgee"); no form whose tagged uses decide its
    reading read wrongly where the set before read it right; in English,
    every form in -ings ("servings", "readings") that the set knows read as
    a noun.  And over the whole list of forms the old set's entries read
    (`tvrset.set_forms`): none left unknown, and no word split anew, under
    two reduced forms or two keys of a noun, adjective or adverb."""

    def __init__(self, old, new, lang, parts, ctx):
        words = collections.Counter()
        for p in parts:
            words.update(p.words)
        forms = {f for f, _, _ in words}
        for c in ctx:
            forms |= set(c.counts)
        forms = {f for f in forms if f and f[0].isalpha()}
        # a name ("Abel", tagged only as a proper noun and met in no untagged
        # text in small letters) is read right unknown: it keeps its form
        untagged = set().union(*(c.counts for c in ctx)) if ctx else set()
        common = {f for f, upos, _ in words if upos != "PROPN"}
        forms_kept = {f for f in forms if f in common or f in untagged}
        ro, rn = tvrset.reduce_dictionary(old, forms), tvrset.reduce_dictionary(new, forms)
        # possessives of the nouns of the set before
        poss = {f + "'" for f in forms_kept if ro[f][0] in "mv" and ro[f][1] == "N" and not f.endswith("'")} \
            if lang == "en" else set()
        po, pn = tvrset.reduce_dictionary(old, poss), tvrset.reduce_dictionary(new, poss)
        self.lost = sorted(f for f in forms_kept if ro[f][0] != "a" and rn[f][0] == "a")
        self.lost_possessives = sorted(f for f in poss if po[f][0] != "a" and pn[f][0] == "a")
        self.worse_decided = []
        for f, (upos, lemma, n, total) in sorted(decided_uses(words).items()):
            if f not in ro:
                continue
            if ro[f] != rn[f] and strict_right(ro[f], upos, lemma, f) and not strict_right(rn[f], upos, lemma, f):
                self.worse_decided.append(f"{f} {show(ro[f])} -> {show(rn[f])} (tagged {upos.lower()} {lemma}"
                                          f" {n} of {total})")
        # (a form in -ings of a verb's class, "dealings" as "deal+", is read
        # so by the verb's entry unless the noun has one before it)
        # the whole list of forms each set reads by its own entries: none
        # the set before read is left unknown, and no word whose forms its
        # entries read on one line of the table falls on two
        self.lost_entries = tvrset.lost_forms(old, new)
        # (the forms whose first two letters lead to the same entries in
        # both sets read alike)
        labels = tvrset.changed_labels(old, new)
        whole = {f: 2 for name, fs in tvrset.set_forms(old).items() if name[0] != "Tvr_vr"
                 for f in fs if f and f[0].isalpha() and tvrset.gate_of_label(f) in labels}
        wo, wn = ({f: ds.chain(f) for f in whole} for ds in (old, new))
        before = set(context.split_words(lang, wo, whole, NOUN_KEYS))
        self.split_entries = sorted(f"{f} {show(wn[f])} beside {b} {show(wn[b])}"
                                    for b, f, n in context.split_words(lang, wn, whole, NOUN_KEYS)
                                    if (b, f, n) not in before and not context.ings_noun(f, wn[f]))
        self.ings_verbs = sorted(f"{f} {show(ro[f])} -> {show(rn[f])}" for f in forms
                                 if lang == "en" and context.ings_form(f)
                                 and rn[f][0] in "mv" and rn[f][1] != "N")

    def reasons(self):
        out = []
        for what, xs in (("forms the set before knew unknown", self.lost),
                         ("possessives the set before knew unknown", self.lost_possessives),
                         ("forms whose tagged uses decide their reading read wrongly", self.worse_decided),
                         ("forms in -ings read otherwise than as a noun", self.ings_verbs),
                         ("forms of the set before's entries unknown", self.lost_entries),
                         ("words of the set before's entries split anew", self.split_entries)):
            if xs:
                out.append(f"{len(xs)} {what} (" + ", ".join(xs[:8]) + ")")
        return out


def judge(old, new, coder, lang, untagged=None):
    """The verdict on the new set against the old one: (accepted, lines).
    The new set is refused when, in any measure part, it reads more tagged
    occurrences wrongly or leaves more tokens unknown than the old one; when
    it reads the forms that the measure parts lack but the reviewed tables
    hold worse; when it breaks a reviewed line the old set kept; or when it
    reads an untagged text worse (`context`): untagged is a list of (name,
    lines), by default the untagged measure texts of `texts`."""
    lines = []
    w = lines.append
    parts = [PartVerdict(name, ", ".join(f for _, f in treebank.files_of(lang, name)), old, new, coder, lang)
             for name in treebank.measure_parts(lang)]
    w("Per measure part (old -> new): tagged tokens judged, read wrongly (reading or category), and tokens"
      " no table knows (names, numbers and signs aside)")
    for p in parts:
        w("  " + p.summary())
    wo, wn = sum(p.wrong[0] for p in parts), sum(p.wrong[1] for p in parts)
    uo, un = sum(p.unknown[0] for p in parts), sum(p.unknown[1] for p in parts)
    judged = sum(p.judged for p in parts)
    w(f"  all parts:    judged {judged:>6}; read right {100.0 * (judged - wo) / judged:.2f} %"
      f" -> {100.0 * (judged - wn) / judged:.2f} %; read wrongly {wo} -> {wn}; unknown {uo} -> {un}")
    for p in parts:
        by_o, by_n = p.by_o, p.by_n
        w(f"Measure part {p.name[len('measure-'):]} ({p.files}):")
        w("  read right by part of speech (old -> new): " + "; ".join(
            f"{u} {by_o[u][0]} -> {by_n.get(u, (0, 0))[0]} of {by_o[u][1]}" for u in sorted(by_o)))
        occ = sum(c[0] for c in p.changed.values())
        w(f"  forms read otherwise: {len(p.changed)}, {occ} judged occurrences;"
          f" read wrongly among them: {occ - sum(c[1] for c in p.changed.values())} by the old set,"
          f" {occ - sum(c[2] for c in p.changed.values())} by the new one")
        for what, c in (("no longer known", p.lost), ("newly known", p.won)):
            w(f"  forms {what}: {len(c)}, {sum(c.values())} tokens"
              + (": " + ", ".join(f"{f} ({n})" for f, n in sorted(c.items(), key=lambda kv: (-kv[1], kv[0])))
                 if c else ""))
        lines.extend(p.rows())
    # forms the measure parts lack: the reviewed tables
    forms = set()
    for p in parts:
        forms.update(p.ro)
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
    w(f"Forms read otherwise that the measure parts lack, in the reviewed tables: {len(r_rows)},"
      f" {r_occ} occurrences; read wrongly: {r_wo} by the old set, {r_wn} by the new one")
    lines.extend(r_rows)
    if broken:
        w("Reviewed lines the new set breaks: " + ", ".join(broken))
    # untagged text of the kinds the measure parts lack: the readings its
    # contexts decide, and the words the set before knew
    if untagged is None:
        untagged = texts.untagged(lang)
    ctx = [context.ContextVerdict(name, lines, old, new, coder, lang) for name, lines in untagged]
    if ctx:
        w("Untagged text (old -> new): occurrences their context decides (a verb, a noun), read wrongly;"
          " words the set before knew and the new one does not")
    for c in ctx:
        w("  " + c.summary())
        lines.extend(c.rows(show))
    guards = Guards(old, new, lang, parts, ctx)
    w("Every form of these texts (old -> new): " + ("; ".join(guards.reasons()) or
                                                   "no form lost, none read worse where its tagged uses decide,"
                                                   " no form in -ings read otherwise than as a noun"))
    reasons = [f"{p.name[len('measure-'):]}: {r}" for p in parts for r in p.worse()]
    reasons += [f"{c.name}: {r}" for c in ctx for r in c.worse()]
    reasons += guards.reasons()
    if r_wn > r_wo:
        reasons.append(f"reviewed tables: {r_wn - r_wo} more occurrences read wrongly")
    if broken:
        reasons.append(f"{len(broken)} reviewed lines broken")
    accepted = not reasons
    w("Verdict: " + ("accepted" if accepted else
                     "REFUSED (" + "; ".join(reasons) + "): do not commit the new set"))
    return accepted, lines
