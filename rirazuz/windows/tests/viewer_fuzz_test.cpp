// Damaged result files opened through every view: copies of a real
// analysis with one file the viewer reads mutated at a time (a byte
// changed, a span of garbage, cut short, emptied); the treatment is opened,
// every view the main window enables is shown and every tab of it chosen. No reader may
// throw out of a window, whatever the text.
#include "viewer_testing.h"

#include "rirazuz/core/class_tables.h"
#include "rirazuz/core/repeated_segments.h"
#include "rirazuz/windows/class_views/class_table_view.h"
#include "rirazuz/windows/class_views/keys_view.h"
#include "rirazuz/windows/class_views/segments_view.h"
#include "rirazuz/windows/dictionaries/dictionary_grid.h"
#include "rirazuz/windows/shell/synthesis_page.h"
#include "tests/support/unreadable_files.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include "tests/support/temp_folder.h"

namespace {

constexpr unsigned kSeed = 20261214;
// One mutation of each file in a test run; a campaign asks for more with
// TAVELOR_VIEWER_FUZZ_ROUNDS and reads the count of rounds that said
// something on the error output.
int mutationsParFichier() {
    const char* n = std::getenv("TAVELOR_VIEWER_FUZZ_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1;
}

const char* const kVues[] = {"PrsencesSignificatives1", "AbsencesSignificatives1", "Clscatgorielles1",
                             "UceCaractristiques1",     "segmentsRpts1",           "AFC1",
                             "CDH1",                    "CAH1",                    "Secteurs1",
                             "FormesComplte1",          "FormesRduites1"};

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

void ecrire(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

// The start of the line that holds byte `at`, and the start of the next.
std::pair<std::size_t, std::size_t> ligneDe(const std::string& t, std::size_t at) {
    const std::size_t d = at == 0 ? 0 : t.rfind('\n', at - 1) + 1;
    const std::size_t f = t.find('\n', at);
    return {d, f == std::string::npos ? t.size() : f + 1};
}

// One mutation of a file's bytes, and its name for the trace: the ways a
// file is damaged on a disk or by hand (emptied, cut anywhere or at a line
// end, a byte or a span changed, a digit made a letter, a line lost,
// doubled or padded, junk appended).
std::pair<std::string, std::string> muter(std::string t, std::mt19937& rng) {
    static const char garbage[] = "0123456789 .-+*u#\r\n;:abcXYZ\xE9\xB0";
    const unsigned sorte = rng() % 10;
    if (sorte == 0) return {"", "emptied"};
    if (t.empty()) return {t, "empty"};
    const std::size_t at = rng() % t.size();
    const auto [debut, fin] = ligneDe(t, at);
    switch (sorte) {
        case 1:
            t.resize(at);
            return {t, "cut at " + std::to_string(t.size())};
        case 2:
            t.resize(debut);
            return {t, "cut at the line end " + std::to_string(t.size())};
        case 3:
            t[at] = garbage[rng() % (sizeof garbage - 1)];
            return {t, "byte " + std::to_string(at)};
        case 4: {
            const std::size_t n = std::min<std::size_t>(1 + rng() % 40, t.size() - at);
            for (std::size_t i = 0; i < n; ++i) t[at + i] = garbage[rng() % (sizeof garbage - 1)];
            return {t, "garbage at " + std::to_string(at)};
        }
        case 5: {
            const std::size_t chiffre = t.find_first_of("0123456789", at);
            if (chiffre == std::string::npos) return {t, "no digit"};
            t[chiffre] = 'x';
            return {t, "letter at " + std::to_string(chiffre)};
        }
        case 6:
            t.erase(debut, fin - debut);
            return {t, "line at " + std::to_string(debut) + " removed"};
        case 7:
            t.insert(debut, t.substr(debut, fin - debut));
            return {t, "line at " + std::to_string(debut) + " doubled"};
        case 8: {
            const std::size_t finTexte = t.find_first_of("\r\n", debut);
            t.insert(finTexte == std::string::npos ? t.size() : finTexte, std::string(10000, ' '));
            return {t, "line at " + std::to_string(debut) + " padded"};
        }
        default:
            t += "#x 12 \xE9\r\n99999 *junk\r\n";
            return {t, "junk appended"};
    }
}

// The viewer's own checks of the files it reads: in a folder without seals,
// which would otherwise name each damaged file as not the analysis's.
class FuzzVisionneuse : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        sansSceaux();
    }
    // Starts the viewer, opens the treatment and goes through every view
    // and every tab of it.
    void parcourir() {
        demarrer();
        if (!liste() || !liste()->isVisible()) return;
        ouvrir();
        if (!session->ouvert) return;
        for (const char* nom : kVues) {
            QAction* a = findControl<QAction>(fenetre.get(), nom);
            if (!a->isEnabled()) continue;
            a->trigger();
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == fenetre.get()) continue;
                for (QTabWidget* o : w->findChildren<QTabWidget*>())
                    for (int i = 0; i < o->count(); ++i) {
                        o->setCurrentIndex(i);
                        QApplication::processEvents();
                    }
                for (QTabBar* o : w->findChildren<QTabBar*>())
                    for (int i = 0; i < o->count(); ++i) {
                        o->setCurrentIndex(i);
                        QApplication::processEvents();
                    }
            }
        }
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
    }
};

TEST_F(FuzzVisionneuse, DamagedResultFilesNeverThrowOutOfAWindow) {
    init("121", "d");
    namespace fs = std::filesystem;
    // The files the viewer reads: the results of the treatment and the
    // dictionaries of the analysis.
    std::vector<std::string> fichiers;
    for (const char* f : {"C2_PROFp.121", "C2_ANTIP.121", "C2_CATG.121", "C3_AFC.121", "C_Dendro.121", "D1_UCE.121",
                          "D2_SR.121", "D3_CAHa.121", "C2_TUCE.121", "D1_Prof.121", "C2_DICB.121", "D1_let.121"})
        if (fs::is_regular_file(corpus + "&&_0/" + f)) fichiers.push_back(corpus + "&&_0/" + f);
    for (const char* f : {"A2_DICO", "A3_DICB", "Tvr_cle"})
        if (fs::is_regular_file(corpus + f)) fichiers.push_back(corpus + f);
    std::sort(fichiers.begin(), fichiers.end());
    ASSERT_GE(fichiers.size(), 8u);
    std::mt19937 rng(kSeed);
    // Rounds whose damaged file a box named, by file and mutation.
    int rondes = 0, parlantes = 0, nommees = 0;
    for (const std::string& f : fichiers) {
        const std::string original = lire(f);
        for (int m = 0; m < mutationsParFichier(); ++m) {
            const auto [octets, nom] = muter(original, rng);
            SCOPED_TRACE(fs::path(f).filename().string() + ": " + nom);
            // Said before the round, so that a crash names its file.
            std::fprintf(stderr, "viewer fuzz: %s %s\n", fs::path(f).filename().string().c_str(), nom.c_str());
            ecrire(f, octets);
            parcourir();
            ++rondes;
            if (!dialogues.messages().isEmpty()) ++parlantes;
            bool nommee = false;
            for (const QString& t : dialogues.messages()) {
                std::fprintf(stderr, "viewer fuzz:   said: %s\n", t.simplified().toUtf8().constData());
                nommee = nommee || t.contains(QString::fromStdString("Fichier : " + fs::path(f).filename().string()));
            }
            nommees += nommee;
            std::fprintf(stderr, "viewer fuzz: %s %s %s\n", fs::path(f).filename().string().c_str(), nom.c_str(),
                         nommee ? "named" : "not named");
            dialogues.effacer();
        }
        ecrire(f, original);
    }
    std::fprintf(stderr, "viewer fuzz: of %d mutated files, the viewer said something in %d and named the file in %d\n",
                 rondes, parlantes, nommees);
}

