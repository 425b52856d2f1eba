// The run protocol: how the main program and the stage programs talk through
// files. The stage programs in run order with the operation that selects
// each one, its markers and its line of "TVR_PAR"; the control files of the
// program folder; the result files that a program other than their writer
// looks for. Header-only and Qt-free, so that the stages, the runner, the
// windows, the viewer and the editor share it: no program keeps its own list
// of these names.
//
// File names compare without regard to case. Each file has one spelling
// here, the one of the program that creates it in a run (the runner writes
// "Tvr_np" and "Tvr_verif" before the first stage starts; Tvr_Debut creates
// "lancement$").
//
// A new stage program has its row in kStages already. The result files of a
// stage that another program looks for by name are listed in its row
// (`results`) and, when a program looks one up, named once in `results::`.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace tvr {

// A stage program as the runner starts it and as its frame runs it.
struct StageInfo {
    std::string_view program;  // "Tvr_A21": file name in the program folder
    std::string_view code;     // "A21": "+++ Fin de l'opération A21 +++", markers
    std::string_view oper;     // "$A2": name given to S_OPER; empty when the stage records none
    std::string_view key;      // "A2": its own line of "TVR_PAR"
    std::array<std::string_view, 3> deletes;  // markers deleted at start (empty entries unused)
    std::string_view success;                 // "A21$"
    std::string_view failure;                 // "A21#" ("SP#" for Tvr_D23)
    bool save_par;                            // S_SAUVE_PAR at the end (not Tvr_Index, Tvr_D4, Tvr_D5)
    // What selects the stage in a plan: its step ('A' to 'D') and its
    // operation ("A2" for Tvr_A21 to Tvr_A23); step 0 for Tvr_Debut and
    // Tvr_Fin, which have no flags of their own.
    char step;
    std::string_view operation;
    std::string_view progress;  // the operation line of the progress window
    bool awaited;               // the runner waits for a marker (all but Tvr_Fin)
    // Result files of the stage that other programs look for (names as
    // written in the corpus or analysis folder; empty entries unused).
    std::array<std::string_view, 4> results;
    // Work files that the stage leaves only when it is ended before its end,
    // in the program folder or, when corpus_files names them, in the corpus
    // folder; the runner removes them after "Annuler".
    std::array<std::string_view, 2> temporaries{};
    // Every file the stage writes in the corpus folder, work and temporary
    // files included, however briefly they lie there (besides the report):
    // a corpus of one of these names would be lost (kCorpusFolderNames).
    std::array<std::string_view, 5> corpus_files{};
};

