// The editor's two summaries over damaged files: each file that the summary
// of an analysis ("R plan 121") or the summary of a report reads, changed in
// the ways a file is damaged (emptied, cut, a figure or a digit changed, a
// line doubled, removed or padded, junk appended), in a copy of a real
// analysis. Whatever the bytes, the readers and the writers of the text
// neither throw nor read past their data (the sanitizers watch), and the
// cases in the table are named to the user; the others are counted.
#include "editor/core/analysis_summary.h"
#include "editor/core/analysis_summary_text.h"
#include "editor/core/report_summary.h"
#include "editor/core/report_summary_text.h"

#include "platform/cp1252.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unreadable_files.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

void ecrire(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

enum class Changement {
    Vide,            // emptied
    Moitie,          // cut in half
    TroisOctets,     // its last 3 bytes cut
    FinDeLigne,      // cut at the line end nearest its middle
    Chiffre,         // a figure changed into another figure
    Lettre,          // a digit made a letter
    LigneDoublee,    // the line at its middle doubled
    LigneOtee,       // the line at its middle removed
    LigneAllongee,   // the line at its middle padded to 10,000 characters
    Ajout,           // junk appended
    Utf8,            // re-encoded to UTF-8, as an editor of the Linux default saves it
    Nuls,            // 16 NUL bytes written into the line at its middle
};

const char* nom(Changement c) {
    static const char* const noms[] = {"emptied",      "cut in half",  "last 3 bytes cut", "cut at a line end",
                                       "figure",       "digit letter", "line doubled",     "line removed",
                                       "line padded",  "junk appended", "re-encoded to UTF-8",
                                       "16 NUL bytes in a line"};
    return noms[static_cast<int>(c)];
}

// The line that holds the middle of the text: its start and the start of
// the next line.
std::pair<std::size_t, std::size_t> ligneDuMilieu(const std::string& t) {
    const std::size_t debut = t.rfind('\n', t.size() / 2);
    const std::size_t d = debut == std::string::npos ? 0 : debut + 1;
    const std::size_t f = t.find('\n', d);
    return {d, f == std::string::npos ? t.size() : f + 1};
}

std::string changer(std::string t, Changement c) {
    if (t.empty()) return t;
    const auto [d, f] = ligneDuMilieu(t);
    // The first digit from the middle of the text on (a figure of a table).
    std::size_t chiffre = t.size() / 2;
    while (chiffre < t.size() && (t[chiffre] < '0' || t[chiffre] > '9')) ++chiffre;
    switch (c) {
        case Changement::Vide:
            return {};
        case Changement::Moitie:
            return t.substr(0, t.size() / 2);
        case Changement::TroisOctets:
            return t.substr(0, t.size() - std::min<std::size_t>(3, t.size()));
        case Changement::FinDeLigne:
            return t.substr(0, d);
        case Changement::Chiffre:
            if (chiffre < t.size()) t[chiffre] = t[chiffre] == '9' ? '8' : static_cast<char>(t[chiffre] + 1);
            return t;
        case Changement::Lettre:
            if (chiffre < t.size()) t[chiffre] = 'x';
            return t;
        case Changement::LigneDoublee:
            return t.insert(f, t.substr(d, f - d));
        case Changement::LigneOtee:
            return t.erase(d, f - d);
        case Changement::LigneAllongee: {
            std::size_t fin = f;
            while (fin > d && (t[fin - 1] == '\n' || t[fin - 1] == '\r')) --fin;
            if (fin - d < 10000) t.insert(fin, 10000 - (fin - d), 'x');
            return t;
        }
        case Changement::Ajout:
            return t + "\x01zz\xE9\xB0 12 x\r\n*** 7 \xFF";
        case Changement::Utf8:
            return cp1252::to_utf8(t);
        case Changement::Nuls:
            return t.replace(d + std::min<std::size_t>(4, f - d), 0, 16, '\0');
    }
    return t;
}

struct Progression : redigel::Progression {
    void montrer() override {}
    void legende(const std::string&) override {}
    void avancer(int) override {}
    void cacher() override {}
};

// Makes the summary of the analysis "121" into `a`, as "R plan 121" does.
void resume121(redigel::TAnalyse& a, const std::string& plan) {
    a.fichierPlan = plan;
    a.identifiant = "121";
    a.Creer();
    redigel::EnregistreurStyles sortie;
    redigel::creationrapport(a, sortie);
    EXPECT_FALSE(sortie.texte().empty());
}

// The summary of the analysis "121"; whether a message named the file.
bool resumeAnalyse(const std::string& plan, const std::string& fichier) {
    redigel::TAnalyse a;
    resume121(a, plan);
    for (const redigel::MessageFichier& m : a.messages) {
        if (m.texte.find("« " + fichier + " »") == std::string::npos) continue;
        EXPECT_EQ(m.titre, redigel::kProblemeFichier);
        return true;
    }
    return false;
}

// The summary of every run of the report; whether the report was named: no
// run, or a run that the summary cannot show whole.
bool resumeRapport(const std::string& chemin) {
    redigel::TSynthese s(chemin);
    bool nomme = s.nbAnalyses() == 0;
    Progression p;
    for (int a = 0; a < s.nbAnalyses(); ++a) {
        nomme = nomme || !s.defautAnalyse(a).empty();
        s.choisirAnalyse(a);
        redigel::EnregistreurStyles sortie;
        redigel::AfficherResume(s, sortie, p);
    }
    return nomme;
}

TEST(SummariesFuzz, EveryDamagedFileIsReadWithoutHarmAndTheTableOnesAreNamed) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    std::string l1 = corpus, l2 = "corpus.txt";
    const std::string plan = tmp.write("standard.pl", l1 + "    \r\n" + l2 + "    \r\n");

    // Whole files are named by nothing, in each kind of treatment.
    for (const char* id : {"121", "111", "*doc_"}) {
        redigel::TAnalyse a;
        a.fichierPlan = plan;
        a.identifiant = id;
        a.Creer();
        for (const redigel::MessageFichier& m : a.messages)
            EXPECT_EQ(m.texte.find("endommag"), std::string::npos) << id << ": " << m.texte;
    }
    ASSERT_FALSE(resumeRapport(corpus + "&rapconv.tvr"));

    // Every file the two summaries read. The last column: the changes that
    // must be named (a bit per change); every file names the three cuts.
    constexpr unsigned kCoupes = 1u << static_cast<int>(Changement::Vide) |
                                 1u << static_cast<int>(Changement::Moitie) |
                                 1u << static_cast<int>(Changement::TroisOctets);
    auto bit = [](Changement c) { return 1u << static_cast<int>(c); };
    struct Fichier {
        const char* chemin;  // in the corpus folder
        unsigned nommes;
    };
    const Fichier fichiers[] = {
        {"A2_Mot", kCoupes | bit(Changement::Lettre) | bit(Changement::LigneDoublee) | bit(Changement::LigneOtee)},
        {"&&_0/B1_mot", kCoupes | bit(Changement::LigneDoublee) | bit(Changement::LigneOtee)},
        {"&&_0/C2_PROFp.121", kCoupes | bit(Changement::FinDeLigne) | bit(Changement::LigneDoublee) |
                                  bit(Changement::LigneOtee) | bit(Changement::Lettre)},
        {"&&_0/D1_UCE.121", kCoupes},
        {"&&_0/D2_SR.121", kCoupes},
        {"&&_0/D1_Prof.121", kCoupes | bit(Changement::Utf8) | bit(Changement::Nuls)},
        {"&&_0/C2_CATG.121", kCoupes | bit(Changement::FinDeLigne) | bit(Changement::Lettre)},
        {"&&_0/C_Crois.121", kCoupes | bit(Changement::FinDeLigne) | bit(Changement::Lettre)},
        {"&&_0/Tvr_cle_A", kCoupes | bit(Changement::FinDeLigne) | bit(Changement::LigneDoublee) |
                               bit(Changement::LigneOtee) | bit(Changement::Lettre)},
        {"&rapconv.tvr", kCoupes | bit(Changement::FinDeLigne)},
    };
    int cas = 0, nommes = 0;
    for (const Fichier& f : fichiers) {
        const std::string chemin = corpus + f.chemin;
        const std::string original = lire(chemin);
        ASSERT_FALSE(original.empty()) << f.chemin;
        const std::string court = std::filesystem::path(chemin).filename().string();
        for (int k = 0; k <= static_cast<int>(Changement::Nuls); ++k) {
            const auto c = static_cast<Changement>(k);
            SCOPED_TRACE(std::string(f.chemin) + ": " + nom(c));
            // Said before the case, so that a sanitizer's report names it.
            std::fprintf(stderr, "summaries fuzz: %s %s\n", f.chemin, nom(c));
            ecrire(chemin, changer(original, c));
            const bool nomme = court == "&rapconv.tvr" ? resumeRapport(chemin) : resumeAnalyse(plan, court);
            if (f.nommes & bit(c)) {
                EXPECT_TRUE(nomme);
            }
            ++cas;
            nommes += nomme;
            std::fprintf(stderr, "summaries fuzz: %s %s: %s\n", f.chemin, nom(c), nomme ? "named" : "silent");
        }
        ecrire(chemin, original);
    }
    std::fprintf(stderr, "summaries fuzz: %d of %d cases named\n", nommes, cas);
}

