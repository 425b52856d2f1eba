// The text of the summary "RAPPORT D'ANALYSE" as a recorder of styles gets
// it: the sections in order with their attributes, on the fixture's real
// results and on small summaries made by hand; the line breaking of the
// units' texts and their marked words.
#include "editor/core/analysis_summary_text.h"

#include "tests/support/temp_folder.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using redigel::Alignement;
using redigel::Couleur;
using redigel::EnregistreurStyles;
using redigel::TAnalyse;

using Morceau = EnregistreurStyles::Morceau;

// The piece that holds a text (nullptr when none does).
const Morceau* morceau(const EnregistreurStyles& r, const std::string& texte) {
    // Pieces are scanned in the order they were written and the first match wins, so a search for
    // "CLASSE N°1" gives the class's own heading, not the later "VARIABLES DE LA CLASSE N°1". The
    // pointer leads into the recorder's own list, so use it before anything more is written there.
    for (const Morceau& m : r.morceaux)
        if (m.texte.find(texte) != std::string::npos) return &m;
    return nullptr;
}

// The lines of the whole text.
std::vector<std::string> lignesTexte(const std::string& t) {
    // Splits at line feeds and drops them. What follows the last line feed is kept even when
    // empty: "a\nb\n" gives "a", "b" and "", and an empty text gives one empty line.
    std::vector<std::string> l;
    std::size_t d = 0;
    for (std::size_t f; (f = t.find('\n', d)) != std::string::npos; d = f + 1) l.push_back(t.substr(d, f - d));
    l.push_back(t.substr(d));
    return l;
}

// Writes the two-line plan, the corpus folder then the corpus name, each with trailing blanks and
// CR LF, and returns what the folder helper's write gives, which the test uses as the plan's path.
std::string ecrirePlan(const tvr::testing::TempFolder& tmp, const std::string& dossier) {
    return tmp.write("standard.pl", dossier + "   \r\ncorpus.txt   \r\n");
}

// The text between a heading and the next heading of a class section.
std::string section(const std::string& t, const std::string& titre, const std::string& suivant) {
    // A heading that is absent gives an empty string. When the next heading is absent the section
    // runs to the end of the text; callers pass "\x01" as a next heading that does not occur to
    // get just that.
    const std::size_t a = t.find(titre);
    if (a == std::string::npos) return {};
    // The search starts behind the heading itself: "SEGMENTS REPETES DE LA CLASSE N°1" contains
    // "CLASSE N°", and a search from its start would end the section at once.
    const std::size_t b = t.find(suivant, a + titre.size());
    return t.substr(a + titre.size(), b == std::string::npos ? std::string::npos : b - a - titre.size());
}

