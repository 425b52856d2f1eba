// The factor-map data: the listing "C3_AFC." of real analyses (the CTest
// fixture), listings that Tvr_C3 writes here on small tables (three classes
// without starred words, fifteen classes whose rows take two lines), the
// failures of a listing, the khi2 from the class profiles, and the class
// envelopes.
#include "rirazuz/core/afc_data.h"
#include "rirazuz/core/afc_envelope.h"
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/core/text_lines.h"

#include "stages/c/c3/tests/c3_fixtures.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rirazuz;

std::string listingReel(const std::string& id) {
    return resultats::corpusFixture() + "&&_0/C3_AFC." + id;
}

const FormeAfc* forme(const DonneesAfc& d, std::string_view libelle) {
    for (const FormeAfc& f : d.listeFormes)
        if (std::string_view(f.libelle).substr(0, libelle.size()) == libelle) return &f;
    return nullptr;
}

// ---------------------------------------------------------------- real listings

TEST(AfcListing, RealDoubleClassification) {
    const LectureAfc r = LireAfc(listingReel("121"), 7);
    ASSERT_EQ(r.etat, EtatAfc::Ok) << r.erreur;
    const DonneesAfc& d = r.donnees;
    EXPECT_EQ(d.nbLignesAnalysees, 316);
    EXPECT_EQ(d.nbFormes, 448);
    EXPECT_EQ(d.nbColonnes, 7);
    EXPECT_EQ(d.nbAxes, 6);
    ASSERT_EQ(d.listeFormes.size(), 448u);
    ASSERT_EQ(d.classesAfc.size(), 7u);
    ASSERT_EQ(d.valeursPropres.size(), 6u);
    EXPECT_FLOAT_EQ(d.valeursPropres[0].valeur, 0.37521900f);
    EXPECT_FLOAT_EQ(d.valeursPropres[0].pourcentage, 25.64417f);
    EXPECT_FLOAT_EQ(d.valeursPropres[5].pourcentage, 10.47326f);

    const FormeAfc& premier = d.listeFormes.front();
    EXPECT_EQ(premier.libelle, "construction+     ");
    EXPECT_EQ(premier.numero, 0);
    EXPECT_EQ(premier.categorie, 1);
    EXPECT_EQ(premier.statut, StatutForme::Analyse);
    EXPECT_EQ(premier.effectifs, (std::vector<int>{14, 1, 4, 0, 0, 1, 0}));
    EXPECT_EQ(premier.coordonnees, (std::vector<float>{0.021f, -0.128f, -0.419f, -0.618f, 1.082f, 1.037f}));
    EXPECT_EQ(premier.correlations,
              (std::vector<float>{0.013f, -0.076f, -0.249f, -0.368f, 0.644f, 0.618f}));

    const FormeAfc& dernier = d.listeFormes.back();
    EXPECT_EQ(dernier.libelle, "*doc_reference     ");
    EXPECT_EQ(dernier.numero, 447);
    EXPECT_EQ(dernier.categorie, -1);
    EXPECT_EQ(dernier.statut, StatutForme::Etoile);
    EXPECT_FLOAT_EQ(dernier.coordonnees[0], 1.840f);
    EXPECT_EQ(dernier.effectifs, (std::vector<int>{3, 0, 2, 46, 0, 6, 0}));

    // A supplementary form (digit 7: a tool word with a class code).
    const FormeAfc* pouvoir = forme(d, "pouvoir");
    ASSERT_NE(pouvoir, nullptr);
    EXPECT_EQ(pouvoir->statut, StatutForme::Supplementaire);
    EXPECT_EQ(pouvoir->categorie, 2);

    EXPECT_EQ(d.classesAfc[3].libelle, "#04");
    EXPECT_EQ(d.classesAfc[3].classe, 4);
    EXPECT_FLOAT_EQ(d.classesAfc[3].coordonnees[0], 1.471f);
    EXPECT_FLOAT_EQ(d.classesAfc[3].correlations[0], 0.957f);

    // The extremes per axis start at 0 and take every point for the
    // coordinates.
    ASSERT_EQ(d.maxCoordonnees.size(), 6u);
    float max1 = 0, min1 = 0;
    for (const FormeAfc& f : d.listeFormes) max1 = std::max(max1, f.coordonnees[0]), min1 = std::min(min1, f.coordonnees[0]);
    EXPECT_EQ(d.maxCoordonnees[0], max1);
    EXPECT_EQ(d.minCoordonnees[0], min1);
    EXPECT_GE(d.maxCoordonnees[0], 2.402f);
    // Contributions: analysed forms only.
    float maxContr = 0;
    for (const FormeAfc& f : d.listeFormes)
        if (f.statut == StatutForme::Analyse) maxContr = std::max(maxContr, f.contributions[0]);
    EXPECT_EQ(d.maxContributions[0], maxContr);
}

