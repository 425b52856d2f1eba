// The three programs of operation A2 run through the stage frame in a
// sandbox, from a hand-written "A1_STC" and a tiny dictionary set.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "stages/a/a2/a21_dictionary.h"
#include "stages/a/a2/a22_stage.h"
#include "stages/a/a2/a23_stage.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

using tvr::testing::cp_lines;

std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(cp1252::to_utf8(l));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The tiny set: a few tool words, usual forms, verbs and endings.
void write_set(const tvr::testing::StageSandbox& box) {
    box.write_lines("TVR/TVR_MO",
                    cp_lines({"1 de", "1 du", "2 et", "3 il", "1 la", "1 le", "1 les", "4 sur"}));
    box.write_lines("TVR/TVR_FO", cp_lines({"5 chat<a", "5 maison", "6 rouge"}));
    std::vector<std::string> sfx = {"... classes", "s   s"};
    for (int i = 1; i < 26; ++i) sfx.push_back("zz  zz");
    box.write_lines("TVR/TVR_SFX", cp_lines(sfx));
    box.write_lines("TVR/TVR_VI", cp_lines({"  1 V dormir"}));
    box.write_lines("TVR/TVR_FVI", cp_lines({"  1dort", "  1dorment"}));
    box.write_lines("TVR/TVR_VR", cp_lines({"V  abo+yer", "V  gard+er"}));
    box.write_lines("TVR/TVR_SVR", cp_lines({" er e es ent ons", " a", " ir", " i"}));
    box.write_lines("TVR/TVR_SU", cp_lines({"    01", "    20.a", "    20.e", "    02", "    20.er", "    03",
                                            "    20.ons", "      ...", "      ..."}));
}

const std::vector<std::string> kA1Stc = {
    "**** *0001  *suj_1 *sexe_f",
    "    1 le chat dort sur le tapis rouge. il rêve de souris.£",
    "**** *0002  *suj_2 *sexe_m",
    "    2 le chien garde la maison et aboie contre les chats du village.£",
    "    3 il chanta, elle chante, nous chantons. ils chanter£",
};

class A2Run : public ::testing::Test {
protected:
    void SetUp() override {
        box.write_np("essai.pl");
        box.write_standard_plan();
        write_set(box);
        plan_a2(3, 0);
        corpus_file("A1_STC", kA1Stc);
    }

    void plan_a2(int type, int selection) {
        std::vector<std::string> lines = box.standard_plan_lines();
        for (std::string& l : lines)
            if (l.compare(0, 2, "A2") == 0) l = io::format("(2HA2,2i4)", type, selection);
        box.write_par(tvr::testing::StageSandbox::par_lines(lines));
    }
    void corpus_file(const std::string& name, const std::vector<std::string>& lines) {
        box.write_lines(box.corpus_folder() + name, cp_lines(lines));
    }
    std::vector<std::string> corpus_lines(const std::string& name) const {
        return utf8(box.read_lines(box.corpus_folder() + name));
    }
    bool corpus_has(const std::string& name) const { return box.exists(box.corpus_folder() + name); }
    int run21() { return box.run_in_process(tvr::stage_info("A21"), a21::CALC_DICO); }
    int run22() { return box.run_in_process(tvr::stage_info("A22"), a22::work); }
    int run23() { return box.run_in_process(tvr::stage_info("A23"), a23::work); }
    std::string stop_line() const {
        std::vector<std::string> v = utf8(box.read_lines("TVR_verif"));
        return v.size() == 2 ? v[1] : "(no stop) " + (v.empty() ? std::string() : v[0]);
    }
    // Type, key, reduced form of the final line of a raw form.
    std::string entry(const std::vector<std::string>& dico, const std::string& raw) const {
        for (const std::string& l : dico)
            if (l.size() > 36 && l.substr(36) == raw + " ")
                return l.substr(10, 1) + l.substr(14, 1) + "|" +
                       std::string(a2::trim_right(l.substr(16, 20)));
        return "(absent)";
    }

    tvr::testing::StageSandbox box;
};

