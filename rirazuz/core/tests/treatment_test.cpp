// The open treatment: the fields taken from a row, the views enabled by the
// files present, the texts of the header and of the Résumé, the default
// dendrogram.
#include "rirazuz/core/treatment.h"

#include "rirazuz/core/file_dates.h"
#include "result_files.h"

#include "stages/common/corpus_print.h"
#include "stages/common/seal.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace rirazuz;

class Treatment : public ::testing::Test {
protected:
    void SetUp() override {
        fixerDossiers(t, tmp.path("corpus"));
        t.fichierCorpus = "corpus.txt";
    }
    void ouvrir(const std::string& id, Genre g) {
        LigneTraitement l;
        l.genre = g;
        l.identifiant = id;
        l.nombreClasses = 4;
        l.totalUce = 200;
        l.uceClassees = 171;
        l.pourcentage = "85.50%";
        ouvrirLigne(t, l);
    }
    tvr::testing::TempFolder tmp;
    TraitementOuvert t;
};

TEST_F(Treatment, FieldsFromTheRow) {
    EXPECT_EQ(t.dossierAnalyse, tmp.path("corpus") + "/");
    EXPECT_EQ(t.dossierResultats, tmp.path("corpus") + "/&&_0/");
    ouvrir("121", Genre::Double);
    EXPECT_TRUE(t.estClassification);
    EXPECT_EQ(t.fichierProfils, t.dossierResultats + "C2_PROFp.121");
    EXPECT_EQ(t.fichierAntiProfils, t.dossierResultats + "C2_ANTIP.121");
    EXPECT_EQ(t.nombreClasses, 4);
    EXPECT_EQ(t.totalUce, " 200");
    EXPECT_EQ(t.uceClassees, " 171");
    EXPECT_EQ(t.textePourcentage, "Pourcentage des UCE classées : 85.50%");
    EXPECT_EQ(t.texteTraitement(), "1.2.1");
    ouvrir("continuer", Genre::Formes);
    EXPECT_FALSE(t.estClassification);
    EXPECT_EQ(t.texteTraitement(), "continuer");
    // An empty first line of "init.txt" keeps the folders.
    fixerDossiers(t, "");
    EXPECT_EQ(t.dossierAnalyse, tmp.path("corpus") + "/");
}

TEST_F(Treatment, ViewsFollowTheFilesPresent) {
    struct Case {
        std::vector<std::string> files;  // relative to the corpus folder
        Genre genre;
        const char* id;
        const char* enabled;  // p a c u s f d h g F R t
    };
    // Letters: presences, absences, keys, u.c.e., segments, factor map, CDH,
    // CAH, charts, complete forms, reduced forms, corpus text.
    const Case cases[] = {
        {{}, Genre::Double, "121", "------------"},
        {{"&&_0/C2_PROFp.121", "&&_0/D1_UCE.121", "&&_0/C3_AFC.121", "&&_0/D3_CAHa.121", "A2_DICO",
          "corpus.txt"},
         Genre::Double,
         "121",
         "p--u-fdh-F-t"},
        {{"&&_0/C2_profp.121", "&&_0/d1_uce.121"}, Genre::Double, "121", "p--u--d-----"},
        {{"&&_0/C2_ANTIP.121", "&&_0/C2_CATG.121", "&&_0/D2_SR.121", "&&_0/D2_SR", "A3_DICB"},
         Genre::Double,
         "121",
         "-ac-s-----R-"},
        {{"&&_0/D2_SR.121"}, Genre::Double, "121", "------------"},
        {{"&&_0/C2_PROFp.121", "&&_0/C2_DICB.121", "&&_0/D1_let.121"}, Genre::Double, "121", "p-------g---"},
        // A cross-sort never enables the CDH view.
        {{"&&_0/C2_PROFp.continuer", "&&_0/D1_UCE.continuer"}, Genre::Formes, "continuer", "p--u--------"},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder dir;
        fixerDossiers(t, dir.path("corpus"));
        for (const std::string& f : c.files) dir.write("corpus/" + f, "x\r\n");
        ouvrir(c.id, c.genre);
        const EtatVues e = ActiverVues(t);
        const bool flags[] = {
            e.presences, e.absences,        e.cles,           e.uce,  e.segments, e.afc, e.cdh, e.cah,
            e.secteurs,  e.formesCompletes, e.formesReduites, e.texte};
        const char* letters = "pacusfdhgFRt";
        std::string got;
        for (int i = 0; i < 12; ++i) got += flags[i] ? letters[i] : '-';
        EXPECT_EQ(got, c.enabled) << c.files.size() << " files, " << c.id;
    }
}