// A letter in the chi-square of a profile row that the summary does not
// show (the lowest of a class with more rows than it shows): the rows are
// ordered by that figure, so the file is named all the same.
TEST(SummariesFuzz, LetterInAChiSquareOfARowNotShownIsNamed) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    const std::string chemin = corpus + "&&_0/C2_PROFp.121";
    std::string t = lire(chemin);
    // The block of the first class with more than 15 rows (the summary
    // shows 15 forms a class): the row of its lowest chi-square.
    std::size_t pire = std::string::npos;
    for (std::size_t bloc = t.find("identification"); bloc != std::string::npos && pire == std::string::npos;
         bloc = t.find("identification", bloc + 1)) {
        std::size_t ligne = t.find('\n', t.find('\n', bloc) + 1) + 1;  // past the empty line
        int rangs = 0;
        double plusBas = 1e9;
        std::size_t candidat = std::string::npos;
        for (; ligne < t.size() && t.find('\n', ligne) - ligne > 3; ligne = t.find('\n', ligne) + 1, ++rangs) {
            const double k = std::atof(t.substr(ligne + 25, 8).c_str());
            if (k < plusBas) plusBas = k, candidat = ligne;
        }
        if (rangs > 20) pire = candidat;
    }
    ASSERT_NE(pire, std::string::npos);
    t[pire + 32] = 'x';  // "    2.1x" for "    2.14"
    ecrire(chemin, t);

    redigel::TAnalyse a;
    a.fichierPlan = plan;
    a.identifiant = "121";
    a.Creer();
    bool nomme = false;
    for (const redigel::MessageFichier& m : a.messages)
        nomme = nomme || (m.texte.find("« C2_PROFp.121 » est endommagé") != std::string::npos &&
                          m.titre == std::string(redigel::kProblemeFichier));
    EXPECT_TRUE(nomme);
}

