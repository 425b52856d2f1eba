// The whole analysis: every stage program from Tvr_Debut to Tvr_Fin, run by
// the stage runner in a temporary installation tree with the French
// dictionary set, on the French sample corpus, with the standard plan and
// its index, concordance and marked-unit operations turned on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "tests/support/install_tree.h"
#include "stages/common/protocol.h"

namespace {

std::vector<std::string> all_programs() {
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    return programs;
}

// The names of the files made in a folder while it is watched, however
// briefly they lay there (created or renamed into it).
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The names made since the watch began; false when events were lost.
    bool names(std::set<std::string>& out) const {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return true;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW) return false;
                if (e->len > 0 && !(e->mask & IN_ISDIR)) out.insert(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
};

// A whole-file write of the runner goes through "." + name + ".XXXXXX",
// which mkstemp makes under a name no file has yet: no corpus can be lost
// to it.
bool whole_file_temporary(const std::string& name) {
    return name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.' &&
           tvr::protocol::is_corpus_folder_name(std::string_view(name).substr(1, name.size() - 8));
}

TEST(StandardPlan, RunsEveryStageFromDebutToFin) {
    e2e::InstallTree tree;
    for (const std::string& program : all_programs()) tree.installReal(program);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    FolderWatch watch(tree.corpusFolder());
    ASSERT_TRUE(watch.ok());
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.OperationD4 = 1;
        p.OperationD5 = 1;
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, all_programs());

    // Every file the run made in the corpus folder, work files included, and
    // every file it left there, has a name a corpus may not take: a corpus of
    // that name would be overwritten or removed.
    std::set<std::string> made;
    ASSERT_TRUE(watch.names(made)) << "events of the folder were lost";
    for (const auto& entry : std::filesystem::directory_iterator(tree.corpusFolder()))
        if (!entry.is_directory()) made.insert(entry.path().filename().string());
    made.erase("corpus.txt");
    EXPECT_GE(made.size(), 20u);
    for (const std::string& name : made)
        EXPECT_TRUE(tvr::protocol::is_corpus_folder_name(name) || whole_file_temporary(name))
            << name << " is not a reserved name";

    const std::string analysis = tree.corpusFolder().substr(tree.root().size() + 1) + "&&_0/";
    const std::string base = tree.corpusFolder().substr(tree.root().size() + 1) + "&&_base/";
    for (const char* file : {"C_Dendro.121", "C2_PROFp.121", "C2_TUCE.121", "C3_AFC.121", "D1_UCE.121",
                             "D2_SR", "D2_SR.121", "D3_CAHa.121", "D4_CONC.121", "D5_UCE.121"})
        EXPECT_TRUE(tree.exists(analysis + file)) << file;
    for (const char* file :
         {"B_fr", "B_is", "B_uce", "B_uce2", "B_cdh.121", "B_stc.121", "B_tuce.121", "B_dim", "B_let"})
        EXPECT_TRUE(tree.exists(base + file)) << file;

    // Every u.c.e. of the marked text sits behind its class marker, and the
    // concordances name the units they come from.
    const std::string marked = tree.read(analysis + "D5_UCE.121");
    EXPECT_NE(marked.find("-*Cl_01"), std::string::npos);
    const std::string conc = tree.read(analysis + "D4_CONC.121");
    EXPECT_NE(conc.find("**** *"), std::string::npos);
    EXPECT_NE(conc.find('#'), std::string::npos);

    // Every result file that the end of a run looks for is one that its
    // stage wrote ("TVR_CONC" and "D5_CUMUL" only in the cumulated mode).
    PlanAnalyse standard;
    PlanStandard(standard);
    for (std::size_t i = 0; i < tvr::protocol::kStageCount; ++i) {
        const tvr::protocol::StageKept* kept = tvr::protocol::find_kept_files(tvr::protocol::kStages[i].code);
        if (!kept) continue;
        const std::vector<runner::KeptResult> found =
            runner::keptResults(tree.corpusFolder(), standard, i, std::filesystem::file_time_type::min());
        for (const tvr::protocol::KeptFile& file : kept->files) {
            if (file.name.empty() || file.name == "TVR_CONC" || file.name == "D5_CUMUL") continue;
            const bool there = std::any_of(found.begin(), found.end(), [&](const runner::KeptResult& k) {
                return std::filesystem::path(k.path).filename().string().rfind(file.name, 0) == 0;
            });
            EXPECT_TRUE(there) << kept->code << " " << file.name;
        }
    }

    // The log of the run holds what every stage said on its console, each
    // stage's before its time.
    const std::string log = tree.read("base/Tvr/Prog/" + std::string(runner::kStageLog));
    std::size_t at = 0;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) {
        SCOPED_TRACE(stage.program);
        const std::string end = stage.program == "Tvr_Debut" ? "PLAN DE L'ANALYSE"
                                : stage.program == "Tvr_Fin" ? "*** Plan de l'analyse : "
                                                             : "+++ Fin de l'opération " + std::string(stage.code) + " +++";
        const std::size_t said = log.find(end, at);
        ASSERT_NE(said, std::string::npos) << log.substr(at, 2000);
        at = log.find("*** Durée de " + std::string(stage.program) + " : ", said);
        ASSERT_NE(at, std::string::npos);
    }
}

// The forms of "A2_DICO" (its last field, the form as the text has it) with
// their counts, after step A on a corpus.
std::map<std::string, int> forms_of_step_a(const std::string& corpus) {
    e2e::InstallTree tree;
    for (const std::string& program : all_programs()) tree.installReal(program);
    tree.writeCorpus("corpus.txt", corpus);
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.EtapeB = p.EtapeC = p.EtapeD = 0;
    });
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    std::map<std::string, int> forms;
    std::istringstream lines(tree.read(tree.corpusFile("A2_DICO")));
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() < 11) continue;
        forms[line.substr(line.rfind(' ') + 1)] += std::stoi(line.substr(5, 5));
    }
    return forms;
}

// A UTF-8 corpus with one stray byte, or with one byte of an "é" cut out,
// gives the dictionary of the whole corpus but for the word that holds the
// byte (read on its own as Windows-1252).
TEST(StandardPlan, AFewBytesOutsideUtf8ChangeOnlyTheirWords) {
    const std::string sample = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
    const std::map<std::string, int> whole = forms_of_step_a(sample);
    ASSERT_GT(whole.size(), 1000u);
    std::string cut = sample;
    const std::size_t donnees = cut.find("ensemble de données");
    ASSERT_NE(donnees, std::string::npos);
    cut.erase(donnees + std::string("ensemble de donn").size() + 1, 1);  // "é" is C3 A9: A9 goes
    struct Case {
        const char* name;
        std::string corpus;
        std::map<std::string, int> changed;  // the forms whose count differs, with their new count
    };
    const Case cases[] = {
        {"a stray byte at the end", sample + "\xE9", {{"\xE9", 1}}},
        // The lone C3 is "Ã", lowered to "ã" as the whole form is.
        {"a byte cut out of an \"é\"", cut,
         {{"donn\xE9" "es", whole.at("donn\xE9" "es") - 1}, {"donn\xE3" "es", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, int> got = forms_of_step_a(c.corpus);
        std::map<std::string, int> changed;
        for (const auto& [form, count] : got) {
            const auto was = whole.find(form);
            if (was == whole.end() || was->second != count) changed[form] = count;
        }
        for (const auto& [form, count] : whole)
            if (!got.count(form)) changed[form] = 0;
        EXPECT_EQ(changed, c.changed);
    }
}

}  // namespace
