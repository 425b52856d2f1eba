// Plain text files: the encoding of their bytes, CR LF line ends on disk,
// reading them whole, and a save that never half-writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "tests/support/temp_folder.h"
#include "editor/core/text_files.h"

namespace redigel {
namespace {

TEST(TextFiles, TheEncodingOfTheBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        Encoding encoding;
        bool bom;
    };
    const Case cases[] = {
        {"ASCII", "abc\r\ndef\n", Encoding::Windows1252, false},
        {"Windows-1252", "caf\xe9 \x80 \x9c\r\n", Encoding::Windows1252, false},
        {"UTF-8", "café ★\r\n", Encoding::Utf8, false},
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF"
         "abc",
         Encoding::Utf8, true},
        {"a mark before bytes that are not UTF-8",
         "\xEF\xBB\xBF"
         "caf\xe9",
         Encoding::Windows1252, false},
        {"UTF-8 cut in a character", "caf\xc3", Encoding::Windows1252, false},
        {"empty", "", Encoding::Windows1252, false},
    };
    for (const Case& c : cases) {
        const DetectedEncoding d = detectEncoding(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.what;
        EXPECT_EQ(d.bom, c.bom) << c.what;
    }
}

TEST(TextFiles, SavedBytesHaveCrLfLineEnds) {
    EXPECT_EQ(encodePlainText("**** *a_1\nun texte\n\nfin", Encoding::Windows1252, false).bytes,
              "**** *a_1\r\nun texte\r\n\r\nfin");
    EXPECT_EQ(encodePlainText("é\n", Encoding::Utf8, true).bytes, "\xEF\xBB\xBF\xC3\xA9\r\n");
}

TEST(TextFiles, CharactersTheCodePageLacksAreCounted) {
    const EncodedText e = encodePlainText("a ★ b 中\n", Encoding::Windows1252, false);
    EXPECT_EQ(e.lacking, 2u);
    EXPECT_EQ(encodePlainText("a ★ b 中\n", Encoding::Utf8, false).lacking, 0u);
}

TEST(TextFiles, ReadingFindsTheNameIgnoringCaseAndReportsWhatFails) {
    tvr::testing::TempFolder dir;
    dir.write("CORPUS.TXT", "x");
    dir.write("vide.txt", "");
    EXPECT_EQ(readFileBytes(dir.path("corpus.txt")), "x");
    // Mapped, or read where there is nothing to map.
    EXPECT_EQ(FileBytes::open(dir.path("corpus.txt"))->view(), "x");
    EXPECT_EQ(FileBytes::open(dir.path("vide.txt"))->view(), "");
    std::string big(300000, 'a');
    dir.write("grand.txt", big);
    auto mapped = FileBytes::open(dir.path("grand.txt"));
    FileBytes moved = std::move(*mapped);
    EXPECT_EQ(moved.view(), big);
    std::string error;
    EXPECT_FALSE(readFileBytes(dir.path("absent.txt"), &error));
    EXPECT_EQ(error, "dossier ou fichier introuvable");
    EXPECT_FALSE(FileBytes::open(dir.path("absent.txt"), &error));
    EXPECT_FALSE(FileBytes::open(dir.path(), &error));
    EXPECT_EQ(error, "c'est un dossier");
    EXPECT_FALSE(readFileBytes(dir.path(), &error));
    EXPECT_EQ(error, "c'est un dossier");
}

TEST(TextFiles, ASaveReplacesTheTargetWholeAndKeepsItsPermissions) {
    tvr::testing::TempFolder dir;
    dir.write("t.txt", "old text");
    ::chmod(dir.path("t.txt").c_str(), 0640);
    ASSERT_TRUE(saveFileReplacing(dir.path("t.txt"), "new"));
    EXPECT_EQ(dir.read("t.txt"), "new");
    struct stat st {};
    ::stat(dir.path("t.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.count(), 1);  // no temporary file left behind
}

TEST(TextFiles, ASaveWritesThroughALinkAndIntoAnExistingCaseVariant) {
    tvr::testing::TempFolder dir;
    dir.write("real.txt", "old");
    std::filesystem::create_symlink(dir.path("real.txt"), dir.path("link.txt"));
    ASSERT_TRUE(saveFileReplacing(dir.path("link.txt"), "via link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(dir.read("real.txt"), "via link");

    dir.write("CORPUS.TXT", "old");
    ASSERT_TRUE(saveFileReplacing(dir.path("corpus.txt"), "new"));
    EXPECT_EQ(dir.read("CORPUS.TXT"), "new");
    EXPECT_FALSE(dir.exists("corpus.txt"));
}

TEST(TextFiles, AFailedSaveSaysWhyAndLeavesNothing) {
    tvr::testing::TempFolder dir;
    std::string error;
    EXPECT_FALSE(saveFileReplacing(dir.path("missing/t.txt"), "x", &error));
    EXPECT_EQ(error, "dossier ou fichier introuvable");
    std::filesystem::create_directory(dir.path("folder"));
    EXPECT_FALSE(saveFileReplacing(dir.path("folder"), "x", &error));
    EXPECT_EQ(error, "c'est un dossier");
    EXPECT_EQ(dir.count(), 1);
}

}  // namespace
}  // namespace redigel
