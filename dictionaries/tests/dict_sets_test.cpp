// The committed dictionary sets read by the stages' own readers, and looked
// up through the real recognition chain of the dictionary stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stages/a/a1/tables.h"
#include "stages/a/a2/a22_stage.h"
#include "stages/a/a2/a22_verbs.h"
#include "stages/a/a2/a23_reduc.h"
#include "stages/a/a2/a2_files.h"
#include "stages/a/a2/a2_record.h"
#include "stages/a/a3/dicb.h"
#include "platform/cp1252.h"
#include "stages/common/stop.h"

namespace {

constexpr int kUnit = 57;  // any unit the stages leave free

std::string source_dir() {
    const char* s = std::getenv("TAVELOR_SOURCE_DIR");
    return s ? s : ".";
}

std::string set_folder(const std::string& lang) { return source_dir() + "/dictionaries/" + lang + "/"; }

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Set {
    std::string lang;
    std::string language;  // first line of "Tvr_type", as the source spells it
};

const Set kSets[] = {{"fr", "Français"}, {"en", "Anglais"}};

void PrintTo(const Set& s, std::ostream* os) { *os << s.lang; }

// Everything a run reads from a set, loaded by the stages' loaders.
struct Loaded {
    a1::A1Tables a1;
    a22::LookupTable mo, fo;
    a22::SuffixClasses sfx;
    a22::IrregularTables vi;
    a22::RegularTables vr;
    a23::ReducTables su;
};

void load(const std::string& folder, Loaded& l) {
    l.a1.A11 = 1;  // the standard plan's case rule
    a1::LIT_CDB(l.a1, folder);
    a1::LIT_COD_LOC(l.a1, folder);
    l.mo = a22::load_lookup(folder + "Tvr_mo", false);
    l.fo = a22::load_lookup(folder + "Tvr_fo", true);
    l.sfx = a22::load_suffixes(folder + "Tvr_sfx");
    l.vi = a22::load_irregular(folder + "Tvr_vi", folder + "Tvr_fvi");
    l.vr = a22::load_regular(folder + "Tvr_svr", folder + "Tvr_vr");
    a23::LEC_SU(a2::read_lines(kUnit, folder + "Tvr_su"), l.su);
}

class DictSets : public ::testing::TestWithParam<Set> {};

TEST_P(DictSets, LoadWithoutStopAndKeepTheirLimits) {
    const std::string folder = set_folder(GetParam().lang);
    Loaded l;
    try {
        load(folder, l);
        a3::load_key_list(folder + "Tvr_cle");
    } catch (const StageStop& s) {
        FAIL() << "stop: " << cp1252::to_utf8(s.what());
    }
    // Tvr_type names the language on its first line, CR LF ended
    const std::string type = file_bytes(folder + "Tvr_type");
    EXPECT_EQ(type, cp1252::from_source(GetParam().language) + "\r\n");
    EXPECT_EQ(l.a1.cdb.code_of(' '), 5);
    EXPECT_EQ(l.a1.cod.code_of(' '), 5);
    for (char c : std::string("$.;?:!,/") + cp1252::from_source("£")) EXPECT_GE(l.a1.cdb.code_of(c), 6) << c;
    EXPECT_TRUE(l.a1.loc.present);
    EXPECT_GT(l.mo.count(), 200);
    EXPECT_GT(l.fo.count(), 3000);
    EXPECT_LE(l.fo.gates.kw_count(), a22::kMaxKw);
    EXPECT_GT(l.vi.count(), 1000);
    EXPECT_GT(l.su.table1.count, 10);
    EXPECT_GT(l.su.table2.count, 10);

    // every key that the tables or the stages give is in the key list, and
    // the unrecognised forms (blank key) are analysed
    std::set<char> used(l.mo.keys.begin(), l.mo.keys.end());
    used.insert(l.fo.keys.begin(), l.fo.keys.end());
    used.insert(l.vr.keys.begin(), l.vr.keys.end());
    for (size_t n = 1; n < l.vi.infinitives.size(); ++n)
        if (!a2::trim_right(l.vi.infinitives[n]).empty()) used.insert(l.vi.verb_keys[n]);
    for (char k : std::string(" KMXZUyV")) used.insert(k);
    used.erase('r');
    used.erase('z');  // a tool word of key z becomes Z
    const a3::KeyList keys = a3::load_key_list(folder + "Tvr_cle");
    EXPECT_NE(keys.of(' '), 0);
    // every key is analysed or supplementary, but the tool-word key z,
    // which eliminates its forms
    for (char k : used) {
        if (k != 'Z') {
            EXPECT_GT(keys.of(k), 0) << "key '" << k << "' missing from Tvr_cle";
        }
    }
    // the main program writes "$" last, without a line end
    const std::string cle = file_bytes(folder + "Tvr_cle");
    EXPECT_EQ(cle.substr(cle.size() - 3), "\r\n$");
}

INSTANTIATE_TEST_SUITE_P(Sets, DictSets, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return info.param.lang; });

