// The class records read from the class profile file.
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/core/text_lines.h"

#include "result_files.h"

#include "platform/cp1252.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace rirazuz;
using testdata::BlocClasse;

TEST(ClassProfiles, ClassesFormsAndCounts) {
    tvr::testing::TempFolder tmp;
    // Class 2 has too few u.c.e.: it has no block.
    const std::string path = tmp.write(
        "&&_0/C2_PROFp.121",
        testdata::profil(3, 12345,
                         {BlocClasse{1, 350, {{12, 40, 25.5, false, "chat"}, {13, 9, 3.1, true, "*sexe_1"}}},
                          BlocClasse{3, 80, {{7, 12, 104.25, false, "anticonstitutionnellement"}}}}));
    const ChargementProfils r = ChargerProfilsClasses(path);
    ASSERT_EQ(r.etat, EtatProfils::Ok);
    const ClassesProfil& p = *r.classes;
    ASSERT_EQ(p.classes.size(), 3u);
    EXPECT_EQ(p.texteUceClassees, "12345");  // whole, not its last four digits
    EXPECT_EQ(p.classes[0].numero, "1");
    EXPECT_EQ(p.classes[0].couleur, "clRed");
    EXPECT_EQ(p.classes[1].couleur, "49408");
    EXPECT_EQ(p.classes[2].couleur, "clBlue");
    EXPECT_EQ(p.classes[0].nombreUce, " 350");
    EXPECT_EQ(p.classes[1].nombreUce, "");  // no block
    EXPECT_TRUE(p.classes[1].formes.empty());
    EXPECT_EQ(p.classes[2].nombreUce, "  80");
    ASSERT_EQ(p.classes[0].formes.size(), 2u);
    const M& chat = p.classes[0].formes[0];
    EXPECT_EQ(chat.forme, " chat" + std::string(14, ' '));
    EXPECT_EQ(chat.effectif, "  40");
    EXPECT_EQ(chat.khi2, "   25.50");
    EXPECT_EQ(chat.marque, ' ');
    EXPECT_EQ(p.classes[0].formes[1].marque, '*');
    ASSERT_EQ(p.classes[2].formes.size(), 1u);
    EXPECT_EQ(p.classes[2].formes[0].forme, " anticonstitutionne");  // a blank and 18 characters
    EXPECT_EQ(p.classe(3), &p.classes[2]);
    EXPECT_EQ(p.classe(4), nullptr);
}

// A block goes to the class its title names, never to the class of its
// rank: a block whose title names no class belongs to none.
TEST(ClassProfiles, BlockWithoutClassNumber) {
    tvr::testing::TempFolder tmp;
    std::string texte = testdata::profil(
        2, 20, {BlocClasse{2, 10, {{1, 5, 9.0, false, "x"}}}, BlocClasse{1, 10, {{2, 4, 3.0, false, "y"}}}});
    const std::size_t titre = texte.find(" Classe n\xB0  1");
    ASSERT_NE(titre, std::string::npos);
    texte[titre + 12] = '?';
    const ChargementProfils r = ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.121", texte));
    ASSERT_EQ(r.etat, EtatProfils::Ok);
    EXPECT_EQ(r.classes->classes[0].nombreUce, "");
    EXPECT_TRUE(r.classes->classes[0].formes.empty());
    EXPECT_EQ(r.classes->classes[1].nombreUce, "  10");
    ASSERT_EQ(r.classes->classes[1].formes.size(), 1u);
    // A title the stage does not write: the file is named as damaged.
    EXPECT_EQ(r.defautTitre, "ligne 17 : titre de classe illisible");
}

// The file written again in UTF-8: it is no file of the stages, and reads
// as a damaged one, not as a treatment whose classes are empty; one whose
// class titles alone lost their columns is damaged too.
TEST(ClassProfiles, AFileReencodedIsDamaged) {
    tvr::testing::TempFolder tmp;
    const std::string texte = testdata::profil(
        2, 20, {BlocClasse{1, 10, {{1, 5, 9.0, false, "x"}}}, BlocClasse{2, 10, {{2, 4, 3.0, false, "y"}}}});
    const ChargementProfils sain = ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.121", texte));
    EXPECT_EQ(sain.defautTitre, "");
    const std::string reencode = tmp.write("&&_0/C2_PROFp.122", cp1252::to_utf8(texte));
    EXPECT_EQ(ChargerProfilsClasses(reencode).etat, EtatProfils::Illisible);
    EXPECT_EQ(raisonLecture(reencode), "fichier endommagé, réenregistré en UTF-8");
    std::string titres = texte;
    for (std::size_t p = titres.find("n\xB0"); p != std::string::npos; p = titres.find("n\xB0", p + 2))
        titres.replace(p, 2, "no.");
    const ChargementProfils r = ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.123", titres));
    ASSERT_EQ(r.etat, EtatProfils::Ok);
    EXPECT_EQ(r.defautTitre, "ligne 6 : titre de classe illisible");
}

