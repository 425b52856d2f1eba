/*
 * Checks how an analysis plan goes from a PlanAnalyse in memory to its 23-line text and back, and
 * how the files and names around it are handled. planStandard() and kLignesStandard are two forms
 * of one plan; many tests change one value or one line of them and look at the result. Writing and
 * reading are tested as opposites, through EcrirePlan() and AnalyserPlan(), down to the exact
 * bytes. A refusal has to be complete: the output stays empty, a file already there keeps its
 * content and the caller's PlanAnalyse is unchanged. Tests that need a disk work in a TempFolder.
 */
#include "plan/plan.h"

#include "stages/common/protocol.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The blanks and the "%" have to come through as plain text. The final "/" is needed, because the
// full path is made by joining folder and file with nothing between them.
const std::string kDossier = "/home/lea/Analyses Tavelor/Entretiens 100%/";
const std::string kFichier = "entretiens.txt";

// C12 and D52 get other values before PlanStandard() runs, and the expected lines hold 121 and 0
// for them, so the call has to overwrite both. The three corpus names are also set first and have
// to survive it.
PlanAnalyse planStandard() {
    PlanAnalyse p;
    p.DossierCorpus = kDossier;
    p.FichierCorpus = kFichier;
    p.CheminCorpus = kDossier + kFichier;
    p.C12 = "999";
    p.D52 = "7";
    PlanStandard(p);
    return p;
}

const std::vector<std::string> kLignesStandard = {
    kDossier,
    kFichier,
    "..",
    "ET 1 1 1 1",
    "A  1 1 1",
    "B  1 1 1",
    "C  1 1 1",
    "D  1 1 1 0 0",
    "..",
    "A1   1   0   0",
    "A2   3   0",
    "A3   1   1   0",
    "B1   0   4   0   1   1   0   1   1   0",
    "B2   2   2   0   0   0   0   0   0",
    "B3  10   4   1   1   0   0   0   0   0   0",
    "C1   0   121",
    "C2   0   2",
    "C3   0   0   1   1   1   2",
    "D1   0   2   2",
    "D2   0",
    "D3   5   a   2",
    "D4   1  -2   1",
    "D5   0   0",
};

// Puts the line end after each line, the last one included, as the writer does. Passing "\n" gives
// a file with LF ends.
std::string texteDe(const std::vector<std::string>& lignes, const char* fin = "\r\n") {
    std::string t;
    for (const auto& l : lignes) t += l + fin;
    return t;
}

// EcrirePlan() returns a text only when it refuses the plan. GoogleTest evaluates what follows
// "<<" only if the check fails, so *erreur is not read from an empty optional.
std::string ecrire(const PlanAnalyse& p) {
    std::ostringstream out;
    auto erreur = EcrirePlan(out, p);
    EXPECT_FALSE(erreur) << *erreur;
    return out.str();
}

// Binary mode keeps CR and LF as they are on disk, which the comparisons with "\r\n" rely on. A
// file that cannot be opened gives an empty string, just like an empty file.
std::string contenuFichier(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held, again without translating line ends. The parent folder has to exist
// already.
void ecrireFichier(const fs::path& f, const std::string& texte) {
    std::ofstream out(f, std::ios::binary);
    out << texte;
}

// GoogleTest builds a new object of this class for each TEST_F, so each test gets its own
// TempFolder object.
class Dossier : public ::testing::Test {
protected:
    tvr::testing::TempFolder tmp;
    // Has to stay below tmp: members are initialised in the order of their declaration, and this
    // one reads tmp.
    const fs::path racine = tmp.root();
};

}  // namespace

TEST(PlanStandard, WritesTheStandardPlanLineByLine) {
    std::ostringstream out;
    ASSERT_FALSE(EcrirePlan(out, planStandard()));
    EXPECT_EQ(out.str(), texteDe(kLignesStandard));
    const auto lignes = LignesPlan(planStandard());
    // An ASSERT and not an EXPECT, because the loop below uses the same index in kLignesStandard
    // and a longer result would run past its end.
    ASSERT_EQ(lignes.size(), 23u);
    for (std::size_t i = 0; i < lignes.size(); ++i)
        EXPECT_EQ(lignes[i], kLignesStandard[i]) << "ligne " << i + 1;
}