TEST_F(A2Run, A21WritesTheWorkDictionaryTheNumberedTextAndTheStatistics) {
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_TRUE(box.exists("A21$"));
    std::vector<std::string> dic1 = corpus_lines("A2_dic1");
    ASSERT_GE(dic1.size(), 13u);
    EXPECT_EQ(dic1[0], "   1   0P_/ ");
    EXPECT_EQ(dic1[1], "   2   2P_, ");
    EXPECT_EQ(dic1[7], "   8   3P_£ ");
    EXPECT_EQ(dic1[9], "   A   1*suj_1");
    EXPECT_EQ(dic1[11], "   C   3le");
    std::vector<std::string> num = corpus_lines("A2_num");
    std::vector<std::string> head(num.begin(), num.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"   -1", "       1", "   10", "   11", "99999", "       0",
                                              "   12", "   13", "   14"}));
    EXPECT_TRUE(has(num, "       1"));  // segment field of the first text record
    EXPECT_EQ(num.back(), "       3");
    std::vector<std::string> mot = corpus_lines("A2_Mot");
    ASSERT_EQ(mot.size(), 6u);
    EXPECT_EQ(mot[1], " Nombre d'occurrences                        :          31");
    std::vector<std::string> trace = utf8(box.read_lines("TVR_t_essai.pl"));
    EXPECT_TRUE(has(trace, "$A20      31       3 Nbre d'occ./ Nbre segm."));
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.rfind("$A241", 0) == 0; }));
    std::vector<std::string> report = utf8(box.read_lines(box.corpus_folder() + "RAPPORT"));
    EXPECT_TRUE(has(report, " A2: Calcul du dictionnaire"));
}

// Each word's line in "A2_num" is its entry in five columns, the entries
// running from one to three digits and coming back many times.
TEST_F(A2Run, A21NumbersEveryWordWithItsEntry) {
    std::vector<std::string> stc = {"**** *0001  *suj_1"};
    std::vector<std::vector<std::string>> records;
    for (int r = 0; r < 12; ++r) {
        std::vector<std::string> words;
        for (int k = 0; k < 20; ++k) words.push_back("m" + std::to_string((r * 37 + k * 11) % 130));
        std::string line = io::format("(i5)", r + 1) + " ";
        for (const std::string& w : words) line += w + " ";
        stc.push_back(line);
        records.push_back(words);
    }
    corpus_file("A1_STC", stc);
    ASSERT_EQ(run21(), 0) << stop_line();
    // The entry of each form, as the dictionary gives it (in hexadecimal).
    std::map<std::string, int> entry_of;
    for (const std::string& l : corpus_lines("A2_dic1"))
        entry_of[l.substr(8)] = std::stoi(l.substr(0, 4), nullptr, 16);
    std::vector<std::string> expected = {"   -1", "       1", io::format("(i5)", entry_of.at("*suj_1")), "99999",
                                         "       0"};
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (const std::string& w : records[r]) expected.push_back(io::format("(i5)", entry_of.at(w)));
        expected.push_back("99999");
        expected.push_back(io::format("(3x,i5)", static_cast<int>(r) + 1));
    }
    EXPECT_EQ(corpus_lines("A2_num"), expected);
    int last = 0;
    for (const auto& [form, e] : entry_of) last = std::max(last, e);
    EXPECT_GT(last, 99);  // entries of three digits too
}

// Past the 49,999 entries of the dictionary the forms are left out, and
// the report and the notices of the run say how many; below the limit
// neither says a word.
TEST_F(A2Run, A21SaysHowManyFormsAFullDictionaryLeftOut) {
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_FALSE(box.exists("Tvr_avis"));
    for (const std::string& l : corpus_lines("RAPPORT")) EXPECT_EQ(l.find("plein"), std::string::npos) << l;

    // One starred word and 49,989 forms fill the table (9 separators first).
    std::vector<std::string> stc = {"**** *0001  *suj_1"};
    std::string record;
    for (int i = 0; i < 49989; ++i) {
        record += " f" + std::to_string(i);
        if (record.size() > 200 || i == 49988) {
            stc.push_back("    1" + record);
            record.clear();
        }
    }
    stc.push_back("    2 g1 g2 g1 g3 f7.");
    stc.push_back("**** *0002  *suj_1 *x_1 *x_2");
    stc.push_back("    3 g2 g4 f8.");
    corpus_file("A1_STC", stc);
    box.remove(box.corpus_folder() + "RAPPORT");
    ASSERT_EQ(run21(), 0) << stop_line();
    const std::string notice =
        "*** Tvr_A21 : le dictionnaire des formes est plein (49 999 entrées au plus) : 4 formes distinctes et 2 "
        "mots étoilés du corpus n'y sont pas entrés et ne comptent pas dans l'analyse.";
    EXPECT_EQ(utf8(box.read_lines("Tvr_avis")), std::vector<std::string>{notice});
    const std::vector<std::string> report = corpus_lines("RAPPORT");
    EXPECT_TRUE(has(report, " " + notice)) << report.size();
    EXPECT_EQ(corpus_lines("A2_dic1").size(), 49999u);
}

