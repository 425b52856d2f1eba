"""Model of the stage-A readers and lookups of the 13 dictionary files.

The set files are byte files: Windows-1252, lines ended by CR LF.  This
module writes them, reads them back the way the stage programs do, checks
every table limit, and simulates the lookups of the dictionary stages:
CHERCH_MOT (tool words and usual forms), CHERCH_VI (irregular verbs),
CHERCH_VR / CONJUG (regular verbs), REDUC (reduction of the remaining forms
against the suffix list) and CONTRAC.  The generator measures its tables
through this model before anything is written; the C++ stages are the
reference once they exist.
"""
import collections
import os

ENC = "cp1252"
EOL = "\r\n"
SET_FILES = ("Tvr_type", "Tvr_fo", "Tvr_fvi", "Tvr_cdb", "Tvr_cod", "Tvr_cle",
             "Tvr_loc", "Tvr_sfx", "Tvr_vi", "Tvr_vr", "Tvr_su", "Tvr_svr", "Tvr_mo")
LANGUAGES = ("Français", "Anglais", "Allemand", "Italien", "Portugais", "Espagnol",
             "Arabe", "Hollandais", "Chinois", "Russe", "Grec", "Vietnamien")
KEY_CODES = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz"
# keys that the stages give by themselves: every key list must carry them
PROGRAM_KEYS = {" ": "unrecognised forms", "K": "first character below A",
                "M": "capital first letter", "X": "too frequent forms",
                "Z": "tool-word key z", "U": "forms of DICIN",
                "y": "blank key of the usual forms and regular verbs",
                "V": "blank key of the irregular verbs"}
MAX_ENTRIES = 12000       # TVR_MO, TVR_FO, TVR_FVI (after expansion), TVR_VR
MAX_KW = 500              # two-letter gates, closing slot included
MAX_KWW = 50              # first-letter gates, closing slot included
MAX_VERBS = 360
MAX_LOC = 1000
MAX_SU = 200
CONTENT_KEYS = "NABV"       # nouns, adjectives, adverbs, verbs: the usual forms' keys


def encodable(s):
    try:
        s.encode(ENC)
        return True
    except UnicodeEncodeError:
        return False


def bkey(s):
    """Unsigned cp1252 bytes: the order the gates and their lookups follow."""
    return s.encode(ENC)


def write_lines(path, lines, last_eol=True):
    data = EOL.join(lines) + (EOL if last_eol and lines else "")
    with open(path, "wb") as f:
        f.write(data.encode(ENC))


def read_lines(path):
    """Lines of a set file as the stages read them: CR LF or LF, cp1252."""
    with open(path, "rb") as f:
        data = f.read().decode(ENC)
    data = data.replace("\r\n", "\n")
    out = data.split("\n")
    if out and out[-1] == "":
        out.pop()
    return out


# ---------------------------------------------------------------------------
# Gates: the two-level index of the lookup tables
# ---------------------------------------------------------------------------
class Gates:
    def __init__(self, labels):
        self.kw = []       # (two-letter label, first entry)
        self.kww = []      # (letter, first two-letter gate)
        prev = None
        for i, lab in enumerate(labels):
            lab = (lab + "  ")[:2]
            if lab != prev:
                if not self.kww or self.kww[-1][0] != lab[0]:
                    self.kww.append((lab[0], len(self.kw)))
                self.kw.append((lab, i))
                prev = lab
        self.n = len(labels)
        self.kw_count = len(self.kw) + 1
        self.kww_count = len(self.kww) + 1

    def problems(self, name):
        out = []
        if self.kw_count > MAX_KW:
            out.append(f"{name}: {self.kw_count} two-letter gates (limit {MAX_KW})")
        if self.kww_count > MAX_KWW:
            out.append(f"{name}: {self.kww_count} first-letter gates (limit {MAX_KWW})")
        seen = set()
        for lab, _ in self.kw:
            if lab in seen:
                out.append(f"{name}: entries of {lab!r} are not together")
            seen.add(lab)
        return out

    def letter_range(self, c):
        for j, (ch, k0) in enumerate(self.kww):
            if ch == c:
                k1 = self.kww[j + 1][1] if j + 1 < len(self.kww) else len(self.kw)
                return range(k0, k1)
        return None

    def entries(self, k):
        e0 = self.kw[k][1]
        e1 = self.kw[k + 1][1] if k + 1 < len(self.kw) else self.n
        return range(e0, e1)


