#!/usr/bin/python3
"""Writes the counts of the hand-tagged treebanks into dictionaries/treebank/.

    /usr/bin/python3 dictionaries/vendor_treebanks.py TREEBANKS_FOLDER

Run by hand when the treebanks change, and commit the result: the generator
and quality.py read only the vendored counts.  Each language gets a "tune"
file (read by the generator) and a "measure" file (read only by quality.py);
see tvrgen/treebank.py for the split.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tvrgen import treebank  # noqa: E402


def main(root):
    for lang in sorted(treebank.SPLITS):
        for part, files in sorted(treebank.parts(lang).items()):
            counts = treebank.count_part(root, files)
            treebank.write_counts(treebank.vendored_path(lang, part), counts)
            print(f"{lang} {part}: {sum(counts.values())} words, {len(counts)} lines")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
