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
from .common import hand_lines, hand_pairs
from . import general
from .textmodel import Coder, cached_counts
from .tvrset import (bkey, encodable, write_lines, MoTable, ViTable, MAX_ENTRIES,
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
        self.semcor = collections.Counter()
        for ln in open(WN + "cntlist.rev"):
            key, _, cnt = ln.split()
            lemma, rest = key.split("%")
            pos = {"1": "N", "2": "V", "3": "A", "4": "B", "5": "A"}[rest[0]]
            self.semcor[(lemma, pos)] += int(cnt)
        self.gen_mo()
        self.gen_verbs()
        self.gen_fo()
        write_lines(os.path.join(self.out, "Tvr_su"), hand_lines("en", "su.txt"))
        return list(log)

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
        lines = [f"{k} {f}" for f, k in sorted(entries.items(), key=lambda kv: bkey(kv[0]))]
        write_lines(os.path.join(self.out, "Tvr_mo"), lines)
        self.mo = MoTable(lines, self.sfx, "TVR_MO")
        assert not self.mo.problems, self.mo.problems
        self.mo_forms = set(entries)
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
        irr = {}
        for b, fs in exc.items():
            if not b.isalpha() or not b.islower():
                continue
            odd = {f for f in fs if f not in (past(b), ing(b), third(b), b + b[-1] + "ed",
                                               b + b[-1] + "ing")}
            if odd:
                # a verb with an odd form may keep a regular past beside it
                # ("wrought" and "worked"): taken when some text shows it
                reg = {f for f in (past(b), b + b[-1] + "ed") if f not in fs
                       and (self.freq.get(f, 0) or self.gen.get(f, 0))}
                irr[b] = sorted({b, third(b), ing(b)} | fs | reg)
        for v, fs in extra.items():
            irr[v] = sorted(set(irr.get(v, [])) | set(fs))
        score = {b: self.semcor[(b, "V")] + sum(self.freq.get(f, 0) + self.gen.get(f, 0) for f in fs)
                 for b, fs in irr.items()}
        ranked = sorted(irr, key=lambda b: (b not in keys, -score[b], b))[:MAX_VERBS]
        taken = {}
        for n, b in enumerate(ranked, 1):
            for f in irr[b]:
                # a form read as another word, or as a noun, is a usual form
                if f in self.readings and self.readings[f] != (b, "V"):
                    continue
                if f not in self.mo_forms and encodable(f):
                    taken.setdefault(f, n)
        self.irregular = set(ranked)
        self.vi_forms = set(taken)
        vi_lines = [f"{n:3d} {keys.get(b, 'V')} {b}" for n, b in enumerate(ranked, 1)]
        fvi_lines = [f"{n:3d}{f}" for f, n in sorted(taken.items(), key=lambda kv: (bkey(kv[0]), kv[1]))]
        assert len(taken) <= MAX_ENTRIES
        write_lines(os.path.join(self.out, "Tvr_vi"), vi_lines)
        write_lines(os.path.join(self.out, "Tvr_fvi"), fvi_lines)
        vi = ViTable(vi_lines, fvi_lines)
        assert not vi.problems, vi.problems
        # no regular stems: the usual forms carry the regular verbs
        write_lines(os.path.join(self.out, "Tvr_vr"), [])
        write_lines(os.path.join(self.out, "Tvr_svr"), [" s es ed ing ", " d ", " s es ed ing ", " d "])
        self.log("Tvr_vi:", len(ranked), "irregular verbs of", len(irr), "| Tvr_fvi:", len(fvi_lines),
                 "forms | gates", vi.gates.kw_count, vi.gates.kww_count, "| Tvr_vr: empty")
        left = sorted(set(irr) - self.irregular, key=lambda b: (-score[b], b))
        self.log("  irregular verbs left out (lowest counts):", ", ".join(left[:15]))

    def gen_fo(self):
        pos_of = {"noun": "N", "verb": "V", "adj": "A", "adv": "B"}
        words = collections.defaultdict(dict)        # lemma -> pos -> forms
        for fn, pos in pos_of.items():
            for ln in open(WN + "index." + fn):
                if ln.startswith(" "):
                    continue
                w = ln.split()[0]
                if w.isalpha() and w.islower() and encodable(w) and len(w) >= 2:
                    words[w][pos] = {w}
        for fn, pos in (("noun", "N"), ("adj", "A")):
            for ln in open(WN + fn + ".exc"):
                f, *bases = ln.split()
                for b in bases:
                    if b in words and pos in words[b] and f.isalpha():
                        words[b][pos].add(f)
        for w, d in words.items():
            # the regular comparatives of an adjective ("cheaper", "nicest")
            # when some text shows them; WordNet lists only the odd ones
            if "A" in d and len(d["A"]) == 1:
                b = w[:-1] + "i" if w.endswith("y") and len(w) > 2 and w[-2] not in "aeiou" else \
                    w[:-1] if w.endswith("e") else w
                d["A"] |= {f for f in (b + "er", b + "est") if f not in words
                           and (self.freq.get(f, 0) or self.gen.get(f, 0))}
            if "N" in d and len(d["N"]) == 1:
                d["N"].add(third(w))
            if "V" in d:
                d["V"] |= {third(w), past(w), ing(w)}
                if w[-1] in "lmnsrpt" and len(w) > 2 and w[-2] in "aeiou" and w[-3] not in "aeiou":
                    d["V"] |= {w + w[-1] + "ed", w + w[-1] + "ing"}

        # a form read by hand leaves the other words for its lemma
        for f, (lemma, pos) in sorted(self.readings.items()):
            for w, d in words.items():
                if w != lemma:
                    for fs in d.values():
                        fs.discard(f)
            words.setdefault(lemma, {}).setdefault(pos, {lemma}).add(f)
        keys = hand_pairs("en", "keys.txt")
        read_lemmas = {lemma for lemma, _ in self.readings.values()}

        def score(w):
            d = words[w]
            return sum(self.semcor[(w, p)] for p in d) + \
                sum(self.freq.get(f, 0) + self.gen.get(f, 0) for fs in d.values() for f in fs)
        ranked = sorted((w for w in words if score(w) > 0), key=lambda w: (-score(w), w))
        classes = [(chr(97 + i), code.rstrip(), lst) for i, (code, lst) in enumerate(self.sfx)]
        protected = sorted(self.vi_forms | self.mo_forms)
        entries, labels, firsts, covered = [], set(), set(), set()
        for w in ranked:
            if w in self.irregular and w not in read_lemmas:
                continue
            d = words[w]
            key = keys.get(w) or max(d, key=lambda p: (self.semcor[(w, p)], "VNAB".index(p) * -1))
            if self.readings.get(w, (None,))[0] == w:
                key = self.readings[w][1]
            # an irregular verb read as a noun keeps its verb forms in the
            # irregular table: the entry takes the noun's forms only
            pools = [d[key]] if w in self.irregular else d.values()
            want = {f for fs in pools for f in fs if f not in self.mo_forms
                    and f not in self.vi_forms and f not in covered and encodable(f)}
            if not want or w not in want:
                continue
            # forms read with another key than the word's: the plural of a
            # noun beside its verb gets an entry of its own, tried first
            split = sorted(f for f in want if f in self.readings and self.readings[f] == (w, self.readings[f][1])
                           and self.readings[f][1] != key)
            want -= set(split)
            new = None
            for letter, code, lst in classes:
                if code and not w.endswith(code):
                    continue
                stem = w[: len(w) - len(code)] if code else w
                if len(stem) < 2 or not all(f.startswith(stem) for f in want):
                    continue
                mt = MoTable([f"{key} {stem}<{letter}"], self.sfx)
                i = bisect.bisect_left(protected, stem)
                clash = False
                while i < len(protected) and protected[i].startswith(stem):
                    if mt.lookup(protected[i])[0] == key:
                        clash = True
                        break
                    i += 1
                if not clash and all(mt.lookup(f)[0] == key for f in want):
                    new = [(key, f"{stem}<{letter}", stem)]
                    break
            if new is None:
                new = [(key, f, f) for f in sorted(want)]
            for f in split:
                pos = self.readings[f][1]
                for letter, code, lst in classes:
                    stem = w[: len(w) - len(code)] if code else w
                    if code and not w.endswith(code) or not f.startswith(stem):
                        continue
                    mt = MoTable([f"{pos} {stem}<{letter}"], self.sfx)
                    if mt.lookup(f)[0] == pos and all(mt.lookup(x)[0] != pos for x in want):
                        new.append((pos, f"{stem}<{letter}", stem, 0))
                        break
                else:
                    raise SystemExit(f"no class takes {f} alone for {w}")
            new = [e if len(e) == 4 else e + (1,) for e in new]
            labs = {e[2][:2] for e in new}
            if len(labels | labs) + 1 > MAX_KW or len(firsts | {l[0] for l in labs}) + 1 > MAX_KWW:
                continue
            if len(entries) + len(new) > MAX_ENTRIES:
                break
            entries += new
            labels |= labs
            firsts |= {l[0] for l in labs}
            covered |= want | set(split)
        # a longer stem first; a split entry before the other entry of its stem
        entries.sort(key=lambda e: (bkey(e[2][:2]), -len(e[2]), e[3], bkey(e[1])))
        lines = [f"{k} {f}" for k, f, _, _ in entries]
        write_lines(os.path.join(self.out, "Tvr_fo"), lines)
        fo = MoTable(lines, self.sfx, "TVR_FO")
        assert not fo.problems, fo.problems
        self.log("Tvr_fo:", len(lines), "entries (", sum(1 for e in entries if "<" in e[1]),
                 "stems with a class ) | gates", fo.gates.kw_count, fo.gates.kww_count,
                 "| hand readings:", len(self.readings), "| hand keys:", len(keys))
