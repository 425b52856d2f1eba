// The core on the result folders of real analyses (the CTest fixture): the
// treatment lists of every kind, the class records, the in-memory corpus
// loaded from "D1_UCE.", the views that the files enable.
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/core/file_dates.h"
#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/core/treatment_list.h"

#include "corpus/corpus_loader.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>

namespace {

using namespace rirazuz;

std::vector<std::string> identifiants(const std::vector<LigneTraitement>& l) {
    std::vector<std::string> v;
    for (const auto& r : l) v.push_back(r.identifiant);
    return v;
}

TEST(RealResults, ListsOfEveryKind) {
    const std::string res = resultats::corpusFixture() + "&&_0/";
    struct Case {
        Genre genre;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {Genre::Double, {"121"}},
        {Genre::Simple, {"111"}},
        {Genre::Formes, {}},
        {Genre::Variable, {"$doc_"}},
        {Genre::Tous, {"121", "111", "$doc_"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(identifiants(ScannerTraitements(res, c.genre, "121")), c.ids) << texteGenre(c.genre);

    for (const LigneTraitement& l : ScannerTraitements(res, Genre::Tous, "*doc_")) {
        // The counts as the stages wrote them: "C2_TUCE." line 1 and the
        // profile file's lines 4 and 5.
        const std::vector<std::string> tuce = splitLines(*readBytes(res + "C2_TUCE." + l.identifiant));
        const std::vector<std::string> prof = splitLines(*readBytes(res + "C2_PROFp." + l.identifiant));
        EXPECT_EQ(l.totalUce, parseInteger(columns(tuce[0], 13, 24))) << l.identifiant;
        EXPECT_EQ(l.nombreClasses, parseInteger(columns(prof[3], 32, 42))) << l.identifiant;
        EXPECT_EQ(l.uceClassees, parseInteger(columns(prof[4], 31, 41))) << l.identifiant;
        ASSERT_TRUE(l.nombreClasses && l.totalUce && l.uceClassees) << l.identifiant;
        EXPECT_GE(*l.nombreClasses, 2) << l.identifiant;
        EXPECT_LE(*l.uceClassees, *l.totalUce) << l.identifiant;
        EXPECT_EQ(l.pourcentage, textePourcentage(*l.uceClassees, *l.totalUce));
        EXPECT_EQ(l.cocheeAvance, l.identifiant == "$doc_");
        EXPECT_GT(l.dateProfils, 0u);
    }
}

// A copy of the analysis whose files all take another time (a copy that
// keeps no file times): each treatment keeps the date of the run that made
// it, which its report recorded, in the list, the synthesis page's heading
// and the Résumé. The fixture's runs wrote the profiles within minutes of
// their start.
TEST(RealResults, ATreatmentIsDatedByItsRunNotByItsFilesTimes) {
    namespace fs = std::filesystem;
    const std::string original = resultats::corpusFixture() + "&&_0/";
    tvr::testing::TempFolder tmp("tvr-dates");
    const std::string copie = resultats::copierCorpus(tmp) + "&&_0/";
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    for (const auto& e : fs::recursive_directory_iterator(tmp.root()))
        if (e.is_regular_file()) fs::last_write_time(e.path(), longAgo);
    const auto minutes = [](std::uint32_t fat) {
        const DateHeure d = depuisFat(fat);
        return ((static_cast<long>(d.annee) * 13 + d.mois) * 32 + d.jour) * 1440L + d.heure * 60 + d.minute;
    };
    const std::vector<LigneTraitement> lignes = ScannerTraitements(copie, Genre::Tous, "121");
    ASSERT_EQ(lignes.size(), 3u);
    for (const LigneTraitement& l : lignes) {
        SCOPED_TRACE(l.identifiant);
        const std::uint32_t fait = *dateFichier(original + "C2_PROFp." + l.identifiant);
        EXPECT_LE(std::labs(minutes(l.dateProfils) - minutes(fait)), 5L)
            << texteDateLong(l.dateProfils) << " au lieu de " << texteDateLong(fait);
        EXPECT_EQ(l.dateProfils, dateTraitement(copie, l.identifiant));
        EXPECT_EQ(l.dateProfils, DatesDesRuns(original).date(l.identifiant));
    }
    // Without the kept reports, the files' times are all there is.
    fs::remove(tmp.root() / "corpus" / "&rapconv.tvr");
    for (const LigneTraitement& l : ScannerTraitements(copie, Genre::Tous, "121"))
        EXPECT_EQ(l.dateProfils, *dateFichier(copie + "C2_PROFp." + l.identifiant));
}

// Every class block is attached to its class, and the classes' u.c.e. add
// up to the classified u.c.e.
TEST(RealResults, ClassRecords) {
    const std::string res = resultats::corpusFixture() + "&&_0/";
    for (const char* id : {"121", "111", "$doc_"}) {
        const ChargementProfils p = ChargerProfilsClasses(res + "C2_PROFp." + id);
        ASSERT_EQ(p.etat, EtatProfils::Ok) << id;
        const std::optional<LigneTraitement> l = lireTraitement(res, Genre::Double, id);
        ASSERT_TRUE(l);
        EXPECT_EQ(static_cast<int>(p.classes->classes.size()), *l->nombreClasses) << id;
        long long somme = 0;
        int avecFormes = 0;
        for (const Cl& c : p.classes->classes) {
            if (c.nombreUce.empty()) continue;
            somme += *parseInteger(c.nombreUce);
            avecFormes += !c.formes.empty();
            for (const M& m : c.formes) {
                EXPECT_EQ(m.forme.size(), 19u);
                EXPECT_EQ(m.forme[0], ' ');
                EXPECT_TRUE(parseInteger(m.effectif)) << id << " " << m.forme;
                EXPECT_TRUE(m.marque == ' ' || m.marque == '*');
            }
        }
        EXPECT_EQ(somme, *l->uceClassees) << id;
        EXPECT_GE(avecFormes, 2) << id;
        EXPECT_EQ(trimBlanks(p.classes->texteUceClassees), std::to_string(*l->uceClassees));
    }
}

// The loader's counts and order against the file read line by line.
TEST(RealResults, CorpusOfEachTreatment) {
    const std::string res = resultats::corpusFixture() + "&&_0/";
    for (const char* id : {"121", "111", "$doc_"}) {
        const std::string bytes = *readBytes(res + "D1_UCE." + id);
        int entetes = 0, unites = 0;
        for (const std::string& line : splitLines(bytes)) {
            if (line.size() > 5 && line[5] == '*')
                ++entetes;
            else if (!line.empty())
                ++unites;
        }
        const ChargementCorpus c = ChargerCorpus(res + "D1_UCE." + id);
        ASSERT_TRUE(c.corpus) << id;
        const TCorpusUce& k = *c.corpus;
        EXPECT_EQ(c.enregistrementsIllisibles, 0);
        EXPECT_EQ(static_cast<int>(k.listeUci.size()), entetes) << id;
        std::size_t total = 0;
        int precedent = 0;
        for (const TUci& u : k.listeUci) {
            total += u.listeUce.size();
            EXPECT_FALSE(u.listeUce.empty()) << id << " u.c.i. " << u.numero;
            EXPECT_EQ(u.premierMotEtoile.front(), '*');
            for (const TUce* e : u.listeUce) {
                EXPECT_GT(e->numero, precedent) << id;  // corpus order
                precedent = e->numero;
                EXPECT_EQ(parseInteger(bytes.substr(static_cast<std::size_t>(e->debut - 1), 4)), e->numero);
                EXPECT_EQ(bytes.substr(static_cast<std::size_t>(e->debut - 1 + 12), e->texte.size()),
                          e->texte);
            }
        }
        EXPECT_EQ(static_cast<int>(total), unites) << id;
        ASSERT_EQ(k.toutesUce.size(), total);
        EXPECT_TRUE(std::is_sorted(k.toutesUce.begin(), k.toutesUce.end(),
                                   [](const TUce* a, const TUce* b) { return a->khi2 > b->khi2; }));
        // The u.c.e. are the classified units of the treatment's table.
        const std::optional<LigneTraitement> l = lireTraitement(res, Genre::Double, id);
        EXPECT_EQ(static_cast<long long>(total), *l->totalUce) << id;
    }
}

TEST(RealResults, ViewsEnabledByTheFiles) {
    TraitementOuvert t;
    fixerDossiers(t, resultats::corpusFixture());
    t.fichierCorpus = "corpus.txt";
    for (const LigneTraitement& l : ScannerTraitements(t.dossierResultats, Genre::Tous, "")) {
        ouvrirLigne(t, l);
        const EtatVues e = ActiverVues(t);
        EXPECT_TRUE(e.presences && e.absences && e.cles && e.uce && e.segments && e.afc && e.cah &&
                    e.secteurs && e.formesCompletes && e.formesReduites && e.texte)
            << l.identifiant;
        EXPECT_EQ(e.cdh, l.estClassification()) << l.identifiant;
    }
}

}  // namespace

namespace {

// What the stages wrote is whole: no check of the viewer's readers calls
// a file of the real analyses damaged, for every kind of treatment.
TEST(RealResults, EveryResultFileLooksAsItsWriterMakesIt) {
    const std::string corpus = resultats::corpusFixture();
    const std::string res = corpus + "&&_0/";
    const auto lire = [](const std::string& f) {
        const auto o = readBytes(f);
        EXPECT_TRUE(o) << f;
        return o.value_or(std::string());
    };
    for (const auto& [id, genre] :
         {std::pair{std::string("121"), Genre::Double}, {"111", Genre::Simple}, {"$doc_", Genre::Variable}}) {
        SCOPED_TRACE(id);
        const std::string tuce = lire(res + "C2_TUCE." + id);
        const auto entete = lireEnteteTableUce(tuce);
        ASSERT_TRUE(entete);
        EXPECT_EQ(defautTableUce(tuce), "");
        EXPECT_EQ(defautDendrogramme(lire(res + "C_Dendro." + id), genre), "");
        const ChargementCorpus c = ChargerCorpus(res + "D1_UCE." + id);
        ASSERT_TRUE(c.corpus);
        EXPECT_EQ(defautUnites(lire(res + "D1_UCE." + id), c.corpus->toutesUce.size(), entete->uce), "");
        const auto ligne = lireTraitement(res, genre, id);
        ASSERT_TRUE(ligne && ligne->nombreClasses);
        EXPECT_EQ(defautDictionnaireClasses(lire(res + "C2_DICB." + id), *ligne->nombreClasses), "");
        EXPECT_EQ(defautUciClasses(lire(res + "D1_let." + id), c.corpus->listeUci.size()), "");
    }
    EXPECT_EQ(defautListeCles(lire(corpus + "Tvr_cle")), "");
}

}  // namespace
