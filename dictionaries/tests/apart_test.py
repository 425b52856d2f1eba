#!/usr/bin/python3
"""The forms of English words that the committed set leaves standing apart
from their word, as GENERATION-en.txt lists them: the list tells the truth
of the set (each form named is read otherwise than under its word's reduced
form, with the reading the list gives, and is a form of that word, no
form the rules would make of it that is none), and every verb form and
comparative of the measure parts of the hand-tagged text, which the
generator never reads, is joined to its word or named there, the words
the set reads as tool words ("own", "like") among them."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, HERE)

from tvrgen import tvrset  # noqa: E402
from tvrgen.english import ing, past, third  # noqa: E402

HEADER = "  Forms standing apart from their word in the finished set"


def read_list(path=os.path.join(HERE, "GENERATION-en.txt")):
    """(the count the header gives, [(word, its reading, [(form, its
    reading)])]) of the list; a reading is "unknown" or "KEY reduced"."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = [i for i, ln in enumerate(lines) if ln.startswith(HEADER)]
    if len(start) != 1:
        raise AssertionError(f"{len(start)} lists of the forms standing apart in {path}")
    count = int(lines[start[0]].split("):", 1)[1].split()[0])
    groups = []
    for ln in lines[start[0] + 1:]:
        if not ln.startswith("    "):
            break
        head, _, rest = ln.strip().partition("): ")
        word, _, reading = head.partition(" (")
        forms = []
        for item in rest.split(", "):
            form, _, r = item.partition(" ")
            forms.append((form, r))
        groups.append((word, reading, forms))
    return count, groups


def shown(reading):
    return "unknown" if reading[0] == "a" else f"{reading[1]} {reading[2].strip()}"


def content(reading):
    return reading[0] in "mv" and reading[1] in "NABVEP"


def read(reading):
    """A content or tool word: not unknown, no capital, number or sign."""
    return reading[0] != "a" and reading[1] not in " KMXZUy"


def comparatives(lemma):
    b = lemma[:-1] + "i" if lemma.endswith("y") else lemma[:-1] if lemma.endswith("e") else lemma
    return {b + "er", b + "est", lemma + lemma[-1] + "er", lemma + lemma[-1] + "est"}


def joined(ds, form, word):
    """Whether the set reads the form under the reduced form of the word,
    both content words (the key may differ: the verb beside its noun)."""
    a, b = ds.chain(form), ds.chain(word)
    return content(a) and content(b) and a[2].strip() == b[2].strip()


def regular_forms(lemma):
    forms = {third(lemma), past(lemma), ing(lemma)}
    if len(lemma) > 2 and lemma[-2] in "aeiou" and lemma[-3] not in "aeiou":
        forms |= {lemma + lemma[-1] + "ed", lemma + lemma[-1] + "ing"}
    return forms


def measure_verb_forms(pos=("VERB",)):
    """{(form, lemma): tagged uses} of the verbs (or other parts of speech)
    of the English measure parts, in small letters, each form another than
    its lemma."""
    out = {}
    for part in ("ewt", "gum"):
        with open(os.path.join(HERE, "treebank", f"en-measure-{part}.txt"), encoding="utf-8") as f:
            for ln in f:
                if ln.startswith("#"):
                    continue
                form, upos, lemma, _, n = ln.rstrip("\n").split("\t")
                form, lemma = form.lower(), lemma.lower()
                if upos in pos and form.isalpha() and lemma.isalpha() and form != lemma:
                    out[(form, lemma)] = out.get((form, lemma), 0) + int(n)
    return out