// Fields that have to change get non-standard values first, so a PlanStandard() that skipped one
// would be noticed. Names and paths of corpus and plan stay, while the processing code goes back
// to "d".
TEST(PlanStandard, SetsTheStandardValuesAndKeepsTheNames) {
    PlanAnalyse p;
    p.DossierCorpus = "/a/";
    p.FichierCorpus = "c.txt";
    p.CheminCorpus = "/a/c.txt";
    p.FichierPlan = "x.pl";
    p.CheminPlan = "/p/x.pl";
    p.CodeTraitement = "v";
    p.OperationD4 = 1;
    p.TablesCDH[5] = 1;
    p.OptionD4 = 0;
    PlanStandard(p);
    EXPECT_EQ(p.DossierCorpus, "/a/");
    EXPECT_EQ(p.FichierCorpus, "c.txt");
    EXPECT_EQ(p.CheminCorpus, "/a/c.txt");
    EXPECT_EQ(p.FichierPlan, "x.pl");
    EXPECT_EQ(p.CheminPlan, "/p/x.pl");
    EXPECT_EQ(p.CodeTraitement, "d");
    EXPECT_EQ(p.OperationD4, 0);
    EXPECT_EQ(p.TablesCDH[5], 0);
    EXPECT_EQ(p.OptionD4, 1);
}

