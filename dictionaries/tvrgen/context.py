"""Readings that the context decides without tags, counted in untagged text
of the kinds the hand-tagged measure parts lack (narrative, everyday
talk, documentation read as a corpus).

A few contexts leave a reader no choice:
  - English: a form in -ed right after a subject pronoun ("she remarked",
    "they bowed") or after a form of "have" ("had glanced") is a verb, and
    so is a form between a modal or "to" and an object ("to visit the",
    "could break it");
  - French: a form after a subject pronoun and a reflexive or negation
    ("je me sens", "il ne traite"), or a participle after a pronoun and an
    auxiliary ("elle s'était levée", "j'ai écouté"), is a verb, and a
    participle after an adverb of degree and before "à" or "de" ("très
    attachés à", "si prévenu de") an adjective;
  - both: a form between a determiner and the end of a phrase ("the
    bear.", "of the works of", "le reste,", "la lime et") is a noun.
A set reads such an occurrence right when it gives the form a verb key
(V, E, P), resp. a noun, adjective or adverb key (N, A, B); an unknown
form is read wrongly.  None of these texts is read by the generator: they
only measure the sets.

The texts are those of texts.py: narrative, speeches and the corpora of
the project.
"""
import collections
import re

from . import tvrset

TOOL_TYPES = "owr "
VERB_KEYS = "VEP"
NOUN_KEYS = "NAB"

EN_SUBJECTS = {"i", "he", "she", "we", "they", "you", "who"}
EN_HAVE = {"had", "has", "have", "having"}
EN_MODALS = {"will", "would", "could", "should", "can", "may", "might", "must", "shall", "did", "to"}
EN_OBJECTS = {"the", "a", "an", "his", "her", "my", "their", "our", "its", "your", "it", "him", "them",
              "me", "us", "this", "that", "these", "those"}
EN_NOT_PAST = {"indeed", "hundred", "kindred"}
EN_DETERMINERS = {"the", "a", "an", "his", "her", "my", "their", "our", "its", "your", "this", "that",
                  "every", "each", "no"}
EN_PHRASE_END = {".", ",", ";", ":", "!", "?", "of", "and", "or", "was", "were", "is", "are", "in",
                 "with", "for", "to", "from"}

FR_SUBJECTS = {"je", "j'", "tu", "il", "elle", "on", "nous", "vous", "ils", "elles"}
FR_CLITICS = {"me", "m'", "te", "t'", "se", "s'", "nous", "vous", "ne", "n'", "le", "la", "les", "l'",
              "lui", "leur", "y", "en"}
FR_AUX = {"ai", "as", "a", "avons", "avez", "ont", "avais", "avait", "avions", "aviez", "avaient",
          "suis", "es", "est", "sommes", "êtes", "sont", "étais", "était", "étions", "étiez", "étaient",
          "aurait", "serait", "sera", "aura"}
FR_DETERMINERS = {"le", "la", "les", "l'", "un", "une", "des", "du", "au", "aux", "ce", "cette",
                  "ces", "mon", "ma", "mes", "ton", "ta", "tes", "son", "sa", "ses", "leur", "leurs",
                  "notre", "nos", "votre", "vos"}
FR_PHRASE_END = {".", ",", ";", ":", "!", "?", "de", "d'", "du", "des", "et", "ou", "à", "au", "aux",
                 "est", "sont", "pour", "avec", "dans"}

FR_PARTICIPLE = ("é", "ée", "és", "ées", "i", "ie", "is", "ies", "u", "ue", "us", "ues")
# "le", "la", "les", "l'" are also object pronouns: after a subject or
# another pronoun ("je le sens.", "on la traite de"), or before an
# infinitive ("pour le marier.", "le faire,"), and after a relative
# ("celui qui l'écoute."), they decide nothing
FR_OBJECTS = {"le", "la", "les", "l'"}
FR_RELATIVES = {"qui", "que", "qu'"}
FR_INFINITIVE = ("er", "ir", "re", "oir")
# adverbs of degree, which a verb's participle takes only as an adjective
FR_DEGREE = {"très", "fort", "si", "trop"}