struct Lookup {
    const char* form;  // as the dictionary holds it (UTF-8 here)
    char type;
    char key;
    const char* reduced;
};

// Forms through the tool words, the usual forms and the verbs of Tvr_A22
// (reduction type 2).
// The forms (UTF-8) through the four passes of Tvr_A22 with the set of
// `lang`, as one-occurrence entries of the dictionary numbered from 10.
template <class Rows>
std::vector<a22::WorkRecord> reduce_with_set(const std::string& lang, const Rows& rows) {
    Loaded l;
    load(set_folder(lang), l);
    std::vector<std::string> dic1;
    int n = 10;
    for (const auto& c : rows) {
        std::string rec;
        a2::put_hex(rec, n++, 4);
        a2::put_hex(rec, 1, 4);
        dic1.push_back(rec + cp1252::from_source(c.form));
    }
    a22::Dic1 d;
    for (const std::string& rec : dic1)
        if (!d.add(rec)) break;
    a22::tool_word_pass(d, 2, {}, &l.mo, l.sfx);
    std::vector<a22::WorkRecord> r(d.records.begin(), d.records.end());
    a22::usual_form_pass(r, 2, l.fo, l.sfx);
    a22::irregular_pass(r, 2, l.vi);
    a22::regular_pass(r, 2, l.vr);
    return r;
}

void expect_chain(const std::string& lang, std::initializer_list<Lookup> cases) {
    const std::vector<a22::WorkRecord> r = reduce_with_set(lang, cases);
    ASSERT_EQ(r.size(), cases.size());
    size_t i = 0;
    for (const Lookup& c : cases) {
        const a22::WorkRecord& d = r[i++];
        EXPECT_EQ(d.type, c.type) << c.form;
        EXPECT_EQ(d.key, c.key) << c.form;
        EXPECT_EQ(cp1252::to_utf8(a2::trim_right(d.reduced)), c.reduced) << c.form;
    }
}

