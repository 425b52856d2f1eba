// Numbered streams on real files: the protocols the stages rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/cp1252.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

class Files : public testing::Test {
protected:
    // Units are numbers shared by the whole process, so one left open by a failed test would reach
    // the next. TearDown runs before tmp is destroyed, so the files are closed while their folder
    // object still exists.
    void TearDown() override { io::close_all(); }
    tvr::testing::TempFolder tmp;
};

TEST_F(Files, AppendKeepsEarlierLinesAndAddsOneLast) {
    tmp.write("trace", "$A1 un\r\n$A2 deux\r\n");
    io::open(84, tmp.path("trace"));
    std::string line;
    int n = 0;
    while (io::read_more(84, "(a)", line)) ++n;
    EXPECT_EQ(n, 2);
    // The loop ended by meeting the end of the file, so this step back crosses that end and not
    // the record $A2. The write then lands after the last line; a second backspace would make it
    // replace $A2.
    io::backspace(84);
    io::write(84, "(a)", "$A3 trois");
    io::endfile(84);
    io::close(84);
    EXPECT_EQ(tmp.read("trace"), "$A1 un\r\n$A2 deux\r\n$A3 trois\r\n");
}

TEST_F(Files, AppendAfterALastLineWithoutItsEnd) {
    tmp.write("f", "a\nb");
    io::open(1, tmp.path("f"));
    std::string line;
    while (io::read_more(1, "(a)", line)) {}
    EXPECT_EQ(line, "b");
    // Stepping back over the end leaves "b" in place, and the append first has to give it the line
    // end it lacked. The LF after "a" stays as it was: old line ends are not rewritten, while new
    // ones are CR LF.
    io::backspace(1);
    io::write(1, "(a)", "c");
    io::endfile(1);
    io::close(1);
    EXPECT_EQ(tmp.read("f"), "a\nb\r\nc\r\n");
}

TEST_F(Files, RewriteShorterHoldsExactlyTheNewLine) {
    tmp.write("par", "line 1\r\nline 2\r\nline 3\r\n");
    io::open(2, tmp.path("par"));
    io::write(2, "(a)", "new");
    io::endfile(2);
    io::close(2);
    EXPECT_EQ(tmp.read("par"), "new\r\n");
}

TEST_F(Files, ARecordWrittenCanBeTakenBack) {
    io::open(4, tmp.path("D1_UCE.a"));
    io::write(4, "(a)", "**** *uci 1");
    io::write(4, "(a)", "**** *uci 2");
    io::backspace(4);  // no unit followed the header: it goes
    io::endfile(4);
    // The endfile cut the file where the backspace had put it, after the first header. Writing may
    // go on from there, so this header takes the place of the second.
    io::write(4, "(a)", "**** *uci 3");
    io::close(4);
    EXPECT_EQ(tmp.read("D1_UCE.a"), "**** *uci 1\r\n**** *uci 3\r\n");
}

TEST_F(Files, AWriteMakesItsRecordTheLast) {
    tmp.write("f", "1\r\n2\r\n3\r\n");
    io::open(3, tmp.path("f"));
    std::string s;
    io::read(3, "(a)", s);
    // One record has been read, so the write falls on the second: "2" is replaced and "3" is
    // dropped, although nothing cut the file explicitly.
    io::write(3, "(a)", "x");
    io::close(3);
    EXPECT_EQ(tmp.read("f"), "1\r\nx\r\n");
}