TEST(AfcListing, RealSimpleClassificationAndCrossSort) {
    struct Case {
        const char* id;
        int classes, colonnes, axes;
    };
    for (const Case c : {Case{"111", 4, 4, 3}, Case{"$doc_", 5, 5, 4}}) {
        SCOPED_TRACE(c.id);
        const LectureAfc r = LireAfc(listingReel(c.id), c.classes);
        ASSERT_EQ(r.etat, EtatAfc::Ok) << r.erreur;
        EXPECT_EQ(r.donnees.nbColonnes, c.colonnes);
        EXPECT_EQ(r.donnees.nbAxes, c.axes);
        EXPECT_EQ(r.donnees.valeursPropres.size(), static_cast<std::size_t>(c.colonnes - 1));
        EXPECT_EQ(r.donnees.listeFormes.size(), static_cast<std::size_t>(r.donnees.nbFormes));
        for (const FormeAfc& f : r.donnees.listeFormes) {
            EXPECT_EQ(f.coordonnees.size(), static_cast<std::size_t>(c.axes));
            EXPECT_EQ(f.effectifs.size(), static_cast<std::size_t>(c.classes));
            EXPECT_GE(f.categorie, -1);
            EXPECT_LE(f.categorie, c.classes);
        }
    }
}

TEST(AfcListing, KhiTwoFromTheRealProfiles) {
    const std::string res = resultats::corpusFixture() + "&&_0/";
    LectureAfc r = LireAfc(res + "C3_AFC.121", 7);
    ASSERT_EQ(r.etat, EtatAfc::Ok);
    const ChargementProfils p = ChargerProfilsClasses(res + "C2_PROFp.121");
    ASSERT_EQ(p.etat, EtatProfils::Ok);
    ChargerKhi2Afc(r.donnees, *p.classes);
    // Each point takes the khi2 of the first profile row of its form.
    int trouves = 0;
    for (const FormeAfc& f : r.donnees.listeFormes) {
        if (f.statut == StatutForme::Etoile) {
            EXPECT_EQ(f.khi2, 0.0f) << f.libelle;
            continue;
        }
        const M* premier = nullptr;
        for (const Cl& c : p.classes->classes) {
            for (const M& m : c.formes)
                if (m.forme.substr(1, 16) == f.libelle.substr(0, 16)) {
                    premier = &m;
                    break;
                }
            if (premier) break;
        }
        if (!premier) {
            EXPECT_EQ(f.khi2, 0.0f);
            continue;
        }
        ++trouves;
        EXPECT_FLOAT_EQ(f.khi2, *lireReel(premier->khi2)) << f.libelle;
    }
    EXPECT_GT(trouves, 100);
}

// ---------------------------------------------------------------- listings of Tvr_C3

// Runs the stage on the standard table of `classes` classes, with or
// without its starred words; the listing's bytes.
std::string listingC3(int classes, bool etoiles) {
    c3test::C3Box box;
    std::vector<c3test::Word> mots = c3test::standard_words(classes);
    if (!etoiles) std::erase_if(mots, [](const c3test::Word& w) { return w.type == 's'; });
    box.write_rprof(std::vector<int>(static_cast<std::size_t>(classes), 40));
    box.write_dicb(mots);
    box.write_trace(classes, 40 * classes);
    EXPECT_EQ(box.run(), 0) << box.console();
    return box.box.read_file(box.listing_name());
}