TEST(DictChain, French) {
    expect_chain("fr", {
                           {"suis", 'v', 'E', "être"},
                           {"était", 'v', 'E', "être"},
                           {"est", 'v', 'E', "être"},
                           {"été", 'v', 'E', "être"},
                           {"avoir", 'v', 'E', "avoir"},
                           {"commençons", 'v', 'V', "commenc+er"},
                           {"finissons", 'v', 'V', "fin+ir"},
                           {"mangeons", 'v', 'V', "mang+er"},
                           {"appelle", 'v', 'V', "appel+er"},
                           {"nettoie", 'v', 'V', "netto+yer"},
                           {"prenions", 'v', 'V', "prendre"},
                           {"l'", 'o', '1', "le"},
                           {"qu'", 'o', '8', "que"},
                           {"à", 'o', '6', "à"},  // one letter: tool words
                           {"a", 'o', 'E', "a"},
                           {"y", 'o', '4', "y"},
                           {"x", 'r', ' ', "x"},  // one letter the set lacks: unrecognised
                           {"parce-que", 'o', '8', "parce-que"},
                           {"nationaux", 'm', 'N', "nation+al"},
                           {"fichiers", 'm', 'N', "fichier+"},
                           {"données", 'm', 'N', "donnée+"},
                           // an adjective's feminine that "e" cannot make keeps
                           // the reduced form of its masculine
                           {"long", 'm', 'A', "lon+g"},
                           {"longues", 'm', 'A', "lon+g"},
                           {"bas", 'm', 'N', "ba+s"},
                           {"basse", 'm', 'N', "ba+s"},
                           {"faux", 'm', 'N', "fau+x"},
                           {"fausses", 'm', 'N', "fau+x"},
                           {"grec", 'm', 'N', "gre+c"},
                           {"grecque", 'm', 'N', "gre+c"},
                           {"vieux", 'm', 'N', "vie+ux"},
                           {"vieil", 'm', 'N', "vie+ux"},
                           {"vieilles", 'm', 'N', "vie+ux"},
                           // tool words whatever their case or use: "À" at the
                           // start of a sentence, which the case rule leaves
                           // capital; the euphonic "t" of "a-t-il"; indefinites,
                           // negation adverbs, interjections and titles
                           {"À", 'o', '6', "À"},
                           {"t", 'o', '4', "t"},
                           {"autres", 'o', 'd', "autres"},
                           {"uns", 'o', 'd', "uns"},
                           {"guère", 'o', '9', "guère"},
                           {"nullement", 'o', '9', "nullement"},
                           {"oh", 'o', 'i', "oh"},
                           {"mme", 'o', 't', "mme"},
                           // a noun's plural is no second person, a noun spelt
                           // as a feminine participle no participle, where
                           // tagged text uses the noun; a frequent verb keeps
                           // its third person
                           {"ruines", 'm', 'N', "ruine+"},
                           {"rives", 'm', 'N', "rive+"},
                           {"tentes", 'm', 'N', "tent+e"},
                           {"allées", 'm', 'N', "allé+e"},
                           {"montées", 'm', 'N', "montée+"},
                           {"gagne", 'v', 'V', "gagn+er"},
                           // ... but a second person or a participle of a noun
                           // that text hardly uses goes with its verb
                           {"oublies", 'v', 'V', "oubli+er"},
                           {"venues", 'v', 'V', "ven+ir"},
                           // a singular and its plural take one reading
                           {"revenu", 'm', 'N', "revenu+"},
                           {"revenus", 'm', 'N', "revenu+"},
                           {"règle", 'm', 'N', "règle+"},
                           {"règles", 'm', 'N', "règle+"},
                           {"produit", 'm', 'N', "produit+"},
                           {"produits", 'm', 'N', "produit+"},
                           {"mort", 'm', 'N', "mort+"},
                           {"morts", 'm', 'N', "mort+"},
                           {"personne", 'm', 'N', "personne+"},
                           {"personnes", 'm', 'N', "personne+"},
                           {"vue", 'm', 'N', "vue+"},
                           {"vues", 'm', 'N', "vue+"},
                           // a participle's forms go with their verb
                           {"corrigé", 'v', 'V', "corrig+er"},
                           {"corrigés", 'v', 'V', "corrig+er"},
                           {"composées", 'v', 'V', "compos+er"},
                           {"fait", 'v', 'V', "faire"},
                           // "les faits": the noun of the tagged text (9 of 11)
                           {"faits", 'm', 'N', "faits"},
                           // the ligature written out is the same word
                           {"coeur", 'm', 'N', "coeur+"},
                           {"oeuvre", 'm', 'N', "oeuvre+"},
                           // every form of a word on one line: one key, one
                           // reduced form
                           {"croustillant", 'm', 'A', "croustillant+"},
                           {"croustillantes", 'm', 'A', "croustillant+"},
                           {"mobilier", 'm', 'N', "mobili+er"},
                           {"mobilières", 'm', 'N', "mobili+er"},
                           // words the usual forms leave out, read first by the
                           // tool-word table
                           {"feta", 'o', 'N', "feta+"},
                           {"föhns", 'o', 'N', "föhn+"},
                       });
}