TOKEN = re.compile(r"[^\W\d_]+(?:['\u2019](?=[^\W\d_]))?|[.,;:!?]")


def paragraphs(lines):
    """The text cut at its blank lines, each paragraph one string."""
    cur = []
    for ln in lines:
        if ln.strip():
            cur.append(ln.strip())
        elif cur:
            yield " ".join(cur)
            cur = []
    if cur:
        yield " ".join(cur)


def tokens(coder, text):
    """(stage form or sign, written with a capital) of a paragraph: a word
    is the form the stages keep (a word they cut in two is left out, as
    None), a sign stands for itself."""
    out = []
    # the same word is met again and again in a long text: its stage forms
    # are worked out once per coder
    memo = coder.__dict__.setdefault("_context_words", {})
    for m in TOKEN.finditer(text):
        t = m.group(0)
        if t in ".,;:!?":
            out.append((t, False))
            continue
        ws = memo.get(t)
        if ws is None:
            ws = memo[t] = coder.words(t)
        if len(ws) == 1:
            out.append((ws[0], t[0].isupper()))
        elif len(ws) == 2 and ws[0].endswith("'"):
            # an elided word ("s'", "l'") and its host
            out.append((ws[0], False))
            out.append((ws[1], t[len(ws[0])].isupper() if len(t) > len(ws[0]) else False))
        else:
            out.append((None, False))
    return out


def decided(coder, lang, lines, tool_forms):
    """Counter of (form, 'V' or 'N') over the occurrences the context
    decides."""
    out = collections.Counter()
    for par in paragraphs(lines):
        toks = tokens(coder, par)
        forms = [t for t, _ in toks]
        for i, (f, cap) in enumerate(toks):
            if f is None or not f[0].isalpha() or f in tool_forms or len(f) < 3:
                continue
            p1 = forms[i - 1] if i > 0 else None
            p2 = forms[i - 2] if i > 1 else None
            p3 = forms[i - 3] if i > 2 else None
            n1 = forms[i + 1] if i + 1 < len(forms) else "."
            if lang == "en":
                if f.endswith("ed") and f not in EN_NOT_PAST and (p1 in EN_SUBJECTS or p1 in EN_HAVE):
                    out[(f, "V")] += 1
                elif p1 in EN_MODALS and n1 in EN_OBJECTS and not cap \
                        and not f.endswith(("ed", "ing", "s", "ly")):
                    out[(f, "V")] += 1
                elif p1 in EN_DETERMINERS and n1 in EN_PHRASE_END and not cap \
                        and not f.endswith(("ed", "ly")):
                    out[(f, "N")] += 1
            else:
                if p1 in FR_CLITICS and p1 not in ("le", "la", "les", "l'", "nous", "vous") \
                        and p2 in FR_SUBJECTS:
                    out[(f, "V")] += 1
                elif p1 in FR_AUX and (p2 in FR_SUBJECTS or p2 in FR_CLITICS and p3 in FR_SUBJECTS) \
                        and f.endswith(FR_PARTICIPLE):
                    out[(f, "V")] += 1
                elif p1 in FR_DEGREE and n1 in ("à", "de", "d'") and f.endswith(FR_PARTICIPLE):
                    # a degree word makes the participle an adjective:
                    # "très attachés à", "si prévenu de", "fort habitué à"
                    out[(f, "N")] += 1
                elif p1 in FR_DETERMINERS and n1 in FR_PHRASE_END and not cap \
                        and not (p1 in FR_OBJECTS and (p2 in FR_SUBJECTS or p2 in FR_CLITICS or p2 in FR_RELATIVES
                                                       or f.endswith(FR_INFINITIVE))):
                    out[(f, "N")] += 1
    return out


def content(reading):
    """A reading of the tables as a noun, adjective, adverb or verb."""
    return reading[0] in "mv" and reading[1] in VERB_KEYS + NOUN_KEYS


