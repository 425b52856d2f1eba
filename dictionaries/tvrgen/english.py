"""The English set ("Anglais").

Sources (Debian packages):
  wordnet-base         lemmas of nouns, verbs, adjectives and adverbs, the
                       irregular forms (verb.exc, noun.exc, adj.exc) and the
                       SemCor tag counts (cntlist.rev) used to rank them
                       (WordNet 3.0 licence, permissive)
  libreoffice-help-en-us, gimp-help-en, debian-reference-en
                       help pages and reference text of the same kind as the
                       French counting text, used only to count forms
Everything else (tool words, locutions, suffix classes, suffix list, key
list) is hand-written in hand/en/.

The regular verb mechanism of the stages writes "+er", "+ir" or "+yer",
which fits French only: English regular verbs are carried by the usual
forms as a stem with a suffix class ("walk<b": walk, walks, walked,
walking give "walk+"), with the key V.  TVR_VR is therefore empty and
TVR_SVR holds four records that no stem uses.
"""
import bisect
import collections
import os

from . import common
from .common import hand_lines, hand_pairs, hand_words
from . import general
from .textmodel import Coder, cached_counts
from .context import ings_form
from .treebank import Usage
from .tvrset import (bkey, encodable, write_lines, set_forms, MoTable, ViTable, CONTENT_KEYS, MAX_ENTRIES,
                     MAX_KW, MAX_KWW, MAX_VERBS)

PACKAGES = ["wordnet-base", "libreoffice-help-en-us", "gimp-help-en", "debian-reference-en"]
COUNT_SOURCES = ["libreoffice-help-en-us", "debian-reference-en", "gimp-help-en"]
WN = "/usr/share/wordnet/"


def third(b):
    if b.endswith(("s", "x", "z", "ch", "sh", "o")):
        return b + "es"
    if b.endswith("y") and len(b) > 1 and b[-2] not in "aeiou":
        return b[:-1] + "ies"
    return b + "s"


def past(b):
    if b.endswith("e"):
        return b + "d"
    if b.endswith("y") and len(b) > 1 and b[-2] not in "aeiou":
        return b[:-1] + "ied"
    return b + "ed"


def ing(b):
    if b.endswith("ie"):
        return b[:-2] + "ying"
    if b.endswith("e") and not b.endswith(("ee", "ye", "oe")) and len(b) > 2:
        return b[:-1] + "ing"
    return b + "ing"


