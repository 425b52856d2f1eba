// Find and replace through the dialogs of the main window, on its text area.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "widgets/dialog_service.h"
#include "editor/windows/find_replace_dialog.h"
#include "editor/windows/main_window.h"
#include "editor/windows/session.h"
#include "widgets/testing/window_testing.h"

namespace {

// Drives find and replace on a main window's text area and compares the text, the selection and
// the messages with tables of expected results. Each case builds a fresh window, so no selection
// or option carries over; fill() sets the fields of a dialog and press() clicks its buttons, both
// without showing it, while other checks open a dialog through its action and type into it. The
// members are in a needed order: the scripted dialogs are in place before the session and window
// are built, and the window goes before the session it was given.
struct Editor {
    Editor() : session({}, QStringLiteral("/nonexistent")), window(session) {}
    QTextEdit* text() { return findControl<QTextEdit>(&window, "RichEdit1"); }
    FindReplaceDialog* dialog(const char* name) { return findControl<FindReplaceDialog>(&window, name); }
    QString selected() { return text()->textCursor().selectedText(); }
    int selectionStart() { return text()->textCursor().selectionStart(); }

    ScriptedDialogService dialogs;
    RedigelSession session;
    TMainForm window;
};

// by is null for the find dialog, where ReplaceText is left alone; an empty string would instead
// clear that field. Both boxes are set each time because WholeWord is ticked when the dialog
// starts.
void fill(FindReplaceDialog* d, const char* what, const char* by, bool wholeWord, bool matchCase) {
    findControl<QLineEdit>(d, "FindText")->setText(QString::fromUtf8(what));
    if (by) findControl<QLineEdit>(d, "ReplaceText")->setText(QString::fromUtf8(by));
    findControl<QCheckBox>(d, "WholeWord")->setChecked(wholeWord);
    findControl<QCheckBox>(d, "MatchCase")->setChecked(matchCase);
}

// Types a text, accented letters included, as key presses.
void type(QLineEdit* field, const char* text) {
    // Sends one key event per character with the text attached and no real key code, so é needs no
    // key of its own. The text is added at the field's cursor, not put in place of what is there.
    for (const QChar c : QString::fromUtf8(text))
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void press(FindReplaceDialog* d, const char* button) { findControl<QPushButton>(d, button)->click(); }

TEST(FindReplaceDialogs, OpenModelessWithWholeWordSet) {
    Editor e;
    findControl<QAction>(&e.window, "rechercher1")->trigger();
    FindReplaceDialog* find = e.dialog("FindDialog1");
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    EXPECT_TRUE(findControl<QCheckBox>(find, "WholeWord")->isChecked());
    EXPECT_FALSE(findControl<QCheckBox>(find, "MatchCase")->isChecked());
    findControl<QAction>(&e.window, "Remplacer1")->trigger();
    EXPECT_TRUE(e.dialog("ReplaceDialog1")->isVisible());
    EXPECT_EQ(e.dialog("ReplaceDialog1")->windowTitle(), QStringLiteral("Remplacer"));
}

TEST(FindReplaceDialogs, FindNext) {
    struct Case {
        const char* text;
        const char* what;
        bool wholeWord, matchCase;
        int caret;               // no selection: the search starts at the start anyway
        std::vector<int> found;  // the successive selections
    };
    // With whole words, corpus passes over corpuscule at 3 and is found at 20. Without, the first
    // hit is 3 although the caret is at 20, and the next search goes on from that selection. An
    // empty list goes straight to the press that must report no occurrence.
    const Case cases[] = {
        {"le corpuscule et le corpus", "corpus", true, false, 20, {20}},
        {"le corpuscule et le corpus", "corpus", false, false, 20, {3, 20}},
        {"Mot mot", "mot", false, false, 0, {0, 4}},
        {"Mot mot", "mot", false, true, 0, {4}},
        {"rien", "mot", false, false, 0, {}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.text()->setPlainText(QString::fromUtf8(c.text));
        QTextCursor caret = e.text()->textCursor();
        caret.setPosition(c.caret);
        e.text()->setTextCursor(caret);
        FindReplaceDialog* d = e.dialog("FindDialog1");
        fill(d, c.what, nullptr, c.wholeWord, c.matchCase);
        for (int at : c.found) {
            press(d, "FindNextButton");
            EXPECT_EQ(e.selectionStart(), at) << c.text << " / " << c.what;
            EXPECT_EQ(e.selected().size(), static_cast<int>(strlen(c.what)));
        }
        EXPECT_TRUE(e.dialogs.messages().isEmpty()) << c.text;
        // One more: there is no next occurrence, and the selection stays.
        const int before = e.selectionStart();
        // The search does not wrap: in "Mot mot", with the word at 4 selected, it ends in the
        // message instead of going back to 0.
        press(d, "FindNextButton");
        ASSERT_EQ(e.dialogs.messages().size(), 1) << c.text;
        EXPECT_EQ(e.dialogs.messages()[0], QStringLiteral("Il n'y a pas d'occurrence suivante"));
        EXPECT_EQ(e.dialogs.appels[0].titre, QString::fromUtf8("Boîte de message"));
        EXPECT_EQ(e.selectionStart(), before) << c.text;
    }
}

TEST(FindReplaceDialogs, ReplaceOneAndAll) {
    struct Case {
        const char* text;
        const char* what;
        const char* by;
        bool matchCase;
        std::vector<const char*> buttons;
        const char* result;
        const char* selected;
    };
    // Replace acts only on text spelt exactly as sought. Mot is found without regard to case and
    // just selected; a second press moves on, finds mot and replaces it. With matching case, Mot
    // is skipped and one press is enough. Replace all has no such limit: without matching case it
    // turns Mot into terme.
    const Case cases[] = {
        // Found without regard to case but written otherwise: selected, not replaced.
        {"Mot et mot", "mot", "terme", false, {"ReplaceButton"}, "Mot et mot", "Mot"},
        {"Mot et mot", "mot", "terme", false, {"ReplaceButton", "ReplaceButton"}, "Mot et terme", "terme"},
        {"Mot et mot", "mot", "terme", true, {"ReplaceButton"}, "Mot et terme", "terme"},
        // Replace all follows the options and never searches what it put in.
        {"a a", "a", "aa", true, {"ReplaceAllButton"}, "aa aa", "aa"},
        {"Mot mots mot", "mot", "terme", true, {"ReplaceAllButton"}, "Mot termes terme", "terme"},
        {"Mot mots", "mot", "terme", false, {"ReplaceAllButton"}, "terme termes", "terme"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.text()->setPlainText(QString::fromUtf8(c.text));
        FindReplaceDialog* d = e.dialog("ReplaceDialog1");
        fill(d, c.what, c.by, false, c.matchCase);
        for (const char* b : c.buttons) press(d, b);
        EXPECT_EQ(e.text()->toPlainText(), QString::fromUtf8(c.result)) << c.text;
        // After a replacement the selection is the text put in, the last one for replace all.
        EXPECT_EQ(e.selected(), QString::fromUtf8(c.selected)) << c.text;
    }
    // The dialog as it opens ("Mot entier seulement" ticked), driven by the
    // keys and the mouse: replace all cuts no word, accented ones included.
    const struct {
        const char* text;
        const char* what;
        const char* by;
        const char* result;
    } wordCases[] = {
        {"café, caf.", "caf", "XX", "café, XX."},
        {"été, ÉTÉ, Été", "té", "hiver", "été, ÉTÉ, Été"},
        {"un été, ÉTÉ, Été", "été", "hiver", "un hiver, hiver, hiver"},
    };
    // Letters with accents count as letters of a word: caf stays whole in café but is replaced
    // before the full stop, and té is not found inside été. Case is ignored for them too, so été
    // also matches ÉTÉ and Été.
    for (const auto& c : wordCases) {
        Editor w;
        w.text()->setPlainText(QString::fromUtf8(c.text));
        findControl<QAction>(&w.window, "Remplacer1")->trigger();
        FindReplaceDialog* r = w.dialog("ReplaceDialog1");
        ASSERT_TRUE(findControl<QCheckBox>(r, "WholeWord")->isChecked());
        type(findControl<QLineEdit>(r, "FindText"), c.what);
        type(findControl<QLineEdit>(r, "ReplaceText"), c.by);
        QTest::mouseClick(findControl<QPushButton>(r, "ReplaceAllButton"), Qt::LeftButton);
        EXPECT_EQ(w.text()->toPlainText(), QString::fromUtf8(c.result)) << c.text;
    }
    // Replace all is one change: one undo takes it back.
    Editor e;
    e.text()->setPlainText(QStringLiteral("x y x y x"));
    FindReplaceDialog* d = e.dialog("ReplaceDialog1");
    fill(d, "x", "zz", false, false);
    press(d, "ReplaceAllButton");
    EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("zz y zz y zz"));
    // setPlainText clears the undo history, so the three replacements are the only thing undo()
    // can take back.
    e.text()->undo();
    EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("x y x y x"));
}

TEST(FindReplaceDialogs, Screenshot) {
    Editor e;
    e.text()->setPlainText(QStringLiteral("**** *sexe_f *age_30\nUn corpus de texte."));
    e.window.resize(900, 500);
    e.window.show();
    findControl<QAction>(&e.window, "Remplacer1")->trigger();
    FindReplaceDialog* d = e.dialog("ReplaceDialog1");
    fill(d, "corpus", "texte", true, false);
    // Waits for the dialog to reach the screen, so that the picture is not taken before it can be
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    saveScreenshot("redigel_replace_dialog.png", d);
    findControl<QAction>(&e.window, "rechercher1")->trigger();
    FindReplaceDialog* f = e.dialog("FindDialog1");
    fill(f, "corpus", nullptr, true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    saveScreenshot("redigel_find_dialog.png", f);
}

}  // namespace
