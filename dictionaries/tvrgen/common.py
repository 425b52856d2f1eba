"""Pieces shared by the French and English generators: hand files, the key
list, the character tables and the suffix classes."""
import os
import subprocess

from .tvrset import encodable, write_lines, read_sfx, KEY_CODES, EOL, ENC

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HAND = os.path.join(HERE, "hand")



class Log(list):
    """The generator's report: each call prints a line and keeps it."""

    def __call__(self, *a):
        s = " ".join(str(x) for x in a)
        self.append(s)
        print(s)


class SetGenerator:
    """What the generators of both languages do alike: the set's folder, the
    report, and the files written from the hand-written data alone."""

    def __init__(self, out, cache):
        self.out, self.cache = out, cache
        self.log = Log()
        os.makedirs(out, exist_ok=True)

    def write_hand_files(self, language, lang):
        write_type(self.out, language)
        self.cle = write_cle(self.out, lang)
        self.cod = write_chars(self.out)
        self.sfx = write_sfx(self.out, lang)
        self.log("Tvr_cle:", len(self.cle), "keys; Tvr_sfx: 26 classes")

def hand_lines(*parts):
    """Lines of a hand file without comments and blank lines."""
    out = []
    with open(os.path.join(HAND, *parts), encoding="utf-8") as f:
        for ln in f:
            ln = ln.rstrip("\n")
            if not ln.strip() or ln.lstrip().startswith("#"):
                continue
            out.append(ln)
    return out


def hand_words(*parts):
    return [w for ln in hand_lines(*parts) for w in ln.split()]


def hand_pairs(*parts, sep=None):
    out = {}
    for ln in hand_lines(*parts):
        a, b = ln.rsplit(sep, 1) if sep else ln.split(None, 1)
        out[a.strip()] = b.strip()
    return out


def package_versions(packages):
    p = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\n"] + list(packages),
                       capture_output=True, text=True)
    return p.stdout.strip().splitlines()


# ---------------------------------------------------------------------------
# Tvr_type and Tvr_cle
# ---------------------------------------------------------------------------
def write_type(out, language):
    write_lines(os.path.join(out, "Tvr_type"), [language])


def write_cle(out, lang):
    lines = []
    for ln in hand_lines(lang, "cle.txt"):
        code, val, label = ln[0], ln[2], ln[4:]
        assert code in KEY_CODES and val in "012" and len(label) <= 60, ln
        lines.append(f"{code} {val} {label}")
    # the main program ends the list with "$" and no line end
    data = EOL.join(lines) + EOL + "$"
    with open(os.path.join(out, "Tvr_cle"), "wb") as f:
        f.write(data.encode(ENC))
    return {ln[0]: int(ln[2]) for ln in lines}


# ---------------------------------------------------------------------------
# Character tables
# ---------------------------------------------------------------------------
def _char(tok):
    return chr(int(tok[2:], 16)) if tok.startswith("U+") else tok


def char_records(second_pass):
    recs = []
    for ln in hand_lines("chars.txt"):
        parts = ln.split(" ")
        if parts[0] == "letters":
            for c in parts[1]:
                recs.append((c, c, 1))
            for c in parts[1]:
                u = c.upper()
                if len(u) != 1 or u == c or not encodable(u):
                    continue
                plus32 = chr(ord(u) + 32) if ord(u) + 32 < 256 else None
                if plus32 == c and ord(u) < 256:
                    recs.append((u, u if second_pass else c, 2))
                else:
                    recs.append((u, c, 1))     # never lowered by +32: always replaced
            continue
        if parts[0] == "digits":
            recs += [(c, c, 3) for c in parts[1]]
            continue
        c, cls = _char(parts[0]), parts[1]
        r = _char(parts[2]) if len(parts) > 2 else c
        code = {"word": 3, "apostrophe": 4, "blank": 5}.get(cls)
        if code is None:
            code = int(cls[3:])
        recs.append((c, r, code))
    # the hyphen: a word character in the first pass; the second pass makes
    # it a blank whatever the table says
    recs.append(("-", "-", 3) if not second_pass else ("-", " ", 5))
    return [r for r in recs if encodable(r[0]) and encodable(r[1])]


def write_chars(out):
    for name, sp in (("Tvr_cdb", False), ("Tvr_cod", True)):
        write_lines(os.path.join(out, name), [f"{c}{r}{k}" for c, r, k in char_records(sp)])
    return {c: (r, k) for c, r, k in char_records(True)}


# ---------------------------------------------------------------------------
# Suffix classes
# ---------------------------------------------------------------------------
def sfx_lines(lang):
    out = ["... TVR_SFX : classes de suffixes a à z (code, terminaisons, !)"]
    rows = [ln.split("\t") for ln in hand_lines(lang, "sfx.txt")]
    assert [r[0] for r in rows] == [chr(97 + i) for i in range(26)], "26 classes a..z"
    for letter, code, ends in rows:
        code = "" if code == "-" else code
        ends = ["" if e == "-" else e for e in ends.split()]
        lst = " " + " ".join(ends) + " "
        assert len(code) <= 3 and len(lst) <= 99, letter
        out.append(f"{code:<3}{lst}!")
    return out


def write_sfx(out, lang):
    lines = sfx_lines(lang)
    write_lines(os.path.join(out, "Tvr_sfx"), lines)
    return read_sfx(lines)
