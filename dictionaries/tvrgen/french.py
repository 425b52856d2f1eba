"""The French set.

Sources (Debian packages, read where they are installed):
  verbiste             conjugations: every verb and all its forms (GPL-2+)
  python3-grammalecte  lexicon: form, lemma, grammatical tags (GPL-3; its
                       lexicon comes from the Dicollecte/hunspell-fr project)
  apertium-fra-cat     multiword entries of the French analyser (GPL-3+),
                       read with lt-paradigm (lttoolbox, lttoolbox-dev)
  libreoffice-help-fr, debian-reference-fr, gimp-help-fr
                       general text, used only to count forms (nothing of it
                       is copied into the sets)
"""
import bisect
import collections
import math
import os
import re
import subprocess
import xml.etree.ElementTree as ET

from . import common
from .common import hand_lines, hand_words, hand_pairs
from . import general
from .general import general_counts
from .textmodel import Coder, cached_counts
from .treebank import Usage
from .tvrset import (bkey, encodable, write_lines, Gates, MoTable, ViTable, VrTable,
                     read_loc, MAX_ENTRIES, MAX_KW, MAX_KWW, MAX_VERBS, MAX_LOC)

PACKAGES = ["verbiste", "python3-grammalecte", "apertium-fra-cat", "lttoolbox", "lttoolbox-dev",
            "libreoffice-help-fr", "debian-reference-fr", "gimp-help-fr"]
COUNT_SOURCES = ["libreoffice-help-fr", "debian-reference-fr", "gimp-help-fr"]
VB = "/usr/share/verbiste-0.1/"
APERTIUM_FRA = "/usr/share/apertium/apertium-fra-cat/fra-cat.automorf.bin"
AUX = {"être": "E", "avoir": "E"}
MODALS = {"pouvoir", "devoir", "vouloir", "falloir", "savoir"}
# uses of a form in the tune part of the hand-tagged text that let it
# decide that form apart from the other forms of its word
STRONG = 10
# uses of a word's forms there that decide the whole word by a clear
# majority
GROUP = 5
# uses of a form as a proper noun in the tune part that keep it a name
# (three times as many as its uses as a common word)
NAME_USES = 3
# tenses that the irregular table leaves out first when it runs short of room
RARE = {("indicative", "simple-past", 3), ("indicative", "simple-past", 4),
        ("subjunctive", "imperfect", 0), ("subjunctive", "imperfect", 1),
        ("subjunctive", "imperfect", 3), ("subjunctive", "imperfect", 4),
        ("subjunctive", "imperfect", 5)}


# ---------------------------------------------------------------------------
# Sources
# ---------------------------------------------------------------------------
def load_lexicon(cache):
    """(form, lemma, tags) of the grammalecte lexicon, cached as TSV."""
    if not os.path.exists(cache):
        from grammalecte.graphspell.ibdawg import IBDAWG
        os.makedirs(os.path.dirname(cache), exist_ok=True)
        with open(cache, "w", encoding="utf-8") as f:
            for t in IBDAWG("fr-classic.json").select():
                f.write("\t".join(t) + "\n")
    rows = []
    with open(cache, encoding="utf-8") as f:
        for ln in f:
            form, lemma, tags = ln.rstrip("\n").split("\t")
            rows.append((form.replace("\u2019", "'"), lemma.replace("\u2019", "'"),
                         tags.split("/")[0]))
    return rows


# the words of hand-tagged text that weigh as much as the counting text in
# the ranking (the written press and speech first read were 102,165 words)
TAGGED_UNIT = 100000

class Verbs:
    """verbiste: infinitive -> template, template -> endings by tense."""

    def __init__(self):
        self.tpl = {}
        for t in ET.parse(VB + "conjugation-fr.xml").getroot():
            ends = []
            for mood in t:
                for tense in mood:
                    for i, p in enumerate(tense.findall("p")):
                        for e in p.findall("i"):
                            ends.append((mood.tag, tense.tag, i, e.text or ""))
            self.tpl[t.get("name")] = ends
        self.verbs = {}
        for v in ET.parse(VB + "verbs-fr.xml").getroot():
            inf, t = v.findtext("i"), v.findtext("t")
            # a hyphenated verb never reaches the dictionary as one form:
            # the second pass turns every hyphen into a blank
            if "-" not in inf and encodable(inf) and t in self.tpl:
                self.verbs.setdefault(inf, t)

    def forms(self, inf, drop_rare=False):
        t = self.verbs[inf]
        term = t.split(":")[1]
        rad = inf[: len(inf) - len(term)]
        out = []
        for mood, tense, person, e in self.tpl[t]:
            if drop_rare and (mood, tense, person) in RARE:
                continue
            f = rad + e
            if f and " " not in f and encodable(f) and f not in out:
                out.append(f)
        return out

    def slots(self, inf):
        """form -> set of (mood, tense, person) it fills."""
        t = self.verbs[inf]
        term = t.split(":")[1]
        rad = inf[: len(inf) - len(term)]
        out = collections.defaultdict(set)
        for mood, tense, person, e in self.tpl[t]:
            if rad + e:
                out[rad + e].add((mood, tense, person))
        return out

    def participles(self, inf):
        t = self.verbs[inf]
        term = t.split(":")[1]
        rad = inf[: len(inf) - len(term)]
        return {rad + e for mood, tense, _, e in self.tpl[t] if mood == "participle" and e}


# ---------------------------------------------------------------------------
# Generator
# ---------------------------------------------------------------------------
# prefixes of the metric system from 10^15 up and from 10^-18 down
FAR_PREFIXES = ("exa", "peta", "péta", "zetta", "yotta", "atto", "zepto", "yocto")


