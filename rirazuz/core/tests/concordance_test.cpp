// The dictionaries and the concordance engine, on small texts that show one
// case each and on the result folders of a real analysis.
#include "rirazuz/core/concordance.h"
#include "rirazuz/core/class_tables.h"
#include "rirazuz/core/dictionaries.h"
#include "rirazuz/core/text_lines.h"
#include "tests/support/viewer_results.h"

#include "corpus/corpus_loader.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

using namespace rirazuz;

namespace rirazuz {
void PrintTo(const Segment& s, std::ostream* os) {
    *os << "{\"" << s.texte << "\", " << static_cast<int>(s.couleur) << (s.gras ? ", gras" : "") << "}";
}
}  // namespace rirazuz

namespace {

std::string ecrire(const tvr::testing::TempFolder& tmp, const std::string& nom, const std::string& octets) {
    const std::string chemin = tmp.path(nom);
    std::ofstream(chemin, std::ios::binary) << octets;
    return chemin;
}

std::vector<std::string> formesCompletes(const std::vector<EntreeDictionnaire>& l) {
    std::vector<std::string> r;
    for (const auto& e : l) r.push_back(e.formeComplete);
    return r;
}

}  // namespace

// ------------------------------------------------------------ keys and labels

TEST(Dictionnaires, ClesDuFichierReelEtLibelles) {
    const std::string corpus = resultats::corpusFixture();
    const auto cles = LireCles(corpus + "tvr_cle");  // found whatever its case
    ASSERT_TRUE(cles);
    ASSERT_FALSE(cles->empty());
    EXPECT_EQ(cles->front().code, ' ');
    EXPECT_EQ(cles->front().libelle, " Formes non reconnues");
    // The remark in parentheses goes, the blank before it stays.
    EXPECT_EQ(LibelleCategorie(*cles, ' ', 'E'), " Verbes auxiliaires ");
    EXPECT_EQ(LibelleCategorie(*cles, 'a', 'N'), " Noms communs");
    EXPECT_EQ(LibelleCategorie(*cles, 'r', 'd'), " D\xe9terminants et pronoms ind\xe9" "finis");
}

TEST(Dictionnaires, RegleDesLibelles) {
    // A later line of a letter wins; the list ends at "$" or at the end of
    // the file.
    const auto cles = lireClesTexte("A 1 Premier\r\nB 2 Bleu (couleur) ciel\r\nA 3 Second\r\n$\r\nC 1 Apres\r\n");
    const auto sansDollar = lireClesTexte("A 1 Seul\nB 2 Autre");
    EXPECT_EQ(sansDollar.size(), 2u);
    struct Cas {
        char type, cat;
        const char* libelle;
    };
    const Cas cas[] = {
        {' ', 'A', " Second"},
        {'a', 'B', " Bleu  ciel"},
        {'r', 'A', " Second"},
        {' ', 'C', " Categorie non repertoriee"},
        {'s', 'A', " Mots \xe9toiles"},
        {'z', ' ', " Ponctuations"},
        {'z', 'Z', " Articles"},
        {'z', 'A', " Categorie non repertoriee"},
        {'x', 'A', " Categorie non repertoriee"},
    };
    for (const Cas& c : cas) EXPECT_EQ(LibelleCategorie(cles, c.type, c.cat), c.libelle) << c.type << c.cat;
}

// ---------------------------------------------------------------- dictionaries

TEST(Dictionnaires, LignesReellesDesFormesCompletesEtReduites) {
    const std::string corpus = resultats::corpusFixture();
    const auto cles = LireCles(corpus + "Tvr_cle");
    ASSERT_TRUE(cles);
    const auto a2 = LireFormesCompletes(corpus + "a2_dico", *cles);
    ASSERT_TRUE(a2);
    const auto octets = readBytes(corpus + "A2_DICO");
    EXPECT_EQ(a2->size(), splitLines(*octets).size());
    // " 1342    6    d aucun               aucun "
    const EntreeDictionnaire& e = a2->front();
    EXPECT_EQ(e.effectif, "    6");
    EXPECT_EQ(e.type, ' ');
    EXPECT_EQ(e.categorie, 'd');
    EXPECT_EQ(e.formeReduite, "aucun");
    EXPECT_EQ(e.formeComplete, "aucun");
    EXPECT_EQ(e.libelleCategorie, LibelleCategorie(*cles, ' ', 'd'));
    int etoiles = 0, outils = 0;
    for (const auto& x : *a2) {
        if (x.type == 's') {
            ++etoiles;
            EXPECT_EQ(x.formeComplete[0], '*');
            EXPECT_EQ(x.libelleCategorie, " Mots \xe9toiles");
        }
        if (!x.motPlein()) ++outils;
    }
    EXPECT_GT(etoiles, 0);
    EXPECT_GT(outils, 0);

    const auto a3 = LireFormesReduites(corpus + "a3_dicb", *cles);
    ASSERT_TRUE(a3);
    // "  32   1    A acceptable+"
    EXPECT_EQ(a3->front().effectif, "   1");
    EXPECT_EQ(a3->front().type, ' ');
    EXPECT_EQ(a3->front().categorie, 'A');
    EXPECT_EQ(a3->front().formeReduite, "acceptable+");
    EXPECT_EQ(a3->front().libelleCategorie, " Adjectifs");
}