TEST(ClassProfiles, EmptyFormListAndMissingFile) {
    tvr::testing::TempFolder tmp;
    const std::string path = tmp.write(
        "&&_0/C2_PROFp.111",
        testdata::profil(2, 20, {BlocClasse{1, 10, {}}, BlocClasse{2, 10, {{1, 5, 9.0, false, "x"}}}}));
    const ChargementProfils r = ChargerProfilsClasses(path);
    ASSERT_EQ(r.etat, EtatProfils::Ok);
    EXPECT_TRUE(r.classes->classes[0].formes.empty());
    ASSERT_EQ(r.classes->classes[1].formes.size(), 1u);
    EXPECT_EQ(ChargerProfilsClasses(tmp.path("&&_0/C2_PROFp.999")).etat, EtatProfils::Absent);
    EXPECT_EQ(ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.888", "vide\r\n")).etat, EtatProfils::Illisible);
}

// A damaged file is read as far as it goes and says how: a khi2 or a
// count that is not a number, a file cut short.
TEST(ClassProfiles, DamageIsCounted) {
    tvr::testing::TempFolder tmp;
    const std::string sain = testdata::profil(
        2, 20, {BlocClasse{1, 10, {{1, 5, 71.43, false, "place"}, {2, 4, 3.0, false, "y"}}},
                BlocClasse{2, 10, {{1, 5, 9.0, false, "x"}}}});
    struct Case {
        const char* nom;
        std::string texte;
        int illisibles;
        bool incomplet;
        const char* manquantes = "";
    };
    std::string khi2 = sain;
    khi2[khi2.find("71.43") - 1] = 'u';  // "   u71.43"
    std::string effectif = sain;
    effectif[effectif.find("   5.   8.") + 3] = '#';  // the count of "place"
    std::string sansLigne = sain;
    {
        const std::size_t y = sansLigne.rfind('\n', sansLigne.find(" y\r\n")) + 1;
        sansLigne.erase(y, sansLigne.find('\n', y) + 1 - y);
    }
    const Case cases[] = {
        {"sound", sain, 0, false},
        {"khi2", khi2, 1, false},
        {"count", effectif, 1, false},
        {"cut in a block", sain.substr(0, sain.find(" Classe n\xB0  2") + 30), 0, true},
        {"cut between blocks", sain.substr(0, sain.find(" Classe n\xB0  2")), 0, false},
        {"a form line lost", sansLigne, 0, false, "classe 1 : 1 formes sur 2"},
        {"cut by its last 3 bytes", sain.substr(0, sain.size() - 3), 0, true},
    };
    for (const Case& c : cases) {
        const ChargementProfils r = ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.121", c.texte));
        ASSERT_EQ(r.etat, EtatProfils::Ok) << c.nom;
        EXPECT_EQ(r.lignesIllisibles, c.illisibles) << c.nom;
        EXPECT_EQ(r.incomplet, c.incomplet) << c.nom;
        EXPECT_EQ(r.formesManquantes, c.manquantes) << c.nom;
    }
}

// The count of classes of line 4 against the blocks: a block beyond it, no
// class, or a last class with neither a block nor u.c.e. left for it (the
// count is the highest class a u.c.e. holds) is damage; a last class
// without a block whose u.c.e. the blocks do not count was not kept.
TEST(ClassProfiles, ACountOfClassesThatTheBlocksBelieIsDamage) {
    tvr::testing::TempFolder tmp;
    const std::vector<BlocClasse> deux = {BlocClasse{1, 10, {{1, 5, 9.0, false, "x"}}},
                                          BlocClasse{2, 10, {{2, 4, 3.0, false, "y"}}}};
    struct Case {
        int classes;
        long long classees;
        const char* defaut;
    };
    const Case cases[] = {
        {2, 20, ""},
        {3, 23, ""},  // class 3, 3 u.c.e., not kept
        {1, 20, "classe 2 au-delà des 1 classes annoncées"},
        {0, 20, "classe 1 au-delà des 0 classes annoncées"},
        {3, 20, "3 classes annoncées, la dernière sans bloc ni u.c.e."},
        {62, 20, "62 classes annoncées, la dernière sans bloc ni u.c.e."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes);
        const ChargementProfils r =
            ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.121", testdata::profil(c.classes, c.classees, deux)));
        ASSERT_EQ(r.etat, EtatProfils::Ok);
        EXPECT_EQ(r.defautNombreClasses, c.defaut);
    }
    const ChargementProfils vide = ChargerProfilsClasses(tmp.write("&&_0/C2_PROFp.121", testdata::profil(0, 0, {})));
    EXPECT_EQ(vide.defautNombreClasses, "aucune classe annoncée");
}

TEST(ClassProfiles, ColoursBeyondTheTable) {
    EXPECT_STREQ(couleurClasse(15), "clBlack");
    EXPECT_STREQ(couleurClasse(16), "clRed");
}

}  // namespace
