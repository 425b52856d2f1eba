// File names that ignore case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

// Each lookup differs from the disk in case alone, and the expected path carries the spelling on
// disk. Folders on the way are corrected as well as the last name: "&&_base/B_FR" comes back as
// "&&_BASE/B_fr".
TEST(FileNames, ResolutionFindsTheEntryIgnoringCase) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directories(tmp.root() / "&&_BASE");
    tmp.write("A3_DICB", "x");
    tmp.write("&&_BASE/B_fr", "y");
    EXPECT_EQ(fsx::resolve(tmp.path("A3_dicb")), tmp.path("A3_DICB"));
    EXPECT_EQ(fsx::resolve(tmp.path("&&_base/B_FR")), tmp.path("&&_BASE/B_fr"));
    EXPECT_TRUE(fsx::exists(tmp.path("a3_DicB")));
    EXPECT_TRUE(fsx::is_file(tmp.path("a3_dicb")));
    EXPECT_TRUE(fsx::is_directory(tmp.path("&&_Base")));
    // One letter short of A3_DICB: a name must match over its whole length, so a prefix finds
    // nothing.
    EXPECT_FALSE(fsx::exists(tmp.path("A3_dic")));
    // Missing parts are kept as given.
    EXPECT_EQ(fsx::resolve(tmp.path("&&_base/new/B_X")), tmp.path("&&_BASE/new/B_X"));
    // A name looked for in a folder spelt as it is, through "..", a doubled
    // slash, or under a file rather than a folder.
    std::filesystem::create_directories(tmp.root() / "&&_BASE/sub");
    // The given and found columns differ only where an entry exists to supply its spelling. In the
    // last row the folder is corrected, but "b_fr" stays as typed: B_fr lies one level up, and
    // "sub" itself is empty.
    const struct {
        const char* given;
        const char* found;
    } cases[] = {
        {"&&_BASE/b_FR", "&&_BASE/B_fr"},
        {"&&_BASE/sub/../b_fr", "&&_BASE/sub/../B_fr"},
        {"&&_BASE//B_FR", "&&_BASE//B_fr"},
        {"&&_BASE/sub/B_new", "&&_BASE/sub/B_new"},
        {"A3_DICB/x", "A3_DICB/x"},
        {"&&_base/sub/b_fr", "&&_BASE/sub/b_fr"},
    };
    for (const auto& c : cases) EXPECT_EQ(fsx::resolve(tmp.path(c.given)), tmp.path(c.found)) << c.given;
}

// Both spellings have to exist side by side, so this needs a temporary folder on a case-sensitive
// file system.
TEST(FileNames, TheExactSpellingWinsOverAVariant) {
    tvr::testing::TempFolder tmp;
    tmp.write("lancement$", "a");
    tmp.write("Lancement$", "b");
    EXPECT_EQ(fsx::resolve(tmp.path("Lancement$")), tmp.path("Lancement$"));
    // Neither entry is spelt this way, so byte order decides: 'L' is 0x4C and 'l' is 0x6C, which
    // puts "Lancement$" first.
    EXPECT_EQ(fsx::resolve(tmp.path("LANCEMENT$")), tmp.path("Lancement$"));  // first in byte order
}

// Creating under a variant must give back the entry already there, or the folder would end up with
// two files whose names differ only in case.
TEST(FileNames, CreationReusesAVariantAndDeleteAndRenameFindIt) {
    tvr::testing::TempFolder tmp;
    tmp.write("Tvr_NP", "x");
    EXPECT_EQ(fsx::create_name(tmp.path("TVR_NP")), tmp.path("Tvr_NP"));
    EXPECT_EQ(fsx::create_name(tmp.path("fresh")), tmp.path("fresh"));
    tmp.write("C2_PROFp.a", "old");
    tmp.write("tmp", "new");
    // Both ends are matched ignoring case. The target exists, so its content is replaced while its
    // own spelling, C2_PROFp.a, is kept.
    EXPECT_TRUE(fsx::rename(tmp.path("TMP"), tmp.path("c2_profP.a")));
    EXPECT_EQ(tmp.read("C2_PROFp.a"), "new");
    EXPECT_FALSE(tmp.exists("tmp"));
    EXPECT_TRUE(fsx::remove(tmp.path("tvr_np")));
    EXPECT_FALSE(tmp.exists("Tvr_NP"));
    // The entry went with the call before, so removing it again reports false.
    EXPECT_FALSE(fsx::remove(tmp.path("tvr_np")));
}