// The real dictionaries damaged as a file is damaged: each number is on
// one line, so a line lost or doubled, or a file cut at a line end, is
// named, and a doubled line is shown once.
TEST(Dictionnaires, LignesPerduesOuDoublees) {
    const std::string corpus = resultats::corpusFixture();
    const std::string a2 = *readBytes(corpus + "A2_DICO");
    const std::string a3 = *readBytes(corpus + "A3_DICB");
    auto sansLigne = [](const std::string& t, std::size_t n) {
        std::size_t d = 0;
        for (std::size_t k = 0; k < n; ++k) d = t.find('\n', d) + 1;
        return t.substr(0, d) + t.substr(t.find('\n', d) + 1);
    };
    auto doublee = [](const std::string& t, std::size_t n) {
        std::size_t d = 0;
        for (std::size_t k = 0; k < n; ++k) d = t.find('\n', d) + 1;
        return t.substr(0, t.find('\n', d) + 1) + t.substr(d);
    };
    auto moitie = [](const std::string& t) { return t.substr(0, t.find('\n', t.size() / 2) + 1); };
    struct Cas {
        const char* nom;
        bool reduites;
        std::string octets;
        const char* dit;
        long long lignes;  // the lines shown; -1: not checked
    };
    const Cas cas[] = {
        {"forms whole", false, a2, "", 3439},
        {"forms without a line", false, sansLigne(a2, 100), "1 forme manquante dans la suite des num", 3438},
        {"forms with a line doubled", false, doublee(a2, 100), "ligne 102 : num", 3439},
        {"forms cut at half", false, moitie(a2), "formes manquantes", -1},
        {"reduced forms whole", true, a3, "", 2328},
        {"reduced forms without a line", true, sansLigne(a3, 5), "1 forme manquante", 2327},
        {"reduced forms with a line doubled", true, doublee(a3, 5), "en double", 2328},
        {"reduced forms cut at half", true, moitie(a3), "formes manquantes", -1},
    };
    const std::vector<CleCategorie> cles;
    for (const Cas& c : cas) {
        std::string defaut;
        const auto lues = c.reduites ? lireFormesReduitesTexte(c.octets, cles, &defaut)
                                     : lireFormesCompletesTexte(c.octets, cles, &defaut);
        if (*c.dit == 0) {
            EXPECT_EQ(defaut, "") << c.nom;
        } else {
            EXPECT_NE(defaut.find(c.dit), std::string::npos) << c.nom << ": " << defaut;
        }
        if (c.lignes >= 0) {
            EXPECT_EQ(static_cast<long long>(lues.size()), c.lignes) << c.nom;
        }
    }
}

TEST(Dictionnaires, UneFormeReduiteDeVingtCaracteresEstGardeeEntiere) {
    const auto a2 = lireFormesCompletesTexte("    1    3a     abcdefghijklmnopqrstabcdefghijklmnopqrstuvw \r\n", {});
    ASSERT_EQ(a2.size(), 1u);
    EXPECT_EQ(a2[0].formeReduite, "abcdefghijklmnopqrst");
    EXPECT_EQ(a2[0].formeComplete, "abcdefghijklmnopqrstuvw");
    const auto a3 = lireFormesReduitesTexte("   1   2a   A abcdefghijklmnopqrs\n", {});
    EXPECT_EQ(a3[0].formeReduite, "abcdefghijklmnopqrs");
}

TEST(Dictionnaires, CellulesDesGrilles) {
    EXPECT_EQ(celluleTexte("chat"), "     chat");
    EXPECT_EQ(celluleEffectif("   12"), "     " "      12");
    EXPECT_EQ(celluleEffectif("12345"), "     12345");
}

TEST(Dictionnaires, TrisEtLeurRenversement) {
    std::vector<EntreeDictionnaire> l;
    auto ajouter = [&](const char* f, const char* n) {
        EntreeDictionnaire e;
        e.formeComplete = f;
        e.effectif = n;
        l.push_back(e);
    };
    ajouter("maison", "   12");
    ajouter("Zorro", "    9");
    ajouter("\xe9t\xe9", "   12");
    ajouter("mais", "    9");
    TrierDictionnaire(l, ColonneDictionnaire::FormeComplete, true);
    // Bytes as unsigned: capitals first, accented letters last.
    EXPECT_EQ(formesCompletes(l), (std::vector<std::string>{"Zorro", "mais", "maison", "\xe9t\xe9"}));
    TrierDictionnaire(l, ColonneDictionnaire::FormeComplete, false);
    EXPECT_EQ(formesCompletes(l), (std::vector<std::string>{"\xe9t\xe9", "maison", "mais", "Zorro"}));
    // By count, descending: 12 before 9, equal counts reversed at each sort.
    TrierDictionnaire(l, ColonneDictionnaire::Effectif, false);
    EXPECT_EQ(formesCompletes(l), (std::vector<std::string>{"maison", "\xe9t\xe9", "Zorro", "mais"}));
    TrierDictionnaire(l, ColonneDictionnaire::Effectif, true);
    EXPECT_EQ(formesCompletes(l), (std::vector<std::string>{"mais", "Zorro", "\xe9t\xe9", "maison"}));
}

TEST(Dictionnaires, RechercheALaFrappe) {
    std::vector<EntreeDictionnaire> l(4);
    const char* formes[] = {"lait", "mais", "maison", "zen"};
    for (int i = 0; i < 4; ++i) l[i].formeComplete = formes[i];
    struct Cas {
        const char* tape;
        int rang;
    };
    const Cas cas[] = {{"", 0}, {"m", 1}, {"mais", 1}, {"maiso", 2}, {"maz", 3}, {"zzz", 3}, {"a", 0}};
    for (const Cas& c : cas) EXPECT_EQ(rangRecherche(l, ColonneDictionnaire::FormeComplete, c.tape), c.rang) << c.tape;
    EXPECT_EQ(rangRecherche({}, ColonneDictionnaire::FormeComplete, "a"), -1);
}