// A chi-square field that is not a number in a form line of each class's
// block ("71.43   u4.05"): the ascending trees of every class draw.
TEST_F(FuzzVisionneuse, KhiThatIsNotANumberInTheProfiles) {
    init("121", "d");
    const std::string fichier = corpus + "&&_0/C2_PROFp.121";
    std::string t = lire(fichier);
    // Every form line ("    1    13.  13.  100.00  104.89      A form"):
    // a letter inside its khi2.
    int abimees = 0;
    for (std::size_t debut = 0; debut < t.size();) {
        std::size_t fin = t.find('\n', debut);
        if (fin == std::string::npos) fin = t.size();
        if (fin - debut > 40 && t[debut + 11] == '.' && t[debut + 16] == '.' && t[debut + 32] != ' ') {
            t[debut + 28] = 'u';
            ++abimees;
        }
        debut = fin + 1;
    }
    ASSERT_GT(abimees, 2);
    ecrire(fichier, t);
    parcourir();
}

}  // namespace

namespace {

// The damaged files that the viewer names, and what it shows then: each case
// damages one file of a copy of a real analysis, opens the treatment, then
// the view that reads the file as a user does (a key, a menu item). The box
// of the opening and the box of the view each come once, name the file and
// say what is wrong; the view shows nothing that the file does not hold.
struct CasDommage {
    const char* nom;
    const char* fichier;  // in the corpus folder
    // The new bytes of the file from the old ones; nullopt takes it away.
    std::function<std::optional<std::string>(const std::string&)> abimer;
    const char* ouverture;  // a part of the opening's box; nullptr: no box at the opening
    const char* commande;   // "F3" or the name of a menu item
    const char* vue;        // a part of the view's box; nullptr: no box
    std::function<void(TForm1&, ScriptedDialogService&)> verifier;
};

std::optional<std::string> vider(const std::string&) { return std::string(); }
std::optional<std::string> couperDe(const std::string& t, std::size_t n) { return t.substr(0, t.size() - n); }
std::optional<std::string> remplacerDans(std::string t, std::string_view ancien, std::string_view nouveau) {
    const std::size_t p = t.find(ancien);
    EXPECT_NE(p, std::string::npos) << ancien;
    if (p != std::string::npos) t.replace(p, ancien.size(), nouveau);
    return t;
}

// The first half of a file, to the end of the line that half falls in, so
// that only the counts can tell.
std::optional<std::string> couperAMoitie(const std::string& t) {
    const std::size_t fin = t.find('\n', t.size() / 2);
    return t.substr(0, fin == std::string::npos ? t.size() / 2 : fin + 1);
}

template <typename V>
V* vueDe(TForm1& f, rirazuz::Commande c) {
    QApplication::processEvents();
    return dynamic_cast<V*>(f.vue(c));
}

void carteVide(TForm1& f, ScriptedDialogService&) {
    TAfc* v = vueDe<TAfc>(f, rirazuz::Commande::AFC);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->donneesLues());
    EXPECT_TRUE(v->modele().points.empty());
}

// Neither the synthesis page nor the descending trees draw a damaged tree;
// the page still shows each class with its pie, its name and its forms,
// which the profiles give.
void arbreNonDessine(TForm1& f, ScriptedDialogService&) {
    EXPECT_TRUE(f.synthese()->lignesArbre().empty());
    const int n = f.session().traitement->nombreClasses;
    ASSERT_EQ(n, 7);
    EXPECT_EQ(f.synthese()->feuilles().size(), 7u);
    EXPECT_TRUE(f.synthese()->Image1()->isVisibleTo(&f));
    int gauche = -1000;
    for (int k = 1; k <= n; ++k) {
        auto* formes = f.findChild<QTableWidget*>(QStringLiteral("pres%1").arg(k));
        ASSERT_TRUE(formes) << k;
        EXPECT_TRUE(formes->isVisibleTo(&f)) << k;
        ASSERT_TRUE(formes->item(1, 0)) << k;
        EXPECT_FALSE(formes->item(1, 0)->text().isEmpty()) << k;
        EXPECT_GE(formes->x(), gauche + 125) << k;  // side by side, in class order
        gauche = formes->x();
    }
    TForm17* v = vueDe<TForm17>(f, rirazuz::Commande::CDH);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->arbres().empty());
}

void graphiquesFermes(TForm1& f, ScriptedDialogService&) {
    const TVue* v = vueDe<TVue>(f, rirazuz::Commande::Secteurs);
    EXPECT_TRUE(!v || !v->isVisible());
}

void arbreIllisible(TForm1& f, int classe) {
    TcahForm1* v = vueDe<TcahForm1>(f, rirazuz::Commande::CAH);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->listingEndommage());
    EXPECT_TRUE(v->messageNonCalculee());  // no tree drawn, but the damage said in the picture
    ASSERT_TRUE(v->listing());
    EXPECT_TRUE(v->listing()->endommagee(classe));
}

// The files a box names: its lines "Fichier : ...".
QStringList fichiersNommes(const QString& message) {
    QStringList r;
    for (const QString& l : message.split(QLatin1Char('\n')))
        if (l.startsWith(u8("Fichier : "))) r << l.mid(10);
    return r;
}

// Every box of the view names these files and no other.
std::function<void(TForm1&, ScriptedDialogService&)> nommeSeulement(QStringList fichiers) {
    return [fichiers](TForm1&, ScriptedDialogService& d) {
        ASSERT_FALSE(d.messages().isEmpty());
        for (const QString& m : d.messages()) EXPECT_EQ(fichiersNommes(m), fichiers) << m.toStdString();
    };
}

