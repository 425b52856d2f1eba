// The readers and models of the class views on the fixture's real result
// folders and on small files that show one rule each: presence and absence
// tables, characteristic u.c.e. with their styled runs, the class export
// read back by Tvr_A1, categorical keys, repeated segments.
#include "rirazuz/core/category_keys.h"
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/core/class_tables.h"
#include "rirazuz/core/class_units.h"
#include "rirazuz/core/repeated_segments.h"
#include "rirazuz/core/text_lines.h"

#include "corpus/corpus_loader.h"
#include "platform/cp1252.h"
#include "stages/a/a1/tests/a1_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rirazuz {

// Readable failures (found by the argument's namespace).
void PrintTo(const Passage& p, std::ostream* os) {
    *os << "{\"" << p.texte << "\", " << (p.gras ? "gras" : "maigre") << ", " << p.couleur << "}";
}

namespace {

// The trailing slash lets the tests append a bare file name such as "C2_PROFp.121".
std::string resultats() { return resultats::corpusFixture() + "&&_0/"; }
// The literals of this source are UTF-8 while the readers keep the single cp1252 bytes of the
// files, so an expected text with an accent must be converted before it is compared.
std::string cp(const char* utf8) { return cp1252::from_utf8(utf8); }

TEST(TablesClasses, PresencesOfTheRealProfileFile) {
    const auto r = lireRapportClasses(resultats() + "C2_PROFp.121");
    ASSERT_TRUE(r);
    // The number of classes is read as an int, but the count of classified u.c.e. stays the text
    // of the file and is compared as text.
    EXPECT_EQ(r->nombreClasses, 7);
    EXPECT_EQ(r->uceClassees, "491");
    ASSERT_EQ(r->classes.size(), 7u);
    const TableClasse* c1 = r->classe(1);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->effectif, "65");
    EXPECT_EQ(c1->pourcentage, "13.24 %");
    ASSERT_FALSE(c1->lignes.empty());
    // "    6     2.   6.   33.33    2.14      A conforme+"
    const LigneTable premiere = c1->lignes.front();
    // The cells do not follow the order of the file: the form, last on the line, comes first, and
    // the chi-square 2.14 moves up to cell 1, before the counts. Each cell keeps its padding,
    // which the sort by bytes needs.
    EXPECT_EQ(premiere[0], " conforme+         ");
    EXPECT_EQ(premiere[1], "            2.14");
    EXPECT_EQ(premiere[2], "          2");
    EXPECT_EQ(premiere[3], "            6");
    EXPECT_EQ(premiere[4], "         33.33 %");
    EXPECT_EQ(premiere[5], "A");
    // The pointer difference gives the rank of the table, so this checks that number and rank
    // agree here, where each of the seven classes has a block. They part as soon as a class has
    // none, which is why tables are looked up with classe(n).
    for (const TableClasse& t : r->classes) EXPECT_EQ(t.numero, &t - r->classes.data() + 1);
}

TEST(TablesClasses, CategoryLabelsAndTheirMisses) {
    // Only the form in cell 0 and the key in cell 5 matter here. Each row takes another path: a
    // starred word with a blank key, a known letter, a letter the list lacks, a digit key, and a
    // label cut at its parenthesis.
    std::vector<LigneTable> lignes = {{" *doc_faq", "", "", "", "", " "},
                                      {" chat", "", "", "", "", "N"},
                                      {" hop", "", "", "", "", "Q"},
                                      {" le", "", "", "", "", "1"},
                                      {" le", "", "", "", "", "E"}};
    const auto cles = lireClesCategories(resultats::corpusFixture() + "Tvr_cle");
    ASSERT_TRUE(cles);
    // The labels replace the key letters in place in cell 5, so the letter is gone afterwards.
    etiqueterCategories(lignes, &*cles);
    EXPECT_EQ(lignes[0][5], cp(" Mots étoilés"));  // even though the list has a line for the blank key
    EXPECT_EQ(lignes[1][5], "Noms communs");
    EXPECT_EQ(lignes[2][5], "Q");                    // missing from the list: its letter
    EXPECT_EQ(lignes[3][5], "Articles");
    EXPECT_EQ(lignes[4][5], "Verbes auxiliaires ");  // up to the "(", its blank kept
}