TEST(AnalysisSummaryText, TheFixturesDoubleClassificationInOrderWithItsAttributes) {
    tvr::testing::TempFolder tmp;
    TAnalyse a;
    a.fichierPlan = ecrirePlan(tmp, rirazuz::resultats::corpusFixture());
    a.identifiant = "121";
    a.Creer();
    // Later steps index the first class, the crossing and the corpus, so the test stops here when
    // the results could not be read.
    ASSERT_TRUE(a.messages.empty());
    ASSERT_GE(a.classes.size(), 3u);
    EnregistreurStyles r;
    redigel::creationrapport(a, r);
    EXPECT_EQ(r.effacements, 1);
    EXPECT_TRUE(r.caretAuDebut);
    const std::string t = r.texte();

    // The sections, in order.
    std::vector<std::string> titres = {"RAPPORT D'ANALYSE",
                                       "Informations générales",
                                       "Analyse du vocabulaire",
                                       "Après la lemmatisation",
                                       "LISTE DES CATEGORIES \"GRAMMATICALES\"",
                                       "CROISEMENT",
                                       "Tableau croisant les deux partitions",
                                       "Tableau des khi2 (signés)"};
    for (const redigel::TClasse& c : a.classes) {
        const std::string k = std::to_string(c.numero);
        // The line feed closes the class number, so that the heading of class 1 cannot be matched
        // by that of a class 10.
        for (const char* s : {"CLASSE N°", "VARIABLES DE LA CLASSE N°", "FORMES REPRESENTATIVES DE LA CLASSE N°",
                              "u.c.e. CARACTERISTIQUES DE LA CLASSE N°", "SEGMENTS REPETES DE LA CLASSE N°"})
            titres.push_back(std::string(s) + k + "\n");
    }
    // Each search starts where the previous heading ended, so a heading that is present but out of
    // order counts as missing. The assertion has to stop the loop, since adding a length to npos
    // would wrap round to a small position.
    std::size_t avant = 0;
    for (const std::string& titre : titres) {
        const std::size_t p = t.find(titre, avant);
        ASSERT_NE(p, std::string::npos) << titre;
        avant = p + titre.size();
    }

    // Attributes of the title, the headings and the values.
    const Morceau* titre = morceau(r, "RAPPORT D'ANALYSE");
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->style.couleur, Couleur::Rouge);
    EXPECT_EQ(titre->style.taille, 22);
    EXPECT_TRUE(titre->style.souligne);
    EXPECT_EQ(titre->alignement, Alignement::Centre);
    const Morceau* classe1 = morceau(r, "CLASSE N°1");
    EXPECT_EQ(classe1->style.taille, 18);
    EXPECT_EQ(classe1->style.couleur, Couleur::Rouge);
    EXPECT_TRUE(classe1->style.souligne);
    const Morceau* hapax = morceau(r, "Nombre de hapax");
    ASSERT_NE(hapax, nullptr);
    EXPECT_EQ(hapax->style.couleur, Couleur::Noir);
    EXPECT_FALSE(hapax->style.gras);
    // Label and value are separate pieces with different styles. The label is found again by its
    // address, to get an iterator, and the piece right after it is the value.
    const Morceau* valeur = &*(std::find_if(r.morceaux.begin(), r.morceaux.end(),
                                            [&](const Morceau& m) { return &m == hapax; }) +
                               1);
    EXPECT_EQ(valeur->texte, a.nbHapax);
    EXPECT_EQ(valeur->style.couleur, Couleur::Gris);
    EXPECT_TRUE(valeur->style.gras);
    EXPECT_NE(t.find("Nombre d'occurrences de formes\t\t\t\t" + a.nbOccurrences), std::string::npos);
    EXPECT_NE(t.find("Nom du corpus\t\t\t\t\t\tcorpus.txt"), std::string::npos);

    // The crossing: "R C D H 1" on the middle row, the diagonal in red.
    const std::size_t n = a.croisement.classesLignes.size();
    // The label of the first classification stands on one row of each of the two tables, the
    // counts and the signed khi2, hence two matching lines.
    const auto lignes = lignesTexte(t);
    std::vector<std::size_t> rcdh;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i].rfind("R C D H 1   ", 0) == 0) rcdh.push_back(i);
    ASSERT_EQ(rcdh.size(), 2u);
    // The label and its blanks take 18 characters and the row number is the 19th, which holds for
    // row numbers of one digit. With 3 classes the row is 3 / 2 + 1 = 2.
    EXPECT_EQ(lignes[rcdh[0]].substr(0, 19), "R C D H 1         " + std::to_string(n / 2 + 1));
    const Morceau* diagonale = morceau(r, "  " + std::to_string(a.croisement.effectifs[0][0]) + "\t");
    ASSERT_NE(diagonale, nullptr);
    EXPECT_EQ(diagonale->style.couleur, Couleur::Rouge);
    EXPECT_NE(t.find("\t   -----"), std::string::npos);

    // Per class: at most 15 forms that are neither starred nor marked, at
    // most 10 units of the class, at most 15 segments of the class.
    for (std::size_t i = 0; i < a.classes.size(); ++i) {
        const redigel::TClasse& c = a.classes[i];
        const std::string k = std::to_string(c.numero);
        const std::string formes =
            section(t, "FORMES REPRESENTATIVES DE LA CLASSE N°" + k, "u.c.e. CARACTERISTIQUES");
        // The expected number is worked out from the classes themselves, with the same two
        // exclusions, so the check holds whatever the fixture contains; a class with fewer than 15
        // such forms must list them all.
        int attendues = 0;
        for (const redigel::TFormes& f : c.formes)
            if (!f.marque && f.libelle.find('*') == std::string::npos) ++attendues;
        int lignesFormes = 0;
        // A form line opens with exactly one tab. Lines that go on with associated forms open with
        // several and are not counted. The length is tested first, which also makes reading the
        // first two characters valid on empty lines.
        for (const std::string& l : lignesTexte(formes))
            if (l.size() > 12 && l[0] == '\t' && l[1] != '\t') ++lignesFormes;
        EXPECT_EQ(lignesFormes, std::min(attendues, 15)) << k;
        EXPECT_EQ(formes.find("*doc_"), std::string::npos) << k;

        const std::string unites = section(t, "u.c.e. CARACTERISTIQUES DE LA CLASSE N°" + k, "SEGMENTS REPETES");
        int u = 0, attenduesU = 0;
        for (const TUce* x : a.corpus->toutesUce) attenduesU += x->classe == c.numero;
        for (const TUce* x : a.corpus->toutesUce) {
            if (x->classe != c.numero) continue;
            // A unit is recognised by its number and its khi2 between tabs; the tab in front keeps
            // unit 12 from being found inside 112.
            if (unites.find("\t" + std::to_string(x->numero) + "\t" + std::to_string(x->khi2) + "\t") !=
                std::string::npos)
                ++u;
        }
        EXPECT_EQ(u, std::min(attenduesU, 10)) << k;

        // The last class has no class heading after it, so its segments are read to the end of the
        // text.
        const std::string suite = i + 1 < a.classes.size() ? "CLASSE N°" : "\x01";
        const std::string segments = section(t, "SEGMENTS REPETES DE LA CLASSE N°" + k + "\n", suite);
        int s = 0, attendusS = 0;
        // A segment line is known by its opening of two tabs and four blanks; rfind at position 0
        // tests the prefix only, and each true comparison adds one.
        for (const std::string& l : lignesTexte(segments)) s += l.rfind("\t\t    ", 0) == 0;
        // A segment holds its class as text, so it is compared with the number already turned into
        // a string, unlike the units above.
        for (const redigel::SegmentClasse& x : a.segments) attendusS += x.classe == k;
        EXPECT_EQ(s, std::min(attendusS, 15)) << k;
    }
    // Starred words are listed under the variables, with their counts.
    EXPECT_NE(section(t, "VARIABLES DE LA CLASSE N°1", "FORMES REPRESENTATIVES").find("*doc_"), std::string::npos);
    // Marked words of the units in blue bold, without their "#".
    EXPECT_EQ(section(t, "u.c.e. CARACTERISTIQUES", "SEGMENTS").find('#'), std::string::npos);
    const auto marque = std::find_if(r.morceaux.begin(), r.morceaux.end(), [](const Morceau& m) {
        return m.style.couleur == Couleur::Bleu && m.style.gras && m.style.taille == 10 && m.texte.back() == ' ';
    });
    EXPECT_NE(marque, r.morceaux.end());
}

