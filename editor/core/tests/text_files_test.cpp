// Plain text files: the encoding of their bytes, CR LF line ends on disk,
// reading them whole, and a save that never half-writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "editor/core/text_files.h"

namespace redigel {
namespace {

// Without a mark, the results follow whichever is more frequent, whole UTF-8 characters or stray
// bytes. The mark decides alone when it is there.
TEST(TextFiles, TheEncodingOfTheBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        Encoding encoding;
        bool bom;
    };
    // In the mixed cases, five UTF-8 characters outweigh one stray byte, and three stray bytes
    // outweigh one UTF-8 character. A text with neither, such as plain ASCII or an empty one,
    // counts as Windows-1252.
    const Case cases[] = {
        {"ASCII", "abc\r\ndef\n", Encoding::Windows1252, false},
        {"Windows-1252", "caf\xe9 \x80 \x9c\r\n", Encoding::Windows1252, false},
        {"UTF-8", "café ★\r\n", Encoding::Utf8, false},
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF"
         "abc",
         Encoding::Utf8, true},
        // The mark says UTF-8, and the stray byte is read as Windows-1252.
        {"a mark before bytes that are not UTF-8",
         "\xEF\xBB\xBF"
         "caf\xe9",
         Encoding::Utf8, true},
        {"UTF-8 with one stray byte", "\xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl\r\nd\xe9j\xc3\xa0\r\n",
         Encoding::Utf8, false},
        {"Windows-1252 with one UTF-8 character", "caf\xe9 \xe0 No\xebl \xc3\xa9", Encoding::Windows1252,
         false},
        {"UTF-8 cut in a character", "caf\xc3", Encoding::Windows1252, false},
        {"empty", "", Encoding::Windows1252, false},
    };
    // Failures name the case, as the loop goes on after one.
    for (const Case& c : cases) {
        const DetectedEncoding d = detectEncoding(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.what;
        EXPECT_EQ(d.bom, c.bom) << c.what;
    }
}

// The text that the editor shows and its check reads: the characters the
// stages read, what their reader says of the file, and its line ends.
TEST(TextFiles, ATextIsReadAsTheStagesReadIt) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string texte;
        std::vector<std::string> avis;
    };
    // No byte is lost to a wrong guess: in a UTF-8 text a stray \xe9 becomes é, and in a
    // Windows-1252 text the two bytes of a UTF-8 é become Ã and ©. Each notice gives a count and,
    // for bytes of the other encoding, the first line, numbered from one. The mark is not part of
    // the text.
    const Case cases[] = {
        {"mostly UTF-8, a stray byte on line 3",
         "\xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl, caf\xc3\xa9\r\nna\xc3\xafve o\xc3\xb9\r\nd\xe9j\xc3\xa0 "
         "vu\r\n",
         "Été à Noël, café\nnaïve où\ndéjà vu\n",
         {"Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 3"}},
        {"Windows-1252 with a UTF-8 character on line 2",
         "caf\xe9 \xe0 No\xebl\n\xc3\xa9t\xe9\n",
         "café à Noël\nÃ©té\n",
         {"Caractères UTF-8 dans un corpus lu en Windows-1252 (chacun lu comme deux caractères ou plus) : 1, "
          "le "
          "premier à la ligne 2"}},
        {"a mark, then a stray byte",
         "\xEF\xBB\xBF\x9cuvre\r\n",
         "œuvre\n",
         {"Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 1"}},
        {"a carriage return alone is a character", "a\rb\r\nc\r\r\nd\ne", "a\rb\nc\r\nd\ne", {}},
        {"lines that end with a carriage return alone", "a\rb\rc\r", "a\nb\nc\n", {}},
        // Kept as they are, but read by the stages as blanks.
        {"characters kept as they are",
         "\xe2\x80\xa8\xe2\x80\xa9\xef\xb7\x90\xef\xbf\xbc\n",
         "\u2028\u2029\ufdd0\ufffc\n",
         {"Caractères absents de Windows-1252 (remplacés par un blanc) : 4"}},
        {"UTF-8 with a character Windows-1252 lacks and a stray byte",
         "\xc4\x81 \xc3\xa9t\xc3\xa9\r\nd\xe9j\xc3\xa0\r\n",
         "\u0101 été\ndéjà\n",
         {"Caractères absents de Windows-1252 (remplacés par un blanc) : 1",
          "Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 2"}},
    };
    // CR LF becomes a line feed, and a carriage return elsewhere stays a character, so "c\r\r\n"
    // keeps one. Only when the text has no line feed at all do carriage returns end its lines.
    // When two notices apply, the one on characters absent from Windows-1252 comes first.
    for (const Case& c : cases) {
        const TexteLu lu = lireTexte(c.bytes);
        EXPECT_EQ(lu.texte, c.texte) << c.what;
        EXPECT_EQ(lu.avis, c.avis) << c.what;
    }
}