// ----------------------------------------------------------- whole-word search

TEST(Concordance, MotEntier) {
    struct Cas {
        const char* texte;
        const char* forme;
        std::vector<std::size_t> positions;
    };
    const Cas cas[] = {
        {" le chat dort", "chat", {4}},
        {" les chats dorment", "chat", {}},
        {" un #chat noir", "chat", {5}},
        {" chat, chat. chat", "chat", {1, 7, 13}},
        {" d' un", "d'", {1}},
        {" l'homme", "homme", {3}},
        {" en-principe", "en", {}},
        {" en-principe", "en-principe", {1}},
        {" Chat", "chat", {}},
        {" caf\xe9 noir", "caf", {}},
        {"chat", "chat", {0}},
        {" chat", "", {}},
        // Punctuation is found wherever it stands, glued to a word or not;
        // its word side still needs a boundary.
        {" chat, chien,chat.", ",", {5, 12}},
        {" fin?", "?", {4}},
        {" l'homme", "l'", {1}},
        {" ol'homme", "l'", {}},
        {" (voir)", "(", {1}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(occurrencesMotEntier(c.texte, c.forme), c.positions) << c.texte << " / " << c.forme;
        EXPECT_EQ(contientMotEntier(c.texte, c.forme), !c.positions.empty()) << c.texte << " / " << c.forme;
    }
    EXPECT_EQ(sansDieses(" un #chat #noir"), " un chat noir");
}

// ------------------------------------------------- search over the loaded corpus

namespace {

const char* const kDico =
    "    1    4    N chat                chat \r\n"
    "    2    2    N chat                chats \r\n"
    "    3    3    N chien               chien \r\n"
    "    4    1a   A a                   a \r\n"  // the form "a" after a type "a"
    "    5    2r   6 de                  de \r\n"
    "    6    1r   6 de                  d' \r\n";

// A small unit file in the layout of "D1_UCE.".
const char* const kUce =
    "   1 *1  *doc_a *K_1\r\n"
    "   1   1   4  le #chat dort\r\n"
    "   2   2   3  les chats et le chien\r\n"
    "   2 *2  *doc_b\r\n"
    "   3   1   9  un chien, a vu le chat. fin\r\n"
    "   4   0   0  rien de tel\r\n";

}  // namespace

TEST(Concordance, GroupesDuDictionnaire) {
    const auto dico = lireFormesCompletesTexte(kDico, {});
    const auto g = GroupesConcordance(dico, {"chat ", " chien       ", "a ", "de ", "zut ", "  ", " *doc_a   "});
    ASSERT_EQ(g.size(), 7u);
    // A reduced form brings every complete form of it, a complete form itself.
    EXPECT_EQ(g[0], (std::vector<std::string>{"chat", "chats"}));
    EXPECT_EQ(g[1], (std::vector<std::string>{"chien"}));
    // The form "a" is found although its text also stands in the type column.
    EXPECT_EQ(g[2], (std::vector<std::string>{"a"}));
    EXPECT_EQ(g[3], (std::vector<std::string>{"de", "d'"}));
    EXPECT_TRUE(g[4].empty());
    EXPECT_TRUE(g[5].empty());
    // A starred word is not in the dictionary: it is its own form.
    EXPECT_EQ(g[6], (std::vector<std::string>{"*doc_a"}));
}

TEST(Concordance, SelectionsParLiaisonEtParClasse) {
    tvr::testing::TempFolder tmp;
    const auto charge = ChargerCorpus(ecrire(tmp, "D1_UCE.121", kUce));
    ASSERT_TRUE(charge.corpus);
    const auto dico = lireFormesCompletesTexte(kDico, {});
    auto numeros = [](const SelectionConcordance& s) {
        std::vector<int> r;
        for (const auto& u : s.uci)
            for (const TUce* e : u.uce) r.push_back(e->numero);
        return r;
    };
    struct Cas {
        std::vector<std::string> textes;
        Liaison liaison;
        int classe;
        std::vector<int> uce;
    };
    const Cas cas[] = {
        {{"chat "}, Liaison::Et, 0, {1, 2, 3}},   // chat, chats (marked or not)
        {{"chats "}, Liaison::Et, 0, {2}},        // a complete form alone
        {{"chat ", "chien "}, Liaison::Et, 0, {2, 3}},
        {{"chats ", "de "}, Liaison::Ou, 0, {2, 4}},
        {{"chat "}, Liaison::Et, 1, {1, 3}},  // class 1 only
        {{"chat "}, Liaison::Et, 2, {2}},
        {{"zut "}, Liaison::Ou, 0, {}},
        {{"zut ", "chien "}, Liaison::Ou, 0, {2, 3}},
        {{"zut ", "chien "}, Liaison::Et, 0, {}},
        {{}, Liaison::Et, 0, {}},  // an empty query selects nothing
        {{}, Liaison::Ou, 0, {}},
        // A starred word selects the units whose u.c.i. line carries it.
        {{"*doc_a "}, Liaison::Et, 0, {1, 2}},
        {{" *doc_a"}, Liaison::Et, 1, {1}},
        {{"*doc_b "}, Liaison::Et, 2, {}},
        {{"*doc_b "}, Liaison::Et, 0, {3, 4}},
        {{"*K_1 "}, Liaison::Et, 0, {1, 2}},  // the class mark of the line
        {{"*doc "}, Liaison::Ou, 0, {}},     // a word, not its beginning
        {{"*doc_a ", "chien "}, Liaison::Et, 0, {2}},
        {{"*doc_b ", "chats "}, Liaison::Ou, 0, {2, 3, 4}},
    };
    for (const Cas& c : cas) {
        const auto groupes = GroupesConcordance(dico, c.textes);
        int appels = 0;
        const auto s = SelectionnerUce(*charge.corpus, {groupes, c.liaison, c.classe}, [&](int, int) { ++appels; });
        EXPECT_EQ(numeros(s), c.uce) << (c.textes.empty() ? "" : c.textes[0]) << " classe " << c.classe;
        EXPECT_EQ(s.trouvees, static_cast<int>(c.uce.size()));
        EXPECT_GE(appels, 1);
        if (!c.textes.empty()) {
            EXPECT_EQ(s.testees, 4);
        }
    }
}

TEST(Concordance, DispositionEnLignes) {
    tvr::testing::TempFolder tmp;
    const auto charge = ChargerCorpus(ecrire(tmp, "D1_UCE.121", kUce));
    const auto dico = lireFormesCompletesTexte(kDico, {});
    const auto g = GroupesConcordance(dico, {"chien "});
    const auto s = SelectionnerUce(*charge.corpus, {g, Liaison::Et, 0});
    const TexteStyle t = ConcordanceEnLignes(s, g);
    EXPECT_EQ(t.texte(),
              "uci n\xb0" "1 *1  *doc_a *K_1 \n"
              "uce n\xb0" "2  Classe 2  Khi2=3 \n"
              "  les chats et le chien\n"
              "\n"
              "uci n\xb0" "2 *2  *doc_b \n"
              "uce n\xb0" "3  Classe 1  Khi2=9 \n"
              "  un chien, a vu le chat. fin\n"
              "\n");
    EXPECT_EQ(t.segments[0], (Segment{"uci n\xb0" "1 *1  *doc_a *K_1 \n", Couleur::Vert, true}));
    EXPECT_EQ(t.segments[1], (Segment{"uce n\xb0" "2  Classe 2  Khi2=3 \n", Couleur::Bleu, true}));
    EXPECT_EQ(t.segments[2], (Segment{"  les chats et le ", Couleur::Noir, false}));
    EXPECT_EQ(t.segments[3], (Segment{"chien", Couleur::Rouge, true}));
}

// A starred word's concordance: the units of the class whose u.c.i. carries
// it, each under the line of its u.c.i. where the word is red.
TEST(Concordance, UnMotEtoileMontreLesUnitesDeSesUci) {
    tvr::testing::TempFolder tmp;
    const auto charge = ChargerCorpus(ecrire(tmp, "D1_UCE.121", kUce));
    const auto dico = lireFormesCompletesTexte(kDico, {});
    const auto g = GroupesConcordance(dico, {"*doc_b "});
    const auto s = SelectionnerUce(*charge.corpus, {g, Liaison::Et, 1});
    const TexteStyle t = ConcordanceEnLignes(s, g);
    EXPECT_EQ(t.texte(),
              "uci n\xb0" "2 *2  *doc_b \n"
              "uce n\xb0" "3  Classe 1  Khi2=9 \n"
              "  un chien, a vu le chat. fin\n"
              "\n");
    ASSERT_GE(t.segments.size(), 3u);
    EXPECT_EQ(t.segments[0], (Segment{"uci n\xb0" "2 *2  ", Couleur::Vert, true}));
    EXPECT_EQ(t.segments[1], (Segment{"*doc_b", Couleur::Rouge, true}));
    EXPECT_EQ(t.segments[2], (Segment{" \n", Couleur::Vert, true}));

    // In columns: one line for each u.c.i. that carries it, its line as the
    // context, beside the lines of a form of the same search.
    const auto g2 = GroupesConcordance(dico, {"*doc_a ", "chien "});
    const auto s2 = SelectionnerUce(*charge.corpus, {g2, Liaison::Ou, 0});
    const auto lignes = splitLines(ConcordanceEnColonnes(s2, g2).texte());
    ASSERT_EQ(lignes.size(), 3u);  // u.c.i. 1, then units 2 and 3 for "chien"
    EXPECT_EQ(lignes[1].substr(0, 11), "uce n\xb0" "2    ");
    // W = (57 - 6) / 2 = 25.
    const std::string entete = "uci n\xb0" "1 *1  *doc_a *K_1 ";
    const std::size_t p = entete.find("*doc_a");
    EXPECT_EQ(lignes[0], "uci n\xb0" "1    " + std::string(25 - (p - 1), ' ') + entete.substr(0, p - 1) +
                             entete.substr(p - 1, 7) + entete.substr(p + 6) +
                             std::string(25 - (entete.size() - p - 6), ' '));
}

TEST(Concordance, DispositionEnColonnesAMemeLargeur) {
    tvr::testing::TempFolder tmp;
    const auto charge = ChargerCorpus(ecrire(tmp, "D1_UCE.121", kUce));
    const auto dico = lireFormesCompletesTexte(kDico, {});
    const auto g = GroupesConcordance(dico, {"chat "});
    const auto s = SelectionnerUce(*charge.corpus, {g, Liaison::Et, 0});
    const std::string texte = ConcordanceEnColonnes(s, g).texte();
    // W = (57 - 5) / 2 = 26: every line is 11 + 26 + 1 + form + 26 wide.
    const auto lignes = splitLines(texte);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[0], "uce n\xb0" "1    " + std::string(24, ' ') + "le chat" + " dort" + std::string(21, ' '));
    EXPECT_EQ(lignes[1].size(), 11u + 26 + 1 + 5 + 26);  // chats
    EXPECT_EQ(lignes[2].size(), 11u + 26 + 1 + 4 + 26);
}

