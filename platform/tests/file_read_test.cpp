// Whole-file reads: a file that is absent, a folder in its place, a file
// the system refuses to open and a read that fails are told apart, and none
// of them throws, through the shared reader and every reader over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archive_document.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

// Permissions do not stop root: the permission case is then left out, and
// the folder case, which works for root too, goes through the same path.
bool permissionsHold() { return ::geteuid() != 0; }

// A reader that wants only a file's first bytes, or whether it holds a
// text, reads it in part or a chunk at a time, and finds what a reading of
// the whole file finds: a text across two chunks, at the very end, absent.
TEST(FileRead, PartsOfAFileAreWhatTheWholeHolds) {
    tvr::testing::TempFolder tmp;
    std::string big(200000, 'x');
    big.replace(65530, 12, "Poids, inert");  // across the first two chunks of 64 KB
    big += "fin";
    tmp.write("C3_AFC.121", big);
    struct Case {
        const char* text;
        bool found;
    };
    for (const Case& c : {Case{"Poids, inert", true}, Case{"xxfin", true}, Case{"finx", false}, Case{"y", false},
                          Case{"", true}}) {
        SCOPED_TRACE(c.text);
        bool found = !c.found;
        EXPECT_TRUE(fsx::find_in_file(tmp.path("c3_afc.121"), c.text, found).ok());
        EXPECT_EQ(found, c.found);
    }
    const fsx::FileRead head = fsx::read_file_head(tmp.path("C3_AFC.121"), 100);
    EXPECT_EQ(head.bytes, big.substr(0, 100));
    EXPECT_EQ(head.size, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(fsx::read_file_head(tmp.path("C3_AFC.121"), 1 << 20).bytes, big);
}

TEST(FileRead, EachFaultIsToldApartWithItsReason) {
    tvr::testing::TempFolder tmp;
    tmp.write("A2_DICO", "   1 forme\r\n");
    std::filesystem::create_directories(tmp.root() / "D3_CAHa.121");
    tmp.write("Tvr_cle", "a 1 nom\r\n");
    ::chmod(tmp.path("Tvr_cle").c_str(), 0);
    // A FIFO with no writer would hold an open for ever; a link loop is
    // there, not missing.
    ASSERT_EQ(::mkfifo(tmp.path("C3_AFC.121").c_str(), 0600), 0);
    std::filesystem::create_symlink("Tvr_incomplet", tmp.root() / "Tvr_incomplet");
    struct Case {
        std::string path;
        fsx::ReadFault fault;
        const char* reason;
        bool unreadable;
    };
    const Case cases[] = {
        {tmp.path("a2_dico"), fsx::ReadFault::None, "", false},  // found ignoring case
        {tmp.path("A3_DICB"), fsx::ReadFault::Absent, "dossier ou fichier introuvable", false},
        {tmp.path("nowhere/A3_DICB"), fsx::ReadFault::Absent, "dossier ou fichier introuvable", false},
        {tmp.path("d3_caha.121"), fsx::ReadFault::Folder, "c'est un dossier", true},
        {tmp.path("Tvr_cle"), fsx::ReadFault::CannotOpen, "accès refusé", true},
        // Its first page is never mapped: opened, the read fails.
        {"/proc/self/mem", fsx::ReadFault::ReadError, "erreur d'entrée-sortie", true},
        {tmp.path("c3_afc.121"), fsx::ReadFault::NotRegular, "ce n'est pas un fichier ordinaire", true},
        {tmp.path("Tvr_incomplet"), fsx::ReadFault::CannotOpen, "boucle de liens symboliques", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.fault == fsx::ReadFault::CannotOpen && !permissionsHold()) continue;
        const fsx::FileRead r = fsx::read_file(c.path);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(fsx::read_fault_reason(r), c.reason);
        EXPECT_EQ(r.unreadable(), c.unreadable);
        EXPECT_EQ(fsx::check_readable(c.path).fault, c.fault);
        EXPECT_EQ(fsx::read_file_head(c.path, 4).fault, c.fault);
        bool found = false;
        EXPECT_EQ(fsx::find_in_file(c.path, "forme", found).fault, c.fault);
        EXPECT_EQ(found, c.fault == fsx::ReadFault::None);
    }
    EXPECT_EQ(fsx::read_file(tmp.path("A2_DICO")).bytes, "   1 forme\r\n");
    EXPECT_TRUE(fsx::exists(tmp.path("tvr_incomplet")));
    EXPECT_EQ(fsx::unreadable_reason(tmp.path("Tvr_incomplet")), "boucle de liens symboliques");
}

// Sparse files: their size is set, no data is written.
void sparseFile(const std::string& path, std::int64_t size) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
}