// The reason that a treatment has no factor map is the one that the last
// run of its factor analysis wrote in the runs' report, for that treatment
// alone; a later run of it that said nothing, or a map there, leaves none.
TEST_F(Treatment, AFactorMapLeftOutSaysWhyFromTheLastRunsReport) {
    const std::string pourquoi121 =
        "Pas d'A.F.C. pour le traitement 121 : seules deux de ses 4 classes ont les 10 u.c.e. que demande C32";
    const std::string pourquoiLieu = "Pas d'A.F.C. pour le traitement *lieu_ : seules deux de ses 3 classes";
    const std::string entete121 = " C3: A.F.C. du tableau C2_DICB.121\r\n";
    const std::string enteteLieu = " C3: A.F.C. du tableau C2_DICB.$lieu_\r\n";
    struct Case {
        const char* name;
        std::string report;
        const char* id;
        std::vector<std::string> files;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"said", entete121 + " " + pourquoi121 + "\r\n", "121", {}, pourquoi121},
        {"another treatment's", enteteLieu + " " + pourquoiLieu + "\r\n", "121", {}, ""},
        {"a cross-sort's", entete121 + enteteLieu + " " + pourquoiLieu + "\r\n", "$lieu_", {}, pourquoiLieu},
        {"a later run said nothing", entete121 + " " + pourquoi121 + "\r\n" + entete121, "121", {}, ""},
        {"the map is there", entete121 + " " + pourquoi121 + "\r\n", "121", {"&&_0/C3_AFC.121"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvr::testing::TempFolder dir;
        fixerDossiers(t, dir.path("corpus"));
        dir.write("corpus/&rapconv.tvr", c.report);
        for (const std::string& f : c.files) dir.write("corpus/" + f, "x\r\n");
        ouvrir(c.id, Genre::Double);
        EXPECT_EQ(ActiverVues(t).sansAfc, c.said);
    }
}

TEST(TreatmentTexts, CorpusSize) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {1023, "1023 Octets"}, {1024, "1 Ko"},       {1048575, "1023 Ko"},
        {1048576, "1.00 Mo"},  {3500000, "3.34 Mo"},
    };
    for (const Case& c : cases) EXPECT_EQ(texteTailleCorpus(c.bytes), c.text);
}

TEST_F(Treatment, HeaderAndResumeTexts) {
    ouvrir("121", Genre::Double);
    tmp.write("corpus/corpus.txt", std::string(2048, 'a'));
    tmp.write("corpus/&&_0/C2_PROFp.121", testdata::profil(4, 171, {}));
    const std::string date = texteDateLong(*dateFichier(t.fichierProfils));
    EXPECT_EQ(texteEnteteCorpus(t), "Corpus : corpus.txt; taille : 2 Ko; analyse faite le : " + date);
    const TextesResume r = textesResume(t);
    EXPECT_EQ(r.titre, "Resume " + t.dossierAnalyse);
    EXPECT_EQ(r.traitement, "1.2.1");
    EXPECT_EQ(r.type, "dendrogrammes de la classification double");
    EXPECT_EQ(r.date, "Du " + date);
    EXPECT_EQ(r.pourcentage, "Pourcentage des UCE classées : 85.50%");
    ouvrir("111", Genre::Simple);
    EXPECT_EQ(textesResume(t).type, "dendrogramme de la Classification simple");
    // Without its corpus file the size is unknown.
    t.fichierCorpus = "absent.txt";
    EXPECT_NE(texteEnteteCorpus(t).find("taille : ?;"), std::string::npos);
}

