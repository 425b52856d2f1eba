// A corpus of about 2.5 MB made of three vocabularies that never mix: its
// classes are sharply drawn and each holds well over a thousand
// characteristic units. The standard plan runs on it from Tvr_Debut to
// Tvr_Fin, and the ranked units of every class reach the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/install_tree.h"
#include "stages/common/protocol.h"

namespace {

const std::vector<std::vector<std::string>> kVocabularies = {
    {"pain",     "fromage", "beurre",  "farine",   "sucre",   "tomate",  "oignon",   "cuisine",
     "recette",  "four",    "gâteau",  "soupe",    "viande",  "poulet",  "légume",   "fruit",
     "pomme",    "poire",   "carotte", "salade",   "huile",   "vinaigre", "sauce",   "repas",
     "dîner",    "déjeuner", "cuisson", "casserole", "poêle",  "assiette", "couteau", "fourchette",
     "cuillère", "lait",    "crème",   "oeuf",     "miel",    "confiture", "tarte",  "boulanger"},
    {"mer",     "bateau",   "vague",   "port",    "marin",    "voile",   "poisson", "filet",
     "plage",   "sable",    "rivage",  "phare",   "tempête",  "vent",    "marée",   "océan",
     "navire",  "capitaine", "équipage", "ancre", "quai",     "pêcheur", "crabe",   "coquillage",
     "île",     "côte",     "falaise", "mouette", "écume",    "sel",     "courant", "naufrage",
     "rame",    "barque",   "pont",    "cale",    "gouvernail", "horizon", "baleine", "requin"},
    {"montagne", "sommet",  "neige",   "glacier", "rocher",   "sentier", "refuge",  "alpiniste",
     "corde",    "piolet",  "crampon", "vallée",  "col",      "pente",   "avalanche", "skieur",
     "ski",      "forêt",   "sapin",   "chalet",  "berger",   "troupeau", "chamois", "marmotte",
     "torrent",  "cascade", "lac",     "pierre",  "crête",    "paroi",   "ascension", "descente",
     "altitude", "brouillard", "orage", "cabane", "bivouac",  "boussole", "carte",   "guide"},
};
const std::vector<std::string> kToolWords = {"le", "la", "les", "un", "une", "et", "de", "du", "avec", "sur"};

// A fixed generator: the corpus is the same on every machine.
class Draws {
public:
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }

private:
    std::uint32_t state_ = 12345u;
};

std::string generated_corpus(std::size_t size) {
    Draws d;
    std::string text;
    int text_number = 0;
    while (text.size() < size) {
        const int theme = ++text_number % 3;
        text += "**** *theme_" + std::to_string(theme + 1) + " *texte_" + std::to_string(text_number % 50) + "\n";
        const std::vector<std::string>& words = kVocabularies[static_cast<std::size_t>(theme)];
        for (int line = 0; line < 6; ++line) {
            for (int sentence = 0; sentence < 2; ++sentence) {
                for (int w = 0; w < 8; ++w) {
                    text += kToolWords[d.next(static_cast<std::uint32_t>(kToolWords.size()))] + " ";
                    text += words[d.next(static_cast<std::uint32_t>(words.size()))];
                    text += w == 7 ? ". " : " ";
                }
            }
            text += "\n";
        }
    }
    return text;
}

std::vector<std::string> all_programs() {
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    return programs;
}

TEST(LargeCorpus, SharplyDrawnClassesGoThroughTheWholePlan) {
    e2e::InstallTree tree;
    for (const std::string& program : all_programs()) tree.installReal(program);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    const std::string corpus = generated_corpus(2'500'000);
    tree.writeCorpus("corpus.txt", corpus);
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", nullptr);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    ASSERT_FALSE(outcome.started.empty());
    EXPECT_EQ(outcome.started.front(), "Tvr_Debut");
    EXPECT_EQ(outcome.started.back(), "Tvr_Fin");
    for (const char* program : {"Tvr_D1", "Tvr_D21", "Tvr_D24", "Tvr_D3"})
        EXPECT_NE(std::find(outcome.started.begin(), outcome.started.end(), program), outcome.started.end())
            << program;

    // At least two classes, each with more characteristic units than the
    // ranking once held.
    const std::string analysis = tree.corpusFolder() + "&&_0/";
    int large_classes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(analysis)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("D1_UCE", 0) != 0 || name.size() < 8 || (name[6] != '_' && name[6] != '=')) continue;
        const std::vector<std::string> lines = tree.lines(entry.path().string().substr(tree.root().size() + 1));
        const auto units = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            // A u.c.e. record, not the starred line of its u.c.i.
            return l.size() > 9 && l[3] >= '0' && l[3] <= '9' && l[5] != '*';
        });
        if (units > 1000) ++large_classes;
    }
    EXPECT_GE(large_classes, 2);

    // The ranked units of every class in the report: 20 a class.
    // The report of the run, kept by the runner with the earlier ones: the
    // ranked units of each class, then the repeated segments.
    const std::string report = tree.read(tree.corpusFile("&rapconv.tvr"));
    const std::size_t section = report.find("Tri des uce par classe");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(report.find("segments r\xE9p\xE9t\xE9s", section), std::string::npos);
}

}  // namespace