TEST(TablesClasses, ExchangeSortsBytesWithNumbersRightAligned) {
    // Cells are compared as bytes, and a blank sorts below a digit, so right alignment stands in
    // for numeric order. In column 2, "   123" beats "    12" at the fourth character, '1' against
    // a blank; without the padding, "7" would beat both.
    std::vector<LigneTable> l = {{"b", "        9.50", "    12"},
                                 {"a", "      124.00", "   123"},
                                 {"c", "       33.10", "     7"}};
    trierParEchange(l, 1, true);
    EXPECT_EQ(l[0][0] + l[1][0] + l[2][0], "acb");
    trierParEchange(l, 2, true);  // a three-digit count before a two-digit one
    EXPECT_EQ(l[0][0] + l[1][0] + l[2][0], "abc");
    trierParEchange(l, 0, false);
    EXPECT_EQ(l[0][0] + l[1][0] + l[2][0], "abc");
    // Absences: the strongest (largest absolute value) first in descending order.
    std::vector<LigneTable> a = {{"x", "    -2.87"}, {"y", "   -13.18"}, {"z", "    -3.18"}};
    // A blank also sorts below '-', so the longer "   -13.18" shows its sign one column earlier
    // and counts as the greatest. The other two have their sign in the same column and are settled
    // by the digit, 3 over 2, which gives y, z, x.
    trierParEchange(a, 1, true);
    EXPECT_EQ(a[0][0] + a[1][0] + a[2][0], "yzx");
}

TEST(TablesClasses, AbsencesFoundByTheirClassNumber) {
    const auto r = lireRapportClasses(resultats() + "C2_ANTIP.121");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->classes.size(), 7u);
    EXPECT_EQ(r->nombreClasses, 7);
    const TableClasse* c1 = r->classe(1);
    ASSERT_TRUE(c1 && c1->lignes.size() >= 2);
    EXPECT_EQ(c1->lignes[0][0], " disponible+       ");
    EXPECT_EQ(c1->lignes[0][1], "          -2.87");
    // A form absent from the class has a count of 0, which is still written as a padded cell and
    // not left empty.
    EXPECT_EQ(c1->lignes[1][2], "          0");
    // The tab title pads a one-digit class with a second blank, so the number has to be read past
    // a varying run of blanks: "Classe  3" gives 3 and "Classe 12" gives 12.
    EXPECT_EQ(numeroOnglet("Classe  3"), 3);
    EXPECT_EQ(numeroOnglet("Classe 12"), 12);
}

TEST(TablesClasses, AClassNotKeptHasNoBlock) {
    tvr::testing::TempFolder tmp;
    const std::string f = tmp.path("C2_PROFp.121");
    // The literal is split after \xe9 and \xb0 where a hexadecimal digit could follow, because a
    // hex escape takes in as many such digits as it finds: "\xe9e" would be one escape, not two
    // characters. The bytes are cp1252 and the stream is binary, so the CRLF ends reach the file
    // unchanged.
    std::ofstream(f, std::ios::binary) << " Profil\r\n  \r\n Suffixe\r\n"
                                          " Nombre des classes retenues  :          3\r\n"
                                          " Statistique effectu\xe9" "e sur les      12345 u.c.e. classees\r\n"
                                          " Classe n\xb0  1 => Contexte A\r\n -----\r\n"
                                          " Nombre d'u.c.e.                 :  10234. soit : 82.90 % \r\n"
                                          " x\r\n x\r\n\r\n num\r\n\r\n"
                                          "    6     2.   6.   33.33    2.14      A conforme+\r\n  \r\n x\r\n"
                                          " Classe n\xb0  3 => Contexte C\r\n -----\r\n"
                                          " Nombre d'u.c.e.                 :     12. soit :  0.10 % \r\n"
                                          " x\r\n x\r\n\r\n num\r\n\r\n  \r\n";
    const auto r = lireRapportClasses(f);
    ASSERT_TRUE(r);
    // This 3 comes from the head line of the file and not from the number of blocks, which is two.
    EXPECT_EQ(r->nombreClasses, 3);
    EXPECT_EQ(r->uceClassees, "12345");  // whole numbers, not their last four digits
    EXPECT_EQ(r->classe(1)->effectif, "10234");
    // Two cases must stay apart: class 2 has no block, so the lookup gives null, while class 3 has
    // a block without rows, so it gives a table whose list is empty. A caller must test the
    // pointer before it reads the rows.
    EXPECT_EQ(r->classe(2), nullptr);
    ASSERT_TRUE(r->classe(3));
    EXPECT_TRUE(r->classe(3)->lignes.empty());
}

// ------------------------------------------------ characteristic u.c.e.

