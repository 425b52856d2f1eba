#!/usr/bin/python3
"""Runs two dictionary sets through the whole chain of stage programs and
lists every form the two runs read otherwise.

    /usr/bin/python3 dictionaries/chain_compare.py [--bin DIR] [--base DIR]
        [--old SET] [--new SET] [--top N] [--work DIR] [--out FILE]
        LANG [CORPUS ...]

SET is a folder of the 13 files of a set or a git revision whose
dictionaries/LANG/ is taken (by default --old HEAD, the committed set, and
--new dictionaries/LANG).  For each set the installed base (--base, by
default build/base of a Release build) is copied into a temporary folder,
the set is made the active one there (Tvr/Prog/Tvr/) and each corpus (by
default the corpora of the project for LANG) is analysed in a copy by
tavelor-batch (--bin, by default build/bin) with the standard plan.

For each corpus the report gives, for both runs, the exit status and the
last message (the step and the message of a stop), the u.c.e., the
classified u.c.e. and the number of classes, with the analysed and
supplementary reduced forms of step A and the forms of step B's table; then every form whose reading in the final
dictionary of forms of step A (type letter, key and reduced form) differs
between the runs, with its count, by kind:

  noun <-> verb          a noun, adjective or adverb key against a verb key
  tool <-> content       a tool word against a content form or an unknown one
  known <-> unknown      a form of the tables against one no table recognises
  other reduced form     the same kind of reading under another reduced form
                         or key (an unknown form under another stem too)
  cut otherwise          a form of one run only, or counted otherwise: the
                         locutions or the coding of the sets cut the text
                         otherwise (a locution takes the form's occurrences)

each kind sorted by count (for a form counted otherwise, by the
occurrences the other run reads otherwise), with its totals in forms and
occurrences.  A form is marked "+" where it goes from the analysed forms to
the supplementary ones or back, "=" where the same forms share its reduced
form in both runs (only the spelling of the reduced form or the key
changed: the table of step B sees the same word).  --top N lists at most N
forms of each kind (all by default).  --work keeps the base copies and the
analysis folders in DIR (an empty or new folder).

--trials tells which changed readings move the classified u.c.e.: where
both runs end well, the new run's steps A3 to C1 run again on its
dictionary of forms with the old readings of one word's forms (the forms
joined by a reduced form in either run), then with the old readings of all
but that word's; the forms marked "=" and those cut otherwise are left as
they are.  The dictionary of forms so changed is no longer the one the
stages sealed: the new run's folder is left without its table of seals.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from compare import set_folder  # noqa: E402
from tvrgen.texts import CORPORA, project_path  # noqa: E402
from tvrgen.tvrset import SET_FILES  # noqa: E402

BATCH_PLAN_TRACE = "TVR_t_tavelor-batch.pl"   # the trace file of tavelor-batch's own plan
TOOL_KEYS = "0123456789dit"
VERB_KEYS = "VEP"
NOUN_KEYS = "NAB"
KINDS = ["noun <-> verb", "tool <-> content", "known <-> unknown", "other reduced form", "cut otherwise"]
# trace lines of the run, by code: (label, pattern of the figure)
FIGURES = [
    ("$A31", "analysed reduced forms (A3)", r":\s*(\d+)"),
    ("$A32", "supplementary reduced forms (A3)", r":\s*(\d+)"),
    ("$A36", "analysable occurrences (A3)", r":\s*(\d+)"),
    ("$B11", "analysed forms of the table (B1)", r":\s*(\d+)"),
    ("$B17", "analysed forms per u.c.e. (B1)", r":\s*(\d+)"),
    ("$B18", "u.c.e.", r":\s*(\d+)"),
    ("$C12", "classes", r":\s*(\d+)"),
    ("$C1y", "classified u.c.e.", r"^\s*(\d+)"),
]


class Run:
    """What one analysis left: exit status, its stop, trace figures and the
    readings of the final dictionary of forms."""

    def __init__(self):
        self.status = None
        self.step = ""
        self.message = ""
        self.notices = []
        self.figures = {}
        self.readings = {}      # raw form -> (count, type, key, reduced form)
        self.values = {}        # key letter -> value in the run's key list
        self.folder = None      # the analysis folder, and the program folder that ran it
        self.prog = None


def install(base, folder, work):
    """A copy of the installed base whose active set is the set in folder."""
    shutil.copytree(base, work, symlinks=True, ignore=lambda d, names:
                    ["Analyses"] if os.path.samefile(d, base) and "Analyses" in names else [])
    active = os.path.join(work, "Tvr", "Prog", "Tvr")
    for name in SET_FILES:
        shutil.copyfile(os.path.join(folder, name), os.path.join(active, name))
    return work


def read_dico(path):
    """The readings of the final dictionary of forms: cp1252 lines of entry
    number, count, type letter, key letter, reduced form and raw form."""
    out = {}
    # the five bytes cp1252 leaves undefined go through unchanged
    with open(path, encoding="cp1252", errors="surrogateescape") as f:
        for ln in f:
            ln = ln.rstrip("\r\n")
            if len(ln) < 37 or ln[10] in "sz":
                continue
            form = ln[36:].split(" ")[0]
            out[form] = (int(ln[5:10]), ln[10], ln[14], ln[16:36].rstrip())
    return out


def read_keys(path):
    """{key letter: value} of a key list (1 analysed, 2 supplementary)."""
    values = {}
    if os.path.exists(path):
        with open(path, encoding="cp1252", errors="replace") as f:
            for ln in f:
                if ln.startswith("$"):
                    break
                if len(ln) >= 3 and ln[2].isdigit():
                    values[ln[0]] = int(ln[2])
    return values


def read_trace(path):
    """{label of FIGURES: figure} of the run's trace file."""
    figures = {}
    if not os.path.exists(path):
        return figures
    with open(path, encoding="cp1252", errors="replace") as f:
        for ln in f:
            for code, label, pattern in FIGURES:
                if ln.startswith(code):
                    m = re.search(pattern, ln[len(code):])
                    if m:
                        figures[label] = int(m.group(1))
    return figures