// The first segment line of the per-class segments file (its head lines
// have a blank or "*" in column 2): its start and the start of the next.
std::pair<std::size_t, std::size_t> premierSegment(const std::string& t) {
    for (std::size_t d = 0; d < t.size();) {
        std::size_t f = t.find('\n', d);
        f = f == std::string::npos ? t.size() : f + 1;
        if (f - d > 10 && t[d + 1] != ' ' && t[d + 1] != '*') return {d, f};
        d = f;
    }
    ADD_FAILURE() << "no segment line";
    return {0, 0};
}

// The first segment of the per-class file with its count field (columns
// 5-7) made `effectif`.
std::optional<std::string> effectifDuPremierSegment(std::string t, const std::string& effectif) {
    t.replace(premierSegment(t).first + 4, 3, effectif);
    return t;
}

// The rows of the tab `legende` of the open segments view.
std::vector<rirazuz::LigneSegment> ongletSegments(TForm1& f, const QString& legende) {
    TForm15* v = dynamic_cast<TForm15*>(f.vue(rirazuz::Commande::Segments));
    if (!v) return {};
    auto* onglets = v->findChild<QTabBar*>();
    for (int i = 0; onglets && i < onglets->count(); ++i)
        if (onglets->tabText(i) == legende) QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(i).center());
    QApplication::processEvents();
    return v->lignes();
}

// The block of class `k` of the anti-profiles: the start of its title line
// and of each line after it, up to the next block's separator.
std::vector<std::size_t> blocAntiProfils(const std::string& t, int k) {
    std::vector<std::size_t> lignes;
    char titre[32];
    std::snprintf(titre, sizeof titre, " Classe n\xB0%3d", k);
    std::size_t d = t.find(titre);
    if (d == std::string::npos) return lignes;
    for (; d < t.size(); d = t.find('\n', d) + 1) {
        if (!lignes.empty() && t.compare(d, 3, " --") == 0 && t.compare(lignes.back(), 2, "\r\n") == 0) break;
        lignes.push_back(d);
        if (t.find('\n', d) == std::string::npos) break;
    }
    return lignes;
}

// The rows of the absences of class `k`, its tab chosen as a user does.
std::vector<rirazuz::LigneTable> absencesDeLaClasse(TForm1& f, int k) {
    auto* v = dynamic_cast<VueTableClasses*>(f.vue(rirazuz::Commande::Absences));
    if (!v) return {};
    auto* onglets = v->findChild<QTabBar*>();
    for (int i = 0; onglets && i < onglets->count(); ++i)
        if (rirazuz::numeroOnglet(onglets->tabText(i).toStdString()) == k)
            QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(i).center());
    QApplication::processEvents();
    return v->lignes();
}

bool tientForme(const std::vector<rirazuz::LigneTable>& lignes, const std::string& forme) {
    return std::any_of(lignes.begin(), lignes.end(),
                       [&](const rirazuz::LigneTable& l) { return l[0].find(forme) != std::string::npos; });
}