TEST(DictChain, English) {
    expect_chain("en", {
                           {"went", 'v', 'V', "go"},
                           {"was", 'v', 'E', "be"},
                           {"didn'", 'v', 'E', "do"},
                           {"walked", 'm', 'V', "walk+"},
                           {"walks", 'm', 'V', "walk+"},
                           {"stopped", 'm', 'V', "stop+"},
                           {"children", 'm', 'N', "child+"},
                           {"cities", 'm', 'N', "cit+y"},
                           {"the", 'o', '1', "the"},
                           // one letter: the article, the pronoun, what "'s",
                           // "n't", "'d" leave; "'ll", "'ve" leave two
                           {"a", 'o', '1', "a"},
                           {"i", 'o', '4', "i"},
                           {"s", 'o', '2', "s"},
                           {"t", 'o', '9', "t"},
                           {"d", 'o', 'P', "d"},
                           {"ll", 'v', 'P', "will"},
                           {"ve", 'v', 'E', "have"},
                           // a noun: both numbers, the irregular plural and
                           // the possessive under one reduced form ("game":
                           // a copy of its entry in the tool-word table, read
                           // before the entry of another word's verb there)
                           {"game", 'o', 'N', "gam+e"},
                           {"games", 'o', 'N', "gam+e"},
                           {"women", 'm', 'N', "wom+an"},
                           {"president", 'm', 'N', "president+"},
                           {"president'", 'm', 'N', "president+"},
                           {"parents'", 'm', 'N', "parent+"},
                           // the past of a noun's verb stays a verb; a noun
                           // of press keeps its -ing form
                           {"questions", 'm', 'N', "question+"},
                           {"questioned", 'm', 'V', "question+"},
                           {"meeting", 'm', 'N', "meeting+"},
                           // capitals the case rule keeps are never analysed;
                           // interjections and titles are tool words
                           {"A", 'r', 'M', "A"},
                           {"I", 'r', 'M', "I"},
                           {"oh", 'o', 'i', "oh"},
                           {"please", 'o', 'i', "please"},
                           {"mr", 'o', 't', "mr"},
                           // no invented past of an irregular verb, no verb of a
                           // form that is chiefly a noun
                           {"bed", 'o', 'N', "bed+"},
                           {"seed", 'm', 'N', "seed+"},
                           {"shoe", 'm', 'N', "shoe+"},
                           {"fought", 'v', 'V', "fight"},
                           // a doubled b, d or g: the past reduces with its verb
                           {"stabbed", 'm', 'V', "stab+"},
                           {"robbed", 'm', 'V', "rob+"},
                           {"rob", 'm', 'V', "rob+"},
                           {"tugged", 'm', 'V', "tug+"},
                           // irregular plurals and possessives with their noun
                           {"men", 'v', 'N', "man"},
                           {"man", 'v', 'N', "man"},
                           {"men'", 'v', 'N', "man"},
                           {"man'", 'v', 'N', "man"},
                           {"teeth", 'v', 'N', "tooth"},
                           {"tooth", 'v', 'N', "tooth"},
                           {"wives", 'm', 'N', "wi+fe"},
                           {"wife", 'm', 'N', "wi+fe"},
                           {"war'", 'o', 'N', "war+"},
                           // every regular form of a verb reduces with it,
                           // an adjective spelt as its past too
                           {"followed", 'm', 'V', "follow+"},
                           {"follows", 'm', 'V', "follow+"},
                           {"filled", 'm', 'V', "fill+"},
                           {"earned", 'm', 'V', "earn+"},
                           {"greeted", 'm', 'V', "greet+"},
                           {"gone", 'v', 'V', "go"},
                           {"learned", 'v', 'V', "learn"},
                           {"proved", 'v', 'V', "prove"},
                           // no reduced form of another word: a longer word
                           // is looked up before the shorter stem
                           {"news", 'm', 'N', "news+"},
                           {"new", 'm', 'A', "new+"},
                           {"mess", 'm', 'N', "mess+"},
                           {"assess", 'm', 'V', "assess+"},
                           // (a past met too rarely for a second entry of
                           // its own goes with the noun's entry)
                           {"tilled", 'm', 'N', "till+"},
                           // the past and the -ing form of a noun's verb are
                           // the verb
                           {"questioned", 'm', 'V', "question+"},
                           {"questioning", 'm', 'V', "question+"},
                           {"question", 'm', 'N', "question+"},
                           {"increasing", 'm', 'V', "increas+e"},
                           {"attempting", 'm', 'V', "attempt+"},
                           // comparatives join their adjective, nouns of
                           // persons do not
                           {"better", 'v', 'A', "good"},
                           {"worse", 'v', 'A', "bad"},
                           {"mice", 'v', 'N', "mouse"},
                           {"stranger", 'm', 'N', "stranger+"},
                           {"canvassing", 'm', 'V', "canvass+"},
                           {"stared", 'm', 'V', "stare+"},
                           {"stare", 'm', 'V', "stare+"},
                           {"starred", 'm', 'V', "star+"},
                           // "n't" written apart leaves "n'", looked up as "ne"
                           {"n'", 'o', '9', "ne"},
                           // "can'" would be looked up as "cane": "can't" is a
                           // locution, and "cane" the stick
                           {"can'-t", 'o', 'P', "can'-t"},
                           {"cane", 'o', 'N', "cane+"},
                           {"canes", 'o', 'N', "cane+"},
                           // a form in -ings is a noun's plural, never its
                           // verb's: the tool-word table, read first, holds
                           // it; a verb's third person in -ings stays a verb
                           {"seasonings", 'o', 'N', "seasoning+"},
                           {"dealings", 'o', 'N', "dealing+"},
                           {"seasoning", 'm', 'V', "season+"},
                           {"doings", 'o', 'N', "doing+"},
                           {"brings", 'v', 'V', "bring"},
                           // words mended there: the possessive with its
                           // noun, one noun in both numbers and no other
                           // word's forms, the past as a verb
                           {"fate'", 'o', 'N', "fate+"},
                           {"fated", 'm', 'N', "fate+"},
                           {"fin", 'o', 'N', "fin+"},
                           {"fins", 'o', 'N', "fin+"},
                           {"finns", 'o', 'N', "finn+"},
                           {"fined", 'o', 'V', "fin+e"},
                           {"finned", 'o', 'A', "finned"},
                           // a name that a class would give to "care" stays
                           // as written, a supplementary form
                           {"carre", 'r', ' ', "carre"},
                           {"bated", 'o', 'V', "bate+"},
                           {"batted", 'o', 'V', "bat+"},
                           {"bats", 'm', 'N', "bat+"},
                           // the past and the -ing form that the noun's entry
                           // takes for want of room: the verb's entry, read
                           // first, under the noun's reduced form
                           {"gated", 'o', 'V', "gat+e"},
                           {"gating", 'o', 'V', "gat+e"},
                           {"gate", 'm', 'N', "gat+e"},
                           {"barred", 'o', 'V', "bar+"},
                           {"slimed", 'o', 'V', "slime+"},
                           {"slime", 'o', 'N', "slime+"},
                           // a noun's -ing form of the tagged text stays
                           // the noun, before the verb's entry of its past
                           {"camped", 'o', 'V', "camp+"},
                           {"camping", 'o', 'N', "camp+"},
                           // a form left over that its word's entry reads
                           {"united", 'm', 'V', "unite+"},
                           // one that no class of its word holds: a place
                           // of the irregular table, under the word's
                           // reduced form and key ("big<h" takes no doubled
                           // "g"), or as the verb beside the noun
                           {"bigger", 'v', 'A', "big+"},
                           {"biggest", 'v', 'A', "big+"},
                           {"big", 'm', 'A', "big+"},
                           {"ban", 'm', 'N', "ban+"},
                           // or, where another entry would read it once its
                           // own is dropped, an entry of the word's stem
                           // whose class reads it under the word's reduced
                           // form: in the tool-word table after one that
                           // keeps the noun, or in the usual forms before
                           // the noun's entry of that stem
                           {"tied", 'o', 'V', "tie+"},
                           {"tie", 'o', 'N', "tie+"},
                           {"ties", 'o', 'N', "tie+"},
                           {"tying", 'v', 'V', "tie+"},
                           {"singed", 'o', 'V', "singe+"},
                           {"banning", 'm', 'V', "ban+"},
                           {"banned", 'm', 'V', "ban+"},
                           {"bans", 'm', 'N', "ban+"},
                           {"banded", 'o', 'V', "band+"},
                           // the rare verbs that made room for them: an
                           // entry of the tool-word table, the same lemma
                           {"rending", 'o', 'V', "rend+"},
                           {"overheard", 'o', 'V', "overhear+"},
                           // a name in a possessive, kept as written
                           {"gravese", 'r', ' ', "gravese"},
                           // what stands before a contraction is its own word
                           // ("we'll" gives "we'"), a tool word still
                           {"we'", 'v', '4', "we"},
                           {"it'", 'v', '4', "it"},
                           {"there'", 'v', '9', "there"},
                           {"let'", 'v', 'V', "let"},
                       });
}