TEST(AfcListing, ListingsOfTheStage) {
    struct Case {
        int classes;
        bool etoiles;
    };
    for (const Case c : {Case{3, false}, Case{3, true}, Case{15, true}, Case{15, false}}) {
        SCOPED_TRACE(testing::Message() << c.classes << " classes, starred " << c.etoiles);
        const std::string octets = listingC3(c.classes, c.etoiles);
        ASSERT_FALSE(octets.empty());
        EXPECT_EQ(octets.find("Correction des profils") != std::string::npos, c.etoiles);
        const LectureAfc r = LireAfcTexte(octets, c.classes);
        ASSERT_EQ(r.etat, EtatAfc::Ok) << r.erreur;
        const DonneesAfc& d = r.donnees;
        EXPECT_EQ(d.nbColonnes, c.classes);
        EXPECT_EQ(d.nbAxes, std::min(c.classes - 1, 6));
        ASSERT_EQ(d.listeFormes.size(), static_cast<std::size_t>(d.nbFormes));
        // Eight words per class marked with it, then five without class,
        // four tool words and the starred words.
        const std::size_t attendus = 8u * static_cast<std::size_t>(c.classes) + 9u + (c.etoiles ? 3u : 0u);
        EXPECT_EQ(d.listeFormes.size(), attendus);
        for (int k = 1; k <= c.classes; ++k) {
            const std::string mot = "mot" + std::string(1, c3test::class_code(k)) + "0";
            const FormeAfc* f = forme(d, mot);
            ASSERT_NE(f, nullptr) << mot;
            EXPECT_EQ(f->categorie, k);
            EXPECT_EQ(f->statut, StatutForme::Analyse);
            ASSERT_EQ(f->effectifs.size(), static_cast<std::size_t>(c.classes));
            // Counts of 12 or more in its own class, below 4 elsewhere: the
            // counts of the second line of a row land in their classes.
            for (int j = 1; j <= c.classes; ++j)
                EXPECT_EQ(f->effectifs[static_cast<std::size_t>(j - 1)] >= 12, j == k) << mot << " class " << j;
        }
        const FormeAfc* commun = forme(d, "commun0");
        ASSERT_NE(commun, nullptr);
        EXPECT_EQ(commun->categorie, 0);
        if (c.etoiles) {
            const FormeAfc* e = forme(d, "*var_1");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->categorie, -1);
            EXPECT_EQ(e->libelle.size(), 19u);
        }
        for (const FormeAfc& f : d.listeFormes) {
            EXPECT_EQ(f.coordonnees.size(), static_cast<std::size_t>(d.nbAxes));
            EXPECT_EQ(f.contributions.size(), static_cast<std::size_t>(d.nbAxes));
        }
    }
}

// A longer results folder makes the title take three lines: the structure
// is found all the same.
TEST(AfcListing, TitleOfThreeLines) {
    const std::string octets = listingC3(3, true);
    const std::size_t fin = octets.find("\r\n");
    const std::string long_ = octets.substr(0, fin) + "\r\n suite du dossier/C2_DICB.121" + octets.substr(fin);
    const LectureAfc a = LireAfcTexte(octets, 3), b = LireAfcTexte(long_, 3);
    ASSERT_EQ(b.etat, EtatAfc::Ok) << b.erreur;
    ASSERT_EQ(a.donnees.listeFormes.size(), b.donnees.listeFormes.size());
    for (std::size_t i = 0; i < a.donnees.listeFormes.size(); ++i) {
        EXPECT_EQ(a.donnees.listeFormes[i].libelle, b.donnees.listeFormes[i].libelle);
        EXPECT_EQ(a.donnees.listeFormes[i].coordonnees, b.donnees.listeFormes[i].coordonnees);
    }
}

// ---------------------------------------------------------------- failures

// The first `ancien` of the listing replaced by `nouveau` of the same length.
std::string remplacer(std::string octets, std::string_view ancien, std::string_view nouveau) {
    EXPECT_EQ(ancien.size(), nouveau.size());
    const std::size_t p = octets.find(ancien);
    EXPECT_NE(p, std::string::npos) << ancien;
    return octets.replace(p, ancien.size(), nouveau);
}

// "ligne N" of the first line holding `texte`: the listing's head holds the
// corpus path, so its line numbers follow the folder the tests run in.
std::string ligneDe(const std::string& octets, std::string_view texte) {
    const std::size_t p = octets.find(texte);
    return "ligne " + std::to_string(std::count(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(p), '\n') + 1);
}

