#include "stages/common/analysis_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// An installation with its active set and a stored set, and a corpus folder
// with its analysis and index folders, as a run leaves them before any of
// the names below is written.
struct Tree {
    tvr::testing::TempFolder dir;
    Tree() {
        dir.write("base/Tvr/Prog/Tvr_Debut", "");
        dir.write("base/Tvr/Prog/Tvr/Tvr_type", "Fran\xe7" "ais\r\n");
        dir.write("base/Tvr/Tvr_Anglais/Tvr_type", "Anglais\r\n");
        dir.write("corpus/corpus.txt", "**** *a\r\ntexte\r\n");
        std::filesystem::create_directories(dir.path("corpus/&&_0"));
        std::filesystem::create_directories(dir.path("corpus/&&_base"));
        std::filesystem::create_directories(dir.path("mes textes"));
    }
};

// A name that a stage reads or writes is refused before its file is there,
// in the folder where the stage uses it and in any case; a name of the
// user's is free there, and every name is free in a folder of no analysis.
TEST(OutputRefusal, ANameAStageUsesIsRefusedWhetherItsFileIsThereOrNot) {
    Tree tree;
    const char* const kProgram = "c'est un nom de fichier du dossier des programmes";
    const char* const kAnalysis = "c'est un nom de fichier de l'analyse de ce corpus";
    const struct {
        const char* path;
        const char* refusal;  // the start of the reason; nullptr: free
    } cases[] = {
        // the program folder: control files, markers, programs, traces
        {"base/Tvr/Prog/TVR_PAR", kProgram},
        {"base/Tvr/Prog/Tvr_np", kProgram},
        {"base/Tvr/Prog/tvr_verif", kProgram},
        {"base/Tvr/Prog/TVR=nvar", kProgram},
        {"base/Tvr/Prog/TVR_t_essai.pl", kProgram},
        {"base/Tvr/Prog/Tvr_C1", kProgram},
        {"base/Tvr/Prog/Init.txt", kProgram},
        {"base/Tvr/Prog/resume", kProgram},
        {"base/Tvr/Prog/lancement$", kProgram},
        {"base/Tvr/Prog/C2$", kProgram},
        {"base/Tvr/Prog/SP#", kProgram},
        {"base/Tvr/Prog/Fin de l'analyse", kProgram},
        {"base/Tvr/Prog/Temps_calcul_total", kProgram},
        {"base/Tvr/Prog/output_from_tavelor", kProgram},
        {"base/Tvr/Prog/Tvr_cle.txt", kProgram},  // what "Tvr_cle" typed under "*.txt" writes
        {"base/Tvr/Prog/notes.txt", nullptr},
        // the sets
        {"base/Tvr/Prog/Tvr/Tvr_cle", kProgram},
        {"base/Tvr/Prog/Tvr/TVR_SVR", kProgram},
        {"base/Tvr/Prog/Tvr/Tvr_type.txt", kProgram},
        {"base/Tvr/Prog/Tvr/notes.txt", nullptr},
        {"base/Tvr/Tvr_Anglais/Tvr_mo", kProgram},
        {"base/Tvr/Tvr_Anglais/notes.txt", nullptr},
        // the analysis folder, results of every step and of a treatment
        {"corpus/&&_0/C1_choix.121", kAnalysis},
        {"corpus/&&_0/c1_choix.111", kAnalysis},
        {"corpus/&&_0/C2_PROFp.121", kAnalysis},
        {"corpus/&&_0/D1_UCE.$lieu_", kAnalysis},
        {"corpus/&&_0/D1_UCE_A.121", kAnalysis},
        {"corpus/&&_0/B2_donn.3", kAnalysis},
        {"corpus/&&_0/formes.txt", kAnalysis},
        {"corpus/&&_0/plan.txt", kAnalysis},
        {"corpus/&&_0/Tvr_reglages_AB", kAnalysis},
        {"corpus/&&_0/Tvr_dictionnaires_A", kAnalysis},
        {"corpus/&&_0/tvr_cle_a", kAnalysis},
        {"corpus/&&_0/Tvr_cle", kAnalysis},
        {"corpus/&&_0/Tvr_export.csv", nullptr},
        {"corpus/&&_0/Init.txt", nullptr},
        {"corpus/&&_0/concordance.txt", nullptr},
        {"corpus/&&_base/B_uce", kAnalysis},
        {"corpus/&&_base/B_cdh.2", kAnalysis},
        // the corpus folder
        {"corpus/A2_DICO", kAnalysis},
        {"corpus/RAPPORT", kAnalysis},
        {"corpus/Tvr_sceaux", kAnalysis},
        {"corpus/Tvr_incomplet", kAnalysis},
        {"corpus/A3_Tri", kAnalysis},
        {"corpus/TVR_CONC", kAnalysis},
        {"corpus/&rapconv.tvr", kAnalysis},
        {"corpus/Tvr_cle", kAnalysis},
        // only the program folder has an "Init.txt"; names of the user's
        // that only begin as the system's are the user's
        {"corpus/Init.txt", nullptr},
        {"corpus/Tvr_export.csv", nullptr},
        {"corpus/Tvr notes.txt", nullptr},
        {"corpus/Tvr_sceaux.txt", nullptr},
        {"corpus/classe 1.txt", nullptr},
        // elsewhere
        {"mes textes/C1_choix.121", nullptr},
        {"mes textes/TVR_PAR", nullptr},
        {"mes textes/resume", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_FALSE(std::filesystem::exists(tree.dir.path(c.path)));
        const auto refusal = tvr::analysis_files::outputRefusal(tree.dir.path(c.path));
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->rfind(c.refusal, 0), 0u) << *refusal;
        }
    }
}

}  // namespace