TEST(Concordance, ConstruireSansDictionnaireOuSansCorpus) {
    tvr::testing::TempFolder tmp;
    EXPECT_FALSE(ConstruireConcordance(tmp.path("A2_dico"), nullptr, {"chat "}, Liaison::Et, 0, Disposition::Lignes));
    const std::string dico = ecrire(tmp, "A2_DICO", kDico);
    const auto r = ConstruireConcordance(tmp.path("a2_dico"), nullptr, {"chat "}, Liaison::Et, 0, Disposition::Lignes);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->texte.vide());
    EXPECT_EQ(r->groupes.size(), 1u);
}

// ------------------------------------------------------ search in the unit file

TEST(Concordance, ParcoursDuFichierDesUnites) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    auto occurrences = [](const UnitesTrouvees& l) {
        std::vector<std::pair<long long, long long>> r;  // (record offset, position)
        for (const auto& u : l)
            for (const auto& o : u.occurrences) r.emplace_back(u.positionUce, o.position);
        return r;
    };
    const long long uce1 = 22, uce2 = 22 + 29, uci2 = uce2 + 37, uce3 = uci2 + 17, uce4 = uce3 + 43;
    struct Cas {
        const char* texte;
        int n;
        std::vector<std::pair<long long, long long>> attendu;
    };
    const Cas cas[] = {
        {"chat ", 99, {{uce1, 18}, {uce3, 32}}},  // not inside "chats"; "#chat" is found
        {"chat ", 1, {{uce1, 18}}},               // stops after n occurrences
        {"P_. ", 99, {{uce3, 36}}},               // the full stop ending a word
        {"P_, ", 99, {{uce3, 22}}},
        {"P_- ", 99, {}},  // not a separator
        {"*doc_b ", 99, {{uci2, 9}}},
        {"chien ", 0, {}},
    };
    for (const Cas& c : cas) {
        UnitesTrouvees l;
        ASSERT_TRUE(ChercherForme(f, c.texte, c.n, l));
        EXPECT_EQ(occurrences(l), c.attendu) << c.texte;
    }
    // Two scans in a row give one list in file order, each unit once.
    UnitesTrouvees l;
    ChercherForme(f, "chien ", 99, l);
    ChercherForme(f, "chat ", 99, l);
    ChercherForme(f, "le ", 99, l);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].positionUce, uce1);
    EXPECT_EQ(l[0].positionUci, 0);
    EXPECT_EQ(l[2].positionUci, uci2);
    EXPECT_EQ(l[2].occurrences.size(), 3u);  // chien, le, chat, in ascending position
    EXPECT_LT(l[2].occurrences[0].position, l[2].occurrences[1].position);
    (void)uce4;
    EXPECT_FALSE(ChercherForme(tmp.path("D1_UCE.999"), "chat ", 9, l));
}