const CasDommage kCasDommages[] = {
    {"factor map emptied", "&&_0/C3_AFC.121", vider, "analyse factorielle est endommagé (fichier vide)", "F3",
     "analyse factorielle est endommagé (fichier vide)", carteVide},
    {"factor map cut inside a row", "&&_0/C3_AFC.121", [](const std::string& t) { return couperDe(t, 25); },
     "fichier coupé", "F3", "fichier coupé", carteVide},
    {"factor map with garbage in a coordinate", "&&_0/C3_AFC.121",
     [](const std::string& t) { return remplacerDans(t, " A9_charte+             0.050", " A9_charte+             0.u50"); },
     " : valeur illisible", "F3", " : valeur illisible", carteVide},
    {"factor map without its counts line", "&&_0/C3_AFC.121",
     [](const std::string& t) { return remplacerDans(t, " Nombre de lignes analysees", " Nombre de lignes anXlysees"); },
     "Nombre de lignes analysees", "F3", "Nombre de lignes analysees", carteVide},
    {"ascending trees emptied", "&&_0/D3_CAHa.121", vider, nullptr, "CAH1", "(fichier vide)",
     [](TForm1& f, ScriptedDialogService&) { arbreIllisible(f, 1); }},
    {"ascending trees cut inside the last class", "&&_0/D3_CAHa.121",
     [](const std::string& t) { return couperDe(t, 30); }, nullptr, "CAH1", "fichier coupé",
     [](TForm1& f, ScriptedDialogService&) {
         TcahForm1* v = vueDe<TcahForm1>(f, rirazuz::Commande::CAH);
         ASSERT_TRUE(v && v->listing());
         EXPECT_TRUE(v->listing()->endommagee(7));
         EXPECT_FALSE(v->listing()->endommagee(1));
         EXPECT_TRUE(v->listing()->calculee(1));  // the classes read whole are drawn
     }},
    {"ascending trees with a node that is not a number", "&&_0/D3_CAHa.121",
     [](const std::string& t) { return remplacerDans(t, "    27 0.011    9   25", "    27 0.011    9   2#"); },
     nullptr, "CAH1", "ligne 50 : ligne de la table des noeuds illisible", [](TForm1& f, ScriptedDialogService&) { arbreIllisible(f, 1); }},
    // A letter in the last column of a node line ("3021.1069x"), which the
    // drawing does not use: that column is not read, and the tree is drawn
    // without a box.
    {"ascending trees with a letter in the last column of a node", "&&_0/D3_CAHa.121",
     [](std::string t) {
         const std::size_t p = t.find("    27 0.011    9   25");
         EXPECT_NE(p, std::string::npos);
         if (p != std::string::npos) t[t.find('\r', p) - 1] = 'x';
         return std::optional<std::string>(t);
     },
     nullptr, "CAH1", nullptr,
     [](TForm1& f, ScriptedDialogService& d) {
         EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(" | ").toStdString();
         TcahForm1* v = vueDe<TcahForm1>(f, rirazuz::Commande::CAH);
         ASSERT_TRUE(v);
         EXPECT_FALSE(v->listingEndommage());
         EXPECT_FALSE(v->messageNonCalculee());
         EXPECT_TRUE(v->arbre());
     }},
    {"dictionary of forms with a count that is not a number", "A2_DICO",
     [](const std::string& t) { return remplacerDans(t, " 1342    6    d aucun", " 1342    #    d aucun"); }, nullptr,
     "FormesComplte1", "ligne 1 : effectif illisible",
     [](TForm1& f, ScriptedDialogService&) {
         TForm3* v = vueDe<TForm3>(f, rirazuz::Commande::FormesCompletes);
         ASSERT_TRUE(v);
         for (const auto& e : v->motsPleins()) EXPECT_NE(e.formeComplete, "aucun");  // the line left out
         EXPECT_GT(v->motsPleins().size(), 100u);
     }},
    {"dictionary of forms cut inside its last line", "A2_DICO", [](const std::string& t) { return couperDe(t, 3); },
     nullptr, "FormesComplte1", "fichier coupé", nullptr},
    {"dictionary of reduced forms with an unknown type", "A3_DICB",
     [](const std::string& t) { return remplacerDans(t, "  32   1    A acceptable+", "  32   1#   A acceptable+"); },
     nullptr, "FormesRduites1", "ligne 1 : type inconnu", nullptr},
    {"dictionary of reduced forms emptied", "A3_DICB", vider, nullptr, "FormesRduites1", "(fichier vide)", nullptr},
    {"anti-profiles cut inside a line", "&&_0/C2_ANTIP.121", [](const std::string& t) { return couperDe(t, 7); },
     nullptr, "AbsencesSignificatives1", "coupé avant sa fin", nullptr},
    {"categorical keys cut inside a line", "&&_0/C2_CATG.121", [](const std::string& t) { return couperDe(t, 5); },
     nullptr, "Clscatgorielles1", "coupé avant sa fin", nullptr},
    {"repeated segments cut inside a line", "&&_0/D2_SR.121", [](const std::string& t) { return couperDe(t, 9); },
     nullptr, "segmentsRpts1", "coupé avant sa fin", nullptr},
    {"dendrogram cut at half, at a line end", "&&_0/C_Dendro.121", couperAMoitie, "dendrogramme est endommagé (",
     "CDH1", "dendrogramme est endommagé (", arbreNonDessine},
    {"dendrogram without its last 3 characters", "&&_0/C_Dendro.121",
     [](const std::string& t) { return couperDe(t, 3); }, "dendrogramme est endommagé (coupé avant sa fin)", "CDH1",
     "dendrogramme est endommagé (coupé avant sa fin)", arbreNonDessine},
    {"dendrogram with a join line cut short", "&&_0/C_Dendro.121",
     [](const std::string& t) { return remplacerDans(t, "|------+ \r\n", "|------+\r\n"); },
     "ligne de l'arbre coupée", "CDH1", "ligne de l'arbre coupée", arbreNonDessine},
    {"units file cut at half, at a line end", "&&_0/D1_UCE.121", couperAMoitie, "u.c.e. sur les 712 du tableau",
     "FormesComplte1", nullptr,
     [](TForm1& f, ScriptedDialogService&) {
         const auto& t = *f.session().traitement;
         ASSERT_TRUE(t.corpus);
         EXPECT_LT(t.corpus->toutesUce.size(), 712u);
         EXPECT_GT(t.corpus->toutesUce.size(), 200u);  // what was read is still shown
     }},
    {"units file without its last line end", "&&_0/D1_UCE.121", [](const std::string& t) { return couperDe(t, 2); },
     "fichier des u.c.e. est endommagé (coupé avant sa fin)", "FormesComplte1", nullptr, nullptr},
    {"table of u.c.e. emptied", "&&_0/C2_TUCE.121", vider, "tableau des u.c.e. par classe est endommagé (fichier vide)",
     "CDH1", nullptr,
     [](TForm1& f, ScriptedDialogService&) {
         // No share of 0 %: the total is unknown.
         EXPECT_EQ(f.synthese()->texteClassees(), QStringLiteral("?"));
     }},
    {"table of u.c.e. cut at half", "&&_0/C2_TUCE.121", couperAMoitie, "u.c.e. sur 712 annoncées", "CDH1", nullptr,
     [](TForm1& f, ScriptedDialogService&) {
         // Its head is whole: the share of classified u.c.e. stays.
         EXPECT_TRUE(f.synthese()->texteClassees().endsWith(QLatin1Char('%')));
     }},
    {"table of u.c.e. with an unreadable head", "&&_0/C2_TUCE.121",
     [](const std::string& t) { return std::optional<std::string>("x" + t.substr(1)); }, "ligne 1 : en-tête illisible",
     "CDH1", nullptr,
     [](TForm1& f, ScriptedDialogService&) { EXPECT_EQ(f.synthese()->texteClassees(), QStringLiteral("?")); }},
    {"words x classes table emptied", "&&_0/C2_DICB.121", vider, nullptr, "Secteurs1", "(fichier vide)", graphiquesFermes},
    {"words x classes table cut at half", "&&_0/C2_DICB.121", couperAMoitie, nullptr, "Secteurs1",
     "les graphiques ne peuvent pas", graphiquesFermes},
    {"u.c.i. list emptied", "&&_0/D1_let.121", vider, nullptr, "Secteurs1", "(fichier vide)", graphiquesFermes},
    {"u.c.i. list cut at half, at a line end", "&&_0/D1_let.121", couperAMoitie, nullptr, "Secteurs1",
     "u.c.i. sur les 91", graphiquesFermes},
    {"u.c.i. list cut inside a line", "&&_0/D1_let.121", [](const std::string& t) { return couperDe(t, 10); }, nullptr,
     "Secteurs1", "(coupé avant sa fin)", graphiquesFermes},
    {"key list cut before its end", "Tvr_cle", couperAMoitie, nullptr, "Clscatgorielles1",
     "liste des clés est endommagée (coupé avant sa fin)", nullptr},
    {"key list emptied, the dictionary of forms", "Tvr_cle", vider, nullptr, "FormesComplte1",
     "liste des clés est endommagée (fichier vide)", nullptr},
    {"key list emptied, the dictionary of reduced forms", "Tvr_cle", vider, nullptr, "FormesRduites1",
     "liste des clés est endommagée (fichier vide)", nullptr},
    {"key list cut before its end, the presences and their tabs", "Tvr_cle", couperAMoitie, nullptr,
     "PrsencesSignificatives1", "liste des clés est endommagée (coupé avant sa fin)",
     [](TForm1& f, ScriptedDialogService& d) {
         // Said once, not again at each class's table.
         TVue* v = vueDe<TVue>(f, rirazuz::Commande::Presences);
         ASSERT_TRUE(v);
         for (QTabBar* onglets : v->findChildren<QTabBar*>())
             for (int i = 0; i < onglets->count(); ++i) {
                 onglets->setCurrentIndex(i);
                 QApplication::processEvents();
             }
         EXPECT_EQ(d.messages().size(), 1);
     }},
    // Cut at a line end, lost or doubled lines, a letter in a count: what
    // only the counts, the numbering or the other files can tell.
    {"dendrogram cut at a line end just after its second tree's title", "&&_0/C_Dendro.121",
     [](const std::string& t) {
         const std::size_t titre = t.find("Classification Descendante Hi", t.find("Classification Descendante Hi") + 1);
         return std::optional<std::string>(t.substr(0, t.find('\n', t.find('\n', titre) + 1) + 1));
     },
     "arbre 2 incomplet", "CDH1", "arbre 2 incomplet", arbreNonDessine},
    {"dendrogram with a letter in a class's count", "&&_0/C_Dendro.121",
     [](const std::string& t) { return remplacerDans(t, " Cl. 3 (  87uce)", " Cl. 3 (  x7uce)"); },
     "effectif de classe illisible", "CDH1", "effectif de classe illisible", arbreNonDessine},
    {"ascending trees with a merge numbered as the next one", "&&_0/D3_CAHa.121",
     [](const std::string& t) { return remplacerDans(t, "    38 0.011    8   15", "    39 0.011    8   15"); }, nullptr,
     "CAH1", "ligne 310 : noeud impossible",
     [](TForm1& f, ScriptedDialogService&) {
         TcahForm1* v = vueDe<TcahForm1>(f, rirazuz::Commande::CAH);
         ASSERT_TRUE(v && v->listing());
         EXPECT_TRUE(v->listing()->endommagee(4));
         EXPECT_FALSE(v->listing()->calculee(4));
         EXPECT_TRUE(v->listing()->calculee(1));
     }},
    // Class profiles cut short are not shown at all (the tests of the
    // sealed files).
    {"class profiles without a form line", "&&_0/C2_PROFp.121",
     [](std::string t) {
         const std::size_t p = t.find("  781 *   2.   3.   66.67");
         EXPECT_NE(p, std::string::npos);
         if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
         return std::optional<std::string>(t);
     },
     "classe 1 : 112 formes sur 113", "CDH1", nullptr, nullptr},
    {"dictionary of forms cut at half, at a line end", "A2_DICO", couperAMoitie, nullptr, "FormesComplte1",
     "formes manquantes", nullptr},
    {"dictionary of forms with a line doubled", "A2_DICO",
     [](const std::string& t) { return remplacerDans(t, "  979    8    d aucune", "  979    8    d aucune              aucune \r\n  979    8    d aucune"); },
     nullptr, "FormesComplte1", "numéro 979 en double",
     [](TForm1& f, ScriptedDialogService&) {
         TForm3* v = vueDe<TForm3>(f, rirazuz::Commande::FormesCompletes);
         ASSERT_TRUE(v);
         EXPECT_EQ(std::count_if(v->motsPleins().begin(), v->motsPleins().end(),
                                 [](const auto& e) { return e.formeComplete == "aucune"; }),
                   1);
     }},
    {"dictionary of reduced forms cut at half, at a line end", "A3_DICB", couperAMoitie, nullptr, "FormesRduites1",
     "formes manquantes", nullptr},
    {"key list without its line of adjectives", "Tvr_cle",
     [](const std::string& t) { return remplacerDans(t, "A 1 Adjectifs\r\n", ""); }, nullptr, "Clscatgorielles1",
     "clé « A » absente", nullptr},
    {"key list with a key's letter changed", "Tvr_cle",
     [](const std::string& t) { return remplacerDans(t, "B 1 Adverbes", "W 1 Adverbes"); }, nullptr,
     "Clscatgorielles1", "clé « B » absente",
     [](TForm1& f, ScriptedDialogService&) {
         // The table stops before the key without a label, as it says.
         TForm31* v = vueDe<TForm31>(f, rirazuz::Commande::Cles);
         ASSERT_TRUE(v);
         EXPECT_EQ(v->lignes().size(), 1u);
     }},
    {"anti-profiles cut at half, at a line end", "&&_0/C2_ANTIP.121", couperAMoitie, nullptr,
     "AbsencesSignificatives1", "anti-profils est incomplet (classe", nullptr},
    {"categorical keys cut at half, at a line end", "&&_0/C2_CATG.121", couperAMoitie, nullptr, "Clscatgorielles1",
     "tableau des clés est endommagé", nullptr},
    {"categorical keys without the classes line of their counts", "&&_0/C2_CATG.121",
     [](const std::string& t) {
         return remplacerDans(t, "        * Classes *     1     2     3     4     5     6     7\r\n", "");
     },
     nullptr, "Clscatgorielles1", "tableau sans sa ligne des classes", nullptr},
    {"segments by class cut at half, at a line end", "&&_0/D2_SR.121", couperAMoitie, nullptr, "segmentsRpts1",
     "segments par classe est incomplet (classe", nullptr},
    {"segments of the whole text cut at half, at a line end", "&&_0/D2_SR", couperAMoitie, nullptr, "segmentsRpts1",
     "segments de tout le texte est incomplet", nullptr},
    // Its lines are all as long: its half ends a line.
    {"segments of the whole text cut in half", "&&_0/D2_SR",
     [](const std::string& t) { return std::optional<std::string>(t.substr(0, t.size() / 2)); }, nullptr,
     "segmentsRpts1", "segments de tout le texte est incomplet", nullptr},
    // Each file the viewer names when cut short, cut at half at a line end
    // and by its last 3 bytes (its last line end gone).
    {"factor map cut at half, at a line end", "&&_0/C3_AFC.121", couperAMoitie, "analyse factorielle est endommagé",
     "F3", "analyse factorielle est endommagé", carteVide},
    {"ascending trees cut at half, at a line end", "&&_0/D3_CAHa.121", couperAMoitie, nullptr, "CAH1",
     "table des noeuds incomplète", nullptr},
    {"segments of the whole text without their last 3 bytes", "&&_0/D2_SR",
     [](const std::string& t) { return couperDe(t, 3); }, nullptr, "segmentsRpts1", "coupé avant sa fin", nullptr},
    {"table of u.c.e. without its last 3 bytes", "&&_0/C2_TUCE.121", [](const std::string& t) { return couperDe(t, 3); },
     "coupé avant sa fin", "CDH1", nullptr, nullptr},
    {"words x classes table without its last 3 bytes", "&&_0/C2_DICB.121",
     [](const std::string& t) { return couperDe(t, 3); }, nullptr, "Secteurs1", "coupé avant sa fin", graphiquesFermes},
    {"dictionary of reduced forms without its last 3 bytes", "A3_DICB",
     [](const std::string& t) { return couperDe(t, 3); }, nullptr, "FormesRduites1", "coupé avant sa fin", nullptr},
    {"key list without its last 3 bytes", "Tvr_cle", [](const std::string& t) { return couperDe(t, 3); }, nullptr,
     "Clscatgorielles1", "liste des clés est endommagée", nullptr},
    // The per-class segments damaged in their own lines: that file is named,
    // not the whole text's, and the view leaves the line out.
    {"segments by class with a line doubled", "&&_0/D2_SR.121",
     [](std::string t) {
         const auto [d, f] = premierSegment(t);
         return std::optional<std::string>(t.insert(d, t.substr(d, f - d)));
     },
     nullptr, "segmentsRpts1", "segments par classe est endommagé (ligne 6 : segment en double)",
     nommeSeulement({u8("D2_SR.121")})},
    {"segments by class with a count of eleven digits", "&&_0/D2_SR.121",
     [](const std::string& t) { return effectifDuPremierSegment(t, "99999999999"); }, nullptr, "segmentsRpts1",
     "segments par classe est endommagé (ligne 5 : ligne illisible)", nommeSeulement({u8("D2_SR.121")})},
    {"segments by class with a negative count", "&&_0/D2_SR.121",
     [](const std::string& t) { return effectifDuPremierSegment(t, " -5"); }, nullptr, "segmentsRpts1",
     "segments par classe est endommagé (ligne 5 : ligne illisible)", nommeSeulement({u8("D2_SR.121")})},
    {"segments by class with a NUL byte", "&&_0/D2_SR.121",
     [](std::string t) {
         t[premierSegment(t).first + 9] = '\0';
         return std::optional<std::string>(t);
     },
     // No stage writes a NUL byte: the whole file is named, none of it shown.
     nullptr, "segmentsRpts1", "(fichier endommagé, octets nuls)", nommeSeulement({u8("D2_SR.121")})},
    {"segments by class with junk appended", "&&_0/D2_SR.121",
     [](const std::string& t) { return std::optional<std::string>(t + "#x 12 \xE9\r\n99999 *junk\r\n"); },
     nullptr, "segmentsRpts1", "segments par classe est endommagé (", nommeSeulement({u8("D2_SR.121")})},
    // A count raised in the classes that the whole text's file cannot hold:
    // either file could be wrong, and both are named.
    {"segments by class with a count raised above the whole text's", "&&_0/D2_SR.121",
     [](const std::string& t) { return effectifDuPremierSegment(t, "999"); }, nullptr, "segmentsRpts1",
     "ne s'accordent pas (1 segment moins fréquent dans tout le texte que dans les classes)",
     nommeSeulement({u8("D2_SR.121"), u8("D2_SR")})},
    {"segments of the whole text with junk appended", "&&_0/D2_SR",
     [](const std::string& t) { return std::optional<std::string>(t + "#x 12 \xE9\r\n99999 *junk\r\n"); },
     nullptr, "segmentsRpts1", "segments de tout le texte est endommagé (", 
     [](TForm1& f, ScriptedDialogService& d) {
         nommeSeulement({u8("D2_SR")})(f, d);
         const auto lignes = ongletSegments(f, u8("Tout le texte"));
         ASSERT_FALSE(lignes.empty());
         for (const auto& l : lignes) EXPECT_EQ(l.segment.find("junk"), std::string::npos) << l.effectif;
     }},
    // The anti-profiles: a head line of a class lost, a row swapped with the
    // blank line that ends its block.
    {"anti-profiles with a head line of class 2 removed", "&&_0/C2_ANTIP.121",
     [](std::string t) {
         const auto b = blocAntiProfils(t, 2);
         EXPECT_GT(b.size(), 9u);
         if (b.size() > 9) t.erase(b[4], b[5] - b[4]);  // " Nombre de mots analysés par uce"
         return std::optional<std::string>(t);
     },
     nullptr, "AbsencesSignificatives1", "anti-profils est endommagé (ligne",
     [](TForm1& f, ScriptedDialogService& d) {
         nommeSeulement({u8("C2_ANTIP.121")})(f, d);
         // Its rows are still found under the column titles.
         EXPECT_TRUE(tientForme(absencesDeLaClasse(f, 2), "*doc_reference"));
     }},
    {"anti-profiles with the last row of class 2 swapped with the blank line after it", "&&_0/C2_ANTIP.121",
     [](std::string t) {
         const auto b = blocAntiProfils(t, 2);
         EXPECT_GT(b.size(), 9u);
         if (b.size() > 9) {
             // The last row, then the blank line that ends the block.
             const std::size_t rang = b[b.size() - 2], blanche = b.back();
             const std::string ligne = t.substr(rang, blanche - rang);
             EXPECT_EQ(t.compare(blanche, 2, "\r\n"), 0);
             t.replace(rang, blanche + 2 - rang, "\r\n" + ligne);
         }
         return std::optional<std::string>(t);
     },
     nullptr, "AbsencesSignificatives1", "hors d'un bloc de classe", nommeSeulement({u8("C2_ANTIP.121")})},
    {"units file taken away, the dictionary of forms", "&&_0/D1_UCE.121",
     [](const std::string&) { return std::optional<std::string>(); }, "étape D1", "FormesComplte1", "étape D1",
     [](TForm1& f, ScriptedDialogService& d) {
         // Clicks on forms do not say it again.
         TForm3* v = vueDe<TForm3>(f, rirazuz::Commande::FormesCompletes);
         ASSERT_TRUE(v);
         auto* grille = findControl<GrilleDictionnaire>(v, "StringGrid2");
         for (int r : {1, 2, 3})
             QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                               grille->visualRect(grille->model()->index(r, 0)).center());
         EXPECT_EQ(d.messages().size(), 1);
     }},
    {"units file taken away, the presences", "&&_0/D1_UCE.121",
     [](const std::string&) { return std::optional<std::string>(); }, "étape D1", "PrsencesSignificatives1",
     "étape D1",
     [](TForm1& f, ScriptedDialogService& d) {
         TVue* v = vueDe<TVue>(f, rirazuz::Commande::Presences);
         ASSERT_TRUE(v);
         auto* grille = findControl<QTableWidget>(v, "Grille");
         for (int r : {0, 1, 2}) QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualItemRect(grille->item(r, 0)).center());
         EXPECT_EQ(d.messages().size(), 1);
     }},
};