// A summary made by hand: n classes of forms, the crossing n x n.
TAnalyse resume(int n, int formes = 3) {
    // Class c weighs 10 * c in both margins, so the weight printed at the end of a row tells which
    // row it is. The counts are all 1 and the signed khi2 all -1, which keeps the two tables
    // apart.
    TAnalyse a;
    a.fichierCorpus = "corpus.txt";
    a.nomPlan = "plan.pl";
    a.profilsLus = a.croisementLu = true;
    for (int c = 1; c <= n; ++c) {
        redigel::TClasse k;
        k.numero = c;
        // Labels carry a leading blank and the khi2 is text already padded on the left, so the
        // tests can see how each is trimmed or aligned again when written.
        for (int f = 1; f <= formes; ++f)
            k.formes.push_back({" forme" + std::to_string(f), "   10.00", 2, 5, "", false});
        a.classes.push_back(k);
        a.croisement.classesLignes.push_back(c);
        a.croisement.classesColonnes.push_back(c);
        a.croisement.poidsLignes.push_back(10 * c);
        a.croisement.poidsColonnes.push_back(10 * c);
        a.croisement.effectifs.push_back(std::vector<int>(static_cast<std::size_t>(n), 1));
        a.croisement.khi2Signes.push_back(std::vector<int>(static_cast<std::size_t>(n), -1));
    }
    a.nbClasses = n;
    return a;
}