TEST(Concordance, ParcoursDUneClasse) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    UnitesTrouvees l;
    int restantes = 5;
    ASSERT_TRUE(ChercherFormeClasse(f, "le ", 99, 1, restantes, l));
    ASSERT_EQ(l.size(), 2u);  // units 1 and 3; unit 2 is of class 2
    EXPECT_EQ(restantes, 3);
    l.clear();
    restantes = 1;
    ChercherFormeClasse(f, "le ", 99, 1, restantes, l);
    EXPECT_EQ(l.size(), 1u);  // stops after the units wanted
    EXPECT_EQ(restantes, 0);
}

TEST(Concordance, AffichagesDuFichierDesUnites) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    UnitesTrouvees l;
    ChercherForme(f, "chat ", 99, l);
    const auto lignes = AfficherConcordanceEnLigne(f, l);
    ASSERT_TRUE(lignes);
    EXPECT_EQ(lignes->texte(),
              "\nUCI n\xb0   1, *1  *doc_a *K_1\n"
              "UCE n\xb0   1, Classe n\xb0   1, Khi2 =  4 .  le chat dort\n"
              "\nUCI n\xb0   2, *2  *doc_b\n"
              "UCE n\xb0   3, Classe n\xb0   1, Khi2 =  9 .  un chien, a vu le chat. fin\n");
    EXPECT_EQ(lignes->segments[1], (Segment{"UCI n\xb0   1, *1  *doc_a *K_1\n", Couleur::Bleu, true}));
    EXPECT_EQ(lignes->segments[2], (Segment{"UCE n\xb0   1, Classe n\xb0   1, Khi2 =  4 . ", Couleur::Vert, true}));
    EXPECT_EQ(lignes->segments[3], (Segment{" le ", Couleur::Noir, false}));
    EXPECT_EQ(lignes->segments[4], (Segment{"chat", Couleur::Rouge, true}));
    const auto classe = AfficherConcordanceClasse(f, l);
    EXPECT_EQ(classe->texte(), lignes->texte());
    EXPECT_EQ(classe->segments[1].couleur, Couleur::Vert);
    EXPECT_EQ(classe->segments[2].couleur, Couleur::Bleu);

    const auto vide = AfficherConcordanceEnLigne(f, {});
    EXPECT_EQ(vide->texte(), "\n\t Il n'y a pas d'UCE contenant ces Formes");
    EXPECT_TRUE(AfficherConcordanceClasse(f, {})->vide());
    EXPECT_FALSE(AfficherConcordanceEnLigne(tmp.path("absent"), l));

    // Columns: W = (72 - 5) / 2 = 33; the left context starts on a word and
    // after the last sentence end, the right one stops after its first.
    const auto colonnes = AfficherConcordanceEnColonne(f, l, 5);
    ASSERT_TRUE(colonnes);
    const auto ls = splitLines(colonnes->texte());
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0], "UCE n\xb0   1" + std::string(33 - 4, ' ') + " le " + "chat" + " dort");
    EXPECT_EQ(ls[1], "UCE n\xb0   3" + std::string(13, ' ') + "  un chien, a vu le " + "chat" + ".");
}

