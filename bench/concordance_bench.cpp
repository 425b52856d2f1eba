// The concordance of the most frequent complete form of a large analysis
// (results of the standard plan "121" in CONCORDANCE_BENCH_CORPUS, made by
// bench/concordance.sh from a 10 MB corpus):
//   - the search over the loaded corpus with its line layout (dictionary
//     read, groups, selection, styled text);
//   - the same written into a pane, as a view shows it;
//   - the scan of the unit file and its line display.
#include <benchmark/benchmark.h>

#include "rirazuz/core/concordance.h"
#include "corpus/corpus_loader.h"
#include "rirazuz/core/dictionaries.h"
#include "rirazuz/core/init_file.h"
#include "rirazuz/windows/styled_text.h"

#include "platform/cp1252.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdlib>
#include <memory>

namespace {

std::string dossier() {
    const char* c = std::getenv("CONCORDANCE_BENCH_CORPUS");
    return c ? rirazuz::withTrailingSlash(c) : std::string();
}

struct Donnees {
    std::shared_ptr<TCorpusUce> corpus;
    std::string forme;  // the most frequent complete form, followed by a blank
    int effectif = 0;
};

const Donnees& donnees() {
    static const Donnees d = [] {
        Donnees r;
        r.corpus = ChargerCorpus(dossier() + "&&_0/D1_UCE.121").corpus;
        const auto dico = rirazuz::LireFormesCompletes(dossier() + "A2_DICO", {});
        if (dico)
            for (const auto& e : *dico) {
                const int n = std::atoi(e.effectif.c_str());
                if (n > r.effectif && e.type != 'z') {
                    r.effectif = n;
                    r.forme = e.formeComplete + " ";
                }
            }
        return r;
    }();
    return d;
}

bool pret(benchmark::State& state) {
    if (!donnees().corpus || donnees().forme.empty()) {
        state.SkipWithError("no results in CONCORDANCE_BENCH_CORPUS");
        return false;
    }
    return true;
}

void BM_ConcordanceCorpus(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    for (auto _ : state) {
        auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme},
                                                rirazuz::Liaison::Et, 0, rirazuz::Disposition::Lignes);
        benchmark::DoNotOptimize(r);
        state.counters["uce"] = r ? r->selection.trouvees : 0;
        state.counters["sur"] = r ? r->selection.testees : 0;
    }
    state.SetLabel(d.forme + "(" + std::to_string(d.effectif) + ")");
}
BENCHMARK(BM_ConcordanceCorpus)->Unit(benchmark::kMillisecond);

void BM_ConcordanceDansLePanneau(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    QTextEdit pane;
    pane.setReadOnly(true);
    pane.resize(582, 161);
    for (auto _ : state) {
        auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme},
                                                rirazuz::Liaison::Et, 0, rirazuz::Disposition::Lignes);
        ecrireTexteStyle(&pane, r->texte, 10);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ConcordanceDansLePanneau)->Unit(benchmark::kMillisecond);

void BM_ConcordanceEnColonnesDansLePanneau(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    QTextEdit pane;
    pane.setLineWrapMode(QTextEdit::NoWrap);
    for (auto _ : state) {
        auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme},
                                                rirazuz::Liaison::Et, 0, rirazuz::Disposition::Colonnes);
        ecrireTexteStyle(&pane, r->texte, 10);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ConcordanceEnColonnesDansLePanneau)->Unit(benchmark::kMillisecond);

// The pane's filling without the pane: the document alone, built from the
// styled text (0 the line layout, 1 the columns).
void BM_DocumentSeul(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme}, rirazuz::Liaison::Et, 0,
                                            state.range(0) ? rirazuz::Disposition::Colonnes : rirazuz::Disposition::Lignes);
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor c(&doc);
        insererTexteStyle(c, r->texte, 10);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["segments"] = static_cast<double>(r->texte.segments.size());
}
BENCHMARK(BM_DocumentSeul)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ConcordanceFichierDesUnites(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    const std::string unites = dossier() + "&&_0/D1_UCE.121";
    for (auto _ : state) {
        rirazuz::UnitesTrouvees l;
        rirazuz::ChercherForme(unites, d.forme, d.effectif, l);
        auto t = rirazuz::AfficherConcordanceEnLigne(unites, l);
        benchmark::DoNotOptimize(t);
        state.counters["uce"] = static_cast<double>(l.size());
    }
}
BENCHMARK(BM_ConcordanceFichierDesUnites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