TEST_F(A2Run, A21StopsWithoutItsInputOrWithTooFewOccurrences) {
    box.remove(box.corpus_folder() + "A1_STC");
    EXPECT_NE(run21(), 0);
    EXPECT_EQ(stop_line(), "### A2: A1_STC est introuvable!");
    EXPECT_TRUE(box.exists("A21#"));
    // Too few occurrences: the count and the threshold; none at all: the
    // corpus is named as empty.
    corpus_file("A1_STC", {"    1 un deux trois."});
    EXPECT_NE(run21(), 0);
    EXPECT_EQ(stop_line(), "### A2: Nombre d'occurrences insuffisant ! (3 occurrences ; l'analyse en demande plus de 10)");
    corpus_file("A1_STC", {});
    EXPECT_NE(run21(), 0);
    EXPECT_EQ(stop_line(),
              "### A2: Nombre d'occurrences insuffisant ! (aucune occurrence : le corpus est vide, ou n'a que des lignes "
              "étoilées)");
    plan_a2(5, 0);
    EXPECT_NE(run21(), 0);
    EXPECT_EQ(stop_line(), "### A2: Erreur dans la valeur du paramètre A21 !");
}

// The coded segments are as many as Tvr_A1 counted in the trace: a file of
// another corpus, or one cut at a line end, is named with the trace.
TEST_F(A2Run, A21StopsOnCodedSegmentsOtherThanTvrA1Counted) {
    for (int counted : {3, 4}) {
        SCOPED_TRACE(counted);
        box.write_lines("TVR_t_essai.pl", {io::format("(1H$,a,i6,1x,a)", "A13", counted, "Nombre de S.T.C.")});
        box.remove("A21#");
        if (counted == 3) {
            EXPECT_EQ(run21(), 0) << stop_line();
            continue;
        }
        EXPECT_NE(run21(), 0);
        EXPECT_EQ(stop_line(), "### Fichiers de deux analyses différentes : " + box.corpus_folder() +
                                   "A1_STC (3 segments de texte) et " + box.path("TVR_t_essai.pl") +
                                   " (Tvr_A1 y a compté 4 segments de texte) ; relancez l'analyse depuis l'étape A");
        EXPECT_TRUE(box.exists("A21#"));
    }
}