class DommagesNommes : public FuzzVisionneuse {};

// Empty class profiles give no class to show: the opening stops with a box
// that says so, and the list stays up for another choice; nothing passes
// for a synthesis of no classified u.c.e.
TEST_F(DommagesNommes, EmptyClassProfilesStopTheOpening) {
    init("121", "d");
    const std::string chemin = corpus + "&&_0/C2_PROFp.121";
    ecrire(chemin, "");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogues.messages(),
              QStringList{u8("Le fichier des profils des classes est vide : le traitement ne peut pas être "
                             "montré.\nFichier : C2_PROFp.121")});
    EXPECT_FALSE(session->ouvert);
    EXPECT_FALSE(session->traitement);
    ASSERT_TRUE(liste());
    EXPECT_TRUE(liste()->isVisible());
    EXPECT_NE(fenetre->windowTitle(), u8("Traitement 121"));
    // "Annuler" then leaves the viewer without a treatment.
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(session->ouvert);
    EXPECT_EQ(dialogues.messages().size(), 1);
}

TEST_F(DommagesNommes, EachDamagedFileIsNamedOnceAndNothingWrongIsShown) {
    namespace fs = std::filesystem;
    init("121", "d");
    for (const CasDommage& c : kCasDommages) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = corpus + c.fichier;
        const std::string nomFichier = fs::path(chemin).filename().string();
        const std::string original = lire(chemin);
        if (const auto octets = c.abimer(original))
            ecrire(chemin, *octets);
        else
            fs::remove(chemin);

        dialogues.effacer();
        demarrer();
        ouvrir();
        ASSERT_TRUE(session->ouvert);
        // The opening's boxes: the one that names this file comes once.
        auto nommant = [&](const char* texte) {
            int n = 0;
            for (const QString& m : dialogues.messages())
                if (m.contains(u8(texte)) && m.contains(u8("Fichier : " + nomFichier))) ++n;
            return n;
        };
        EXPECT_EQ(nommant(c.ouverture ? c.ouverture : ""), c.ouverture ? 1 : 0) << dialogues.messages().join(" | ").toStdString();
        dialogues.effacer();

        if (std::string_view(c.commande) == "F3") {
            // A menu's key reaches the active window.
            QApplication::setActiveWindow(fenetre.get());
            QTest::keyClick(fenetre.get(), Qt::Key_F3);
        }
        else
            findControl<QAction>(fenetre.get(), c.commande)->trigger();
        QApplication::processEvents();
        if (c.vue) {
            EXPECT_EQ(dialogues.messages().size(), 1) << dialogues.messages().join(" | ").toStdString();
            EXPECT_EQ(nommant(c.vue), 1) << dialogues.messages().join(" | ").toStdString();
        }
        if (c.verifier) c.verifier(*fenetre, dialogues);

        fenetre.reset();
        session.reset();
        QApplication::processEvents();
        ecrire(chemin, original);
    }
}

