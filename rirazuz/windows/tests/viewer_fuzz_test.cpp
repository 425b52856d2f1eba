// Damaged result files opened through every view: copies of a real
// analysis with one file the viewer reads mutated at a time (a byte
// changed, a span of garbage, cut short, emptied); the treatment is opened,
// every view the main window enables is shown and every tab of it chosen. No reader may
// throw out of a window, whatever the text.
#include "viewer_testing.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSeed = 20261214;
constexpr int kMutationsParFichier = 1;

const char* const kVues[] = {"PrsencesSignificatives1", "AbsencesSignificatives1", "Clscatgorielles1",
                             "UceCaractristiques1",     "segmentsRpts1",           "AFC1",
                             "CDH1",                    "CAH1",                    "Secteurs1",
                             "FormesComplte1",          "FormesRduites1"};

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ecrire(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

// One mutation of a file's bytes, and its name for the trace.
std::pair<std::string, std::string> muter(std::string t, std::mt19937& rng) {
    static const char garbage[] = "0123456789 .-+*u#\r\n;:abcXYZ\xE9\xB0";
    switch (rng() % 4) {
        case 0:
            return {"", "emptied"};
        case 1:
            if (t.empty()) return {t, "empty"};
            t.resize(rng() % t.size());
            return {t, "cut at " + std::to_string(t.size())};
        case 2: {
            if (t.empty()) return {t, "empty"};
            const std::size_t at = rng() % t.size();
            t[at] = garbage[rng() % (sizeof garbage - 1)];
            return {t, "byte " + std::to_string(at)};
        }
        default: {
            if (t.empty()) return {t, "empty"};
            const std::size_t at = rng() % t.size();
            const std::size_t n = std::min<std::size_t>(1 + rng() % 40, t.size() - at);
            for (std::size_t i = 0; i < n; ++i) t[at + i] = garbage[rng() % (sizeof garbage - 1)];
            return {t, "garbage at " + std::to_string(at)};
        }
    }
}

class FuzzVisionneuse : public Visionneuse {
protected:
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
                          "D2_SR.121", "D3_CAHa.121", "C2_TUCE.121", "D1_Prof.121"})
        if (fs::is_regular_file(corpus + "&&_0/" + f)) fichiers.push_back(corpus + "&&_0/" + f);
    for (const char* f : {"A2_DICO", "Tvr_cle"})
        if (fs::is_regular_file(corpus + f)) fichiers.push_back(corpus + f);
    std::sort(fichiers.begin(), fichiers.end());
    ASSERT_GE(fichiers.size(), 8u);
    std::mt19937 rng(kSeed);
    for (const std::string& f : fichiers) {
        const std::string original = lire(f);
        for (int m = 0; m < kMutationsParFichier; ++m) {
            const auto [octets, nom] = muter(original, rng);
            SCOPED_TRACE(fs::path(f).filename().string() + ": " + nom);
            // Said before the round, so that a crash names its file.
            std::fprintf(stderr, "viewer fuzz: %s %s\n", fs::path(f).filename().string().c_str(), nom.c_str());
            ecrire(f, octets);
            parcourir();
            dialogues.effacer();
        }
        ecrire(f, original);
    }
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