TEST(AnalysisSummaryText, TheFirstClassificationsLabelIsOnTheMiddleRow) {
    // The middle row is n / 2 + 1 in whole numbers: 1 gives 1, 3 gives 2, 4 gives 3 and 5 gives 3.
    // For an even count it is the lower of the two middle rows.
    for (const auto& [n, ligne] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {4, 3}, {5, 3}}) {
        EnregistreurStyles r;
        redigel::creationrapport(resume(n), r);
        const auto l = lignesTexte(r.texte());
        const auto p = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("R C D H 1", 0) == 0; });
        ASSERT_NE(p, l.end()) << n;
        // The whole row is compared. For n = 4 it is row 3, with four cells of 1 and the weight
        // 30, which shows that the label sits on the row whose figures follow it.
        EXPECT_EQ(*p, "R C D H 1         " + std::to_string(ligne) + "\t" + [&] {
            std::string cells;
            for (int j = 0; j < n; ++j) cells += "      1\t";
            return cells + "      " + std::to_string(10 * ligne) + "        \t";
        }()) << n;
    }
}

TEST(AnalysisSummaryText, StarredAndMarkedFormsAreLeftOutOfTheFifteenRepresentativeForms) {
    // Of 20 forms, the third, seventh and tenth are excluded below, which leaves 17. The first
    // fifteen of those end at forme18, so an excluded form must not use up one of the fifteen
    // places.
    TAnalyse a = resume(1, 20);
    auto& f = a.classes[0].formes;
    f[2].libelle = " *age_3";
    f[6].libelle = " *sexe_f";
    f[9].marque = true;  // a supplementary word
    EnregistreurStyles r;
    redigel::creationrapport(a, r);
    const std::string t = r.texte();
    const std::string variables = section(t, "VARIABLES DE LA CLASSE N°1", "FORMES REPRESENTATIVES");
    EXPECT_NE(variables.find("\t\t*age_3            \t5   \t\t\t2   \t\t10.00\n"), std::string::npos);
    EXPECT_NE(variables.find("*sexe_f"), std::string::npos);
    EXPECT_EQ(variables.find("forme"), std::string::npos);
    const std::string formes = section(t, "FORMES REPRESENTATIVES DE LA CLASSE N°1", "\x01");
    std::vector<std::string> vues;
    for (const std::string& l : lignesTexte(formes)) {
        const std::size_t p = l.find("forme");
        // The form is padded with blanks, so the name ends at the first blank after it.
        if (p != std::string::npos) vues.push_back(l.substr(p, l.find(' ', p) - p));
    }
    std::vector<std::string> attendues;
    for (int i : {1, 2, 4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}) attendues.push_back("forme" + std::to_string(i));
    EXPECT_EQ(vues, attendues);
    // One form line: khi2 and count to the right in 10, the form padded to 18.
    EXPECT_NE(formes.find("\t     10.00\t         2\t\tforme1            \t \n"), std::string::npos);
}

TEST(AnalysisSummaryText, SectionsWithoutTheirFilesAreLeftOut) {
    TAnalyse a = resume(2);
    a.profilsLus = false;
    a.croisementLu = false;
    a.classes.clear();
    EnregistreurStyles r;
    redigel::creationrapport(a, r);
    const std::string t = r.texte();
    EXPECT_NE(t.find("RAPPORT D'ANALYSE"), std::string::npos);
    for (const char* absent : {"LISTE DES CATEGORIES", "CROISEMENT", "CLASSE N°"})
        EXPECT_EQ(t.find(absent), std::string::npos) << absent;
    // A missing figure: the label with nothing after it.
    EXPECT_NE(t.find("Nombre de hapax\t\t\t\t\t\t\n"), std::string::npos);

    // Keys are written with their state.
    a.clesLues = true;
    // The third field is the state: '1' is written "Analysée", '0' "Eliminée" and '2'
    // "Supplémentaire". The literal is split before "es" because a hexadecimal escape takes every
    // hex digit that follows, and "e" is one.
    a.cles = {{" Noms communs", 'N', '1'}, {"Formes \xE9limin\xE9" "es", 'Z', '0'}, {"Autres", 'K', '2'}};
    redigel::creationrapport(a, r);
    const std::string k = r.texte();
    // The label is padded to 60 characters: 13 of its own, the leading blank included, and 47
    // blanks.
    EXPECT_NE(k.find(" Noms communs" + std::string(47, ' ') + "\tAnalysée\n"), std::string::npos);
    EXPECT_NE(k.find("Formes éliminées"), std::string::npos);
    EXPECT_EQ(morceau(r, "Analysée")->style.couleur, Couleur::Rouge);
    EXPECT_EQ(morceau(r, "Eliminée")->style.couleur, Couleur::Noir);
    EXPECT_EQ(morceau(r, "Supplémentaire")->style.couleur, Couleur::Bleu);
    EXPECT_EQ(morceau(r, "Noms communs")->style.police, "Courier New");
    // The same recorder served for both summaries, and each call clears it once.
    EXPECT_EQ(r.effacements, 2);
}