class French(common.SetGenerator):
    def run(self):
        log = self.log
        self.write_hand_files("Français", "fr")
        self.lex = load_lexicon(os.path.join(self.cache, "grammalecte-fr-classic.tsv"))
        # "coeur", "oeuvre": text often writes the ligature out; such a form
        # is the form of the ligature's word, not unknown nor a verb's
        known = {form for form, _, _ in self.lex}
        self.lex += [(form.replace("œ", "oe"), lemma.replace("œ", "oe"), tags)
                     for form, lemma, tags in self.lex
                     if "œ" in form and form.replace("œ", "oe") not in known]
        self.verbs = Verbs()
        self.gen_loc()
        coder = Coder(self.cod, self.locs)
        self.freq = cached_counts(os.path.join(self.cache, "counts-fr.tsv"), coder, COUNT_SOURCES, "fr")
        log("counting text:", sum(self.freq.values()), "forms,", len(self.freq), "distinct")
        self.gen = general_counts(os.path.join(self.cache, "commonwords-fr.txt"), "fr",
                                  sum(self.freq.values()))
        log("everyday language:", general.package_version("fr"), "|", len(self.gen), "forms")
        self.index_lexicon()
        self.gen_mo()
        self.gen_verbs()
        self.gen_fo()
        self.gen_su()
        return list(log)

    # -- lexicon indexes ------------------------------------------------------
    def index_lexicon(self):
        # form -> (lemma, pos) of its dominant reading, read by hand
        self.readings = {}
        for ln in hand_lines("fr", "readings.txt"):
            form, lemma, pos = ln.split()
            assert pos in "NABV", ln
            self.readings[form] = (lemma, pos)
        self.nominal = collections.defaultdict(set)   # form -> {(lemma, pos)}
        self.lemma_forms = collections.defaultdict(set)
        self.verb_of = collections.defaultdict(set)    # form -> {infinitive}
        for form, lemma, tags in self.lex:
            if tags.startswith((":N", ":A", ":W")):
                pos = {":N": "N", ":A": "A", ":W": "B"}[tags[:2]]
                self.nominal[form].add((lemma, pos))
                self.lemma_forms[(lemma, pos)].add(form)
        self.vforms = {}
        for inf in self.verbs.verbs:
            fs = self.verbs.forms(inf)
            self.vforms[inf] = fs
            for f in fs:
                self.verb_of[f].add(inf)
        # regular -er verbs of the lexicon that verbiste lacks (télécharger):
        # a stem each in TVR_VR; those whose stem alternates (lever, céder,
        # appeler, jeter, payer) are left out, their forms would need the
        # irregular table
        self.extra_verbs = {}
        alternating = re.compile(r"(e|é)[^aeiouyéèêëàâîïôûü]+er$|yer$")
        for form, lemma, tags in self.lex:
            if not tags.startswith(":V1") or lemma in self.verbs.verbs or "-" in lemma \
                    or not lemma.endswith("er") or alternating.search(lemma) \
                    or not encodable(lemma) or len(lemma) < 5:
                continue
            self.extra_verbs.setdefault(lemma, set()).add(form)
        for inf, fs in self.extra_verbs.items():
            self.vforms[inf] = sorted(fs)
            for f in fs:
                self.verb_of[f].add(inf)
        # evidence of a verb in each text: the count of its forms that are
        # nothing else; how verb uses spread over tenses and persons there;
        # then each verb's expected count for each form
        vslots = {inf: self.verbs.slots(inf) for inf in self.verbs.verbs}
        self.vslots = vslots
        self.vcount, self.expected = {}, {}
        for name, counts in (("doc", self.freq), ("gen", self.gen)):
            self.vcount[name], self.expected[name] = self.verb_estimate(counts, vslots, name == "gen")
        self.all_forms = sorted(set(self.nominal) | set(self.verb_of))
        # how hand-tagged text uses the forms (the part that tunes the
        # generator; the other part only measures it)
        self.tb = Usage("fr", "tune")
        self._decided = {}
        # the nouns (lemmas) the tagged text uses as nouns
        self.tagged_lemmas = collections.Counter()
        for form, upos, lemma, ctx, n in self.tb.rows:
            if upos == "NOUN":
                self.tagged_lemmas[lemma] += n

    def verb_estimate(self, counts, vslots, dialogue=False):
        """Each verb's use (the count of its forms that are nothing else)
        and its expected count for each of its forms.  In dialogue (the
        everyday list comes from film subtitles) "tu" is far more frequent
        than in the interviews and press the sets serve: there the forms
        of the second person singular expect nothing, so that "annonces"
        and "charges" stay plural nouns."""
        vcount = {inf: sum(counts.get(f, 0) for f in fs
                           if f not in self.nominal and len(self.verb_of[f]) == 1)
                  for inf, fs in self.vforms.items()}
        # the shares leave out être and avoir: their present forms, met far
        # more often than any verb's, would make every other tense of every
        # other verb look rare (an infinitive such as "manger" would go to
        # the noun)
        share = collections.Counter()
        for inf, sl in vslots.items():
            if inf in AUX:
                continue
            for f, ss in sl.items():
                if f in self.nominal or len(self.verb_of[f]) != 1:
                    continue
                for s in ss:
                    share[s] += counts.get(f, 0) / len(ss)
        tot = sum(share.values()) or 1
        share = {s: v / tot for s, v in share.items()}
        expected = collections.Counter()
        for inf, sl in vslots.items():
            known = sum(share.get(s, 0) for f, ss in sl.items()
                        if f not in self.nominal and len(self.verb_of[f]) == 1 for s in ss)
            if known <= 0 or vcount[inf] == 0:
                continue
            total = vcount[inf] / known
            for f, ss in sl.items():
                expected[f] += total * sum(share.get(s, 0) for s in ss
                                           if not (dialogue and second_singular(s)))
        return vcount, expected

    def met(self, form):
        return self.freq.get(form, 0) + self.gen.get(form, 0) > 0

    def evidence(self, inf):
        """A verb's use in both texts: the count of its forms that are only
        verb forms."""
        return self.vcount["doc"].get(inf, 0) + self.vcount["gen"].get(inf, 0)

    def noun_wins(self, form):
        """A form that is a noun or adjective and a verb form: whether the
        usual forms take it.  The word is decided as a whole: the singular
        and plural of a noun, the four forms of an adjective (a participle's
        four forms among them), take one reading.
        - The forms of "être", "avoir" and the modal verbs stay with the
          verb ("est", the cardinal point, is met far more rarely).
        - A hand reading of the form decides, then one of another form of
          its word ("revenus" the noun: "revenu" too).
        - The tune part of the hand-tagged text decides a form apart from
          its word only where it shows that very form often (`STRONG` uses
          or more) and one reading three times in four: a handful of spoken
          uses of "produit", "mort" or "règle" says nothing of "le produit".
          It decides the whole word where it shows its forms `GROUP` times
          or more with one reading three times in four ("composé",
          "composées"), or the noun twice or more and more often than the
          verb ("la danse", "les ruines", "la vue").
        - Else the counts of the word's forms together (`form_wins`): the
          noun wins when they are met more often than the verbs would give
          them.  A participle's forms thus go with a frequent verb
          ("corrigés", "faits", "venues"), a plural in -es whose verb
          reading is a second person only with its singular ("oublies"
          with "oublie") unless the tagged text uses its noun ("tentes",
          "ruines"), and so does a feminine noun spelt as a feminine
          participle ("allées", "montées" nouns; "venues" a verb).
        """
        return self.decision(form)

    def decision(self, form):
        if form in self._decided:
            return self._decided[form]
        verbs = self.verb_of.get(form, set())
        if verbs & (AUX.keys() | MODALS):
            out = False
        elif form in self.readings:
            out = self.readings[form][1] != "V"
        else:
            out = self.tagged_reading(form, STRONG)
            if out is None:
                out = self.word_reading(form)
        self._decided[form] = out
        return out

    def word_forms(self, form):
        """The forms of the words (nouns, adjectives) the form belongs to:
        a noun's singular and plural, an adjective's four forms."""
        out = {form}
        for lemma, pos in self.nominal.get(form, ()):
            if pos in "NA":
                out |= {f for f in self.lemma_forms[(lemma, pos)] if f == f.lower()}
        return sorted(out)

    def word_reading(self, form):
        group = self.word_forms(form)
        for f in group:
            r = self.readings.get(f)
            if r and f != form and r[1] != "V" and any(r[0] == lem for lem, _ in self.nominal.get(form, ())):
                return True
        # a plural whose verb reading is a second person singular only
        # ("ruines", "tentes": not "tu ruines"), or a feminine noun spelt as
        # a feminine participle ("allées", "montées"), is the noun where the
        # tagged text uses that noun; a noun it never shows ("oublie",
        # "serre", "venue") leaves the form to the counts
        verbs = self.verb_of.get(form, set())
        slots = [slot for v in verbs if v in self.vslots for slot in self.vslots[v].get(form, ())]
        lemmas = {lemma for lemma, pos in self.nominal.get(form, ()) if pos == "N"}
        second = slots and all(second_singular(slot) for slot in slots)
        feminine = {lemma for lemma in lemmas if lemma in (form, form[:-1]) and any(
            ("participle", "past-participle", 2) in self.vslots[v].get(lemma, ()) for v in verbs if v in self.vslots)}
        if (second and any(self.tagged_lemmas.get(lemma) for lemma in lemmas)) \
                or any(self.tagged_lemmas.get(lemma) for lemma in feminine):
            return True
        # (the forms of "être" and the modal verbs say nothing of the noun:
        # "sommes" beside "somme")
        shared = [f for f in group if f in self.verb_of and not (self.verb_of[f] & (AUX.keys() | MODALS))]
        plain = [f for f in group if not (self.verb_of.get(f, set()) & (AUX.keys() | MODALS))]
        tn = sum(self.tb.count(f, "NOUN", "ADJ", "ADV") for f in plain)
        tv = sum(self.tb.count(f, "VERB", "AUX") for f in plain)
        if tn + tv >= GROUP and 4 * max(tn, tv) >= 3 * (tn + tv):
            return tn > tv
        if tn >= 2 and tn > tv:
            return True
        # a past participle goes with its verb where the tagged text shows
        # its word only as that verb, twice or more ("a prévu", "intitulé"):
        # the counts of the help pages and of the everyday list cannot tell
        # "le prévu" from "prévu" (one use says little: "résumé", the
        # summary of the help pages, is tagged once as the verb).  Any
        # tagged use of the noun or adjective leaves the word to the counts
        # (a few spoken uses of "produit" or "mort" as verbs say nothing of
        # "les produits", "les morts"), and so does a word the tagged text
        # never shows ("scellés", "animés")
        if tn == 0 and tv >= 2 and any(slot[:2] == ("participle", "past-participle")
                                       for v in verbs - (AUX.keys() | MODALS) if v in self.vslots
                                       for slot in self.vslots[v].get(form, ())):
            return False
        # the counts over the word's forms that some verb shares
        return self.form_wins(shared or [form])

    def form_wins(self, forms):
        """The counts' decision: the forms are met, in the counting text and
        everyday language together, more often than twice what their verbs
        would give them in the counting text plus four times what they would
        give them in everyday language, whose ranks are rougher than counts
        ("retraite" is not "retrait+er"; "passé", "manger" stay verbs).
        Forms met in neither go to the noun when no text shows their verbs
        at all."""
        n = sum(self.freq.get(f, 0) + self.gen.get(f, 0) for f in forms)
        if not n:
            return not any(self.evidence(v) for f in forms for v in self.verb_of.get(f, ()))
        # the everyday list gives ranks, not counts, and no part of speech:
        # its side of the estimate needs a wider margin ("passé", "promis",
        # "manger" stay verbs)
        return n > sum(2 * self.expected["doc"].get(f, 0) + 4 * self.expected["gen"].get(f, 0)
                       for f in forms)

    def tagged_reading(self, form, least):
        """What the tune part of the hand-tagged text says of a form that is
        both a noun or adjective and a verb form: True (the noun or
        adjective), False (the verb), or None when it shows the form fewer
        than `least` times or neither reading three times in four."""
        tn = self.tb.count(form, "NOUN", "ADJ", "ADV")
        tv = self.tb.count(form, "VERB", "AUX")
        if tn + tv < least or 4 * max(tn, tv) < 3 * (tn + tv):
            return None
        return tn > tv

    # -- locutions ------------------------------------------------------------
    def gen_loc(self):
        log = self.log
        hand = {}
        for ln in hand_lines("fr", "loc.txt"):
            loc, key = ln.split("\t")
            hand[loc] = key
        excl = set(hand_lines("fr", "loc_exclude.txt"))
        cat = {"cnjadv": "8", "cnjsub": "8", "cnjcoo": "7", "pr": "6", "adv": "9",
               "preadv": "9"}
        pats = ["* *<cnjadv>", "* * *<cnjadv>", "* *<adv>", "* * *<adv>", "* * * *<adv>",
                "* *<pr>", "* * *<pr>", "* * * *<pr>", "* *<preadv>", "* *<cnjsub>",
                "* * *<cnjsub>", "* *<cnjcoo>"]
        p = subprocess.run(["lt-paradigm", "-a", APERTIUM_FRA], input="\n".join(pats),
                           capture_output=True, text=True, check=True)
        auto = {}
        for ln in p.stdout.splitlines():
            if ":" not in ln:
                continue
            ana, s = ln.rsplit(":", 1)
            s = s.strip().replace("\u2019", "'")
            if not s or s[-1] in "'\u00b4\u02bc" or "," in s or s in excl:
                continue
            tag = ana.rsplit("<", 1)[-1].rstrip(">")
            auto.setdefault(s, cat.get(tag, "9"))
        # hyphenated tool words and adverbs of the lexicon come back as locutions
        for form, lemma, tags in self.lex:
            if "-" in form and (tags.startswith(":G") or tags.startswith(":W")):
                auto.setdefault(form.replace("-", " ").replace("' ", "'").replace("'", "' "), "9")
        self.loc_key = {}
        for s, k in list(hand.items()) + list(auto.items()):
            if s in self.loc_key or not valid_loc(s):
                continue
            self.loc_key[s] = k
        locs = list(self.loc_key)[:MAX_LOC]
        # in a bucket the first locution that matches wins: longer ones first
        locs.sort(key=lambda s: (s[0], s.split(" ")[1][0], -len(s), bkey(s)))
        write_lines(os.path.join(self.out, "Tvr_loc"), locs)
        self.locs = locs
        log("Tvr_loc:", len(locs), "locutions (", len(hand), "hand-written; the rest from apertium",
            "and the hyphenated tool words of the lexicon )")

    # -- tool words -----------------------------------------------------------
    def gen_mo(self):
        log = self.log
        cats = [ln.split() for ln in hand_lines("fr", "mo_categories.txt")]
        over = hand_pairs("fr", "mo_overrides.txt")
        supp = hand_words("fr", "mo_supplement.txt")
        excl = set(hand_words("fr", "mo_exclude.txt"))
        entries = {}
        gram = collections.defaultdict(list)
        for form, lemma, tags in self.lex:
            if tags.startswith(":G"):
                gram[form].append(tags)
        numbers = {f for f, l, t in self.lex if t.startswith(":B") and f.islower()}
        for form, tl in gram.items():
            if form in excl or not encodable(form) or form != form.lower():
                continue
            if "'" in form or "-" in form:
                continue            # elided forms are looked up with "e"; hyphens split
            key = None
            for tags in tl:
                parts = [":" + x for x in tags.split(":")[2:]]
                for tag, k in cats:
                    if tag in parts:
                        key = k
                        break
                if key:
                    break
            if key:
                entries[form] = key
        for f in numbers:
            if "-" not in f and f not in excl and encodable(f):
                entries.setdefault(f, "0")
        # interjections: the lexicon's, unless the form has another reading
        # there that the hand-tagged text uses more ("ha", the hectare, is a
        # noun there; "hélas" is never "tu hélas"); and the forms the
        # hand-tagged text reads as interjections nine times in ten ("euh",
        # "ben")
        other = collections.defaultdict(set)
        interj = set()
        for form, lemma, tags in self.lex:
            if tags.startswith(":J"):
                interj.add(form)
            else:
                other[form].add(tags[:2])
        tb = Usage("fr", "tune")
        for f in sorted(interj | {f for f in tb.by_form if tb.count(f) >= 5
                                  and 10 * tb.count(f, "INTJ") >= 9 * tb.count(f)}):
            if f != f.lower() or "-" in f or "'" in f or not encodable(f) or f in excl:
                continue
            if f in other and tb.count(f, "INTJ") < tb.count(f) - tb.count(f, "INTJ"):
                continue
            entries.setdefault(f, "i")
        # the abbreviated titles ("Mme", "Mlle", "Dr"), which the case rule
        # lowers, since a small letter follows their capital; the titles
        # written out ("monsieur", "mesdames") are nouns
        for form, lemma, tags in self.lex:
            if tags.startswith(":T") and len(form) >= 2 and form[0].isupper() and encodable(form):
                entries.setdefault(form.lower(), "t")
        for f in supp:
            entries[f] = "9"
        entries.update(over)
        for loc, k in self.loc_key.items():
            j = loc.replace(" ", "-")
            if len(j) <= 30:
                entries.setdefault(j, k)
        # a form of one character is a tool word only where the hand list
        # says so ("à", "a", "y"): the lexicon's own ("ô", "ç") stay out
        entries = {f: k for f, k in entries.items() if len(f) >= 2 or f in over}
        self.mo_forms = set(entries)
        # usual forms read before the usual forms' table, which is full:
        # the words the set before knew that its ranking leaves out
        # (hand/fr/mo_usual.txt); no lemma of theirs is ranked there
        usual = {}
        for ln in hand_lines("fr", "mo_usual.txt"):
            head, forms = ln.split(":")
            key, text = head.split()
            usual[text] = (key, set(forms.split()))
            entries[text] = key
        lines = [f"{k} {f}" for f, k in sorted(entries.items(), key=lambda kv: bkey(kv[0]))]
        write_lines(os.path.join(self.out, "Tvr_mo"), lines)
        self.mo = MoTable(lines, self.sfx, "TVR_MO")
        assert not self.mo.problems, self.mo.problems
        # each reads its forms under one reduced form, and no other form of
        # the lexicon or of a text
        known = sorted({form for form, _, _ in self.lex} | set(self.freq) | set(self.gen))
        for text, (key, forms) in usual.items():
            stem = text.split("<")[0]
            red = {self.mo.lookup(f) for f in forms}
            assert len(red) == 1 and next(iter(red))[0] == key, (text, red)
            i = bisect.bisect_left(known, stem)
            while i < len(known) and known[i].startswith(stem):
                assert known[i] in forms or self.mo.lookup(known[i]) not in red, (text, known[i])
                i += 1
        log("Tvr_mo:", len(lines), "entries | gates", self.mo.gates.kw_count, self.mo.gates.kww_count,
            "| per key", dict(sorted(collections.Counter(entries.values()).items())))

    def mo_takes(self, form):
        k, _ = self.mo.lookup(form)
        return k is not None and k != " "

    # -- verbs ----------------------------------------------------------------
    def gen_verbs(self):
        log = self.log
        V = self.verbs
        svr = self.svr_records()
        self.svr = svr

        def key_of(inf):
            return AUX.get(inf) or ("P" if inf in MODALS else "V")

        # main stems: every -er and -ir verb (not -oir: voir, pouvoir) whose
        # stem carries at least three of its forms; the forms it cannot carry go to the irregular table
        main = {}
        for inf in V.verbs:
            if inf in AUX:
                continue
            t = V.verbs[inf]
            term = t.split(":")[1]
            if inf.endswith("yer") and term.endswith("yer"):
                plan = (inf[:-3], "yer")
            elif inf.endswith("er"):
                plan = (inf[:-2], "er")
            elif inf.endswith("ir") and not inf.endswith("oir"):
                plan = (inf[:-2], "ir")
            else:
                continue
            if len(plan[0]) < 2:
                continue
            probe = VrTable([f"V  {plan[0]}+{plan[1]}"], svr)
            good = sum(1 for f in self.vforms[inf]
                       if probe.lookup(f) == ("V", plan[0] + "+" + plan[1]))
            if good >= 3 or (plan[1] == "er" and good >= 1):
                main[inf] = plan
        vr = {}
        for inf, (stem, end) in main.items():
            vr.setdefault(stem + "+" + end, key_of(inf))
        vt = self.vr_table(vr, svr)[1]
        self.vtext = {inf: (stem + "+" + end if inf in main else inf)
                      for inf, (stem, end) in ((i, main.get(i, (None, None))) for i in V.verbs)}
        # residue: forms the stems do not reduce to their verb's text
        residue = {}
        for inf in V.verbs:
            want = self.vtext[inf]
            bad = [f for f in self.vforms[inf] if vt.lookup(f) != ("V", want)
                   and vt.lookup(f) != (key_of(inf), want)]
            if bad:
                residue[inf] = bad
        log("verbs (verbiste, without hyphen):", len(V.verbs), "| with a main stem:", len(main),
            "| with forms left for the irregular table:", len(residue))

        # a form that the tool words take, or that a noun keeps, never reaches the verbs
        def usable(f):
            if self.mo_takes(f):
                return False
            if f in self.nominal and self.noun_wins(f):
                return False
            return True
        forced = {f: v for f, v in hand_pairs("fr", "homographs.txt").items()}
        archaic = set(hand_words("fr", "archaic.txt"))
        priority = set(hand_words("fr", "priority.txt"))
        # owner of a form shared by several verbs: the hand list, else the verb
        # with the most evidence in the counting text
        owner = {}
        for f, vs in self.verb_of.items():
            if len(vs) > 1:
                owner[f] = forced.get(f) or max(sorted(vs), key=lambda v: (self.evidence(v), -len(v)))

        cands = []
        for inf, bad in residue.items():
            bad = [f for f in bad if usable(f) and owner.get(f, inf) == inf]
            if not bad:
                continue
            tokens = sum(self.freq.get(f, 0) + self.gen.get(f, 0) for f in bad)
            cands.append((inf, bad, tokens))

        # places: the auxiliaries, then the verbs met in the counting text by the
        # count of their forms that need the table, then the others by the
        # number of forms they need (each place saves the most forms), the
        # archaic verbs last
        def prio(c):
            inf, bad, tokens = c
            if inf in AUX:
                return (0, 0, inf)
            if inf in archaic:
                return (5, -len(bad), inf)
            if tokens >= 20:
                return (1, -tokens, inf)
            if inf in priority:
                return (2, -tokens, -len(bad), inf)
            return (3, -len(bad), inf)
        cands.sort(key=prio)
        for drop_rare in (False, True):
            chosen, taken, short = [], {}, False
            for inf, bad, tokens in cands:
                forms = [f for f in bad if not drop_rare or f in V.forms(inf, True)
                         or inf in AUX or tokens >= 20]
                new = [f for f in forms if f not in taken]
                if len(chosen) >= MAX_VERBS or len(self.vtext[inf]) > 20:
                    continue
                if len(taken) + len(new) > MAX_ENTRIES:
                    short = True
                    continue
                chosen.append(inf)
                for f in new:
                    taken[f] = len(chosen)
            if not short:
                break
        self.vi_verbs = chosen
        self.left_out = sorted(((c[0], c[2], len(c[1])) for c in cands if c[0] not in chosen),
                               key=lambda x: (-x[1], -x[2], x[0]))
        log("irregular table: verbs", len(chosen), "| form entries", len(taken),
            "| rare tenses left out:", drop_rare)
        log("  verbs that need the table but get no place:", len(self.left_out),
            "; the most frequent:", ", ".join(f"{v} ({n})" for v, n, _ in self.left_out[:25]))

        # residue verbs left out get secondary stems for their other forms
        second = {}
        for inf, bad in residue.items():
            if inf in chosen or inf not in main:
                continue
            stem, end = main[inf]
            left = [f for f in bad if usable(f)]
            for _ in range(4):
                best = collections.Counter()
                for f in left:
                    for s in range(3, len(f)):
                        probe = VrTable([f"V  {f[:s]}+{end}"], svr)
                        tail = f[s:]
                        if len(tail) >= 2 and probe.conjug(f, s, 1 if end == "er" else 2 if end == "ir" else 3):
                            best[f[:s]] += 1
                best = {k: v for k, v in best.items() if v >= 3}
                if not best:
                    break
                st = sorted(best.items(), key=lambda kv: (-kv[1], len(kv[0])))[0][0]
                if st + "+" + end not in vr:
                    vr[st + "+" + end] = key_of(inf)
                    second[st + "+" + end] = inf
                probe = VrTable([f"V  {st}+{end}"], svr)
                left = [f for f in left if not (f.startswith(st) and probe.lookup(f)[0])]
        nextra = 0
        for inf in sorted(self.extra_verbs):
            text = inf[:-2] + "+er"
            if text in vr:
                continue
            probe = VrTable([f"V  {text}"], svr)
            if sum(1 for f in self.vforms[inf] if probe.lookup(f) == ("V", text)) >= 3:
                vr[text] = "V"
                nextra += 1
        vr_lines, vt = self.vr_table(vr, svr)
        log("Tvr_vr: regular -er verbs of the lexicon that verbiste lacks:", nextra)
        assert not vt.problems, vt.problems
        # every stem stands for a verb of verbiste or of the lexicon: its own
        # infinitive, or a second stem of a verb left out of TVR_VI
        texts = [ln[3:] for ln in vr_lines]
        alien = [t for t in texts if t.replace("+", "") not in V.verbs
                 and t.replace("+", "") not in self.extra_verbs and t not in second]
        assert not alien, alien
        log("Tvr_vr: stems whose text is no infinitive (second stems, with their verb):",
            ", ".join(f"{t} ({second[t]})" for t in sorted(t for t in texts if t in second)))
        log("Tvr_vr:", len(vr_lines), "stems (", len(second), "secondary stems of verbs left out ) | gates",
            vt.gates.kw_count, vt.gates.kww_count)

        vi_lines = [f"{n:3d} {key_of(inf)} {self.vtext[inf]}" for n, inf in enumerate(chosen, 1)]
        recs = sorted(taken.items(), key=lambda kv: (bkey(kv[0]), kv[1]))
        # participles: "x+" stands for x, xe, xs, xes of one verb
        folded, out = set(), []
        for f, n in recs:
            if f in folded:
                continue
            trio = (f + "e", f + "s", f + "es")
            if len(f) >= 2 and not f.endswith(("s", "x", "e")) \
                    and all(taken.get(x) == n for x in trio):
                folded.update(trio)
                out.append((f + "+", n))
            else:
                out.append((f, n))
        out = [(f, n) for f, n in out if f.endswith("+") or f not in folded]
        out.sort(key=lambda r: (bkey(r[0].rstrip("+")[:2]), bkey(r[0].rstrip("+")), r[1]))
        fvi_lines = [f"{n:3d}{f}" for f, n in out]
        write_lines(os.path.join(self.out, "Tvr_vi"), vi_lines)
        write_lines(os.path.join(self.out, "Tvr_fvi"), fvi_lines)
        write_lines(os.path.join(self.out, "Tvr_vr"), vr_lines)
        write_lines(os.path.join(self.out, "Tvr_svr"), svr)
        vi = ViTable(vi_lines, fvi_lines)
        assert not vi.problems, vi.problems
        self.vi_forms = set(taken)
        log("Tvr_fvi:", len(fvi_lines), "lines,", len(vi.forms), "form entries | gates",
            vi.gates.kw_count, vi.gates.kww_count)

    def svr_records(self):
        def endings(tname):
            es = []
            for mood, tense, person, e in self.verbs.tpl[tname]:
                if e and e not in es:
                    es.append(e)
            return es
        er = endings("aim:er")
        # conjugation 2: the -iss- verbs, and the plural and imperfect endings
        # that the other -ir verbs share with them on their infinitive stem
        ir = endings("fin:ir") + [e for e in ("ons", "ez", "ent", "ais", "ait", "ions", "iez",
                                              "aient", "ant") if e not in endings("fin:ir")]
        recs = []
        for es in (er, ir):
            half = (len(es) + 1) // 2
            for part in (es[:half], es[half:]):
                r = " " + " ".join(part) + " "
                assert len(r) <= 256
                recs.append(r)
        return recs

    @staticmethod
    def vr_table(entries, svr):
        # grouped by their first two letters; in a group the longer stem first,
        # so that it wins over a shorter stem that is its prefix
        items = sorted(entries.items(),
                       key=lambda kv: (bkey(kv[0][:2]), -kv[0].index("+"), bkey(kv[0])))
        lines = [f"{k}  {t}" for t, k in items]
        return lines, VrTable(lines, svr)

    # -- usual forms ----------------------------------------------------------
    def gen_fo(self):
        log = self.log
        vi = ViTable(*(common_read(self.out, n) for n in ("Tvr_vi", "Tvr_fvi")))
        vr = VrTable(*(common_read(self.out, n) for n in ("Tvr_vr", "Tvr_svr")))

        def verb_takes(f):
            return vi.lookup(f)[0] is not None or vr.lookup(f)[0] is not None

        # names: forms that the tune part of the hand-tagged text uses far
        # more often as proper nouns than as any common word ("Paris",
        # "Cannes", "Laurent", "Marie", which the case rule lowers at the
        # start of a sentence or where the plan asks) keep their own form,
        # an entry of their own looked up before the verbs, and no common
        # word's stem takes them ("paris" is no plural of "pari")
        names = set()
        for f, c in self.tb.by_form.items():
            common = sum(n for u, n in c.items() if u in ("NOUN", "ADJ", "ADV", "VERB", "AUX"))
            if f.isalpha() and f == f.lower() and encodable(f) and len(f) >= 3 and ord(f[0]) > 96 \
                    and c["PROPN"] >= NAME_USES and c["PROPN"] >= 3 * common \
                    and f not in self.mo_forms and not self.mo_takes(f) \
                    and (f in self.verb_of or f in self.nominal) \
                    and all(lemma != f for lemma, _ in self.nominal.get(f, ())):
                # (only where a common word would take it: "France" needs
                # no entry, "Pierre" is the word "pierre" already)
                names.add(f)
        self.all_forms = sorted(set(self.all_forms) | names)
        log("names kept whole (the tagged text's proper nouns):", ", ".join(sorted(names)))

        # a form of a known word that must not fall to a usual-form entry:
        # tool words, irregular verb forms, and verb forms that stay with the verb
        def protected(f):
            if f in names:
                return False
            # a form read by hand as a noun that the lexicon knows only as a
            # verb form ("boite", the noun written without its circumflex)
            if f in self.readings and self.readings[f][1] != "V":
                return False
            if f in self.mo_forms or f in self.vi_forms:
                return True
            if f in self.verb_of and not (f in self.nominal and self.noun_wins(f)):
                return True
            return False

        # the lexicon derives every unit with every prefix of the metric
        # system under the unit's lemma ("zeptohenry" under "henry"); those
        # of the outermost prefixes, which no text shows, would each take the
        # room of a word that some reader meets
        def far_unit(f, lemma):
            return any(f.startswith(p + lemma) for p in FAR_PREFIXES) \
                and not self.met(f) and not self.tb.count(f)

        lemmas = collections.defaultdict(set)
        for (lemma, pos), forms in self.lemma_forms.items():
            fs = {f for f in forms if f == f.lower() and encodable(f) and "-" not in f
                  and "'" not in f and 2 <= len(f) <= 30 and f[0].isalpha() and ord(f[0]) > 96
                  and not far_unit(f, lemma)}
            if fs and lemma.isalpha() and len(lemma) >= 2:
                lemmas[(lemma, pos)] |= fs
        # a form read as one noun belongs to that lemma alone
        for f, (lemma, pos) in sorted(self.readings.items()):
            if pos == "V":
                continue
            for k in list(lemmas):
                lemmas[k].discard(f)
                if not lemmas[k]:
                    del lemmas[k]
            lemmas[(lemma, pos)].add(f)
        for f in sorted(names):
            for k in list(lemmas):
                lemmas[k].discard(f)
                if not lemmas[k]:
                    del lemmas[k]
            lemmas[(f, "N")] = {f}
        # one entry per lemma: the first part of speech in the order N, A, B.
        # Ranked by the counts of its forms in the counting text, everyday
        # language and the hand-tagged text (whose counts are scaled so that
        # each TAGGED_UNIT of its words weighs as much as the counting text:
        # it is the one written press of the three; a tagged corpus added to
        # it, the medicine and parliament text, adds its weight and takes
        # none from the speech)
        tb_scale = sum(self.freq.values()) / TAGGED_UNIT

        def score(k):
            return sum(self.freq.get(f, 0) + self.gen.get(f, 0)
                       + tb_scale * self.tb.count(f, "NOUN", "ADJ", "ADV") for f in lemmas[k])
        public = set(hand_words("fr", "public.txt"))
        # words an earlier set knew that no counting text meets: a set never
        # loses a word the set before knew, so they come first among the
        # lemmas never met
        kept = set(hand_words("fr", "kept.txt"))
        # shields: nouns met in either text whose forms a verb stem would take
        shield = {k for k, fs in lemmas.items()
                  if any(self.noun_wins(f) and f in self.verb_of and self.met(f) for f in fs)}
        # lemmas never met come last, shorter words first (short words are
        # the frequent ones); they only take forms that no verb keeps
        # then the words of public language, whatever their counts
        ranked = sorted(lemmas, key=lambda k: (k[0] not in names,
                                               -(score(k) + (10 ** 6 if k in shield else 0)
                                                 + (10 ** 5 if k[0] in public else 0)),
                                               (k[0] not in kept, len(k[0])) if score(k) == 0 else (False, 0),
                                               "NAB".index(k[1]), k))
        classes = [(chr(97 + i), code.rstrip(), lst) for i, (code, lst) in enumerate(self.sfx)]
        entries, covered, labels, firsts = [], set(), set(), set()
        nlemmas, cut = 0, []
        other_adjectives = set(hand_words("fr", "other_adjectives.txt"))
        # the entries of a stem, by stem: a form that an entry looked up
        # before another takes is no form the later one takes
        stems = collections.defaultdict(list)

        def first(x, stem, letter):
            """Whether an entry made already, looked up before `stem<letter`
            (a longer stem, or the same stem of an earlier class), takes x."""
            for n in range(len(x), len(stem) - 1, -1):
                for text in stems.get(x[:n], ()):
                    if (n > len(stem) or text < f"{stem}<{letter}") and \
                            MoTable([f"N {text}"], self.sfx).lookup(x)[0] == "N":
                        return True
            return False
        for k in ranked:
            lemma, pos = k
            want = {f for f in lemmas[k] if f not in covered and not protected(f)
                    and not self.mo_takes(f)}
            if not want:
                continue
            # the forms of the same word as another part of speech ("cardinal"
            # the noun and the adjective) may share its stem
            # (a noun's entry only those no text shows, which would else
            # stay unknown: a form some text shows or a hand reading gives
            # keeps the reading of its own part of speech, "une croûte
            # croustillante", "valeurs mobilières"; and none of an adjective
            # that is another word, hand/fr/other_adjectives.txt)
            kin = {f for p in "NAB" if p != pos for f in lemmas.get((lemma, p), ())
                   if f not in covered and not protected(f) and not self.mo_takes(f)
                   and (pos != "N" or not self.met(f) and not self.tb.count(f) and f not in self.readings
                        and lemma not in other_adjectives)}
            new, also = self.stem_entries(lemma, pos, want, lemmas[k], kin, classes, covered, protected,
                                          lambda f: self.freq.get(f, 0) + self.gen.get(f, 0), first)
            # a form no class joins takes an entry of its own only where some
            # text shows it: an entry is the room of a word ("accompagnantes",
            # "acceptants", never met, would leave out words that are); a word
            # of public language or of the kitchen listed by hand keeps them
            # ("les votants", "les aidants": a verb keeps the singular)
            unmet = {e for e in new if "<" not in e[1] and not self.met(e[1]) and not self.tb.count(e[1])
                     and lemma not in public}
            if unmet:
                new = [e for e in new if e not in unmet]
                want -= {e[1] for e in unmet}
                if not new:
                    continue
            labs = {e[2][:2] for e in new}
            if len(labels | labs) + 1 > MAX_KW or len(firsts | {l[0] for l in labs}) + 1 > MAX_KWW:
                continue
            if len(entries) + len(new) > MAX_ENTRIES:
                # (a lemma of fewer entries may still fill the last places)
                if len(cut) < 60:
                    cut.append(f"{lemma}{'' if score(k) else '*'}")
                continue
            entries += new
            for _, text, stem in new:
                if "<" in text:
                    stems[stem].append(text)
            labels |= labs
            firsts |= {l[0] for l in labs}
            covered |= want | also
            nlemmas += 1
        # inside a group of two letters a longer stem goes first
        entries.sort(key=lambda e: (bkey(e[2][:2]), -len(e[2]), bkey(e[1])))
        lines = [f"{k} {f}" for k, f, _ in entries]
        write_lines(os.path.join(self.out, "Tvr_fo"), lines)
        fo = MoTable(lines, self.sfx, "TVR_FO")
        assert not fo.problems, fo.problems
        log("Tvr_fo:", len(lines), "entries for", nlemmas, "lemmas (", sum(1 for e in entries if "<" in e[1]),
            "stems with a class ) | gates", fo.gates.kw_count, fo.gates.kww_count,
            "| shields for nouns that verbs would take:", len(shield))
        log("Tvr_fo: the first lemmas left out by the 12000 entries (* never met):", ", ".join(cut))

    def stem_entries(self, lemma, pos, want, own, kin, classes, covered, protected, weight, first=None):
        """The entries of one lemma in the usual forms: a stem with the first
        suffix class that takes all its forms and no other known form
        (`nation<c`).  When no class takes them all, the class that takes the
        most of them (by their counts) gets a stem, and the forms it leaves
        are tried again from the shortest of them ("chef<a" for "chef",
        "chefs", then "cheffe<a" for "cheffe", "cheffes"): the singular and
        plural of a noun, an adjective's forms, keep one reduced form where a
        class can give it.  The forms no class groups are entries one by one.
        A stem may also take forms of `kin`, the same word as another part
        of speech, whose reduction is the same; they are returned beside the
        entries."""
        new, left, base, done, also = [], set(want), lemma, set(), set()
        while left:
            best, best_score = None, None
            for letter, code, lst in classes:
                if code and not base.endswith(code):
                    continue
                stem = base[: len(base) - len(code)] if code else base
                if len(stem) < 2:
                    continue
                mt = MoTable([f"{pos} {stem}<{letter}"], self.sfx)
                takes = {w for w in left if w.startswith(stem) and mt.lookup(w)[0] == pos}
                if not takes or (len(takes) < 2 and takes != left):
                    continue
                # the entry must take no other known form
                i = bisect.bisect_left(self.all_forms, stem)
                bad, extra = False, set()
                while i < len(self.all_forms) and self.all_forms[i].startswith(stem):
                    x = self.all_forms[i]
                    i += 1
                    if x in takes:
                        continue
                    if mt.lookup(x)[0] != pos:
                        continue
                    if x in kin and x not in done and x not in also:
                        extra.add(x)
                        continue
                    # (a form of the same word as another part of speech
                    # that an entry looked up first takes: "croustillant" of
                    # "N croustillant<a" beside "A croustillant<b", which
                    # reads the adjective's feminines under one reduced form)
                    if x in covered and x in own and first and first(x, stem, letter):
                        continue
                    if protected(x) or x in covered or x in done or x not in own or x in left:
                        bad = True
                        break
                if bad:
                    continue
                # (on a tie, the class that also takes the forms of the
                # same word as another part of speech: "croustillant<b"
                # reduces the adjective's "croustillante", "croustillantes"
                # with the noun's "croustillant", "croustillants")
                score = (sum(weight(w) for w in takes), len(takes), len(extra))
                if best_score is None or score > best_score:
                    best, best_score = ((pos, f"{stem}<{letter}", stem), takes, extra), score
            if best is None:
                break
            new.append(best[0])
            left -= best[1]
            done |= best[1]
            also |= best[2]
            if left:
                base = min(left, key=lambda f: (len(f), bkey(f)))
        return new + [(pos, f, f) for f in sorted(left)], also

    # -- suffix list ----------------------------------------------------------
    def gen_su(self):
        lines = hand_lines("fr", "su.txt")
        write_lines(os.path.join(self.out, "Tvr_su"), [ln.split("#")[0].rstrip() for ln in lines])


def second_singular(slot):
    mood, _, person = slot
    return person == (0 if mood == "imperative" else 1) and mood in (
        "indicative", "subjunctive", "conditional", "imperative")


def common_read(out, name):
    from .tvrset import read_lines
    return read_lines(os.path.join(out, name))


def valid_loc(s):
    w = s.split(" ")
    if len(w) < 2 or len(s) > 29 or "  " in s or s != s.lower() or not encodable(s):
        return False
    return "a" <= w[0][0] <= "z" and "a" <= w[1][0] <= "z"
