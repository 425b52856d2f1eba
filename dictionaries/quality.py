#!/usr/bin/python3
"""Measures the committed dictionary sets through a model of the stage chain.

    /usr/bin/python3 dictionaries/quality.py [fr|en ...]

French: the verbs (every conjugated form of verbiste through TVR_MO, TVR_FO,
TVR_VI/TVR_FVI, TVR_VR: does it reduce to its own verb?), the verbs that the
360-verb limit leaves out, the coverage of the usual forms over the counting
text, the sample corpus and our interview corpus, nouns taken for verbs, the
reduction of the remaining forms (TVR_SU) against the lemmas of the lexicon,
the everyday register (content forms unrecognised, nouns reduced to verbs)
and the reviewed tables.
English: the lookups of the tests, the coverage over the counting text and
the interview corpus, the everyday register, the reviewed tables.
Both: hand-tagged text (the treebank counts of dictionaries/treebank):
content forms unrecognised, nouns read as verbs and verbs as nouns, nouns
split under two reduced forms, over the part the generator never reads.
It needs the generator's packages (setup-generator) and its cache, which
generate.py fills.  The figures are written to QUALITY-<lang>.txt.
"""
import collections
import itertools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tvrgen import judge, tvrset  # noqa: E402
from tvrgen.common import Log  # noqa: E402
from tvrgen.textmodel import Coder, cached_counts, corpus_counts  # noqa: E402

SAMPLE = os.path.join(os.path.dirname(HERE), "tests", "fixtures", "sample-fr", "corpus_fr.txt")
# our own corpora of interviews in the everyday register
INTERVIEWS = {"fr": os.path.join(HERE, "tests", "corpora", "entretiens-fr.txt"),
              "en": os.path.join(HERE, "tests", "corpora", "interviews-en.txt")}


def pct(a, b):
    return f"{100.0 * a / b:.2f} %" if b else "n/a"


def text_of(ds, coder, text):
    """Forms of a text line as the stages would reduce them (type 3)."""
    forms = coder.words(text)
    red = tvrset.reduce_dictionary(ds, set(forms))
    return [red[f] for f in forms]


def coverage(out, ds, counts, label):
    red = tvrset.reduce_dictionary(ds, set(counts))
    by = collections.Counter()
    for f, n in counts.items():
        t = red[f][0]
        by[t] += n
    tot = sum(counts.values())
    rec = sum(n for t, n in by.items() if t in "omv r" and t != "a")
    out(f"  {label}: {tot} forms; recognised by the tables {pct(by['o'] + by['m'] + by['v'] + by[' '] + by['w'], tot)}"
        f" (tool words {pct(by['o'] + by[' '] + by['w'], tot)}, usual forms {pct(by['m'], tot)},"
        f" verbs {pct(by['v'], tot)}), capitals and numbers {pct(by['r'], tot)},"
        f" left to the reduction {pct(by['a'], tot)}")
    return red, rec