// Files that are there but cannot be read: a folder in a file's place, a
// link to a file whose reading fails (the first page of the process's
// memory, never mapped), or (where permissions hold: not for root, as in
// CI) a file without read permission. Each summary names the file with the reason, never as missing
// or as a step not run; the report's summary has no run and says why.
TEST(SummariesFuzz, AFolderOrAnUnreadableFileIsNamedWithTheReason) {
    namespace fs = std::filesystem;
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    using namespace tvr::testing;
    const char* const fichiers[] = {"&&_0/Tvr_cle_A",    "&&_0/C2_CATG.121", "&&_0/C_Crois.121", "&&_0/D2_SR.121",
                                    "&&_0/C2_PROFp.121", "&&_0/D1_UCE.121",  "&&_0/D1_Prof.121", "A2_Mot",
                                    "&&_0/B1_mot"};
    for (const VarianteIllisible& v : variantesIllisibles()) {
        for (const char* f : fichiers) {
            const std::string chemin = corpus + f;
            const std::string court = fs::path(chemin).filename().string();
            SCOPED_TRACE(court + ": " + v.raison);
            const std::string original = lire(chemin);
            rendreIllisible(chemin, v.sorte);
            redigel::TAnalyse a;
            resume121(a, plan);
            int nommant = 0;
            for (const redigel::MessageFichier& m : a.messages) {
                EXPECT_EQ(m.texte.find("il faut que l'étape"), std::string::npos) << m.texte;
                EXPECT_EQ(m.texte.find("Erreur d'ouverture"), std::string::npos) << m.texte;
                if (m.texte.find("« " + court + " »") != std::string::npos &&
                    m.texte.find(v.raison) != std::string::npos) {
                    EXPECT_EQ(m.titre, redigel::kProblemeFichier);
                    ++nommant;
                }
            }
            EXPECT_EQ(nommant, 1);
            rendreLisible(chemin, v.sorte, original);
        }
        // The report of the runs.
        const std::string rapport = corpus + "&rapconv.tvr";
        const std::string original = lire(rapport);
        rendreIllisible(rapport, v.sorte);
        redigel::TSynthese s(rapport);
        EXPECT_EQ(s.nbAnalyses(), 0);
        EXPECT_EQ(s.raisonIllisible, v.raison);
        rendreLisible(rapport, v.sorte, original);
    }
    // Absent, the report gives no reason: nothing is there to name.
    EXPECT_TRUE(redigel::TSynthese(corpus + "absent&rapconv.tvr").raisonIllisible.empty());
}