// The results describe the text that step A read (its print, kept with the
// settings of its results): a corpus saved since shows that text's size, and
// the file's with a word; the same bytes again, or no print, the file's.
TEST_F(Treatment, ACorpusSavedSinceStepAIsSaidBesideTheSizeItRead) {
    ouvrir("121", Genre::Double);
    tmp.write("corpus/&&_0/C2_PROFp.121", testdata::profil(4, 171, {}));
    const std::string date = texteDateLong(*dateFichier(t.fichierProfils));
    tmp.write("corpus/corpus.txt", std::string(2048, 'a'));
    const std::string lu = tvr::corpus_print::of(t.dossierAnalyse + "corpus.txt");
    ASSERT_FALSE(lu.empty());
    tmp.write("corpus/&&_0/Tvr_reglages_AB", "reglages 2\r\nA1\t1 0 0 0\tA0_STC:1:2\r\ncorpus\t" + lu + "\r\n");
    EXPECT_EQ(texteEnteteCorpus(t), "Corpus : corpus.txt; taille : 2 Ko; analyse faite le : " + date);
    tmp.write("corpus/corpus.txt", std::string(5000, 'b'));
    EXPECT_EQ(texteEnteteCorpus(t), "Corpus : corpus.txt; taille : 2 Ko (modifié depuis : 4 Ko); "
                                     "analyse faite le : " + date);
    tmp.write("corpus/&&_0/Tvr_reglages_AB", "reglages 2\r\nA1\t1 0 0 0\tA0_STC:1:2\r\n");
    EXPECT_EQ(texteEnteteCorpus(t), "Corpus : corpus.txt; taille : 4 Ko; analyse faite le : " + date);
}

// Results that another corpus file of the folder made (a second corpus run
// there since) name that corpus, never a "modifié" plan's corpus: by the name their record keeps, or, for a record that keeps none,
// by the file that has the bytes step A read. That corpus saved since is
// said as such; gone, the size of the text read.
TEST_F(Treatment, ResultsOfAnotherCorpusNameIt) {
    ouvrir("121", Genre::Double);
    tmp.write("corpus/&&_0/C2_PROFp.121", testdata::profil(4, 171, {}));
    const std::string date = "; analyse faite le : " + texteDateLong(*dateFichier(t.fichierProfils));
    tmp.write("corpus/corpus.txt", std::string(32 * 1024, 'a'));
    tmp.write("corpus/second.txt", std::string(10 * 1024, 'b'));
    const std::string lu = tvr::corpus_print::of(t.dossierAnalyse + "second.txt");
    struct Case {
        const char* name;
        std::string record;  // the line "corpus" of the record
        const char* second;  // the bytes of second.txt now, when changed; "-": gone
        std::string header;
    };
    const Case cases[] = {
        {"named", "corpus\t" + lu + "\tsecond.txt", nullptr,
         "Corpus : second.txt; taille : 10 Ko" + date},
        {"named, in another case", "corpus\t" + lu + "\tCORPUS.TXT", nullptr,
         "Corpus : corpus.txt; taille : 10 Ko (modifié depuis : 32 Ko)" + date},
        {"named, saved since", "corpus\t" + lu + "\tsecond.txt", "bbbb",
         "Corpus : second.txt; taille : 10 Ko (modifié depuis : 4 Octets)" + date},
        {"named, gone", "corpus\t" + lu + "\tsecond.txt", "-",
         "Corpus : second.txt; taille : 10 Ko" + date},
        {"older record, the bytes of another file", "corpus\t" + lu, nullptr,
         "Corpus : second.txt; taille : 10 Ko" + date},
        {"older record, no file has them", "corpus\t" + lu, "bbbb",
         "Corpus : corpus.txt; taille : 10 Ko (modifié depuis : 32 Ko)" + date},
    };
    for (const Case& c : cases) {
        tmp.write("corpus/second.txt", std::string(10 * 1024, 'b'));
        if (c.second && std::string(c.second) == "-")
            std::filesystem::remove(t.dossierAnalyse + "second.txt");
        else if (c.second)
            tmp.write("corpus/second.txt", c.second);
        tmp.write("corpus/&&_0/Tvr_reglages_AB", "reglages 2\r\n" + c.record + "\r\nA1\t1 0 0 0\tA0_STC:1:2\r\n");
        EXPECT_EQ(texteEnteteCorpus(t), c.header) << c.name;
    }
}