# ---------------------------------------------------------------------------
# TVR_SFX, TVR_MO, TVR_FO
# ---------------------------------------------------------------------------
def read_sfx(lines):
    classes = []
    for ln in lines:
        if ln.startswith("..."):
            continue
        ln = ln.ljust(103)
        code, body = ln[:3], ln[3:103]
        p = body.find("!")
        classes.append((code, body if p <= 0 else body[:p]))
        if len(classes) == 26:
            break
    return classes


def gate_of(gates, form):
    """The way into a table by its gates: the form as it is looked up (a
    final apostrophe read as "e"), whether its first letter has a range of
    gates, and the gate of its first two letters (None when there is none)."""
    if form[-1] == "'":
        form = form[:-1] + "e"
    lr = gates.letter_range(form[0])
    if lr is None:
        return form, False, None
    lab = (form + " ")[:2]
    return form, True, next((k for k in lr if gates.kw[k][0] == lab), None)


class MoTable:
    """TVR_MO or TVR_FO loaded as IN_MO does; lookup() is CHERCH_MOT."""

    def __init__(self, lines, sfx, name="TVR_MO"):
        self.sfx = sfx
        self.forms, self.codes, self.keys = [], [], []
        self.problems = []
        for ln in lines:
            ln = ln.ljust(32)
            key, form = ln[0], ln[2:32].rstrip()
            if not form:
                continue
            key = key if key != " " else "y"
            p = form.find("<", 1)
            if p > 0:
                cls = ord(form[p + 1]) - 96 if p + 1 < len(form) else 0
                cls = max(cls, 0)
                if cls > 26:
                    self.problems.append(f"{name}: class letter above z in {form!r}")
                    cls = 0
                self.forms.append(form[:p])
                self.codes.append(-cls)
            else:
                self.forms.append(form)
                self.codes.append(len(form))
            self.keys.append(key)
        if len(self.forms) > MAX_ENTRIES:
            self.problems.append(f"{name}: {len(self.forms)} entries (limit {MAX_ENTRIES})")
        self.gates = Gates([f[:2] for f in self.forms])
        self.problems += self.gates.problems(name)

    def lookup(self, form):
        """(key, form): key None = untouched, " " = blank key, else the answer."""
        n = len(form)
        if n == 1:
            # one character: a whole entry only (no stem, no ending, no
            # elision), else "r" as for an empty form
            lr = self.gates.letter_range(form)
            hit = next((k for k in lr if self.gates.kw[k][0] == form + " "), None) if lr else None
            if hit is not None:
                for i in self.gates.entries(hit):
                    if self.codes[i] == 1 and self.forms[i] == form:
                        return self.keys[i], form
            return "r", form
        if n == 0:
            return "r", form
        form, lettered, hit = gate_of(self.gates, form)
        if not lettered:
            return None, form
        if hit is None:
            return " ", form
        for i in self.gates.entries(hit):
            ef, code, key = self.forms[i], self.codes[i], self.keys[i]
            if code > 0:
                if code == n and ef == form:
                    return key, ef
                continue
            c, s = -code, len(ef)
            if form[:s] != ef:
                continue
            if c == 0:
                return key, ef + "<"
            ccode, lst = self.sfx[c - 1]
            red = ef + "+" + ccode
            if form == ef:
                if lst.startswith("  "):
                    return key, red
                continue
            ending = form[s:]
            if " " + ending + " " in lst:
                return key, red
            if ef[-1] in "lmnsrpt" and form[s] == ef[-1]:
                ending = form[s + 1:]
                if not ending:
                    continue
                if " " + ending + " " in lst:
                    return key, red
            if form[-1] != "s":
                continue
            if ending == "s":
                if lst.startswith("  "):
                    return key, red
            elif " " + ending[:-1] + " " in lst:
                return key, red
        return " ", form