TEST(Concordance, OctetsDeLExport) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    UnitesTrouvees l;
    ChercherForme(f, "le ", 99, l);
    const auto octets = TexteExportConcordance(f, l);
    ASSERT_TRUE(octets);
    EXPECT_EQ(*octets,
              "**** *1  *doc_a *K_1\n"
              "le chat dort$\n"
              "les chats et le chien$\n"
              "**** *2  *doc_b\n"
              "un chien, a vu le chat. fin$\n");
    EXPECT_EQ(TexteExportConcordance(f, {}), std::string());
    EXPECT_FALSE(TexteExportConcordance(tmp.path("absent"), l));
}

// ------------------------------------------------- the unit file read once

namespace {

std::vector<std::tuple<long long, long long, long long, int>> aplatir(const UnitesTrouvees& l) {
    std::vector<std::tuple<long long, long long, long long, int>> r;  // (u.c.i., record, position, length)
    for (const auto& u : l)
        for (const auto& o : u.occurrences) r.emplace_back(u.positionUci, u.positionUce, o.position, o.longueur);
    return r;
}

// The class concordance as the presences view made it, with one scan of the
// file per complete form and the class display read from the file.
ConcordanceDeClasse parScansDuFichier(const std::string& uce, const std::vector<EntreeDictionnaire>& dico,
                                      const std::vector<FormeDeTable>& formes, int classe) {
    ConcordanceDeClasse r;
    for (const FormeDeTable& f : formes) {
        const std::string forme(trimBlanks(f.forme));
        if (forme.empty() || forme[0] == '*') continue;
        r.unitesTrouvees.clear();
        r.unitesAChercher = 0;
        for (char ch : f.unites)
            if (ch >= '0' && ch <= '9') r.unitesAChercher = r.unitesAChercher * 10 + (ch - '0');
        r.texte.ajouter("\n", Couleur::Noir, true, true);
        r.texte.ajouter("Concordance de la forme :" + f.forme, Couleur::Noir, true, true);
        r.texte.ajouter("\n", Couleur::Noir, true, true);
        for (const EntreeDictionnaire& e : dico) {
            if (r.unitesAChercher <= 0) break;
            if (e.formeReduite.substr(0, 18) != forme) continue;
            const int n = static_cast<int>(parseInteger(e.effectif).value_or(0));
            EXPECT_TRUE(ChercherFormeClasse(uce, e.formeComplete + " ", n, classe, r.unitesAChercher, r.unitesTrouvees));
        }
        if (const auto t = AfficherConcordanceClasse(uce, r.unitesTrouvees)) r.texte.ajouter(*t);
    }
    return r;
}

}  // namespace

// Every kind of search text, every class and every limit: the file in
// memory records what the scan of the file records, and leaves the same
// number of units to find.
// A u.c.i. without starred words: its header holds its key, two blanks and
// the class mark, when it has one; it is read and shown as any other.
TEST(Concordance, UneUciSansMotEtoile) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121",
                                 "   1 *1   *K_2\r\n"
                                 "   1   2   4  le #chat dort\r\n"
                                 "   2 *2  \r\n"
                                 "   2   0   0  le chien\r\n"
                                 "   3 *3  *doc_b *K_1\r\n"
                                 "   3   1   9  le chat\r\n");
    const auto charge = ChargerCorpus(f);
    ASSERT_TRUE(charge.corpus);
    EXPECT_EQ(charge.enregistrementsIllisibles, 0);
    ASSERT_EQ(charge.corpus->listeUci.size(), 3u);
    const TUci& a = charge.corpus->listeUci[0];
    EXPECT_EQ(a.numero, 1);
    EXPECT_EQ(a.premierMotEtoile, "*1 ");
    EXPECT_EQ(a.motsEtoiles, (std::vector<std::string>{"*K_2"}));
    EXPECT_EQ(a.valeurK, 2);
    const TUci& b = charge.corpus->listeUci[1];
    EXPECT_EQ(b.numero, 2);
    EXPECT_TRUE(b.motsEtoiles.empty());
    EXPECT_EQ(b.valeurK, 0);
    ASSERT_EQ(b.listeUce.size(), 1u);

    const auto dico = lireFormesCompletesTexte(kDico, {});
    const auto g = GroupesConcordance(dico, {"chat "});
    const auto s = SelectionnerUce(*charge.corpus, {g, Liaison::Et, 0});
    EXPECT_EQ(ConcordanceEnLignes(s, g).texte(),
              "uci n\xb0" "1 *1  *K_2 \n"
              "uce n\xb0" "1  Classe 2  Khi2=4 \n"
              "  le chat dort\n"
              "\n"
              "uci n\xb0" "3 *3  *doc_b *K_1 \n"
              "uce n\xb0" "3  Classe 1  Khi2=9 \n"
              "  le chat\n"
              "\n");
    UnitesTrouvees l;
    ChercherForme(f, "le ", 99, l);
    const auto octets = TexteExportConcordance(f, l);
    ASSERT_TRUE(octets);
    EXPECT_EQ(*octets,
              "**** *1   *K_2\n"
              "le chat dort$\n"
              "**** *2  \n"
              "le chien$\n"
              "**** *3  *doc_b *K_1\n"
              "le chat$\n");
}