def split_words(lang, red, counts, by_key=False):
    """[(base, form, count of the form)] of the forms met twice or more
    that the set reads as a content word under another reduced form than
    their base, itself a content word; by_key: or under another key, as the
    table of step A, which keeps a reduced form of each key apart ("N
    dic+e" and "V dic+e" are two of its lines), counts them; by_key "NAB":
    under another key of a noun, adjective or adverb ("croustillant" N,
    "croustillante" A: one word on two lines; a verb's past beside its
    noun is the verb, another word)."""
    out = []
    for f, n in counts.items():
        if n < 2 or not content(red[f]):
            continue
        for b in bases(lang, f) + comparative_bases(lang, f):
            if b in counts and content(red[b]):
                keys = {red[b][1], red[f][1]}
                if red[b][2] != red[f][2] or by_key and len(keys) > 1 \
                        and (by_key is True or keys <= set(by_key)):
                    out.append((b, f, n))
                break
    return sorted(out, key=lambda x: (-x[2], x[1]))


def comparative_bases(lang, f):
    """The adjectives an English comparative or superlative may be of."""
    out = []
    if lang == "en":
        for suf, add in (("ier", "y"), ("iest", "y"), ("er", ""), ("est", ""), ("r", ""), ("st", "")):
            if f.endswith(suf) and len(f) - len(suf) >= 3:
                out.append(f[: len(f) - len(suf)] + add)
    return out


def bases(lang, f):
    """The bases a form may be an inflection of."""
    out = []
    if lang == "en":
        for suf, add in (("ies", "y"), ("ied", "y"), ("es", ""), ("s", ""), ("ed", ""), ("ed", "e"),
                         ("d", ""), ("ing", ""), ("ing", "e")):
            if f.endswith(suf) and len(f) - len(suf) >= 2:
                b = f[: len(f) - len(suf)] + add
                out.append(b)
                if suf in ("ed", "ing") and len(b) > 2 and b[-1] == b[-2] and not add:
                    out.append(b[:-1])
        return [b for b in out if not b.endswith(("'", "ss")) or b.endswith("ss")]
    for suf in ("es", "e", "s"):
        b = f[: -len(suf)]
        if f.endswith(suf) and len(b) >= 3 and b[-1] in "éiut":
            out.append(b)
    return out


def ings_form(f):
    """Whether an English form is the plural of an -ing form ("servings",
    "readings"), not a verb's third person in -ings ("brings", "sings",
    "springs": their stem before -ings has no vowel)."""
    return f.endswith("ings") and any(c in "aeiouy" for c in f[:-4])


def ings_noun(f, reading):
    """A form in -ings read as a noun of its -ing form."""
    return ings_form(f) and reading[1] == "N" and reading[2].replace("+", "").strip() == f[:-1]


class _Pred:
    """A set given by a predicate (for `in`)."""

    def __init__(self, fn):
        self.fn = fn

    def __contains__(self, f):
        return self.fn(f)


def right(reading, want):
    typ, key, _ = reading
    if typ == "a":
        return False
    return key in (VERB_KEYS if want == "V" else NOUN_KEYS)