def analyse(batch, base, corpus):
    """Runs tavelor-batch on corpus with base; the Run it leaves."""
    run = Run()
    prog = os.path.join(base, "Tvr", "Prog")
    trace = os.path.join(prog, BATCH_PLAN_TRACE)
    if os.path.exists(trace):
        os.remove(trace)        # a run refused before its first stage writes none
    p = subprocess.run([batch, "--base", base, "--", corpus], capture_output=True)
    out = p.stdout.decode("utf-8", "replace")
    err = p.stderr.decode("utf-8", "replace")
    run.status = p.returncode
    folder = None
    lines = out.splitlines()
    for i, ln in enumerate(lines):
        if ln.startswith("Dossier analysé :"):
            folder = ln.split(":", 1)[1].strip()
        m = re.match(r"Analyse arrêtée(?: \((\S+)\))?\.", ln)
        if m:
            run.step = m.group(1) or "?"
        if ln.startswith("Avis :"):
            block = lines[i + 1:]
            run.notices = block[:block.index("")] if "" in block else block
    if p.returncode == 0:
        run.message = "bonne fin"
    else:
        stops = [ln.strip() for ln in out.splitlines() if ln.startswith("###") and "ARRET" not in ln]
        said = stops or [ln.strip() for ln in (err or out).splitlines() if ln.strip()]
        run.message = said[-1] if said else "(aucun message)"
        if p.returncode not in (0, 1) and not run.step:
            run.step = "tavelor-batch"
    run.figures = read_trace(trace)
    run.folder, run.prog = folder, prog
    if folder and os.path.exists(os.path.join(folder, "A2_DICO")):
        run.readings = read_dico(os.path.join(folder, "A2_DICO"))
        run.values = read_keys(os.path.join(folder, "Tvr_cle"))
    return run


def family(reading):
    _, typ, key, _ = reading
    if typ == "a" or key in " X":
        return "unknown"
    if key in TOOL_KEYS:
        return "tool"
    if key in VERB_KEYS:
        return "verb"
    if key in NOUN_KEYS:
        return "noun"
    return "other"


