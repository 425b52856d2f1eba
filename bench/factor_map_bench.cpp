// The factor map of a treatment of 3000 forms in 15 classes (6 factors):
//   - the paint of one map (axes, 15 envelopes and centres, every symbol);
//   - a whole refresh of the three maps: the filters with their sorts, the
//     pixel positions, the envelopes of every class, and the three paints;
//   - the rewriting of the forms list that a refresh runs twice (the
//     view's own code: a table of 3000 rows whose cells are reused).
#include <benchmark/benchmark.h>

#include "rirazuz/core/factor_map.h"
#include "rirazuz/core/factor_map_lists.h"
#include "rirazuz/windows/factor_map/factor_map_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableWidget>

#include <cstdlib>
#include <random>

namespace {

using namespace rirazuz::carte;

constexpr int kFormes = 3000;
constexpr int kClasses = 15;
constexpr int kAxes = 6;
constexpr int kCote = 585;

// Builds the same synthetic map on every call: the seed is fixed, so separate benchmarks and
// separate runs work on equal data.
ModeleCarte modele() {
    ModeleCarte m;
    m.nbClasses = m.nbColonnes = kClasses;
    m.nbAxes = kAxes;
    std::mt19937 alea(7);
    std::normal_distribution<float> bruit(0, 0.35f);
    for (int i = 0; i < kFormes; ++i) {
        PointCarte p;
        p.libelle = "forme" + std::to_string(i);
        p.numero = i;
        // The first 20 points get -1; the others cycle through 0 to 15, so i = 32 gives 0 and i =
        // 47 gives 15. The -1 also decides the status on the next line, before the multiples of 9
        // are looked at.
        p.categorie = i < 20 ? -1 : i % (kClasses + 1);
        p.statut = p.categorie < 0 ? Statut::Etoile : (i % 9 == 0 ? Statut::Supplementaire : Statut::Analyse);
        p.khi2 = static_cast<float>(i % 97);
        p.effectifs.assign(kClasses, 1 + i % 13);
        for (auto& v : p.valeurs) {
            v.resize(kAxes);
            // Noise around an offset that depends on category and axis, so that points of one
            // category cluster. Category 2 on axis 0 gives 6 % 7 - 3 = 3, an offset of 0.3. For
            // category -1 the remainder keeps the minus sign: axis 0 gives -3 - 3 = -6, an offset
            // of -0.6.
            for (int a = 0; a < kAxes; ++a) v[a] = bruit(alea) + 0.1f * ((p.categorie * (a + 3)) % 7 - 3);
        }
        m.points.push_back(std::move(p));
    }
    for (int k = 0; k < 3; ++k) {
        // Both extremes start from 0, so the range on each axis includes the origin even if every
        // value lies on one side of it.
        m.maxi[k].assign(kAxes, 0);
        m.mini[k].assign(kAxes, 0);
        for (const PointCarte& p : m.points)
            for (int a = 0; a < kAxes; ++a) {
                m.maxi[k][a] = std::max(m.maxi[k][a], p.valeurs[k][a]);
                m.mini[k][a] = std::min(m.mini[k][a], p.valeurs[k][a]);
            }
    }
    for (int a = 0; a < kAxes; ++a) m.valeursPropres.push_back({0.3f, 15.0f});
    // Called once the points are in place; the extremes above cover only the points made by the
    // loop.
    CreerCentresClasses(m);
    fixerCouleursSymboles(m, kNoir, symbolesInitiaux(kClasses));
    return m;
}

// One model with what a refresh derives from it. The drawings handed out by dessin point into this
// object, so it has to outlive them and stay where it is.
struct Carte3 {
    ModeleCarte m = modele();
    std::array<std::vector<EnveloppeClasse>, 3> enveloppes;
    std::array<double, 3> echelles{};
    // One flag for each category from 0 to 15, hence kClasses + 1; the same flags serve centres,
    // envelopes and forms.
    std::vector<bool> drapeaux = std::vector<bool>(kClasses + 1, true);