# ---------------------------------------------------------------------------
# TVR_VI, TVR_FVI
# ---------------------------------------------------------------------------
class ViTable:
    def __init__(self, vi_lines, fvi_lines):
        self.inf, self.vkey = {}, {}
        self.problems = []
        for ln in vi_lines:
            ln = ln.ljust(38)
            try:
                num = int(ln[0:3])
            except ValueError:
                num = 0
            if not 1 <= num <= MAX_VERBS:
                self.problems.append(f"TVR_VI: verb number out of range in {ln.rstrip()!r}")
                continue
            if not ln[6:38].strip():
                continue
            self.inf[num] = ln[6:26].rstrip()
            self.vkey[num] = ln[4] if ln[4] != " " else "V"
        self.forms, self.verb, labels = [], [], []
        for ln in fvi_lines:
            ln = ln.ljust(35)
            form = ln[3:35].rstrip()
            if not form:
                continue
            try:
                num = int(ln[0:3])
            except ValueError:
                num = 0
            if not 1 <= num <= MAX_VERBS:
                self.problems.append(f"TVR_FVI: verb number out of range in {ln.rstrip()!r}")
                continue
            p = form.find("+", 2)
            if p >= 2:
                base = form[:p]
                for f in (base, base + "e", base + "s", base + "es"):
                    self.forms.append(f)
                    self.verb.append(num)
                    labels.append(form[:2])
            else:
                self.forms.append(form)
                self.verb.append(num)
                labels.append(form[:2])
        if len(self.forms) > MAX_ENTRIES:
            self.problems.append(f"TVR_FVI: {len(self.forms)} form entries (limit {MAX_ENTRIES})")
        self.gates = Gates(labels)
        self.problems += self.gates.problems("TVR_FVI")
        labs = [bkey(k) for k, _ in self.gates.kw]
        if any(a >= b for a, b in zip(labs, labs[1:])):
            self.problems.append("TVR_FVI: two-letter gates not in ascending byte order")

    def lookup(self, form):
        if form and form[-1] == "'":
            form = form[:-1] + "e"
        lr = self.gates.letter_range(form[0]) if form else None
        if lr is None:
            return None, form
        f2 = bkey((form + " ")[:2])
        hit = None
        for k in lr:
            lab = bkey(self.gates.kw[k][0])
            if f2 < lab:
                return None, form
            if f2 == lab:
                hit = k
                break
        if hit is None:
            return None, form
        for i in self.gates.entries(hit):
            if self.forms[i] == form:
                n = self.verb[i]
                return self.vkey.get(n, "V"), self.inf.get(n, "")
        return None, form


# ---------------------------------------------------------------------------
# TVR_VR, TVR_SVR
# ---------------------------------------------------------------------------
class VrTable:
    def __init__(self, vr_lines, svr_lines):
        self.problems = []
        if len(svr_lines) < 4:
            self.problems.append("TVR_SVR: fewer than four records")
            svr_lines = list(svr_lines) + [""] * 4
        self.rec = [ln[:256].ljust(256) for ln in svr_lines[:4]]
        self.text, self.slen, self.key, self.conj = [], [], [], []
        for ln in vr_lines:
            ln = ln.ljust(35)
            t = ln[3:35].rstrip()
            if not t:
                continue
            if "+" not in t:
                self.problems.append(f"TVR_VR: no '+' in {t!r}")
                continue
            p = t.index("+")
            after = t[p + 1:]
            self.text.append(t)
            self.slen.append(p)
            self.key.append(ln[0] if ln[0] != " " else "y")
            self.conj.append(1 if after == "er" else 2 if after == "ir" else 3)
        if len(self.text) > MAX_ENTRIES:
            self.problems.append(f"TVR_VR: {len(self.text)} stems (limit {MAX_ENTRIES})")
        self.gates = Gates([t[:2] for t in self.text])
        self.problems += self.gates.problems("TVR_VR")

    def _in(self, recs, e):
        return any(" " + e + " " in self.rec[r] for r in recs)

    def conjug(self, form, s, c):
        tail = form[s:]
        if not tail:
            return None
        stem = form[:s]
        if c == 3:
            if tail[0] in "iy" and self._in((0, 1), tail[1:]):
                return stem + "+yer"
            return None
        if len(tail) >= 10:
            return None
        if self._in((0, 1) if c == 1 else (2, 3), tail):
            return stem + ("+er" if c == 1 else "+ir")
        if c == 1 and stem:
            if (stem[-1] == "l" and tail[0] == "l") or (stem[-1] == "t" and tail[0] == "t"):
                if self._in((0, 1), tail[1:]):
                    return stem + "+er"
                return None
            if stem[-1] == "g" and tail[0] == "e" and self._in((0, 1), tail[1:]):
                return stem + "+er"
        return None

    def lookup(self, form):
        if len(form) <= 1:
            return "r", form
        form, _, hit = gate_of(self.gates, form)
        if hit is None:
            return None, form
        for i in self.gates.entries(hit):
            s = self.slen[i]
            if form[:s] == self.text[i][:s]:
                r = self.conjug(form, s, self.conj[i])
                if r:
                    return self.key[i], r
        return None, form