struct PetitCorpus {
    // Two u.c.i. and four u.c.e. that cover the cases of the views: class 2 twice with equal
    // chi-squares, one unit without a class, one in class 1, marked words in the middle of a text,
    // and a literal "%".
    TCorpusUce corpus;
    PetitCorpus() {
        // The corpus owns the units and the u.c.i. lists hold only their addresses, so a unit must
        // stay where it is when later ones are created. The braced lists below evaluate their
        // calls from left to right, which creates the units in the order of their numbers.
        auto uce = [&](int n, int classe, int khi2, const char* texte) -> const TUce* {
            TUce& e = corpus.nouvelleUce();
            e.numero = n;
            e.classe = classe;
            e.khi2 = khi2;
            e.texte = texte;
            return &e;
        };
        TUci& a = corpus.listeUci.emplace_back();
        a.numero = 1;
        a.premierMotEtoile = "*37 ";
        // "*K_2" stands twice on purpose: the header shows both, while the export drops the one at
        // the end and keeps the one in the middle.
        a.motsEtoiles = {"*sexe_f", "*K_2", "*age_3", "*K_2"};
        a.valeurK = 2;
        a.listeUce = {uce(1, 2, 5, "  le #chat dort"), uce(2, 0, 0, "  un #chien"), uce(3, 2, 5, "  100% #bleu ici")};
        TUci& b = corpus.listeUci.emplace_back();
        b.numero = 2;
        b.premierMotEtoile = "*38 ";
        b.listeUce = {uce(4, 1, 9, "  autre")};
        // The headers are set in a second pass, once the starred words of each u.c.i. are filled
        // in, since the header text shows them. The const_cast is allowed because the units were
        // created as non-const objects.
        for (TUci& u : corpus.listeUci)
            for (const TUce* e : u.listeUce) const_cast<TUce*>(e)->entete = enteteUci(u);
        // The sort must come after the last unit is added, as the view by chi-square shows the
        // order it leaves.
        corpus.trierParKhi2();
    }
};

TEST(UceCaracteristiques, AClassTabMarksItsWords) {
    PetitCorpus c;
    // The second argument is the tab, counted from 0, and the third is the number of classes. With
    // two classes, tabs 0 and 1 are classes 1 and 2, tab 2 the unclassified units and tab 3 the
    // whole corpus.
    const auto p = texteOnglet(c.corpus, 1, 2);  // class 2
    // The "#" is dropped and the marked run takes the blank after its word, so "  le #chat dort"
    // gives "  le ", "chat " and "dort". The header of the u.c.i. comes once, before its first
    // unit of the class; the second u.c.i. has no unit in class 2 and leaves no trace. A blank
    // line closes the u.c.i.
    const std::vector<Passage> attendu = {
        {"uci n\xb0" "1 *37  *sexe_f *K_2 *age_3 *K_2 \n", true, kVertUci},
        {"uce n\xb0" "1  Classe 2  Khi2=5 \n", true, kBleuUce},
        {"  le ", false, kNoir},
        {"chat ", true, kRougeMarque},
        {"dort\n", false, kNoir},
        {"uce n\xb0" "3  Classe 2  Khi2=5 \n", true, kBleuUce},
        {"  100% ", false, kNoir},
        {"bleu ", true, kRougeMarque},
        {"ici\n\n", false, kNoir}};
    EXPECT_EQ(p, attendu);
    // A marked word that ends the text is set off like the others.
    struct Case {
        const char* texte;
        std::vector<Passage> attendu;
    };
    // Punctuation stays with the marked word, no empty run is added before a mark that opens the
    // text or after one that ends it, and neighbouring marked words join into a single run, blank
    // included: "#le #chat" gives "le chat".
    const Case fins[] = {
        {"  un #chien", {{"  un ", false, kNoir}, {"chien", true, kRougeMarque}}},
        {"les #citoyens.", {{"les ", false, kNoir}, {"citoyens.", true, kRougeMarque}}},
        {"#seul", {{"seul", true, kRougeMarque}}},
        {"#le #chat", {{"le chat", true, kRougeMarque}}},
    };
    for (const Case& c : fins) {
        std::vector<Passage> fin;
        ajouterTexteMarque(fin, c.texte);
        EXPECT_EQ(fin, c.attendu) << c.texte;
    }
}

TEST(UceCaracteristiques, UnclassifiedAndWholeCorpusDropTheMarks) {
    PetitCorpus c;
    // Tab 2 comes just after the two classes, so it holds the units of class 0, here only unit 2.
    const auto non = texteOnglet(c.corpus, 2, 2);
    ASSERT_EQ(non.size(), 3u);
    // The first two passages are the headers of the u.c.i. and of the unit. The text is one black
    // run: the "#" is removed but sets nothing off.
    EXPECT_EQ(non[2], (Passage{"  un chien\n\n", false, kNoir}));
    // Headers and texts in the colour of the unit's class (of the u.c.i.'s
    // class for its header), silver for no class.
    const std::string c2 = couleurClasse(2);
    // Neighbouring passages of the same weight and colour are joined, so the first u.c.i. header
    // and its first unit header form one entry. For the second u.c.i. they stay apart: its header
    // is silver although its only unit is in class 1, so the colour of that header does not come
    // from the units.
    const std::vector<Passage> attendu = {
        {"uci n\xb0" "1 *37  *sexe_f *K_2 *age_3 *K_2 \nuce n\xb0" "1  Classe 2  Khi2=5 \n", true, c2},
        {"  le chat dort\n", false, c2},
        {"uce n\xb0" "2  Classe 0  Khi2=0 \n", true, kArgent},
        {"  un chien\n", false, kArgent},
        {"uce n\xb0" "3  Classe 2  Khi2=5 \n", true, c2},
        {"  100% bleu ici\n", false, c2},
        {"\n", false, kNoir},
        {"uci n\xb0" "2 *38  \n", true, kArgent},
        {"uce n\xb0" "4  Classe 1  Khi2=9 \n", true, couleurClasse(1)},
        {"  autre\n", false, couleurClasse(1)},
        {"\n", false, kNoir}};
    EXPECT_EQ(texteOnglet(c.corpus, 3, 2), attendu);
}

