// The mode a file name gives the text area, the caption and the caret text.
#include <gtest/gtest.h>

#include "editor/core/file_modes.h"

namespace redigel {
namespace {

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

TEST(FileModes, CaptionAndCaretTexts) {
    EXPECT_EQ(captionFor("Sans Titre.txt", "Redigel"), "Sans Titre.txt - Redigel");
    EXPECT_EQ(captionFor("/home/a/Analyses Tavelor/corpus.txt", "Redigel"), "corpus.txt - Redigel");
    EXPECT_EQ(caretPanelText(2, 0), "  3 : 0");
    EXPECT_EQ(caretPanelText(11, 104), "  12 : 104");
}

}  // namespace
}  // namespace redigel