TEST_F(Treatment, DefaultDendrogram) {
    ouvrir("continuer", Genre::Formes);
    tmp.mkdir("corpus/&&_0");
    ASSERT_TRUE(EcrireDendroParDefaut(t));
    const std::string branche = "|" + std::string(48, '-') + "+";
    std::string scale(17, ' ');
    for (int i = 0; i < 10; ++i) scale += "----|";
    EXPECT_EQ(tmp.read("corpus/&&_0/C_Dendro.continuer"),
              "\r\n\r\n" + scale + "\r\n  \r\n Cl. 1 (  00uce) " + branche + "\r\n" + std::string(66, ' ') +
                  "+\r\n Cl. 2 (  00uce) " + branche + "\r\n\r\n\r\n");
}

// What a run leaves of the files a view reads: a file written again with
// the same bytes (the shared "D2_SR" that every run of the repeated
// segments writes again) is no change, whatever its date; other bytes of
// the same size, or a file that was not there, are; a file gone is not a
// run's mark. A view judges only by its own files.
TEST_F(Treatment, FilesWrittenAgainChangeTheResultsOnlyWhenTheirBytesDo) {
    ouvrir("121", Genre::Double);
    tmp.mkdir("corpus/&&_0");
    const std::string segments = "corpus/&&_0/D2_SR";
    const std::string cles = "corpus/&&_0/C2_CATG.121";
    tmp.write(segments, "segment un\nsegment deux\n");
    tmp.write(cles, "cles\n");
    const auto plusTard = [&](const std::string& rel) {
        const std::filesystem::path p = tmp.path(rel);
        std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
    };
    struct Case {
        const char* nom;
        std::function<void()> run;
        bool traitement;  // the treatment's files changed
        bool vueCles;     // the keys view's files changed
    };
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"same bytes, later date",
         [&] {
             tmp.write(segments, "segment un\nsegment deux\n");
             plusTard(segments);
         },
         false, false},
        {"other bytes of the same size",
         [&] {
             tmp.write(segments, "segment UN\nsegment deux\n");
             plusTard(segments);
         },
         true, false},
        {"the keys written anew", [&] { tmp.write(cles, "CLES\n"); plusTard(cles); }, true, true},
        {"a file that was not there", [&] { tmp.write("corpus/&&_0/D1_UCE.121", "u\n"); }, true, false},
        {"a file gone", [&] { std::filesystem::remove(tmp.path(cles)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        tmp.write(segments, "segment un\nsegment deux\n");
        tmp.write(cles, "cles\n");
        std::filesystem::remove(tmp.path("corpus/&&_0/D1_UCE.121"));
        const EmpreinteTraitement avant = empreinteTraitement(t);
        const EmpreinteTraitement avantCles = empreinteTraitement(t, Commande::Cles);
        c.run();
        EXPECT_EQ(resultatsReecrits(avant, empreinteTraitement(t)), c.traitement);
        EXPECT_EQ(resultatsReecrits(avantCles, empreinteTraitement(t, Commande::Cles)), c.vueCles);
    }
}

// The seal table of the corpus folder, sealing `noms` as they now are, as
// Tvr_C2 records them.
void sceller(tvr::testing::TempFolder& tmp, const std::vector<std::string>& noms) {
    io::seal::Table table;
    table.analysis = "0123456789abcdef";
    for (const std::string& nom : noms) {
        io::seal::Entry e;
        e.analysis = table.analysis;
        ASSERT_TRUE(io::seal::hash_file(tmp.path("corpus/" + nom), e.size, e.hash));
        e.writer = "C2";
        e.name = nom;
        table.entries.push_back(e);
    }
    tmp.write("corpus/Tvr_sceaux", io::seal::table_text(table));
}

// What a change of a view's files is: a run (the seals accept the new
// bytes), damage (they refuse them: the bytes changed by hand), or a change
// of unknown cause (no seals). A file gone, then put back as it was, is no
// change; nor is a damaged file put back as it was.
TEST_F(Treatment, AChangeIsARunOnlyWhenTheSealsAcceptIt) {
    using Sorte = ChangementResultats::Genre;
    ouvrir("121", Genre::Double);
    tmp.mkdir("corpus/&&_0");
    const std::string cles = "&&_0/C2_CATG.121";
    const std::string chemin = tmp.path("corpus/" + cles);
    const std::string octets = "  1  2.710\n";
    const std::string changes = "  1  9.710\n";
    // Written with a later date: a write within the same clock tick would
    // look untouched.
    const auto ecrire = [&](const std::string& rel, const std::string& texte) {
        tmp.write("corpus/" + rel, texte);
        const std::filesystem::path p = tmp.path("corpus/" + rel);
        std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
    };
    const auto juger = [&](const EmpreinteTraitement& avant) {
        return changementResultats(avant, empreinteTraitement(t, Commande::Cles));
    };
    struct Case {
        const char* nom;
        bool scelles;         // the folder holds a seal table
        std::function<void()> changer;
        Sorte genre;
    };
    const Case cases[] = {
        {"nothing", true, [] {}, Sorte::Aucun},
        {"a figure changed by hand", true, [&] { ecrire(cles, changes); }, Sorte::Endommages},
        {"written again by a run", true,
         [&] {
             ecrire(cles, changes);
             sceller(tmp, {cles});
         },
         Sorte::Refaits},
        {"changed in a folder without seals", false, [&] { ecrire(cles, changes); }, Sorte::Changes},
        {"the key list changed (no stage's result)", true, [&] { ecrire("Tvr_cle", "N 1 Nom\n$"); },
         Sorte::Changes},
        {"taken away", true, [&] { std::filesystem::remove(chemin); }, Sorte::Aucun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(tmp.path("corpus/Tvr_sceaux"));
        tmp.write("corpus/Tvr_cle", "N 1 Noms\n$");
        tmp.write("corpus/" + cles, octets);
        if (c.scelles) sceller(tmp, {cles});
        const EmpreinteTraitement avant = empreinteTraitement(t, Commande::Cles);
        c.changer();
        const ChangementResultats j = juger(avant);
        EXPECT_EQ(j.genre, c.genre);
        if (c.genre != Sorte::Endommages) continue;
        EXPECT_EQ(j.fichier, chemin);
        EXPECT_NE(j.refus.find("C2_CATG.121"), std::string::npos) << j.refus;
        EXPECT_NE(j.refus.find("depuis l'étape C"), std::string::npos) << j.refus;
    }

    // Taken away, then put back with its bytes: no change. The print that
    // a check keeps remembers it.
    tmp.write("corpus/" + cles, octets);
    sceller(tmp, {cles});
    EmpreinteTraitement suivie = empreinteTraitement(t, Commande::Cles);
    std::filesystem::rename(chemin, tmp.path("ailleurs"));
    suivie = empreinteSuivie(suivie, empreinteTraitement(t, Commande::Cles));
    std::filesystem::rename(tmp.path("ailleurs"), chemin);
    EXPECT_EQ(juger(suivie).genre, Sorte::Aucun);
    // Damaged, then put back as it was: no run either.
    ecrire(cles, changes);
    EXPECT_EQ(juger(suivie).genre, Sorte::Endommages);
    suivie = empreinteSuivie(suivie, empreinteTraitement(t, Commande::Cles));
    EXPECT_EQ(juger(suivie).genre, Sorte::Endommages);
    ecrire(cles, octets);
    EXPECT_EQ(juger(suivie).genre, Sorte::Aucun);
}

}  // namespace
