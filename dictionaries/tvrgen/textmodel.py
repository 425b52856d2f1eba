"""How the first stage turns text into the forms of the dictionary, as far as
the dictionary data depend on it: the second-pass coding with the standard
case rule (a capital next to a small letter is lowered), the hyphen as a
blank, the apostrophe split ("l'homme" gives "l'" and "homme"), separators
dropped, locutions joined, forms cut at 30 characters.  Used to count forms
in sample text and to measure the sets on it."""
import collections
import glob
import gzip
import html
import os
import re

from .tvrset import encodable


def _normalise(text):
    return text.replace("\u2019", "'").replace("\u2018", "'").replace("\u02bc", "'")


class Coder:
    def __init__(self, cod, locs):
        self.cod = cod                         # {char: (replacement, code)}
        self.buckets = collections.defaultdict(list)
        for loc in locs:
            w = loc.split(" ")
            self.buckets[(w[0][0], w[1][0])].append(loc)

    def words(self, line):
        out, codes = [], []
        for ch in _normalise(line):
            r, k = self.cod.get(ch, (" ", 0))
            if ch == "-":
                r, k = " ", 5
            if k == 0:
                r, k = " ", 5
            if k == 4:
                out.append("'"); codes.append(1)
                out.append(" "); codes.append(5)
                continue
            if k >= 6:
                r, k = " ", 5
            out.append(r); codes.append(k)
        # case rule: a capital next to a small letter is lowered
        for i, k in enumerate(codes):
            if k == 2 and ((i + 1 < len(codes) and codes[i + 1] == 1)
                           or (i > 0 and codes[i - 1] == 1)):
                c = chr(ord(out[i]) + 32) if ord(out[i]) + 32 < 256 else out[i]
                out[i] = c if encodable(c) else out[i].lower()
        ws = "".join(out).split()
        # locutions: the first of the bucket that matches at a word start wins
        i = 1
        while i < len(ws):
            cand = self.buckets.get((ws[i - 1][0], ws[i][0]))
            if cand:
                for loc in cand:
                    n = loc.count(" ") + 1
                    span = ws[i - 1:i - 1 + n]
                    if len(span) < n:
                        continue
                    s = " ".join(span)
                    if s.endswith("'"):
                        s = s[:-1] + "e"
                    if s == loc:
                        ws[i - 1:i - 1 + n] = [loc.replace(" ", "-")]
                        break
            i += 1
        return [w if len(w) <= 30 else w[:29] + "<" for w in ws]


# ---------------------------------------------------------------------------
# Counting text from Debian packages
# ---------------------------------------------------------------------------
def _html_text(path):
    t = open(path, encoding="utf-8", errors="replace").read()
    t = re.sub(r"<(script|style|pre)\b.*?</\1>", " ", t, flags=re.S | re.I)
    t = re.sub(r"<(br|p|div|li|tr|h\d|td|dt|dd)\b[^>]*>", "\n", t, flags=re.I)
    t = html.unescape(re.sub(r"<[^>]+>", " ", t))
    return t


def text_lines(sources):
    """Distinct non-empty lines of the text of the given sources; a line that
    repeats (navigation, headers) is counted once."""
    seen = set()
    for name in sources:
        paths = []
        if name == "libreoffice-help-fr":
            paths = sorted(glob.glob("/usr/share/libreoffice/help/fr/text/**/*.html", recursive=True))
        elif name == "gimp-help-fr":
            paths = sorted(glob.glob("/usr/share/gimp/2.0/help/fr/*.html"))
        elif name.startswith("debian-reference-"):
            lang = name.rsplit("-", 1)[1]
            paths = sorted(glob.glob(f"/usr/share/debian-reference/*.{lang}.html"))
        for p in paths:
            for ln in _html_text(p).split("\n"):
                ln = " ".join(ln.split())
                if len(ln) < 20 or "debug info" in ln or ln in seen:
                    continue
                if sum(c.isalpha() for c in ln) < 0.6 * len(ln):
                    continue       # commands, paths, tables of figures
                seen.add(ln)
                yield ln


def count_forms(coder, lines):
    cnt = collections.Counter()
    for ln in lines:
        cnt.update(coder.words(ln))
    return cnt


def cached_counts(cache, coder, sources):
    """Form counts over the sources, kept in a cache file between runs."""
    if os.path.exists(cache):
        cnt = collections.Counter()
        with open(cache, encoding="utf-8") as f:
            for ln in f:
                w, c = ln.rstrip("\n").split("\t")
                cnt[w] = int(c)
        return cnt
    cnt = count_forms(coder, text_lines(sources))
    os.makedirs(os.path.dirname(cache), exist_ok=True)
    with open(cache, "w", encoding="utf-8") as f:
        for w, c in cnt.most_common():
            f.write(f"{w}\t{c}\n")
    return cnt


def corpus_counts(coder, path):
    """Form counts of a corpus file of the system (starred lines skipped)."""
    cnt = collections.Counter()
    for ln in open(path, encoding="utf-8"):
        if ln.lstrip().startswith("*"):
            continue
        cnt.update(coder.words(ln))
    return cnt