namespace protocol {

// Control files of the program folder (the current folder of every stage).
inline constexpr std::string_view kNp = "Tvr_np";                        // "$" + plan name (batch mode)
inline constexpr std::string_view kPar = "TVR_PAR";                      // the plan's lines for the stages
inline constexpr std::string_view kVerif = "Tvr_verif";                  // the status of the last stage
inline constexpr std::string_view kInit = "Init.txt";                    // what the viewer opens
// The viewer's start from a window of the main program: the bytes of that
// window's "Init.txt" in hexadecimal, so that the viewer opens that
// window's analysis whatever another window wrote into the file since.
inline constexpr std::string_view kInitOfTheStart = "TAVELOR_INIT";
inline constexpr std::string_view kBatchOutput = "output_from_tavelor";  // console in batch mode
inline constexpr std::string_view kTracePrefix = "TVR_t_";               // + plan name: the trace file
inline constexpr std::string_view kTotalTime = "Temps_calcul_total";
inline constexpr std::string_view kEndOfAnalysis = "Fin de l'analyse";
inline constexpr std::string_view kStandardPlan = "P_$tandard";
// The plan that the headless driver tavelor-batch writes for each of its
// runs: a name longer than the plan window takes, that no plan of the user
// may have (it would be replaced by the next headless run).
inline constexpr std::string_view kBatchPlan = "tavelor-batch.pl";
// What a stage that went on tells the user of the run (a limit it applied):
// one notice per line, in the code page. The runner removes it when a run
// starts and shows its lines when the run ends.
inline constexpr std::string_view kNotices = "Tvr_avis";
// How Tvr_C3 opens the line, in the report and the notices, that says why
// a treatment has no factor analysis (the viewer finds it by it).
inline constexpr std::string_view kNoFactorMapOpening = "Pas d'A.F.C. pour le traitement ";
// The print of the corpus as Tvr_A1 read it ("size:hash"), written once it
// has read it to the end: the runner removes it before the stage starts and
// records it with the settings of step A, whatever the file holds since.
inline constexpr std::string_view kCorpusPrint = "Tvr_corpus_lu";

// The status of a stage that ended well: the first 10 characters of "Tvr_verif".
inline constexpr std::string_view kNoProblem = "noproblem$";
// The first line of "Tvr_verif" after a stop; the message follows.
inline constexpr std::string_view kStopHeading = "### ARRET DU PROGRAMME ###";
// The failure marker of the shared routines, awaited beside each stage's own.
inline constexpr std::string_view kSharedFailure = "SP#";

// Result files that programs other than their writer look for.
namespace results {
inline constexpr std::string_view kReport = "RAPPORT";             // corpus folder, every stage
inline constexpr std::string_view kSummary = "resume";             // program folder, Tvr_Fin
inline constexpr std::string_view kDictionary = "A2_DICO";         // corpus folder, operation A2
inline constexpr std::string_view kReducedDictionary = "A3_DICB";  // corpus folder, Tvr_A3
inline constexpr std::string_view kKeyList = "Tvr_cle";            // corpus folder, from "Tvr/Tvr_cle"
inline constexpr std::string_view kSortedDictionary = "A3_Tri";    // corpus folder, by Tavelor
inline constexpr std::string_view kAfcListing = "C3_AFC.";         // "&&_0", + identifier, Tvr_C3
inline constexpr std::string_view kReportRuns = "&rapconv.tvr";    // corpus folder, the runner keeps each run's report
// Corpus folder: written by the runner before the first stage starts and
// removed only when the run ends well. While it lies there the folder may
// hold the files of two runs, and no result is offered as an analysis.
inline constexpr std::string_view kIncompleteRun = "Tvr_incomplet";
// Corpus folder: the seal of each result file (its size, a hash of its
// bytes, its writer and its analysis), which the stages check before they
// read one. Not a result: no clean-up removes it, no list shows it.
inline constexpr std::string_view kSeals = "Tvr_sceaux";
// The runner's record of the settings of the results of steps A and B, in
// the analysis folder; its line of this key holds the print of the corpus
// that step A read.
inline constexpr std::string_view kStepsABSettings = "Tvr_reglages_AB";
inline constexpr std::string_view kCorpusPrintLine = "corpus";
// The values a stage hands to later stages ("$A22", "$B17", "$C1x" ...), the
// lines it writes in the plan's trace for them: the later stages read them
// here, so that they use this analysis's values whichever plan runs them.
inline constexpr std::string_view kHandedA = "A2_val";    // corpus folder, Tvr_A21
inline constexpr std::string_view kHandedB = "B1_val";    // "&&_0", Tvr_B1
// The line of a record of handed values written while the folder's table of
// seals stood: a folder that holds it and lost the table lost it since.
inline constexpr std::string_view kSealedMark = "$SCEAUX";
inline constexpr std::string_view kHandedC1 = "C1_val.";  // "&&_0", + identifier, Tvr_C1
inline constexpr std::string_view kHandedC2 = "C2_val.";  // "&&_0", + identifier, Tvr_C2
}  // namespace results

// A run of blanks that ends the folder line of a plan for the stages, and the
// mark of an analysis folder that the stages cut lines at: neither may stand
// in a corpus folder or a corpus file name.
inline constexpr std::string_view kLineCut = "   ";
inline constexpr std::string_view kAnalysisMark = "&&_";

// The 22 stage programs in run order (Tvr_Debut first, Tvr_Fin last).
inline constexpr std::size_t kStageCount = 22;
// clang-format off
inline constexpr std::array<StageInfo, kStageCount> kStages{{
    // program     code     oper   key   deletes at start                    success       failure   save   step operation progress            awaited results
    //   then, where there are any, temporaries and corpus_files
    {"Tvr_Debut", "Debut", "",    "",   {},                                  "lancement$", "DEBUT#", false, 0,  "",  "Initialisation",   true,  {}},
    {"Tvr_A1",    "A1",    "$A1", "A1", {"lancement$"},                      "A1$",        "A1#",    true,  'A', "A1", "Opération A1",   true,  {}, {},
     {"A0_STC", "A0_segm0", "A1_STC"}},
    {"Tvr_A21",   "A21",   "$A2", "A2", {"lancement$", "A1$"},               "A21$",       "A21#",   true,  'A', "A2", "Opération A2",   true,  {}, {},
     {results::kDictionary, "A2_Mot", "A2_dic1", "A2_num", results::kHandedA}},
    {"Tvr_A22",   "A22",   "$A2", "A2", {"A21$"},                            "A22$",       "A22#",   true,  'A', "A2", "Opération A2",   true,  {}, {},
     {results::kDictionary, "A2_dic2", "A2_dic3"}},
    {"Tvr_A23",   "A23",   "$A2", "A2", {"A22$"},                            "A23$",       "A23#",   true,  'A', "A2", "Opération A2",   true,  {results::kDictionary}, {},
     {results::kDictionary, "A2_dic4"}},
    {"Tvr_A3",    "A3",    "$A3", "A3", {"lancement$", "A23$"},              "A3$",        "A3#",    true,  'A', "A3", "Opération A3",   true,  {results::kReducedDictionary, results::kKeyList}, {},
     {results::kReducedDictionary, results::kKeyList, "A3_is", "A3_hapax", "A3_DICB.tri"}},
    // Tvr_B1 sorts "A3_DICB" in place through "A3_DICB.tmp".
    {"Tvr_B1",    "B1",    "$B1", "B1", {"lancement$", "A3$"},               "B1$",        "B1#",    true,  'B', "B1", "Opération B1",   true,  {}, {"A3_DICB.tmp"},
     {results::kReducedDictionary, "A3_DICB.tmp"}},
    {"Tvr_B2",    "B2",    "$B2", "B2", {"lancement$", "B1$"},               "B2$",        "B2#",    true,  'B', "B2", "Opération B2",   true,  {}},
    {"Tvr_B3",    "B3",    "$B3", "B3", {"lancement$", "B2$"},               "B3$",        "B3#",    true,  'B', "B3", "Opération B3",   true,  {}},
    {"Tvr_C1",    "C1",    "$C1", "C1", {"lancement$", "B3$"},               "C1$",        "C1#",    true,  'C', "C1", "Opération C1",   true,  {}},
    {"Tvr_C2",    "C2",    "$C2", "C2", {"lancement$", "C1$"},               "C2$",        "C2#",    true,  'C', "C2", "Opération C2",   true,  {}},
    {"Tvr_C3",    "C3",    "$C3", "C3", {"lancement$", "C2$"},               "C3$",        "C3#",    true,  'C', "C3", "Opération C3",   true,  {results::kAfcListing}},
    {"Tvr_D1",    "D1",    "$D1", "D1", {"lancement$", "C2$", "C3$"},        "D1$",        "D1#",    true,  'D', "D1", "Opération D1",   true,  {}},
    {"Tvr_D21",   "D21",   "$D2", "D2", {"lancement$", "D1$"},               "D21$",       "D21#",   true,  'D', "D2", "Opération D2",   true,  {}},
    {"Tvr_D22",   "D22",   "$D2", "D2", {"D21$"},                            "D22$",       "D22#",   true,  'D', "D2", "Opération D2",   true,  {}},
    {"Tvr_D23",   "D23",   "$D2", "D2", {"D22$"},                            "D23$",       "SP#",    true,  'D', "D2", "Opération D2",   true,  {}},
    {"Tvr_D24",   "D24",   "$D2", "D2", {"D23$"},                            "D24$",       "D24#",   true,  'D', "D2", "Opération D2",   true,  {}},
    {"Tvr_D3",    "D3",    "$D3", "D3", {"lancement$", "D24$"},              "D3$",        "D3#",    true,  'D', "D3", "Opération D3",   true,  {}},
    {"Tvr_Index", "Index", "",    "D4", {"lancement$", "D3$"},               "Index$",     "Index#", false, 'D', "D4", "Opération D4",   true,  {}},
    {"Tvr_D4",    "D4",    "",    "D4", {"lancement$", "Index$"},            "D4$",        "D4#",    false, 'D', "D4", "Opération D4",   true,  {}, {"TVR_cumul.tmp"},
     {"TVR_CONC"}},
    {"Tvr_D5",    "D5",    "",    "D5", {"lancement$", "D4$"},               "D5$",        "D5#",    false, 'D', "D5", "Opération D5",   true,  {}},
    // Tvr_Fin writes neither marker and is not awaited; the runner still
    // clears both names around it.
    {"Tvr_Fin",   "Fin",   "",    "",   {"lancement$", "D5$"},               "Fin$",       "Fin#",   false, 0,  "",  "Fin de l'analyse", false, {results::kSummary}},
}};
// clang-format on

// Names the system reads in the corpus folder, or writes there besides
// what the stage programs list in their rows. A corpus file of one of these
// names, or of a stage's `corpus_files` (case ignored), would be
// overwritten, appended to, read as that file or deleted during the run:
// it is refused.
// clang-format off
inline constexpr std::array<std::string_view, 35> kOtherCorpusFolderNames{{
    // the report of every stage, the runner's sorted dictionary and its
    // record of runs, the mark of an interrupted run, the seals of the results
    results::kReport, results::kSortedDictionary, results::kReportRuns, results::kIncompleteRun, results::kSeals,
    // tables a stage looks up in the corpus folder before the dictionary set
    "TVR_CDB", "TVR_COD", "TVR_LOC", "TVR_MO", "TVR_FO", "TVR_SU", "TVR_SFX", "TVR_FR",
    "TVR_FVI", "TVR_SVR", "TVR_VI", "TVR_VR", "DICIN",
    // control files (they lie in the program folder; a corpus of their name
    // would be confused with them in messages and listings)
    kPar, kNp, kVerif, kNotices,
    // names the messages of step A give to its work files
    "A1_dic1", "A1_dic2",
    // files of Tvr_B1, in the analysis folder: no corpus is taken for one
    "B1_DICB", "B1_cple", "B1_dim", "B1_donn", "B1_is", "B1_mot", "B1_tuce", "B1_tuci",
    "B1_donn.stc", "B1_donn.0", results::kHandedB,
}};
// clang-format on

// The files of a dictionary set ("<base>/Tvr/Prog/Tvr/" for the active set,
// "<base>/Tvr/Tvr_<Langue>/" for a stored one), which step A reads through
// "TVR/" + name; any other file in a set's folder is none of its own.
// clang-format off
inline constexpr std::array<std::string_view, 13> kDictionarySetFiles{{
    "Tvr_type", "Tvr_fo", "Tvr_fvi", "Tvr_cdb", "Tvr_cod", "Tvr_cle", "Tvr_loc",
    "Tvr_sfx", "Tvr_vi", "Tvr_vr", "Tvr_su", "Tvr_svr", "Tvr_mo",
}};
// clang-format on

// How the names of the system's own files in the program folder and the
// sets begin (case ignored): the stage programs, the control and exchange
// files ("TVR_PAR", "Tvr_np", "TVR=nvar", "TVR_resume"), the traces
// ("TVR_t_" + plan), the dictionaries and the active set's folder itself.
inline constexpr std::string_view kSystemPrefix = "Tvr";

constexpr bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Every name a corpus file may not take: the names above and every stage's
// `corpus_files`, each once (case ignored).
inline const std::vector<std::string_view> kCorpusFolderNames = [] {
    std::vector<std::string_view> names;
    const auto add = [&names](std::string_view name) {
        if (name.empty()) return;
        for (std::string_view n : names)
            if (same_name_ignoring_case(n, name)) return;
        names.push_back(name);
    };
    for (std::string_view name : kOtherCorpusFolderNames) add(name);
    for (const StageInfo& stage : kStages)
        for (std::string_view name : stage.corpus_files) add(name);
    return names;
}();

// True when `file_name` is one of kCorpusFolderNames, case ignored.
inline bool is_corpus_folder_name(std::string_view file_name) {
    for (std::string_view n : kCorpusFolderNames)
        if (same_name_ignoring_case(file_name, n)) return true;
    return false;
}

// The stops of a stage for the size of the corpus, larger than its tables
// or too small to analyse: the stage's code and its message (UTF-8 here;
// the stage writes it in the code page after kStopHeading). The stages stop
// with these texts, and a driver tells such a refusal from any other
// failure by the stage and the whole message, never by words inside it: a
// line too long is no refusal of the corpus.
struct SizeStop {
    std::string_view code;
    std::string_view message;
    bool too_small = false;
};
inline constexpr std::array<SizeStop, 4> kSizeStops{{
    {"A1", "### A1: Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) "
           "; découpez-le"},
    {"A21", "### A2: Nombre d'occurrences insuffisant !", true},
    {"A22", "### A2: TRIDIC1 : DICO TROP GRAND!"},
    {"A23", "### A2: TRIDICO : DICO TROP GRAND!"},
}};

// Whether `text` (the stop without its heading) is that size stop: its
// message alone, or followed by its figures in brackets ("… ! (3
// occurrences ; …)").
constexpr bool is_size_stop_text(const SizeStop& stop, std::string_view text) {
    if (text == stop.message) return true;
    const std::size_t n = stop.message.size();
    return text.size() > n + 3 && text.substr(0, n) == stop.message && text.substr(n, 2) == " (" &&
           text.back() == ')' && text.find('\n') == std::string_view::npos;
}

// The size stop of the stage `code` with that message; nullptr for none.
constexpr const SizeStop* find_size_stop(std::string_view code) {
    for (const SizeStop& s : kSizeStops)
        if (s.code == code) return &s;
    return nullptr;
}

inline constexpr std::size_t kFirstStage = 0;               // Tvr_Debut
inline constexpr std::size_t kLastStage = kStageCount - 1;  // Tvr_Fin

// The stage by its code ("A1", "A21", "Index", "Debut", "Fin") or its program
// name ("Tvr_A1"); nullptr for an unknown one.
constexpr const StageInfo* find_stage(std::string_view code_or_program) {
    for (const StageInfo& s : kStages)
        if (s.code == code_or_program || s.program == code_or_program) return &s;
    return nullptr;
}

static_assert(kStages[kFirstStage].program == "Tvr_Debut" && kStages[kLastStage].program == "Tvr_Fin");

// Where a result file lies: the corpus folder, the analysis folder ("&&_" +
// the analysis character of the plan) or the index folder "&&_base".
enum class Place { Corpus, Analysis, Base };
// How its name ends: as listed, followed by the analysis identifier
// ("C2_PROFp." + "121", a leading "*" written "$"), or by any text (the
// table number of "B2_donn.1").
enum class Ending { Exact, Identifier, Any };
// What the writer of a file always puts in it, which its readers check: a
// file that breaks the rule was not written by the run (damaged, or left
// by another analysis) and stops the reader with its name.
enum class Records {
    Any,         // the writer may leave it empty
    NeverEmpty,  // the writer always writes a record (a head, a count, a separator)
};
struct KeptFile {
    std::string_view name;
    Place place = Place::Analysis;
    Ending ending = Ending::Exact;
    Records records = Records::Any;
};
// The result files that a stage leaves, for the later stages, the viewer,
// the editor and the user: a run whose stage wrote one is whole only while
// it is still there at the run's end. Work files that a later stage
// deletes are not among them; a file that two stages write ("A2_DICO") is
// listed with the last.
struct StageKept {
    std::string_view code;
    std::array<KeptFile, 10> files;
};
// clang-format off
inline constexpr std::array<StageKept, 17> kKeptFiles{{
    // An empty corpus gives empty segment files: the stages after it say so.
    {"A1",  {{{"A0_STC", Place::Corpus}, {"A1_STC", Place::Corpus}}}},
    // "A2_num" opens with the mark of the first text; the dictionary with
    // its separators.
    {"A21", {{{"A2_Mot", Place::Corpus}, {"A2_num", Place::Corpus, Ending::Exact, Records::NeverEmpty},
              {results::kHandedA, Place::Corpus, Ending::Exact, Records::NeverEmpty}}}},
    {"A23", {{{results::kDictionary, Place::Corpus, Ending::Exact, Records::NeverEmpty}}}},
    // A table of forms opens with its count.
    {"A3",  {{{results::kReducedDictionary, Place::Corpus}, {"A3_is", Place::Corpus, Ending::Exact, Records::NeverEmpty},
              {"A3_hapax", Place::Corpus}, {"A3_DICB.tri", Place::Corpus}}}},
    // Tvr_B1 stops without an analysed word; its tables open with their
    // counts, "B1_dim" is one record of them.
    {"B1",  {{{"B1_DICB", Place::Analysis, Ending::Exact, Records::NeverEmpty},
              {"B1_donn", Place::Analysis, Ending::Exact, Records::NeverEmpty}, {"B1_donn.0"},
              {"B1_is", Place::Analysis, Ending::Exact, Records::NeverEmpty}, {"B1_tuce"}, {"B1_tuci"},
              {"B1_dim", Place::Analysis, Ending::Exact, Records::NeverEmpty}, {"B1_mot"}, {"B1_cple"},
              {results::kHandedB, Place::Analysis, Ending::Exact, Records::NeverEmpty}}}},
    {"B2",  {{{"B2_donn.", Place::Analysis, Ending::Any, Records::NeverEmpty},
              {"B2_nuce.", Place::Analysis, Ending::Any, Records::NeverEmpty}}}},
    {"B3",  {{{"B3_cdh.", Place::Analysis, Ending::Any}, {"B3_rcdh.", Place::Analysis, Ending::Any},
              {"B3_arbre.", Place::Analysis, Ending::Any}}}},
    {"C1",  {{{"C1_rcdh.", Place::Analysis, Ending::Identifier}, {"C1_nuce.", Place::Analysis, Ending::Identifier},
              {"C_Crois.", Place::Analysis, Ending::Identifier}, {"C_Dendro.", Place::Analysis, Ending::Identifier},
              {results::kHandedC1, Place::Analysis, Ending::Identifier, Records::NeverEmpty}}}},
    {"C2",  {{{"C2_PROFp.", Place::Analysis, Ending::Identifier}, {"C2_ANTIP.", Place::Analysis, Ending::Identifier},
              {"C2_CATG.", Place::Analysis, Ending::Identifier},
              {"C2_TUCE.", Place::Analysis, Ending::Identifier, Records::NeverEmpty},  // its head
              {"C2_TUCI.", Place::Analysis, Ending::Identifier}, {"C2_DICB.", Place::Analysis, Ending::Identifier},
              {"C2_rprof.", Place::Analysis, Ending::Identifier},
              {results::kHandedC2, Place::Analysis, Ending::Identifier, Records::NeverEmpty}}}},
    {"C3",  {{{results::kAfcListing, Place::Analysis, Ending::Identifier}}}},
    {"D1",  {{{"D1_UCE.", Place::Analysis, Ending::Identifier}, {"D1_let.", Place::Analysis, Ending::Identifier},
              {"D1_Prof.", Place::Analysis, Ending::Identifier}}}},
    {"D22", {{{"D2_SR"}}}},
    {"D24", {{{"D2_SR.", Place::Analysis, Ending::Identifier}, {"D2_SCM.", Place::Analysis, Ending::Identifier}}}},
    {"D3",  {{{"D3_CAHa.", Place::Analysis, Ending::Identifier}}}},
    {"Index", {{{"B_dim", Place::Base}, {"B_uce", Place::Base}, {"B_uce2", Place::Base},
                {"B_cdh.", Place::Base, Ending::Any}}}},
    {"D4",  {{{"D4_CONC.", Place::Analysis, Ending::Identifier}, {"TVR_CONC", Place::Corpus}}}},
    {"D5",  {{{"D5_UCE.", Place::Analysis, Ending::Identifier}, {"D5_CUMUL"}}}},
}};
// clang-format on

// The result files of one treatment (a classification or a cross-sort) in
// the analysis folder: each of these names followed by the treatment's
// identifier ("C2_PROFp.121", "D1_UCE_A.$lieu_"); a "?" stands for one
// character (a class letter, the variant of "D3_CAH"). A new analysis from
// step A or B leaves none of them to the treatments of the earlier one. The
// regrouping request "C1_choix." is the user's, not a result.
// clang-format off
inline constexpr std::array<std::string_view, 34> kTreatmentFiles{{
    "C1_rcdh.", "C1_nuce.", "C1_pcla.", "C1_xcdh.", "C1_cpcdh.", "C1_NOM.", "C_Dendro.", "C_Crois.", results::kHandedC1,
    "C2_DICB.", "C2_rprof.", "C2_PROFp.", "C2_ANTIP.", "C2_CATG.", "C2_TUCE.", "C2_TUCI.", "C2_rcdh.", results::kHandedC2,
    "C3_AFC.",
    "D1_UCE.", "D1_let.", "D1_Prof.", "D1_voc.", "D1_UCE_?.", "D1_UCE=?.",
    "D2_sccr.", "D2_sccrm.", "D2_SR.", "D2_SCM.",
    "D3_CAH?.", "D3_CAHar.",
    "D4_CONC.",
    "D5_UCE.", "D5_UCE_?.",
}};
// clang-format on

// The identifier of the treatment whose result file `file_name` is ("121"
// for "C2_PROFp.121", "$lieu_" for "D1_UCE_A.$lieu_"; case ignored); empty
// for any other name.
constexpr std::string_view treatment_of_file(std::string_view file_name) {
    for (std::string_view pattern : kTreatmentFiles) {
        if (file_name.size() <= pattern.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < pattern.size() && same; ++i)
            same = pattern[i] == '?' || same_name_ignoring_case(file_name.substr(i, 1), pattern.substr(i, 1));
        if (same) return file_name.substr(pattern.size());
    }
    return {};
}

// The result files that the stage `code` leaves; nullptr for a stage that
// leaves none of its own (Tvr_Debut, Tvr_A22, Tvr_D21, Tvr_D23, Tvr_Fin).
constexpr const StageKept* find_kept_files(std::string_view code) {
    for (const StageKept& k : kKeptFiles)
        if (k.code == code) return &k;
    return nullptr;
}

// A result file by the name it has on disk (case ignored; a name listed
// with a dot at its end takes any ending), with the stage that writes it.
struct KeptFileOf {
    const StageKept* stage = nullptr;
    const KeptFile* file = nullptr;
};
constexpr KeptFileOf find_kept_file(std::string_view file_name) {
    for (const StageKept& k : kKeptFiles)
        for (const KeptFile& f : k.files) {
            if (f.name.empty()) continue;
            const bool open_ending = f.ending != Ending::Exact;
            if (open_ending ? file_name.size() > f.name.size() &&
                                  same_name_ignoring_case(file_name.substr(0, f.name.size()), f.name)
                            : same_name_ignoring_case(file_name, f.name))
                return {&k, &f};
        }
    return {};
}

}  // namespace protocol
}  // namespace tvr