TEST(UceCaracteristiques, KhiOrderPutsTheLaterUnitFirst) {
    PetitCorpus c;
    // Units 1 and 3 are both in class 2 with a chi-square of 5, so only the rule for ties decides
    // their order.
    const auto p = texteParKhi2(c.corpus, 1, 2);
    std::string texte;
    for (const Passage& x : p) texte += x.texte;
    EXPECT_LT(texte.find("uce n\xb0" "3"), texte.find("uce n\xb0" "1"));
    EXPECT_TRUE(texteParKhi2(c.corpus, 3, 2).empty());  // "Toutes les classes"
}

TEST(ExportClasse, StarredLinesHoldTheirOwnStarredWords) {
    PetitCorpus c;
    // Each u.c.i. gives a "****" line with its starred words and a blank line, then one line for
    // each unit, closed by " $". The "#" marks go, and so does the first starred word "*37 ",
    // which is kept apart from the others.
    EXPECT_EQ(corpusDeLOnglet(c.corpus, 1, 2),
              "**** *sexe_f *K_2 *age_3 \r\n\r\n  le chat dort $\r\n  100% bleu ici $\r\n\r\n");
    // With five classes, tab 4 is class 5. No u.c.i. has a unit there, so no starred line is
    // written and the export is an empty string.
    EXPECT_EQ(corpusDeLOnglet(c.corpus, 4, 5), "");  // a class without units
    // The second u.c.i. has no starred words of its own but still gets its "****" line, since
    // without it the unit would run on under the first u.c.i.
    const std::string toutes = corpusDeLOnglet(c.corpus, 3, 2);
    EXPECT_EQ(toutes, "**** *sexe_f *K_2 *age_3 \r\n\r\n  le chat dort $\r\n  un chien $\r\n  100% bleu ici $\r\n\r\n"
                      "**** \r\n\r\n  autre $\r\n\r\n");
}

TEST(ExportClasse, ANewAnalysisReadsTheExportedClass) {
    const auto charge = ChargerCorpus(resultats() + "D1_UCE.121");
    ASSERT_TRUE(charge.corpus);
    // Tab 1 of seven classes, hence class 2, the number used in the count below.
    const std::string corpus = corpusDeLOnglet(*charge.corpus, 1, 7);  // class 2
    ASSERT_FALSE(corpus.empty());
    EXPECT_EQ(corpus.find("*K_"), std::string::npos);
    a1::testing::A1Sandbox a1;
    a1.corpus(corpus);
    ASSERT_EQ(a1.run(), 0) << a1.console();
    // The stage's own output is read back: a line that begins with "****" opens a u.c.i., and the
    // others are counted as its units.
    const auto stc = a1.corpus_lines("A1_STC");
    int etoilees = 0, unites = 0;
    for (const std::string& l : stc) {
        if (l.rfind("****", 0) == 0) {
            ++etoilees;
            // "**** *0001  *doc_faq": the u.c.i.'s own starred word, no key
            EXPECT_NE(l.find("*doc_"), std::string::npos) << l;
        } else {
            ++unites;
        }
    }
    // The break counts a u.c.i. once however many of its units are in class 2, because the export
    // writes a single starred line for it. The number of units is checked only to be above zero,
    // as the new analysis cuts the text again by itself.
    int uci = 0;
    for (const TUci& u : charge.corpus->listeUci)
        for (const TUce* e : u.listeUce)
            if (e->classe == 2) {
                ++uci;
                break;
            }
    EXPECT_EQ(etoilees, uci);
    EXPECT_GT(unites, 0);
}

// ------------------------------------------------ categorical keys

TEST(ClesCategorielles, CountsAndChiSquaresOfTheRealFile) {
    // The reading takes two steps: the table gives codes, counts and chi-squares, then nommerCles
    // fills in the labels from the separate list of keys. The number of classes is passed in by
    // the caller.
    auto cles = lireClesClasses(resultats() + "C2_CATG.121", 7);
    ASSERT_TRUE(cles);
    ASSERT_TRUE(nommerCles(*cles, resultats::corpusFixture() + "Tvr_cle"));
    ASSERT_GE(cles->size(), 19u);
    EXPECT_EQ((*cles)[0].code, 'A');
    EXPECT_EQ((*cles)[0].libelle, " Adjectifs");
    // Both vectors are indexed by class number less one, so 49 is the count of adjectives in class
    // 1. The chi-squares carry a sign: -8 marks a key too rare in class 2.
    EXPECT_EQ((*cles)[0].effectifsClasses, (std::vector<int>{49, 19, 59, 34, 32, 86, 30}));
    EXPECT_EQ((*cles)[0].khi2Classes, (std::vector<int>{0, -8, 0, -1, 0, 3, 1}));
    // A row holds the label, the signed chi-square and the count, in that order.
    auto lignes = lignesCles(*cles, 4);
    trierCles(lignes, 1, true);
    EXPECT_EQ(lignes.front()[0], " Nombres et symboles");
    EXPECT_EQ(lignes.front()[1], std::string(10, ' ') + "311");
    EXPECT_EQ(lignes.front()[2], std::string(10, ' ') + "146");
    trierCles(lignes, 1, false);
    // The order follows the value and not the bytes: compared as bytes, a short positive number
    // with its longer run of blanks would come before -26.
    EXPECT_EQ(lignes.front()[1], std::string(10, ' ') + "-26");
}