// Files that are there but cannot be read: a folder put in a result file's
// place, a link to a file whose reading fails (the first page of the
// process's memory, never mapped), or the file's read permission taken
// away, once the treatment is open. The view the user opens by its key names the file with the reason,
// the viewer goes on, and no box says that the file is missing or that its
// step was not run. Permissions do not stop root (as in CI): that variant
// is then left out, and the folder, which goes through the same path, stays.
class FichiersIllisibles : public FuzzVisionneuse {};

TEST_F(FichiersIllisibles, AFolderOrAFileWithoutReadPermissionIsNamedWithTheReason) {
    namespace fs = std::filesystem;
    init("121", "d");
    struct Cas {
        const char* fichier;  // in the corpus folder
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        bool vueFermee;  // the view closes (the trees and the map open empty)
    };
    const Cas cas[] = {
        {"&&_0/D3_CAHa.121", Qt::Key_F6, {}, false},  {"&&_0/C2_ANTIP.121", Qt::Key_F12, {}, true},
        {"&&_0/C2_CATG.121", Qt::Key_F11, {}, true},  {"Tvr_cle", Qt::Key_F11, {}, true},
        {"A2_DICO", Qt::Key_F7, {}, true},            {"A3_DICB", Qt::Key_F9, Qt::ControlModifier, true},
        {"&&_0/D2_SR.121", Qt::Key_F10, {}, true},    {"&&_0/D2_SR", Qt::Key_F10, {}, true},
        {"&&_0/C3_AFC.121", Qt::Key_F3, {}, false},   {"&&_0/C_Dendro.121", Qt::Key_F2, {}, false},
        {"&&_0/C2_PROFp.121", Qt::Key_F11, {}, true},
    };
    using namespace tvr::testing;
    // Said only of a file that is truly absent.
    const char* const absent[] = {"il faut que l'étape", "n'existe pas", "introuvable"};
    for (const VarianteIllisible& v : variantesIllisibles()) {
        for (const Cas& c : cas) {
            const std::string chemin = corpus + c.fichier;
            const std::string nomFichier = fs::path(chemin).filename().string();
            SCOPED_TRACE(nomFichier + ": " + v.raison);
            const std::string original = lire(chemin);
            demarrer();
            ouvrir();
            ASSERT_TRUE(session->ouvert);
            dialogues.effacer();
            rendreIllisible(chemin, v.sorte);
            QApplication::setActiveWindow(fenetre.get());
            QTest::keyClick(fenetre.get(), c.touche, c.modificateurs);
            QApplication::processEvents();
            const QString tout = dialogues.messages().join(" | ");
            int nommant = 0;
            for (const QString& m : dialogues.messages())
                if (m.contains(u8(nomFichier)) && m.contains(u8(v.raison))) ++nommant;
            EXPECT_EQ(nommant, 1) << tout.toStdString();
            for (const char* a : absent) EXPECT_FALSE(tout.contains(u8(a))) << tout.toStdString();
            EXPECT_TRUE(fenetre->isVisible());
            // A view that closed while being shown leaves no window on the
            // screen either.
            if (c.vueFermee) {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!w->inherits("TVue")) continue;
                    EXPECT_FALSE(w->isVisible() || (w->windowHandle() && w->windowHandle()->isVisible()))
                        << w->windowTitle().toStdString();
                }
            }

            fenetre.reset();
            session.reset();
            QApplication::processEvents();
            rendreLisible(chemin, v.sorte, original);
        }
    }
}

