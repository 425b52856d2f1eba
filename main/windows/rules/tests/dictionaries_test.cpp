/*
 * Exercises the switch of dictionary language on real files in a temporary folder. The fixture
 * fills an active French set and a stored English one, and each file's content tells which set it
 * came from, so the tests can follow the files as the switch moves them. They cover a switch there
 * and back, refusals that must leave both sets in place, and a move that fails midway and must be
 * undone.
 */
#include "main/windows/rules/dictionaries.h"

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using tvr::testing::TempFolder;
using tvr::testing::writeFile;
using tvr::testing::readFile;

namespace fs = std::filesystem;

class Langues : public ::testing::Test {
protected:
    TempFolder tmp;

    // The framework runs this before each test, and two tests call it again between their cases.
    // It rewrites the files of both sets but deletes nothing a case has added.
    void SetUp() override {
        base = tmp.root().string();
        fs::create_directories(tmp.root() / "Tvr" / "Prog" / "Tvr");
        remplir(DossierSetActif(base),
                "Fran\xe7"
                "ais");  // Windows-1252, as the sets are written
        remplir(DossierSetStocke(base, QStringLiteral("Anglais")), "Anglais");
    }
    // A set of thirteen files, each holding its language and its name.
    void remplir(const std::string& dossier, const std::string& langue) {
        for (const char* f : kFichiersDico) {
            // The first line of Tvr_type is the language alone, since the active language is read
            // from it; the second line checks that reading stops at the first. The other files
            // hold, for example, "Anglais Tvr_fo".
            writeFile(fs::path(dossier) / f,
                      std::string(f) == "Tvr_type" ? langue + "\r\nautre ligne\r\n" : langue + " " + f);
        }
    }
    std::string contenu(const std::string& dossier, const char* f) { return readFile(fs::path(dossier) / f); }

    std::string base;
    const QString francais = QString::fromUtf8("Français");
    const QString anglais = QStringLiteral("Anglais");
};

TEST_F(Langues, ReadsTheActiveLanguageFromTheFirstLine) {
    const LangueLue lue = LireLangueActive(base);
    EXPECT_EQ(lue.etat, LangueLue::Ok);
    EXPECT_EQ(lue.langue, francais);
    EXPECT_TRUE(LangueStockee(base, anglais));
    // The active language has no stored set: its files are in the active folder only.
    EXPECT_FALSE(LangueStockee(base, francais));
    fs::remove(tmp.root() / "Tvr" / "Prog" / "Tvr" / "Tvr_type");
    EXPECT_EQ(LireLangueActive(base).etat, LangueLue::Absent);
}

TEST_F(Langues, SwitchMovesBothSets) {
    const Bascule b = BasculerSets(base, francais, anglais);
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    const std::string actif = DossierSetActif(base);
    const std::string stockeFr = DossierSetStocke(base, francais);
    // The folder name is in UTF-8, although the files hold the language in Windows-1252.
    EXPECT_EQ(stockeFr, base + "/Tvr/Tvr_Français/");
    for (const char* f : kFichiersDico) {
        // Tvr_type does not follow the "language name" pattern; its move is checked through
        // LireLangueActive below.
        if (std::string(f) == "Tvr_type") continue;
        EXPECT_EQ(contenu(actif, f), std::string("Anglais ") + f);
        EXPECT_EQ(contenu(stockeFr, f), std::string("Fran\xe7"
                                                    "ais ") +
                                            f);
    }
    // The files are moved, not copied: a stored file left behind would block the switch back, as a
    // destination that already holds files is refused.
    EXPECT_FALSE(fs::exists(tmp.root() / "Tvr" / "Tvr_Anglais" / "Tvr_fo"));
    EXPECT_EQ(LireLangueActive(base).langue, anglais);

    // And back again.
    ASSERT_TRUE(BasculerSets(base, anglais, francais).ok);
    EXPECT_EQ(LireLangueActive(base).langue, francais);
    EXPECT_EQ(contenu(DossierSetStocke(base, anglais), "Tvr_mo"), "Anglais Tvr_mo");
}

TEST_F(Langues, RefusedBeforeAnyMove) {
    struct Case {
        void (*preparer)(const fs::path&);
        const char* raison;
    };
    // The case that adds a file to Tvr_Français has to stay last, because SetUp does not remove it
    // and a later case would still meet it.
    const Case cases[] = {
        {[](const fs::path& r) { fs::remove(r / "Tvr" / "Tvr_Anglais" / "Tvr_svr"); }, "Tvr_svr est absent"},
        // The active set must go out whole, or it could never come back.
        {[](const fs::path& r) { fs::remove(r / "Tvr" / "Prog" / "Tvr" / "Tvr_mo"); }, "Tvr/Tvr_mo est absent"},
        {[](const fs::path& r) { writeFile(r / "Tvr" / "Tvr_Français" / "Tvr_cdb", "reste"); },
         "existe déjà"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.preparer(tmp.root());
        const Bascule b = BasculerSets(base, francais, anglais);
        EXPECT_FALSE(b.ok);
        EXPECT_NE(b.message.indexOf(QString::fromUtf8(c.raison)), -1) << b.message.toStdString();
        EXPECT_EQ(contenu(DossierSetActif(base), "Tvr_fo"),
                  "Fran\xe7"
                  "ais Tvr_fo");
        EXPECT_EQ(contenu(DossierSetStocke(base, anglais), "Tvr_fo"), "Anglais Tvr_fo");
    }
    // The active set is not the language the switch starts from.
    SetUp();
    // Tvr_type says Français, so starting from Italien must be refused: the French files would
    // otherwise be stored under the wrong language.
    const Bascule b = BasculerSets(base, QStringLiteral("Italien"), anglais);
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.message.indexOf(QString::fromUtf8("sont ceux de la langue Français")), -1);
}

TEST_F(Langues, FailedMoveRollsEverythingBack) {
    // The n-th move fails, for every n: the two sets end where they were.
    for (int echec : {1, 7, 13, 14, 20, 26}) {
        SetUp();
        int appels = 0;
        const Bascule b =
            BasculerSets(base, francais, anglais, [&](const std::string& de, const std::string& vers) {
                // Equality makes just one call fail; later calls rename for real, so moves back
                // made through this function can succeed.
                if (++appels == echec) return false;
                return fsx::rename(de, vers);
            });
        EXPECT_FALSE(b.ok) << echec;
        EXPECT_NE(b.message.indexOf(QString::fromUtf8("a échoué")), -1);
        for (const char* f : kFichiersDico) {
            if (std::string(f) == "Tvr_type") continue;
            EXPECT_EQ(contenu(DossierSetActif(base), f), std::string("Fran\xe7"
                                                                     "ais ") +
                                                             f)
                << echec;
            EXPECT_EQ(contenu(DossierSetStocke(base, anglais), f), std::string("Anglais ") + f) << echec;
        }
    }
}