// In UTF-8, É is C3 89 and é is C3 A9, so folding ASCII letters alone would not make them equal.
// Case is ignored but accents are not: "ete" and "été" stay different names.
TEST(FileNames, AccentedLettersIgnoreCaseToo) {
    EXPECT_TRUE(fsx::same_name_ignoring_case("Tvr_Français", "TVR_FRANÇAIS"));
    EXPECT_TRUE(fsx::same_name_ignoring_case("ÉTÉ", "été"));
    EXPECT_FALSE(fsx::same_name_ignoring_case("ete", "été"));
    EXPECT_FALSE(fsx::same_name_ignoring_case("ab", "abc"));
}

TEST(FileNames, MakeDirectories) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directories(tmp.root() / "Corpus");
    // "corpus" has to land in the existing "Corpus", with the two missing levels created beneath
    // it; the next line looks under the exact spelling.
    EXPECT_TRUE(fsx::make_directories(tmp.path("corpus/&&_a/sub")));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.root() / "Corpus/&&_a/sub"));
}

// Joining leaves one slash between the parts, whichever side brings it, and an empty left part
// adds none, so a relative name does not become absolute. The parent of a bare name is empty,
// while that of "/x" is "/", which keeps the two apart.
TEST(Paths, Helpers) {
    EXPECT_EQ(fsx::join("a/", "b"), "a/b");
    EXPECT_EQ(fsx::join("a", "/b"), "a/b");
    EXPECT_EQ(fsx::join("a/", "/b"), "a/b");
    EXPECT_EQ(fsx::join("", "b"), "b");
    EXPECT_EQ(fsx::from_windows("Tvr\\Prog\\Tvr_A1"), "Tvr/Prog/Tvr_A1");
    EXPECT_EQ(fsx::file_name("d/e/A3_DICB"), "A3_DICB");
    EXPECT_EQ(fsx::parent("d/e/A3_DICB"), "d/e");
    EXPECT_EQ(fsx::parent("A3_DICB"), "");
    EXPECT_EQ(fsx::parent("/x"), "/");
}

}  // namespace

namespace {

// Opens the path exactly as spelt, without the name matching of fsx, so a file saved under another
// spelling would read as different. Binary mode compares line ends byte for byte.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return tvr::testing::readAll(in);
}

TEST(ReplaceFile, WritesWholeUnderAnExistingSpellingAndLeavesNoTemporary) {
    tvr::testing::TempFolder tmp;
    tmp.write("Liste.txt", "old");
    ASSERT_TRUE(fsx::replace_file(tmp.path("LISTE.TXT"), "new\r\n"));
    EXPECT_EQ(contents(tmp.path("Liste.txt")), "new\r\n");
    ASSERT_TRUE(fsx::replace_file(tmp.path("fresh"), ""));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.root())) ++entries;
    // Liste.txt and fresh. A leftover temporary, or a second file named LISTE.TXT, would raise the
    // count.
    EXPECT_EQ(entries, 2);
}