// The coded segments are compared with the calibrated segments of
// "A0_STC" when it is there: a trace that a run of another plan of this
// corpus folder left behind its files stops nothing, while two files that
// disagree still do, both named.
TEST_F(A2Run, A21ComparesTheCodedSegmentsWithTheCalibratedOnes) {
    const std::vector<std::string> a0 = {
        "**** *0001  *suj_1 *sexe_f",
        "    1 Le chat dort sur le tapis rouge. Il rêve de souris.£",
        "**** *0002  *suj_2 *sexe_m",
        "    2 Le chien garde la maison et aboie contre les chats du village.£",
        "    3 Il chanta, elle chante, nous chantons. Ils chanter£",
    };
    struct Case {
        const char* what;
        std::vector<std::string> a0_stc;
        int traced;       // "$A13" of the plan's trace
        std::string says;  // "" : no stop
    };
    const std::string again = " ; relancez l'analyse depuis l'étape A";
    std::vector<std::string> one_more = a0;
    one_more.push_back("    4 Un segment de plus.");
    std::vector<std::string> one_less(a0.begin(), a0.end() - 1);
    const Case cases[] = {
        {"the files agree, and so does the trace", a0, 3, ""},
        {"the files agree, the trace of an earlier run says otherwise", a0, 4, ""},
        {"a blank line and a comment line are no segment", {a0[0], "      ", a0[1], "     6&note", a0[2], a0[3], a0[4]}, 3,
         ""},
        {"one calibrated segment more", one_more, 3,
         "### Fichiers de deux analyses différentes : " + box.corpus_folder() + "A1_STC (3 segments de texte) et " +
             box.corpus_folder() + "A0_STC (4 segments de texte)" + again},
        {"one calibrated segment less", one_less, 3,
         "### Fichiers de deux analyses différentes : " + box.corpus_folder() + "A1_STC (3 segments de texte) et " +
             box.corpus_folder() + "A0_STC (2 segments de texte)" + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        corpus_file("A0_STC", c.a0_stc);
        box.write_lines("TVR_t_essai.pl", {io::format("(1H$,a,i6,1x,a)", "A13", c.traced, "Nombre de S.T.C.")});
        box.remove("A21#");
        if (c.says.empty()) {
            EXPECT_EQ(run21(), 0) << stop_line();
            continue;
        }
        EXPECT_NE(run21(), 0);
        EXPECT_EQ(stop_line(), c.says);
        EXPECT_TRUE(box.exists("A21#"));
    }
}

// The tables of the language set are files people write: saved in UTF-8
// with a byte-order mark, with CR CR LF line ends or an empty last line,
// they give the analysis of the file as it was shipped; a table that cannot
// be taken names the file and the line.
TEST_F(A2Run, TablesWrittenByHandAreTakenAsTheCorpusIs) {
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    ASSERT_EQ(run23(), 0) << stop_line();
    const std::string shipped = box.read_file(box.corpus_folder() + "A2_DICO");
    const auto rewritten = [&](const std::string& name, const std::string& how) {
        const std::string text = box.read_file("TVR/" + name);
        if (how == "bom") return "\xEF\xBB\xBF" + cp1252::to_utf8(text);
        if (how == "empty last line") return text + "\r\n";
        std::string out;  // CR CR LF
        for (char ch : text) {
            if (ch == '\r') continue;
            if (ch == '\n') out += "\r\r";
            out += ch;
        }
        return out;
    };
    for (const char* name : {"TVR_MO", "TVR_FO", "TVR_SFX", "TVR_VI", "TVR_FVI", "TVR_VR", "TVR_SVR", "TVR_SU"}) {
        for (const char* how : {"bom", "crcrlf", "empty last line"}) {
            SCOPED_TRACE(std::string(name) + ", " + how);
            const std::string kept = box.read_file(std::string("TVR/") + name);
            box.write_file(std::string("TVR/") + name, rewritten(name, how));
            ASSERT_EQ(run21(), 0) << stop_line();
            EXPECT_EQ(run22(), 0) << stop_line();
            EXPECT_EQ(run23(), 0) << stop_line();
            EXPECT_EQ(box.read_file(box.corpus_folder() + "A2_DICO"), shipped);
            box.write_file(std::string("TVR/") + name, kept);
        }
    }

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int program;  // 22 or 23
        std::string says;
    };
    const Case cases[] = {
        {"TVR_VI", {"  1 V dormir", "  x V rien"}, 22, "### A2: ERREUR DANS TVR_VI (" + box.path("TVR/TVR_VI") + ", ligne 2)"},
        {"TVR_FVI", {"  1dort", "  0dorment"}, 22,
         "### A2: ERREUR 1 DANS TVR_FVI (" + box.path("TVR/TVR_FVI") + ", ligne 2)"},
        {"TVR_SU", {"    01", "    20.a", "    20e", "      ...", "      ..."}, 23,
         "### A2: REDUC : erreur 2 (" + box.path("TVR/TVR_SU") + ", ligne 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kept = box.read_file(std::string("TVR/") + c.name);
        box.write_lines(std::string("TVR/") + c.name, cp_lines(c.lines));
        ASSERT_EQ(run21(), 0) << stop_line();
        if (c.program == 23) {
            ASSERT_EQ(run22(), 0) << stop_line();
        }
        EXPECT_NE(c.program == 22 ? run22() : run23(), 0);
        EXPECT_EQ(stop_line(), c.says);
        box.write_file(std::string("TVR/") + c.name, kept);
    }
    // A table in UTF-16 is no text: named with its line.
    box.write_file("TVR/TVR_MO", std::string("\xFF\xFE" "1\0 \0d\0e\0\r\0\n\0", 14));
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_NE(run22(), 0);
    EXPECT_EQ(stop_line(), "### Fichier illisible : " + box.path("TVR/TVR_MO") +
                               " (ligne 1 : texte en UTF-16 ; enregistrez-le en UTF-8 ou en Windows-1252)");
}

TEST_F(A2Run, AnInitialDictionaryGivesTheFinalLayoutAtOnce) {
    const std::string chat = "    1    9    4 " + a2::pad("chat", 20) + "chat";
    corpus_file("DICIN", {chat});
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_FALSE(corpus_has("A2_dic1"));
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(dico[0], "   10" + chat.substr(5));
    EXPECT_TRUE(has(dico, "   11    1s     " + a2::pad("*suj_1", 20) + "*suj_1"));
    EXPECT_TRUE(has(dico, "   13    3w   U " + a2::pad("le", 20) + "le"));
    ASSERT_EQ(run22(), 0) << stop_line();
    ASSERT_EQ(run23(), 0) << stop_line();
    std::vector<std::string> final = corpus_lines("A2_DICO");
    EXPECT_EQ(entry(final, "le"), " U|le");  // "w" with "U" is recoded " "
    EXPECT_EQ(entry(final, "chat"), " 4|chat");
}

TEST_F(A2Run, ReductionTypeThreeReducesToolWordsUsualFormsVerbsAndStems) {
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    EXPECT_TRUE(corpus_has("A2_dic2"));
    EXPECT_TRUE(corpus_has("A2_dic3"));
    ASSERT_EQ(run23(), 0) << stop_line();
    for (const char* work : {"A2_dic1", "A2_dic2", "A2_dic3", "A2_dic4"})
        EXPECT_FALSE(corpus_has(work)) << work;
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(entry(dico, "le"), "r1|le");         // tool word of key "1"
    EXPECT_EQ(entry(dico, "chats"), "r5|chat+s");  // usual form, stem and class; a digit key gives "r"
    EXPECT_EQ(entry(dico, "maison"), "r5|maison");
    EXPECT_EQ(entry(dico, "dort"), " V|dormir");    // irregular verb
    EXPECT_EQ(entry(dico, "garde"), " V|gard+er");  // regular verb
    EXPECT_EQ(entry(dico, "aboie"), " V|abo+yer");
    EXPECT_EQ(entry(dico, "chanta"), "a |chant+");  // stems shared by unrecognised forms
    EXPECT_EQ(entry(dico, "chantons"), "a |chant+");
    EXPECT_EQ(entry(dico, "souris"), "a |souris");
    EXPECT_EQ(entry(dico, "*suj_1"), "s |*suj_1");
    EXPECT_EQ(entry(dico, "P_."), "z |P_.");
    // Sorted on type letter, key letter and reduced form.
    EXPECT_EQ(dico.front().substr(10, 1), " ");
    EXPECT_EQ(dico.back().substr(10, 1), "z");
    std::vector<std::string> trace = utf8(box.read_lines("TVR_t_essai.pl"));
    EXPECT_TRUE(has(trace, "$A28CLE: $"));
}

TEST_F(A2Run, ReductionTypeOneOnlyRecordsTheRecognition) {
    plan_a2(1, 0);
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    EXPECT_FALSE(corpus_has("A2_dic3"));
    ASSERT_EQ(run23(), 0) << stop_line();
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(entry(dico, "chats"), "r5|chats");
    EXPECT_EQ(entry(dico, "dort"), " V|dort");
    EXPECT_EQ(entry(dico, "chanta"), "a |chanta");
}

TEST_F(A2Run, ReductionTypeZeroTypesByTheFirstCharacterAndSelects) {
    plan_a2(0, 9);  // class 1: the frequency of the first class of "$A24"
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    ASSERT_EQ(run23(), 0) << stop_line();
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(entry(dico, "le"), "rX|le");  // frequent: key "X"
    EXPECT_EQ(entry(dico, "*suj_1"), "s |*suj_1");
    EXPECT_EQ(entry(dico, "P_,"), "z |P_,");
}

TEST_F(A2Run, SelectionWithoutItsFrequencyClassIsTurnedOff) {
    plan_a2(0, 3);  // class 7, which this small corpus never reaches
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(std::count_if(dico.begin(), dico.end(), [](const std::string& l) { return l[14] == 'X'; }), 0);
    EXPECT_NE(box.read_file("output_from_tavelor").find("$A247"), std::string::npos);
}

TEST_F(A2Run, MarkingOfFrequentUnrecognisedFormsWithTypeThree) {
    plan_a2(3, 1);  // coefficient 1 of the mean frequency
    std::vector<std::string> a1 = kA1Stc;
    a1.push_back("    4 nous nous nous£");
    corpus_file("A1_STC", a1);
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    ASSERT_EQ(run23(), 0) << stop_line();
    std::vector<std::string> trace = utf8(box.read_lines("TVR_t_essai.pl"));
    EXPECT_TRUE(has(trace, "$A28CLE: $X"));
    std::vector<std::string> dico = corpus_lines("A2_DICO");
    EXPECT_EQ(entry(dico, "nous"), "aX|nous");  // 4 occurrences, mean 1
    EXPECT_EQ(entry(dico, "ils"), "a |ils");
}

TEST_F(A2Run, A23KeepsInMemoryWhatItsRoutinesWouldReadBackFromTheFiles) {
    plan_a2(3, 1);  // marking, so that the second sort moves the marked forms
    std::vector<std::string> a1 = kA1Stc;
    a1.push_back("    4 nous nous nous£");
    corpus_file("A1_STC", a1);
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    const std::string folder = box.corpus_folder();
    const std::string dic3 = box.read_file(folder + "A2_dic3");
    // The routines run on their own, each reading the file written before it.
    const tvr::StageInfo& info = tvr::stage_info("A23");
    ASSERT_EQ(box.run_in_process(info,
                                 [](tvr::StageContext& ctx) {
                                     a23::REDUC(ctx);
                                     a23::TRIDICO(ctx);
                                 }),
              0)
        << stop_line();
    // The second sort moves the marked form among the same records.
    const std::vector<std::string> first = box.read_lines(folder + "A2_DICO");
    const std::vector<std::string> second = box.read_lines(folder + "A2_dic4");
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), second.begin(), second.end()));
    EXPECT_NE(first, second);
    ASSERT_EQ(box.run_in_process(info,
                                 [](tvr::StageContext& ctx) {
                                     a23::CONTRAC(ctx);
                                     a23::DEL_DIC(ctx);
                                 }),
              0)
        << stop_line();
    const std::string one_by_one = box.read_file(folder + "A2_DICO");
    EXPECT_NE(one_by_one.find("a   X nous"), std::string::npos);
    // The whole run, from the same reduced dictionary.
    box.write_file(folder + "A2_dic3", dic3);
    ASSERT_EQ(run23(), 0) << stop_line();
    EXPECT_EQ(box.read_file(folder + "A2_DICO"), one_by_one);
}