def show(reading):
    if reading is None:
        return "(absent)"
    _, typ, key, red = reading
    return f"{key if key.strip() else typ} {red}"


def groups(run):
    """{form: the forms merged with it into one reduced form by Tvr_A3}
    (adjacent entries of one type, key and 19 first characters)."""
    members = {}
    for form, (_, typ, key, red) in run.readings.items():
        members.setdefault((typ, key, red[:19]), set()).add(form)
    return {f: g for g in members.values() for f in g}


def changes(old, new):
    """{kind: [(count, form, old reading, new reading, marks)]}; marks: "+"
    analysed <-> supplementary, "=" the same forms under its reduced form
    in both runs (only the reduced form's spelling or key changed)."""
    out = {k: [] for k in KINDS}
    go, gn = groups(old), groups(new)
    for form in set(old.readings) | set(new.readings):
        a, b = old.readings.get(form), new.readings.get(form)
        if a == b:
            continue
        if a is None or b is None or a[1:] == b[1:]:
            kind = "cut otherwise"
        else:
            fa, fb = family(a), family(b)
            if {fa, fb} == {"noun", "verb"}:
                kind = "noun <-> verb"
            elif "tool" in (fa, fb) and fa != fb:
                kind = "tool <-> content"
            elif "unknown" in (fa, fb) and fa != fb:
                kind = "known <-> unknown"
            else:
                kind = "other reduced form"
        # the occurrences read otherwise: all of them, but for a form that
        # only a locution takes from, the ones it takes
        count = abs(a[0] - b[0]) if a and b and a[1:] == b[1:] else max(r[0] for r in (a, b) if r is not None)
        va = old.values.get(a[2]) if a else None
        vb = new.values.get(b[2]) if b else None
        marks = ""
        if a is not None and b is not None and a[1:] != b[1:]:
            marks = ("+" if va != vb else "") + ("=" if go[form] == gn[form] else "")
        out[kind].append((count, form, a, b, marks))
    for rows in out.values():
        rows.sort(key=lambda x: (-x[0], x[1]))
    return out


# The stages' collating order (weights 1 to 83, any other byte 84): Tvr_A23
# sorts the dictionary of forms by it, and Tvr_A3 merges adjacent lines.
COLLATING = b" 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ*+=-./<>\",:;!?$%^&()"
WEIGHT = [84] * 256
for _i, _c in enumerate(COLLATING):
    WEIGHT[_c] = _i + 1
TRIAL_STAGES = ("Tvr_A3", "Tvr_B1", "Tvr_B2", "Tvr_B3", "Tvr_C1")


class Trials:
    """Steps A3 to C1 of the new run again on its dictionary of forms with
    the old run's readings of chosen forms: which changed readings move the
    classified u.c.e."""

    def __init__(self, old, new):
        self.new = new
        self.dico = os.path.join(new.folder, "A2_DICO")
        with open(self.dico, "rb") as f:
            self.lines = [ln.rstrip(b"\r\n") for ln in f if ln.strip()]
        with open(os.path.join(old.folder, "A2_DICO"), "rb") as f:
            self.old = {ln[36:].split(b" ")[0]: ln.rstrip(b"\r\n")[10:36] for ln in f if ln.strip()}
        self.trace = os.path.join(new.prog, BATCH_PLAN_TRACE)
        with open(self.trace, "rb") as f:
            text = f.read()
        self.trace_a = text[:text.find(b"\n$A3 ") + 1]    # what steps A1 and A2 handed on

    def run(self, forms):
        """(classified u.c.e., classes) with the old readings of forms."""
        forms = {f.encode("cp1252", "surrogateescape") for f in forms}
        lines = []
        for ln in self.lines:
            form = ln[36:].split(b" ")[0]
            lines.append(ln[:10] + self.old[form] + ln[36:] if form in forms and form in self.old else ln)
        lines.sort(key=lambda ln: ([WEIGHT[c] for c in ln[10:36].ljust(26)], int(ln[:5])))
        with open(self.dico, "wb") as f:
            f.write(b"".join(ln + b"\r\n" for ln in lines))
        # a folder without its table of seals is read unchecked: the
        # dictionary of forms is no longer the one Tvr_A23 sealed
        seals = os.path.join(self.new.folder, "Tvr_sceaux")
        if os.path.exists(seals):
            os.remove(seals)
        with open(self.trace, "wb") as f:
            f.write(self.trace_a)
        for stage in TRIAL_STAGES:
            if subprocess.run([os.path.join(self.new.prog, stage)], cwd=self.new.prog,
                              capture_output=True).returncode != 0:
                break
        fig = read_trace(self.trace)
        return fig.get("classified u.c.e."), fig.get("classes")


