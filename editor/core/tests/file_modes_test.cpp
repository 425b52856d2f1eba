// The mode a file name gives the text area, the caption and the caret text.
#include <gtest/gtest.h>

#include "editor/core/file_modes.h"

namespace redigel {
namespace {

// The extension runs from the last dot of the file name. One that holds ".txt" in any letter case
// gives Plain, another one gives Rich, and a name without one keeps the mode it had.
// "notes.txt.bak" is judged on ".bak" alone and becomes Rich.
TEST(FileModes, ExtensionRule) {
    struct Case {
        const char* name;
        TextMode before;
        TextMode after;
    };
    const Case cases[] = {
        {"/c/corpus.txt", TextMode::Rich, TextMode::Plain},
        {"/c/CORPUS.TXT", TextMode::Rich, TextMode::Plain},
        {"/c/corpus.Txt", TextMode::Plain, TextMode::Rich},
        {"/c/resume.rtf", TextMode::Plain, TextMode::Rich},
        {"/c/a.doc", TextMode::Plain, TextMode::Rich},
        {"/c/notes.txt.bak", TextMode::Plain, TextMode::Rich},
        {"/c/notes.bak.txt", TextMode::Rich, TextMode::Plain},
        {"/c/a.txtx", TextMode::Rich, TextMode::Plain},  // the part holds ".txt"
        {"/c/&&_0/rapport", TextMode::Rich, TextMode::Rich},
        {"/c/&&_0/rapport", TextMode::Plain, TextMode::Plain},
        {"/c/v1.0/rapport", TextMode::Plain, TextMode::Plain},  // a dot in a folder does not count
        {"Sans Titre.txt", TextMode::Rich, TextMode::Plain},
    };
    for (const Case& c : cases) EXPECT_EQ(applyExtensionRule(c.name, c.before), c.after) << c.name;
}

// Saving is less strict than the extension rule: a plain document named "corpus.csv" stays Plain
// here, where applyExtensionRule would turn it Rich. The mode changes only in the rows where a
// plain text gets an RTF name or a rich one gets a TXT name.
TEST(FileModes, ADocumentKeepsItsFormWhateverItsName) {
    struct Case {
        const char* name;
        TextMode current;
        TextMode saved;
    };
    const Case cases[] = {
        {"/c/corpus.Txt", TextMode::Plain, TextMode::Plain},
        {"/c/corpus.csv", TextMode::Plain, TextMode::Plain},
        {"/c/corpus", TextMode::Plain, TextMode::Plain},
        {"/c/v1.0/corpus", TextMode::Plain, TextMode::Plain},
        {"/c/resume.doc", TextMode::Rich, TextMode::Rich},
        {"/c/resume.RTF", TextMode::Plain, TextMode::Rich},
        {"/c/resume.txt", TextMode::Rich, TextMode::Plain},
        {"/c/resume.TxT", TextMode::Rich, TextMode::Plain},
    };
    for (const Case& c : cases) EXPECT_EQ(modeForSaving(c.name, c.current), c.saved) << c.name;
    // With true the text opens as Rich unless the name says TXT, even when the name has no
    // extension; with false it opens as Plain, even under an RTF name.
    EXPECT_EQ(modeForOpening("/c/a.doc", true), TextMode::Rich);
    EXPECT_EQ(modeForOpening("/c/a", true), TextMode::Rich);
    EXPECT_EQ(modeForOpening("/c/a.txt", true), TextMode::Plain);  // the name says plain text
    EXPECT_EQ(modeForOpening("/c/a.rtf", false), TextMode::Plain);
}

TEST(FileModes, CaptionAndCaretTexts) {
    // The caption drops the folders and keeps what follows the last slash.
    EXPECT_EQ(captionFor("Sans Titre.txt", "Redigel"), "Sans Titre.txt - Redigel");
    EXPECT_EQ(captionFor("/home/a/Analyses Tavelor/corpus.txt", "Redigel"), "corpus.txt - Redigel");
    // The line is counted from 0 and shown from 1, while the column is shown as given: (2, 0)
    // reads "3 : 0" after two leading spaces.
    EXPECT_EQ(caretPanelText(2, 0), "  3 : 0");
    EXPECT_EQ(caretPanelText(11, 104), "  12 : 104");
}

}  // namespace
}  // namespace redigel
