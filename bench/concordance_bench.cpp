// The concordances of a large analysis (results of the standard plan "121"
// in CONCORDANCE_BENCH_CORPUS, made by bench/concordance.sh from a 10 MB
// corpus):
//   - of the most frequent complete form: the search over the loaded corpus
//     with its line layout (dictionary read, groups, selection, styled
//     text); the same written into a shown pane, as a view fills it, in
//     lines and in columns; the document alone; the scan of the unit file
//     and its line display;
//   - of every form of the largest class ("Par classe", "Toutes"): the text
//     alone, the text written into a shown pane as the presences view fills
//     it, and, on that pane, Ctrl+A then Ctrl+C, the plain text of the copy
//     read back (a paste), the end of the text brought into view and a find
//     of its last line.
// The pane benchmarks give the time until the pane shows its first lines
// ("pret_ms"), the longest wait of the event loop while it fills
// ("attente_max_ms"), and as their time the whole filling.
#include <benchmark/benchmark.h>

#include "rirazuz/core/concordance.h"
#include "corpus/corpus_loader.h"
#include "rirazuz/core/class_tables.h"
#include "rirazuz/core/dictionaries.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/init_file.h"
#include "rirazuz/windows/dictionaries/concordance_pane.h"
#include "rirazuz/windows/dictionaries/styled_text.h"

#include "platform/cp1252.h"
#include "widgets/window_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <functional>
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

// Fills a shown pane from the event loop as the windows do, and measures
// the time until the pane shows its first lines ("pret_ms", the call's
// return and one pass of the event loop), the longest wait of the event
// loop while it fills ("attente_max_ms") and, as the benchmark's time, the
// whole filling.
template <typename Lancer>
void remplirEnMesurant(benchmark::State& state, ConcordancePane& pane, Lancer lancer) {
    double pret = 0, attente = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bool fini = false;
        lancer([&fini](FinRemplissage) { fini = true; });
        QApplication::processEvents();
        pret = static_cast<double>(t.nsecsElapsed()) / 1e6;
        QElapsedTimer boucle;
        boucle.start();
        qint64 plusLongue = 0;
        while (!fini) {
            QApplication::processEvents();
            plusLongue = std::max(plusLongue, boucle.restart());
        }
        attente = static_cast<double>(plusLongue);
    }
    state.counters["pret_ms"] = pret;
    state.counters["attente_max_ms"] = attente;
    state.counters["lignes"] = static_cast<double>(pane.text().lineCount());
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
    ConcordancePane pane;
    pane.resize(582, 161);
    pane.show();
    remplirEnMesurant(state, pane, [&](std::function<void(FinRemplissage)> fin) {
        auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme},
                                                rirazuz::Liaison::Et, 0, rirazuz::Disposition::Lignes);
        remplirTexteStyle(&pane, 10, std::move(r->texte), {}, std::move(fin));
    });
}
BENCHMARK(BM_ConcordanceDansLePanneau)->Unit(benchmark::kMillisecond);

void BM_ConcordanceEnColonnesDansLePanneau(benchmark::State& state) {
    if (!pret(state)) return;
    const Donnees& d = donnees();
    ConcordancePane pane;
    pane.setLineWrapMode(ConcordancePane::NoWrap);
    pane.resize(582, 161);
    pane.show();
    remplirEnMesurant(state, pane, [&](std::function<void(FinRemplissage)> fin) {
        auto r = rirazuz::ConstruireConcordance(dossier() + "A2_DICO", d.corpus.get(), {d.forme},
                                                rirazuz::Liaison::Et, 0, rirazuz::Disposition::Colonnes);
        remplirTexteStyle(&pane, 10, std::move(r->texte), {}, std::move(fin));
    });
}
BENCHMARK(BM_ConcordanceEnColonnesDansLePanneau)->Unit(benchmark::kMillisecond);

// The rich-text document of the same runs (0 the line layout, 1 the
// columns): what the HTML of a copy of the whole pane costs.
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

// The class concordance of every form of the largest class ("Par classe",
// "Toutes"), as the presences view runs it: the table of the class sorted
// by khi2, the dictionary read, the concordance made and written into a
// shown pane.
struct TableDeClasse {
    int classe = 0;
    std::vector<rirazuz::FormeDeTable> formes;
};

const TableDeClasse& tableDeClasse() {
    static const TableDeClasse t = [] {
        TableDeClasse r;
        const auto rapport = rirazuz::lireRapportClasses(dossier() + "&&_0/C2_PROFp.121");
        if (!rapport) return r;
        const rirazuz::TableClasse* plusGrande = nullptr;
        for (const auto& c : rapport->classes)
            if (!plusGrande || std::atoi(c.effectif.c_str()) > std::atoi(plusGrande->effectif.c_str()))
                plusGrande = &c;
        if (!plusGrande) return r;
        r.classe = plusGrande->numero;
        auto lignes = plusGrande->lignes;
        rirazuz::trierParEchange(lignes, 1, true);
        for (const auto& l : lignes) r.formes.push_back({l[0], l[2]});
        return r;
    }();
    return t;
}