TEST(Concordance, LeFichierEnMemoireTrouveCeQueTrouveLeParcours) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    const char* const textes[] = {"chat ", "le ", "chien ", "chats ", "P_. ", "P_, ", "P_- ", "P_", "*doc_b ",
                                  "*doc_a ", "*K_1 ", ", ", ". ", "", " ", "de ", "rien ", "inconnu "};
    for (int classe : {0, 1, 2}) {
        const auto memoire = UnitesEnMemoire::lire(f, classe);
        ASSERT_TRUE(memoire);
        for (const char* texte : textes)
            for (int n : {0, 1, 2, 99})
                for (int unites : {-1, 0, 1, 2, 99}) {
                    // -1: the scan of every class, which counts no units.
                    if (unites < 0 && classe != 0) continue;
                    UnitesTrouvees attendue, obtenue;
                    int restantesAttendues = unites, restantesObtenues = unites;
                    if (unites < 0)
                        ASSERT_TRUE(ChercherForme(f, texte, n, attendue));
                    else
                        ASSERT_TRUE(ChercherFormeClasse(f, texte, n, classe, restantesAttendues, attendue));
                    memoire->chercher(texte, n, unites < 0 ? nullptr : &restantesObtenues, obtenue);
                    const std::string cas = std::string("\"") + texte + "\" classe " + std::to_string(classe) +
                                            " n " + std::to_string(n) + " unites " + std::to_string(unites);
                    EXPECT_EQ(aplatir(obtenue), aplatir(attendue)) << cas;
                    EXPECT_EQ(restantesObtenues, restantesAttendues) << cas;
                }
    }
    // Scans in a row add to one list, as the scans of the file do.
    const auto memoire = UnitesEnMemoire::lire(f, 0);
    UnitesTrouvees attendue, obtenue;
    for (const char* texte : {"chien ", "chat ", "le "}) {
        ChercherForme(f, texte, 99, attendue);
        memoire->chercher(texte, 99, nullptr, obtenue);
    }
    EXPECT_EQ(aplatir(obtenue), aplatir(attendue));
    EXPECT_EQ(AfficherConcordanceClasse(*memoire, obtenue).segments, AfficherConcordanceClasse(f, attendue)->segments);
    EXPECT_EQ(memoire->ligneA(22), "   1   1   4  le #chat dort");
    EXPECT_EQ(memoire->ligneA(23), "");
    EXPECT_FALSE(UnitesEnMemoire::lire(tmp.path("D1_UCE.999"), 1));
}

TEST(Concordance, ConcordanceDeClasseLigneALigne) {
    tvr::testing::TempFolder tmp;
    const std::string f = ecrire(tmp, "D1_UCE.121", kUce);
    const auto dico = lireFormesCompletesTexte(kDico, {});
    const std::vector<FormeDeTable> formes = {{" chat", "  2"}, {" *doc_a", " 1"}, {" chien ", "1"}, {" zut", "3"}};
    // Row by row as at once, the starred word left out.
    const ConcordanceDeClasse entiere = ConcordanceClasse(f, dico, formes, 1);
    const ConcordanceDeClasse attendue = parScansDuFichier(f, dico, formes, 1);
    EXPECT_EQ(entiere.issue, ConcordanceDeClasse::Issue::Faite);
    EXPECT_EQ(entiere.texte.segments, attendue.texte.segments);
    EXPECT_EQ(aplatir(entiere.unitesTrouvees), aplatir(attendue.unitesTrouvees));
    EXPECT_EQ(entiere.unitesAChercher, 3);  // "zut" is no form of the dictionary
    EXPECT_TRUE(entiere.formeCherchee);
    const std::string texte = entiere.texte.texte();
    EXPECT_EQ(std::count(texte.begin(), texte.end(), ':'), 3);  // three headings
    EXPECT_NE(texte.find("Concordance de la forme : chat\n\nUCI n\xb0   1"), std::string::npos);

    // A stop after the first row keeps that row's text and units.
    std::vector<int> faites;
    const ConcordanceDeClasse arretee = ConcordanceClasse(f, dico, formes, 1, [&](const TexteStyle&, int n, int total) {
        faites.push_back(n);
        EXPECT_EQ(total, 4);
        return false;
    });
    EXPECT_EQ(faites, std::vector<int>{1});
    EXPECT_EQ(arretee.issue, ConcordanceDeClasse::Issue::Annulee);
    EXPECT_EQ(arretee.unitesTrouvees.size(), 2u);  // "chat" in units 1 and 3
    EXPECT_EQ(arretee.texte.texte(), ConcordanceClasse(f, dico, {formes[0]}, 1).texte.texte());

    // Without the unit file: said at the first row that needs it; starred
    // words alone never need it.
    const ConcordanceDeClasse sansFichier = ConcordanceClasse(tmp.path("absent"), dico, formes, 1);
    EXPECT_EQ(sansFichier.issue, ConcordanceDeClasse::Issue::UnitesAbsentes);
    const ConcordanceDeClasse etoiles = ConcordanceClasse(tmp.path("absent"), dico, {formes[1]}, 1);
    EXPECT_EQ(etoiles.issue, ConcordanceDeClasse::Issue::Faite);
    EXPECT_FALSE(etoiles.formeCherchee);
    EXPECT_TRUE(etoiles.texte.vide());
}