def words(diff, old, new):
    """The changed forms that may change the table of step B, by word (forms
    joined by a reduced form in either run), most frequent first."""
    forms = [x for k in KINDS if k != "cut otherwise" for x in diff[k] if x[4] != "="]
    parent = {x[1]: x[1] for x in forms}

    def root(f):
        while parent[f] != f:
            f = parent[f]
        return f
    by_red = {}
    for _, f, a, b, _ in forms:
        for r in (a, b):
            by_red.setdefault(r[1:], []).append(f)
    for fs in by_red.values():
        for f in fs[1:]:
            parent[root(f)] = root(fs[0])
    out = {}
    for n, f, a, _, _ in forms:
        out.setdefault(root(f), []).append((n, f, a))
    return sorted(out.values(), key=lambda g: (-sum(x[0] for x in g), g[0][1]))


def write_trials(w, old, new, diff):
    groups = words(diff, old, new)
    if not groups:
        return
    t = Trials(old, new)
    every = [f for g in groups for _, f, _ in g]
    base, all_old = t.run([]), t.run(every)
    w("  trials: steps A3 to C1 of the new run again, a word's forms read as the old set reads them")
    w(f"    classified u.c.e. (classes): new readings {base[0]} ({base[1]}), old readings of every word"
      f" {all_old[0]} ({all_old[1]}); old run {old.figures.get('classified u.c.e.')}")
    w(f"    {'word: forms':<44} {'only these old':>15} {'all old but these':>18}")
    for g in groups:
        fs = [f for _, f, _ in g]
        one, rest = t.run(fs), t.run([f for f in every if f not in fs])
        label = f"{g[0][2][3]}: {', '.join(fs)}"
        w(f"    {label:<44} {f'{one[0]} ({one[1]})':>15} {f'{rest[0]} ({rest[1]})':>18}")
    t.run([])   # the new run's steps A3 to C1 as its readings give them (its seals are gone)


def run_line(run):
    if run.status == 0:
        text = "0, " + run.message
    else:
        text = f"{run.status}, stop in {run.step or '?'}: {run.message}"
    if run.notices:
        text += " (notice: " + " / ".join(run.notices) + ")"
    return text


def classified(run):
    n = run.figures.get("classified u.c.e.")
    if n is None:
        return "-"
    total = run.figures.get("u.c.e.")
    return f"{n} of {total} ({100.0 * n / total:.2f} %)" if total else str(n)