# ---------------------------------------------------------------------------
# Collating order of the stages' sort
# ---------------------------------------------------------------------------
_ALPHA = " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ*+=-./<>\",:;!?$%^&()"
_WEIGHT = {c: i + 1 for i, c in enumerate(_ALPHA)}


def collate_key(text, width):
    """Weights of the shared sort: every character outside its alphabet
    (accented letters, apostrophe ...) weighs 84, so such characters tie."""
    t = text[:width].ljust(width)
    return tuple(_WEIGHT.get(c, 84) for c in t)


def stable_sort(items, keyfunc):
    return [x for _, _, x in sorted((keyfunc(x), i, x) for i, x in enumerate(items))]


# ---------------------------------------------------------------------------
# TVR_SU and REDUC
# ---------------------------------------------------------------------------
class SuTable:
    """One table of TVR_SU as `lect` reads it."""

    def __init__(self):
        self.text, self.letters, self.weight, self.polarity = [], [], [], []
        self.start = [0] * 31          # start[L]: entries before section L
        self.problems = []


def read_su(lines):
    """Both tables of TVR_SU; returns (table1, table2)."""
    tables, cur, length = [], SuTable(), 0
    it = iter(lines)
    done = False
    for ln in it:
        if not ln.strip():
            continue
        f = ln[:20].ljust(20)
        d1 = int(f[4]) if f[4].isdigit() else 0
        d2 = int(f[5]) if f[5].isdigit() else 0
        if (f[4] not in " 0123456789") or (f[5] not in " 0123456789"):
            cur.problems.append(f"TVR_SU: unreadable line {ln!r}")
        text = f[6:20].lstrip()
        if not text.strip():
            length = d2
            cur.start[d2] = len(cur.text)
            continue
        if text.rstrip() == "...":
            cur.start[length + 1] = len(cur.text)
            tables.append(cur)
            cur, length = SuTable(), 0
            if len(tables) == 2:
                done = True
                break
            continue
        p = text.find(".")
        q = text.find(" ") if " " in text else len(text)
        n = q - p - 1
        if p < 0 or n != length or q <= p + 1:
            cur.problems.append(f"TVR_SU: bad entry {ln!r}")
            continue
        if p >= 10:
            cur.problems.append(f"TVR_SU: ten letters or more before the dot in {ln!r}")
        cur.text.append((text[:p] + text[p + 1:q])[:10])
        cur.letters.append(p)
        cur.weight.append(d1)
        cur.polarity.append(d2)
    if not done:
        cur.start[length + 1] = len(cur.text)
        tables.append(cur)
    while len(tables) < 2:
        tables.append(SuTable())
    for t in tables:
        if len(t.text) > MAX_SU:
            t.problems.append(f"TVR_SU: {len(t.text)} entries in a table (limit {MAX_SU})")
    return tables[0], tables[1]


def _flen(w):
    """Length of a 20-character form: position of its first blank - 1 (None: no blank)."""
    p = w.find(" ")
    return p if p >= 0 else None