// A reviewed table of the most frequent forms of a language's counting text
// (dictionaries/tests/reviewed-<lang>.txt): each form must reduce, through the
// same chain, to the lemma a reader expects, the reduced form read without
// its "+" ("donnée+" is "donnée", "cliqu+er" is "cliquer"); a verb with the
// key of the table (V, E or P), a noun, adjective or adverb with any of N, A, B.
// A line "== name" starts a further table (the interview corpus's): the
// table a row belongs to is its section, "" for the counting text's.
struct Reviewed {
    std::string form, pos, lemma;  // UTF-8, as the table holds them
    std::string section;
};

std::vector<Reviewed> read_reviewed(const std::string& lang) {
    std::ifstream in(source_dir() + "/dictionaries/tests/reviewed-" + lang + ".txt", std::ios::binary);
    std::vector<Reviewed> rows;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("== ", 0) == 0) {
            section = line.substr(3);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        if (cols.size() < 3) {
            ADD_FAILURE() << "malformed line: " << line;
            continue;
        }
        rows.push_back({cols[0], cols[1], cols[2], section});
    }
    return rows;
}

std::string lemma_of(std::string_view reduced) {
    std::string out;
    for (char c : cp1252::to_utf8(a2::trim_right(reduced)))
        if (c != '+') out += c;
    return out;
}

