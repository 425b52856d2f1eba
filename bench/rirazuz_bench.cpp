// The viewer opening a treatment of a large analysis: the results of the
// standard plan ("121") in the corpus folder RIRAZUZ_BENCH_CORPUS (made by
// bench/rirazuz.sh from a 10 MB corpus).
//   - the in-memory corpus loaded from "D1_UCE.121";
//   - the opening's reading work (row, views enabled, class records,
//     corpus, header line);
//   - the whole opening through the windows, offscreen: the list shown, its
//     row opened (Résumé, progress window, menus).
#include <benchmark/benchmark.h>

#include "corpus/corpus_loader.h"
#include "rirazuz/core/init_file.h"
#include "rirazuz/windows/shell/main_window.h"
#include "rirazuz/windows/shell/pending_view.h"
#include "rirazuz/windows/shell/session.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/windows/shell/treatment_list_window.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

std::string corpusFolder() {
    const char* c = std::getenv("RIRAZUZ_BENCH_CORPUS");
    return c ? rirazuz::withTrailingSlash(c) : std::string();
}

// The corpus file's name in that folder (RIRAZUZ_BENCH_CORPUS_NAME, else
// "corpus.txt"): the viewer opens the treatment by it.
std::string corpusName() {
    const char* n = std::getenv("RIRAZUZ_BENCH_CORPUS_NAME");
    return n && *n ? std::string(n) : std::string("corpus.txt");
}

void BM_ChargerCorpus(benchmark::State& state) {
    const std::string fichier = corpusFolder() + "&&_0/D1_UCE.121";
    for (auto _ : state) {
        const ChargementCorpus c = ChargerCorpus(fichier);
        if (!c.corpus) {
            state.SkipWithError("no D1_UCE.121");
            return;
        }
        state.counters["uce"] = static_cast<double>(c.corpus->nombreUce());
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(fichier)) / 1048576.0;
}
BENCHMARK(BM_ChargerCorpus)->Unit(benchmark::kMillisecond);

void BM_OuvertureLecture(benchmark::State& state) {
    for (auto _ : state) {
        TraitementOuvert t;
        rirazuz::fixerDossiers(t, corpusFolder());
        t.fichierCorpus = corpusName();
        const auto ligne = rirazuz::lireTraitement(t.dossierResultats, rirazuz::Genre::Double, "121");
        if (!ligne) {
            state.SkipWithError("no treatment 121");
            return;
        }
        rirazuz::ouvrirLigne(t, *ligne);
        benchmark::DoNotOptimize(rirazuz::ActiverVues(t));
        t.classes = rirazuz::ChargerProfilsClasses(t.fichierProfils).classes;
        t.corpus = ChargerCorpus(t.fichierResultat("D1_UCE.")).corpus;
        benchmark::DoNotOptimize(rirazuz::texteEnteteCorpus(t));
    }
}
BENCHMARK(BM_OuvertureLecture)->Unit(benchmark::kMillisecond);

void BM_OuvertureFenetres(benchmark::State& state) {
    const std::filesystem::path prog = std::filesystem::temp_directory_path() / "rirazuz-bench-prog";
    std::filesystem::create_directories(prog);
    std::ofstream(prog / "Init.txt", std::ios::binary) << corpusFolder() << "\r\n121\r\nd\r\n" << corpusName() << "\r\n"
                                                       << (prog / "essai.pl").string() << "\r\n";
    Session session(prog.string());
    enregistrerVuesEnAttente(session);
    TForm1 fenetre(session);
    fenetre.show();
    for (auto _ : state) {
        fenetre.Classificationsdoubles5Click();
        fenetre.listeTraitements()->Button1Click();
        QApplication::processEvents();
        if (!session.traitement || !session.traitement->corpus) {
            state.SkipWithError("the treatment did not open");
            return;
        }
    }
    std::filesystem::remove_all(prog);
}
BENCHMARK(BM_OuvertureFenetres)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (corpusFolder().empty()) {
        std::cerr << "RIRAZUZ_BENCH_CORPUS: the corpus folder of an analysis\n";
        return 2;
    }
    // A corpus the viewer cannot find would open a message box that nobody
    // closes offscreen: refused before any window opens.
    if (!std::filesystem::is_regular_file(corpusFolder() + corpusName())) {
        std::cerr << "no corpus " << corpusFolder() + corpusName()
                  << " (RIRAZUZ_BENCH_CORPUS_NAME names the corpus file)\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
