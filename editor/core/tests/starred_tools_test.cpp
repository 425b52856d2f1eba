// The starred-words window's rules and the crossing of variables: list
// items, statistics, the export of u.c.i., default names, crossings.
#include <gtest/gtest.h>

#include "editor/core/starred_tools.h"

#include <set>

namespace redigel {
namespace {

// The two item builders write the text of a list line, and motChoisi goes the other way, from a
// chosen line back to the starred word.
TEST(StarredTools, ItemsOfTheLists) {
    // The stored line number counts from zero and the shown one from one, so 6 gives "n° 7"; a tab
    // parts it from the line's text.
    EXPECT_EQ(itemLigneEtoilee({"**** *a_1 *b", 6}), "n° 7\t**** *a_1 *b");
    // The word is padded to twenty columns before its count: five characters and fifteen blanks
    // here.
    EXPECT_EQ(itemMotEtoile({"sexe_", 12}), "sexe_" + std::string(15, ' ') + "12");
    // The word comes in as Windows-1252 bytes and goes out as UTF-8. The padding counts
    // characters: "âge_3" is five of them though six bytes in UTF-8, so it still takes fifteen
    // blanks.
    EXPECT_EQ(itemMotEtoile({"\xe2ge_3", 2}), "âge_3" + std::string(15, ' ') + "2");
    // A word that fills the twenty columns still gets one blank, without which the count would run
    // into it.
    EXPECT_EQ(itemMotEtoile({std::string(20, 'a'), 3}), std::string(20, 'a') + " 3");
    // The padding and the count are dropped and the star, which the list does not show, is put
    // back.
    EXPECT_EQ(motChoisi(u"sexe_f               12"), u"*sexe_f");
    EXPECT_EQ(motChoisi(u"aaaaaaaaaaaaaaaaaaaaaaa 3"), u"*aaaaaaaaaaaaaaaaaaaaaaa");
}

TEST(StarredTools, Statistics) {
    // The apostrophe, the blank and the line end each part two words: l, homme, dort, ici. Three
    // separators give four words, and by the same reckoning an empty text gives one.
    EXPECT_EQ(CompterMots(u"l'homme dort\nici"), 4u);
    EXPECT_EQ(CompterMots(u""), 1u);
    // A final line end opens no further line, and a last line without one still counts, so both
    // texts have two lines; an empty text has none.
    EXPECT_EQ(compterLignes(u"a\nb\n"), 2u);
    EXPECT_EQ(compterLignes(u"a\nb"), 2u);
    EXPECT_EQ(compterLignes(u""), 0u);
}

// The first and third u.c.i. share *sexe_f and *age_1 in a different order and case, *age_10
// begins like *age_1, and the last line has no line end.
const char16_t* const kCorpus =
    u"**** *sexe_f *age_1\n"
    u"texte un\n"
    u"-*theme\n"
    u"suite un\n"
    u"**** *sexe_m *age_10\n"
    u"texte deux\n"
    u"**** *age_1 *Sexe_F *csp_2\n"
    u"texte trois\n"
    u"**** *sexe_m *age_1\n"
    u"texte quatre";

TEST(StarredTools, ExportTakesTheUciHoldingEveryChosenWord) {
    struct Cas {
        std::vector<std::u16string> mots;
        std::u16string sortie;
    };
    const Cas cas[] = {
        // Both words, in any order on the line, case not significant; the
        // theme line belongs to its u.c.i.
        {{u"*sexe_f", u"*age_1"},
         u"**** *sexe_f *age_1\ntexte un\n-*theme\nsuite un\n**** *age_1 *Sexe_F *csp_2\ntexte trois\n"},
        // "_1" is not a prefix of "_10": whole words.
        {{u"*age_10"}, u"**** *sexe_m *age_10\ntexte deux\n"},
        // The last u.c.i. runs to the end of the text.
        {{u"*sexe_m", u"*age_1"}, u"**** *sexe_m *age_1\ntexte quatre\n"},
        {{u"*csp_2"}, u"**** *age_1 *Sexe_F *csp_2\ntexte trois\n"},
        {{u"*absent"}, u""},
        {{u"*theme"}, u""},  // a theme line opens no u.c.i.
        {{}, u""},
    };
    // The callback receives line counts piece by piece; their sum must equal the line ends
    // written. The export ends its last line even where the corpus does not, so the *sexe_m and
    // *age_1 case gives two lines.
    for (const Cas& c : cas) {
        std::size_t lignes = 0;
        EXPECT_EQ(exporterUci(kCorpus, c.mots, [&](std::size_t n) { lignes += n; }), c.sortie);
        EXPECT_EQ(lignes, static_cast<std::size_t>(std::count(c.sortie.begin(), c.sortie.end(), u'\n')));
    }
}

TEST(StarredTools, DefaultNamesAndTheirNumbering) {
    // The name is cut from the window title at ".txt", and the suffix goes before the extension. A
    // title without ".txt" is kept whole and gets no extension, as the "rapport" case shows.
    EXPECT_EQ(nomParDefaut("corpus.txt - Redigel", "_EXP1"), "corpus_EXP1.txt");
    EXPECT_EQ(nomParDefaut("mon corpus.txt - Redigel", "_CR1"), "mon corpus_CR1.txt");
    EXPECT_EQ(nomParDefaut("rapport - Redigel", "_EXP1"), "rapport - Redigel_EXP1");
    std::set<std::string> existants = {"/d/corpus_EXP1.txt", "/d/corpus_EXP2.txt"};
    // The set is captured by reference, so the names inserted further down are seen by the later
    // calls.
    const auto existe = [&](const std::string& n) { return existants.count(n) > 0; };
    // The last character before the extension is raised until the name is free: 1 and 2 are taken,
    // so 3 is returned. A name that is free at once comes back unchanged.
    EXPECT_EQ(NumeroterNom("/d/corpus_EXP1.txt", existe), "/d/corpus_EXP3.txt");
    EXPECT_EQ(NumeroterNom("/d/autre_EXP1.txt", existe), "/d/autre_EXP1.txt");
    for (int i = 1; i <= 9; ++i) existants.insert("/d/c_CR" + std::to_string(i));
    EXPECT_EQ(NumeroterNom("/d/c_CR1", existe), "/d/c_CR:");  // after 9 comes the colon
    // A dot in a folder's name does not start an extension: the digit raised is the one at the end
    // of the path.
    EXPECT_EQ(NumeroterNom("/d.x/c_CR1", [](const std::string& n) { return n == "/d.x/c_CR1"; }), "/d.x/c_CR2");
}

TEST(StarredTools, VariablesAndCrossingTexts) {
    const std::vector<MotEtoile> mots = {{"sexe_f", 2}, {"age_3", 1}, {"sexe_m", 1}, {"csp", 1}, {"Sexe_f", 1}};
    // A variable is the part before the underscore, or the whole word when there is none. Each is
    // kept once, in order of first appearance, and case counts: "Sexe" stays apart from "sexe".
    EXPECT_EQ(ConstruireVariables(mots), (std::vector<std::string>{"sexe", "age", "csp", "Sexe"}));
    EXPECT_EQ(texteCroisement({"age", "sexe"}, "as"), "age + sexe = as");
    // This reads back the form that texteCroisement writes: variables joined by " + ", then " = "
    // and the name.
    const Croisement c = lireCroisement("age + sexe + csp = asc");
    EXPECT_EQ(c.variables, (std::vector<std::string>{"age", "sexe", "csp"}));
    EXPECT_EQ(c.nom, "asc");
}

TEST(StarredTools, CrossingsGoOnStarredLinesOnWholeStarredWords) {
    struct Cas {
        const char* nom;
        std::string texte;
        // Zero-based numbers of the starred lines; a line that is not listed is never changed.
        std::vector<int> etoilees;
        std::vector<Croisement> croisements;
        std::string sortie;
    };
    // A crossing adds a starred word made of its name and the modalities in the order of its
    // variables, each cut to three characters: age 30 and sexe femme give *as_30fem. If one
    // variable is missing from the line, nothing is added.
    const Cas cas[] = {
        {"two variables", "**** *sexe_femme *age_30\ntexte\n", {0}, {{{"age", "sexe"}, "as"}},
         "**** *sexe_femme *age_30 *as_30fem\ntexte\n"},
        {"a body line that names the variables is left alone",
         "**** *a_1\nage et sexe_x ici\n**** *age_2 *sexe_h\nfin\n", {0, 2}, {{{"age", "sexe"}, "as"}},
         "**** *a_1\nage et sexe_x ici\n**** *age_2 *sexe_h *as_2h\nfin\n"},
        {"a variable inside another starred word does not count",
         "**** *page_1 *sexe_f\nx\n", {0}, {{{"age", "sexe"}, "as"}}, "**** *page_1 *sexe_f\nx\n"},
        {"a one-character modality and CR LF", "**** *age_3 *sexe_f\r\nx\r\n", {0}, {{{"age", "sexe"}, "as"}},
         "**** *age_3 *sexe_f *as_3f\r\nx\r\n"},
        {"a variable without modality starts the modalities again",
         "**** *age_30 *csp *sexe_f\nx\n", {0}, {{{"age", "csp", "sexe"}, "acs"}},
         "**** *age_30 *csp *sexe_f *acs_f\nx\n"},
        {"a crossing whose variable stands nowhere; the later ones still apply",
         "**** *age_30 *sexe_f\nx\n", {0}, {{{"absent", "sexe"}, "xs"}, {{"sexe", "age"}, "sa"}},
         "**** *age_30 *sexe_f *sa_f30\nx\n"},
        {"later crossings see the earlier ones", "**** *a_1 *b_2\nx\n", {0},
         {{{"a", "b"}, "ab"}, {{"ab", "a"}, "z"}}, "**** *a_1 *b_2 *ab_12 *z_121\nx\n"},
        {"accented modalities keep whole characters", "**** *age_30 *sexe_\xc3\xa9l\xc3\xa8ve\nx\n", {0},
         {{{"sexe"}, "s"}}, "**** *age_30 *sexe_\xc3\xa9l\xc3\xa8ve *s_\xc3\xa9l\xc3\xa8\nx\n"},
    };
    for (const Cas& c : cas) {
        std::string t = c.texte;
        // The text is changed in place, so a crossing can use the word an earlier one added:
        // *ab_12 and *a_1 give *z_121. The new word goes before the line end, CR LF included.
        AffecterCroisements(t, c.etoilees, c.croisements);
        EXPECT_EQ(t, c.sortie) << c.nom;
    }
}

// The crossing takes the modalities that the segmentation reads, given by
// the check's reading of the starred lines: a modality typed after a blank,
// a no-break space between words, a word joined to a modality.
TEST(StarredTools, CrossingsTakeTheModalitiesAsTheAnalysisReadsThem) {
    const std::string texte =
        "**** *age 2 *sexe_f\nx\n**** *age_jeune\xc2\xa0*sexe_h\ny\n**** *age_3 mot *sexe_f\nz\n";
    // The check gets the same text as the crossing, so its line numbers hold for both. The three
    // starred lines are 0, 2 and 4.
    const ListesCorpus listes = VerifierCorpus(TexteVerifie(u"**** *age 2 *sexe_f\nx\n**** *age_jeune\u00A0*sexe_h\ny\n"
                                                            u"**** *age_3 mot *sexe_f\nz\n").octets());
    ASSERT_EQ(listes.lignesEtoilees.size(), 3u);
    std::vector<int> etoilees;
    std::vector<std::string> motsLus;
    for (const LigneEtoilee& l : listes.lignesEtoilees) {
        etoilees.push_back(l.ligne);
        std::string mots;
        // The check's words are Windows-1252 bytes, while the crossing works on UTF-8 text.
        for (const std::string& m : l.mots) mots += cp1252::to_utf8(m) + " ";
        motsLus.push_back(mots);
    }
    EXPECT_EQ(motsLus, (std::vector<std::string>{"*age_2 *sexe_f ", "*age_jeune *sexe_h ", "*age_3_mot *sexe_f "}));
    std::string t = texte;
    // Two crossings on three lines add six words, yet the result is 3: it counts lines. The second
    // crossing cuts the first one's modality again, so "jeuh" becomes "jeu" and "3_mf" becomes
    // "3_m".
    EXPECT_EQ(AffecterCroisements(t, etoilees, {{{"age", "sexe"}, "as"}, {{"as"}, "z"}}, motsLus), 3u);
    EXPECT_EQ(t,
              "**** *age 2 *sexe_f *as_2f *z_2f\nx\n**** *age_jeune\xc2\xa0*sexe_h *as_jeuh *z_jeu\ny\n"
              "**** *age_3 mot *sexe_f *as_3_mf *z_3_m\nz\n");
}

}  // namespace
}  // namespace redigel
