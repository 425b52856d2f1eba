"""Counts of hand-tagged text: how real text uses a form (noun, verb, ...)
and which lemma it belongs to.

The treebanks themselves stay outside the project; `vendor_treebanks.py`
writes what the generator and the measure need of them into
dictionaries/treebank/ (form, part of speech, lemma and count, never a
sentence), so that a generation runs from the project's own files.

Each language's text is split in two: the generator is tuned on one part
and measured on the other, which it never reads.
"""
import collections
import os

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VENDORED = os.path.join(HERE, "treebank")

# (folder, file) of each part; "tune" feeds the generator, each measure
# part (by its name) only the judge and quality.py.  Only train and dev
# parts tune (the EWT and GSD treebanks here hold no train part, their dev
# part tunes); every other part measures, one measure part a treebank, so
# that a set is judged on each kind of text apart (web text, the eight
# kinds of GUM; written press, the two spoken corpora, medicine and
# parliament).
SPLITS = {
    "fr": {
        "tune": [("UD_French-GSD", "fr_gsd-ud-dev.conllu"),
                 ("UD_French-ParisStories", "fr_parisstories-ud-train.conllu"),
                 ("UD_French-ParisStories", "fr_parisstories-ud-dev.conllu"),
                 ("UD_French-Rhapsodie", "fr_rhapsodie-ud-train.conllu"),
                 ("UD_French-Rhapsodie", "fr_rhapsodie-ud-dev.conllu"),
                 ("UD_French-Sequoia", "fr_sequoia-ud-train.conllu")],
        "measure": {
            "gsd": [("UD_French-GSD", "fr_gsd-ud-test.conllu")],
            "parisstories": [("UD_French-ParisStories", "fr_parisstories-ud-test.conllu")],
            "rhapsodie": [("UD_French-Rhapsodie", "fr_rhapsodie-ud-test.conllu")],
            "sequoia": [("UD_French-Sequoia", "fr_sequoia-ud-dev.conllu"),
                        ("UD_French-Sequoia", "fr_sequoia-ud-test.conllu")],
        },
    },
    "en": {
        "tune": [("UD_English-EWT", "en_ewt-ud-dev.conllu"),
                 ("UD_English-GUM-open", "en_gum-open-train.conllu")],
        "measure": {
            "ewt": [("UD_English-EWT", "en_ewt-ud-test.conllu")],
            "gum": [("UD_English-GUM-open", "en_gum-open-dev.conllu"),
                    ("UD_English-GUM-open", "en_gum-open-test.conllu")],
        },
    },
}


def parts(lang):
    """{part: [(folder, file)]}: "tune" and "measure-NAME" of each measure part."""
    out = {"tune": SPLITS[lang]["tune"]}
    for name, files in SPLITS[lang]["measure"].items():
        out[f"measure-{name}"] = files
    return out


def measure_parts(lang):
    """The names ("measure-ewt" ...) of the measure parts of a language."""
    return [f"measure-{name}" for name in SPLITS[lang]["measure"]]


def files_of(lang, part):
    """The (folder, file) of a part; "measure" is every measure part."""
    if part == "measure":
        return [x for files in SPLITS[lang]["measure"].values() for x in files]
    return parts(lang)[part]


def read_words(path):
    """(form, lemma, upos, context) of every word of a CoNLL-U file, the form
    lowered.  A contraction gives its written form ("du", "google's") with
    the part of speech "CONTR", then each of its parts ("de", "le"; "google",
    "'s") with the context "P"; any other word has the context "D" after a
    determiner, "-" otherwise."""
    prev = ""
    part_to = 0
    with open(path, encoding="utf-8") as f:
        for ln in f:
            if not ln.strip():
                prev, part_to = "", 0
                continue
            if ln.startswith("#"):
                continue
            cols = ln.rstrip("\n").split("\t")
            ident = cols[0]
            if "." in ident:
                continue                      # an empty node: no written word
            if "-" in ident:
                part_to = int(ident.split("-")[1])
                form = cols[1].lower()
                yield form, form, "CONTR", "D" if prev == "DET" else "-"
                prev = "CONTR"
                continue
            form, lemma, upos = cols[1].lower(), cols[2].lower(), cols[3]
            if int(ident) <= part_to:
                yield form, lemma, upos, "P"
                continue
            yield form, lemma, upos, "D" if prev == "DET" else "-"
            prev = upos


def count_part(root, parts):
    """Counter of (form, upos, lemma, context) over the parts."""
    c = collections.Counter()
    for folder, name in parts:
        for form, lemma, upos, ctx in read_words(os.path.join(root, folder, name)):
            c[(form, upos, lemma, ctx)] += 1
    return c


def vendored_path(lang, part):
    return os.path.join(VENDORED, f"{lang}-{part}.txt")


def write_counts(path, counts):
    """One line a (form, upos, lemma, context): tab-separated, sorted, so
    that two writings give the same bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# form\tupos\tlemma\tcontext: after a determiner (D), part of a"
                " contraction (P), else (-)\tcount\n")
        for (form, upos, lemma, ctx), n in sorted(counts.items()):
            f.write(f"{form}\t{upos}\t{lemma}\t{ctx}\t{n}\n")


class Usage:
    """The vendored counts of one language and part, read back ("measure"
    reads every measure part together).  `by_form` counts a contraction
    under its written form and each part under its own, so that "'s" and
    "google" of "google's" are both there."""

    def __init__(self, lang, part="tune"):
        self.rows = []
        names = measure_parts(lang) if part == "measure" else [part]
        for name in names:
            with open(vendored_path(lang, name), encoding="utf-8") as f:
                for ln in f:
                    if ln.startswith("#"):
                        continue
                    form, upos, lemma, ctx, n = ln.rstrip("\n").split("\t")
                    self.rows.append((form, upos, lemma, ctx, int(n)))
        self.by_form = collections.defaultdict(collections.Counter)
        self.lemmas = collections.defaultdict(collections.Counter)
        self.after_det = collections.defaultdict(collections.Counter)
        for form, upos, lemma, ctx, n in self.rows:
            self.by_form[form][upos] += n
            self.lemmas[form][(upos, lemma)] += n
            if ctx == "D":
                self.after_det[form][upos] += n

    def count(self, form, *upos):
        """Occurrences of the form tagged with one of the parts of speech
        (all of them when none is given)."""
        c = self.by_form.get(form)
        if not c:
            return 0
        return sum(c.values()) if not upos else sum(c[u] for u in upos)

    def lemma(self, form, *upos):
        """The most frequent lemma of the form under those parts of speech,
        or None."""
        best = [(n, lem) for (u, lem), n in self.lemmas.get(form, {}).items()
                if not upos or u in upos]
        return max(best)[1] if best else None