class Reduc:
    """REDUC of Tvr_A23 over the unrecognised forms, group by group."""

    def __init__(self, t1, t2):
        self.t = (t1, t2)
        self.weight = 0          # shared by every comparison, never reset

    def bsuf(self, stem, L, ending, le, t):
        if le == 0 or le >= 30:
            return False
        a, b = t.start[le] + 1, t.start[le + 1]
        if b < a or a < 1 or b > 200:
            return False
        end10 = ending[:10].ljust(10)
        remember = False
        for k in range(a - 1, b):
            nl = t.letters[k]
            if end10 != t.text[k][nl:].ljust(10)[:10]:
                continue
            self.weight = t.weight[k]
            if nl == 0:
                return True
            if L - nl < 1:
                if t.polarity[k] != 0:
                    remember = True
            elif stem[L - nl:L] == t.text[k][:nl]:
                return t.polarity[k] == 0
            elif t.polarity[k] == 1:
                remember = True
        return remember

    def _suff(self, which, stem, L, ending, le):
        t = self.t[which]
        kind = None

        def weak():
            return self.weight == 0 or (self.weight == 1 and L < 5)
        if stem[L - 1:L] == "+":
            return False, kind
        if self.bsuf(stem, L, ending, le, t):
            return True, (2 if weak() else None)
        if which == 0 and le - 1 == 0:
            return False, kind
        s, e = stem[L - 1:L], ending[:1]
        if which == 0:
            pairs_ok = (s == e and s in "tl") or (s == e == "s") or (s == e and s in "mn") \
                or (s == "g" and ending[:2] in ("ea", "eo"))
        else:
            pairs_ok = (s == e and s in "nm") or (s == e == "s") or (s == e and s in "lt") \
                or (s == "g" and ending[:2] in ("ea", "eo"))
        if s == e == "s":
            kind = 2
        if not pairs_ok:
            return False, kind
        if not self.bsuf(stem, L, ending[1:], le - 1, t):
            return False, kind
        if weak():
            kind = 2
        if which == 0 and self.weight == 3:
            self.weight = 2
        return True, kind

    def compar(self, stem, L, form, lw):
        """(match, kind)."""
        kind, irregular = 0, False
        if lw + 2 < L:
            return False, 0
        goto5 = False
        if L < 3:
            if not form.startswith(stem[:L]):
                return False, 0
            goto5 = True
        elif not form.startswith(stem[:L - 2]):
            return False, 0
        elif form.startswith(stem[:L]):
            if lw == L:
                self.weight = 3
                return True, 0
        else:
            irregular = True
            same = stem[L - 2] == form[L - 2]
            fe = form[:lw]

            def ends_at(x, p):      # form ends with x at (1-based) position p
                return p >= 1 and fe[p - 1:] == x
            if stem[L - 3:L] == "ail" and ends_at("aux", L - 2):
                return True, kind
            if stem[L - 3:L] == "eus" and ends_at("eux", L - 2):
                return True, kind
            if stem[L - 3:L] == "ign":
                if form[L - 3:L] in ("ind", "int"):
                    kind = 3
                    goto5 = True
                elif ends_at("ins", L - 2) or ends_at("in", L - 2):
                    return True, 3
                else:
                    return False, 0
            elif same and stem[L - 1] == "v" and (ends_at("f", L) or ends_at("fs", L)):
                return True, 2
            elif stem[L - 2:L] == "al" and ends_at("aux", L - 1):
                return True, kind
            elif same and stem[L - 1] == "i" and form[L - 1:L] == "y" and form[L:L + 1] in ("o", "a", "e") and form[L:L + 1]:
                goto5 = True
            elif stem[L - 3:L] == "iel" and ends_at("ieux", L - 2):
                return True, 2
            else:
                return False, 0
        if goto5 and lw <= L:
            return False, 0
        ending = form[L:L + 10]
        le = lw - L
        if le >= 11:
            return False, 0
        ok, k = self._suff(0, stem, L, ending, le)
        if ok:
            return True, (k if k is not None else kind)
        e = ending.ljust(10)
        if le >= 1 and e[le - 1] in "s'":
            e = e[:le - 1] + " " + e[le:]
            le -= 1
            if le < 1:
                if irregular:
                    self.weight = 0
                    return True, 2
                self.weight = 3
                return True, 0
        ok, k = self._suff(1, stem, L, e, le)
        if ok:
            return True, (k if k is not None else kind)
        return False, 0

    def motcle(self, forms):
        """forms: working forms (20 characters) of one group; returns new forms."""
        k = len(forms)
        w = [f[:20].ljust(20) for f in forms] + [" " * 20]
        if k <= 1:
            return w[:k]
        best = [0] * k
        new = [" " * 20] * k
        matches = 0
        prev = w[0][0] + " " * 19
        lens = [_flen(x) for x in w]
        for j in range(k):
            cur, before, nxt = w[j], prev, w[j + 1]
            prev = cur
            if cur == before or lens[j] is None:
                continue
            l1 = _pref(cur, before)
            l2 = _pref(cur, nxt)
            top = min(max(l1, l2) + 2, lens[j])
            low = max(l1 + 1, 2)
            for L in range(top, low - 1, -1):
                stem = cur[:L]
                count, points, long_ = 0, 0, 1
                found = []
                for m in range(k):
                    lw = lens[m]
                    if lw is None:
                        continue
                    ok, kind = self.compar(stem, L, w[m], lw)
                    if ok:
                        count += 1
                        found.append((m, kind == 3))
                        points += 2 if kind < 2 else 1
                        if self.weight >= 3:
                            long_ += 1
                if count > 1:
                    score = (min(L, 8) - 2) * count + (long_ * points) // 2 + L
                    for m, k3 in found:
                        if best[m] < score:
                            if not k3 and L > 2 and not (L == 3 and long_ < 3):
                                best[m] = score
                                new[m] = (stem + "+").ljust(20)[:20]
                            elif best[m] == 0:
                                new[m] = w[m]
                                best[m] = 1
                    matches += count
        if matches > 0:
            return [new[m] if best[m] else w[m] for m in range(k)]
        return w[:k]


