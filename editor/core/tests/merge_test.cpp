// The merging of texts: the list, the merged file's name and bytes.
#include <gtest/gtest.h>

#include "editor/core/merge.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace redigel {
namespace {

// Takes the names in list order, so one comparison checks both content and order.
std::vector<std::string> noms(const ListeFusion& l) {
    std::vector<std::string> n;
    for (const FichierFusion& f : l.fichiers()) n.push_back(f.nom);
    return n;
}

// An insertion index may equal the size, which appends: with four entries, 4 is accepted and 5
// refused. A removal index must name an entry: after one is removed four remain, so 4 is refused.
// A refused call leaves the list unchanged.
TEST(Merge, TheListKeepsTheUsersOrder) {
    ListeFusion l;
    l.ajouter({"a", "/a"});
    l.ajouter({"b", "/b"});
    l.ajouter({"c", "/c"});
    EXPECT_TRUE(l.inserer(1, {"d", "/d"}));
    EXPECT_EQ(noms(l), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_FALSE(l.inserer(5, {"e", "/e"}));
    EXPECT_TRUE(l.inserer(4, {"e", "/e"}));
    EXPECT_TRUE(l.supprimer(0));
    EXPECT_FALSE(l.supprimer(4));
    EXPECT_EQ(noms(l), (std::vector<std::string>{"d", "b", "c", "e"}));
}

// The ending is compared without regard to case and kept as typed. Another extension is not
// replaced: "a.doc" becomes "a.doc.txt".
TEST(Merge, TxtIsAddedOnlyWhenMissing) {
    EXPECT_EQ(nomSortieFusion("/d/a"), "/d/a.txt");
    EXPECT_EQ(nomSortieFusion("/d/a.txt"), "/d/a.txt");
    EXPECT_EQ(nomSortieFusion("/d/a.TXT"), "/d/a.TXT");
    EXPECT_EQ(nomSortieFusion("/d/a.doc"), "/d/a.doc.txt");
}

// Merging has two steps: lireFusion loads the texts and sets aside the files it refuses, then
// ecrireFusion writes what was loaded. Line ends already present are kept, so the last file keeps
// its bare line feed while the second gains a CR LF.
TEST(Merge, TheTextsOfTheFilesOneAfterTheOther) {
    tvr::testing::TempFolder dir;
    const std::string a = dir.write("a.txt", "**** *a\r\nun\r\n");
    const std::string b = dir.write("b.txt", "**** *b\r\ndeux");  // no line end: one is added
    const std::string c = dir.write("c.txt", "\xe9t\xe9\n");
    std::vector<FichierFusion> liste = {{"a.txt", a}, {"b.txt", b}, {"c.txt", c}};
    LectureFusion lecture = lireFusion(liste);
    EXPECT_TRUE(lecture.refusees.empty());
    ASSERT_TRUE(ecrireFusion(lecture, dir.path("m.txt")));
    EXPECT_EQ(dir.read("m.txt"), "**** *a\r\nun\r\n**** *b\r\ndeux\r\n\xe9t\xe9\n");

    // A failed write says why and leaves the old file as it was.
    fsx::testing::fail_nth_replace(1);
    std::string erreur;
    EXPECT_FALSE(ecrireFusion(lireFusion({{"c.txt", c}}), dir.path("m.txt"), &erreur));
    // Zero switches the forced failure off, so that it does not reach later writes.
    fsx::testing::fail_nth_replace(0);
    EXPECT_FALSE(erreur.empty());
    EXPECT_EQ(dir.read("m.txt"), "**** *a\r\nun\r\n**** *b\r\ndeux\r\n\xe9t\xe9\n");

    // The path is compared with those of the list, and a path where no file exists yet, such as
    // "nouveau.txt", is simply not in it.
    EXPECT_TRUE(estUnFichierDeLaListe(a, liste));
    EXPECT_TRUE(estUnFichierDeLaListe(dir.path("A.TXT"), liste));  // names ignore case
    EXPECT_FALSE(estUnFichierDeLaListe(dir.path("m.txt"), liste));
    EXPECT_FALSE(estUnFichierDeLaListe(dir.path("nouveau.txt"), liste));
}

// Every file that cannot go into the merge is named with its cause when the
// list is read, before anything is written; the others are read all the same.
TEST(Merge, InputsThatCannotBeMergedAreNamedWithTheirCause) {
    tvr::testing::TempFolder dir;
    const std::string a = dir.write("a.txt", "**** *a\r\nun\r\n");
    struct Cas {
        const char* nom;
        std::string octets;  // nothing written when empty
        const char* cause;   // the start of its cause
    };
    // The texts with null bytes are given their length, 20 and 15 bytes, because a string built
    // from the bare literal would stop at the first null.
    const Cas cas[] = {
        {"absent.txt", "", "introuvable"},
        {"utf16.txt", std::string("\xFF\xFE*\0*\0*\0*\0 \0*\0a\0\r\0\n\0", 20), "Le fichier est codé en UTF-16"},
        {"image.txt", std::string("GIF89a\0\0\x01texte\n", 15), "Le fichier contient des octets nuls"},
        {"mac.txt", "**** *m\rtexte\r", "Les lignes du fichier ne finissent que par un retour chariot"},
        {"dossier.txt", "", "illisible : c'est un dossier"},
    };
    std::vector<FichierFusion> liste = {{"a.txt", a}};
    for (const Cas& c : cas) {
        liste.push_back({c.nom, dir.path(c.nom)});
        // The rows with empty bytes leave the path without a file: "absent.txt" stays missing, and
        // "dossier.txt" is made a folder below, before the list is read.
        if (!c.octets.empty()) dir.write(c.nom, c.octets);
    }
    std::filesystem::create_directory(dir.path("dossier.txt"));
    const LectureFusion lecture = lireFusion(liste);
    // One good file among five refused ones is still loaded, and a refusal does not end the
    // reading.
    ASSERT_EQ(lecture.textes.size(), 1u);
    EXPECT_EQ(lecture.textes[0].first, "**** *a\r\nun\r\n");
    ASSERT_EQ(lecture.refusees.size(), std::size(cas));
    // The refusals come in the order of the list, so the same index serves both. The size was
    // asserted first, which keeps the indexing in range.
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        EXPECT_EQ(lecture.refusees[i].fichier.nom, cas[i].nom);
        EXPECT_TRUE(lecture.refusees[i].cause.starts_with(cas[i].cause)) << lecture.refusees[i].cause;
    }
    // A file the user may not read.
    const std::string d = dir.write("d.txt", "secret");
    ::chmod(d.c_str(), 0);
    // Root can read a file whatever its mode, so the refusal can only be checked for another user.
    if (::geteuid() != 0) {
        const LectureFusion l = lireFusion({{"d.txt", d}});
        ASSERT_EQ(l.refusees.size(), 1u);
        EXPECT_TRUE(l.refusees[0].cause.starts_with("illisible : ")) << l.refusees[0].cause;
    }
}

// As soon as one file is UTF-8, the whole merge is written in UTF-8 and the Windows-1252 texts are
// converted: byte 9C becomes C5 93. When all are Windows-1252 the bytes are copied. A byte order
// mark does not reach the merged file, where it would land in the middle of the text.
TEST(Merge, EachFileIsReadInItsOwnEncoding) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string merged;
    };
    const Case cases[] = {
        {"UTF-8 then Windows-1252",
         {"**** *a\r\n\xc3\xa9t\xc3\xa9\r\n", "**** *b\r\nl'\x9cuvre\r\n"},
         "**** *a\r\n\xc3\xa9t\xc3\xa9\r\n**** *b\r\nl'\xc5\x93uvre\r\n"},
        {"Windows-1252 then UTF-8 with a mark",
         {"**** *a\r\n\xe9t\xe9", "\xEF\xBB\xBF**** *b\r\n\xe2\x98\x85\r\n"},
         "**** *a\r\n\xc3\xa9t\xc3\xa9\r\n**** *b\r\n\xe2\x98\x85\r\n"},
        // Read as the stages read it: UTF-8, its stray byte the Windows-1252
        // "é" that the merged file writes in UTF-8 (never "\xc3\x83\xc2\xa9").
        {"UTF-8 then mostly UTF-8 with a stray byte",
         {"**** *a\r\n\xc3\x89t\xc3\xa9\r\n", "**** *b\r\nNo\xc3\xabl, caf\xc3\xa9\r\nd\xe9j\xc3\xa0\r\n"},
         "**** *a\r\n\xc3\x89t\xc3\xa9\r\n**** *b\r\nNo\xc3\xabl, caf\xc3\xa9\r\nd\xc3\xa9j\xc3\xa0\r\n"},
        {"all Windows-1252: kept as they are",
         {"**** *a\n\xe9t\xe9\n", "**** *b\n\xe0\n"},
         "**** *a\n\xe9t\xe9\n**** *b\n\xe0\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since the cases reuse the names "f0.txt", "f1.txt" and
        // "m.txt".
        tvr::testing::TempFolder dir;
        std::vector<FichierFusion> liste;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const std::string nom = "f" + std::to_string(i) + ".txt";
            liste.push_back({nom, dir.write(nom, c.files[i])});
        }
        ASSERT_TRUE(ecrireFusion(lireFusion(liste), dir.path("m.txt"))) << c.what;
        EXPECT_EQ(dir.read("m.txt"), c.merged) << c.what;
    }
}

}  // namespace
}  // namespace redigel