class ContextVerdict:
    """One untagged text read by two sets: the occurrences its contexts
    decide, read wrongly by each; the content forms the old set knows and
    the new one does not, with their tokens; the forms met twice or more
    that each reads under another reduced form than their base."""

    def __init__(self, name, lines, old, new, coder, lang):
        self.name = name
        memo = {}

        def is_tool(f):
            if f not in memo:
                memo[f] = old.chain(f)[0] in TOOL_TYPES or new.chain(f)[0] in TOOL_TYPES
            return memo[f]
        tool_forms = _Pred(is_tool)
        dec = decided(coder, lang, lines, tool_forms)
        counts = collections.Counter()
        for par in paragraphs(lines):
            for f, cap in tokens(coder, par):
                if f and f[0].isalpha() and not cap and f not in tool_forms:
                    counts[f] += 1
        forms = set(counts) | {f for f, _ in dec}
        ro, rn = tvrset.reduce_dictionary(old, forms), tvrset.reduce_dictionary(new, forms)
        self.ro, self.rn = ro, rn
        self.judged = sum(dec.values())
        self.wrong = (sum(n for (f, w), n in dec.items() if not right(ro[f], w)),
                      sum(n for (f, w), n in dec.items() if not right(rn[f], w)))
        self.changed = []
        by_form = collections.defaultdict(lambda: [0, 0, 0, ""])
        for (f, w), n in dec.items():
            if ro[f] != rn[f]:
                c = by_form[f]
                c[0] += n
                c[1] += n * right(ro[f], w)
                c[2] += n * right(rn[f], w)
                c[3] += f"{w}{n} "
        self.changed = sorted(by_form.items(), key=lambda kv: (kv[1][2] - kv[1][1], -kv[1][0], kv[0]))
        # words lost: known to the old set (a table reads them), unknown now
        self.lost = collections.Counter({f: n for f, n in counts.items()
                                         if ro[f][0] != "a" and rn[f][0] == "a"})
        self.won = collections.Counter({f: n for f, n in counts.items()
                                        if ro[f][0] == "a" and rn[f][0] != "a"})
        # words whose forms fall under two reduced forms: counted as two
        # words in every class of the analysis
        self.split = (split_words(lang, ro, counts, NOUN_KEYS), split_words(lang, rn, counts, NOUN_KEYS))
        self.counts = counts

    def worse(self):
        out = []
        if self.wrong[1] > self.wrong[0]:
            out.append(f"{self.wrong[1] - self.wrong[0]} more occurrences decided by their context read wrongly")
        so = sum(n for _, _, n in self.split[0])
        sn = sum(n for _, f, n in self.split[1] if (_, f, n) in self.split[0] or not ings_noun(f, self.rn[f]))
        if sn > so:
            out.append(f"{sn - so} more tokens of a word's forms under another reduced form or key than its base ("
                       + ", ".join(f for _, f, _ in self.split_new()[:8]) + ")")
        elif self.split_new():
            # a word split anew is refused even where others join
            out.append(f"{len(self.split_new())} words split anew ("
                       + ", ".join(f for _, f, _ in self.split_new()[:8]) + ")")
        if self.lost:
            out.append(f"{len(self.lost)} words the set before knew are unknown ("
                       + ", ".join(f for f, _ in self.lost.most_common(8)) + ")")
        return out

    def split_new(self):
        """The split words of the new set that the old one reads under one
        reduced form; a form in -ings read as the noun of its -ing form
        ("servings" the noun "serving" beside the verb's "serving") is a
        word of its own, as the -ings rule of the judge asks."""
        return [x for x in self.split[1] if x not in self.split[0] and not ings_noun(x[1], self.rn[x[1]])]

    def summary(self):
        wo, wn = self.wrong
        so, sn = self.split
        return (f"{self.name}: decided {self.judged:>6}; read wrongly {wo:>5} -> {wn:>5} ({wn - wo:+d});"
                f" split words {len(so)} -> {len(sn)} ({sum(n for _, _, n in so)} -> {sum(n for _, _, n in sn)}"
                " tokens);"
                f" words lost {len(self.lost)} ({sum(self.lost.values())} tokens), newly known {len(self.won)}"
                f" ({sum(self.won.values())} tokens)"
                + (f"; WORSE: {'; '.join(self.worse())}" if self.worse() else ""))

    def rows(self, show):
        out = []
        for f, (n, a, b, tags) in self.changed:
            mark = "better" if b > a else "worse" if b < a else "same"
            out.append(f"      {f:<22} {n:>5}  {show(self.ro[f])} ({a} right) -> {show(self.rn[f])}"
                       f" ({b} right)  {mark}; decided: {tags.strip()}")
        if self.lost:
            out.append("      lost: " + ", ".join(f"{f} ({n})" for f, n in self.lost.most_common()))
        for what, xs, r in (("split newly", self.split_new(), self.rn),
                            ("joined newly", [x for x in self.split[0] if x not in self.split[1]], self.ro)):
            if xs:
                out.append(f"      {what}: " + ", ".join(
                    f"{f} ({n}) {show(r[f])} beside {b} {show(r[b])}" for b, f, n in xs))
        return out