// The result is four characters or nothing: "7" gets three blanks in front, "-999" and "9999" get
// none. An empty text and one of five characters give nullopt instead of a blank or shortened
// field.
TEST(Cadrer4, RightAlignsInFourColumns) {
    struct Case {
        const char* valeur;
        std::optional<std::string> champ;
    };
    const Case cases[] = {
        {"7", "   7"},    {"-2", "  -2"},     {"121", " 121"},         {"-999", "-999"},
        {"9999", "9999"}, {"", std::nullopt}, {"12345", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Cadrer4(c.valeur), c.champ) << c.valeur;
}

TEST(PlanRoundTrip, EveryValueComesBack) {
    // Every integer gets its own value, so that a field read from the wrong
    // columns shows.
    PlanAnalyse p = planStandard();
    // B11 is not in this list because it takes a single digit; it gets its value separately below.
    int* entiers[] = {&p.A11, &p.A12, &p.A13, &p.A21, &p.A22, &p.A31, &p.A32, &p.A33, &p.B12,     &p.B13,
                      &p.B14, &p.B15, &p.B16, &p.B17, &p.B21, &p.B22, &p.B23, &p.B24, &p.B25,     &p.B26,
                      &p.B27, &p.B28, &p.B31, &p.B32, &p.C11, &p.C22, &p.C31, &p.C32, &p.C33,     &p.C34,
                      &p.C35, &p.C36, &p.D12, &p.D13, &p.D21, &p.D31, &p.D33, &p.D41, &p.OptionD4};
    int v = 11;
    // v grows by 7 before each assignment, so the 39 values run 18, 25, 32 and on to 11 + 39 * 7 =
    // 284. They all differ and fit in four columns.
    for (int* e : entiers) *e = (v += 7);
    p.A22 = -999;  // four characters, no leading blank
    p.B16 = 9999;
    p.B11 = 7;
    for (std::size_t k = 0; k < 8; ++k) p.TablesCDH[k] = static_cast<int>(k % 2);
    int* drapeaux[] = {&p.EtapeA,      &p.EtapeB,      &p.EtapeC,      &p.EtapeD,      &p.OperationA1,
                       &p.OperationA2, &p.OperationA3, &p.OperationB1, &p.OperationB2, &p.OperationB3,
                       &p.OperationC1, &p.OperationC2, &p.OperationC3, &p.OperationD1, &p.OperationD2,
                       &p.OperationD3, &p.OperationD4, &p.OperationD5};
    int d = 0;
    // A flag has one digit, so unique values are impossible. The pattern 0, 1, 1 repeats instead,
    // and a shift by one or two places along the array still shows.
    for (int* f : drapeaux) *f = (d++ % 3 == 0) ? 0 : 1;
    // C21, D11 and D52 fill their four columns and D51 its two. A shorter text would come back
    // with blanks in front, and the comparison of the whole plans would then fail.
    p.C12 = "*sexe_f";
    p.C21 = "3.84";
    p.D11 = "10.8";
    p.D32 = "m";
    p.D42 = "-1";
    p.D51 = "12";
    p.D52 = "2.71";

    PlanAnalyse lu;
    // Differs from the "d" that PlanStandard() gave p, to show that reading leaves the caller's
    // code alone.
    lu.CodeTraitement = "s";
    const std::string texte = ecrire(p);
    LecturePlan r = AnalyserPlan(texte, lu);
    ASSERT_EQ(r.etat, EtatLecture::Ok) << r.message;
    PlanAnalyse attendu = p;
    attendu.CodeTraitement = "s";  // not in the plan file
    EXPECT_EQ(lu, attendu);
    EXPECT_EQ(ecrire(lu), texte);
}

// The reader keeps the blanks of some text fields. In "D5   0   0", D51 is columns 5 and 6, hence
// " 0", and D52 is columns 7 to 10, hence "   0". D32, D42 and C12 come back without blanks.
// Writing the padded texts again has to give the same lines, so the padding does not grow from one
// save to the next.
TEST(PlanRoundTrip, ShortTextsComeBackPadded) {
    PlanAnalyse lu;
    ASSERT_EQ(AnalyserPlan(ecrire(planStandard()), lu).etat, EtatLecture::Ok);
    EXPECT_EQ(lu.C21, "   0");
    EXPECT_EQ(lu.D11, "   0");
    EXPECT_EQ(lu.D52, "   0");
    EXPECT_EQ(lu.D51, " 0");
    EXPECT_EQ(lu.D32, "a");
    EXPECT_EQ(lu.D42, "-2");
    EXPECT_EQ(lu.C12, "121");
    EXPECT_EQ(lu.DossierCorpus, kDossier);
    EXPECT_EQ(lu.CheminCorpus, kDossier + kFichier);
    EXPECT_EQ(ecrire(lu), texteDe(kLignesStandard));
}

// Only a sign at the start of C12 is exchanged: "*" becomes "$" in the file and "$" becomes "*" on
// reading. A star further in, as in "a*b", stays in both directions.
TEST(PlanRoundTrip, IdentifierStarIsWrittenAsDollar) {
    struct Case {
        const char* memoire;
        const char* ligne16;
        const char* relu;
    };
    const Case cases[] = {
        {"*age_3", "C1   0   $age_3", "*age_3"},
        {"$age_3", "C1   0   $age_3", "*age_3"},  // a "$" in memory comes back as "*"
        {"travail", "C1   0   travail", "travail"},
        {"a*b", "C1   0   a*b", "a*b"},
    };
    for (const auto& c : cases) {
        PlanAnalyse p = planStandard();
        p.C12 = c.memoire;
        const auto lignes = LignesPlan(p);
        EXPECT_EQ(lignes[15], c.ligne16);
        EXPECT_EQ(p.C12, c.memoire);  // the writer changes no field
        PlanAnalyse lu;
        ASSERT_EQ(AnalyserPlan(ecrire(p), lu).etat, EtatLecture::Ok);
        EXPECT_EQ(lu.C12, c.relu);
    }
}

TEST(PlanRoundTrip, OpensAPlanRewrittenByTheStages) {
    // The stages copy every line back padded with blanks: line 1 to its
    // folder length, the other lines to 60 columns. Line ends may be LF.
    std::vector<std::string> lignes = kLignesStandard;
    // The subtraction is unsigned, so a line longer than its target width would wrap to a huge
    // count. The folder is shorter than 255 and the other lines are shorter than 60. The reader
    // has to drop these blanks, or the folder would no longer equal kDossier.
    lignes[0] += std::string(255 - lignes[0].size(), ' ');
    lignes[1] += "   ";
    for (std::size_t i = 2; i < lignes.size(); ++i) lignes[i] += std::string(60 - lignes[i].size(), ' ');
    lignes.push_back("");  // an extra empty line after the 23rd is ignored
    PlanAnalyse lu;
    LecturePlan r = AnalyserPlan(texteDe(lignes, "\n"), lu);
    ASSERT_EQ(r.etat, EtatLecture::Ok) << r.message;
    EXPECT_EQ(lu.DossierCorpus, kDossier);
    EXPECT_EQ(lu.FichierCorpus, kFichier);
    EXPECT_EQ(lu.C12, "121");
    EXPECT_EQ(ecrire(lu), texteDe(kLignesStandard));
}

TEST(PlanRoundTrip, LastLineWithoutLineEndCounts) {
    std::string texte = texteDe(kLignesStandard);
    // Takes off the two bytes of the final CR LF, so the 23rd line ends with the text itself and
    // must not be reported as missing.
    texte.resize(texte.size() - 2);
    PlanAnalyse lu;
    EXPECT_EQ(AnalyserPlan(texte, lu).etat, EtatLecture::Ok);
}

// A plan saved again by an editor: a UTF-8 byte-order mark before its
// first line, CR CR LF line ends, empty lines after the last one; it reads
// as the plan it was.
TEST(PlanRoundTrip, APlanSavedAgainByAnEditorReadsTheSame) {
    const std::string texte = texteDe(kLignesStandard);
    PlanAnalyse attendu;
    ASSERT_EQ(AnalyserPlan(texte, attendu).etat, EtatLecture::Ok);
    std::string crcrlf;
    // A CR goes in before each LF while the CR already there is kept, which turns CR LF into CR CR
    // LF.
    for (char c : texte) {
        if (c == '\n') crcrlf += '\r';
        crcrlf += c;
    }
    // The last form has both the mark and the doubled CR, so handling one must not prevent
    // handling the other.
    for (const std::string& autre : {"\xEF\xBB\xBF" + texte, crcrlf, texte + "\r\n\r\n", "\xEF\xBB\xBF" + crcrlf}) {
        PlanAnalyse lu;
        const LecturePlan r = AnalyserPlan(autre, lu);
        ASSERT_EQ(r.etat, EtatLecture::Ok) << r.message;
        EXPECT_EQ(lu, attendu);
        // attendu came from the same reader, so the folder is also compared with the constant. A
        // mark left in place would appear in front of its first "/".
        EXPECT_EQ(lu.DossierCorpus, kDossier);
    }
}

TEST(PlanRead, MalformedPlanIsRefusedWholeNamingTheLine) {
    struct Case {
        int ligne;          // line changed (1-based), 0 = cut the file
        std::string texte;  // new text of that line, or the number of lines kept
        int ligneErreur;
        const char* detail;
    };
    // Columns count from 1. In the B16 case, columns 23 to 26 hold " 0 1", a blank inside the
    // number. The short B3 line has nine values, 10 and 4 and then seven tables, so table 8 is the
    // one missing. The long C12 has 52 characters, one over the limit, and the folder has 1 + 300
    // + 1 = 302.
    const Case cases[] = {
        {0, "9", 10, "ligne absente"},  // cut short by a restart line
        {0, "22", 23, "ligne absente"},
        {4, "ET 1 x 1 1", 4, "chiffre attendu en colonne 6"},
        {4, "ET 1 1 111", 4, "blanc attendu en colonne 9"},
        {5, "A  1 1", 5, "chiffre attendu en colonne 8"},
        {8, "X  1 1 1 0 0", 8, "« D  » attendu"},
        {10, "A1   1       0", 10, "A12 n'est pas un nombre entier en colonnes 7 à 10"},
        {11, "A2   3", 11, "ligne trop courte, A22 attendu en colonnes 7 à 10"},
        {13, "B1   0   4   0   1   1 0 1   1   1   0", 13, "B16"},
        {13, "B1  12   4   0   1   1   0   1   1   0", 13, "B11"},
        {14, "B3   2   2   0   0   0   0   0   0", 14, "« B2 » attendu"},
        {15, "B3  10   4   1   1   0   0   0   0   0", 15, "table 8"},
        {16, "C1   0", 16, "C12 est vide"},
        {16, "C1   0  x121", 16, "blancs attendus en colonnes 7 à 9"},
        {16, "C1   0   1214567890123456789012345678901234567890123456789012", 16, "C12 dépasse 51"},
        {21, "D3   5  ab   2", 21, "D32 trop long"},
        {22, "D4   1 -12   1", 22, "D42 trop long"},
        {23, "D5   0", 23, "ligne trop courte, D52"},
        {1, "/" + std::string(300, 'x') + "/", 1, "plus de 255 caractères"},
    };
    const PlanAnalyse avant = planStandard();
    for (const auto& c : cases) {
        std::vector<std::string> lignes = kLignesStandard;
        if (c.ligne == 0)
            lignes.resize(static_cast<std::size_t>(std::stoi(c.texte)));
        else
            lignes[static_cast<std::size_t>(c.ligne - 1)] = c.texte;
        PlanAnalyse p = avant;
        LecturePlan r = AnalyserPlan(texteDe(lignes), p);
        EXPECT_EQ(r.etat, EtatLecture::PlanIncorrect) << c.texte;
        EXPECT_EQ(r.ligne, c.ligneErreur) << c.texte;
        // rfind() with position 0 can match only at the very start, so this requires the message
        // to begin with the text that names the line.
        EXPECT_EQ(r.message.rfind(
                      "Plan d'analyse incorrect à la ligne " + std::to_string(c.ligneErreur) + " : ", 0),
                  0u)
            << r.message;
        EXPECT_NE(r.message.find(c.detail), std::string::npos) << r.message;
        EXPECT_EQ(p, avant) << "a refused plan must change nothing: " << c.texte;
    }
}

TEST(PlanWrite, RefusesValuesThatNoFieldHolds) {
    struct Case {
        // A lambda without captures converts to this plain function pointer. Each one changes a
        // single field of a valid plan, so the refusal can only come from that field.
        void (*changer)(PlanAnalyse&);
        const char* message;
    };
    // The sign counts as a character: -1000 needs five, as 10000 does, while -999 fits. Messages
    // number the tables from 1, so index 2 is "table 3". The folder here has 1 + 255 + 1 = 257
    // characters.
    const Case cases[] = {
        {[](PlanAnalyse& p) { p.B12 = 10000; }, "Le paramètre B12 ne tient pas dans 4 caractères : 10000"},
        {[](PlanAnalyse& p) { p.A22 = -1000; }, "Le paramètre A22 ne tient pas dans 4 caractères : -1000"},
        {[](PlanAnalyse& p) { p.C11 = 12345; }, "Le paramètre C11 ne tient pas dans 4 caractères : 12345"},
        {[](PlanAnalyse& p) { p.TablesCDH[2] = 10000; }, "table 3"},
        {[](PlanAnalyse& p) { p.C21 = ""; }, "Le paramètre C21 est vide"},
        {[](PlanAnalyse& p) { p.D52 = "12345"; }, "Le paramètre D52 dépasse 4 caractères : 12345"},
        {[](PlanAnalyse& p) { p.D32 = "ab"; }, "Le paramètre D32 dépasse 1 caractère : ab"},
        {[](PlanAnalyse& p) { p.D51 = "123"; }, "Le paramètre D51 dépasse 2 caractères : 123"},
        {[](PlanAnalyse& p) { p.OperationB2 = 10; }, "L'opération B2 vaut 10"},
        {[](PlanAnalyse& p) { p.EtapeC = -1; }, "L'étape C vaut -1"},
        {[](PlanAnalyse& p) { p.B11 = 10; }, "B11 doit être un chiffre"},
        {[](PlanAnalyse& p) { p.C12 = std::string(52, 'x'); }, "L'identifiant C12 dépasse 51 caractères"},
        {[](PlanAnalyse& p) { p.C12 = ""; }, "L'identifiant C12 est vide"},
        {[](PlanAnalyse& p) { p.C12 = "a\nb"; }, "caractère de contrôle"},
        {[](PlanAnalyse& p) { p.C12 = "../x"; }, "ne doit contenir ni"},
        {[](PlanAnalyse& p) { p.C12 = "a\\b"; }, "ne doit contenir ni"},
        {[](PlanAnalyse& p) { p.DossierCorpus = "/" + std::string(255, 'd') + "/"; },
         "Le dossier du corpus dépasse 255 caractères"},
        {[](PlanAnalyse& p) { p.FichierCorpus = "corpus.txt "; }, "commence ou finit par un blanc"},
        {[](PlanAnalyse& p) { p.FichierCorpus = "a\rb"; }, "caractère de contrôle"},
    };
    for (const auto& c : cases) {
        PlanAnalyse p = planStandard();
        c.changer(p);
        std::ostringstream out;
        auto erreur = EcrirePlan(out, p);
        ASSERT_TRUE(erreur) << c.message;
        EXPECT_NE(erreur->find(c.message), std::string::npos) << *erreur;
        // The whole plan has to be checked before the first line goes out; otherwise a fault in a
        // late field such as D52 would leave half a plan in the stream.
        EXPECT_EQ(out.str(), "") << "nothing is written";
        // The same refusal is reported in two ways: EcrirePlan() returns a message, LignesPlan()
        // throws.
        EXPECT_THROW(LignesPlan(p), std::invalid_argument);
    }
    // The longest values that fit are accepted.
    PlanAnalyse p = planStandard();
    p.C12 = std::string(51, 'x');
    // 1 + 248 + 1 = 250 characters, the longest folder accepted.
    p.DossierCorpus = "/" + std::string(248, 'd') + "/";
    p.FichierCorpus = std::string(255, 'f');
    EXPECT_FALSE(ErreurPlan(p));
    PlanAnalyse lu;
    ASSERT_EQ(AnalyserPlan(ecrire(p), lu).etat, EtatLecture::Ok);
    EXPECT_EQ(lu.C12, p.C12);
    EXPECT_EQ(lu.DossierCorpus, p.DossierCorpus);
}

TEST_F(Dossier, EnregistrerPlanKeepsTheFileWhenThePlanIsRefused) {
    const fs::path f = racine / "essai.pl";
    ASSERT_EQ(EnregistrerPlan(f.string(), planStandard()).etat, EtatEcriture::Ok);
    EXPECT_EQ(contenuFichier(f), texteDe(kLignesStandard));

    PlanAnalyse mauvais = planStandard();
    // Six characters do not fit in a field of four. The file still has to hold the standard plan
    // afterwards, so the check comes before the old content is touched.
    mauvais.B31 = 123456;
    EcriturePlan r = EnregistrerPlan(f.string(), mauvais);
    EXPECT_EQ(r.etat, EtatEcriture::PlanIncorrect);
    EXPECT_NE(r.message.find("B31"), std::string::npos);
    EXPECT_EQ(contenuFichier(f), texteDe(kLignesStandard));

    // The plan is valid this time and the parent folder is missing, which gives a different state
    // from a refused plan.
    EXPECT_EQ(EnregistrerPlan((racine / "absent" / "x.pl").string(), planStandard()).etat,
              EtatEcriture::OuvertureImpossible);
}

TEST_F(Dossier, LirePlanFichierSetsThePlanNamesAndReadsReadOnlyFiles) {
    const fs::path f = racine / "Mon plan.pl";
    ecrireFichier(f, texteDe(kLignesStandard));
    // These permissions replace the old ones and leave no write bit, so for an ordinary user a
    // reader that also asked for write access could not open the file.
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
    PlanAnalyse p;
    p.CodeTraitement = "f";
    LecturePlan r = LirePlanFichier(f.string(), p);
    ASSERT_EQ(r.etat, EtatLecture::Ok) << r.message;
    EXPECT_EQ(p.CheminPlan, f.string());
    EXPECT_EQ(p.FichierPlan, "Mon plan.pl");
    EXPECT_EQ(p.CodeTraitement, "f");
    EXPECT_EQ(p.DossierCorpus, kDossier);

    PlanAnalyse q = planStandard();
    // Kept to show that a plan that cannot be opened changes nothing, not even the plan names that
    // a successful read sets.
    const PlanAnalyse avant = q;
    r = LirePlanFichier((racine / "absent.pl").string(), q);
    EXPECT_EQ(r.etat, EtatLecture::OuvertureImpossible);
    EXPECT_EQ(r.message, "Impossible d'ouvrir le plan d'analyse");
    EXPECT_EQ(q, avant);
}

TEST_F(Dossier, ProcessingCodeLivesInPlanTxt) {
    const std::string dossier = racine.string() + "/";
    // Blanks around the folder are dropped before "&&_0/plan.txt" is joined on; the folder brings
    // its own final "/".
    EXPECT_EQ(CheminPlanTxt(" " + dossier + "  "), dossier + "&&_0/plan.txt");
    EXPECT_EQ(LireCodeTraitement(dossier), "d");       // no file: "d"
    EXPECT_FALSE(EcrireCodeTraitement(dossier, "v"));  // no "&&_0" yet
    fs::create_directory(racine / "&&_0");
    ASSERT_TRUE(EcrireCodeTraitement(dossier, "v"));
    EXPECT_EQ(contenuFichier(racine / "&&_0" / "plan.txt"), "v\r\n");
    EXPECT_EQ(LireCodeTraitement(dossier), "v");
    // Only the first line is the code, so "reste" is ignored, and a bare LF ends the line as well
    // as CR LF does.
    ecrireFichier(racine / "&&_0" / "plan.txt", "s\nreste\n");
    EXPECT_EQ(LireCodeTraitement(dossier), "s");
    // File names ignore case: a "PLAN.TXT" is the same file, and is rewritten
    // under its own spelling.
    fs::remove(racine / "&&_0" / "plan.txt");
    ecrireFichier(racine / "&&_0" / "PLAN.TXT", "f\r\n");
    EXPECT_EQ(LireCodeTraitement(dossier), "f");
    ASSERT_TRUE(EcrireCodeTraitement(dossier, "d"));
    EXPECT_EQ(contenuFichier(racine / "&&_0" / "PLAN.TXT"), "d\r\n");
    // A second file under the small-letter name would leave two codes for one folder.
    EXPECT_FALSE(fs::exists(racine / "&&_0" / "plan.txt"));
}

// The order is folder, C12, processing code, corpus file, plan path. C12 keeps its "*" here,
// whereas the plan file gets "$". Blanks around the corpus name are dropped, and "%s" comes out as
// ordinary text.
TEST_F(Dossier, InitTxtHasFiveLinesWrittenAsTheyStand) {
    PlanAnalyse p = planStandard();
    p.FichierCorpus = "  corpus%s.txt ";
    p.C12 = "*sexe_f";
    p.CodeTraitement = "v";
    p.CheminPlan = "/base/Tvr/Prog/essai.pl";
    const fs::path f = racine / "Init.txt";
    ASSERT_TRUE(EcrireInit(f.string(), p));
    EXPECT_EQ(contenuFichier(f),
              kDossier + "\r\n*sexe_f\r\nv\r\ncorpus%s.txt\r\n/base/Tvr/Prog/essai.pl\r\n");
    EXPECT_FALSE(EcrireInit((racine / "absent" / "Init.txt").string(), p));
}

// Hostile corpus paths and names: refused by the plan's check and by plan
// creation, with a French message, and the plan file is not written.
TEST(CheminCorpus, PathsTheStagesWouldCutAndNamesOfAnalysisFilesAreRefused) {
    struct Case {
        std::string dossier, fichier;
        const char* message;  // part of the message
    };
    // The five characters of "&&_0/" explain the limit: 250 + 5 = 255, the length of a folder
    // line. 1 + 249 + 1 = 251 is the first length refused. The last folder, with 255, would fill a
    // line by itself and is refused for the same reason. The list is not const because the loop
    // below adds to it.
    std::vector<Case> cases = {
        {"/X/b   x/base/", "corpus.txt", "Le chemin du dossier du corpus contient trois blancs de suite"},
        {"/X/My   Stuff/", "corpus.txt", "Le chemin du dossier du corpus contient trois blancs de suite"},
        {"/X/Analyses/", "mon   corpus.txt", "Le nom du fichier corpus contient trois blancs de suite"},
        {"/X/b&&_1/base/", "corpus.txt", "Le chemin du dossier du corpus contient « &&_ »"},
        {"/X/Analyses/", "x&&_0y.txt", "Le nom du fichier corpus contient « &&_ »"},
        // The analysis folder "&&_0/" would not fit after it in a folder line.
        {"/" + std::string(249, 'd') + "/", "corpus.txt",
         "Le chemin du dossier du corpus dépasse 250 caractères : le dossier d'analyse n'y tiendrait plus"},
        {"/" + std::string(253, 'd') + "/", "corpus.txt", "Le chemin du dossier du corpus dépasse 250 caractères"},
    };
    // Every name of the run protocol's list, as listed, in small and in
    // capital letters.
    for (std::string_view name : tvr::protocol::kCorpusFolderNames) {
        std::string lower(name), upper(name);
        // std::tolower() and std::toupper() need a value in the range of unsigned char; a negative
        // char passed directly would be undefined behaviour.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& n : {std::string(name), lower, upper})
            cases.push_back({"/X/", n, "est celui d'un fichier que l'analyse écrit ou lit"});
    }
    tvr::testing::TempFolder tmp;
    for (const Case& c : cases) {
        const auto m = ErreurCheminCorpus(c.dossier, c.fichier);
        ASSERT_TRUE(m.has_value()) << c.dossier << c.fichier;
        EXPECT_NE(m->find(c.message), std::string::npos) << *m;

        PlanAnalyse plan;
        PlanStandard(plan);
        plan.DossierCorpus = c.dossier;
        plan.FichierCorpus = c.fichier;
        plan.CheminCorpus = c.dossier + c.fichier;
        // The plan's check has to return the same text as the direct check, and EnregistrerPlan()
        // passes it on unchanged.
        EXPECT_EQ(ErreurPlan(plan), m);
        const EcriturePlan e = EnregistrerPlan(tmp.path("p.pl"), plan);
        EXPECT_EQ(e.etat, EtatEcriture::PlanIncorrect) << c.fichier;
        EXPECT_EQ(e.message, *m);
        EXPECT_FALSE(tmp.exists("p.pl")) << c.fichier;
    }
    // What stays allowed: two blanks, "&&" or "&_" alone, names that only
    // begin like a file of the analysis.
    for (const auto& [dossier, fichier] :
         std::vector<std::pair<std::string, std::string>>{{"/X/My  Stuff/", "mon  corpus.txt"},
                                                          {"/X/a&&b/", "x&_0.txt"},
                                                          {"/X/", "Rapport.txt"},
                                                          {"/X/", "A0_STC2"},
                                                          {"/" + std::string(248, 'd') + "/", "c.txt"}}) {
        EXPECT_FALSE(ErreurCheminCorpus(dossier, fichier).has_value()) << dossier << fichier;
    }
}

TEST(EcrireFichierEntier, AFailedWriteLeavesTheFileAsItWas) {
    tvr::testing::TempFolder tmp;
    tmp.write("Init.txt", "ancien\r\n");
    PlanAnalyse plan;
    PlanStandard(plan);
    plan.DossierCorpus = "/c/";
    plan.FichierCorpus = "corpus.txt";
    // The next write uses this failure up, so it is set again before EnregistrerPlan(), and the
    // EcrireInit() near the end succeeds.
    plan_testing::EchecEcriture(1);
    EXPECT_FALSE(EcrireInit(tmp.path("Init.txt"), plan));
    EXPECT_EQ(tmp.read("Init.txt"), "ancien\r\n");
    plan_testing::EchecEcriture(1);
    const EcriturePlan ecrit = EnregistrerPlan(tmp.path("p.pl"), plan);
    // A failed write shares its state with a failed opening; the message gives the reason.
    EXPECT_EQ(ecrit.etat, EtatEcriture::OuvertureImpossible);
    // The reason, in the system's words, and the file, for the caller's message.
    EXPECT_EQ(ecrit.message, "plus de place sur le disque (" + tmp.path("p.pl") + ")");
    EXPECT_FALSE(tmp.exists("p.pl"));
    // A real failure: the folder does not exist; nothing is left behind.
    EXPECT_FALSE(EcrireFichierEntier(tmp.path("none/x"), "x"));
    EXPECT_TRUE(EcrireInit(tmp.path("Init.txt"), plan));
    // Counts the entries of the folder. Only Init.txt may be there, so a partial or temporary file
    // left by one of the failed writes would show.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path("")), fs::directory_iterator()), 1);
}

// The plan file names that the stage programs refuse, as Tvr_Fin counts the
// name part (before the first ".", else before three blanks in a row) and as
// Tvr_Debut and Tvr_Fin read the name in 60 columns.
TEST(ErreurNomPlanEtapes, RefusesTheNamesTheStagesStopOn) {
    struct Case {
        std::string nom;
        int longueur;  // LongueurNomPlanEtapes
        bool court, long_;
    };
    // The second "é" case is split into two literals because "a" is a hexadecimal digit and would
    // otherwise be read as part of the escape. 55 + 3 = 58 bytes leave two of the 60 columns
    // blank, 56 + 3 = 59 leave one. Seventy "x" fill all 60 columns, so the "." is not reached and
    // the length is 60.
    const Case cases[] = {
        {"ab.pl", 2, true, false},
        {"-c.pl", 2, true, false},
        {"abc.pl", 3, false, false},
        {"a.bcd.pl", 1, true, false},   // the first "." counts, not the last
        {"ab.c.pl", 2, true, false},
        {"P_.pl", 2, false, false},     // "P_" and "p_" are always taken
        {"p_a.pl", 3, false, false},
        {"P.pl", 1, true, false},
        {".ab.pl", 6, false, false},    // a leading "." counts the whole name
        {".pl", 3, false, false},
        {"\xC3\xA9.pl", 2, true, false},  // bytes are counted: "é" is two
        {"\xC3\xA9" "a.pl", 3, false, false},
        {"ab", 2, true, false},          // no "." at all: the whole name
        {"abc", 3, false, false},
        {std::string(55, 'x') + ".pl", 55, false, false},  // 58 bytes
        {std::string(56, 'x') + ".pl", 56, false, true},   // 59: no two blanks left
        {std::string(70, 'x') + ".pl", 60, false, true},
        {"P_" + std::string(60, 'x'), 60, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongueurNomPlanEtapes(c.nom), c.longueur) << c.nom;
        // The stages see the name padded with blanks to 60 columns.
        std::string colonnes = c.nom.substr(0, 60);
        colonnes.resize(60, ' ');
        EXPECT_EQ(LongueurNomPlanEtapes(colonnes), c.longueur) << c.nom;
        EXPECT_EQ(NomPlanTropCourt(c.nom), c.court) << c.nom;
        EXPECT_EQ(NomPlanTropCourt(colonnes), c.court) << c.nom;
        EXPECT_EQ(NomPlanTropLong(c.nom), c.long_) << c.nom;
        EXPECT_EQ(NomPlanTropLong(colonnes), c.long_) << c.nom;
        const auto m = ErreurNomPlanEtapes(c.nom);
        // Length alone does not decide: "P_.pl" counts 2 and still gives no message, whereas
        // "ab.pl" with the same count does.
        EXPECT_EQ(m.has_value(), c.court || c.long_) << c.nom;
        if (c.long_) {
            EXPECT_NE(m->find("n'en lisent que 58 au plus"), std::string::npos) << *m;
        } else if (c.court) {
            EXPECT_NE(m->find("au moins trois caractères avant son premier point"), std::string::npos) << *m;
        }
    }
}
