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


# Frequent words of one language that the other does not use: the packaged
# translations leave some pages or paragraphs in English (untranslated
# notes, "This page is: /text/..."), which must not count as French, nor
# French left in English pages as English.
MARKERS = {
    "fr": set("le la les de des du un une et est à en pour dans sur vous que qui par avec ce "
              "cette pas ne sont au aux il elle se sa son ses".split()),
    "en": set("the of and to is are you your this that with for it be will can from by not "
              "when which these have has was were in".split()),
}


# the help pages' own headers, in English whatever the language
BOILERPLATE = re.compile(r"^(Title is|This page is):\s*")
CODE = re.compile(r"[()\[\]{}=<>;_]")


def line_language_ok(lang, line):
    """False when the line has more marker words of the other language than of
    its own, or none of its own and the signs of program code (the signatures
    of the macro services: "svc.Contains(array_1d: any[0..*], ...)"); a line
    with no markers and no code (a menu path, a term) is kept."""
    ws = [w.lower() for w in re.findall(r"[^\W\d_]+", _normalise(line))]
    own = sum(1 for w in ws if w in MARKERS[lang])
    other = sum(1 for w in ws if any(w in m for k, m in MARKERS.items() if k != lang))
    if own == 0 and CODE.search(line):
        return False
    return other <= own


def text_lines(sources, lang):
    """Distinct non-empty lines of the text of the given sources in the given
    language; a line that repeats (navigation, headers) is counted once."""
    seen = set()
    for name in sources:
        paths = []
        if name.startswith("libreoffice-help-"):
            sub = {"fr": "fr", "en-us": "en-US"}[name[len("libreoffice-help-"):]]
            paths = sorted(glob.glob(f"/usr/share/libreoffice/help/{sub}/text/**/*.html", recursive=True))
        elif name.startswith("gimp-help-"):
            sub = name[len("gimp-help-"):]
            paths = sorted(glob.glob(f"/usr/share/gimp/2.0/help/{sub}/*.html"))
        elif name.startswith("debian-reference-"):
            lang = name.rsplit("-", 1)[1]
            paths = sorted(glob.glob(f"/usr/share/debian-reference/*.{lang}.html"))
        for p in paths:
            for ln in _html_text(p).split("\n"):
                ln = BOILERPLATE.sub("", " ".join(ln.split()))
                if len(ln) < 20 or "debug info" in ln or ln in seen:
                    continue
                if sum(c.isalpha() for c in ln) < 0.6 * len(ln):
                    continue       # commands, paths, tables of figures
                if not line_language_ok(lang, ln):
                    continue
                seen.add(ln)
                yield ln


def count_forms(coder, lines):
    cnt = collections.Counter()
    for ln in lines:
        cnt.update(coder.words(ln))
    return cnt


def read_counts(path):
    """Form counts of a cache file: one "form<TAB>count" line each."""
    cnt = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for ln in f:
            w, c = ln.rstrip("\n").split("\t")
            cnt[w] = int(c)
    return cnt


def cached_counts(cache, coder, sources, lang):
    """Form counts over the sources in the language lang, kept in a cache file
    between runs."""
    if os.path.exists(cache):
        return read_counts(cache)
    cnt = count_forms(coder, text_lines(sources, lang))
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