// A folder there before the treatment is opened: the files the opening
// reads are named with the reason (not as absent, nor as a step not run),
// and a view's item stays enabled (something is there); its view names it.
// (A treatment is listed by its profile file: without one it is not listed.)
TEST_F(FichiersIllisibles, AFolderAtTheOpeningIsNamedAndKeepsItsViewEnabled) {
    namespace fs = std::filesystem;
    init("121", "d");
    struct Cas {
        const char* fichier;  // in the results folder
        const char* action;   // the item it enables
    };
    const Cas cas[] = {
        {"C3_AFC.121", "AFC1"},
        {"C2_TUCE.121", nullptr},
        {"D1_UCE.121", "UceCaractristiques1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const std::string chemin = corpus + "&&_0/" + c.fichier;
        const std::string original = lire(chemin);
        fs::remove(chemin);
        fs::create_directory(chemin);
        dialogues.effacer();
        demarrer();
        ouvrir();
        ASSERT_TRUE(session->ouvert);
        if (c.action) {
            EXPECT_TRUE(actif(c.action));
        }
        const QString tout = dialogues.messages().join(" | ");
        EXPECT_TRUE(tout.contains(u8("Fichier : ") + u8(c.fichier)) && tout.contains(u8("c'est un dossier")))
            << tout.toStdString();
        for (const char* absent : {"il faut que l'étape", "fichier absent", "Erreur de fichier"})
            EXPECT_FALSE(tout.contains(u8(absent))) << tout.toStdString();
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
        fs::remove(chemin);
        ecrire(chemin, original);
    }
    const std::string cah = corpus + "&&_0/D3_CAHa.121";
    fs::remove(cah);
    fs::create_directory(cah);
    dialogues.effacer();
    demarrer();
    ouvrir();
    ASSERT_TRUE(session->ouvert);
    EXPECT_TRUE(actif("CAH1"));
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "CAH1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(dialogues.messages().size(), 1) << dialogues.messages().join(" | ").toStdString();
    EXPECT_TRUE(dialogues.messages()[0].contains(u8("Fichier : D3_CAHa.121")));
}

// The mark of an interrupted run that cannot be read (a folder, a read
// error, a FIFO, a link loop, no permission): the viewer starts, its list
// offers nothing from it, and one box names it with the reason.
TEST_F(FichiersIllisibles, AnUnreadableRunMarkIsNamedAtTheStart) {
    init("121", "d");
    const std::string marque = corpus + "Tvr_incomplet";
    for (const tvr::testing::VarianteIllisible& v : tvr::testing::variantesIllisibles()) {
        SCOPED_TRACE(v.raison);
        ecrire(marque, "Tvr_D3\r\n");
        tvr::testing::rendreIllisible(marque, v.sorte);
        dialogues.effacer();
        demarrer();
        int nommant = 0;
        for (const QString& m : dialogues.messages())
            if (m.contains(u8("« Tvr_incomplet »")) && m.contains(u8(v.raison))) ++nommant;
        EXPECT_EQ(nommant, 1) << dialogues.messages().join(" | ").toStdString();
        EXPECT_FALSE(session->ouvert);
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
        tvr::testing::rendreLisible(marque, v.sorte, "");
        std::filesystem::remove(marque);
    }
}

// A read that fails at the opening in the units file or the dendrogram is
// said as such, with the reason, not as a file without units or a tree
// empty or damaged.
TEST_F(FichiersIllisibles, AReadErrorAtTheOpeningIsSaidAsOne) {
    init("121", "d");
    for (const tvr::testing::VarianteIllisible& v : tvr::testing::variantesIllisibles()) {
        for (const char* f : {"D1_UCE.121", "C_Dendro.121"}) {
            SCOPED_TRACE(std::string(f) + ": " + v.raison);
            const std::string chemin = corpus + "&&_0/" + f;
            const std::string original = lire(chemin);
            tvr::testing::rendreIllisible(chemin, v.sorte);
            dialogues.effacer();
            demarrer();
            ouvrir();
            ASSERT_TRUE(session->ouvert);
            const QString tout = dialogues.messages().join(" | ");
            int nommant = 0;
            for (const QString& m : dialogues.messages())
                if (m.contains(u8("Fichier : ") + u8(f)) && m.contains(u8(v.raison))) ++nommant;
            EXPECT_EQ(nommant, 1) << tout.toStdString();
            for (const char* faux : {"aucune u.c.e. lisible", "vide ou endommagé", "il faut que l'étape"})
                EXPECT_FALSE(tout.contains(u8(faux))) << tout.toStdString();
            fenetre.reset();
            session.reset();
            QApplication::processEvents();
            tvr::testing::rendreLisible(chemin, v.sorte, original);
        }
    }
}

// Line 4 of the class profiles ("Nombre des classes retenues  :          7")
// changed: the treatment is not shown from it, and the box names the
// profiles, never a file that is whole.
TEST_F(DommagesNommes, AClassCountThatTheBlocksBelieIsNamedOnTheProfiles) {
    init("121", "d");
    const std::string chemin = corpus + "&&_0/C2_PROFp.121";
    const std::string original = lire(chemin);
    const std::size_t ligne4 = [&] {
        std::size_t p = 0;
        for (int i = 0; i < 3; ++i) p = original.find('\n', p) + 1;
        return p;
    }();
    const std::size_t fin = original.find('\r', ligne4);
    const std::size_t deuxPoints = original.find(':', ligne4) + 1;
    ASSERT_NE(original.substr(ligne4, fin - ligne4).find("Nombre des classes retenues"), std::string::npos);
    for (const char* compte : {"3", "0", "62"}) {
        SCOPED_TRACE(compte);
        std::string t = original;
        const std::string champ(std::string(fin - deuxPoints - std::strlen(compte), ' ') + compte);
        t.replace(deuxPoints, fin - deuxPoints, champ);
        ecrire(chemin, t);
        dialogues.effacer();
        demarrer();
        ouvrir();
        EXPECT_FALSE(session->ouvert);
        ASSERT_EQ(dialogues.messages().size(), 1) << dialogues.messages().join(" | ").toStdString();
        EXPECT_TRUE(dialogues.messages()[0].contains(u8("nombre de classes du fichier des profils")));
        EXPECT_TRUE(dialogues.messages()[0].endsWith(u8("Fichier : C2_PROFp.121")));
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
    }
    ecrire(chemin, original);
}

// The class profiles emptied while the treatment is open: every view that
// reads them names them rather than showing empty tables.
TEST_F(DommagesNommes, ClassProfilesEmptiedUnderAnOpenTreatmentAreNamedByEachView) {
    init("121", "d");
    const std::string chemin = corpus + "&&_0/C2_PROFp.121";
    const std::string original = lire(chemin);
    for (const char* commande : {"PrsencesSignificatives1", "UceCaractristiques1", "Clscatgorielles1", "segmentsRpts1"}) {
        SCOPED_TRACE(commande);
        demarrer();
        ouvrir();
        ASSERT_TRUE(session->ouvert);
        ecrire(chemin, "");
        dialogues.effacer();
        findControl<QAction>(fenetre.get(), commande)->trigger();
        QApplication::processEvents();
        int nommant = 0;
        for (const QString& m : dialogues.messages())
            if (m.contains(u8("profils des classes")) && m.endsWith(u8("Fichier : C2_PROFp.121"))) ++nommant;
        EXPECT_EQ(nommant, 1) << dialogues.messages().join(" | ").toStdString();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("TVue")) {
                EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
            }
        }
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
        ecrire(chemin, original);
    }
}

}  // namespace