void BM_ConcordanceDeClasse(benchmark::State& state) {
    if (!pret(state)) return;
    const TableDeClasse& t = tableDeClasse();
    if (t.formes.empty()) {
        state.SkipWithError("no class profiles in CONCORDANCE_BENCH_CORPUS");
        return;
    }
    const std::string unites = dossier() + "&&_0/D1_UCE.121";
    ConcordancePane pane;
    pane.resize(582, 161);
    pane.show();
    remplirEnMesurant(state, pane, [&](std::function<void(FinRemplissage)> fin) {
        auto dico = rirazuz::LireFormesCompletes(dossier() + "A2_DICO", {});
        auto lignes = std::make_shared<rirazuz::ConcordanceClasseParLignes>(unites, std::move(*dico), t.formes, t.classe);
        remplirTexteStyle(
            &pane, 9, [lignes](rirazuz::TexteStyle& bloc) { return lignes->suivante(bloc); }, {}, std::move(fin));
    });
    state.counters["formes"] = static_cast<double>(t.formes.size());
    state.counters["Mo"] = static_cast<double>(pane.text().size()) / 1e6;
    state.SetLabel("classe " + std::to_string(t.classe));
}
BENCHMARK(BM_ConcordanceDeClasse)->Unit(benchmark::kMillisecond);

// The pane of the whole class concordance, made once.
ConcordancePane* paneDeClasse() {
    static ConcordancePane* pane = [] {
        auto* p = new ConcordancePane;
        p->resize(782, 300);
        p->show();
        const TableDeClasse& t = tableDeClasse();
        auto dico = rirazuz::LireFormesCompletes(dossier() + "A2_DICO", {});
        if (!dico) return p;
        auto lignes = std::make_shared<rirazuz::ConcordanceClasseParLignes>(dossier() + "&&_0/D1_UCE.121",
                                                                            std::move(*dico), t.formes, t.classe);
        bool fini = false;
        remplirTexteStyle(
            p, 9, [lignes](rirazuz::TexteStyle& bloc) { return lignes->suivante(bloc); }, {},
            [&fini](FinRemplissage) { fini = true; });
        while (!fini) QApplication::processEvents();
        return p;
    }();
    return pane;
}

// Ctrl+A then Ctrl+C in the whole class concordance, as keys typed in the
// pane, the pane repainted; "collage_ms" is the plain text of the copy read
// back from the clipboard (a paste of it elsewhere).
void BM_ConcordanceDeClasseToutCopier(benchmark::State& state) {
    if (!pret(state) || tableDeClasse().formes.empty()) {
        state.SkipWithError("no results in CONCORDANCE_BENCH_CORPUS");
        return;
    }
    ConcordancePane* pane = paneDeClasse();
    double collage = 0;
    for (auto _ : state) {
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        pane->viewport()->repaint();
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        const QString texte = QApplication::clipboard()->mimeData()->text();
        collage = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (static_cast<std::size_t>(texte.size()) != pane->text().size()) state.SkipWithError("copy incomplete");
        pane->moveCursorToStart();
        state.ResumeTiming();
    }
    state.counters["collage_ms"] = collage;
    state.counters["Mo"] = static_cast<double>(pane->text().size()) / 1e6;
}
BENCHMARK(BM_ConcordanceDeClasseToutCopier)->Unit(benchmark::kMillisecond);

// Ctrl+End, the pane repainted at the end of the text, then Ctrl+Home.
void BM_ConcordanceDeClasseDefiler(benchmark::State& state) {
    if (!pret(state) || tableDeClasse().formes.empty()) {
        state.SkipWithError("no results in CONCORDANCE_BENCH_CORPUS");
        return;
    }
    ConcordancePane* pane = paneDeClasse();
    for (auto _ : state) {
        QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
        pane->viewport()->repaint();
        QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
        pane->viewport()->repaint();
    }
}
BENCHMARK(BM_ConcordanceDeClasseDefiler)->Unit(benchmark::kMillisecond);

// A find of the text's last line from its start: the whole text searched.
void BM_ConcordanceDeClasseChercher(benchmark::State& state) {
    if (!pret(state) || tableDeClasse().formes.empty()) {
        state.SkipWithError("no results in CONCORDANCE_BENCH_CORPUS");
        return;
    }
    ConcordancePane* pane = paneDeClasse();
    const rirazuz::ConcordanceText& t = pane->text();
    std::size_t l = t.lineCount() - 1;
    while (l > 0 && t.line(l).size() < 20) --l;
    const QString cherche = fromCp1252(std::string(t.line(l).substr(0, 40)));
    for (auto _ : state) {
        pane->moveCursorToStart();
        if (!pane->find(cherche, QTextDocument::FindCaseSensitively)) state.SkipWithError("not found");
        pane->viewport()->repaint();
    }
}
BENCHMARK(BM_ConcordanceDeClasseChercher)->Unit(benchmark::kMillisecond);

// The text alone, without the pane.
void BM_ConcordanceDeClasseTexte(benchmark::State& state) {
    if (!pret(state)) return;
    const TableDeClasse& t = tableDeClasse();
    const std::string unites = dossier() + "&&_0/D1_UCE.121";
    for (auto _ : state) {
        const auto dico = rirazuz::LireFormesCompletes(dossier() + "A2_DICO", {});
        const auto c = rirazuz::ConcordanceClasse(unites, *dico, t.formes, t.classe);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ConcordanceDeClasseTexte)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