def reduction_quality(out, red, counts, lemma_of, label):
    """Pairs of unrecognised forms that the reduction merges, against lemmas."""
    groups = collections.defaultdict(list)
    a_forms = [f for f in counts if red[f][0] == "a"]
    for f in a_forms:
        groups[red[f][2]].append(f)
    good = bad = 0
    for r, fs in groups.items():
        if len(fs) < 2:
            continue
        for x, y in itertools.combinations(fs, 2):
            lx, ly = lemma_of.get(x), lemma_of.get(y)
            if lx and ly:
                if lx & ly:
                    good += 1
                else:
                    bad += 1
    # pairs of same-lemma forms among the unrecognised forms
    by_lemma = collections.defaultdict(set)
    for f in a_forms:
        for l in lemma_of.get(f, ()):
            by_lemma[l].add(f)
    possible = sum(len(s) * (len(s) - 1) // 2 for s in by_lemma.values())
    merged = sum(1 for r, fs in groups.items() if len(fs) > 1 and r.endswith("+"))
    out(f"  {label}: {len(a_forms)} forms left to the reduction, {merged} stems made;"
        f" merged pairs of known words: {good} right, {bad} wrong (precision {pct(good, good + bad)});"
        f" same-lemma pairs found {pct(good, possible)} of {possible}")
    return good, bad, possible


def read_reviewed(lang):
    """The reviewed tables of dictionaries/tests: {table: [(form, part of
    speech, lemma, count)]}; a line "== name" starts a table, the first one
    is that of the counting text."""
    tables = {"counting text": []}
    rows = tables["counting text"]
    with open(os.path.join(HERE, "tests", f"reviewed-{lang}.txt"), encoding="utf-8") as f:
        for ln in f:
            if ln.startswith("== "):
                rows = tables.setdefault(ln[3:].strip(), [])
            elif ln.strip() and not ln.startswith("#"):
                cols = ln.rstrip("\n").split("\t")
                rows.append((cols[0], cols[1], cols[2], int(cols[3]) if len(cols) > 3 else 1))
    return tables


def reviewed_share(out, ds, lang):
    """How many forms of each reviewed table the set reduces as reviewed: the
    reduced form without "+" is the lemma, and a verb has its key (a usual
    form any of N, A, B).  Also the share of the table's nouns, adjectives
    and adverbs that the set gives to a verb."""
    for name, rows in read_reviewed(lang).items():
        ok, wrong = 0, []
        nouns = as_verbs = 0
        for form, pos, lemma, _ in rows:
            t, k, r = ds.chain(form)
            got = r.replace("+", "").strip()
            if got == lemma and (k == pos or (pos in "NAB" and k in ("N", "A", "B"))):
                ok += 1
            else:
                wrong.append(f"{form}->{got} {k.strip() or '?'} (want {lemma} {pos})")
            if pos in "NAB":
                nouns += 1
                as_verbs += k in ("V", "E", "P")
        out(f"Reviewed table of the {name} (tests/reviewed-{lang}.txt, {len(rows)} forms):"
            f" reduced as reviewed {ok} = {pct(ok, len(rows))}; nouns, adjectives and adverbs"
            f" given to a verb {as_verbs} of {nouns} = {pct(as_verbs, nouns)}")
        if wrong:
            out("   ", ", ".join(wrong))


def everyday(out, ds, coder, lang, corpora):
    """The everyday register beside the documentation: the share of content
    forms (usual forms, verbs, or none: tool words, capitals and numbers
    aside) that no table recognises, and, over the interview corpus, the
    share of the nouns its reviewed table holds that the set gives to a verb,
    each weighted by the corpus counts."""
    out("Everyday register (content forms: the forms that are no tool word, capital or number):")
    tools = tool_forms(lang)
    for label, counts in corpora:
        red = tvrset.reduce_dictionary(ds, set(counts))
        tools_analysed(out, ds, red, counts, tools, label)
        content = {f: n for f, n in counts.items() if red[f][0] in "mva"}
        a = {f: n for f, n in content.items() if red[f][0] == "a"}
        out(f"  {label}: content forms unrecognised {pct(sum(a.values()), sum(content.values()))}"
            f" of {sum(content.values())} tokens, {pct(len(a), len(content))} of {len(content)} distinct forms")
        if label.startswith("interview"):
            top = sorted(a.items(), key=lambda kv: (-kv[1], kv[0]))[:20]
            out("    most frequent:", ", ".join(f"{f} ({n})" for f, n in top))
    rows = read_reviewed(lang).get("interview corpus", [])
    nouns = [(f, n) for f, pos, _, n in rows if pos in "NAB"]
    bad = [(f, n) for f, n in nouns if ds.chain(f)[1] in ("V", "E", "P")]
    out(f"  interview corpus, nouns reduced to verbs (its reviewed nouns, adjectives and adverbs given"
        f" to a verb): {len(bad)} of {len(nouns)} forms = {pct(len(bad), len(nouns))},"
        f" {pct(sum(n for _, n in bad), sum(n for _, n in nouns))} of their tokens")
    if bad:
        out("    ", ", ".join(f"{f}->{ds.chain(f)[2].strip()} ({n})" for f, n in bad))


VERB_KEYS = ("V", "E", "P")
NOUN_KEYS = ("N", "A", "B")
CONTENT = ("NOUN", "ADJ", "VERB", "ADV")
# the parts of speech of tool words (auxiliaries aside: they are verbs of
# their own key)
TOOL = ("DET", "PRON", "ADP", "CCONJ", "SCONJ", "PART", "INTJ")


def analysed(ds, reading):
    """Whether the analysis takes a form so read: its key is one of the
    analysed keys of the set's key list (value 1: content words, and the
    blank key of the forms no table recognises)."""
    return ds.cle.get(reading[1], 0) == 1


def tool_forms(lang):
    """The forms (in lower case) that hand-tagged text, both parts, tags as
    tool words more often than as anything else: a lexicon of tool words to
    judge corpora that carry no tags."""
    from tvrgen.treebank import Usage
    by = collections.defaultdict(collections.Counter)
    for part in ("tune", "measure"):
        for form, upos, lemma, ctx, n in Usage(lang, part).rows:
            by[form.lower()][upos] += n
    return {f for f, c in by.items() if c.most_common(1)[0][0] in TOOL}


def tools_analysed(out, ds, red, counts, tools, label):
    """Tokens of a corpus's tool words (as `tool_forms` knows them) that the
    set leaves to the analysis."""
    hits = collections.Counter({f: n for f, n in counts.items()
                                if f.lower() in tools and analysed(ds, red[f])})
    tot = sum(n for f, n in counts.items() if f.lower() in tools)
    top = ", ".join(f"{f} ({n})" for f, n in sorted(hits.items(), key=lambda kv: (-kv[1], kv[0]))[:15])
    out(f"  {label}: tool words analysed {sum(hits.values())} of {tot} tool-word tokens ="
        f" {pct(sum(hits.values()), tot)}" + (f"; {top}" if top else ""))


def treebank_measure(out, ds, coder, usage, label):
    """How a set reads hand-tagged text it was not tuned on, whatever its
    language: each written word of the treebank part (the parts of a
    contraction aside) as the stages would cut it, the whole part reduced as
    one corpus.  Reported over the words the stages keep as one form:
    content words (nouns, adjectives, verbs, adverbs: proper names,
    auxiliaries and tool words aside) that no table recognises, nouns given
    a verb key, verbs given a noun, adjective or adverb key, and the noun
    (adjective) lemmas whose forms read as content words get more than one
    reduced form.
    Returns the figures by name, as (count, total)."""
    words = collections.Counter()
    cut = 0
    for form, upos, lemma, ctx, n in usage.rows:
        if ctx == "P":
            continue
        ws = coder.words(form)
        if len(ws) != 1:
            cut += n
            continue
        words[(ws[0], upos, lemma)] += n
    red = tvrset.reduce_dictionary(ds, {f for f, _, _ in words})
    figures = {}

    def report(name, hits, total, what):
        k, t = sum(hits.values()), sum(total.values())
        figures[name] = (k, t)
        top = ", ".join(f"{x} ({n})" for x, n in sorted(hits.items(), key=lambda kv: (-kv[1], kv[0]))[:15])
        out(f"  {name}: {k} of {t} {what} = {pct(k, t)}; {len(hits)} of {len(total)} distinct")
        if top:
            out(f"    most frequent: {top}")

    tools, tools_a = collections.Counter(), collections.Counter()
    content, unknown = collections.Counter(), collections.Counter()
    nouns, nouns_v = collections.Counter(), collections.Counter()
    verbs, verbs_n = collections.Counter(), collections.Counter()
    for (f, upos, lemma), n in words.items():
        t, k, r = red[f]
        if upos in TOOL:
            tools[f] += n
            if analysed(ds, red[f]):
                tools_a[f"{f}->{r.strip()}"] += n
        if upos in CONTENT:
            content[f] += n
            if t == "a":
                unknown[f] += n
        if upos == "NOUN":
            nouns[f] += n
            if k in VERB_KEYS:
                nouns_v[f"{f}->{r.strip()}"] += n
        if upos == "VERB":
            verbs[f] += n
            if k in NOUN_KEYS:
                verbs_n[f"{f}->{r.strip()}"] += n
    out(f"Hand-tagged text, {label}: {sum(words.values())} words kept as one form"
        f" ({cut} cut in several by the stages, left out)")
    # the whole reading: right word and right category (tvrgen/judge.py),
    # tool words and content words alike
    (ok, tot), by = judge.share_right(ds, words, red)
    figures["readings right"] = (ok, tot)
    out(f"  readings right (reading and category): {ok} of {tot} judged tokens = {pct(ok, tot)}; "
        + ", ".join(f"{u} {pct(a, b)}" for u, (a, b) in sorted(by.items())))
    report("tool words analysed", tools_a, tools, "tool-word tokens")
    report("content forms unrecognised", unknown, content, "content-word tokens")
    report("nouns read as verbs", nouns_v, nouns, "noun tokens")
    report("verbs read as nouns", verbs_n, verbs, "verb tokens")
    for upos, name in (("NOUN", "nouns split in two"), ("ADJ", "adjectives split in two")):
        forms = collections.defaultdict(collections.Counter)
        for (f, u, lemma), n in words.items():
            # the forms the set reads as content words: a tool word ("tout",
            # "tous"), a capital or a number keeps its own form by design
            if u == upos and red[f][0] in "mva":
                forms[lemma][f] += n
        several = {lem: fs for lem, fs in forms.items() if len(fs) > 1}
        split = {lem: fs for lem, fs in several.items() if len({red[f][2].strip() for f in fs}) > 1}
        hits = collections.Counter({
            f"{lem}: " + "/".join(f"{f}->{red[f][2].strip()}" for f in sorted(fs)): sum(fs.values())
            for lem, fs in split.items()})
        total = collections.Counter({lem: sum(fs.values()) for lem, fs in several.items()})
        report(name, hits, total, f"tokens of the {upos.lower()} lemmas met in two forms or more")
    return figures


def hand_tagged(out, ds, coder, lang):
    """The treebank measure over each measure part, which the generator
    never reads, then, for comparison, over the part it is tuned on."""
    from tvrgen.treebank import files_of, measure_parts, Usage
    for part in measure_parts(lang) + ["tune"]:
        files = ", ".join(name for _, name in files_of(lang, part))
        treebank_measure(out, ds, coder, Usage(lang, part),
                         f"{part} part ({files}){'' if part != 'tune' else ', read by the generator'}")


def french(out):
    from tvrgen.french import Verbs, load_lexicon, COUNT_SOURCES
    from tvrgen.general import general_counts
    ds = tvrset.DictSet(os.path.join(HERE, "fr"))
    out("French set: problems found by the readers:", len(ds.problems))
    for p in ds.problems:
        out("  PROBLEM", p)
    coder = Coder(ds.cod, ds.locs)
    cache = os.path.join(HERE, ".cache")
    freq = cached_counts(os.path.join(cache, "counts-fr.tsv"), coder, COUNT_SOURCES, "fr")
    lex = load_lexicon(os.path.join(cache, "grammalecte-fr-classic.tsv"))
    gen = general_counts(os.path.join(cache, "commonwords-fr.txt"), "fr", sum(freq.values()))
    V = Verbs()
    nominal = collections.defaultdict(set)
    for form, lemma, tags in lex:
        if tags.startswith((":N", ":A", ":W")):
            nominal[form].add(lemma)

    # -- verbs --------------------------------------------------------------
    # the text a verb reduces to: its infinitive in TVR_VI, or its main stem
    vi_texts = set(ds.vi.inf.values())
    own = {}
    for inf in V.verbs:
        k, r = ds.vr.lookup(inf)
        cands = [inf] + ([r] if k is not None else []) + \
            [inf[:-3] + "+yer", inf[:-2] + "+" + inf[-2:]]
        own[inf] = next((c for c in cands if c in vi_texts), r if k is not None else None)
    pairs = ok = 0
    tok = tok_ok = 0
    why = collections.Counter()
    missed = collections.Counter()
    missed_forms = collections.Counter()
    for inf in V.verbs:
        for f in V.forms(inf):
            t, k, r = ds.chain(f)
            pairs += 1
            n = freq.get(f, 0) if f not in nominal else 0
            tok += n
            if t == "v" and own[inf] is not None and r == own[inf]:
                ok += 1
                tok_ok += n
                continue
            if t in "o w r ":
                why["taken by the tool words (TVR_MO)"] += 1
            elif t == "m":
                why["taken by the usual forms (TVR_FO): a noun or adjective keeps it"] += 1
            elif t == "v" and r.endswith(("er", "ir")) and "+" in r and own[inf] and r.split("+")[1] == own[inf].split("+")[-1]:
                why["a verb form under a second stem of its verb (TVR_VR)"] += 1
            elif t == "v":
                why["reduced to another verb (a form two verbs share)"] += 1
            else:
                why["not recognised (verb without a place in TVR_VI)"] += 1
                missed[inf] += n
                missed_forms[inf] += 1
    out(f"Verbs: {pairs} conjugated forms of {len(V.verbs)} verbs (verbiste);"
        f" reduced to their own verb: {ok} = {pct(ok, pairs)}")
    for w, n in why.most_common():
        out(f"  {w}: {n} ({pct(n, pairs)})")
    out(f"  over the counting text (each form that is only a verb form weighted by its count): {pct(tok_ok, tok)} of {tok} verb-form tokens")
    left = [v for v in sorted(missed, key=lambda v: (-missed[v], v)) if missed_forms[v] >= 3]
    out("  verbs left without a place in TVR_VI, most frequent first (count of their unrecognised forms in the text):")
    out("   ", ", ".join(f"{v} ({missed[v]})" for v in left[:40]))

    # -- usual forms ----------------------------------------------------------
    out("Coverage (reduction type 3):")
    red, _ = coverage(out, ds, freq, "counting text (libreoffice-help-fr, debian-reference-fr, gimp-help-fr)")
    sample = corpus_counts(coder, SAMPLE)
    red_s, _ = coverage(out, ds, sample, "sample corpus tests/fixtures/sample-fr/corpus_fr.txt")
    interviews = corpus_counts(coder, INTERVIEWS["fr"])
    red_i, _ = coverage(out, ds, interviews, "interview corpus dictionaries/tests/corpora/entretiens-fr.txt")

    # -- nouns taken for verbs ---------------------------------------------------
    nominal = collections.defaultdict(set)
    lemma_of = collections.defaultdict(set)
    verb_of = collections.defaultdict(set)
    for form, lemma, tags in lex:
        if tags.startswith((":N", ":A", ":W")):
            nominal[form].add(lemma)
        if tags.startswith((":N", ":A", ":W", ":V", ":G")):
            lemma_of[form].add(lemma)
    for inf in V.verbs:
        for f in V.forms(inf):
            verb_of[f].add(inf)
    # a verb's evidence: its forms that are nothing else, in the counting
    # text and in everyday language
    vcount = {inf: sum(freq.get(f, 0) + gen.get(f, 0) for f in V.forms(inf)
                       if f not in nominal and len(verb_of[f]) == 1) for inf in V.verbs}
    for label, counts, rd in (("counting text", freq, red), ("sample corpus", sample, red_s),
                              ("interview corpus", interviews, red_i)):
        amb = err = 0
        errs = collections.Counter()
        tot = sum(counts.values())
        for f, n in counts.items():
            if rd[f][0] != "v" or f not in nominal:
                continue
            amb += n
            # the forms of être and avoir are verbs by rule ("est" is met
            # more often than all the other forms of être that are no noun)
            if freq.get(f, 0) + gen.get(f, 0) > sum(vcount.get(v, 0) for v in verb_of.get(f, ())) \
                    and not verb_of.get(f, set()) & {"être", "avoir"}:
                err += n
                errs[f"{f}->{rd[f][2].strip()}"] += n
        out(f"Nouns taken for verbs ({label}): tokens of noun or adjective forms reduced to a verb"
            f" {amb} ({pct(amb, tot)}); of them, where the verb reading is improbable (the form is met,"
            f" in the counting text and everyday language, more often than all the verb's other forms"
            f" together; être and avoir aside): {err} ({pct(err, tot)})")
        if errs:
            out("   ", ", ".join(f"{k} ({n})" for k, n in errs.most_common(15)))

    # -- reduction of the remaining forms ------------------------------------------
    out("Reduction of the forms no table recognises (TVR_SU, REDUC and CONTRAC model):")
    reduction_quality(out, red, freq, lemma_of, "counting text")
    reduction_quality(out, red_s, sample, lemma_of, "sample corpus")
    reduction_quality(out, red_i, interviews, lemma_of, "interview corpus")

    everyday(out, ds, coder, "fr", (("counting text", freq), ("sample corpus", sample),
                                     ("interview corpus", interviews)))
    hand_tagged(out, ds, coder, "fr")
    reviewed_share(out, ds, "fr")

    # -- the lookups the tests ask for ------------------------------------------------
    out("Lookups:")
    for f in ("suis", "commençons", "finissons", "l'", "nationaux", "chevaux", "pommes",
              "était", "allons", "partons", "lève", "mangeons"):
        out(f"  {f!r:14} -> {ds.chain(f)}")
    out(f"  'parce qu'il' -> {coder.words('parce qu’il')}")


def english(out):
    from tvrgen.english import COUNT_SOURCES
    ds = tvrset.DictSet(os.path.join(HERE, "en"))
    out("English set: problems found by the readers:", len(ds.problems))
    for p in ds.problems:
        out("  PROBLEM", p)
    coder = Coder(ds.cod, ds.locs)
    freq = cached_counts(os.path.join(HERE, ".cache", "counts-en.tsv"), coder, COUNT_SOURCES, "en")
    out("Coverage (reduction type 3):")
    coverage(out, ds, freq, "counting text (libreoffice-help-en-us, debian-reference-en, gimp-help-en)")
    interviews = corpus_counts(coder, INTERVIEWS["en"])
    coverage(out, ds, interviews, "interview corpus dictionaries/tests/corpora/interviews-en.txt")
    everyday(out, ds, coder, "en", (("counting text", freq), ("interview corpus", interviews)))
    hand_tagged(out, ds, coder, "en")
    from tvrgen.english import possessives
    from tvrgen.treebank import Usage
    right, total, wrong = possessives(ds, coder, Usage("en", "measure"))
    out(f"Possessives of common nouns in the measure part (\"company's\" cut into \"company'\" and \"s\"):"
        f" the host read as its noun {right} of {total}")
    if wrong:
        out("    read otherwise: " + ", ".join(f"{x} ({n})" for x, n in wrong.most_common(15)))
    reviewed_share(out, ds, "en")
    out("Lookups:")
    for f in ("went", "was", "were", "been", "walked", "walks", "walking", "stopped", "planned",
              "tried", "houses", "children", "cities", "boxes", "better", "the", "of"):
        out(f"  {f!r:12} -> {ds.chain(f)}")


def before(out, lang):
    """The treebank figures of the set as it was before the sets were tuned
    on hand-tagged text (quality-before-<lang>.txt, written once by this
    script's measure of that set), for comparison."""
    path = os.path.join(HERE, f"quality-before-{lang}.txt")
    if os.path.exists(path):
        out("")
        out(f"Before the sets were tuned on hand-tagged text ({os.path.basename(path)}):")
        with open(path, encoding="utf-8") as f:
            for ln in f:
                if not ln.startswith("#"):
                    out(ln.rstrip("\n"))


HELD_OUT = """Held out: only the figures of the measure part of the hand-tagged text,
which nothing of the generator or its hand lists reads.  Not held out: the
counting text, everyday language and the tune part (read by the generator),
the interview corpus of dictionaries/tests/corpora (read by the hand lists
and the reviewed tables), the sample corpus (not read, but its figures were
looked at while the hand lists were written)."""


if __name__ == "__main__":
    for lang in sys.argv[1:] or ["fr", "en"]:
        out = Log()
        for ln in HELD_OUT.splitlines():
            out(ln)
        {"fr": french, "en": english}[lang](out)
        before(out, lang)
        with open(os.path.join(HERE, f"QUALITY-{lang}.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")