    // The order matters: the filters take the list sorted by khi2, the positions yield the three
    // scales, the envelopes need the scales, and the centres need both.
    void actualiser() {
        TriFormes tri(m);
        tri.executer(Tri::Classe);
        tri.executer(Tri::Khi2);
        AppliquerFiltres(m, filtresInitiaux(m), tri.liste(Tri::Khi2));
        // The first element names its type because a bare inner brace there would be taken as the
        // initializer of the array's own storage, leaving too many for the rest.
        const std::array<TailleCarte, 3> tailles{TailleCarte{kCote, kCote}, {kCote, kCote}, {kCote, kCote}};
        echelles = PositionnerFormes(m, 0, 1, tailles, 0, 0);
        for (int k = 0; k < 3; ++k) {
            // The scale is a double, so this division keeps its fraction.
            enveloppes[k] = enveloppesCarte(m, static_cast<Carte>(k), 0, 1, kCote / echelles[k]);
            placerCentres(m, static_cast<Carte>(k), enveloppes[k], echelles[k], kCote, kCote, 0, 0);
        }
    }
    // Needs a previous actualiser: until then the scales are 0 and the envelope lists are empty.
    // Only pointers to the model and the envelopes are stored, while the scale and the flags are
    // copied.
    DessinCarte dessin(int k) const {
        DessinCarte d;
        d.modele = &m;
        d.carte = static_cast<Carte>(k);
        d.largeur = d.hauteur = kCote;
        d.echelle = echelles[k];
        d.enveloppes = &enveloppes[k];
        d.montrerCentre = d.montrerEnveloppe = d.montrerFormes = drapeaux;
        return d;
    }
};

void BM_PeindreCarte(benchmark::State& state) {
    Carte3 c;
    // The refresh runs once, outside the timed loop, so only the paint is measured.
    c.actualiser();
    QImage image(kCote, kCote, QImage::Format_RGB32);
    const DessinCarte d = c.dessin(0);
    for (auto _ : state) {
        // The painter is opened and closed within each iteration, so its set-up is part of the
        // measured time.
        QPainter p(&image);
        dessinerCarte(p, d);
    }
}
BENCHMARK(BM_PeindreCarte)->Unit(benchmark::kMillisecond);

void BM_ActualiserTroisCartes(benchmark::State& state) {
    Carte3 c;
    QImage image(kCote, kCote, QImage::Format_RGB32);
    for (auto _ : state) {
        c.actualiser();
        for (int k = 0; k < 3; ++k) {
            // The painter has to be destroyed before the next map starts, since an image accepts
            // one active painter at a time.
            QPainter p(&image);
            dessinerCarte(p, c.dessin(k));
        }
    }
}
BENCHMARK(BM_ActualiserTroisCartes)->Unit(benchmark::kMillisecond);

// Each iteration sorts once and writes the list once. The first one creates the 15000 cells; the
// later ones find the same row count and only replace texts.
void BM_EcrireListe(benchmark::State& state) {
    Carte3 c;
    TriFormes tri(c.m);
    QTableWidget formes(0, 5);
    for (auto _ : state) {
        const std::vector<int> lignes = tri.executer(Tri::Khi2);
        // Without the blocker each setText would emit the table's change signals; they come back
        // when b leaves scope at the end of the iteration.
        QSignalBlocker b(&formes);
        formes.setRowCount(static_cast<int>(lignes.size()));
        for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
            const LigneListe t = ligneListe(c.m.points[lignes[r]]);
            for (int k = 0; k < 5; ++k) {
                const QString texte = QString::fromStdString(t[k]);
                // item returns null for a cell that was never filled. setItem passes ownership of
                // the new item to the table, which deletes it.
                if (QTableWidgetItem* it = formes.item(r, k))
                    it->setText(texte);
                else
                    formes.setItem(r, k, new QTableWidgetItem(texte));
            }
        }
    }
}
BENCHMARK(BM_EcrireListe)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, whose constructor picks the platform plugin. The
    // application must in turn exist before a benchmark creates a widget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