TEST(ClesCategorielles, PaddingAndTheBlocksOfTenClasses) {
    // The padding is 16 blanks less two for each character, sign included: 16 - 2 = 14 for "7" and
    // 16 - 6 = 10 for "-12". The strings therefore differ in length.
    EXPECT_EQ(nombreCle(7), std::string(14, ' ') + "7");
    EXPECT_EQ(nombreCle(-12), std::string(10, ' ') + "-12");
    tvr::testing::TempFolder tmp;
    // Writes one block: the counts from base on, then the chi-squares from base + 50 on. Class
    // numbers and values must both fill six columns, so base has to keep the values at two digits.
    // The second table is given no class numbers; its columns follow those of the counts above it.
    auto bloc = [](int premiere, int nombre, int base) {
        std::string s = "  Tableau croisant classes et cl\xe9s :\r\n\r\n        * Classes *";
        for (int k = 0; k < nombre; ++k) s += std::string(5 - std::to_string(premiere + k).size(), ' ') + " " + std::to_string(premiere + k);
        s += "\r\n\r\n  Cl\xe9s  * Poids   *\r\n  \r\n      A *     120 *";
        for (int k = 0; k < nombre; ++k) s += "    " + std::to_string(base + k);
        s += "\r\n  \r\n  \r\n  Tableau des chi2 (sign\xe9s) :\r\n  \r\n\r\n        * Classes *\r\n\r\n  Cl\xe9s  * Poids   *\r\n  \r\n      A *     120 *";
        for (int k = 0; k < nombre; ++k) s += "    " + std::to_string(base + 50 + k);
        return s + "\r\n  \r\n";
    };
    // Twelve classes need two blocks, 1 to 10 and 11 to 12. Key A has a row in both, and the
    // reader must join them into one entry of twelve figures instead of making two keys.
    std::ofstream(tmp.path("C2_CATG.121"), std::ios::binary) << bloc(1, 10, 10) << bloc(11, 2, 30);
    std::ofstream(tmp.path("Tvr_cle"), std::ios::binary) << "A 1 Adjectifs\r\n$\r\n";
    auto cles = lireClesClasses(tmp.path("C2_CATG.121"), 12);
    ASSERT_TRUE(cles);
    ASSERT_EQ(cles->size(), 1u);
    EXPECT_EQ((*cles)[0].effectifsClasses[0], 10);
    EXPECT_EQ((*cles)[0].effectifsClasses[10], 30);
    EXPECT_EQ((*cles)[0].effectifsClasses[11], 31);
    // Class 12 is the second column of the second block: 30 + 50 + 1 = 81.
    EXPECT_EQ((*cles)[0].khi2Classes[11], 81);
}

// What the stage always writes of the table of keys: both tables of each
// block under the same classes and keys, every class, the closing line.
TEST(ClesCategorielles, DamagedTablesAreNamed) {
    const std::string reel = *readBytes(resultats() + "C2_CATG.121");
    // Replaces the first occurrence only, which for the classes line and the "K" row decides which
    // table is damaged. A missing text is reported with EXPECT, since ASSERT returns without a
    // value and cannot stand in a function that returns a string.
    auto remplacer = [&](std::string_view ancien, std::string_view nouveau) {
        std::string t = reel;
        const std::size_t p = t.find(ancien);
        EXPECT_NE(p, std::string::npos) << ancien;
        return p == std::string::npos ? t : t.replace(p, ancien.size(), nouveau);
    };
    const std::string classes = "        * Classes *     1     2     3     4     5     6     7\r\n";
    struct Cas {
        const char* nom;
        std::string octets;
        int nombreClasses;
        const char* dit;
    };
    // The last case leaves the file whole and asks for eight classes where it holds seven: the
    // fault lies between the file and the treatment, and only the number passed in can show it.
    const Cas cas[] = {
        {"whole", reel, 7, ""},
        {"cut at the line end before its closing line", reel.substr(0, reel.find(" Chi2 du tableau")), 7,
         "ligne « Chi2 du tableau » absente"},
        {"cut at the line end inside the counts", reel.substr(0, reel.find("      K *")), 7, "tableau des chi2 absent"},
        {"its first classes line removed", remplacer(classes, ""), 7, "ligne 1 : tableau sans sa ligne des classes"},
        {"a key row lost in the chi-squares", remplacer("      K *     304 *    -5", "      # *     304 *    -5"), 7,
         "tableau des chi2 différent"},
        {"a class of the treatment it does not hold", reel, 8, "classe 8 absente"},
    };
    for (const Cas& c : cas) {
        const std::string d = defautTableCles(c.octets, c.nombreClasses);
        // An empty expectation has to be matched exactly, because searching for an empty string
        // succeeds in any message. The others are looked for inside the message, which may say
        // more.
        if (*c.dit == 0) {
            EXPECT_EQ(d, "") << c.nom;
        } else {
            EXPECT_NE(d.find(c.dit), std::string::npos) << c.nom << ": " << d;
        }
    }
    // Only the middle key has no label. The code shows that the search passes over the labelled
    // key before it and stops there.
    std::vector<Cle> cles(3);
    cles[0].libelle = " A";
    cles[2].libelle = " C";
    cles[1].code = 'B';
    ASSERT_TRUE(premiereCleSansLibelle(cles));
    EXPECT_EQ(premiereCleSansLibelle(cles)->code, 'B');
}