def _pref(a, b):
    la = _flen(a)
    lb = _flen(b)
    la = 20 if la is None else la
    lb = 20 if lb is None else lb
    n = min(la, lb)
    while n > 0 and a[:n] != b[:n]:
        n -= 1
    return n


def reduc_forms(a_forms, t1, t2):
    """REDUC + CONTRAC over the unrecognised forms of a dictionary.

    a_forms: the raw forms of the "a" records in the order of the sorted work
    dictionary.  Returns {raw form: final reduced form (20 characters, stripped)}.
    """
    r = Reduc(t1, t2)
    out = {}
    group, prefix = [], None
    for f in a_forms + [None]:
        p = None if f is None else f[:2]
        if group and (p != prefix or len(group) == 999):
            for raw, red in zip(group, r.motcle(group)):
                out[raw] = red.rstrip()
            group = []
        if f is None:
            break
        prefix = p
        group.append(f)
    # CONTRAC: a reduced form that neither neighbour (in the sorted final
    # dictionary) shares gives the raw form back
    order = stable_sort(list(out), lambda f: collate_key(out[f], 20))
    res = {}
    for i, f in enumerate(order):
        red = out[f]
        nb = []
        if i > 0:
            nb.append(res[order[i - 1]])
        if i + 1 < len(order):
            nb.append(out[order[i + 1]])
        res[f] = red if red in nb else f[:20]
    return res


# ---------------------------------------------------------------------------
# A whole set: reading, checking, and the recognition chain of Tvr_A22
# ---------------------------------------------------------------------------
def read_chars(lines):
    """TVR_CDB / TVR_COD "(A,A,I1)": {char: (replacement, code)}; stops at the
    first unreadable record, as the stage does."""
    tab, stopped = {}, None
    for ln in lines:
        if len(ln) < 3 or not ln[2].isdigit():
            stopped = ln
            break
        if ln[2] != "0":
            tab[ln[0]] = (ln[1], int(ln[2]))
    return tab, stopped


def read_loc(lines):
    """TVR_LOC as LIT_COD_LOC reads it: (locutions, problems)."""
    locs, problems = [], []
    for ln in lines:
        if not ln.strip():
            continue
        f = ln[:34].ljust(34)
        d = f.find("  ") + 1
        if d == 0 or f[d - 1:].strip() or d > 30 or ln[0] == " ":
            problems.append(f"TVR_LOC: malformed line {ln!r}")
            continue
        if not "a" <= f[0] <= "z":
            problems.append(f"TVR_LOC: first letter of {ln!r}")
            continue
        b = f.find(" ") + 2
        if not (2 <= b <= 30 and "a" <= f[b - 1] <= "z"):
            problems.append(f"TVR_LOC: second word of {ln!r}")
            continue
        locs.append(f[:d - 1])
    if len(locs) > MAX_LOC:
        problems.append(f"TVR_LOC: {len(locs)} locutions (limit {MAX_LOC})")
    return locs, problems


def read_cle(lines):
    codes, problems = {}, []
    for ln in lines:
        if ln.startswith("$"):
            break
        ln = ln.ljust(4)
        if ln[0] not in KEY_CODES:
            problems.append(f"Tvr_cle: code {ln[0]!r} is not one of the 63 codes")
            continue
        try:
            v = int(ln[1:3])
        except ValueError:
            problems.append(f"Tvr_cle: unreadable value in {ln!r}")
            continue
        codes[ln[0]] = v
    return codes, problems


