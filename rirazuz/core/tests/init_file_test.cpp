// "init.txt" as the viewer reads it: five lines of any line end; a file
// that stops early.
#include "rirazuz/core/init_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using rirazuz::InitTxt;
using rirazuz::LireInit;

TEST(InitFile, ReadsItsLines) {
    struct Case {
        const char* bytes;
        InitTxt expected;
    };
    const Case cases[] = {
        {"/c/\r\n121\r\nd\r\ncorpus.txt\r\n/p/essai.pl\r\n",
         {"/c/", "121", 'd', "corpus.txt", "/p/essai.pl"}},
        {"/c/\n121\nd\ncorpus.txt\n/p/essai.pl\n", {"/c/", "121", 'd', "corpus.txt", "/p/essai.pl"}},
        // The identifier is line 2 exactly, blanks included.
        {"/c/\r\n 121 \r\nv\r\n", {"/c/", " 121 ", 'v', "", ""}},
        // A file that ends before the line end of its second line.
        {"/c/\n121", {"/c/", "121", '\0', "", ""}},
        // No third line: no processing code.
        {"/c/\n121\n", {"/c/", "121", '\0', "", ""}},
        {"", {"", "", '\0', "", ""}},
        // Upper case is kept as it is (only lower-case codes open a list).
        {"/c/\r\n121\r\nD\r\n", {"/c/", "121", 'D', "", ""}},
        // Folder and file names are the file system's bytes (UTF-8).
        {"/j\xC3\xA9r\xC3\xB4me/\r\n121\r\nd\r\n\xC3\xA9tude.txt\r\n/p/\xC3\xA9.pl\r\n",
         {"/j\xC3\xA9r\xC3\xB4me/", "121", 'd', "\xC3\xA9tude.txt", "/p/\xC3\xA9.pl"}},
        // Saved again by an editor in UTF-8 with its byte-order mark: the
        // folder is the first line without the mark.
        {"\xEF\xBB\xBF/c/\r\n121\r\nd\r\n", {"/c/", "121", 'd', "", ""}},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        const auto r = LireInit(tmp.write("init.txt", c.bytes));
        ASSERT_TRUE(r) << c.bytes;
        EXPECT_EQ(r->dossierAnalyse, c.expected.dossierAnalyse) << c.bytes;
        EXPECT_EQ(r->identifiant, c.expected.identifiant) << c.bytes;
        EXPECT_EQ(r->codeTraitement, c.expected.codeTraitement) << c.bytes;
        EXPECT_EQ(r->fichierCorpus, c.expected.fichierCorpus) << c.bytes;
        EXPECT_EQ(r->fichierPlan, c.expected.fichierPlan) << c.bytes;
    }
}

// A file of NUL bytes is no hand-over of the main program: said, with an
// empty file, by the window (an empty one reads, and opens nothing).
TEST(InitFile, NulBytesAreNoInitFile) {
    tvr::testing::TempFolder tmp;
    const std::string nul = tmp.write("init.txt", std::string(120, '\0'));
    EXPECT_FALSE(LireInit(nul));
    EXPECT_EQ(rirazuz::raisonInit(nul), "fichier endommagé, octets nuls");
    const auto vide = LireInit(tmp.write("vide/init.txt", ""));
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->vide);
    EXPECT_EQ(rirazuz::raisonInit(tmp.path("absent/init.txt")), "");

    // Saved in UTF-16, with or without its mark: named as such, not as
    // NUL bytes nor read as a folder.
    const std::string utf16 = std::string("/\0c\0/\0\r\0\n\0001\0002\0001\0\r\0\n\0d\0\r\0\n\0", 26);
    for (const std::string& octets : {"\xFF\xFE" + utf16, utf16}) {
        const std::string f = tmp.write("utf16/init.txt", octets);
        EXPECT_FALSE(LireInit(f));
        EXPECT_EQ(rirazuz::raisonInit(f), "fichier endommagé, réenregistré en UTF-16");
    }
    const auto marque = LireInit(tmp.write("marque/init.txt", "\xEF\xBB\xBF"));
    ASSERT_TRUE(marque);
    EXPECT_TRUE(marque->vide);
}

TEST(InitFile, MissingFileAndCaseOfItsName) {
    tvr::testing::TempFolder tmp;
    EXPECT_FALSE(LireInit(tmp.path("init.txt")));
    tmp.write("Init.txt", "/c/\r\n111\r\ns\r\n");
    const auto r = LireInit(tmp.path("init.txt"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->codeTraitement, 's');
}

}  // namespace