class ReviewedForms : public ::testing::TestWithParam<const char*> {};

TEST_P(ReviewedForms, ReduceAsAReaderExpects) {
    const std::string lang = GetParam();
    const std::vector<Reviewed> rows = read_reviewed(lang);
    const auto in_section = [&](const std::string& name) {
        return std::count_if(rows.begin(), rows.end(), [&](const Reviewed& r) { return r.section == name; });
    };
    ASSERT_EQ(in_section(""), lang == "fr" ? 300 : 200);
    ASSERT_GT(in_section("interview corpus"), 300);
    const std::vector<a22::WorkRecord> r = reduce_with_set(lang, rows);
    ASSERT_EQ(r.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Reviewed& c = rows[i];
        const a22::WorkRecord& d = r[i];
        EXPECT_EQ(lemma_of(d.reduced), c.lemma) << c.form << " (" << c.section << ")";
        const std::string key(1, d.key);
        if (c.pos == "N" || c.pos == "A" || c.pos == "B")
            EXPECT_NE(std::string("NAB").find(d.key), std::string::npos) << c.form << " key '" << key << "'";
        else
            EXPECT_EQ(key, c.pos) << c.form;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, ReviewedForms, ::testing::Values("fr", "en"),
                         [](const auto& info) { return std::string(info.param); });

// The locutions of the French set join in the second pass: "parce qu'il"
// gives the tool word "parce-que" followed by "il".
TEST(DictChain, FrenchLocutionInTheSecondPass) {
    Loaded l;
    load(set_folder("fr"), l);
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("Parce qu'il pleut"), 1)),
              "parce-que il pleut/ ");
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("C'est-à-dire a priori."), 1)),
              "c'-est-à-dire a-priori. ");
    // "d'accord" stays a locution after "à peu près", whose "près de" would
    // take its "d'"; "près de" stays one elsewhere
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("Nous sommes à peu près d'accord"), 1)),
              "nous sommes à peu-près-d'-accord/ ");
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("Je suis pas d'accord"), 1)),
              "je suis pas d'-accord/ ");
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("Il habite à peu près de Paris"), 1)),
              "il habite à peu près-de paris/ ");
}

// "can't", cut at its apostrophe, would leave "can'", looked up as "cane",
// the stick: the English set joins it as a locution of its own.
TEST(DictChain, EnglishCantIsALocution) {
    Loaded l;
    load(set_folder("en"), l);
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("We can't go with a cane"), 1)),
              "we can'-t go with a cane/ ");
    EXPECT_EQ(cp1252::to_utf8(a1::CODE_STC(l.a1, cp1252::from_source("Don't go"), 1)), "don' t go/ ");
}

// The build lays the sets out: French active, English stored; the active
// language is not stored too, or a switch would find its files in the way.
TEST(DictInstall, FrenchActiveEnglishStored) {
    const char* prog = std::getenv("TAVELOR_PROG_DIR");
    ASSERT_NE(prog, nullptr);
    const std::string base = std::string(prog) + "/..";
    const char* files[] = {"Tvr_type", "Tvr_fo", "Tvr_fvi", "Tvr_cdb", "Tvr_cod", "Tvr_cle", "Tvr_loc",
                           "Tvr_sfx",  "Tvr_vi", "Tvr_vr",  "Tvr_su",  "Tvr_svr", "Tvr_mo"};
    for (const char* f : files) {
        EXPECT_EQ(file_bytes(std::string(prog) + "/Tvr/" + f), file_bytes(set_folder("fr") + f)) << f;
        EXPECT_FALSE(std::filesystem::exists(base + "/Tvr_Français/" + f)) << f;
        EXPECT_EQ(file_bytes(base + "/Tvr_Anglais/" + f), file_bytes(set_folder("en") + f)) << f;
    }
}

}  // namespace