class StandingApart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ds = tvrset.DictSet(os.path.join(HERE, "en"))
        cls.count, cls.groups = read_list()
        cls.named = {f for _, _, fs in cls.groups for f, _ in fs}

    def test_the_list_is_whole_and_true_of_the_set(self):
        self.assertEqual(self.count, sum(len(fs) for _, _, fs in self.groups))
        self.assertEqual(len(self.named), self.count, "a form named twice")
        for word, reading, forms in self.groups:
            self.assertTrue(read(self.ds.chain(word)), word)
            self.assertEqual(reading, shown(self.ds.chain(word)), word)
            for form, r in forms:
                self.assertEqual(r, shown(self.ds.chain(form)), form)
                self.assertFalse(joined(self.ds, form, word), (form, word))

    def test_every_form_of_a_verb_of_the_measure_parts_is_joined_or_named(self):
        # the regular forms of a verb the set knows, and the forms of the
        # irregular table's place of its lemma; not the misspellings and
        # the forms of speech ("hlep", "gon") the tagged text also gives
        vi_forms = {}
        for f, n in zip(self.ds.vi.forms, self.ds.vi.verb):
            vi_forms.setdefault(self.ds.vi.inf.get(n, "").replace("+", ""), set()).add(f)
        checked, left = 0, []
        for (form, lemma), n in sorted(measure_verb_forms().items()):
            if not content(self.ds.chain(lemma)):
                continue
            if form not in regular_forms(lemma) and form not in vi_forms.get(lemma, ()):
                continue
            checked += 1
            if not joined(self.ds, form, lemma) and form not in self.named:
                left.append((form, lemma, n))
        self.assertGreater(checked, 1000)
        self.assertEqual(left, [])

    def test_every_comparative_of_the_measure_parts_is_joined_or_named(self):
        # "lower", "closest", "stranger": joined to their adjective or named
        checked, left = 0, []
        for (form, lemma), n in sorted(measure_verb_forms(("ADJ", "ADV")).items()):
            if form not in comparatives(lemma) or not read(self.ds.chain(lemma)):
                continue
            checked += 1
            if not joined(self.ds, form, lemma) and form not in self.named:
                left.append((form, lemma, n))
        self.assertGreater(checked, 30)
        self.assertEqual(left, [])

    def test_the_list_names_real_forms_only(self):
        # a form the rules would make of a word that is none: the regular
        # past of an irregular verb spelt as a noun ("bed" of "be"), another
        # verb ("feed" of "fee"), the comparative of a participle, of a
        # superlative, of a word of one vowel without its doubled consonant,
        # of a tool word or a number ("aller", "fiver"), the noun of the doer
        # ("owner") or of a time ("easter"), or a form of adj.exc that the
        # tagged text says only as its own word ("offer"); each named form is a form of
        # its word by the rules, a comparative or a form of its place in
        # the irregular table
        of = {f: w for w, _, fs in self.groups for f, _ in fs}
        for form, word in (("bed", "be"), ("seed", "see"), ("feed", "fee"), ("cuter", "cut"), ("cutest", "cut"),
                           ("helder", "held"), ("strucker", "struck"), ("scareder", "scared"), ("bester", "best"),
                           ("bestest", "best"), ("blamer", "blame"), ("jeter", "jet"), ("owner", "own"),
                           ("offer", "off"), ("aller", "all"), ("fiver", "five"), ("easter", "east")):
            self.assertNotEqual(of.get(form), word, form)
        places = {}
        for f, n in zip(self.ds.vi.forms, self.ds.vi.verb):
            places.setdefault(self.ds.vi.inf.get(n, "").replace("+", ""), set()).add(f)
        # (the odd forms that no place of their verb holds, read as another
        # word or unknown)
        odd = {"left": "leave", "shot": "shoot", "bit": "bite", "wound": "wind", "ground": "grind",
               "rent": "rend", "shod": "shoe", "dove": "dive", "slain": "slay", "slew": "slay",
               "overlay": "overlie", "overdone": "overdo", "laden": "lade", "cleft": "cleave", "clove": "cleave",
               "prepaid": "prepay", "unfrozen": "unfreeze", "spellbound": "spellbind", "unmade": "unmake",
               "unbound": "unbind", "gilt": "gild", "gelt": "geld"}
        for f, w in sorted(of.items()):
            shapes = regular_forms(w) | comparatives(w) | {w + w[-1] + e for e in ("ed", "ing", "er", "est", "es")} \
                | {w + "er", w + "est"}
            self.assertTrue(f in shapes | places.get(w, set()) or odd.get(f) == w
                            or f in places.get(self.ds.chain(w)[2].strip().replace("+", ""), set()), (f, w))

    def test_a_can_is_no_cane(self):
        # "can't" is cut at its apostrophe and "can'" looked up as "cane":
        # a locution of its own keeps the modal, and "cane" is the stick
        self.assertEqual(self.ds.chain("cane")[1:], ("N", "cane+   "))
        self.assertEqual(self.ds.chain("canes")[2].strip(), "cane+")
        self.assertEqual(self.ds.chain("can'-t")[:2], ("o", "P"))
        self.assertIn("can' t", self.ds.locs)

    def test_forms_once_apart_are_joined_and_the_others_named(self):
        # joined by a place of the irregular table ("bigger", "tying") or
        # by an entry of the word's stem read before the entry that took
        # them otherwise ("tied", "banning", "singed"), the word's other
        # forms reading as they did; "staring", "uniting", "sinning", which
        # no class of their word can read without another word's forms,
        # stay apart and named
        for form, word in (("tied", "tie"), ("banning", "ban"), ("singed", "singe"), ("bigger", "big"),
                           ("tying", "tie")):
            self.assertTrue(joined(self.ds, form, word), (form, self.ds.chain(form), self.ds.chain(word)))
            self.assertNotIn(form, self.named)
        for form, word in (("ties", "tie"), ("banned", "ban"), ("bans", "ban"), ("singes", "singe")):
            self.assertTrue(joined(self.ds, form, word), form)
        self.assertEqual(self.ds.chain("tie")[1], "N")
        self.assertEqual(self.ds.chain("banded")[2].strip(), "band+")
        for form in ("staring", "uniting", "sinning"):
            self.assertIn(form, self.named)
        # a past that is an adjective of its own is no noun's form: "a
        # striped gown" reads the adjective's own word, named apart
        self.assertEqual(self.ds.chain("striped")[2].strip(), "striped")
        self.assertIn("striped", self.named)


if __name__ == "__main__":
    unittest.main()