TEST(AnalysisSummaryText, AssociatedFormsOneALine) {
    TAnalyse a = resume(1, 2);
    // The list is cut at its commas: the leading colon and the closing semicolon go, and the
    // second form is set on a line of its own behind tabs.
    a.classes[0].formes[0].formesAssociees = " : premier(2), second(3);";
    EnregistreurStyles r;
    redigel::creationrapport(a, r);
    const std::string t = r.texte();
    EXPECT_NE(t.find("forme1            \t premier(2)\n\t\t\t\t\t\t\t\t\t second(3) \n"), std::string::npos);
    EXPECT_NE(t.find("forme2            \t \n"), std::string::npos);
    EXPECT_EQ(morceau(r, "premier(2)")->style.couleur, Couleur::Gris);
}

TEST(AnalysisSummaryText, LineBreakingOfAUnitsText) {
    // Blanks fall at indexes 4, 9, 14 and so on, so the 80th character, index 79, is a blank, and
    // 79 characters end on a letter.
    auto mots = [](std::size_t n) {  // n characters: words of 4 letters and a blank
        std::string s;
        while (s.size() < n) s += s.size() % 5 == 4 ? ' ' : 'a';
        return s;
    };
    struct Cas {
        std::string texte;
        std::string attendu;
    };
    const std::string a79 = mots(79);
    // The 200 characters come out as 79, 80 and 41. The blank at index 79 opens the second line
    // and counts in its length, so the next break comes at the blank at index 159.
    const std::string a200 = mots(200);
    // One word longer than the limit: with no blank to break at, it is not cut.
    const std::string sansBlanc(100, 'x');
    const Cas cas[] = {
        // At most 79 characters: no break.
        {"\t" + a79 + "\n\n", "\t" + a79 + "\n\n"},
        // Breaks in front of the first blank at or after the 80th character.
        {"\t" + a200 + "\n\n", "\t" + a200.substr(0, 79) + "\n\t\t\t" + a200.substr(79, 80) + "\n\t\t\t" +
                                   a200.substr(159) + "\n\n"},
        // A break that falls at the very end is removed again.
        {"\t" + sansBlanc + "\n\n", "\t" + sansBlanc + "\n\n"},
    };
    for (const Cas& c : cas) EXPECT_EQ(redigel::couperLignes(c.texte), c.attendu) << c.texte.size();
}

TEST(AnalysisSummaryText, MarkedWordsInBlueBold) {
    EnregistreurStyles r;
    redigel::ecrireMotsMarques("#debut du texte et #milieu puis #fin\n\n", r);
    ASSERT_EQ(r.morceaux.size(), 4u);
    EXPECT_EQ(r.morceaux[0].texte, "debut ");
    EXPECT_EQ(r.morceaux[0].style.couleur, Couleur::Bleu);
    EXPECT_TRUE(r.morceaux[0].style.gras);
    EXPECT_EQ(r.morceaux[1].texte, "du texte et ");
    EXPECT_EQ(r.morceaux[1].style.couleur, Couleur::Noir);
    EXPECT_FALSE(r.morceaux[1].style.gras);
    EXPECT_EQ(r.morceaux[2].texte, "milieu ");
    // A marked word at the very end, followed by no blank, is ordinary text.
    EXPECT_EQ(r.morceaux[3].texte, "puis fin\n\n");
    EXPECT_EQ(r.morceaux[3].style.couleur, Couleur::Noir);
    // Accented letters of the files' code page reach the sink as UTF-8.
    EnregistreurStyles e;
    // The closing blank is needed for the word to count as marked; the "#" itself is not written.
    redigel::ecrireMotsMarques("#\xE9t\xE9 ", e);
    EXPECT_EQ(e.texte(), "été ");
}

}  // namespace