class English(common.SetGenerator):
    def run(self):
        log = self.log
        self.write_hand_files("Anglais", "en")
        # form -> (lemma, key) of its usual reading, read by hand
        self.readings = {}
        for ln in hand_lines("en", "readings.txt"):
            form, lemma, key = ln.split()
            assert key in "NABV", ln
            self.readings[form] = (lemma, key)
        self.gen_loc()
        self.freq = cached_counts(os.path.join(self.cache, "counts-en.tsv"),
                                  Coder(self.cod, self.locs), COUNT_SOURCES, "en")
        log("counting text:", sum(self.freq.values()), "forms,", len(self.freq), "distinct")
        # everyday language beside the help pages: film subtitles' ranked forms
        self.gen = general.general_counts(os.path.join(self.cache, "commonwords-en.txt"), "en",
                                          sum(self.freq.values()))
        log("everyday language:", general.package_version("en"), "|", len(self.gen), "forms")
        # general text: present-day use, the word counts of recent film and
        # television subtitles (SUBTLEX-US), weighing twice the counting
        # text (weighed against the judge: once was less right, four times
        # no better), with the tune part of the hand-tagged web text,
        # weighing a quarter of it (it is small: a form met once there must
        # not outweigh the documentation).  Older prose (novels, quotations)
        # ranked literary words above everyday and technical ones and is
        # not read.
        total = sum(self.freq.values())
        present = general.subtlex_counts(total)
        names, said = general.subtlex_names()
        # a name spelt as a comparative ("oliver" of "olive") that present-day
        # speech says more often than the adjective itself: "fuller" and
        # "browner" stay comparatives
        self.name_of = lambda f, w: names.get(f, 0) > said.get(w, 0)
        tagged = collections.Counter()
        for form, upos, lemma, ctx, n in Usage("en", "tune").rows:
            if ctx != "P":
                tagged[form] += n
        self.general = collections.Counter()
        for cnt, share in ((present, 2.0), (tagged, 0.25)):
            k = share * total / (sum(cnt.values()) or 1)
            for f, n in cnt.items():
                self.general[f] += n * k
        # fractions kept (rounded to the same digits on every run): a rare
        # word of present-day use still outranks one never said
        self.general = collections.Counter({f: round(n, 3) for f, n in self.general.items()})
        log("general text:", general.subtlex_version(), "|", len(present), "forms;"
            " hand-tagged text (tune part):", sum(tagged.values()), "forms")
        self.semcor = collections.Counter()
        for ln in open(WN + "cntlist.rev"):
            key, _, cnt = ln.split()
            lemma, rest = key.split("%")
            pos = {"1": "N", "2": "V", "3": "A", "4": "B", "5": "A"}[rest[0]]
            self.semcor[(lemma, pos)] += int(cnt)
        self.usage = Usage("en", "tune")
        self.gen_mo()
        self.words = self.load_words()
        # every word's forms as WordNet and the rules give them, before the
        # hand readings and the second entries move some of them: what the
        # finished set is read against
        self.word_forms = {w: {p: set(fs) for p, fs in d.items()} for w, d in self.words.items()}
        # the -ing nouns leave their verb, irregular or not, as a hand
        # reading would take them
        self.hand_readings = len(self.readings)
        ing_nouns = self.ing_nouns(self.words)
        for w in sorted(ing_nouns):
            for f in (w, w + "s"):
                self.readings.setdefault(f, (w, "N"))
        log("-ing forms read as nouns:", len(ing_nouns))
        self.verb_pasts = set(hand_words("en", "pasts.txt"))
        self.noun_classes = set(hand_words("en", "noun_classes.txt"))
        self.gen_verbs()
        self.gen_fo()
        write_lines(os.path.join(self.out, "Tvr_su"), hand_lines("en", "su.txt"))
        self.join_spellings()
        self.gen_mo_usual()
        self.join_left_forms()
        self.join_by_verb_entries()
        self.log_standing_apart()
        return list(log)

    def gen_mo_usual(self):
        """Usual forms that the tool-word table reads before the usual
        forms' table, which is full: the hand entries of mo_usual.txt, and
        the plural of every -ing form of a verb ("seasonings", "bearings",
        "dealings", "doings"), which is a noun, never a form of its verb.  The stage
        reads a plural "s" after any ending of a class, so the verb's entry
        would take it; each plural takes an entry of its own, the noun beside
        its verb ("N seasoning<y"); and the verb's entry of the pasts and
        -ing forms that a noun's entry takes for want of room ("V gat<u").
        The sort of the dictionary types the forms of both tables alike."""
        from .tvrset import DictSet
        ds = DictSet(self.out)
        plural = SPLIT_CLASSES[0]
        hand = {}
        for ln in hand_lines("en", "mo_usual.txt"):
            head, forms = ln.split(":")
            key, text = head.split()
            hand[text] = (key, set(forms.split()))
        entries = dict(self.mo_entries)
        for text, (key, _) in hand.items():
            entries[text] = key

        # the noun's entries that go before a verb's entry of their stem
        # (see `noun_first`)
        firsts = {}

        def table():
            # (kept for the entries added once the table is written)
            self.mo_first = list(hand) + list(firsts.values())
            lines = mo_lines(entries, self.mo_first)
            return lines, MoTable(lines, self.sfx, "TVR_MO")
        # the verbs' pasts and -ing forms that a noun's or adjective's entry
        # takes ("gated", "zeroed"): the verb's entry, under the word's
        # reduced form, where it reads no other form a word list or a text
        # knows
        known = sorted(set(self.owner_forms) | set(self.freq) | set(self.gen) | set(self.general))
        _, base = table()
        # (and the forms the entries of the usual forms read: none is read
        # otherwise by these)
        stems = sorted(set(known) | {f for (name, _), fs in set_forms(ds).items() if name == "Tvr_fo" for f in fs})
        verbs, shields = {}, {}
        for w, (text, forms, own) in sorted(self.verb_usual.items()):
            if text in entries:
                continue
            verbs[text] = (w, forms, own)
            entries[text] = "V"
            # the forms of other words that it would take keep the entry of
            # the usual forms that reads them, copied before it
            red = ds.chain(w)[2]
            mt = MoTable([f"V {text}"], self.sfx)
            for x in self.with_prefix(stems, text.split("<")[0]):
                if x not in own and mt.lookup(x) == ("V", red):
                    shields.setdefault(text, []).append(self.fo_entry(ds, x))
            for k, t in shields.get(text, ()):
                if t:
                    entries.setdefault(t, k)

        def now(mo, x):
            k, r = mo.lookup(x)
            return (k, r) if k not in (None, " ") else ds.chain(x)[1:]
        # (every other form as the table without these entries reads it,
        # but for a spelling read under the word's reduced form already,
        # "premissed" beside "premised": a form of the word read with the
        # noun, "camping" beside "camped", keeps the noun's reading)
        def misread(mo, text, w, forms, own):
            """The first form the entry misreads: one of its own not read as
            the verb under the word's reduced form, or another known form
            of its stem read otherwise than before."""
            red = ds.chain(w)[2]
            # (the -ing form first, as `noun_first` may keep it with its
            # noun; then in order, so that each generation names one form)
            for f in sorted(forms, key=lambda f: (not f.endswith("ing"), f)):
                if now(mo, f) != ("V", red):
                    return f
            # (where another entry reads a form otherwise, the change is
            # none of its own; its copies must read as before)
            copies = [MoTable([f"{k} {t}"], self.sfx) for k, t in shields.get(text, []) if t]
            for x in self.with_prefix(stems, text.split("<")[0]):
                r, b = now(mo, x), now(base, x)
                if x in forms or r == b:
                    continue
                if r == ("V", red) and not (
                        x not in own and b[1] == red or x in own and b[0] not in CONTENT_KEYS):
                    return x
                if any(c.lookup(x) == r for c in copies):
                    return x
            return None
        dropped = []
        while True:
            _, mo = table()
            wrong = {text: misread(mo, text, *v) for text, v in verbs.items()}
            wrong = {text: x for text, x in wrong.items() if x}
            if not wrong:
                break
            for text, x in wrong.items():
                if text not in firsts:
                    first = self.noun_first(ds, text, x, now(base, x))
                    if first:
                        firsts[text] = first[1]
                        entries[first[1]] = first[0]
                        continue
                elif firsts[text] not in hand:
                    entries.pop(firsts.pop(text), None)
                dropped.append(f"{'/'.join(sorted(verbs[text][1]))} ({x})")
                del entries[text], verbs[text]
                for k, t in shields.pop(text, ()):
                    if t and not any(t in [y for _, y in v] for v in shields.values()):
                        entries.pop(t, None)
        _, mo = table()
        nouns = set()
        for w, d in self.words.items():
            for f in d.get("V", ()):
                if f.endswith("ing") and ings_form(f + "s") and f + "s" not in self.mo_forms:
                    k = mo.lookup(f + "s")[0]
                    t = ("m", k) if k not in (None, " ") else ds.chain(f + "s")
                    # (or unknown beside a known -ing form that some text
                    # uses: the irregular verbs' table holds only the forms
                    # it lists, "doing" and not "doings", and among them
                    # spellings no text has, "runing")
                    if t[0] == "a" and self.count(f):
                        t = ds.chain(f)
                    if t[0] in "mv" and t[1] in "VEP":
                        nouns.add(f)
        for f in nouns:
            entries[f"{f}<{plural}"] = "N"
        lines, mo = table()
        assert not mo.problems, mo.problems
        for f in nouns:
            k, r = mo.lookup(f + "s")
            assert k == "N" and r.rstrip() == f + "+", (f, k, r)
        # each hand entry reads its forms and no other form that a word list
        # or a text knows
        for text, (key, forms) in hand.items():
            red = mo.lookup(forms and next(iter(forms)) or text.split("<")[0])[1]
            assert not self.reads_else(mo, text, forms, red, known, key), (text, sorted(forms))
        write_lines(os.path.join(self.out, "Tvr_mo"), lines)
        self.log("Tvr_mo: usual forms read before Tvr_fo:", len(hand), "by hand (mo_usual.txt);",
                 len(nouns), "forms in -ings, the noun of their -ing form;", len(verbs),
                 "verbs' pasts and -ing forms beside their noun or adjective, the verb:",
                 ", ".join(sorted(f for _, fs, _ in verbs.values() for f in fs)))
        self.log("Tvr_mo: pasts and -ing forms left with their noun or adjective, as the verb's entry would"
                 " misread a form:", ", ".join(sorted(dropped)))

    def noun_first(self, ds, text, x, before):
        """(key, text) of the entry that keeps the -ing form x with its noun
        before the verb's entry `text` of the same stem, or None.  The -ing
        form goes with the noun where the tagged text reads it so ("camping",
        "fishing"), and the verb's class takes it with the past: the noun's
        class without the past (w or x, where the noun's is a or f), tried
        first, leaves the past alone to the verb ("camped", "fished")."""
        stem = text.split("<")[0]
        if not x.startswith(stem) or not x.endswith("ing") or before[0] not in "NAB":
            return None
        key, noun = self.fo_entry(ds, x)
        if not noun or "<" not in noun:
            return None
        nstem, _, letter = noun.partition("<")
        twin = PLAIN_TWIN[letter] if letter in "af" else None
        return (key, f"{nstem}<{twin}") if nstem == stem and twin else None

    @staticmethod
    def with_prefix(known, stem):
        """The forms of a sorted list that begin with stem."""
        i = bisect.bisect_left(known, stem)
        while i < len(known) and known[i].startswith(stem):
            yield known[i]
            i += 1

    @classmethod
    def reads_else(cls, mo, text, forms, red, known, key="V"):
        """Whether the entry `text` of the table fails to read each of its
        forms under (key, red), or reads another known form so."""
        if any(mo.lookup(f) != (key, red) for f in forms):
            return True
        return any(x not in forms and mo.lookup(x) == (key, red) for x in cls.with_prefix(known, text.split("<")[0]))

    def fo_entry(self, ds, x):
        """(key, text) of the entry of the usual forms that reads x, or
        (None, None) where none does."""
        k, r = ds.fo.lookup(x)
        if k in (None, " "):
            return None, None
        if "+" not in r:
            return k, x
        ef = r.split("+")[0]
        for i, f in enumerate(ds.fo.forms):
            if f == ef and ds.fo.codes[i] < 0:
                t = f"{f}<{chr(96 - ds.fo.codes[i])}"
                if MoTable([f"{ds.fo.keys[i]} {t}"], self.sfx).lookup(x) == (k, r):
                    return ds.fo.keys[i], t
        return None, None

    def join_spellings(self):
        """The places of the British spellings take the reduced form and the
        key that the finished set gives the American word ("colour",
        "colours" reduce as "color" does), so both spellings are one word."""
        from .tvrset import DictSet
        ds = DictSet(self.out)
        lines = list(self.vi_lines)
        joined = []
        for b, am in sorted(self.spellings.items()):
            n = self.vi_place.get(b)
            if n is None:
                continue
            t, k, r = ds.chain(am)
            text, key = (r.strip(), k) if t in "mv" and k in "NABV" else (am, "N")
            lines[n - 1] = f"{n:3d} {key} {text}"
            joined.append(f"{b} -> {text} ({key})")
        write_lines(os.path.join(self.out, "Tvr_vi"), lines)
        self.log("Tvr_vi: British spellings joined to the American word:", ", ".join(joined))

    def join_left_forms(self):
        """A form that no class of its word's entry holds stands as an entry
        of its own, reduced to itself ("bigger", "biggest" beside "big<h":
        the stage doubles no "g"), so its word counts on two lines of the
        table.  A place of the irregular table joins it: its text is the
        word's reduced form in the finished set ("A big+"), its forms those
        entries, dropped from the usual forms (their room stays free, so
        every other form reads as before).  The 360 places are all taken:
        a place that reads no form is free ("program", whose forms the
        usual forms read), and so is that of a verb whose forms one entry
        of the tool-word table, looked up first, reads under the verb's key
        with no other form a word list or a text knows ("V rend<w": "rend",
        "rends", "rending"; the reduced form "rend+" is the same lemma).
        The words met most often take them, each from a verb whose forms
        are met less, the rarest first."""
        from .tvrset import DictSet, read_lines, changed_labels
        ds = DictSet(self.out)
        lines = {n: read_lines(os.path.join(self.out, n)) for n in ("Tvr_mo", "Tvr_fo", "Tvr_vi", "Tvr_fvi")}
        known = sorted(set(self.owner_forms) | set(self.freq) | set(self.gen) | set(self.general)
                       | {f for fs in set_forms(ds).values() for f in fs if f})
        # the forms of a word that stand apart, by the place that would join
        # them: (the form's key, the word's reduced form) -> forms
        groups, dropped = collections.defaultdict(set), {}
        own = {x[2:]: x[0] for x in lines["Tvr_fo"] if "<" not in x}
        for w, (t, kw, red), forms in self.standing_apart(ds):
            red = red.strip()
            if t not in "mv" or kw not in "NABV":
                continue
            d = self.words.get(w, {})
            for text, r in forms:
                # an entry of its own that reduces it to itself
                # (an entry of its word's, not one that keeps a form from a
                # shorter stem of another word: "waring")
                k = own.get(text)
                if k is None or k not in "NABV" or r[:2] != ("m", k) or r[2].strip() != text \
                        or self.fo_word_of.get((k, text)) != w:
                    continue
                # (a form that the tagged text gives another word as its
                # lemma is no form of the word: "riches", "tiling")
                lemma = self.usage.lemma(text)
                if lemma != w and lemma in self.words:
                    continue
                # one of the word's verb forms ("tied" beside the noun
                # "tie", "freed" beside the adjective "free"), under the key
                # of its entry, or a comparative of the adjective
                # ("bigger"), or a superlative ("holiest" of the noun
                # "holy"); not a noun of its own spelt as the comparative of
                # an adjective ("tanner", "gamer", "toper"), nor a
                # comparative that misses the doubled consonant of a word
                # of one vowel ("cutest" is no form of "cut")
                if not (text in d.get("V", ()) or text in d.get("A", ()) and (kw == "A" or text.endswith("est"))):
                    continue
                if text in (w + "er", w + "est") and len(w) > 2 and w[-1] not in "aeiouwxy" \
                        and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    continue
                rest = MoTable([x for x in lines["Tvr_fo"] if x != f"{k} {text}"], self.sfx)
                if rest.lookup(text)[0] in (None, " ") and ds.vi.lookup(text)[0] is None:
                    groups[(k, red)].add(text)
                elif k == kw and rest.lookup(text) == ds.chain(w)[1:]:
                    # (the word's entry reads it once its own is dropped:
                    # "bans" with "ban<w", which holds no possessive)
                    dropped[text] = w
        wanted = sorted(groups, key=lambda g: (-sum(self.count(f) for f in groups[g]), g))
        # the places to free, the rarest verb first, until one is met as
        # often as the words left to join: a place goes to the more used
        forms_of = collections.defaultdict(list)
        for f, n in zip(ds.vi.forms, ds.vi.verb):
            forms_of[n].append(f)
        value = {g: sum(self.count(f) for f in fs) for g, fs in groups.items()}
        verb_score = {n: self.semcor[(inf, "V")] + sum(self.count(f) for f in forms_of[n])
                      for n, inf in ds.vi.inf.items()}
        mo_entries = {ln[2:].rstrip(): ln[0] for ln in lines["Tvr_mo"]}
        free, moved, newly = [], {}, {}
        for n in sorted((n for n in ds.vi.inf if ds.vi.vkey[n] == "V"), key=lambda n: (verb_score[n], n)):
            if len(free) == len(wanted) or wanted and verb_score[n] >= value[wanted[0]]:
                break
            if forms_of[n]:
                entry = self.verb_entry(ds, ds.vi.inf[n], forms_of[n], mo_entries, known)
                if not entry:
                    continue
                mo_entries[entry[0]] = "V"
                moved[n] = entry[0]
                newly.update((x, n) for x in entry[1])
            free.append(n)
        # as many as the most used words can take, each from a verb met less
        k = max((k for k in range(len(free) + 1) if all(
            value[g] > verb_score[n] for g, n in zip(wanted[:k], reversed(free[:k])))), default=0)
        for n in free[k:]:
            mo_entries.pop(moved.pop(n, None), None)
        joined = dict(zip(reversed(free[:k]), wanted[:k]))
        # the files: the moved verbs in the tool-word table, the joined forms
        # out of the usual forms and in the places
        place_of = {f: n for n, g in joined.items() for f in groups[g]}
        fo = [x for x in lines["Tvr_fo"] if x[2:] not in place_of and x[2:] not in dropped]
        vi = [f"{n:3d} {joined[n][0]} {joined[n][1]}" if n in joined else x
              for n, x in ((int(x[:3]), x) for x in lines["Tvr_vi"])]
        taken = [(x[3:], int(x[:3])) for x in lines["Tvr_fvi"] if int(x[:3]) not in joined] + list(place_of.items())
        fvi = [f"{n:3d}{f}" for f, n in sorted(taken, key=lambda kv: (bkey(kv[0]), kv[1]))]
        for name, new in (("Tvr_mo", mo_lines(mo_entries, self.mo_first)), ("Tvr_fo", fo), ("Tvr_vi", vi), ("Tvr_fvi", fvi)):
            write_lines(os.path.join(self.out, name), new)
        after = DictSet(self.out)
        assert not after.problems, after.problems
        # every other form reads as before; the joined ones under their
        # word's reduced form, the moved verbs' under their lemma and key
        labels = changed_labels(ds, after)
        moved_forms = {f for n in moved for f in forms_of[n]}
        lemma_of = lambda r: (r[1], r[2].replace("+", "").strip())
        for x in known:
            if (x + " ")[:2] not in labels:
                continue
            a, b = ds.chain(x), after.chain(x)
            if x in place_of:
                assert b[0] == "v" and (b[1], b[2].strip()) == joined[place_of[x]], (x, b)
            elif x in dropped:
                assert b == ds.chain(dropped[x]), (x, b)
            elif x in moved_forms:
                assert b[0] != "a" and lemma_of(a) == lemma_of(b), (x, a, b)
            elif newly.get(x) in moved:
                assert lemma_of(b) == ("V", ds.vi.inf[newly[x]]), (x, a, b)
            else:
                assert a == b, (x, a, b)
        self.log("Tvr_vi: forms standing apart from their word joined to it, by the places of",
                 len(moved), "verbs moved to Tvr_mo and", len(joined) - len(moved), "places that read no form:",
                 "; ".join(f"{', '.join(sorted(groups[g]))} -> {g[1]} ({g[0]}) in the place of {ds.vi.inf[n]}"
                           + (f" (V {moved[n]})" if n in moved else "") for n, g in sorted(joined.items())))
        self.log("Tvr_fo: forms standing apart that their word's entry reads, their own entries dropped:",
                 ", ".join(sorted(dropped)))
        left = [g for g in wanted if g not in joined.values()]
        self.log("  entries of their own that a place would join, left for want of a place:", len(left),
                 "(every form standing apart is listed below)")

    def join_by_verb_entries(self):
        """A form standing apart whose own entry the stage finds before any
        place of the irregular table, and that another entry of the usual
        forms would read once that entry is dropped ("tied" with the noun's
        "tie<a", "banning" with "ban<w"), is joined by an entry of the
        word's stem whose class reads it under the word's reduced form: in
        the tool-word table, looked up first, after one under the word's
        own key that keeps its other forms as they read ("N tie<a": "tie",
        "ties" the noun; "V tie<b": "tied" the verb, "tie+"), or else in
        the usual forms, in the room of the form's own entry, before the
        word's entries of that stem ("V ban<t": "banning").  Taken only
        where every other form that a word list or a text knows reads as
        before; the forms met most often first.  No class reads an -ing
        form that drops the "e" of a stem coded "" ("staring" of "stare+"),
        and every class that reads "sinning" also reads another form some
        text shows ("singing", "sining") otherwise: those stay apart,
        listed."""
        import shutil
        import tempfile
        from .tvrset import DictSet, read_lines
        ds = DictSet(self.out)
        mo_lines_now = read_lines(os.path.join(self.out, "Tvr_mo"))
        fo = read_lines(os.path.join(self.out, "Tvr_fo"))
        known = sorted(set(self.owner_forms) | set(self.freq) | set(self.gen) | set(self.general)
                       | {f for fs in set_forms(ds).values() for f in fs if f})
        known = [x for x in known if encodable(x)]
        own = {x[2:]: x[0] for x in fo if "<" not in x}
        real = self.inflections(ds)
        self.moved_by_joins = []
        cands = []
        for w, (t, kw, red), forms in self.standing_apart(ds):
            red = red.strip()
            if t not in "mv" or kw not in "NABV" or "+" not in red:
                continue
            d = self.words.get(w, {})
            for f, r in forms:
                k = own.get(f)
                if k is None or k not in "NABV" or r[:2] != ("m", k) or r[2].strip() != f \
                        or self.fo_word_of.get((k, f)) != w:
                    continue
                lemma = self.usage.lemma(f)
                if lemma != w and lemma in self.words:
                    continue
                if not (f in d.get("V", ()) or f in d.get("A", ()) and (kw == "A" or f.endswith("est"))):
                    continue
                if f in (w + "er", w + "est") and len(w) > 2 and w[-1] not in "aeiouwxy" \
                        and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    continue
                # (a past that WordNet lists as an adjective of its own,
                # entered as a noun's or an adjective's word, is that
                # adjective, not the noun: "a striped gown")
                if k in "NA" and "A" in self.lemma_pos.get(f, ()):
                    continue
                cands.append((-self.count(f), f, k, w, kw, red))
        def kept(x, a, b):
            """Whether a form other than the one joined reads as before, a
            and b: as before or, where a place of the irregular table
            joined it, under the same key and reduced form from an entry
            ("banned"); a form no text shows that the rules of a class
            make ("baned", "baning") may also come to the word's reduced
            form under another key (a real form of a word so moved,
            "busying" when "busies" is joined, is named with the join)."""
            return a == b or a[0] == "v" and b[0] == "m" and a[1:] == b[1:] \
                or not self.seen(x) and b[0] in "mv" and (a[0] == "a" or a[0] in "mv" and a[2] == b[2])

        mo_entries = {ln[2:].rstrip(): ln[0] for ln in mo_lines_now}
        first = list(self.mo_first)
        tmp = tempfile.mkdtemp()
        try:
            folder = os.path.join(tmp, "en")
            shutil.copytree(self.out, folder)
            joined = []
            for _, f, k, w, kw, red in sorted(cands):
                stem, _, code = red.partition("+")
                letters = [chr(97 + i) for i, (c, _) in enumerate(self.sfx) if c.strip() == code]
                prefix = [x for x in self.with_prefix(known, stem) if x != f]
                before = {x: ds.chain(x) for x in prefix}
                norm = lambda r: (r[0], r[1], r[2].strip())
                def trial(entries, order, new_fo):
                    write_lines(os.path.join(folder, "Tvr_mo"), mo_lines(entries, order))
                    write_lines(os.path.join(folder, "Tvr_fo"), new_fo)
                    after = DictSet(folder)
                    return not after.problems and norm(after.chain(f)) == ("m", k, red) \
                        and all(kept(x, norm(before[x]), norm(after.chain(x))) for x in prefix)

                without = [x for x in fo if x != f"{k} {f}"]
                done = None
                for guard, letter in [(None, c) for c in letters] + [(g, c) for g in letters for c in letters if g != c]:
                    texts = ([(f"{stem}<{guard}", kw)] if guard else []) + [(f"{stem}<{letter}", k)]
                    if any(t in mo_entries for t, _ in texts):
                        continue
                    small = MoTable([f"{key} {t}" for t, key in texts], self.sfx)
                    if norm(("m",) + small.lookup(f)) != ("m", k, red):
                        continue
                    if any(small.lookup(x)[0] not in (None, " ")
                           and norm(("m",) + small.lookup(x)) != norm(before[x]) for x in prefix):
                        continue
                    entries = dict(mo_entries, **dict(texts))
                    order = first + [t for t, _ in texts[:1]] if guard else first
                    if trial(entries, order, without):
                        mo_entries, first, fo = entries, order, without
                        done = "Tvr_mo: " + " after ".join(f"{key} {t}" for t, key in reversed(texts))
                        break
                else:
                    # or, in the usual forms, an entry of the stem in the
                    # room of the form's own, before the word's entries of
                    # that stem, after the longer stems that read their own
                    # forms first ("V ban<t" before "N ban<w": "banning")
                    # (with one or two entries under the word's own key
                    # before it that keep its other forms: "N sin<y" the
                    # plural, "N sin<h" the noun, "V sin<w" then "sinning")
                    at = [i for i, x in enumerate(without) if x[2:].split("<")[0] == stem]
                    guards = [()] + [(g,) for g in letters] + [(g, h) for g in letters for h in letters if g < h]
                    for gs, letter in ((gs, c) for gs in guards for c in letters if c not in gs) if at else ():
                        entries = [f"{kw} {stem}<{g}" for g in gs] + [f"{k} {stem}<{letter}"]
                        if any(e in without for e in entries):
                            continue
                        # (a form of a longer stem is read by its own
                        # entry first: the whole set judges it below)
                        small = MoTable(entries, self.sfx)
                        if norm(("m",) + small.lookup(f)) != ("m", k, red) or not all(
                                small.lookup(x)[0] in (None, " ")
                                or before[x][0] == "m" and before[x][2].strip().split("+")[0] != stem
                                or kept(x, norm(before[x]), norm(("m",) + small.lookup(x))) for x in prefix):
                            continue
                        new_fo = without[:at[0]] + entries + without[at[0]:]
                        if len(new_fo) <= MAX_ENTRIES and trial(mo_entries, first, new_fo):
                            fo = new_fo
                            done = "Tvr_fo: " + " then ".join(entries)
                            break
                if done:
                    # the real forms of a word that the join moves to
                    # another key, named with it
                    moved = []
                    if prefix:
                        now = DictSet(folder)
                        moved = [x for x in prefix if x in real and before[x][0] != "a"
                                 and norm(before[x])[1:] != norm(now.chain(x))[1:]]
                    joined.append(f"{f} -> {red} ({done})" + "".join(
                        f"; moves {x} {before[x][1]} -> {now.chain(x)[1]}" for x in moved))
                    self.moved_by_joins += [(x, before[x], now.chain(x)) for x in moved]
                else:
                    write_lines(os.path.join(folder, "Tvr_mo"), mo_lines(mo_entries, first))
                    write_lines(os.path.join(folder, "Tvr_fo"), fo)
        finally:
            shutil.rmtree(tmp)
        self.mo_first = first
        write_lines(os.path.join(self.out, "Tvr_mo"), mo_lines(mo_entries, first))
        write_lines(os.path.join(self.out, "Tvr_fo"), fo)
        after = DictSet(self.out)
        assert not after.problems, after.problems
        # every other form reads as before
        done = {j.split()[0] for j in joined}
        norm = lambda r: (r[0], r[1], r[2].strip())
        for x in known:
            if x not in done:
                assert kept(x, norm(ds.chain(x)), norm(after.chain(x))), (x, ds.chain(x), after.chain(x))
        self.log("Tvr_mo, Tvr_fo: forms standing apart that the usual forms would read otherwise than a place,"
                 " joined to their word by entries of its stem read first:", len(joined), "of", len(cands),
                 "|", "; ".join(joined))

    def owners_of_forms(self, ds):
        """{form: lemmas} of every verb form and comparative of the words:
        the regular ones the rules give WordNet's lemmas, the irregular ones
        of verb.exc and the forms of the verbs' places of the irregular
        table."""
        owners = collections.defaultdict(set)
        for w, d in self.word_forms.items():
            for p in ("V", "A"):
                for f in d.get(p, ()):
                    if f != w:
                        owners[f].add(w)
        for ln in open(WN + "verb.exc"):
            f, *bs = ln.split()
            for b in bs:
                if f != b and f.isalpha() and "V" in self.word_forms.get(b, {}):
                    owners[f].add(b)
        for f, n in zip(ds.vi.forms, ds.vi.verb):
            b = ds.vi.inf.get(n, "").replace("+", "")
            if ds.vi.vkey.get(n) in "VEP" and f != b and f.isalpha():
                owners[f].add(b)
        return owners

    def inflections(self, ds):
        """{form: lemmas} of every verb form and comparative of the words
        the generator knows, each a real inflection of its word: the forms
        of verb.exc, of the irregular verbs' places and of the hand lists;
        the regular -s, -ed and -ing forms of every other verb (the final
        consonant doubled as the rules double it), unless another verb is
        spelt so ("feed" is no past of "fee"; "bed" none of "be", "seed"
        none of "see": a verb with odd forms keeps only the regular past
        that the generator keeps beside them); the comparatives of adj.exc
        and the regular ones of an adjective that some text shows, not a
        name spelt so, of an adjective SemCor counts as one, that is no
        comparative itself ("bester"), no form of a verb ("helder",
        "strucker", "scareder") and, of one vowel, doubles its final
        consonant ("cutter", not "cuter"); and the forms the tune part of
        the hand-tagged text gives their lemma as a verb or an adjective
        ("lied" of "lie")."""
        pos = collections.defaultdict(set)
        for w, ps in list(self.lemma_pos.items()) + [(w, set(d)) for w, d in self.word_forms.items()]:
            pos[w] |= ps
        verb_exc, adj_exc = collections.defaultdict(set), collections.defaultdict(set)
        for fn, exc in (("verb", verb_exc), ("adj", adj_exc)):
            for ln in open(WN + fn + ".exc"):
                f, *bs = ln.split()
                for b in bs:
                    if f != b and f.isalpha() and b.isalpha():
                        exc[b].add(f)
        verb_form = {f for fs in verb_exc.values() for f in fs}
        degree = {f for fs in adj_exc.values() for f in fs}
        owners = collections.defaultdict(set)

        def one_vowel_cvc(w):
            return len(w) > 2 and w[-1] not in "aeiouwxy" and w[-2] in "aeiou" and w[-3] not in "aeiou" \
                and sum(1 for i, c in enumerate(w) if c in "aeiouy" and (i == 0 or w[i - 1] not in "aeiouy")) == 1

        def regular(w):
            fs = {third(w), past(w), ing(w)}
            if w[-1] in "lmnsrptbdg" and len(w) > 2 and w[-2] in "aeiou" and w[-3] not in "aeiou":
                fs |= {w + w[-1] + "ed", w + w[-1] + "ing"}
                if w[-1] in "bdg" or "V" in pos.get(w + "e", ()) or one_vowel_cvc(w):
                    fs -= {past(w), ing(w)}
                else:
                    # (a word of two syllables doubles as its stress says,
                    # "admitted" but "offered": the spelling a text shows)
                    fs -= {f for f in (w + w[-1] + "ed", w + w[-1] + "ing", past(w), ing(w)) if not self.seen(f)}
            return fs

        def comparatives(w):
            b = w[:-1] + "i" if w.endswith("y") and len(w) > 2 and w[-2] not in "aeiou" else \
                w[:-1] if w.endswith("e") else w
            if one_vowel_cvc(w):
                return {w + w[-1] + "er", w + w[-1] + "est"}
            return {b + "er", b + "est"}

        def tagged_lemmas(f):
            return {lem.lower() for (u, lem) in self.usage.lemmas.get(f, {}) if u in ("ADJ", "ADV")}

        def tagged_else(f, w):
            # (the tune part shows the comparative, never with this
            # lemma: "owner")
            lems = {lem.lower() for _, lem in self.usage.lemmas.get(f, {})}
            return lems and w not in lems

        def odd_spelling(f, w):
            # (the spellings of the hand lists that are another word's
            # lemma, no form of this one: "cane", looked up for "can'")
            return f in pos and f not in verb_exc.get(w, ()) and f not in regular(w)

        for w, ps in pos.items():
            if "V" in ps:
                if w in self.irregular_forms:
                    fs = {f for f in self.irregular_forms[w] - {w} if not odd_spelling(f, w)}
                    fs -= {f for f in (past(w), third(w), ing(w)) if "V" in pos.get(f, ())}
                else:
                    fs = {f for f in regular(w) if "V" not in pos.get(f, ())}
                # (verb.exc gives "feed" to "fee" too: a regular spelling
                # that is another verb is that verb)
                for f in fs | verb_exc.get(w, set()):
                    if not (f in (past(w), third(w), ing(w)) and "V" in pos.get(f, ())):
                        owners[f].add(w)
            if "A" in ps:
                # (adj.exc gives "offer" to "off" too: the tune part says
                # "offer" only as its own word)
                for f in adj_exc.get(w, ()):
                    if not tagged_else(f, w):
                        owners[f].add(w)
                # the comparatives: not of a comparative or superlative
                # ("bester"), of a verb's form ("helder", "strucker",
                # "scareder") or of an adjective SemCor never counts; those
                # the generator gives the word, and those it leaves as
                # words of their own ("lower", "stranger") of an adjective
                # the set reads as a word of content ("aller", "fiver" are
                # none), a text shows and that have no odd comparative
                # ("gooder"); of one vowel, the consonant doubled ("cutter",
                # not "cuter"); not the noun of the doer of a word more used
                # as a verb ("owner", "blamer"), nor a form the tune part
                # gives another lemma
                if w in degree or w in verb_form or self.semcor[(w, "A")] == 0 \
                        or any(w in (past(v), v + v[-1] + "ed") for v in (w[:-1], w[:-2], w[:-3]) if "V" in pos.get(v, ())):
                    continue
                content = ds.chain(w)[0] in "mv" and ds.chain(w)[1] in "NABV"
                cands = comparatives(w)
                tagged = {f for f in cands if w in tagged_lemmas(f)}
                # (of a tool word or a number, only where the tune part
                # tags one of them: "nearest", "fewer"; not "aller",
                # "fiver")
                given = set(self.word_forms.get(w, {}).get("A", ())) if content or tagged else set()
                for f in cands:
                    if f == w or tagged_else(f, w):
                        continue
                    # (a noun SemCor counts, of a person or a time, is a
                    # word of its own: "easter", "southerner", "mariner")
                    if "N" in pos.get(f, ()) and f not in tagged \
                            and (self.semcor[(f, "N")] >= 2 or self.semcor[(w, "V")] >= self.semcor[(w, "A")]):
                        continue
                    if f in given or content and w not in adj_exc and self.seen(f) and not self.name_of(f, w):
                        owners[f].add(w)
        # the tagged forms of the tune part, with their lemma
        for form, upos, lemma, _, n in self.usage.rows:
            form, lemma = form.lower(), lemma.lower()
            if form != lemma and form.isalpha() and lemma in pos \
                    and (upos == "VERB" and (form in regular(lemma) or form in verb_exc.get(lemma, ()))
                         or upos in ("ADJ", "ADV") and form in comparatives(lemma)):
                owners[form].add(lemma)
        for f, n in zip(ds.vi.forms, ds.vi.verb):
            b = ds.vi.inf.get(n, "").replace("+", "")
            if ds.vi.vkey.get(n) in "VEP" and f != b and f.isalpha() and not odd_spelling(f, b):
                owners[f].add(b)
        return owners

    def standing_apart(self, ds, whole=False):
        """The forms that the set, read as the stage reads it, does not join
        to their word: every verb form and comparative of a word whose own
        spelling the set reads as a content word, that some text shows or
        the set knows, and that no word it is a form of reduces with (the
        reduced forms as the stage writes them, blanks aside; the key may
        differ: "tying" the verb beside the noun "tie").  [(word, its
        reading, [(form, its reading)])], the words met most often first.
        A form of several words stands under the one whose entry made it,
        else under an irregular verb it is a listed form of, else under the
        word met most often.  Whole: the real inflections of every word
        (`inflections`), the set reading its own spelling as a tool word
        too ("own", "like": "owned", "liked" stand apart from it)."""
        owners = self.inflections(ds) if whole else self.owners_of_forms(ds)
        irregular = {(f, b) for f, n in zip(ds.vi.forms, ds.vi.verb)
                     for b in [ds.vi.inf.get(n, "").replace("+", "")]}
        for ln in open(WN + "verb.exc"):
            f, *bs = ln.split()
            irregular |= {(f, b) for b in bs}
        made_by = {text: w for (k, text), w in self.fo_word_of.items() if "<" not in text and w != text}
        content = lambda r: r[0] in "mv" and r[1] in "NABVEP"
        read = (lambda r: r[0] != "a" and r[1] not in " KMXZUy") if whole else content
        base, groups = {}, collections.defaultdict(list)
        for f in sorted(owners):
            r = ds.chain(f)
            if r[0] == "a" and not self.seen(f):
                continue
            ws = [w for w in sorted(owners[f]) if read(base.setdefault(w, ds.chain(w)))]
            if not ws or content(r) and any(content(base[w]) and r[2].strip() == base[w][2].strip() for w in ws):
                continue
            w = max(ws, key=lambda w: (made_by.get(f) == w, (f, w) in irregular, content(base[w]),
                                       self.count(w), w))
            groups[w].append((f, r))
        return [(w, base[w], groups[w]) for w in sorted(
            groups, key=lambda w: (-self.count(w) - sum(self.count(f) for f, _ in groups[w]), w))]

    def log_standing_apart(self):
        """The whole list of the forms standing apart in the finished set."""
        from .tvrset import DictSet
        apart = self.standing_apart(DictSet(self.out), whole=True)
        forms = [(f, r) for _, _, fs in apart for f, r in fs]
        shown = lambda r: "unknown" if r[0] == "a" else f"{r[1]} {r[2].strip()}"
        self.log("Forms standing apart from their word in the finished set (every verb form and comparative"
                 " of a word the set reads that it reads otherwise than under the word's reduced form):",
                 len(forms), "forms of", len(apart), "words;",
                 sum(1 for f, r in forms if r[0] != "a" and r[2].strip() == f), "reduced to themselves,",
                 sum(1 for f, r in forms if r[0] == "a"), "unknown,",
                 sum(1 for f, r in forms if r[0] != "a" and r[2].strip() != f),
                 "under another reduced form; by word, the words met most often first:")
        for w, r, fs in apart:
            self.log(f"  {w} ({shown(r)}): " + ", ".join(f"{f} {shown(x)}" for f, x in fs))

    def verb_entry(self, ds, inf, forms, mo_entries, known):
        """An entry of the tool-word table that reads every form of the
        verb under its key and no other form of the known ones but the
        verb's own that the set leaves unknown ("degased"), the class with
        the fewest endings first: (text, those forms), or None."""
        own = self.words.get(inf, {}).get("V", set())
        for i in sorted(range(len(self.sfx)), key=lambda i: (len(self.sfx[i][1].split()), i)):
            code = self.sfx[i][0].strip()
            if code and not inf.endswith(code):
                continue
            stem = inf[: len(inf) - len(code)] if code else inf
            text = f"{stem}<{chr(97 + i)}"
            key, red = MoTable([f"V {text}"], self.sfx).lookup(forms[0])
            if key != "V":
                continue
            mo = MoTable(mo_lines(dict(mo_entries, **{text: "V"}), self.mo_first), self.sfx, "TVR_MO")
            if mo.problems or any(mo.lookup(f) != ("V", red) for f in forms):
                continue
            extra = {x for x in self.with_prefix(known, stem) if x not in forms and mo.lookup(x) == ("V", red)}
            if all(x in own and ds.chain(x)[0] == "a" for x in extra):
                return text, extra
        return None

    def gen_loc(self):
        self.loc_key = {}
        for ln in hand_lines("en", "loc.txt"):
            s, k = ln.split("\t")
            self.loc_key[s] = k
        locs = sorted(self.loc_key, key=lambda s: (s[0], s.split(" ")[1][0], -len(s), s))
        write_lines(os.path.join(self.out, "Tvr_loc"), locs)
        self.locs = locs
        self.log("Tvr_loc:", len(locs), "locutions (hand-written)")

    def gen_mo(self):
        entries = hand_pairs("en", "mo.txt")
        for loc, k in self.loc_key.items():
            entries.setdefault(loc.replace(" ", "-"), k)
        lines = mo_lines(entries)
        write_lines(os.path.join(self.out, "Tvr_mo"), lines)
        self.mo = MoTable(lines, self.sfx, "TVR_MO")
        assert not self.mo.problems, self.mo.problems
        self.mo_forms = set(entries)
        self.mo_entries = entries
        self.log("Tvr_mo:", len(lines), "entries (hand-written)")

    def gen_verbs(self):
        exc = collections.defaultdict(set)
        for ln in open(WN + "verb.exc"):
            f, *bases = ln.split()
            for b in bases:
                exc[b].add(f)
        extra = {}
        for ln in hand_lines("en", "verb_forms.txt"):
            v, fs = ln.split(":")
            extra[v] = fs.split()
        keys = hand_pairs("en", "irregular_keys.txt")
        # the words each form belongs to (WordNet's lemmas and their forms)
        owners = collections.defaultdict(set)
        for w, d in self.words.items():
            for p, fs in d.items():
                for f in fs:
                    owners[f].add((w, p))
        irr = {}
        for b, fs in exc.items():
            if not b.isalpha() or not b.islower():
                continue
            # (a line that gives a lemma as its own form, "taxis taxis",
            # "bed bed", says nothing odd)
            odd = {f for f in fs if f not in (b, past(b), ing(b), third(b), b + b[-1] + "ed",
                                               b + b[-1] + "ing")}
            if odd:
                # a verb with an odd form may keep a regular past beside it
                # ("wrought" and "worked"): taken when some text shows it and
                # it is no form of another word ("bed" is not a past of "be",
                # "seed" none of "see", "singed" is "singe")
                reg = {f for f in (past(b), b + b[-1] + "ed") if f not in fs
                       and self.count(f)
                       and not {w for w, _ in owners.get(f, ())} - {b}}
                irr[b] = sorted({b, third(b), ing(b)} | fs | reg)
        for v, fs in extra.items():
            irr[v] = sorted(set(irr.get(v, [])) | set(fs))
        # every form of the irregular verbs, before any is left to a noun
        self.irregular_forms = {b: set(fs) for b, fs in irr.items()}
        # a form that is also a noun or an adjective stays with the verb only
        # where it is a verb more often than not: in the tune part of the
        # hand-tagged text when it shows the form three times or more, else
        # in SemCor's counts of the verb against those of the nouns and
        # adjectives ("shoe", "honey", "grave" are not verbs; "saw", "found",
        # "rose" are); a tie of the tagged text goes to SemCor too
        def verb_more(f, b):
            nominal = {(w, p) for w, p in owners.get(f, ()) if p in "NA"}
            if not nominal:
                return True
            tv = self.usage.count(f, "VERB", "AUX")
            tn = self.usage.count(f, "NOUN", "ADJ")
            if tv + tn >= 3 and tv != tn:
                return tv > tn
            return self.semcor[(b, "V")] >= sum(self.semcor[k] for k in nominal) and self.semcor[(b, "V")] > 0

        def kept(b, fs):
            # the regular forms follow the verb's own spelling: where it leaves
            # the table, they go with the word in the usual forms, under one
            # reduced form, and the table keeps only the odd forms it keeps
            # ("struck" stays with "strike", and so does "strikes")
            regular = {b, third(b), past(b), ing(b), b + b[-1] + "ed", b + b[-1] + "ing"}
            base = b in keys or verb_more(b, b)
            return [f for f in fs if (base if f in regular else b in keys or verb_more(f, b))]
        irr = {b: kept(b, fs) for b, fs in irr.items()}
        irr = {b: fs for b, fs in irr.items() if fs}
        score = {b: self.semcor[(b, "V")] + sum(self.count(f) for f in fs)
                 for b, fs in irr.items()}
        # irregular plurals that share less than two letters with their
        # singular ("men", "feet", "teeth", "mice"): no suffix class can join
        # them, a place of this table can, with the key of nouns; their
        # possessives too ("man's" looked up as "mane"), where that spelling
        # is no word twenty times as rare.  Those some text shows 10 times or
        # more ("mice").
        plurals = {}
        for ln in open(WN + "noun.exc"):
            f, *bases = ln.split()
            for b in bases:
                if f.isalpha() and b.isalpha() and len(os.path.commonprefix([f, b])) < 2 \
                        and "N" in self.words.get(b, {}) and b not in irr and self.seen(f) >= 10:
                    plurals[b] = sorted({b, f} | {x + "e" for x in (b, f) if all(
                        20 * self.seen(o) <= self.seen(x) for o, _ in owners.get(x + "e", ()))})
        # the same for the comparatives of an adjective that share less than
        # two letters with it ("better", "best" of "good"; "worse" of
        # "bad"), where the tagged text gives them that lemma: the
        # adjective's place holds all its forms, under the key A
        for ln in open(WN + "adj.exc"):
            f, *bases = ln.split()
            for b in bases:
                if f.isalpha() and b.isalpha() and len(os.path.commonprefix([f, b])) < 2 \
                        and "A" in self.words.get(b, {}) and b not in irr \
                        and self.usage.lemma(f, "ADJ", "ADV") == b and self.seen(f) >= 10:
                    own = {x for fs in self.words[b].values() for x in fs
                           if {w for w, _ in owners.get(x, ())} <= {b}}
                    plurals[b] = sorted(set(plurals.get(b, ())) | own | {b, f})
                    keys[b] = "A"
        for b, fs in plurals.items():
            irr[b] = fs
            score[b] = 0
        # the hosts of contractions ("we'" looked up as "wee") reduce to
        # their own word, under its key: no made-up "wee" in the dictionary
        for b, k in hand_pairs("en", "contractions.txt").items():
            irr[b] = [b, b + "e"]
            keys[b] = k
            score[b] = 0
        # British spellings ("colour", "centre", "programme"): no suffix
        # class joins them to the American word, a place of this table can;
        # their forms that are no other word's, under the American word's
        # reading, which the usual forms give once they are made (see
        # `join_spellings`)
        self.spellings = {}
        for b, am in hand_pairs("en", "spellings.txt").items():
            if b in self.words and am in self.words:
                fs = sorted({f for fs in self.words[b].values() for f in fs
                             if {w for w, _ in owners.get(f, ())} <= {b, f} and encodable(f)
                             and f not in self.mo_forms})
                if fs:
                    irr[b] = fs
                    keys[b] = "N"
                    score[b] = 0
                    self.spellings[b] = am
        ranked = sorted(irr, key=lambda b: (b not in keys, b not in plurals, -score[b], b))[:MAX_VERBS]
        taken = {}
        for n, b in enumerate(ranked, 1):
            for f in irr[b]:
                # a form read as another word, or as a noun, is a usual form
                if f in self.readings and self.readings[f] != (b, "V"):
                    continue
                if f not in self.mo_forms and encodable(f):
                    taken.setdefault(f, n)
        # the verbs whose own spelling the table keeps: the usual forms leave
        # them out; the others ("fight", whose "fought" alone is a verb form
        # here) are words of the usual forms
        self.irregular = {b for n, b in enumerate(ranked, 1) if taken.get(b) == n}
        self.vi_forms = set(taken)
        vi_lines = [f"{n:3d} {keys.get(b, 'N' if b in plurals else 'V')} {b}" for n, b in enumerate(ranked, 1)]
        self.vi_lines, self.vi_place = vi_lines, {b: n for n, b in enumerate(ranked, 1)}
        fvi_lines = [f"{n:3d}{f}" for f, n in sorted(taken.items(), key=lambda kv: (bkey(kv[0]), kv[1]))]
        assert len(taken) <= MAX_ENTRIES
        write_lines(os.path.join(self.out, "Tvr_vi"), vi_lines)
        write_lines(os.path.join(self.out, "Tvr_fvi"), fvi_lines)
        vi = ViTable(vi_lines, fvi_lines)
        assert not vi.problems, vi.problems
        # no regular stems: the usual forms carry the regular verbs
        write_lines(os.path.join(self.out, "Tvr_vr"), [])
        write_lines(os.path.join(self.out, "Tvr_svr"), [" s es ed ing ", " d ", " s es ed ing ", " d "])
        self.log("Tvr_vi: nouns whose plural no class joins to them:", ", ".join(sorted(plurals)))
        self.log("Tvr_vi:", len(ranked), "irregular verbs and nouns of", len(irr), "| Tvr_fvi:", len(fvi_lines),
                 "forms | gates", vi.gates.kw_count, vi.gates.kww_count, "| Tvr_vr: empty")
        left = sorted(set(irr) - set(ranked), key=lambda b: (-score[b], b))
        self.log("  irregular verbs left out (lowest counts):", ", ".join(left[:15]))


    # -- usual forms ------------------------------------------------------------
    def load_words(self):
        """WordNet's lemmas with their forms by part of speech: {lemma: {pos:
        forms}}, the plurals by rule and from noun.exc, the regular verb
        forms, the comparatives a text shows."""
        pos_of = {"noun": "N", "verb": "V", "adj": "A", "adv": "B"}
        words = collections.defaultdict(dict)        # lemma -> pos -> forms
        for fn, pos in pos_of.items():
            for ln in open(WN + "index." + fn):
                if ln.startswith(" "):
                    continue
                w = ln.split()[0]
                if w.isalpha() and w.islower() and encodable(w) and len(w) >= 2:
                    words[w][pos] = {w}
        # every lemma with its parts of speech, before any is folded into
        # another: what the list of the forms standing apart is drawn from
        self.lemma_pos = {w: set(d) for w, d in words.items()}
        # the words of science, medicine and computing WordNet lacks
        self.science = []
        for ln in hand_lines("en", "science.txt"):
            ws = ln.split()
            if len(ws) == 2 and ws[1] in "NVA" and ws[1].isupper():
                words[ws[0]].setdefault(ws[1], {ws[0]})
                self.science.append(ws[0])
            else:
                self.science += ws
        for fn, pos in (("noun", "N"), ("adj", "A")):
            for ln in open(WN + fn + ".exc"):
                f, *bases = ln.split()
                for b in bases:
                    if b in words and pos in words[b] and f.isalpha():
                        words[b][pos].add(f)
        seen = self.seen
        people_and_times = self.people_and_times()
        # the regular comparatives of an adjective ("cheaper", "nicest")
        # when some text shows them; WordNet lists only the odd ones, and
        # some as adjectives of their own ("greater", "smaller"), which join
        # their adjective
        folded = set()
        for w, d in sorted(words.items()):
            if "A" in d and len(d["A"]) == 1 and w not in folded:
                b = w[:-1] + "i" if w.endswith("y") and len(w) > 2 and w[-2] not in "aeiou" else \
                    w[:-1] if w.endswith("e") else w
                cands = [b + "er", b + "est"]
                if w[-1] in "lmnsrpt" and len(w) > 2 and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    cands += [w + w[-1] + "er", w + w[-1] + "est"]      # "hotter", "thinnest"
                for f in cands:
                    # (a name spelt as a comparative, "oliver" of "olive",
                    # is met more often than its adjective, and present-day
                    # text writes it with its capital)
                    if f not in words and self.seen(f) and self.count(f) <= self.count(w) \
                            and not self.name_of(f, w):
                        d["A"].add(f)
                    elif f in words and set(words[f]) == {"A"} and len(words[f]["A"]) == 1:
                        d["A"].add(f)
                        folded.add(f)
                    elif f in words and f not in self.readings and set(words[f]) <= {"N", "A", "B"} \
                            and all(len(fs) == 1 for fs in words[f].values()) \
                            and sum(self.semcor[(f, p)] for p in words[f]) < self.semcor[(w, "A")] \
                            and self.semcor[(w, "V")] < self.semcor[(w, "A")] \
                            and not w.endswith(("ed", "en", "ne", "wn")) \
                            and f not in people_and_times and not self.name_of(f, w):
                        # a comparative that WordNet also lists as a noun or
                        # an adverb of its own, rarer than the adjective
                        # ("warmer", "cooler", "sharper", "dearest",
                        # "quicker") is the adjective's form; "number" is
                        # no form of "numb", nor the agent noun of a word
                        # more used as a verb ("owner", "opener") one of
                        # its adjective, nor "goner" one of "gone"; a noun
                        # of a person or a feast SemCor counts ("stranger",
                        # "outsider", "foreigner", "southerner", "easter")
                        # is a word of its own, and so is a name ("oliver")
                        d["A"].add(f)
                        folded.add(f)
        for f in folded:
            del words[f]
        # an adjective of WordNet spelt as the past of one of its verbs
        # ("learned", "proved", "gone", "hidden") is that verb's form where
        # the verb is the more used word and reaches the form, through the
        # irregular table or its own entry: every inflection of a verb
        # reduces with it ("sophisticated" stays an adjective; so does
        # "bored", "bore" being a past of "bear")
        pasts, odd = collections.defaultdict(set), set()
        for ln in open(WN + "verb.exc"):
            f, *bs = ln.split()
            odd.add(f)
            for b in bs:
                if f.endswith(("ed", "en", "ne", "wn", "t")):
                    pasts[f].add(b)
        for w, d in words.items():
            if "V" in d:
                pasts[past(w)].add(w)
                if w[-1] in "lmnsrptbdg" and len(w) > 2 and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    pasts[w + w[-1] + "ed"].add(w)
        for w in sorted(words):
            d = words[w]
            if set(d) == {"A"} and len(d["A"]) == 1 and w not in self.readings and any(
                    "V" in words.get(b, {}) and self.semcor[(b, "V")] >= self.semcor[(w, "A")]
                    and b not in odd for b in pasts.get(w, ())):
                del words[w]
        for w, d in words.items():
            if "N" in d and len(d["N"]) == 1:
                d["N"].add(noun_plural(w, seen))
            if "V" in d:
                d["V"] |= {third(w), past(w), ing(w)}
                # the doubled final consonant ("stopped"; "stabbed", "nodded",
                # "tugged", which the stage does not double by itself: the
                # classes s and t list them)
                if w[-1] in "lmnsrptbdg" and len(w) > 2 and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    d["V"] |= {w + w[-1] + "ed", w + w[-1] + "ing"}
                    # (a b, d or g is always doubled: "robed" is "robe"; so
                    # is any consonant where the undoubled forms are those
                    # of the verb in -e: "stared" is "stare", "hoped" "hope")
                    if w[-1] in "bdg" or "V" in words.get(w + "e", {}):
                        d["V"] -= {past(w), ing(w)}
        return words

    def people_and_times(self):
        """The nouns whose senses name a person or a time (WordNet's
        noun.person, noun.time) and that SemCor counts twice or more."""
        lexfile = {}
        for ln in open(WN + "data.noun"):
            if not ln.startswith(" "):
                off, lex = ln.split(" ", 2)[:2]
                lexfile[off] = lex
        out = set()
        for ln in open(WN + "index.noun"):
            if ln.startswith(" "):
                continue
            cols = ln.split()
            n = int(cols[2])
            if any(lexfile.get(o) in ("18", "28") for o in cols[-n:]) and self.semcor[(cols[0], "N")] >= 2:
                out.add(cols[0])
        return out

    def seen(self, f):
        """Whether some text shows the form."""
        return self.count(f) + self.usage.count(f)

    def count(self, f):
        """The count of a form in the counting text, everyday language and
        general text together."""
        return self.freq.get(f, 0) + self.gen.get(f, 0) + self.general.get(f, 0)

    def ing_nouns(self, words):
        """The -ing forms that press and public debate read as nouns of their
        own ("meeting", "housing", "funding"): a noun of WordNet whose verb
        is no auxiliary, listed by hand or read by hand-tagged text as a noun
        more often than as a verb."""
        listed = set(hand_words("en", "ing_nouns.txt"))
        out = set()
        for w, d in words.items():
            if not (w.endswith("ing") and len(w) > 5 and "N" in d):
                continue
            bases = [b for b in (w[:-3], w[:-3] + "e", w[:-4]) if len(b) > 1 and "V" in words.get(b, {})
                     and w in (ing(b), b + b[-1] + "ing")]
            if not bases:
                continue
            if any(b in ("be", "have", "do") for b in bases):
                continue
            tb_n = self.usage.count(w, "NOUN") + self.usage.count(w + "s", "NOUN")
            tb_v = self.usage.count(w, "VERB")
            if w in listed or tb_n + tb_v >= 3 and tb_n > tb_v:
                out.add(w)
        return out

    def decide(self, w, d, keys):
        """The key of a word's shared forms: read by hand, else by hand-tagged
        text when it shows the word 5 times or more and one reading twice as
        often as the other, else by the SemCor counts."""
        if self.readings.get(w, (None,))[0] == w:
            return self.readings[w][1]
        if w in keys:
            return keys[w]
        tb = {}
        if len(d) > 1:
            upos = {"N": ("NOUN",), "V": ("VERB",), "A": ("ADJ",), "B": ("ADV",)}
            for p in d:
                shared = {w} | ({third(w)} if p in "NV" else set())
                tb[p] = sum(n for f in shared for (u, lem), n in self.usage.lemmas.get(f, {}).items()
                            if u in upos[p] and lem == w)
            ranked = sorted(tb, key=lambda p: -tb[p])
            # only a noun or verb reading, and one it shows clearly
            if ranked[0] in "NV" and tb[ranked[0]] >= 5 and tb[ranked[0]] >= 2 * tb[ranked[1]]:
                return ranked[0]
        best = max(d, key=lambda p: (self.semcor[(w, p)], "VNAB".index(p) * -1))
        # SemCor's counts are small: a verb wins over the noun only where it
        # counts clearly more ("pepper", "jar", "risk", "plan", "assault",
        # "thread" nouns; "pinch" counted 5 to 0 stays a verb), or where the
        # hand-tagged text shows the verb more often than the noun ("love")
        if best == "V" and "N" in d and self.semcor[(w, "V")] < 2 * self.semcor[(w, "N")] + 3 \
                and tb.get("V", 0) <= tb.get("N", 0):
            return "N"
        return best

    def gen_fo(self):
        words = self.words
        # the forms each word has before the hand readings move some of
        # them: an entry may take its own word's inflection that a word of
        # its own spells ("looking" with "look")
        own_forms = {w: set().union(*d.values()) for w, d in words.items()}
        # a form read by hand leaves the other words for its lemma
        for f, (lemma, pos) in sorted(self.readings.items()):
            for w, d in words.items():
                if w != lemma:
                    for fs in d.values():
                        fs.discard(f)
            words.setdefault(lemma, {}).setdefault(pos, {lemma}).add(f)
        keys = hand_pairs("en", "keys.txt")
        read_lemmas = {lemma for lemma, _ in self.readings.values()}
        priority = set(hand_words("en", "public.txt")) | set(self.science)
        owner = collections.defaultdict(set)      # form -> lemmas that have it
        for w, d in words.items():
            for fs in d.values():
                for f in fs:
                    owner[f].add(w)
        known = sorted(owner)
        self.owner_forms = known

        def score(w):
            d = words[w]
            return sum(self.semcor[(w, p)] for p in d) + \
                sum(self.count(f) for fs in d.values() for f in fs)
        scores = {w: score(w) for w in words}
        no_room = set(hand_words("en", "no_room.txt"))
        ranked = sorted((w for w in words if (scores[w] > 0 or w in priority) and w not in no_room),
                        key=lambda w: (w not in priority, -scores[w], w))
        classes = {chr(97 + i): (code.rstrip(), lst) for i, (code, lst) in enumerate(self.sfx)}
        protected = sorted(self.vi_forms | self.mo_forms)

        def takes(entry, pool, stem):
            """Forms of a sorted pool that the entry takes."""
            mt = MoTable([entry], self.sfx)
            i = bisect.bisect_left(pool, stem)
            out = set()
            while i < len(pool) and pool[i].startswith(stem):
                if mt.lookup(pool[i])[0] not in (None, " "):
                    out.add(pool[i])
                i += 1
            return out

        def fit(w, key, want, letters):
            """The first class of the letters that reduces exactly the wanted
            forms under one stem of the word and takes no tool word, form of an
            irregular verb or form of another word ("car" would take "caress"
            with the possessive of "care"): an entry (key, text, stem), or
            None."""
            for letter in letters:
                code, lst = classes[letter]
                if code and not w.endswith(code):
                    continue
                stem = w[: len(w) - len(code)] if code else w
                if len(stem) < 2 or not all(f.startswith(stem) for f in want):
                    continue
                entry = f"{key} {stem}<{letter}"
                mt = MoTable([entry], self.sfx)
                if not all(mt.lookup(f)[0] == key for f in want):
                    continue
                # (the tool words are looked up first: the word's own
                # spelling may be one)
                if takes(entry, protected, stem) - ({w} & self.mo_forms):
                    continue
                # forms of other words: none of a more frequent word, and
                # none at all through a noun's possessive endings
                mine = set().union(*words[w].values()) | want
                # nor a comparative that is no form of the word and is met
                # more often than the word: a name ("oliver" of "olive")
                # nor one that present-day text writes as a name ("oliver",
                # whose capitals the case rule lowers)
                if letter in COMPARATIVE_CLASSES and any(
                        stem + e not in mine and (self.count(stem + e) > scores[w] or self.name_of(stem + e, w))
                        for e in lst.split() if e.endswith(("er", "est"))):
                    continue
                other = {f for f in takes(entry, known, stem) if f not in mine and owner[f] - {w}
                         and stem_of.get(f, 0) <= len(stem)}
                # (a word whose stem may be as short as this one)
                if any(scores[o] > scores[w] and len(o) - 2 <= len(stem) for f in other for o in owner[f] - {w}):
                    continue
                # nor a form a more frequent word's entry already takes
                # ("wives" is the plural of "wife" before the verb "wive")
                if {f for f in takes(entry, known, stem) & covered - want if stem_of.get(f, 0) <= len(stem)}:
                    continue
                # the doubled endings of b, d and g only for the word's own
                # forms ("bar" would take "barbed", the past of "barb")
                if letter in DOUBLING_CLASSES and any(f[len(stem):] in DOUBLED for f in other):
                    continue
                if letter in NOUN_CLASSES:
                    # through the possessive endings, only the form of a word
                    # twenty times rarer: "man's" reads as "man", not as
                    # "mane", "war's" as "war", not as "ware"
                    # (in a class whose stem drops the word's last letters,
                    # the one that holds the possessive of "judge", "name",
                    # "value" beside their verbs' "judg<u", a word spelt as
                    # one of the noun's own forms is no other word:
                    # "judges", the book, whose rule's plural "judgeses" the
                    # possessive "judges'" would spell)
                    twin = PLAIN_TWIN.get(letter)
                    rest = other - (takes(f"{key} {stem}<{twin}", known, stem) if twin else set())
                    if any(20 * scores[o] > scores[w] for f in rest
                           for o in owner[f] - {w} - (mine if code else set())):
                        continue
                return (key, f"{stem}<{letter}", stem)
            return None

        own_entry = {}
        before = collections.defaultdict(list)
        second_min, out_of_room = 0, None
        # the table is built again until no form of the word lists reduces
        # to another word than its own ("news" to "new", "mess" to "me")
        for attempt in range(8):
            entries, labels, firsts, covered, word_of = [], set(), set(), set(), {}
            part_counts = []
            verb_usual = {}
            # the longest stem of an entry that takes a covered form: an
            # entry of a shorter stem of its two letters comes after it
            stem_of = {}
            splits = 0
            for w in in_order(ranked, before):
                if w in self.irregular and w not in read_lemmas:
                    continue
                d = words[w]
                key = self.decide(w, d, keys)
                avail = lambda fs: {f for f in fs if f not in self.mo_forms and f not in self.vi_forms
                                    and f not in covered and encodable(f)}
                # the shared forms go with the word's key (a noun's plural is the
                # verb's third person); the past and the -ing form stay with
                # the verb ("increasing", "attempting" as "increased" is),
                # unless the -ing form is a noun of its own ("meeting")
                # (or its uses in the tagged text are nominal as often as
                # verbal: "go camping", "hiking", "fishing" with the noun)
                pasts = {f for f in d.get("V", ()) if f.endswith("ed") or f.endswith("ing") and not (
                    key == "N" and 0 < self.usage.count(f, "VERB") <= self.usage.count(f, "NOUN")
                    or key == "N" and self.usage.count(f, "NOUN") and not self.usage.count(f, "VERB"))} \
                    - set(d.get("N", ())) - set(d.get("A", ()))
                # (an adjective of its own that the tagged text uses as an
                # adjective more than as the verb is left to its own word:
                # "interesting", "exciting", "tired")
                adjectives = {f for f in d.get("V", ()) if f != w and f.endswith(("ed", "ing"))
                              and "A" in words.get(f, {}) and f not in self.readings
                              and self.usage.count(f, "ADJ") > self.usage.count(f, "VERB")}
                pasts -= adjectives
                main = set(d[key])
                if w not in self.irregular:
                    main |= set(d.get("N", ()))
                    main |= set(d.get("V", ())) - (pasts if key != "V" else set()) - adjectives
                others = set().union(*(fs for p, fs in d.items() if p not in (key, "V", "N")))
                # (when some text shows it: most nouns' pasts are never met)
                verb_part = {f for f in pasts if self.seen(f)} \
                    if key != "V" and w not in self.irregular else set()
                # a second entry takes the room of a word: it is given where
                # its forms are met at least as often as the words it would
                # leave out; else they go with the word's key (the noun's
                # classes hold them with the possessive).  It is given
                # whatever the counts to the pasts of hand/en/pasts.txt, the
                # verbs of recipes and narrative ("1 onion, diced", "she
                # remarked"), and to the pasts the tagged text uses as
                # verbs twice or more: help pages and subtitles rarely say
                # them, and a past is the verb in nearly every use
                # (not where an -ing form some text shows is read with the
                # noun, "camping" beside "camped": the verb's class would
                # take it)
                forced = (bool(verb_part & self.verb_pasts) or sum(
                    self.usage.count(f, "VERB") for f in verb_part if f.endswith("ed")) >= 2) \
                    and all(f in verb_part or not f.endswith("ing") or not self.seen(f) for f in d.get("V", ()))
                weight = sum(self.count(f) for f in verb_part)
                if verb_part:
                    part_counts.append((weight, forced, len(verb_part)))
                below = weight < second_min
                folded = set()
                if verb_part and below and not forced:
                    folded = set(verb_part)
                    main |= verb_part
                    verb_part = set()
                main, others, verb_part = avail(main), avail(others) - avail(main), avail(verb_part)
                # a word whose own spelling the tool words keep still gets its
                # other forms ("liked", "ones"); a noun whose singular an
                # irregular verb keeps, its plural alone ("thoughts", "saws")
                letters = CLASS_ORDER[key]
                if w not in main and key == "N" and (w in self.vi_forms or w in covered and any(
                        self.readings.get(f, ("",))[0] == w for f in main)):
                    # (or whose singular another word's entry took, while a
                    # hand reading gives it its plural: "servings", the
                    # heading of recipes, beside the verb's "serving")
                    main = {f for f in main if f in (w + "s", w[:-1] + "es")}
                    letters, others, verb_part = SPLIT_CLASSES, set(), set()
                elif w not in main and w not in self.mo_forms:
                    continue
                elif w not in main:
                    # not a form that is a word of its own ("offer", which
                    # WordNet also gives as a comparative of "off")
                    # (its plural stays with it though WordNet lists it
                    # too: "seventies", "fifties" with the number words)
                    main = {f for f in main if f not in words or f == w[:-1] + "ies" and f in d.get("N", ())}
                    others = {f for f in others if f not in words}
                if not main:
                    continue
                # forms read with another key than the word's: the plural of a
                # noun beside its verb gets an entry of its own, tried first
                split = sorted(f for f in main if f in self.readings and self.readings[f] == (w, self.readings[f][1])
                               and self.readings[f][1] != key)
                main -= set(split)
                # the verb's past and -ing form under their own entry: one
                # reduced form for the word, so the word's entry takes a
                # class of the same code ("dic<r" beside "dic<u": "dice",
                # "diced" both "dic+e", not "dice+" and "dic+e")
                ve = fit(w, "V", verb_part, VERB_PART_CLASSES) if verb_part else None
                shown = lambda fs: {f for f in fs if f == w or self.seen(f)}

                def word_entry(main, others, letters):
                    """The largest set of forms one class reduces: all of
                    them, those some text shows, the forms of its reading,
                    the word alone; (entry or None, forms it takes)."""
                    every = main | others
                    for cand in (every, shown(every), main, shown(main), avail(d[key]) - set(split), {w}):
                        e = fit(w, key, cand, letters) if cand and (w in cand or w not in every) else None
                        if e:
                            return e, cand
                    return None, set()

                def joined_entry(main, others, ve):
                    """The word's entry, of the verb entry's code where such
                    a class takes as many of its forms as any ("wol<k"
                    keeps "wolves" though "wolfed" is "wolf+").  The nouns
                    of hand/en/noun_classes.txt take a noun's class, with
                    the possessive, before an adjective's that would also
                    take a rarer noun spelt as their comparative ("top",
                    "topper")."""
                    def best(letters):
                        e, cand = word_entry(main, others, letters)
                        if ve:
                            code = classes[ve[1][-1]][0]
                            e2, cand2 = word_entry(main, others, [x for x in letters if classes[x][0] == code])
                            if e2 and cand2 >= cand:
                                return e2, cand2
                        return e, cand
                    if w in self.noun_classes:
                        e, cand = best([x for x in letters if x not in COMPARATIVE_CLASSES])
                        if e and w in cand:
                            return e, cand
                    return best(letters)
                e, cand = joined_entry(main, others, ve)
                joined = set()
                if verb_part and not ve and not forced and w in self.noun_classes:
                    # no class takes the past and the -ing form alone
                    # ("barred", "barring" beside "bar"): each would be an
                    # entry of its own, under another reduced form than the
                    # word's; where the word's class takes them, they go
                    # with it, as below the room of a second entry
                    e4, cand4 = joined_entry(main | verb_part, others, None)
                    if e4 and verb_part <= cand4:
                        joined = set(verb_part)
                        e, cand, main, verb_part = e4, cand4, main | verb_part, set()
                if folded and folded & shown(main | others) - cand:
                    # a past that the word's class would leave standing as
                    # a form of its own ("browned" beside "brown"): the
                    # verb's entry takes it, in as little room
                    vf = fit(w, "V", folded, VERB_PART_CLASSES)
                    if vf:
                        ve, verb_part, main = vf, folded, main - folded
                        e, cand = joined_entry(main, others, ve)
                new = [e + (1,)] if e else []
                # the past and the -ing form that the word's entry takes for
                # want of room ("gated", "gating" with "gate"): an entry of
                # the verb in the tool-word table, read first, under the
                # word's reduced form (see gen_mo_usual)
                # (and those no text shows that the word's class takes:
                # "gating" beside "gated")
                taken = {f for f in pasts | joined if MoTable([f"{e[0]} {e[1]}"], self.sfx).lookup(f)[0] == key} \
                    if e and key != "V" and not ve and (folded or joined) else set()
                if taken:
                    # (where the class would also take forms of another word,
                    # "bared" of "bare" beside "barred", those keep their
                    # entries, copied before it)
                    letters = [x for x in VERB_PART_CLASSES if classes[x][0] == classes[e[1][-1]][0]]
                    vu = fit(w, "V", taken, letters) or next(
                        (("V", f"{e[2]}<{x}", e[2]) for x in letters
                         if all(MoTable([f"V {e[2]}<{x}"], self.sfx).lookup(f)[0] == "V" for f in taken)), None)
                    if vu:
                        verb_usual[w] = (vu[1], taken, set().union(*d.values()))
                every = main | others
                # the forms left over stand as they are when some text shows
                # them, unless the word's entry reads them ("united",
                # "unites" with "unite")
                left = shown(every - cand)
                if e:
                    word_mt = MoTable([f"{e[0]} {e[1]}"], self.sfx)
                    # (a noun's form with its possessive: "colones'", looked up
                    # as "colonese", keeps the entry that reads it)
                    cand |= {f for f in left if word_mt.lookup(f)[0] == key
                             and (key != "N" or word_mt.lookup(f + "e")[0] == key)}
                    left -= cand
                for f in sorted(left):
                    # a noun's form of its own ("men", "feet") keeps its
                    # possessive ("men's" looked up as "mene"): class m holds
                    # the empty ending and "e"
                    e = f"{key} {f}<m"
                    if key == "N" and f in d["N"] and not takes(e, protected, f) \
                            and not takes(e, known, f) - {f} - set().union(*d.values()) \
                            - set().union(*words.get(f, {}).values()):
                        new.append((key, f"{f}<m", f, 1))
                    else:
                        new.append((key, f, f, 1))
                if left & set(d.get("N", ())) and len(main) > 1:
                    splits += 1
                main = cand | left
                if verb_part:
                    # tried first: the noun's class may hold the past too
                    new += [ve + (0,)] if ve else [("V", f, f, 0) for f in sorted(verb_part)]
                # a form split off its word keeps the word's reduced form:
                # the classes of its code first ("chang<z" for the noun
                # "changes" beside "chang<c")
                code = classes[new[0][1][-1]][0] if new and "<" in new[0][1] else None
                for f in split:
                    pos = self.readings[f][1]
                    order = SPLIT_CLASSES + CLASS_ORDER[pos]
                    for letter in sorted(order, key=lambda x: classes[x][0] != code):
                        code, lst = classes[letter]
                        stem = w[: len(w) - len(code)] if code else w
                        if code and not w.endswith(code) or not f.startswith(stem):
                            continue
                        mt = MoTable([f"{pos} {stem}<{letter}"], self.sfx)
                        if mt.lookup(f)[0] == pos and all(mt.lookup(x)[0] != pos for x in main | verb_part):
                            new.append((pos, f"{stem}<{letter}", stem, 0))
                            break
                    else:
                        raise SystemExit(f"no class takes {f} alone for {w}")
                labs = {e[2][:2] for e in new}
                if len(labels | labs) + 1 > MAX_KW or len(firsts | {l[0] for l in labs}) + 1 > MAX_KWW:
                    continue
                if len(entries) + len(new) + len(own_entry) > MAX_ENTRIES:
                    out_of_room = w
                    break
                entries += new
                word_of.update(((e[0], e[1]), w) for e in new)
                labels |= labs
                firsts |= {l[0] for l in labs}
                covered |= main | verb_part | set(split)
                for _, _, stem, _ in new:
                    for f in main | verb_part | set(split):
                        if f.startswith(stem):
                            stem_of[f] = max(stem_of.get(f, 0), len(stem))
                # and the forms of far rarer words its stems take through the
                # possessive endings ("mane" with "man")
                for k, text, stem, _ in new:
                    if "<" in text:
                        covered |= {f for f in takes(f"{k} {text}", known, stem) - covered
                                    if f not in self.readings and owner[f] - {w}
                                    and all(20 * scores[o] <= scores[w] for o in owner[f] - {w})}
            wrong = self.foreign(entries + [(k, x, x, 0) for x, k in own_entry.items()], word_of, known,
                                 owner, own_forms)
            # the word whose form another word's entry takes goes before
            # that word once, where its own entry, of a longer stem, is
            # looked up first ("news" before "new"); else the form gets an
            # entry of its own, under its own word's key, looked up before
            # the shorter stem ("basses", the plural of "bass", before
            # "bas<c" of "base")
            placed = set(word_of.values())
            fresh = False
            for (w, letter), xs in sorted(wrong.items()):
                stem = self.stem_text(w, letter)
                code = self.sfx[ord(letter) - 97][0].strip()
                # (not a word the noun's possessive spells: "ware" stays
                # "war's", and "waring" gets an entry of its own)
                first = [o for o in sorted(set().union(*(owner[x] for x in xs)) - {w})
                         if o in words and o not in placed and len(o) > len(stem) and o not in before[w]
                         and not (letter in NOUN_CLASSES and o.endswith("e") and o != stem + code)]
                if first:
                    before[w] += first
                    fresh = True
                    continue
                for x in sorted(xs):
                    if x not in own_entry:
                        o = max(sorted(owner[x] - {w}), key=lambda o: scores.get(o, 0))
                        own_entry[x] = self.decide(o, words[o], keys) if o in words else "N"
                        fresh = True
            if attempt == 0 and out_of_room is not None:
                # the room of the second entries: the forms of the words
                # the first build left out, by word, from the first left out
                order = list(in_order(ranked, before))
                rest = order[order.index(out_of_room):][:SECOND_ENTRY_WORDS]
                values = sorted(sum(self.count(f) for fs in words[w].values() for f in fs) for w in rest)
                second_min = values[len(values) // 2] if values else 0
                # the room the forced second entries take is taken from the
                # words ranked last, the least used in every text, never
                # from a verb whose pasts are met as often as those words
                # ("pledged", "topped", "yielded" keep the verb)
                fresh = True
            if not fresh:
                break
        self.verb_usual = verb_usual
        self.fo_word_of = word_of
        self.log(f"Tvr_fo: a verb's past and -ing form under a second entry where they are met {second_min:.1f}"
                 f" times or more (the median count of the {SECOND_ENTRY_WORDS} words left out first);"
                 f" pasts given one whatever their counts: {sum(1 for c, f, _ in part_counts if f)}, of which"
                 f" {sum(1 for c, f, _ in part_counts if f and c < second_min)} below it;"
                 f" first word left out: {out_of_room}")
        entries += [(k, x, x, 0) for x, k in sorted(own_entry.items())]
        self.log("Tvr_fo: words placed before a word whose shorter stem would take their forms:",
                 sum(len(v) for v in before.values()), "|", ", ".join(
                     f"{o} before {w}" for w, os_ in sorted(before.items()) for o in os_[:3]))
        self.log("Tvr_fo: forms that a shorter stem of another word would take, with an entry of their own:",
                 len(own_entry), "|", ", ".join(sorted(own_entry)[:60]))
        # a longer stem first; a split entry or a verb's past before the
        # other entry of its stem
        entries.sort(key=lambda e: (bkey(e[2][:2]), -len(e[2]), e[3], bkey(e[1])))
        lines = [f"{k} {f}" for k, f, _, _ in entries]
        write_lines(os.path.join(self.out, "Tvr_fo"), lines)
        fo = MoTable(lines, self.sfx, "TVR_FO")
        assert not fo.problems, fo.problems
        missing = sorted(w for w in priority if w not in covered)
        self.log("Tvr_fo:", len(lines), "entries (", sum(1 for e in entries if "<" in e[1]),
                 "stems with a class ) | gates", fo.gates.kw_count, fo.gates.kww_count,
                 "| hand readings:", self.hand_readings, "| hand keys:", len(keys),
                 "| words of public life:", len(priority), "| words under several texts:", splits)
        if missing:
            self.log("  words of public life left out:", ", ".join(missing))


    def foreign(self, entries, word_of, known, owner, own_forms):
        """{(word, class): forms} of the entries through which a form of the
        word lists that some text shows reduces to a word that is not its own: a form no entry of its
        own word takes first.  A possessive ending of a noun's class may
        take the form of a far rarer word ("man's" looked up as "mane"),
        as `fit` allows."""
        entries = sorted(entries, key=lambda e: (bkey(e[2][:2]), -len(e[2]), e[3], bkey(e[1])))
        fo = MoTable([f"{k} {f}" for k, f, _, _ in entries], self.sfx, "TVR_FO")
        by_red = collections.defaultdict(set)
        for k, text, stem, _ in entries:
            if "<" in text:
                letter = text[-1]
                red = stem + "+" + self.sfx[ord(letter) - 97][0]
            else:
                letter, red = "", text
            by_red[(k, red)].add((word_of.get((k, text)), letter, stem))
        wrong = {}
        for x in known:
            # (the forms some text shows: a rule's plural of a rare noun,
            # "accentings", is no form a reader meets)
            if x in self.mo_forms or x in self.vi_forms or not self.seen(x):
                continue
            k, red = fo.lookup(x)
            if k in (None, " "):
                continue
            for w, letter, stem in by_red.get((k, red), ()):
                if not letter or w is None or w in owner[x] or x in own_forms.get(w, ()):
                    continue
                # (a word made of one of its own forms: "bookings" of
                # "booking", "cooler" the noun of "cool")
                if owner[x] & own_forms.get(w, set()):
                    continue
                code = self.sfx[ord(letter) - 97][0].strip()
                # (a possessive ending, or one with the plural's "s" that
                # the stage takes with it: "wares" through "war<a")
                if letter in NOUN_CLASSES and x != stem + code and (
                        x.endswith("e") or x.endswith("es") and x[:-1] != stem + code):
                    continue
                wrong.setdefault((w, letter), set()).add(x)
        return wrong

    def stem_text(self, w, letter):
        code = self.sfx[ord(letter) - 97][0].strip()
        return w[: len(w) - len(code)] if code else w


def mo_lines(entries, first=()):
    """The lines of Tvr_mo ({form or stem<class: key}) in the order of its
    gates, a stem after every longer form that begins with it ("finn<m" and
    "fining<y" before "fin<w", which would take "finns" and "finings"), and
    a verb's past and -ing form before another entry of the same stem ("bar<t"
    before "bar<f", which also holds them).  The entries of `first` (a list)
    go before the other entries of their stem, in its order: an entry that
    keeps some forms of its stem from the next ("slime<w" keeps "slime",
    "slimes" the noun, and "slime<b" after it reads "slimed", the verb)."""
    rank = {t: i for i, t in enumerate(first)}

    def order(text):
        stem, _, letter = text.partition("<")
        if not _:
            return bkey(stem)
        place = "0%05d" % rank[text] if text in rank else "1" if letter in VERB_PART_CLASSES else "2"
        return bkey(stem + "\xff" + place + letter)
    return [f"{k} {f}" for f, k in sorted(entries.items(), key=lambda kv: order(kv[0]))]


def in_order(ranked, before):
    """The words in their rank, each preceded by the words to place before
    it."""
    done = set()
    for w in ranked:
        for o in before.get(w, ()):
            if o not in done:
                done.add(o)
                yield o
        if w not in done:
            done.add(w)
            yield w


def noun_plural(w, seen):
    """The regular plural of a noun; "-men" and "-os" where text shows them
    more than the rule's plural ("women", "photos")."""
    if w.endswith("man") and len(w) > 3 and seen(w[:-3] + "men") > seen(w + "s"):
        return w[:-3] + "men"
    if w.endswith("o") and seen(w + "s") >= seen(w + "es"):
        return w + "s"
    return third(w)


# suffix classes by use (hand/en/sfx.txt): nouns with the possessive, the
# verbs, the adjectives, the plain ones; the past alone; the plural alone
NOUN_CLASSES = "afgklmnopqr"
PLAIN_TWIN = {"a": "w", "f": "x", "g": "d", "r": "c"}
CLASS_ORDER = {"N": NOUN_CLASSES + "wxbcdehijs", "V": "bcdeswxhij",
               "A": "hijwxbcdes", "B": "hijwxbcdes"}
VERB_PART_CLASSES = "tuv"
COMPARATIVE_CLASSES = "hij"
# the words left out whose median count sets the room of second entries
SECOND_ENTRY_WORDS = 1000
# the classes that hold the endings of a doubled b, d or g
DOUBLING_CLASSES = "st"
DOUBLED = {c + e for c in "bdg" for e in ("ed", "ing")}
SPLIT_CLASSES = "yz"



def possessives(ds, coder, usage):
    """How a set reads the possessive of a common noun ("company's",
    "country's"), which the stages cut at the apostrophe ("company'" and
    "s") and so leave out of the measures of whole words: over the
    contractions "<noun>'s" of hand-tagged text whose host is more often a
    common noun than a name, the tokens whose host reduces with the noun
    itself (the same key and reduced form).  Returns (right, total, the
    hosts read otherwise with their counts)."""
    right, total, wrong = 0, 0, collections.Counter()
    for form, upos, lemma, ctx, n in usage.rows:
        if upos != "CONTR" or not form.endswith("'s") or not form[:-2].isalpha():
            continue
        host = form[:-2]
        if usage.count(host, "NOUN") <= usage.count(host, "PROPN"):
            continue
        ws = coder.words(form)
        if len(ws) != 2:
            continue
        total += n
        got, want = ds.chain(ws[0]), ds.chain(host)
        if got[0] != "a" and got[1:] == want[1:]:
            right += n
        else:
            wrong[f"{ws[0]}->{got[2].strip()} {got[1].strip() or '?'}"] += n
    return right, total, wrong
