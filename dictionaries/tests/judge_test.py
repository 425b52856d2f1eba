#!/usr/bin/python3
"""The judge of a generation (dictionaries/tvrgen/judge.py) on the committed
sets: a set judged against itself is accepted; a set that misreads a form
of the measure part is refused against the set before, and the committed set
accepted against it; the rule of a right reading, case by case."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, HERE)

from tvrgen import context, judge, tvrset  # noqa: E402
from tvrgen.textmodel import Coder  # noqa: E402


def committed(lang):
    return tvrset.DictSet(os.path.join(HERE, lang))


class Verdicts(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def broken_copy(self, lang, old_line, new_line):
        """The committed set with one line of Tvr_fo changed."""
        folder = os.path.join(self.tmp, lang)
        shutil.copytree(os.path.join(HERE, lang), folder)
        path = os.path.join(folder, "Tvr_fo")
        with open(path, "rb") as f:
            data = f.read().decode(tvrset.ENC)
        self.assertIn(old_line + "\r\n", data)
        with open(path, "wb") as f:
            f.write(data.replace(old_line + "\r\n", new_line + "\r\n", 1).encode(tvrset.ENC))
        return tvrset.DictSet(folder)

    def test_a_set_against_itself_is_accepted_with_no_change(self):
        for lang in ("fr", "en"):
            ds = committed(lang)
            accepted, lines = judge.judge(ds, ds, Coder(ds.cod, ds.locs), lang, untagged=[])
            self.assertTrue(accepted, lang)
            parts = [ln for ln in lines if ln.startswith("  forms read otherwise:")]
            self.assertEqual(len(parts), {"fr": 4, "en": 2}[lang], lines)
            self.assertTrue(all(ln.startswith("  forms read otherwise: 0, 0 ") for ln in parts), parts)

    def test_a_set_that_misreads_a_tagged_noun_is_refused(self):
        # "accord", a noun of the measure part, given to a verb
        good = committed("fr")
        bad = self.broken_copy("fr", "N accord<a", "V accord<a")
        coder = Coder(good.cod, good.locs)
        accepted, lines = judge.judge(good, bad, coder, "fr", untagged=[])
        self.assertFalse(accepted)
        self.assertTrue(lines[-1].startswith("Verdict: REFUSED"), lines[-1])
        self.assertTrue(any(ln.split()[:1] == ["accord"] and "worse" in ln for ln in lines), lines)
        # the entry's plural is weighed with it
        self.assertTrue(any(ln.split()[:1] == ["accords"] and "worse" in ln for ln in lines), lines)
        # the other way round the committed set reads them right again
        accepted, _ = judge.judge(bad, good, coder, "fr", untagged=[])
        self.assertTrue(accepted)

    def test_a_set_that_breaks_a_reviewed_line_is_refused(self):
        # "document", "documents", reviewed as the noun in the English
        # counting text, given to the verb
        good = committed("en")
        bad = self.broken_copy("en", "N document<a", "V document<a")
        accepted, lines = judge.judge(good, bad, Coder(good.cod, good.locs), "en", untagged=[])
        self.assertFalse(accepted)
        self.assertTrue(any(ln.startswith("Reviewed lines the new set breaks:") for ln in lines), lines)


    def test_a_set_that_loses_a_word_of_one_part_is_refused_by_that_part(self):
        # "sequoia": medicine and parliament; "gum": GUM's eight kinds of
        # text.  A lost word is refused in the part where it is met even
        # when the other parts do not change.
        for lang, line, part in (("fr", "N traitement<a", "sequoia"), ("en", "N government<a", "gum")):
            with self.subTest(lang=lang):
                good = committed(lang)
                bad = self.broken_copy(lang, line, "N xqzwvk<a")
                accepted, lines = judge.judge(good, bad, Coder(good.cod, good.locs), lang, untagged=[])
                self.assertFalse(accepted)
                verdict = lines[-1]
                self.assertIn(f"{part}: ", verdict)
                self.assertIn("more tokens unknown", verdict)
                row = [ln for ln in lines if ln.startswith(f"  {part} ")][0]
                self.assertIn("WORSE", row)

    @unittest.skipUnless(subprocess.run(["git", "-C", HERE, "cat-file", "-e", "b1d3a78^{commit}"],
                                        capture_output=True).returncode == 0, "not a git checkout")
    def test_the_english_generation_that_lost_words_is_refused(self):
        # the English set of b1d3a78 read more tagged words right in all
        # but left hundreds of tokens unknown that the set before knew
        import compare
        out = os.path.join(self.tmp, "judge.txt")
        self.assertEqual(compare.main(["en", "--judge", "--old", "fb11681", "--new", "b1d3a78", "--tagged-only",
                                       "--out", out]), 1)
        with open(out, encoding="utf-8") as f:
            verdict = f.read().splitlines()[-1]
        self.assertIn("ewt: ", verdict)
        self.assertIn("gum: ", verdict)


class Guards(unittest.TestCase):
    """The rules over every form of the measure texts: a possessive the set
    before knew, a form whose tagged uses decide it read worse, a form in
    -ings read as a verb; and over every form the entries of the set before
    read: a form left unknown, a word split anew; each refuses a set on its
    own."""

    def test_each_broken_rule_refuses_the_set(self):
        lines = ["The document's title.", "", "The settings of the settings page, and other settings.", "",
                 "The important thing."]
        cases = [
            # (old line, new line, reason in the verdict)
            ("N document<a", "N document<w", "possessives the set before knew unknown (document', documents')"),
            ("N setting<a", "V setting<a", "forms in -ings read otherwise than as a noun (settings"),
            ("A important<h", "N important<h", "forms whose tagged uses decide their reading read wrongly"
                                                 " (important A important+ -> N important+"),
            # over the whole list of forms the entries read, met in no text
            ("N slobber<a", "N xqzwvk<a", "forms of the set before's entries unknown (slobber, slobbere"),
            # a word on two lines of the table: two keys, one reduced form
            ("N decision<a", "A decision<y\r\nN decision<a",
             "words of the set before's entries split anew (decisions A decision+"),
        ]
        good = committed("en")
        coder = Coder(good.cod, good.locs)
        with tempfile.TemporaryDirectory() as tmp:
            for old_line, new_line, reason in cases:
                with self.subTest(new_line=new_line):
                    folder = os.path.join(tmp, "".join(c if c.isalnum() else "_" for c in new_line))
                    shutil.copytree(os.path.join(HERE, "en"), folder)
                    path = os.path.join(folder, "Tvr_fo")
                    with open(path, "rb") as f:
                        data = f.read().decode(tvrset.ENC)
                    self.assertIn(old_line + "\r\n", data)
                    with open(path, "wb") as f:
                        f.write(data.replace(old_line + "\r\n", new_line + "\r\n", 1).encode(tvrset.ENC))
                    bad = tvrset.DictSet(folder)
                    accepted, out = judge.judge(good, bad, coder, "en", untagged=[("text", lines)])
                    self.assertFalse(accepted)
                    self.assertIn(reason, out[-1])
                    # the other way round nothing is lost or read worse (but
                    # the made-up word of an entry)
                    if "xqzwvk" not in new_line:
                        accepted, out = judge.judge(bad, good, coder, "en", untagged=[("text", lines)])
                        self.assertNotIn(reason.split(" (")[0], out[-1])

    def test_ings_forms_and_decided_uses(self):
        self.assertEqual([f for f in ("servings", "readings", "toppings", "brings", "springs", "things", "kings")
                          if context.ings_form(f)], ["servings", "readings", "toppings"])
        words = {("parti", "VERB", "partir"): 9, ("parti", "NOUN", "parti"): 3, ("reste", "NOUN", "reste"): 2,
                 ("reste", "VERB", "rester"): 2, ("lime", "NOUN", "lime"): 1}
        self.assertEqual(judge.decided_uses(words), {"parti": ("VERB", "partir", 9, 12)})
        # a noun read as an adjective is no right reading where the uses decide
        self.assertFalse(judge.strict_right(("m", "A", "croustillant+"), "NOUN", "croustillant", "croustillant"))
        self.assertTrue(judge.strict_right(("m", "A", "croustillant+"), "ADJ", "croustillant", "croustillante"))
        self.assertTrue(judge.strict_right(("o", "9", "plus"), "ADV", "plus", "plus"))


class ContextReadings(unittest.TestCase):
    """Untagged text: the occurrences whose context decides their reading,
    and a set that reads them worse or loses a word they meet."""

    def test_the_contexts_that_decide_a_reading(self):
        cases = [
            ("en", "She remarked that it was late.", {("remarked", "V"): 1}),
            ("en", "They had glanced at the bear.", {("glanced", "V"): 1, ("bear", "N"): 1}),
            ("en", "He could break the lock, and he wanted to visit them.",
             {("break", "V"): 1, ("lock", "N"): 1, ("wanted", "V"): 1, ("visit", "V"): 1}),
            ("en", "The Bear and the works of art.", {("works", "N"): 1}),
            ("en", "It was indeed a hundred.", {}),
            ("fr", "Je me sens bien, et il ne traite rien.", {("sens", "V"): 1, ("traite", "V"): 1}),
            ("fr", "Elle s'était levée. Le reste, la lime et le zeste de citron.",
             {("était", "V"): 1, ("levée", "V"): 1, ("reste", "N"): 1, ("lime", "N"): 1, ("zeste", "N"): 1}),
            # a degree word before a participle and "à": an adjective
            ("fr", "Ils sont très attachés à leurs habitudes.", {("attachés", "N"): 1, ("habitudes", "N"): 1}),
            # "le", "la", "l'" as object pronouns decide nothing
            ("fr", "Je le sens. Celui qui l'écoute, pour le marier. On la traite de folle.",
             {}),
        ]
        for lang, text, want in cases:
            ds = committed(lang)
            coder = Coder(ds.cod, ds.locs)
            got = context.decided(coder, lang, [text], context._Pred(lambda f: ds.chain(f)[0] in "owr "))
            self.assertEqual(dict(got), want, text)

    def test_a_set_that_reads_decided_uses_worse_or_loses_a_word_is_refused(self):
        good = committed("en")
        coder = Coder(good.cod, good.locs)
        lines = ["The document was long.", "", "He read the document, then the next one.", "",
                 "A documents folder."]
        with tempfile.TemporaryDirectory() as tmp:
            for old_line, new_line, reason in (("N document<a", "V document<a", "read wrongly"),
                                               ("N document<a", "N documentz<a", "words the set before knew")):
                folder = os.path.join(tmp, new_line.replace(" ", "_").replace("<", "_"))
                shutil.copytree(os.path.join(HERE, "en"), folder)
                path = os.path.join(folder, "Tvr_fo")
                with open(path, "rb") as f:
                    data = f.read().decode(tvrset.ENC)
                with open(path, "wb") as f:
                    f.write(data.replace(old_line + "\r\n", new_line + "\r\n", 1).encode(tvrset.ENC))
                bad = tvrset.DictSet(folder)
                verdict = context.ContextVerdict("text", lines, good, bad, coder, "en")
                self.assertEqual(verdict.judged, 2)
                self.assertTrue(any(reason in r for r in verdict.worse()), verdict.summary())
                self.assertFalse(context.ContextVerdict("text", lines, bad, good, coder, "en").worse())
                self.assertFalse(context.ContextVerdict("text", lines, good, good, coder, "en").worse())


    def test_a_set_that_splits_a_word_under_two_reduced_forms_is_refused(self):
        # the noun's entry of another code than its verb's past: "dice"
        # reduced to "dice+", "diced" to "dic+e"
        good = committed("en")
        coder = Coder(good.cod, good.locs)
        lines = ["The dice were diced.", "", "She diced the onions and diced the carrots.", "",
                 "Roll the dice."]
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, "en")
            shutil.copytree(os.path.join(HERE, "en"), folder)
            path = os.path.join(folder, "Tvr_fo")
            with open(path, "rb") as f:
                data = f.read().decode(tvrset.ENC)
            self.assertIn("N dic<r\r\n", data)
            with open(path, "wb") as f:
                f.write(data.replace("N dic<r\r\n", "N dice<a\r\n", 1).encode(tvrset.ENC))
            bad = tvrset.DictSet(folder)
            verdict = context.ContextVerdict("text", lines, good, bad, coder, "en")
            self.assertEqual(verdict.split_new(), [("dice", "diced", 3)])
            self.assertTrue(any("another reduced form or key than its base (diced)" in r for r in verdict.worse()),
                            verdict.summary())
            self.assertFalse(context.ContextVerdict("text", lines, bad, good, coder, "en").worse())


class OneWordOneReducedForm(unittest.TestCase):
    """Every form of a word under one reduced form, whatever entry holds it;
    the pasts of a verb read as the verb beside its noun; the words an
    earlier set knew known again."""

    def test_the_forms_of_a_word_share_its_reduced_form(self):
        cases = [
            ("en", "dice diced dicing dices"), ("en", "grate grated grates"), ("en", "mince minced"),
            ("en", "rinse rinsed rinses"), ("en", "increase increased increases increasing"),
            ("en", "face faced faces facing"), ("en", "serve serving served"),
            ("en", "bar barred barring bars"), ("en", "judge judges judge' judged"), ("en", "top tops top'"),
            ("en", "brown browned browning browns"), ("en", "fifties seventies eighties"),
            ("en", "big bigger biggest"), ("en", "free freed freeing"), ("en", "ban banned bans"),
            ("fr", "croustillant croustillante croustillants croustillantes"),
            ("fr", "polluant polluante polluants polluantes"), ("fr", "audit audits"),
            ("fr", "pascale pascaux"),
        ]
        for lang, forms in cases:
            ds = committed(lang)
            readings = {f: ds.chain(f) for f in forms.split()}
            with self.subTest(forms=forms):
                self.assertTrue(all(r[0] in "mv" for r in readings.values()), readings)
                if not forms.startswith("fifties"):
                    self.assertEqual(len({r[2].rstrip() for r in readings.values()}), 1, readings)

    def test_a_place_of_the_irregular_table_and_a_stem_give_one_reduced_form(self):
        # "freed" in the place "V fre+e", "free" by the entry "A fre<i": the
        # stage writes both "fre+e" into a field of blanks, one word
        ds = committed("en")
        forms = {"free": 3, "freed": 3, "ban": 3, "banned": 3}
        red = tvrset.reduce_dictionary(ds, set(forms))
        self.assertEqual((red["freed"][0], red["free"][0]), ("v", "m"))
        self.assertEqual(context.split_words("en", red, forms, context.NOUN_KEYS), [])

    def test_the_english_set_reads_forms_in_ings_as_nouns_and_names_as_no_common_word(self):
        ds = committed("en")
        for form, reduced in (("servings", "serving+"), ("toppings", "topping+"), ("readings", "reading+")):
            self.assertEqual(ds.chain(form)[1:], ("N", reduced.ljust(len(ds.chain(form)[2]))), form)
        # possessives read with their noun
        for form in ("judge'", "name'", "value'", "score'", "shade'", "mate'", "damage'", "top'", "iron'"):
            self.assertEqual(ds.chain(form)[1], "N", form)
        for form in ("abel", "newark", "unesco", "ee"):
            self.assertEqual(ds.chain(form)[0], "a", form)

    def test_the_forms_of_a_french_word_fall_on_one_line(self):
        # one key and one reduced form for every form of a word: the
        # adjectives beside a rare noun of the same spelling, the nouns with
        # their adjective's feminines; an adjective that is another word is
        # no form of the noun
        ds = committed("fr")
        for key, forms in (("A", "croustillant croustillants croustillante croustillantes"),
                           ("A", "polluant polluants polluante polluantes"),
                           ("N", "mobilier mobiliers mobilière mobilières"),
                           ("N", "cérémonial cérémonials cérémoniale cérémoniales cérémoniaux")):
            readings = {ds.chain(f) for f in forms.split()}
            with self.subTest(forms=forms):
                self.assertEqual(len(readings), 1, readings)
                self.assertEqual(next(iter(readings))[:2], ("m", key))
        for form in ("romane", "menue", "instante", "intestine", "pascaux"):
            self.assertEqual(ds.chain(form)[:2], ("m", "A"), form)
        for form in ("roman", "menu", "instant"):
            self.assertEqual(ds.chain(form)[:2], ("m", "N"), form)

    def test_the_pasts_of_a_verb_beside_its_noun_read_as_the_verb(self):
        ds = committed("en")
        for f in ("browned", "pledged", "topped", "yielded", "averaged", "progressed", "diced", "faced",
                  "increased"):
            self.assertEqual(ds.chain(f)[1], "V", f)
        # under the noun's reduced form, with the -ing form that the tagged
        # text reads as the noun ("camping") left to it
        for form, noun in (("barred", "bar"), ("barring", "bar"), ("slimed", "slime"), ("camped", "camp"),
                           ("fished", "fish"), ("screened", "screen")):
            self.assertEqual(ds.chain(noun)[1], "N", noun)
            self.assertEqual(ds.chain(form)[1:], ("V", ds.chain(noun)[2]), form)
        for form, noun in (("camping", "camp"), ("fishing", "fish"), ("slimes", "slime"), ("bars", "bar")):
            self.assertEqual(ds.chain(form)[1:], ds.chain(noun)[1:], form)
        # a rarer verb's forms that the verb's entry of "barred" would take
        for form, lemma in (("barded", "bard"), ("bared", "bared"), ("barbed", "barb")):
            self.assertEqual(ds.chain(form)[2].strip().replace("+", ""), lemma, form)


class KeptWords(unittest.TestCase):
    def test_the_french_set_keeps_the_words_the_set_before_knew(self):
        # every lemma of the hand list reads as the noun it is, and the nouns
        # a rare verb would take keep their noun
        ds = committed("fr")
        with open(os.path.join(HERE, "hand", "fr", "kept.txt"), encoding="utf-8") as f:
            kept = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
        self.assertGreater(len(kept), 20)
        # and those the usual forms leave out, in the tool-word table
        with open(os.path.join(HERE, "hand", "fr", "mo_usual.txt"), encoding="utf-8") as f:
            usual = [w for ln in f if ":" in ln and not ln.startswith("#") for w in ln.split(":")[1].split()]
        self.assertIn("feta", usual)
        cases = [(w, w) for w in kept] + [(w, w[:-1] if w[:-1] in usual else w) for w in usual]
        cases += [("aunes", "aune"), ("buses", "buse"), ("brais", "brai"), ("auges", "auge"), ("cadis", "cadi")]
        for form, lemma in cases:
            kind, key, reduced = ds.chain(form)
            self.assertEqual((kind, key, reduced.strip().replace("+", "")), ("m", "N", lemma), form)


class RightReadings(unittest.TestCase):
    def test_cases(self):
        cases = [
            # reading (type, key, reduced), upos, lemma, form, right
            (("o", "6", "de"), "ADP", "de", "de", True),
            (("m", "N", "de+"), "ADP", "de", "de", False),
            (("v", "V", "prévoir"), "VERB", "prévoir", "prévu", True),
            (("m", "N", "prévu+"), "VERB", "prévoir", "prévu", False),
            (("v", "V", "produire"), "NOUN", "produit", "produits", False),
            (("m", "N", "produit+"), "NOUN", "produit", "produits", True),
            (("m", "A", "warm+"), "ADJ", "warm", "warmer", True),
            (("m", "N", "warmer+"), "ADJ", "warm", "warmer", False),
            (("a", " ", "calcium"), "NOUN", "calcium", "calcium", False),
            (("m", "N", "pari+"), "PROPN", "Paris", "paris", False),
            (("m", "N", "paris+"), "PROPN", "Paris", "paris", True),
            (("a", " ", "mohamed"), "PROPN", "Mohamed", "mohamed", True),
            (("o", "9", "plus"), "ADV", "plus", "plus", True),
            (("o", "d", "personne"), "NOUN", "personne", "personne", False),
            (("m", "N", "x"), "NUM", "3", "3", None),
        ]
        for reading, upos, lemma, form, want in cases:
            with self.subTest(form=form, reading=reading, upos=upos):
                self.assertEqual(judge.right(reading, upos, lemma, form), want)


if __name__ == "__main__":
    unittest.main()