TEST_F(A2Run, A22StopsOnAMissingTable) {
    ASSERT_EQ(run21(), 0) << stop_line();
    box.remove("TVR/TVR_FO");
    EXPECT_NE(run22(), 0);
    EXPECT_EQ(stop_line(), "### A2: TVR_FO introuvable!");
    EXPECT_TRUE(box.exists("A22#"));
    // A copy in the corpus folder overrides the set.
    corpus_file("TVR_FO", {"5 maison"});
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_EQ(run22(), 0) << stop_line();
    box.remove("TVR/TVR_SVR");
    ASSERT_EQ(run21(), 0) << stop_line();
    EXPECT_NE(run22(), 0);
    EXPECT_EQ(stop_line(), "### A2: TVR_SVR introuvable!");
}

TEST_F(A2Run, A23StopsOnABadSuffixList) {
    ASSERT_EQ(run21(), 0) << stop_line();
    ASSERT_EQ(run22(), 0) << stop_line();
    box.write_lines("TVR/TVR_SU", cp_lines({"    01", "    20a", "      ..."}));
    EXPECT_NE(run23(), 0);
    EXPECT_EQ(stop_line(), "### A2: REDUC : erreur 2 (" + box.path("TVR/TVR_SU") + ", ligne 2)");
    EXPECT_TRUE(box.exists("A23#"));
}

}  // namespace