class DictSet:
    """The 13 files of a set read back from a folder."""

    def __init__(self, folder):
        self.folder = folder
        self.problems = []
        missing = [n for n in SET_FILES if not os.path.exists(os.path.join(folder, n))]
        if missing:
            raise FileNotFoundError(f"{folder}: missing {missing}")
        L = lambda n: read_lines(os.path.join(folder, n))
        self.raw = {n: open(os.path.join(folder, n), "rb").read() for n in SET_FILES}
        first = L("Tvr_type")[0] if L("Tvr_type") else ""
        self.language = first
        if first not in LANGUAGES:
            self.problems.append(f"Tvr_type: {first!r} is not one of the twelve names")
        for n in SET_FILES:
            data = self.raw[n]
            body = data[:-1] if n == "Tvr_cle" else data
            if b"\n" in body.replace(b"\r\n", b""):
                self.problems.append(f"{n}: a line ends without CR LF")
        self.cdb, s1 = read_chars(L("Tvr_cdb"))
        self.cod, s2 = read_chars(L("Tvr_cod"))
        for name, tab, stop in (("Tvr_cdb", self.cdb, s1), ("Tvr_cod", self.cod, s2)):
            if stop is not None:
                self.problems.append(f"{name}: reading stops at {stop!r}")
            if tab.get(" ", (None, 0))[1] != 5:
                self.problems.append(f"{name}: the blank must have code 5")
            for c in "$£.;?:!,/":
                if tab.get(c, (None, 0))[1] < 6:
                    self.problems.append(f"{name}: closing character {c!r} needs code 6 or more")
            for c, (r, k) in tab.items():
                if r not in tab and r != " ":
                    self.problems.append(f"{name}: replacement {r!r} of {c!r} is not in the table")
        self.locs, p = read_loc(L("Tvr_loc"))
        self.problems += p
        self.cle, p = read_cle(L("Tvr_cle"))
        self.problems += p
        if self.cle.get(" ", 0) == 0:
            self.problems.append("Tvr_cle: the blank key is 0 or missing")
        self.sfx = read_sfx(L("Tvr_sfx"))
        if len(self.sfx) < 26:
            self.problems.append("Tvr_sfx: fewer than 26 classes")
        self.mo = MoTable(L("Tvr_mo"), self.sfx, "TVR_MO")
        self.fo = MoTable(L("Tvr_fo"), self.sfx, "TVR_FO")
        self.vi = ViTable(L("Tvr_vi"), L("Tvr_fvi"))
        self.vr = VrTable(L("Tvr_vr"), L("Tvr_svr"))
        self.su1, self.su2 = read_su(L("Tvr_su"))
        for t in (self.mo, self.fo, self.vi, self.vr, self.su1, self.su2):
            self.problems += t.problems
        used = set(self.mo.keys) | set(self.fo.keys) | set(self.vi.vkey.values()) \
            | set(self.vr.key) | set(PROGRAM_KEYS)
        used.discard("r")
        used.discard("z")        # tool-word key z becomes Z
        for k in sorted(used):
            if k not in self.cle:
                self.problems.append(f"Tvr_cle: key {k!r} used by the tables is missing")
        self.lengths = {n: len(L(n)) for n in SET_FILES}

    def chain(self, form):
        """Tvr_A22 with reduction type 2 or 3 on one form whose first character
        is above code 96: (type letter, key, reduced form)."""
        key, red = self.mo.lookup(form)
        if key is not None and key != " ":
            if key == "r":
                return "r", " ", red
            if key == "y":
                return " ", " ", red
            if key == "z":
                return "w", "Z", red
            # a noun, adjective, adverb or verb that the tool-word table
            # reads before the usual forms ("seasonings"): Tvr_A23 types it
            # as it types the usual forms, so it is one of them
            if key in CONTENT_KEYS:
                return "m", key, red
            return "o", key, red
        key, red = self.fo.lookup(form)
        if key is not None and key != " ":
            if key == "r":
                return "r", " ", red
            return "m", key, red
        key, red = self.vi.lookup(form)
        if key is not None:
            return "v", key, red
        key, red = self.vr.lookup(form)
        if key is not None:
            return "v", key, red
        return "a", " ", form