TEST(TextFiles, SavedBytesHaveCrLfLineEnds) {
    // Each line feed gets a carriage return, the empty line's included, and a last line without an
    // end is given none.
    EXPECT_EQ(encodePlainText("**** *a_1\nun texte\n\nfin", Encoding::Windows1252, false).bytes,
              "**** *a_1\r\nun texte\r\n\r\nfin");
    // The last argument asks for the mark, which goes before the first character.
    EXPECT_EQ(encodePlainText("é\n", Encoding::Utf8, true).bytes, "\xEF\xBB\xBF\xC3\xA9\r\n");
    // A carriage return alone stays one.
    EXPECT_EQ(encodePlainText("a\rb\r\n", Encoding::Windows1252, false).bytes, "a\rb\r\r\n");
}

TEST(TextFiles, AUtf16TextIsDecodedWhicheverItsByteOrder) {
    struct Cas {
        const char* nom;
        // The lengths are given because these strings hold zero bytes, at which a plain literal
        // would be cut.
        std::string octets;
        const char* utf8;
    };
    // The mark gives the byte order and is dropped. Without one, the place of the zero bytes
    // tells: after the letter in little-endian, before it in big-endian. Line ends pass through as
    // they are, CR LF included.
    const Cas cas[] = {
        {"little-endian with its mark", std::string("\xFF\xFE*\0 \0\xE9\0\r\0\n\0", 12), "* \xC3\xA9\r\n"},
        {"big-endian with its mark", std::string("\xFE\xFF\0*\0 \x20\xAC", 8), "* \xE2\x82\xAC"},
        {"little-endian without a mark", std::string("a\0b\0\n\0", 6), "ab\n"},
        {"big-endian without a mark", std::string("\0a\0b\0\n", 6), "ab\n"},
        {"a pair of surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"a lone surrogate and an odd last byte", std::string("\xFF\xFE\x3D\xD8" "a\0b", 7),
         "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
    };
    // The pair D83D DE00 makes one character, U+1F600, in four UTF-8 bytes. Half a pair, or a last
    // byte with no partner, becomes U+FFFD and the reading goes on.
    for (const Cas& c : cas) EXPECT_EQ(utf16VersUtf8(c.octets), c.utf8) << c.nom;
}

TEST(TextFiles, CharactersTheCodePageLacksAreCounted) {
    // The star and the Chinese character have no place in Windows-1252, hence 2. UTF-8 can write
    // both, so the same text lacks nothing there.
    const EncodedText e = encodePlainText("a ★ b 中\n", Encoding::Windows1252, false);
    EXPECT_EQ(e.lacking, 2u);
    EXPECT_EQ(encodePlainText("a ★ b 中\n", Encoding::Utf8, false).lacking, 0u);
}

TEST(TextFiles, ReadingFindsTheNameIgnoringCaseAndReportsWhatFails) {
    tvr::testing::TempFolder dir;
    // The file is written in capitals and asked for in small letters below, which on a file system
    // that tells case apart needs a search of the folder.
    dir.write("CORPUS.TXT", "x");
    dir.write("vide.txt", "");
    EXPECT_EQ(readFileBytes(dir.path("corpus.txt")), "x");
    // Mapped, or read where there is nothing to map.
    EXPECT_EQ(FileBytes::open(dir.path("corpus.txt"))->view(), "x");
    // A mapping of length zero is refused by the system, so an empty file must take another way
    // and still count as opened, not as a failure.
    EXPECT_EQ(FileBytes::open(dir.path("vide.txt"))->view(), "");
    std::string big(300000, 'a');
    dir.write("grand.txt", big);
    auto mapped = FileBytes::open(dir.path("grand.txt"));
    // The view must still give all 300000 bytes after the move: the bytes pass to the new owner
    // and must not be released with the old one.
    FileBytes moved = std::move(*mapped);
    EXPECT_EQ(moved.view(), big);
    std::string error;
    // A failure gives an empty result and fills the message, if one is asked for; an empty file,
    // by contrast, gives a result that holds no bytes.
    EXPECT_FALSE(readFileBytes(dir.path("absent.txt"), &error));
    EXPECT_EQ(error, "dossier ou fichier introuvable");
    EXPECT_FALSE(FileBytes::open(dir.path("absent.txt"), &error));
    // A folder can be opened for reading on POSIX systems, so it has to be told apart from a file
    // to get its own message.
    EXPECT_FALSE(FileBytes::open(dir.path(), &error));
    EXPECT_EQ(error, "c'est un dossier");
    EXPECT_FALSE(readFileBytes(dir.path(), &error));
    EXPECT_EQ(error, "c'est un dossier");
}

TEST(TextFiles, ASaveReplacesTheTargetWholeAndKeepsItsPermissions) {
    tvr::testing::TempFolder dir;
    dir.write("t.txt", "old text");
    ::chmod(dir.path("t.txt").c_str(), 0640);
    // The mode 0640 set above is neither the usual 0644 nor the 0600 of a private temporary file,
    // so a mode that came from a new file would show below.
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
    // Renaming a new file over the link would replace the link and leave real.txt as it was; the
    // save has to go to the file the link leads to.
    ASSERT_TRUE(saveFileReplacing(dir.path("link.txt"), "via link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(dir.read("real.txt"), "via link");

    dir.write("CORPUS.TXT", "old");
    // The save finds CORPUS.TXT as reading does. Creating corpus.txt instead would leave two files
    // whose names differ only by case.
    ASSERT_TRUE(saveFileReplacing(dir.path("corpus.txt"), "new"));
    EXPECT_EQ(dir.read("CORPUS.TXT"), "new");
    EXPECT_FALSE(dir.exists("corpus.txt"));
}

// A file that its user may not write is refused, though the folder would
// let a new file be renamed over it.
TEST(TextFiles, ASaveRefusesAFileItsUserMayNotWrite) {
    tvr::testing::TempFolder dir;
    // The folder is opened to everyone and the file made read-only, so the file's own permissions
    // are the only ground for a refusal.
    dir.write("lecture.txt", "old");
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(dir.path("lecture.txt").c_str(), 0444);
    std::string error;
    {
        // Root is not held back by permission bits, so the save is tried as another user. The
        // block ends that object's life before the checks below read the folder.
        const tvr::testing::AutreUtilisateur nobody;
        EXPECT_FALSE(saveFileReplacing(dir.path("lecture.txt"), "new", &error));
    }
    EXPECT_EQ(error, "accès refusé");
    EXPECT_EQ(dir.read("lecture.txt"), "old");
    EXPECT_EQ(dir.count(), 1);
}

// A named pipe under the name chosen stays a pipe, as opening one is
// refused; so does a link to one.
TEST(TextFiles, ASaveRefusesANameThatIsNoRegularFile) {
    tvr::testing::TempFolder dir;
    // Nothing after this means anything without the pipe, hence the assertion that stops the test.
    ASSERT_EQ(::mkfifo(dir.path("tube").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.path("tube"), dir.path("lien.txt"));
    for (const char* nom : {"tube", "lien.txt"}) {
        SCOPED_TRACE(nom);
        std::string error;
        // Opening a pipe can wait for its other end, and a rename would put a regular file in its
        // place. The refusal covers the link too, as its target is what counts.
        EXPECT_FALSE(saveFileReplacing(dir.path(nom), "x", &error));
        EXPECT_EQ(error, "ce n'est pas un fichier ordinaire");
    }
    struct stat st {};
    // This call follows links and does not open the pipe, so it cannot wait on it.
    ASSERT_EQ(::stat(dir.path("tube").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("lien.txt")));
    // The pipe and the link are the only entries: a refused save leaves no temporary file.
    EXPECT_EQ(dir.count(), 2);
}

TEST(TextFiles, AFailedSaveSaysWhyAndLeavesNothing) {
    tvr::testing::TempFolder dir;
    std::string error;
    // The save does not create missing folders.
    EXPECT_FALSE(saveFileReplacing(dir.path("missing/t.txt"), "x", &error));
    EXPECT_EQ(error, "dossier ou fichier introuvable");
    std::filesystem::create_directory(dir.path("folder"));
    EXPECT_FALSE(saveFileReplacing(dir.path("folder"), "x", &error));
    EXPECT_EQ(error, "c'est un dossier");
    // The one entry is the folder made above, so neither failure left a temporary file.
    EXPECT_EQ(dir.count(), 1);
}

}  // namespace
}  // namespace redigel