// The anti-profiles as the stage writes them, and the faults that a reader
// can see in them (a row removed cannot be seen).
TEST(TablesClasses, DamagedAntiProfilesAreSaidWithTheirLine) {
    std::ifstream in(resultats() + "C2_ANTIP.121", std::ios::binary);
    const std::string entier = tvr::testing::readAll(in);
    // The file must read without a fault before it is altered, or the messages below would prove
    // nothing.
    ASSERT_EQ(defautAntiProfils(entier), "");
    // The lines of the file, each with its line end.
    std::vector<std::string> lignes;
    // Each line keeps its CRLF, so that joining the pieces gives back the same bytes. The loop
    // relies on the file ending with a line end: without one, find gives npos, and npos + 1 is 0.
    for (std::size_t d = 0; d < entier.size();) {
        const std::size_t f = entier.find('\n', d) + 1;
        lignes.push_back(entier.substr(d, f - d));
        d = f;
    }
    // Lines 3 (title of class 1) to 10 (the blank line under the column
    // titles), then the rows from line 11 to the blank line 57.
    ASSERT_EQ(lignes[2].substr(0, 9), " Classe n");
    ASSERT_EQ(lignes[56], "\r\n");
    auto sans = [&](std::size_t i) {
        std::string t;
        for (std::size_t k = 0; k < lignes.size(); ++k)
            if (k != i) t += lignes[k];
        return t;
    };
    auto echange = [&](std::size_t i) {
        std::vector<std::string> l = lignes;
        std::swap(l[i], l[i + 1]);
        std::string t;
        for (const std::string& x : l) t += x;
        return t;
    };
    // The column is counted from 1, as in the layout of a row, hence the - 1.
    auto avec = [&](std::size_t i, std::size_t colonne, char c) {
        std::vector<std::string> l = lignes;
        l[i][colonne - 1] = c;
        std::string t;
        for (const std::string& x : l) t += x;
        return t;
    };
    struct Cas {
        const char* nom;
        std::string octets;
        const char* dit;
    };
    const Cas cas[] = {
        {"a removed row", sans(20), ""},
        {"a head line removed", sans(6), "ligne 7 : tête du bloc de la classe 1 incomplète"},
        {"the last row swapped with the blank line after it", echange(55), "ligne 57 : ligne hors d'un bloc de classe"},
        {"two rows swapped", echange(20), "ligne 22 : ligne de formes hors de son ordre"},
        {"a letter in a chi-square", avec(20, 33, 'x'), "ligne 21 : ligne de formes illisible"},
        {"a letter in a count", avec(20, 11, 'x'), "ligne 21 : ligne de formes illisible"},
    };
    for (const Cas& c : cas) EXPECT_EQ(defautAntiProfils(c.octets), c.dit) << c.nom;
    std::vector<std::string> double_ = lignes;
    double_.insert(double_.begin() + 20, lignes[20]);
    std::string t;
    for (const std::string& x : double_) t += x;
    EXPECT_EQ(defautAntiProfils(t), "ligne 22 : ligne de formes hors de son ordre");
}

// ------------------------------------------------ repeated segments