// A file people write, opened as such: the records of the text it holds,
// whatever the editor that saved it; a file that is no such text is named
// with its line and left as it is.
TEST_F(Files, AFileWrittenByHandIsTakenAsTheCorpusIs) {
    struct Case {
        const char* what;
        std::string bytes;
        io::OpenOptions options;
        std::vector<std::string> records;  // the records read
        std::string fault;                 // the stop's words after the path, "" for none
    };
    // Expected words are in Windows-1252, where \xEA is one byte; the UTF-8 cases hold the same
    // letter as \xC3\xAA and must come out as this.
    const std::vector<std::string> two = {"chat 1", "\xEAtre 2"};
    // Literals are split after some \x escapes because a following "c" or "a" would be read as one
    // more hexadecimal digit. Bytes with a NUL inside are given a length, 10 or 14, since a string
    // built from the bare literal would stop at the first NUL.
    const Case cases[] = {
        {"Windows-1252, CR LF", "chat 1\r\n\xEAtre 2\r\n", io::kWordsByHand, two, ""},
        {"LF, no line end at the end", "chat 1\n\xEAtre 2", io::kWordsByHand, two, ""},
        {"UTF-8", "chat 1\n\xC3\xAAtre 2\n", io::kWordsByHand, two, ""},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "chat 1\r\n\xC3\xAAtre 2\r\n", io::kWordsByHand, two, ""},
        {"CR CR LF", "chat 1\r\r\n\xEAtre 2\r\r\n", io::kWordsByHand, two, ""},
        {"empty lines at the end", "chat 1\r\n\xEAtre 2\r\n\r\n\n", io::kWordsByHand, two, ""},
        {"an empty line inside stays", "chat 1\n\n\xEAtre 2\n", io::kWordsByHand, {"chat 1", "", "\xEAtre 2"}, ""},
        // A plan or a control file: its paths are the file system's bytes.
        {"a byte-order mark before a path", "\xEF\xBB\xBF/home/\xC3\xA9t\xC3\xA9/\r\n", io::kWrittenByHand,
         {"/home/\xC3\xA9t\xC3\xA9/"}, ""},
        {"UTF-16", std::string("\xFF\xFE" "c\0h\0\r\0\n\0", 10), io::kWordsByHand, {},
         "ligne 1 : texte en UTF-16 ; enregistrez-le en UTF-8 ou en Windows-1252"},
        {"a NUL byte on line 2", std::string("chat 1\r\nch\0t\r\n", 14), io::kWordsByHand, {},
         "ligne 2 : octet nul, ce n'est pas un texte ; enregistrez-le en UTF-8 ou en Windows-1252"},
        {"CR alone", "chat 1\r\xEAtre 2\r", io::kWordsByHand, {},
         "ligne 1 : fins de ligne faites d'un retour chariot (CR) seul ; enregistrez-le avec des fins de "
         "ligne ordinaires (CR LF ou LF)"},
        // The files the stages write are read as they lie.
        {"a stage's own file", "\xEF\xBB\xBF" "a\r\n\r\n", io::OpenOptions{.status = io::Status::Old},
         {"\xEF\xBB\xBF" "a", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tmp.write("table", c.bytes);
        std::string stop;
        std::vector<std::string> records;
        // Opening and reading are both inside the try, so the test does not depend on which of
        // them raises the stop. An empty stop afterwards means that the file was accepted.
        try {
            io::open(14, tmp.path("table"), c.options);
            std::string line;
            while (io::read_more(14, "(a)", line)) records.push_back(line);
            io::close(14);
        } catch (const StageStop& s) {
            stop = s.message();
        }
        if (c.fault.empty()) {
            EXPECT_EQ(stop, "");
            EXPECT_EQ(records, c.records);
        } else {
            // Stop messages are held in Windows-1252 while this source is in UTF-8, so the
            // expected text is converted before the comparison.
            EXPECT_EQ(stop, cp1252::from_utf8("### Fichier illisible : " + tmp.path("table") + " (" + c.fault + ")"));
        }
        // This holds for accepted and refused files alike: converting the text on reading must not
        // write the result back.
        EXPECT_EQ(tmp.read("table"), c.bytes);
    }
}

TEST_F(Files, CrLfAndLfBothEndARecord) {
    tmp.write("f", "ab\r\ncd\nef");
    // A last line without its end is read where the file may end so.
    io::open(1, tmp.path("f"), io::OpenOptions{.status = io::Status::Old, .open_last_line = true});
    std::string a, b, c;
    io::read(1, "(a)", a);
    io::read(1, "(a)", b);
    io::read(1, "(a)", c);
    EXPECT_EQ(a + "|" + b + "|" + c, "ab|cd|ef");
    EXPECT_EQ(io::try_read(1, "(a)", a), io::Rd::End);
}

TEST_F(Files, BackspaceRewindAndReversionAcrossRecords) {
    io::open(1, tmp.path("nums"));
    std::vector<int> v(45);
    // The values run from -500 to 1128 (44 * 37 - 500), so each fits its five columns and reads
    // back unchanged.
    for (int i = 0; i < 45; ++i) v[static_cast<std::size_t>(i)] = i * 37 - 500;
    io::write(1, "(20I5)", v);
    io::write(1, "(a)", "end");
    io::rewind(1);
    std::vector<int> back(45);
    // At twenty numbers a record, 45 values fill records of 20, 20 and 5; the read must cross them
    // and stop just before "end".
    io::read(1, "(20I5)", back);  // three records
    EXPECT_EQ(back, v);
    std::string s;
    io::read(1, "(a)", s);
    EXPECT_EQ(s, "end");
    io::backspace(1);
    // The first step back crosses "end", the second the short third record. That record holds
    // v[40] to v[44], so last[4] is compared with v[44].
    io::backspace(1);
    std::vector<int> last(5);
    io::read(1, "(20I5)", last);
    EXPECT_EQ(last[4], v[44]);
    io::close(1);
}

TEST_F(Files, SlashesConsumeRecordsOnInput) {
    tmp.write("head", "           3           7\r\nkeys\r\n0 0 0\r\n   12\r\n");
    io::open(5, tmp.path("head"));
    int a = 0, b = 0, c = 0;
    // Both numbers come from the first record. The first slash moves on to "keys" and the second
    // to "0 0 0", which the end of the read then leaves behind, so the next read starts at 12.
    io::read(5, "(2i12//)", a, b);
    io::read(5, "(i5)", c);
    EXPECT_EQ(a + b + c, 3 + 7 + 12);
}

TEST_F(Files, EndAndBadBranchesPerRead) {
    tmp.write("nums", "   1\r\n  x2\r\n");
    io::open(7, tmp.path("nums"));
    int n = 0;
    EXPECT_EQ(io::try_read(7, "(i4)", n), io::Rd::Ok);
    // A bad record is still consumed: the next read finds the end of the file, not "x2" again.
    EXPECT_EQ(io::try_read(7, "(i4)", n), io::Rd::Bad);
    EXPECT_EQ(io::try_read(7, "(i4)", n), io::Rd::End);
    // Reading again at the end gives the end again, here as a false result that stops a loop.
    EXPECT_FALSE(io::read_more(7, "(i4)", n));
    io::rewind(7);
    io::read(7, "(i4)", n);
    try {
        io::read(7, "(i4)", n);
        FAIL();
    } catch (const StageStop& s) {
        // The message must help the user find the fault: it starts with the "### " mark, names the
        // file and quotes the record that could not be read.
        EXPECT_EQ(s.message().rfind("### ", 0), 0u);
        EXPECT_NE(s.message().find(tmp.path("nums")), std::string::npos) << s.message();
        EXPECT_NE(s.message().find("x2"), std::string::npos);
    }
    io::rewind(7);
    io::read(7, "(i4)", n);
    EXPECT_THROW(io::read_more(7, "(i4)", n), StageStop);  // a bad record is no end branch
    io::rewind(7);
    io::read(7, "(i4)", n);
    // This time the bad record is passed without a stop, so the read below meets the end and must
    // give the end-of-file message, not the one for a bad value.
    EXPECT_EQ(io::try_read(7, "(i4)", n), io::Rd::Bad);
    try {
        io::read(7, "(i4)", n);
        FAIL();
    } catch (const StageStop& s) {
        EXPECT_NE(s.message().find("### Fin de fichier"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(tmp.path("nums")), std::string::npos);
    }
}

TEST_F(Files, EndInTheMiddleOfAReadIsTheEnd) {
    tmp.write("short", "    1    2\r\n");
    io::open(1, tmp.path("short"));
    std::vector<int> v(30);
    // Thirty values need two records of this layout. The first is short, but its missing columns
    // count as blanks and are no error; the second does not exist, so the result is End and not
    // Bad.
    EXPECT_EQ(io::try_read(1, "(20I5)", v), io::Rd::End);
}

TEST_F(Files, OpenStatuses) {
    try {
        io::open(1, tmp.path("missing"), io::Status::Old);
        FAIL();
    } catch (const StageStop& s) {
        EXPECT_NE(s.message().find(tmp.path("missing")), std::string::npos);
        EXPECT_EQ(s.message().rfind("### ", 0), 0u);
    }
    // A failed open must leave the unit free, otherwise later calls would take it for a connected
    // one.
    EXPECT_FALSE(io::is_open(1));
    // For the same missing file, try_open answers false where open raises a stop.
    EXPECT_FALSE(io::try_open(1, tmp.path("missing"), {io::Status::Old}));

    // The status may also be given as a word, in either case. NEW demands that the file does not
    // exist yet, so the second open of the same name must stop.
    io::open(20, tmp.path("bidon"), "NEW");
    io::close(20);
    EXPECT_TRUE(tmp.exists("bidon"));
    EXPECT_THROW(io::open(20, tmp.path("bidon"), "new"), StageStop);
    io::close(20, true);
    EXPECT_TRUE(tmp.exists("bidon"));  // the failed open left nothing open to delete
    io::open(20, tmp.path("bidon"), "OLD");
    // The true argument deletes the file on closing; the plain close above kept it.
    io::close(20, true);
    EXPECT_FALSE(tmp.exists("bidon"));

    // An empty marker: open a missing file by name and close it at once.
    io::open(7, tmp.path("A1$"));
    io::close(7);
    EXPECT_EQ(tmp.read("A1$"), "");

    // A missing file may be created, but not the missing folder "sub" above it; and a folder
    // cannot itself be opened as a file.
    EXPECT_THROW(io::open(1, tmp.path("sub/none"), io::Status::None), StageStop);
    EXPECT_THROW(io::open(1, tmp.root().string()), StageStop);
}

// A file that can only be read is opened for reading; a write to it then
// fails for the reason the system gave, not for the descriptor's mode.
TEST_F(Files, AWriteToAFileOpenedReadOnlyGivesTheSystemsReason) {
    // Mode 0444 forbids writing to the file, and 0755 on the folder lets another user reach it
    // without being able to create anything there.
    tmp.write("lu", "ligne\r\n");
    ::chmod(tmp.path("lu").c_str(), 0444);
    ::chmod(tmp.root().c_str(), 0755);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The child gives up root for good, which the test process itself could not undo. Its
    // expectations would not reach the parent, so it only sends the message through the pipe, and
    // it leaves by _exit to skip the test framework's own ending.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may write anything: the refusal needs an ordinary user.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(1);
        std::string said = "(no stop)";
        try {
            io::open(1, tmp.path("lu"), io::Status::Old);
            std::string line;
            io::read(1, "(a)", line);
            io::write(1, "(a)", "autre");
            // Writes are buffered, so the refusal may appear only on closing; the close therefore
            // belongs inside the try as well.
            io::close(1);
        } catch (const StageStop& s) {
            said = s.message();
        }
        [[maybe_unused]] const auto n = ::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char block[512];
    // The loop ends when no writer is left on the pipe. That is why the parent closed its own copy
    // of the write end first: with it open, read would wait for ever.
    for (ssize_t n; (n = ::read(pipe[0], block, sizeof block)) > 0;) said.append(block, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // In French, as the windows give it.
    EXPECT_NE(said.find(tmp.path("lu") + " : acc\xE8s refus\xE9"), std::string::npos) << said;
    EXPECT_EQ(said.rfind("### ", 0), 0u) << said;
}

TEST_F(Files, NamesIgnoreCase) {
    tmp.write("A3_DICB", "   1   5 a mot\r\n");
    EXPECT_TRUE(io::exists(tmp.path("A3_dicb")));
    io::open(3, tmp.path("A3_dicb"), io::Status::Old);
    int a = 0, b = 0;
    io::read(3, "(2i4)", a, b);
    EXPECT_EQ(b, 5);
    io::rewind(3);
    // After the rewind this becomes the only record. It must go into A3_DICB, the name already on
    // disk, and not create a second file spelled as in the call.
    io::write(3, "(a)", "new");
    io::close(3);
    EXPECT_EQ(tmp.count(), 1);
    EXPECT_EQ(tmp.read("A3_DICB"), "new\r\n");
}

TEST_F(Files, ScratchFilesHaveNoNameAndVanish) {
    // Scratch files are sent to the test's own folder, so that a file with a visible name would
    // show in the count below, even while the unit is open.
    setenv("TMPDIR", tmp.root().c_str(), 1);
    io::open_scratch(11);
    io::write(11, "(a)", "fragment");
    EXPECT_EQ(tmp.count(), 0);
    io::rewind(11);
    std::string s;
    io::read(11, "(a)", s);
    EXPECT_EQ(s, "fragment");
    io::close(11);
    // The same kind of unit can be asked for by status word with an empty name, and asking for
    // deletion on close is accepted although there is no name to delete.
    io::open(12, "", "SCRATCH");
    io::close(12, true);
    EXPECT_EQ(tmp.count(), 0);
    unsetenv("TMPDIR");
}

TEST_F(Files, UnformattedRecords) {
    io::open_unformatted(9, tmp.path("work1.luce"));
    io::Text word(8, "maison");
    std::vector<int> codes = {1, 2, 3};
    // The items of one call form one record, so the file holds two: the mixed one and the single
    // 7. They must be read back with the same types and sizes, hence the vector of three and the
    // eight-character text.
    io::write_bin(9, 42, 2.5f, word, codes);
    io::write_bin(9, 7);
    io::rewind(9);
    int n = 0;
    float f = 0;
    io::Text w(8);
    std::vector<int> c(3);
    io::read_bin(9, n, f, w, c);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(w, "maison");
    EXPECT_EQ(c, codes);
    int a = 0, b = 0;
    // Asking for more than a record holds is Bad, not End, and the record is consumed all the
    // same; the next read therefore meets the end.
    EXPECT_EQ(io::try_read_bin(9, a, b), io::Rd::Bad);  // the record holds one number
    EXPECT_EQ(io::try_read_bin(9, a), io::Rd::End);
    io::backspace(9);
    // The first step back crosses the end of the file, the second the record holding 7.
    io::backspace(9);
    io::read_bin(9, a);
    EXPECT_EQ(a, 7);
    EXPECT_FALSE(io::read_bin_more(9, a));
    EXPECT_THROW(io::read_bin(9, a), StageStop);
    io::close(9, true);
    EXPECT_FALSE(tmp.exists("work1.luce"));
}

TEST_F(Files, DirectAccessRecords) {
    io::open_direct(30, tmp.path("B_fr"), 12);
    // Record 3 is written before 1 and 2 exist, so the gap must be filled. The layout takes 4 + 8
    // = 12 columns, exactly the record length.
    io::write_direct(30, 3, "(i4,i8)", 12, 0);
    io::write_direct(30, 1, "(i4,i8)", 5, 3);
    int a = -1, b = -1;
    io::read_direct(30, 1, "(i4,i8)", a, b);
    EXPECT_EQ(a * 100 + b, 503);
    io::read_direct(30, 2, "(i4,i8)", a, b);  // between: blanks, read as zeros
    EXPECT_EQ(a + b, 0);
    // With direct access a record past the last one is a bad request, not an end of file, since
    // there is no sequence to run out of.
    EXPECT_EQ(io::try_read_direct(30, 4, "(i4,i8)", a, b), io::Rd::Bad);
    EXPECT_THROW(io::read_direct(30, 9, "(i4,i8)", a, b), StageStop);
    // The layout needs 4 + 9 = 13 columns for a record of 12. That is a mistake in the calling
    // code, so it raises a logic_error and not a stop meant for the user.
    EXPECT_THROW(io::write_direct(30, 1, "(i4,i9)", 1, 2), std::logic_error);
    io::close(30);
    // Records come out in number order, whatever the order of writing. Each is followed by CR LF
    // beyond its 12 columns, so it takes 14 bytes on disk.
    EXPECT_EQ(tmp.read("B_fr"), "   5       3\r\n            \r\n  12       0\r\n");

    io::open_direct(31, tmp.path("B_stc.a"), 256);
    io::Text seg(256, "un segment");
    io::write_direct(31, 1, "(a)", seg);
    io::Text back(256);
    io::read_direct(31, 1, "(a)", back);
    EXPECT_EQ(back, seg);
}

// A unit writes the file of its own name, never through it: a symbolic
// link in its place is replaced by a file (what it held copied first when
// the unit goes on from it), and another name of a hard-linked file keeps
// its bytes, whatever the kind of write. Only read, a link stays a link.
TEST_F(Files, AWriteNeverGoesThroughALinkOrToAnotherName) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool hard;
        // The lambdas capture nothing, so they convert to plain function pointers; everything they
        // need comes through the path.
        void (*use)(const std::string& path);
        const char* expected;  // the name's bytes afterwards
    };
    // "dehors" is six characters and a line end, which is also one direct-access record of length
    // 6. Writing record 2 therefore extends the old text, and writing record 1 replaces it.
    const Case cases[] = {
        {"a link, replaced", false, [](const std::string& p) { io::open(1, p, io::Status::Replace); io::write(1, "(a)", "neuf"); io::close(1); }, "neuf\r\n"},
        {"a hard link, replaced", true, [](const std::string& p) { io::open(1, p, io::Status::Replace); io::write(1, "(a)", "neuf"); io::close(1); }, "neuf\r\n"},
        {"a link, appended to", false, [](const std::string& p) {
             io::open(94, p);
             std::string line;
             while (io::read_more(94, "(a)", line)) {}
             io::write(94, "(a)", "neuf");
             io::endfile(94);
             io::close(94);
         }, "dehors\r\nneuf\r\n"},
        {"a hard link, appended to", true, [](const std::string& p) {
             io::open(94, p);
             std::string line;
             while (io::read_more(94, "(a)", line)) {}
             io::write(94, "(a)", "neuf");
             io::close(94);
         }, "dehors\r\nneuf\r\n"},
        {"a link, direct access", false, [](const std::string& p) { io::open_direct(30, p, 6); io::write_direct(30, 2, "(a)", "neuf  "); io::close(30); }, "dehors\r\nneuf  \r\n"},
        {"a hard link, direct access", true, [](const std::string& p) { io::open_direct(30, p, 6); io::write_direct(30, 1, "(a)", "neuf  "); io::close(30); }, "neuf  \r\n"},
        {"a hard link, cut", true, [](const std::string& p) { io::open(3, p, io::Status::Old); io::endfile(3); io::close(3); }, ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string outside = tmp.write("dehors/f" + std::to_string(k), "dehors\r\n");
        // Each case gets its own pair of files, numbered by k, so one case cannot change what
        // another finds.
        const fs::path name = tmp.root() / "analyse" / ("r" + std::to_string(k++));
        fs::create_directories(name.parent_path());
        if (c.hard)
            fs::create_hard_link(outside, name);
        else
            fs::create_symlink(outside, name);
        c.use(name.string());
        EXPECT_FALSE(fs::is_symlink(name));
        // A count of one shows that the name now has a file of its own, no longer shared with the
        // one in "dehors".
        EXPECT_EQ(fs::hard_link_count(name), 1u);
        EXPECT_EQ(tmp.read(fs::relative(name, tmp.root()).string()), c.expected);
        EXPECT_EQ(tmp.read(fs::relative(outside, tmp.root()).string()), "dehors\r\n");
    }
    // A link that leads nowhere is not followed to make its target.
    fs::create_symlink(tmp.root() / "dehors" / "absent", tmp.root() / "analyse" / "vers rien");
    // The default status creates a missing file. Here it must create it under the link's own name,
    // and leave the absent target absent.
    io::open(1, (tmp.root() / "analyse" / "vers rien").string());
    io::write(1, "(a)", "neuf");
    io::close(1);
    EXPECT_FALSE(fs::exists(tmp.root() / "dehors" / "absent"));
    EXPECT_EQ(tmp.read("analyse/vers rien"), "neuf\r\n");
    // Read only, a link is left as it is.
    const std::string outside = tmp.write("dehors/lu", "dehors\r\n");
    fs::create_symlink(outside, tmp.root() / "analyse" / "lu");
    io::open(3, (tmp.root() / "analyse" / "lu").string(), io::Status::Old);
    std::string line;
    io::read(3, "(a)", line);
    io::close(3);
    EXPECT_EQ(line, "dehors");
    EXPECT_TRUE(fs::is_symlink(tmp.root() / "analyse" / "lu"));
    // Putting a new file in place of a link must leave no working file behind; names starting with
    // a dot are taken as such leftovers.
    for (const auto& e : fs::directory_iterator(tmp.root() / "analyse"))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file left: " << e.path();
}

TEST_F(Files, BatchModeSendsTheConsoleToAFileInUtf8) {
    // The 200 old characters are longer than the new output, so any that survived the redirection
    // would show at the end.
    tmp.write("output_from_tavelor", std::string(200, 'z'));
    io::redirect_console(tmp.path("output_from_tavelor"));
    // The text is four wide, so "mot" brings its own blank before the next word; the first blank
    // of the line comes from 1X.
    io::write(6, "(1X,A,'éliminé')", io::Text(4, "mot"));
    io::set_list_style(io::ListStyle::Columns12);
    // The byte \xe9 is Windows-1252 and must reach the file as UTF-8. The number is set at the
    // right of twelve columns, after eleven blanks.
    io::write_list(6, std::string("caf\xe9 :"), 3);
    io::close(6);
    EXPECT_EQ(tmp.read("output_from_tavelor"), " mot éliminé\r\n café :           3\r\n");
}

// A line per write() call made a stage that writes a screen line per unit
// spend most of its time in the kernel: the console is buffered like a file.
TEST_F(Files, TheConsoleIsBufferedUntilAFlushOrItsClose) {
    io::redirect_console(tmp.path("output_from_tavelor"));
    for (int i = 0; i < 1000; ++i) io::write(6, "(a)", "proc. BSORT");
    EXPECT_EQ(tmp.read("output_from_tavelor"), "");
    io::flush(6);
    // Each line is 11 characters plus CR LF, so 13 bytes; none of the 13,000 may reach the file
    // before the flush.
    EXPECT_EQ(tmp.read("output_from_tavelor").size(), 1000u * 13);
    io::write(6, "(a)", "fin");
    io::close(6);
    // The last line adds 3 + 2 = 5 bytes, and closing alone must be enough to write them.
    EXPECT_EQ(tmp.read("output_from_tavelor").size(), 1000u * 13 + 5);
}

TEST_F(Files, WritingAnUnopenedUnitIsAProgrammingError) {
    EXPECT_THROW(io::write(55, "(a)", "x"), std::logic_error);
    // Unit 6 is the console, so it cannot be opened on a file this way; redirect_console is the
    // call for that.
    EXPECT_THROW(io::open(6, tmp.path("x")), std::logic_error);
}

TEST(DatesAndTimes, AsTheStagesWriteThem) {
    EXPECT_EQ(io::date_text({13, 12, 2026}), "13/12/26");
    // Only the last two digits of the year are kept, and short numbers are filled with blanks in
    // dates but with zeros in times.
    EXPECT_EQ(io::date_text({5, 1, 2005}), " 5/ 1/ 5");
    EXPECT_EQ(io::time_text({9, 5, 3}), "09:05:03");
    EXPECT_EQ(io::seconds_of_day({1, 2, 3}), 3723);
    // A second time smaller than the first means that midnight passed: 100 + 86400 - 86000 = 500.
    EXPECT_EQ(io::elapsed_seconds(86000, 100), 500);
    EXPECT_EQ(io::elapsed_seconds(100, 160), 60);
    io::set_fixed_now(io::DateTime{{1, 2, 2003}, {4, 5, 6}});
    EXPECT_EQ(io::date_text(io::today()), " 1/ 2/ 3");
    // The fixed time is shared by the whole process, so it is cleared before other tests ask for
    // the date.
    io::set_fixed_now(std::nullopt);
}

}  // namespace

namespace {

TEST(Keyboard, ReadsLinesAndConvertsUtf8) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // Descriptor 0 is replaced by the pipe for the length of the test, and this copy is kept to
    // restore it.
    int saved = ::dup(0);
    ::dup2(pipe_fds[0], 0);
    ::close(pipe_fds[0]);
    std::string input = "mon plan\n\xc3\xa9t\xc3\xa9\r\n";
    // All the input fits in the pipe, so it can be written before anyone reads. Closing the write
    // end afterwards is what lets the third read see an end instead of waiting.
    ASSERT_EQ(::write(pipe_fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(pipe_fds[1]);
    io::Text answer(60);
    std::string second;
    io::read(io::Terminal, "(a)", answer);
    io::read(io::Terminal, "(a)", second);
    int n = 0;
    io::Rd end = io::try_read(io::Terminal, "(i4)", n);
    ::dup2(saved, 0);
    ::close(saved);
    // The results are checked only once the real input is back, and the 60-character text equals
    // the shorter word despite its width.
    EXPECT_EQ(answer, "mon plan");
    EXPECT_EQ(second, "\xe9t\xe9");
    EXPECT_EQ(end, io::Rd::End);
}

}  // namespace