TEST(AfcListing, Failures) {
    const std::string reel = *readBytes(listingReel("121"));
    // A value of eight characters keeps its sign.
    {
        const std::string t = remplacer(reel, " #04                    1.471", " #04                 -100.000");
        const LectureAfc r = LireAfcTexte(t, 7);
        ASSERT_EQ(r.etat, EtatAfc::Ok) << r.erreur;
        EXPECT_FLOAT_EQ(r.donnees.classesAfc[3].coordonnees[0], -100.0f);
    }
    // An overflowed field: the reading stops and says where.
    {
        const std::string t = remplacer(reel, " A9_charte+             0.050", " A9_charte+          ********");
        const LectureAfc r = LireAfcTexte(t, 7);
        EXPECT_EQ(r.etat, EtatAfc::Illisible);
        EXPECT_NE(r.erreur.find(ligneDe(reel, " A9_charte+             0.050")), std::string::npos) << r.erreur;
    }
    EXPECT_EQ(LireAfc(listingReel("absent"), 7).etat, EtatAfc::Absent);
}

// What the maps show is read: the points' values, the eigenvalues of the
// factors kept, the points' counts in the treatment's classes. The rest is
// not: the values of the columns (kept, shown nowhere), the quality that
// ends a row of cosines, the eigenvalues of the factors not kept. A field
// of asterisks there (a figure wider than its field) or any other text
// leaves the map whole, with the same points.
TEST(AfcListing, FiguresTheMapsDoNotShowAreNotRead) {
    const std::string reel = listingC3(15, true);
    const LectureAfc entier = LireAfcTexte(reel, 15);
    ASSERT_EQ(entier.etat, EtatAfc::Ok) << entier.erreur;
    ASSERT_EQ(entier.donnees.nbAxes, 6);
    ASSERT_GT(entier.donnees.valeursPropres.size(), 7u);
    // The line of the n-th table titled `titre` that begins with `libelle`,
    // and the column of its value of factor `a` (from 1; 7 for the quality).
    auto champ = [&](std::string_view titre, std::string_view libelle, int a) {
        const std::size_t t = reel.find(titre);
        EXPECT_NE(t, std::string::npos) << titre;
        const std::size_t l = reel.find(libelle, t);
        EXPECT_NE(l, std::string::npos) << libelle;
        return l + 21 + 8 * static_cast<std::size_t>(a - 1);  // the label from column 1, the field from 22 + 8 (a - 1)
    };
    auto ecraser = [&](std::size_t debut, std::size_t n, char par) {
        std::string t = reel;
        for (std::size_t k = 0; k < n; ++k) t[debut + k] = par;
        return t;
    };
    // The seventh eigenvalue row: factor 7, beyond the six kept.
    const std::size_t septieme = reel.find(" *   7 *");
    ASSERT_NE(septieme, std::string::npos);
    struct Cas {
        const char* nom;
        std::string octets;
    };
    const Cas cas[] = {
        {"a coordinate of a column", ecraser(champ(" Tableau des coordonnees des colonnes", " #02", 1), 8, '*')},
        {"a cosine of a column", ecraser(champ(" Tableau des correlations des colonnes", " #15", 6), 8, '*')},
        {"the quality of a column", ecraser(champ(" Tableau des correlations des colonnes", " #01", 7), 8, 'x')},
        {"a contribution of a column", ecraser(champ(" Tableau des contributions des colonnes", " #03", 2), 8, '*')},
        {"the quality of a starred row", ecraser(champ(" Tableau des correlations des lignes", " *var_1", 7), 8, '*')},
        {"the quality of a word", ecraser(champ(" Tableau des correlations des lignes", " A9_motA0", 7), 8, '*')},
        {"the eigenvalue of a factor not kept", ecraser(septieme + 9, 13, '*')},
        {"the share of a factor not kept", ecraser(septieme + 25, 11, 'x')},
    };
    for (const Cas& c : cas) {
        ASSERT_NE(c.octets, reel) << c.nom;
        const LectureAfc r = LireAfcTexte(c.octets, 15);
        ASSERT_EQ(r.etat, EtatAfc::Ok) << c.nom << ": " << r.erreur;
        const DonneesAfc& a = r.donnees;
        const DonneesAfc& b = entier.donnees;
        ASSERT_EQ(a.listeFormes.size(), b.listeFormes.size()) << c.nom;
        for (std::size_t i = 0; i < a.listeFormes.size(); ++i) {
            EXPECT_EQ(a.listeFormes[i].coordonnees, b.listeFormes[i].coordonnees) << c.nom;
            EXPECT_EQ(a.listeFormes[i].correlations, b.listeFormes[i].correlations) << c.nom;
            EXPECT_EQ(a.listeFormes[i].contributions, b.listeFormes[i].contributions) << c.nom;
        }
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(a.valeursPropres[static_cast<std::size_t>(f)].valeur,
                      b.valeursPropres[static_cast<std::size_t>(f)].valeur) << c.nom;
            EXPECT_EQ(a.valeursPropres[static_cast<std::size_t>(f)].pourcentage,
                      b.valeursPropres[static_cast<std::size_t>(f)].pourcentage) << c.nom;
        }
        EXPECT_EQ(a.maxCorrelations, b.maxCorrelations) << c.nom;
    }
    // What the maps show is still refused when it does not read: a cosine
    // of a starred row, an eigenvalue of a factor kept.
    const Cas refuses[] = {
        {"a cosine of a starred row", ecraser(champ(" Tableau des correlations des lignes", " *var_1", 1), 8, '*')},
        {"the eigenvalue of the sixth factor", ecraser(reel.find(" *   6 *") + 9, 13, '*')},
    };
    for (const Cas& c : refuses) {
        const LectureAfc r = LireAfcTexte(c.octets, 15);
        EXPECT_EQ(r.etat, EtatAfc::Illisible) << c.nom;
    }
}