TEST(FileRead, AFileFarLargerThanItsKindIsDamagedAndNotRead) {
    tvr::testing::TempFolder tmp;
    const std::int64_t analysisBound = fsx::largest_file_bytes(fsx::FileKind::Analysis);
    const std::int64_t corpusBound = fsx::largest_file_bytes(fsx::FileKind::Corpus);
    // Far above any corpus the stages admit, and below what a result may be.
    EXPECT_GT(corpusBound, 4 * 16'000'000);
    EXPECT_GT(analysisBound, corpusBound);
    struct Case {
        const char* name;
        std::int64_t size;
        fsx::FileKind kind;
        bool tooLarge;
    };
    const Case cases[] = {
        {"A3_DICB", std::int64_t{2} << 30, fsx::FileKind::Analysis, true},
        {"D4_CONC.121", analysisBound + 1, fsx::FileKind::Analysis, true},
        {"B1_donn", analysisBound, fsx::FileKind::Analysis, false},
        {"corpus.txt", corpusBound + 1, fsx::FileKind::Corpus, true},
        {"petit.txt", corpusBound, fsx::FileKind::Corpus, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write(c.name, "");
        sparseFile(tmp.path(c.name), c.size);
        const fsx::FileRead checked = fsx::check_readable(tmp.path(c.name), c.kind);
        EXPECT_EQ(checked.fault == fsx::ReadFault::TooLarge, c.tooLarge);
        if (!c.tooLarge) continue;
        EXPECT_EQ(checked.size, c.size);
        EXPECT_TRUE(checked.unreadable());
        EXPECT_EQ(fsx::read_fault_reason(checked),
                  "fichier endommagé, beaucoup trop grand : " + std::to_string(c.size) + " octets");
        // Refused before a byte is read: nothing is held.
        const fsx::FileRead read = fsx::read_file(tmp.path(c.name), c.kind);
        EXPECT_EQ(read.fault, fsx::ReadFault::TooLarge);
        EXPECT_TRUE(read.bytes.empty());
    }
    EXPECT_EQ(fsx::unreadable_reason(tmp.path("a3_dicb")),
              "fichier endommagé, beaucoup trop grand : " + std::to_string(std::int64_t{2} << 30) + " octets");
}

TEST(FileRead, AFileThatGivesNoSizeIsReadWhole) {
    // /proc files say they are empty.
    const fsx::FileRead r = fsx::read_file("/proc/self/status");
    ASSERT_TRUE(r.ok());
    EXPECT_NE(r.bytes.find("Name:"), std::string::npos);
    EXPECT_EQ(r.bytes.back(), '\n');
}

TEST(FileRead, ReadersOverItNeitherThrowNorReadAFolder) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directories(tmp.root() / "corpus.txt");
    std::filesystem::create_directories(tmp.root() / "Archive graphique.doc");
    EXPECT_FALSE(cp1252::read_outside_text(tmp.path("corpus.txt")));
    // An archive with a folder in its place is not taken for a new one.
    archive::Document doc(tmp.path("Archive graphique.doc"));
    EXPECT_FALSE(doc.open());
    EXPECT_EQ(doc.read_fault(), " (c'est un dossier)");
    EXPECT_FALSE(doc.save());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.root() / "Archive graphique.doc"));
}

}  // namespace
