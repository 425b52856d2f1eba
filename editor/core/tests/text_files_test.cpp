// Plain text files: the encoding they are read in is the one they are
// saved in, line ends are CR LF on disk, and a save never half-writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "temp_folder.h"
#include "text_files.h"

namespace redigel {
namespace {

TEST(TextFiles, DecodingTakesTheEncodingOfTheBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
    Encoding encoding;
    bool bom;
  };
  const Case cases[] = {
      {"ASCII with CR LF", "abc\r\ndef\n", "abc\ndef\n", Encoding::Windows1252, false},
      {"Windows-1252", "caf\xe9 \x80 \x9c\r\n", "café € œ\n", Encoding::Windows1252, false},
      {"UTF-8", "café ★\r\n", "café ★\n", Encoding::Utf8, false},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "abc", "abc", Encoding::Utf8, true},
      {"a lone CR", "a\rb\r", "a\nb\n", Encoding::Windows1252, false},
      {"empty", "", "", Encoding::Windows1252, false},
  };
  for (const Case& c : cases) {
    const PlainText t = decodePlainText(c.bytes);
    EXPECT_EQ(t.utf8, c.text) << c.what;
    EXPECT_EQ(t.encoding, c.encoding) << c.what;
    EXPECT_EQ(t.bom, c.bom) << c.what;
  }
}

TEST(TextFiles, SavedBytesHaveCrLfLineEnds) {
  EXPECT_EQ(encodePlainText("**** *a_1\nun texte\n\nfin", Encoding::Windows1252, false).bytes,
            "**** *a_1\r\nun texte\r\n\r\nfin");
  EXPECT_EQ(encodePlainText("é\n", Encoding::Utf8, true).bytes, "\xEF\xBB\xBF\xC3\xA9\r\n");
}

TEST(TextFiles, EachEncodingRoundTripsThroughAFile) {
  struct Case {
    const char* what;
    std::string bytes;  // with CR LF, as saved
  };
  const Case cases[] = {
      {"UTF-8", "**** *âge_30\r\nœuvre « à » ★ 中 😀\r\n"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "été\r\n"},
      {"Windows-1252", "**** *\xe2ge_30\r\n\x9cuvre \xab \xe0 \xbb \x80\r\n"},
      {"ASCII", "plain\r\n"},
  };
  tvr::testing::TempFolder dir;
  for (const Case& c : cases) {
    dir.write("in.txt", c.bytes);
    const auto bytes = readFileBytes(dir.path("in.txt"));
    ASSERT_TRUE(bytes) << c.what;
    const PlainText t = decodePlainText(*bytes);
    const EncodedText e = encodePlainText(t.utf8, t.encoding, t.bom);
    EXPECT_EQ(e.lacking, 0u) << c.what;
    ASSERT_TRUE(saveFileReplacing(dir.path("out.txt"), e.bytes)) << c.what;
    EXPECT_EQ(dir.read("out.txt"), c.bytes) << c.what;
  }
}

TEST(TextFiles, CharactersTheCodePageLacksAreCounted) {
  const EncodedText e = encodePlainText("a ★ b 中\n", Encoding::Windows1252, false);
  EXPECT_EQ(e.lacking, 2u);
  EXPECT_EQ(encodePlainText("a ★ b 中\n", Encoding::Utf8, false).lacking, 0u);
}

TEST(TextFiles, ReadingFindsTheNameIgnoringCaseAndReportsWhatFails) {
  tvr::testing::TempFolder dir;
  dir.write("CORPUS.TXT", "x");
  EXPECT_EQ(readFileBytes(dir.path("corpus.txt")), "x");
  std::string error;
  EXPECT_FALSE(readFileBytes(dir.path("absent.txt"), &error));
  EXPECT_EQ(error, "dossier ou fichier introuvable");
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
