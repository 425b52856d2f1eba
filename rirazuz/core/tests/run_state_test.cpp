// The one rule by which the viewer says that a run goes on, at each stage of
// a run held before it starts (the runner holds the corpus folder, no stage
// runs, the mark names the stage to come), and what the treatment list
// shows then and once the run has ended there.
#include "rirazuz/core/run_state.h"
#include "rirazuz/core/treatment_list.h"

#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using rirazuz::ReponseListe;

std::size_t placeDeLEtape(std::string_view code) {
    return static_cast<std::size_t>(tvr::protocol::find_stage(code) - tvr::protocol::kStages.data());
}

// The answer of the list to the mark `mark` (none: no mark) with the
// treatments `ids` in the folder, the corpus folder held by a run or not.
ReponseListe reponseDeLaListe(const std::string& corpus, const std::optional<tvr::run_mark::Interruption>& mark,
                     const std::vector<std::string>& ids) {
    tvr::run_mark::clear(corpus);
    if (mark) {
        EXPECT_TRUE(tvr::run_mark::write(corpus, *mark));
    }
    const rirazuz::EtatAnalyse etat = rirazuz::etatAnalyse(corpus);
    std::size_t offerts = 0, retenus = 0;
    if (rirazuz::classificationEntiere(etat.marque))
        for (const std::string& id : ids) ++(rirazuz::traitementEntier(etat.marque, id) ? offerts : retenus);
    return rirazuz::reponseListe(etat, offerts, retenus);
}

TEST(RunState, ARunHeldAtAnyStageIsSaidToGoOnAndNeverInterrupted) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.path("corpus");
    dir.write("corpus/corpus.txt", "**** *a\r\ntexte\r\n");
    // Which run, held before which stage, and what its mark says of it.
    enum class Run { Whole, FromC, CrossSort };
    const struct {
        Run run;
        const char* stage;  // the stage held; "Debut": no mark written yet
        ReponseListe held, ended;  // the list's answer while the run is held, and once it has ended there
    } cases[] = {
        {Run::Whole, "Debut", ReponseListe::ListeEnCours, ReponseListe::Liste},
        {Run::Whole, "A1", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::Whole, "A23", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::Whole, "B2", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::Whole, "C1", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::Whole, "C3", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::Whole, "D1", ReponseListe::ListeEnCours, ReponseListe::Liste},
        {Run::Whole, "D3", ReponseListe::ListeEnCours, ReponseListe::Liste},
        {Run::Whole, "Fin", ReponseListe::ListeEnCours, ReponseListe::Liste},
        // A run of steps C and D of the treatment 121: its mark withholds
        // that treatment alone, which the list would call interrupted.
        {Run::FromC, "C1", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::FromC, "C2", ReponseListe::BoiteEnCours, ReponseListe::BoiteInterrompue},
        {Run::FromC, "D1", ReponseListe::ListeEnCours, ReponseListe::Liste},
        // A cross-sort's run withholds the cross-sort alone.
        {Run::CrossSort, "C1", ReponseListe::ListeEnCours, ReponseListe::Liste},
        {Run::CrossSort, "D4", ReponseListe::ListeEnCours, ReponseListe::Liste},
    };
    const std::vector<std::string> classification = {"121"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + (c.run == Run::FromC ? " from C" : c.run == Run::CrossSort ? " cross-sort" : ""));
        std::optional<tvr::run_mark::Interruption> mark;
        if (std::string_view(c.stage) != "Debut") {
            const std::size_t at = placeDeLEtape(c.stage);
            mark = tvr::run_mark::Interruption(at, tvr::run_mark::stepOfStage(at));
            if (c.run == Run::FromC) mark->treatment = mark->madeBy = "121";
            if (c.run == Run::CrossSort) mark->treatment = mark->madeBy = "$lieu_";
        }
        const int run = tvr::run_mark::holdAnalysis(corpus);
        ASSERT_GE(run, 0);
        EXPECT_TRUE(rirazuz::analyseEnCours(corpus));
        EXPECT_TRUE(rirazuz::analyseEnCours(corpus + "/"));
        EXPECT_EQ(reponseDeLaListe(corpus, mark, classification), c.held);
        ::close(run);
        EXPECT_FALSE(rirazuz::analyseEnCours(corpus));
        EXPECT_EQ(reponseDeLaListe(corpus, mark, classification), c.ended);
    }
    // A run of another corpus tells nothing of this one.
    tvr::run_mark::clear(corpus);
    dir.write("autre/corpus.txt", "**** *a\r\n");
    const int autre = tvr::run_mark::holdAnalysis(dir.path("autre"));
    ASSERT_GE(autre, 0);
    EXPECT_FALSE(rirazuz::analyseEnCours(corpus));
    EXPECT_EQ(reponseDeLaListe(corpus, std::nullopt, classification), ReponseListe::Liste);
    EXPECT_EQ(reponseDeLaListe(corpus, std::nullopt, {}), ReponseListe::BoiteAucunTraitement);
    ::close(autre);
}

}  // namespace