// ------------------------------------------------------------ on real results

TEST(ConcordanceReelle, LaFormeLaPlusFrequenteDansLesDeuxRecherches) {
    const std::string corpus = resultats::corpusFixture();
    const std::string uce = corpus + "&&_0/D1_UCE.121";
    const auto charge = ChargerCorpus(uce);
    ASSERT_TRUE(charge.corpus);
    const auto r = ConstruireConcordance(corpus + "A2_DICO", charge.corpus.get(), {"linux "}, Liaison::Et, 0,
                                         Disposition::Lignes);
    ASSERT_TRUE(r);
    EXPECT_GT(r->selection.trouvees, 10);
    EXPECT_EQ(r->selection.testees, static_cast<int>(charge.corpus->nombreUce()));
    // The scan of the unit file finds the same units.
    UnitesTrouvees l;
    ASSERT_TRUE(ChercherForme(uce, "linux ", 1 << 20, l));
    EXPECT_EQ(static_cast<int>(l.size()), r->selection.trouvees);
    // Per class: the class units are a part of the whole.
    int parClasse = 0;
    for (int c = 1; c <= 6; ++c) {
        const auto rc = ConstruireConcordance(corpus + "A2_DICO", charge.corpus.get(), {"linux "}, Liaison::Et, c,
                                              Disposition::Lignes);
        for (const auto& u : rc->selection.uci)
            for (const TUce* e : u.uce) EXPECT_EQ(e->classe, c);
        parClasse += rc->selection.trouvees;
    }
    EXPECT_LE(parClasse, r->selection.trouvees);
    EXPECT_GT(parClasse, 0);
    const auto export_ = TexteExportConcordance(uce, l);
    ASSERT_TRUE(export_);
    EXPECT_EQ(export_->find('#'), std::string::npos);
    EXPECT_EQ(export_->find('\r'), std::string::npos);
    EXPECT_EQ(export_->rfind("$\n"), export_->size() - 2);
}

// The class concordance of every form of a class ("Toutes"), sorted by khi2
// as the view sorts it: the same text, runs and units as with one scan of the
// unit file per form, for every class of a real analysis.
TEST(ConcordanceReelle, ToutesLesFormesDeChaqueClasseCommeAvecUnParcoursParForme) {
    const std::string corpus = resultats::corpusFixture();
    const std::string uce = corpus + "&&_0/D1_UCE.121";
    const auto dico = LireFormesCompletes(corpus + "A2_DICO", {});
    const auto rapport = lireRapportClasses(corpus + "&&_0/C2_PROFp.121");
    ASSERT_TRUE(dico && rapport);
    ASSERT_GE(rapport->classes.size(), 2u);
    for (const TableClasse& t : rapport->classes) {
        auto lignes = t.lignes;
        trierParEchange(lignes, 1, true);
        std::vector<FormeDeTable> formes;
        for (const auto& l : lignes) formes.push_back({l[0], l[2]});
        const ConcordanceDeClasse obtenue = ConcordanceClasse(uce, *dico, formes, t.numero);
        const ConcordanceDeClasse attendue = parScansDuFichier(uce, *dico, formes, t.numero);
        EXPECT_EQ(obtenue.issue, ConcordanceDeClasse::Issue::Faite);
        EXPECT_EQ(obtenue.texte.texte(), attendue.texte.texte()) << "classe " << t.numero;
        EXPECT_EQ(obtenue.texte.segments, attendue.texte.segments) << "classe " << t.numero;
        EXPECT_EQ(aplatir(obtenue.unitesTrouvees), aplatir(attendue.unitesTrouvees));
        EXPECT_EQ(obtenue.unitesAChercher, attendue.unitesAChercher);
        EXPECT_GT(obtenue.texte.texte().size(), 1000u);
        // Made a few units at a time, as a long row comes to a pane: the
        // parts end at line ends and make the same text.
        for (const std::size_t parPartie : {std::size_t{1}, std::size_t{3}}) {
            ConcordanceClasseParLignes parties(uce, *dico, formes, t.numero, parPartie);
            TexteStyle tout;
            TexteStyle partie;
            int nombre = 0;
            while (parties.suivante(partie)) {
                ASSERT_FALSE(partie.vide());
                EXPECT_EQ(partie.segments.back().texte.back(), '\n');
                tout.ajouter(partie);
                ++nombre;
            }
            EXPECT_EQ(tout.segments, attendue.texte.segments) << "classe " << t.numero << ", " << parPartie;
            EXPECT_GT(nombre, static_cast<int>(formes.size()) / 2);
            EXPECT_EQ(aplatir(parties.unitesTrouvees()), aplatir(attendue.unitesTrouvees));
        }
    }
}