// Every line of "A2_Mot" doubled in turn, its figures' and the two after
// them: each is named, as a line lost is.
TEST(SummariesFuzz, EachLineOfTheVocabularyFiguresDoubledIsNamed) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    const std::string chemin = corpus + "A2_Mot";
    const std::string original = lire(chemin);
    int lignes = 0;
    for (std::size_t d = 0; d < original.size(); d = original.find('\n', d) + 1, ++lignes) {
        const std::size_t f = original.find('\n', d) + 1;
        SCOPED_TRACE("line " + std::to_string(lignes + 1));
        std::string t = original;
        ecrire(chemin, t.insert(f, original.substr(d, f - d)));
        EXPECT_TRUE(resumeAnalyse(plan, "A2_Mot"));
    }
    EXPECT_EQ(lignes, 6);
    ecrire(chemin, original);
    EXPECT_FALSE(resumeAnalyse(plan, "A2_Mot"));
}

// Line 4 of the class profiles changed (7 classes kept, said 3, 0 or 62):
// the summary names the profiles and shows none of their classes.
TEST(SummariesFuzz, AClassCountThatTheBlocksBelieIsNamed) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    const std::string chemin = corpus + "&&_0/C2_PROFp.121";
    const std::string original = lire(chemin);
    std::size_t ligne4 = 0;
    for (int i = 0; i < 3; ++i) ligne4 = original.find('\n', ligne4) + 1;
    const std::size_t deuxPoints = original.find(':', ligne4) + 1, fin = original.find('\r', ligne4);
    for (const std::string compte : {"3", "0", "62"}) {
        SCOPED_TRACE(compte);
        std::string t = original;
        ecrire(chemin, t.replace(deuxPoints, fin - deuxPoints, std::string(fin - deuxPoints - compte.size(), ' ') + compte));
        redigel::TAnalyse a;
        resume121(a, plan);
        EXPECT_TRUE(a.classes.empty());
        bool nomme = false;
        for (const redigel::MessageFichier& m : a.messages)
            nomme = nomme || m.texte.find("« C2_PROFp.121 » est endommagé") != std::string::npos;
        EXPECT_TRUE(nomme);
    }
    ecrire(chemin, original);
}

// The mark of an interrupted run that cannot be read: the summary is made
// without throwing or waiting, shows no step's results, and names the mark
// with the reason.
TEST(SummariesFuzz, AnUnreadableRunMarkIsNamedWithTheReason) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    const std::string marque = corpus + "Tvr_incomplet";
    using namespace tvr::testing;
    for (const VarianteIllisible& v : variantesIllisibles()) {
        SCOPED_TRACE(v.raison);
        ecrire(marque, "Tvr_D3\r\n");
        rendreIllisible(marque, v.sorte);
        redigel::TAnalyse a;
        resume121(a, plan);
        int nommant = 0;
        for (const redigel::MessageFichier& m : a.messages)
            if (m.texte.find("« Tvr_incomplet »") != std::string::npos && m.texte.find(v.raison) != std::string::npos)
                ++nommant;
        EXPECT_EQ(nommant, 1);
        EXPECT_TRUE(a.classes.empty());
        rendreLisible(marque, v.sorte, "");
        std::filesystem::remove(marque);
    }
}

// A result file replaced by one far larger than any the stages write (its
// bytes, then zeros up to 2 GB: a sparse file) is named as damaged at once,
// without being read.
TEST(SummariesFuzz, AResultFileFarTooLargeIsNamedAsDamagedWithoutBeingRead) {
    namespace fs = std::filesystem;
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    const std::uintmax_t size = std::uintmax_t{2} << 30;
    const std::string raison = "fichier endommagé, beaucoup trop grand : " + std::to_string(size) + " octets";
    for (const char* f : {"&&_0/D2_SR.121", "&&_0/C2_PROFp.121", "A2_Mot"}) {
        const std::string chemin = corpus + f;
        const std::string court = fs::path(chemin).filename().string();
        SCOPED_TRACE(court);
        const std::string original = lire(chemin);
        fs::resize_file(chemin, size);
        redigel::TAnalyse a;
        resume121(a, plan);
        int nommant = 0;
        for (const redigel::MessageFichier& m : a.messages)
            if (m.texte.find("« " + court + " »") != std::string::npos && m.texte.find(raison) != std::string::npos)
                ++nommant;
        EXPECT_EQ(nommant, 1);
        ecrire(chemin, original);
    }
}

}  // namespace
