// Inputs of a stage that are there but cannot be read, far too large, or
// cut short: the stop names the file and says why, as the windows do; only
// a missing file is "introuvable".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"
#include "stop_text.h"

namespace {

class DamagedInputs : public testing::Test {
protected:
    void TearDown() override { io::close_all(); }
    tvr::testing::TempFolder tmp;
};

using stop_text::again;
using stop_text::cp;
using stop_text::stopOf;

// Every record of the file opened Old with `options`, read to its end.
void readAll(const std::string& path, io::OpenOptions options = {io::Status::Old}) {
    io::open(3, path, options);
    std::string line;
    while (io::read_more(3, "(a)", line)) {}
    io::close(3);
}

TEST_F(DamagedInputs, AnInputOpenedOldSaysWhatStandsInItsPlace) {
    const std::int64_t twoGigabytes = std::int64_t{2} << 30;
    tmp.write("A3_DICB", "");
    std::filesystem::resize_file(tmp.path("A3_DICB"), static_cast<std::uintmax_t>(twoGigabytes));  // sparse
    ASSERT_EQ(::mkfifo(tmp.path("B1_DICB").c_str(), 0600), 0);
    std::filesystem::create_directories(tmp.root() / "B1_donn");
    std::filesystem::create_symlink("B1_is", tmp.root() / "B1_is");
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"A2_DICO", cp("### Fichier introuvable : ") + tmp.path("A2_DICO") + again('A')},
        {"a3_dicb", cp("### Fichier illisible : ") + tmp.path("A3_DICB") +
                        cp(" (fichier endommagé, beaucoup trop grand : ") + std::to_string(twoGigabytes) +
                        " octets)"},
        {"B1_DICB", cp("### Fichier illisible : ") + tmp.path("B1_DICB") + " (ce n'est pas un fichier ordinaire)"},
        {"B1_donn", cp("### Fichier illisible : ") + tmp.path("B1_donn") + " (c'est un dossier)"},
        {"B1_is", cp("### Fichier illisible : ") + tmp.path("B1_is") + " (boucle de liens symboliques)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stopOf([&] { io::open(3, tmp.path(c.name), io::Status::Old); }), c.message);
        EXPECT_FALSE(io::is_open(3));
        // An optional input: only a missing one is the caller's to handle.
        if (std::string_view(c.name) == "A2_DICO") {
            EXPECT_FALSE(io::try_open(3, tmp.path(c.name), {io::Status::Old}));
        } else {
            EXPECT_EQ(stopOf([&] { io::try_open(3, tmp.path(c.name), {io::Status::Old}); }), c.message);
        }
    }
    // A FIFO would hold a read or a write for ever, whatever the status.
    EXPECT_EQ(stopOf([&] { io::open(3, tmp.path("B1_DICB")); }),
              cp("### Ouverture impossible du fichier ") + tmp.path("B1_DICB") +
                  " : ce n'est pas un fichier ordinaire");
}

TEST_F(DamagedInputs, ALastLineCutBeforeItsEndStopsTheStageWithTheFileNamed) {
    struct Case {
        const char* what;
        const char* bytes;
        bool openLastLine;
        bool stops;
    };
    const Case cases[] = {
        {"whole, CR LF", "    1   12 N a forme\r\n    2    3 N a autre\r\n", false, false},
        {"whole, LF", "    1   12 N a forme\n    2    3 N a autre\n", false, false},
        {"empty", "", false, false},
        {"cut inside its last line", "    1   12 N a forme\r\n    2    3 N", false, true},
        {"cut between CR and LF", "    1   12 N a forme\r\n    2    3 N a autre\r", false, true},
        {"a file that may end open (the key list)", "a 1 nom\r\n$", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tmp.write("A3_DICB", c.bytes);
        const std::string stop = stopOf([&] {
            readAll(tmp.path("A3_DICB"), io::OpenOptions{.status = io::Status::Old, .open_last_line = c.openLastLine});
        });
        io::close_all();
        if (c.stops) {
            EXPECT_EQ(stop, cp("### Fichier endommagé : ") + tmp.path("A3_DICB") +
                                cp(" (coupé : sa dernière ligne n'a pas de fin de ligne)") + again('A'));
        } else {
            EXPECT_EQ(stop, "");
        }
        // Files the stage opens otherwise (its trace, its report) are its
        // own to append to, whatever their last line.
        EXPECT_EQ(stopOf([&] { readAll(tmp.path("A3_DICB"), {io::Status::None}); }), "");
    }
}

// An input that its writer always writes a record into (a head, a count,
// a separator), found empty: the stop names it and the step to run again.
// Files that may be empty, and those no stage writes, open as before.
TEST_F(DamagedInputs, AnInputItsWriterNeverLeavesEmptyIsNamedWhenEmpty) {
    struct Case {
        const char* name;
        char step;  // 0: it opens
    };
    const Case cases[] = {
        {"A2_DICO", 'A'}, {"A2_num", 'A'}, {"A3_is", 'A'}, {"B1_donn", 'B'}, {"B1_dim", 'B'}, {"B2_donn.1", 'B'},
        {"C2_TUCE.121", 'C'}, {"c2_tuce.$doc_", 'C'},
        {"B1_tuce", 0}, {"D2_sccrm.121", 0}, {"C2_TUCI.121", 0}, {"Tvr_loc", 0}, {"B1_donn.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write(c.name, "");
        const std::string stop = stopOf([&] { readAll(tmp.path(c.name)); });
        io::close_all();
        if (c.step != 0) {
            EXPECT_EQ(stop, cp("### Fichier endommagé : ") + tmp.path(c.name) + " (vide)" + again(c.step));
            // An optional input too: it is there.
            EXPECT_EQ(stopOf([&] { io::try_open(3, tmp.path(c.name), {io::Status::Old}); }), stop);
            io::close_all();
        } else {
            EXPECT_EQ(stop, "");
        }
    }
}

}  // namespace