TEST(SegmentsRepetes, AbsoluteCountsAddTheLongerSegments) {
    tvr::testing::TempFolder tmp;
    // A row gives the number of words, the class, the count and the segment; class 0 stands for
    // the unclassified units. The last row has no line end and must still be read.
    std::ofstream(tmp.path("D2_SR.121"), std::ios::binary)
        << " * Calcul des segments r\xe9p\xe9t\xe9s par classe *\r\n  \r\n **** SR des uce non class\xe9" "es ****\r\n  \r\n"
        << " 2 0  4 un deux\r\n  \r\n **** classe n\xb0  2 ****\r\n  \r\n"
        << " 2 2  5 le chat      \r\n 3 2  3 le   chat noir\r\n 3 2  2 le chaton dort";
    const auto s = lireSegmentsClasses(tmp.path("D2_SR.121"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 4u);
    auto segments = *s;
    compterAbsolus(segments);
    // The text is stored with one blank at each end, so a plain search finds whole words only: "
    // le chat " occurs in " le chat noir " but not in " le chaton dort ". Its absolute count is
    // thus 5 + 3 = 8.
    EXPECT_EQ(segments[1].segmentTexte, " le chat ");
    EXPECT_EQ(segments[2].segmentTexte, " le chat noir ");  // three blanks shown as one
    EXPECT_EQ(segments[1].effectifAbsolu, 8);               // not inside "le chaton dort"
    EXPECT_EQ(segments[2].effectifAbsolu, 3);
    EXPECT_EQ(segments[3].effectifAbsolu, 2);  // the last line, without its line end
    auto lignes = lignesSegments(segments, 2, true);
    trierParEffectif(lignes, true);
    // The row shows the absolute count first and keeps the count of the file beside it.
    EXPECT_EQ(lignes[0].effectif + "/" + lignes[0].effectifTexte, "8/5");
    EXPECT_EQ(lignesSegments(segments, 0, false).size(), 1u);
    trierParSegment(lignes, false);
    EXPECT_EQ(lignes[0].segment, " le chat ");
}

// A line of either file that does not read as the stage writes it is left
// out and said, with its number; a count out of the decreasing order is
// said and kept.
TEST(SegmentsRepetes, LinesThatDoNotReadAsTheStageWritesThemAreLeftOutAndSaid) {
    const std::string tete = " * Calcul des segments r\xe9p\xe9t\xe9s par classe *\r\n  \r\n"
                             " **** classe n\xb0  1 ****\r\n  \r\n";
    struct Cas {
        const char* nom;
        std::string lignes;  // after the head (line 5 on)
        const char* dit;
        std::size_t lus;
    };
    // A row is left out when it does not parse, repeats a segment or goes back to a lower class;
    // the rows around it are still read. A count out of order is different: it is reported but
    // kept, hence 2 read. Two rows with the same text are no duplicate when the text fills the 56
    // characters, since their ends may have differed.
    const Cas cas[] = {
        {"whole", " 2 1  5 le chat\r\n 3 1  3 le chat noir\r\n", "", 2},
        {"a line doubled", " 2 1  5 le chat\r\n 2 1  5 le chat\r\n", "ligne 6 : segment en double", 1},
        {"a count of eleven digits", " 2 199999999999 le chat\r\n", "ligne 5 : ligne illisible", 0},
        {"a negative count", " 2 1 -5 le chat\r\n", "ligne 5 : ligne illisible", 0},
        {"junk appended", " 2 1  5 le chat\r\n#x 12 \xE9\r\n99999 *junk\r\n", "ligne 6 : ligne illisible", 1},
        {"fewer words than said", " 3 1  5 le chat\r\n", "ligne 5 : ligne illisible", 0},
        {"a class before the one above", " 2 2  5 le chat\r\n 2 1  3 un chat\r\n", "ligne 6 : ligne illisible", 1},
        {"counts out of their order", " 2 1  3 le chat\r\n 2 1  5 un chat\r\n", "ligne 6 : effectifs hors de leur ordre", 2},
        // Two long segments alike in the 56 characters the stage keeps.
        {"two segments cut alike", " 8 1  5 alpha beta gamma delta epsilon zeta eta thetathetathetat\r\n"
                                   " 8 1  4 alpha beta gamma delta epsilon zeta eta thetathetathetat\r\n", "", 2},
    };
    tvr::testing::TempFolder tmp;
    for (const Cas& c : cas) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the reader opens the file.
        std::ofstream(tmp.path("D2_SR.121"), std::ios::binary | std::ios::trunc) << tete << c.lignes;
        // Starts with a text the reader does not give, so an empty result proves that the reader
        // set it and did not just leave it alone.
        std::string dit = "?";
        const auto s = lireSegmentsClasses(tmp.path("D2_SR.121"), &dit);
        ASSERT_TRUE(s) << c.nom;
        EXPECT_EQ(dit, c.dit) << c.nom;
        EXPECT_EQ(s->size(), c.lus) << c.nom;
    }
    // A NUL byte, which no stage writes: the file is not read, and its
    // reason is the file's.
    std::ofstream(tmp.path("D2_SR.121"), std::ios::binary | std::ios::trunc)
        << tete << std::string(" 2 1  5 le c\0at\r\n", 17);
    // The length 17 is given above because a string built from the literal alone would stop at the
    // NUL. The null pointer shows that a caller may go without the message.
    EXPECT_FALSE(lireSegmentsClasses(tmp.path("D2_SR.121"), nullptr));
    EXPECT_EQ(raisonIllisible(tmp.path("D2_SR.121")), "fichier endommagé, octets nuls");
    // The whole text's file: its junk appended is not a segment of count 999.
    std::ofstream(tmp.path("D2_SR"), std::ios::binary) << " 2  53 vous pouvoir\r\n 2  42 vous devoir\r\n"
                                                        << "#x 12 \xE9\r\n99999 *junk\r\n";
    std::string dit;
    const auto t = lireSegmentsTexte(tmp.path("D2_SR"), &dit);
    ASSERT_TRUE(t);
    EXPECT_EQ(dit, "ligne 3 : ligne illisible");
    ASSERT_EQ(t->size(), 2u);
    EXPECT_EQ(t->back().segmentTexte, " vous devoir ");
}