// Classes that share no analysed word: the stage writes every starred row
// in figures, and the map reads each of its cosines within [-1, 1].
TEST(AfcListing, ClassesThatShareNoWord) {
    c3test::C3Box box;
    const std::vector<int> uce = {300, 260, 240, 200};
    std::vector<c3test::Word> mots;
    for (int k = 1; k <= 4; ++k)
        for (int m = 0; m < 6; ++m) {
            c3test::Word w;
            w.klass = c3test::class_code(k);
            w.level = static_cast<char>('9' - m);
            w.word = "mot" + std::string(1, w.klass) + std::to_string(m);
            for (int c = 1; c <= 4; ++c) w.counts.push_back(c == k ? 20 + 7 * m + 3 * k : 0);
            mots.push_back(w);
        }
    for (const auto& [mot, comptes] : {std::pair<std::string, std::vector<int>>{"*enq_1", uce},
                                       {"*grp_1", {151, 129, 121, 99}}}) {
        c3test::Word w;
        w.type = 's';
        w.word = mot;
        w.counts = comptes;
        mots.push_back(w);
    }
    box.write_rprof(uce);
    box.write_dicb(mots);
    box.write_trace(4, 1000);
    ASSERT_EQ(box.run(), 0) << box.console();
    const LectureAfc r = LireAfcTexte(box.box.read_file(box.listing_name()), 4);
    ASSERT_EQ(r.etat, EtatAfc::Ok) << r.erreur;
    const FormeAfc* tous = forme(r.donnees, "*enq_1");
    ASSERT_NE(tous, nullptr);
    EXPECT_EQ(tous->statut, StatutForme::Etoile);
    for (float v : tous->correlations) EXPECT_EQ(v, 0.0f);
    for (float v : tous->coordonnees) EXPECT_EQ(v, 0.0f);
    for (const FormeAfc& f : r.donnees.listeFormes)
        for (float v : f.correlations) EXPECT_LE(std::fabs(v), 1.0005f) << f.libelle;
}

// The listing that the stage stops after its weight control when fewer
// than three columns are left: counts and points, no factor.
TEST(AfcListing, StoppedBeforeTheFactors) {
    const std::string reel = *readBytes(listingReel("121"));
    std::string t = reel.substr(0, reel.find(" Poids, inerties"));
    const std::size_t p = t.find("\n", t.find(" Nombre de colonnes           :"));
    ASSERT_NE(p, std::string::npos);
    t[p - 2] = '2';  // "...:          7\r\n" becomes 2 columns
    const LectureAfc r = LireAfcTexte(t, 7);
    EXPECT_EQ(r.etat, EtatAfc::SansFacteurs) << r.erreur;
    EXPECT_EQ(r.donnees.nbAxes, 0);
    EXPECT_EQ(r.donnees.listeFormes.size(), 448u);
}