def write_corpus(w, label, old, new, top, trials=False):
    w("")
    w(f"== {label}")
    rows = [("exit status, last message", run_line(old), run_line(new)),
            ("classified u.c.e.", classified(old), classified(new))]
    for _, name, _ in FIGURES:
        if name != "classified u.c.e.":
            rows.append((name, str(old.figures.get(name, "-")), str(new.figures.get(name, "-"))))
    for name, a, b in rows:
        w(f"  {name:<34} old: {a}")
        w(f"  {'':<34} new: {b}")
    if not old.readings or not new.readings:
        which = "either run" if not (old.readings or new.readings) else "the old run" if not old.readings \
            else "the new run"
        w(f"  no final dictionary of forms in {which}: readings not compared")
        return
    diff = changes(old, new)
    total_forms = len(set(old.readings) | set(new.readings))
    total_occ = sum(r[0] for r in new.readings.values())
    nf = sum(len(v) for v in diff.values())
    no = sum(x[0] for v in diff.values() for x in v)
    same = [x for v in diff.values() for x in v if "=" in x[4]]
    w(f"  changed readings: {nf} forms of {total_forms}, {no} occurrences of {total_occ}"
      f" (of which marked =: {len(same)} forms, {sum(x[0] for x in same)} occurrences)")
    w("  by kind (forms, occurrences): " + "; ".join(
        f"{k} {len(diff[k])} ({sum(x[0] for x in diff[k])})" for k in KINDS))
    for k in KINDS:
        rows = diff[k]
        if not rows:
            continue
        w(f"  -- {k}: {len(rows)} forms, {sum(x[0] for x in rows)} occurrences")
        for n, form, a, b, marks in rows[:top or None]:
            counts = f"{n}" if not (a and b) or a[0] == b[0] else f"{a[0]}/{b[0]}"
            w(f"    {form:<24} {counts:>9}  {show(a)}  ->  {show(b)}{'  ' + marks if marks else ''}")
        if top and len(rows) > top:
            w(f"    ... {len(rows) - top} more")
    if trials and old.status == 0 and new.status == 0:
        write_trials(w, old, new, diff)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("lang", choices=sorted(CORPORA))
    ap.add_argument("corpora", nargs="*", help="corpus files (by default the corpora of the project)")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"), help="folder of tavelor-batch")
    ap.add_argument("--base", default=os.path.join(ROOT, "build", "base"), help="installed base folder")
    ap.add_argument("--old", default="HEAD")
    ap.add_argument("--new")
    ap.add_argument("--top", type=int, default=0)
    ap.add_argument("--work", help="keep the base copies and the analyses in this folder")
    ap.add_argument("--trials", action="store_true",
                    help="run steps A3 to C1 again with the old readings of each changed word")
    ap.add_argument("--out")
    a = ap.parse_args(argv)
    batch = os.path.join(a.bin, "tavelor-batch")
    if not os.access(batch, os.X_OK):
        ap.error(f"no tavelor-batch in {a.bin}")
    if not os.path.isdir(os.path.join(a.base, "Tvr", "Prog", "Tvr")):
        ap.error(f"{a.base} is no installed base (no Tvr/Prog/Tvr)")
    if a.corpora:
        corpora = [(c, os.path.relpath(os.path.abspath(c), ROOT)) for c in a.corpora]
        corpora = [(c, os.path.abspath(c) if rel.startswith("..") else rel) for c, rel in corpora]
    else:
        corpora = [(project_path(rel), rel) for rel in CORPORA[a.lang]]
    for c, _ in corpora:
        if not os.path.exists(c):
            print(f"no corpus {c}: left out", file=sys.stderr)
    corpora = [(c, rel) for c, rel in corpora if os.path.exists(c)]
    if a.work:
        os.makedirs(a.work, exist_ok=True)
        if os.listdir(a.work):
            ap.error(f"{a.work} is not empty")
    tmp = a.work or tempfile.mkdtemp(prefix="chain-compare-")
    try:
        lines = []
        bases, labels = {}, {}
        for side, spec in (("old", a.old), ("new", a.new or os.path.join(HERE, a.lang))):
            folder, labels[side] = set_folder(spec, a.lang, os.path.join(tmp, "sets"))
            bases[side] = install(a.base, folder, os.path.join(tmp, f"base-{side}"))
        lines.append(f"Set {a.lang} through the chain: old {labels['old']} -> new {labels['new']}; "
                     f"programs of {os.path.abspath(a.base)}")
        for i, (corpus, rel) in enumerate(corpora):
            copy = os.path.join(tmp, "corpora", str(i), os.path.basename(corpus))
            os.makedirs(os.path.dirname(copy))
            shutil.copyfile(corpus, copy)
            old = analyse(batch, bases["old"], copy)
            new = analyse(batch, bases["new"], copy)
            write_corpus(lines.append, rel, old, new, a.top, a.trials)
    finally:
        if not a.work:
            shutil.rmtree(tmp, ignore_errors=True)
    text = "\n".join(lines) + "\n"
    if a.out:
        with open(a.out, "w", encoding="utf-8", errors="backslashreplace") as f:
            f.write(text)
    else:
        sys.stdout.buffer.write(text.encode("utf-8", "backslashreplace"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