def entry_forms(table, i):
    """The forms that entry i of a Tvr_mo or Tvr_fo table reads by its own
    text: the whole form, or the stem with each ending of its class."""
    ef, code = table.forms[i], table.codes[i]
    if code >= 0:
        return [ef] if code > 0 else []
    ccode, lst = table.sfx[-code - 1]
    return ([ef] if lst.startswith("  ") else []) + [ef + e for e in lst.split()]


def set_forms(ds):
    """Every form the tables of a set read by their own entries, by table:
    the tool words and usual forms with the endings of their classes, the
    forms of the irregular verbs, the regular stems with the endings of
    their conjugation.  {(table, entry text): forms}, so that two sets
    compare by the entries one of them lacks."""
    out = {}
    for name, t in (("Tvr_mo", ds.mo), ("Tvr_fo", ds.fo)):
        for i in range(len(t.forms)):
            text = t.forms[i] + ("" if t.codes[i] > 0 else "<" + chr(96 - t.codes[i]))
            out.setdefault((name, t.keys[i] + " " + text), []).extend(entry_forms(t, i))
    for f, n in zip(ds.vi.forms, ds.vi.verb):
        out.setdefault(("Tvr_vi", ds.vi.inf.get(n, "") + " " + f), []).append(f)
    ends = [rec.split() for rec in ds.vr.rec]
    for t, s, c in zip(ds.vr.text, ds.vr.slen, ds.vr.conj):
        stem = t[:s]
        tails = ends[0] + ends[1] if c == 1 else ends[2] + ends[3] if c == 2 \
            else [y + e for y in "iy" for e in ends[0] + ends[1]]
        out[("Tvr_vr", t)] = [stem + e for e in tails]
    return out


def gate_of_label(form):
    """The two characters by which the tables look a form up."""
    if form and form[-1] == "'":
        form = form[:-1] + "e"
    return (form + " ")[:2]


def changed_labels(old, new):
    """The first two letters of the entries that differ between two sets,
    in any table: a form whose first two letters are none of these reads
    alike in both (each table is looked up by them)."""
    def by_label(ds):
        out = collections.defaultdict(list)
        for name, t in (("mo", ds.mo), ("fo", ds.fo)):
            for f, c, k in zip(t.forms, t.codes, t.keys):
                out[(name, gate_of_label(f))].append((f, c, k))
        for f, n in zip(ds.vi.forms, ds.vi.verb):
            out[("vi", gate_of_label(f))].append((f, ds.vi.inf.get(n, ""), ds.vi.vkey.get(n, "")))
        for t, k in zip(ds.vr.text, ds.vr.key):
            out[("vr", gate_of_label(t))].append((t, k))
        return out
    a, b = by_label(old), by_label(new)
    return {label for name, label in set(a) | set(b) if a.get((name, label)) != b.get((name, label))}


def lost_forms(old, new):
    """The forms the old set reads by an entry the new one lacks and the new
    set leaves unknown, sorted."""
    now = set(set_forms(new))
    forms = {f for k, fs in set_forms(old).items() if k not in now for f in fs if f and f[0].isalpha()}
    return sorted(f for f in forms if old.chain(f)[0] != "a" and new.chain(f)[0] == "a")


def reduce_dictionary(ds, forms):
    """The whole reduction of a dictionary of forms (reduction type 3):
    {form: (type, key, reduced form)}.  Forms starting at or below code 96
    keep their first-character typing.  The stage writes a reduced form
    into a field of blanks: the ending code's blanks after a stem ("big+"
    of "big<h") are no part of it, and "big+" of the irregular table is the
    same reduced form."""
    res, a_forms = {}, []
    for f in stable_sort(list(forms), lambda x: collate_key(x, 32)):
        if ord(f[0]) <= 96 if f else True:
            res[f] = ("r", "K" if ord(f[0]) < 65 else "M", f)
            continue
        t = ds.chain(f)
        res[f] = t[:2] + (t[2].rstrip(),)
        if t[0] == "a":
            a_forms.append(f)
    red = reduc_forms(a_forms, ds.su1, ds.su2)
    for f in a_forms:
        res[f] = ("a", " ", red[f])
    return res