// Listings the stage never writes: each is damaged, and the error says how.
TEST(AfcListing, DamagedListings) {
    const std::string reel = *readBytes(listingReel("121"));
    ASSERT_EQ(LireAfcTexte(reel, 7).etat, EtatAfc::Ok);
    auto sansEntete = [&] {
        std::string t = reel;
        for (std::size_t p; (p = t.find("Nombre de lignes analysees")) != std::string::npos;) t[p] = 'n';
        return t;
    };
    // The last row of a table dropped, the line ends kept.
    auto sansDerniereLigne = [&](std::string_view titre) {
        std::string t = reel;
        std::size_t fin = t.find("\r\n", t.find(titre));
        for (int k = 0; k < 4; ++k) fin = t.find("\r\n", fin + 2);  // to the end of the first row
        for (;;) {
            const std::size_t suivante = t.find("\r\n", fin + 2);
            if (trimBlanks(std::string_view(t).substr(fin + 2, suivante - fin - 2)).empty()) break;
            fin = suivante;
        }
        const std::size_t debut = t.rfind("\r\n", fin - 1);
        return t.erase(debut, fin - debut);
    };
    struct Cas {
        const char* nom;
        std::string octets;
        std::string dit;  // a part of the error
    };
    const Cas cas[] = {
        {"empty", "", "fichier vide"},
        {"cut inside a row", reel.substr(0, reel.size() - 20), "coupé"},
        {"no counts line", sansEntete(), "Nombre de lignes analysees"},
        {"cut after the weight control", reel.substr(0, reel.find(" Poids, inerties")), "valeurs propres absente"},
        {"cut at a line end inside the last table", reel.substr(0, reel.rfind(" *doc_faq")), "nombre de lignes"},
        {"a row less in the coordinates of the columns", sansDerniereLigne(" Tableau des coordonnees des colonnes"),
         "nombre de lignes incorrect : coordonnées des colonnes"},
        {"a label changed in the correlations of the rows",
         remplacer(reel, "A9_charte+             0.050", "A9_chartX+             0.050"),
         "libellé inattendu : corrélations des lignes"},
        {"a label changed in the contributions",
         remplacer(reel, " *doc_reference         0.938", " *doc_refXrence         0.938"), "libellé inattendu"},
        {"an overflowed field", remplacer(reel, " A9_charte+             0.050", " A9_charte+          ********"),
         ligneDe(reel, " A9_charte+             0.050")},
        {"another count of factors", remplacer(reel, " Les   6 premiers", " Les   5 premiers"), "facteurs"},
        {"the tables missing", reel.substr(0, reel.find(" Tableau des coordonnees des colonnes")), "table absente"},
    };
    for (const Cas& c : cas) {
        const LectureAfc r = LireAfcTexte(c.octets, 7);
        EXPECT_EQ(r.etat, EtatAfc::Illisible) << c.nom;
        EXPECT_NE(r.erreur.find(c.dit), std::string::npos) << c.nom << ": " << r.erreur;
    }
}

TEST(AfcListing, ClassCodes) {
    struct Case {
        char code;
        int classes;
        int categorie;
    };
    const Case cases[] = {{'A', 7, 1},   {'Y', 30, 25}, {'Z', 7, 0},   {'Z', 30, 26}, {'a', 30, 27},
                          {'z', 62, 52}, {'0', 62, 53}, {'9', 62, 62}, {'#', 7, 0}};
    for (const Case& c : cases) EXPECT_EQ(categorieDeCode(c.code, c.classes), c.categorie) << c.code;
}

TEST(AfcListing, Reals) {
    EXPECT_EQ(lireReel("  -0.128"), -0.128f);
    EXPECT_EQ(lireReel("-100.000"), -100.0f);
    EXPECT_EQ(lireReel("   12."), 12.0f);
    EXPECT_FALSE(lireReel("********"));
    EXPECT_FALSE(lireReel("   0,5"));
    EXPECT_FALSE(lireReel("    "));
}

// ---------------------------------------------------------------- envelopes

std::vector<PointCourbe> points(std::initializer_list<std::pair<float, float>> xy) {
    std::vector<PointCourbe> v;
    std::uint32_t k = 1;
    for (auto [x, y] : xy) v.push_back({x, y, k++});
    return v;
}

void attendreCercle(const Enveloppe& e, float cx, float cy, float r) {
    ASSERT_EQ(e.points.size(), 80u);
    for (int i = 0; i < 78; ++i) {
        EXPECT_NEAR(std::hypot(e.points[static_cast<std::size_t>(i)].x - cx, e.points[static_cast<std::size_t>(i)].y - cy), r, 1e-4f);
    }
    EXPECT_EQ(e.points[78].x, e.points[0].x);
    EXPECT_EQ(e.points[79].y, e.points[0].y);
    EXPECT_NEAR(e.points[0].x, cx + r, 1e-5f);
    EXPECT_NEAR(e.points[0].y, cy, 1e-5f);
}