// The files of every kind of treatment, as the stages write them, read
// without a fault: a classification, a simple one, a cross-sort.
TEST(SegmentsRepetes, WholeFilesOfEveryTreatmentReadWithoutFault) {
    for (const char* id : {"121", "111", "$doc_"}) {
        std::string dit = "?";
        const auto s = lireSegmentsClasses(resultats() + "D2_SR." + id, &dit);
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(dit, "") << id;
        EXPECT_FALSE(s->empty()) << id;
        const auto t = lireSegmentsTexte(resultats() + "D2_SR", &dit);
        ASSERT_TRUE(t) << id;
        EXPECT_EQ(dit, "") << id;
        EXPECT_EQ(defautSegmentsTexte(*s, *t).quoi, "") << id;
        std::ifstream in(resultats() + "C2_ANTIP." + id, std::ios::binary);
        const std::string anti = tvr::testing::readAll(in);
        EXPECT_FALSE(anti.empty()) << id;
        EXPECT_EQ(defautAntiProfils(anti), "") << id;
    }
}

TEST(SegmentsRepetes, TheRealFilesOfTheFixture) {
    const auto parClasse = lireSegmentsClasses(resultats() + "D2_SR.121");
    const auto texte = lireSegmentsTexte(resultats() + "D2_SR");
    ASSERT_TRUE(parClasse && texte);
    // Whole, the two files agree with each other and with the classes.
    EXPECT_EQ(defautSegmentsClasses(*parClasse, {1, 2, 3, 4, 5, 6, 7}), "");
    // The list gives the classes that must have at least one segment; class 8 is not in this file,
    // so it is reported.
    EXPECT_EQ(defautSegmentsClasses(*parClasse, {8}), "classe 8 sans segment");
    EXPECT_EQ(defautSegmentsTexte(*parClasse, *texte).quoi, "");
    // Its last line lost: the whole text's file lacks it, as when it is cut.
    const DefautSegmentsTexte coupe =
        defautSegmentsTexte(*parClasse, std::vector<SegmentRepete>(texte->begin(), texte->end() - 1));
    EXPECT_EQ(coupe.quoi, "1 segment des classes absent");
    EXPECT_FALSE(coupe.lesDeux);
    // Its first line lost (the most frequent segment): the figures cannot
    // tell which file is wrong.
    const DefautSegmentsTexte premier =
        defautSegmentsTexte(*parClasse, std::vector<SegmentRepete>(texte->begin() + 1, texte->end()));
    EXPECT_EQ(premier.quoi, "1 segment des classes absent de tout le texte");
    EXPECT_TRUE(premier.lesDeux);
    ASSERT_FALSE(parClasse->empty());
    EXPECT_EQ((*parClasse)[0].classe, 0);
    EXPECT_EQ((*parClasse)[0].segmentTexte, cp(" devoir être "));
    EXPECT_EQ((*parClasse)[0].effectifTexte, "16");
    EXPECT_EQ((*texte)[0].segmentTexte, " vous pouvoir ");
    EXPECT_EQ((*texte)[0].effectifTexte, "53");
    // The counts against their definition: the sum over the segments of the
    // same class of their count times the places where the segment occurs.
    for (auto segments : {*parClasse, *texte}) {
        // The loop works on copies, as the counts are written into the segments and the originals
        // must stay as read.
        compterAbsolus(segments);
        for (const SegmentRepete& s : segments) {
            // The sum includes the segment itself, which occurs once in its own text, so it can
            // never be below the count of the file.
            long long attendu = 0;
            for (const SegmentRepete& r : segments) {
                if (r.classe != s.classe) continue;
                // The search goes on from p + 1 and not past the match, because neighbouring
                // matches share a blank: " le " is found at 0 and at 3 in " le le ", and a jump of
                // four characters would miss the second.
                for (auto p = r.segmentTexte.find(s.segmentTexte); p != std::string::npos;
                     p = r.segmentTexte.find(s.segmentTexte, p + 1))
                    attendu += std::stoll(r.effectifTexte);
            }
            ASSERT_EQ(s.effectifAbsolu, attendu) << s.segmentTexte;
            EXPECT_GE(s.effectifAbsolu, std::stoll(s.effectifTexte));
        }
    }
}

}  // namespace
}  // namespace rirazuz