TEST(ReplaceFile, AFailureLeavesTheOldFile) {
    tvr::testing::TempFolder tmp;
    tmp.write("keep", "old");
    EXPECT_FALSE(fsx::replace_file(tmp.path("missing folder/keep"), "x"));
    // The count starts here: "other" is the first replacement and passes, "keep" is the second and
    // fails, and the third passes again.
    fsx::testing::fail_nth_replace(2);
    EXPECT_TRUE(fsx::replace_file(tmp.path("other"), "1"));
    EXPECT_FALSE(fsx::replace_file(tmp.path("keep"), "new"));
    EXPECT_TRUE(fsx::replace_file(tmp.path("other"), "2"));  // only the n-th fails
    EXPECT_EQ(contents(tmp.path("keep")), "old");
}

// Without the flush, the file is still replaced in one step: whole, under
// its spelling, with no temporary left, or not at all.
TEST(ReplaceFile, UnflushedReplacesInOneStepToo) {
    tvr::testing::TempFolder tmp;
    tmp.write("Table", "old");
    ASSERT_TRUE(fsx::replace_file_unflushed(tmp.path("TABLE"), "new\r\n"));
    EXPECT_EQ(contents(tmp.path("Table")), "new\r\n");
    fsx::testing::fail_nth_replace(1);
    EXPECT_FALSE(fsx::replace_file_unflushed(tmp.path("Table"), "lost"));
    EXPECT_EQ(contents(tmp.path("Table")), "new\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.root())) ++entries;
    // Counted after one success and one failure, so the failed replacement must have cleared its
    // temporary too.
    EXPECT_EQ(entries, 1);
}

// The name is replaced, never what it leads to: a symbolic link in its place
// (to a file, to nothing) becomes a file of its own, and another name of a
// hard-linked file keeps its bytes; the appending helper too.
TEST(ReplaceFile, ALinkOrAnotherNameIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    tvr::testing::TempFolder tmp;
    fs::create_directories(tmp.root() / "dehors");
    fs::create_directories(tmp.root() / "analyse");
    // The lay member is a plain function pointer, so the lambdas given to it must capture nothing.
    struct Case {
        const char* what;
        const char* name;
        void (*lay)(const fs::path& outside, const fs::path& name);
        bool append;
        const char* expected;
    };
    const auto link = [](const fs::path& outside, const fs::path& name) { fs::create_symlink(outside, name); };
    const auto hard = [](const fs::path& outside, const fs::path& name) { fs::create_hard_link(outside, name); };
    // The link points to a neighbouring name that does not exist. Writing through it would create
    // that ".absent" file, which is checked for at the end of each case.
    const auto dangling = [](const fs::path& outside, const fs::path& name) {
        fs::create_symlink(outside.string() + ".absent", name);
    };
    const Case cases[] = {
        {"a link, replaced", "lien", link, false, "new\r\n"},
        {"a link, appended to", "lien ajout", link, true, "outside\r\nnew\r\n"},
        {"a hard link, replaced", "double", hard, false, "new\r\n"},
        {"a hard link, appended to", "double ajout", hard, true, "outside\r\nnew\r\n"},
        {"a link to nothing", "vers rien", dangling, false, "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path outside = tmp.root() / "dehors" / c.name;
        // Written before the name is laid, since a hard link can only be made to a file that
        // exists.
        tmp.write(fs::relative(outside, tmp.root()).string(), "outside\r\n");
        const fs::path name = tmp.root() / "analyse" / c.name;
        c.lay(outside, name);
        ASSERT_TRUE(c.append ? fsx::append_file(name.string(), "new\r\n") : fsx::replace_file(name.string(), "new\r\n"));
        EXPECT_FALSE(fs::is_symlink(name));
        // A count of 1 shows that the name now has a file of its own; a hard link still shared
        // with the outside file would give 2.
        EXPECT_EQ(fs::hard_link_count(name), 1u);
        EXPECT_EQ(contents(name.string()), c.expected);
        EXPECT_EQ(contents(outside.string()), "outside\r\n");
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.root() / "analyse")) ++entries;
    // One entry for each of the five cases, which all use the same folder under different names.
    EXPECT_EQ(entries, 5);  // no temporary left
}

}  // namespace