TEST(Envelope, CirclesForFewDistinctPoints) {
    const float L = 10;
    {  // one point, or the same point several times
        auto p = points({{1, 2}, {1, 2}, {1, 2}});
        attendreCercle(CalculerEnveloppe(p, 400, L), 1, 2, 0.2f);
    }
    {  // two: around the centre of all the points (duplicates weigh in)
        auto p = points({{0, 0}, {4, 0}, {4, 0}, {4, 0}});
        const Enveloppe e = CalculerEnveloppe(p, 400, L);
        EXPECT_FLOAT_EQ(e.centreX, 3);
        attendreCercle(e, 3, 0, 2 + 0.2f);
    }
    {  // three: the farthest point plus 0.02 L
        auto p = points({{0, 0}, {3, 0}, {0, 3}});
        attendreCercle(CalculerEnveloppe(p, 400, L), 1, 1, std::sqrt(5.0f) + 0.2f);
    }
    {  // four: 0.05 L
        auto p = points({{0, 0}, {2, 0}, {0, 2}, {2, 2}});
        attendreCercle(CalculerEnveloppe(p, 400, L), 1, 1, std::sqrt(2.0f) + 0.5f);
    }
    auto aucun = points({});
    EXPECT_TRUE(CalculerEnveloppe(aucun, 400, L).points.empty());
}

TEST(Envelope, HullOfFivePoints) {
    // The corners of a square and its centre: the hull walks the four
    // corners clockwise from the first left corner, never the centre.
    auto p = points({{1, 1}, {-1, -1}, {-1, 1}, {0, 0}, {1, -1}});
    const Enveloppe e = CalculerEnveloppe(p, 400, 10);
    ASSERT_EQ(e.points.size(), 80u);
    // Links: from (-1,-1) up to (-1,1), then (1,1), (1,-1), back.
    EXPECT_EQ(p[1].mot, 2u);
    EXPECT_EQ(p[2].mot, 0u);
    EXPECT_EQ(p[0].mot, 4u);
    EXPECT_EQ(p[4].mot, 1u);
    EXPECT_EQ(p[3].mot, static_cast<std::uint32_t>(-1));
    // Moved away from the centre by 6.8 / 20 + 1.02 = 1.36, then smoothed:
    // the curve stays inside the enlarged square and outside the square.
    float maxX = 0;
    for (const PointCourbe& q : e.points) {
        EXPECT_LE(std::fabs(q.x), 1.36f + 1e-4f);
        EXPECT_LE(std::fabs(q.y), 1.36f + 1e-4f);
        maxX = std::max(maxX, q.x);
    }
    EXPECT_GT(maxX, 1.0f);
}

TEST(Envelope, PointsOnOneLineEndWithACircle) {
    auto p = points({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 4}});
    const Enveloppe e = CalculerEnveloppe(p, 400, 10);
    ASSERT_EQ(e.points.size(), 80u);
    for (const PointCourbe& q : e.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST(Envelope, FirstOfEqualMinimaStarts) {
    auto p = points({{0, 5}, {0, -5}, {3, 0}, {5, 4}, {5, -4}});
    float dx = 0, dy = 1;
    EXPECT_EQ(PointSuivantEnveloppe(p, 0, dx, dy), 3);  // from (0,5) the smallest turn is (5,4)
    CalculerEnveloppe(p, 400, 10);
    EXPECT_NE(p[0].mot, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(p[1].mot, 0u);  // the walk ends by (0,-5) going up to (0,5)
    EXPECT_EQ(p[2].mot, static_cast<std::uint32_t>(-1));
}

TEST(Envelope, Helpers) {
    const auto d = PointsDistincts(points({{1, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}, {4, 1}, {5, 1}, {6, 1}}), 5);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[4].x, 5);
    const auto c = CercleEnveloppe({0, 0, 0}, 1);
    EXPECT_NEAR(c[1].x, std::cos(0.0805536583f), 1e-6f);
    EXPECT_FLOAT_EQ(DistancePoints({0, 0, 0}, {3, 4, 0}), 5);
}

}  // namespace
