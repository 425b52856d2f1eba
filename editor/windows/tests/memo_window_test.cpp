// The memo window: its files in the start folder, the starred words of the
// corpus kept in its list, entries added once, replaced, removed and
// inserted in blue.
#include "editor_testing.h"
#include "editor/windows/memo_window.h"
#include "tests/support/temp_folder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Memo {
    Memo() : avant(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
        e = std::make_unique<Editeur>();
        std::filesystem::current_path(avant);
        Form7 = findControl<TForm7>(e->window.get(), "Form7");
    }
    ~Memo() { e.reset(); }
    QListWidget* liste(const char* nom) const { return findControl<QListWidget>(Form7, nom); }
    QLineEdit* edit(const char* nom) const { return findControl<QLineEdit>(Form7, nom); }
    void clic(const char* nom) const { findControl<QPushButton>(Form7, nom)->click(); }

    tvr::testing::TempFolder dir;
    std::filesystem::path avant;
    std::unique_ptr<Editeur> e;
    TForm7* Form7 = nullptr;
};

TEST(MemoWindow, TheFilesAreMadeAndTheCorpusWordsKept) {
    Memo m;
    EXPECT_FALSE(std::filesystem::exists(m.dir.path("memo_autres")));
    m.dir.write("memo_motetoil", "*ancien\n");
    m.e->setTexte(QStringLiteral("**** *sexe_f *age_3\ntexte\n"));
    m.e->declencher("Afficherledictionnaire1");
    ASSERT_TRUE(m.Form7->isVisible());
    EXPECT_EQ(m.Form7->windowTitle(), QString::fromUtf8("Aide Mémoire"));
    EXPECT_EQ(findControl<QTabWidget>(m.Form7, "PageControl1")->currentIndex(), 2);
    for (const char* f : {"memo_autres", "memo_phraseetoil"}) EXPECT_EQ(m.dir.read(f), "") << f;
    // The variables, then the starred words, each once, after what was there.
    EXPECT_EQ(m.dir.read("memo_motetoil"), "*ancien\nage\nsexe\nage_3\nsexe_f\n");
    EXPECT_EQ(listTexts(m.liste("ComboBoxmotetoil")), (QStringList{"*ancien", "age", "age_3", "sexe", "sexe_f"}));
    saveScreenshot("redigel-memo.png", m.Form7);
    // Again with the window shown: nothing more.
    m.e->declencher("CroiserVariables1");
    EXPECT_EQ(m.dir.read("memo_motetoil"), "*ancien\nage\nsexe\nage_3\nsexe_f\n");
}

TEST(MemoWindow, EntriesAreAddedOnceReplacedRemovedAndInsertedInBlue) {
    Memo m;
    m.e->declencher("Afficherledictionnaire1");
    QLineEdit* edit = m.edit("edaut");
    QListWidget* liste = m.liste("ComboBox1");
    edit->setText(QString::fromUtf8("une note à garder"));
    m.clic("Ajouter");
    m.clic("Ajouter");
    edit->setText("autre");
    m.clic("Ajouter");
    EXPECT_EQ(m.dir.read("memo_autres"), "une note \xe0 garder\nautre\n");
    EXPECT_EQ(listTexts(liste), (QStringList{"autre", QString::fromUtf8("une note à garder")}));
    // An empty edit box adds nothing.
    m.clic("Button3");
    m.clic("Ajouter");
    EXPECT_EQ(liste->count(), 2);
    // A clicked entry changed and validated replaces the old one (CR LF rewrite).
    liste->setCurrentRow(0);
    emit liste->itemClicked(liste->item(0));
    EXPECT_EQ(edit->text(), "autre");
    edit->setText("autre chose");
    m.clic("Ajouter");
    EXPECT_EQ(m.dir.read("memo_autres"), "une note \xe0 garder\r\nautre chose\n");
    // Removing.
    liste->setCurrentRow(1);
    m.clic("supprimer");
    EXPECT_EQ(m.dir.read("memo_autres"), "autre chose\r\n");
    // Inserting at the caret, blue, then black again.
    m.e->setTexte(QStringLiteral("ab"));
    m.e->placer(1);
    liste->setCurrentRow(0);
    m.clic("inserer");
    EXPECT_EQ(m.e->texte()->toPlainText(), "aautre choseb");
    QTextCursor c(m.e->texte()->document());
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(m.e->texte()->textColor(), QColor(Qt::black));
}

// The lists are written in Windows-1252: an entry holding characters it
// lacks is said before anything is written, and kept in its box when the
// user says no; said yes, they are written as blanks, as told.
TEST(MemoWindow, CharactersTheListCannotKeepAreSaidBeforeSaving) {
    Memo m;
    m.e->declencher("Afficherledictionnaire1");
    QLineEdit* edit = m.edit("edaut");
    QListWidget* liste = m.liste("ComboBox1");
    edit->setFocus();
    // Typed as a user types, one key per character.
    for (const QChar c : QString::fromUtf8("Łódź note"))
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    m.e->dialogs.repondre(QMessageBox::No);
    m.clic("Ajouter");
    ASSERT_EQ(m.e->dialogs.messages().size(), 1);
    EXPECT_EQ(m.e->dialogs.messages()[0],
              QString::fromUtf8("La liste est écrite en Windows-1252, qui n'a pas ces caractères :\n« Ł », « ź »\n"
                                "Les enregistrer comme des blancs ?"));
    EXPECT_EQ(m.dir.read("memo_autres"), "");
    EXPECT_EQ(liste->count(), 0);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Łódź note"));
    // "Insérer" with the entry in its box: nothing inserted without it.
    m.e->setTexte(QStringLiteral("ab"));
    m.e->dialogs.repondre(QMessageBox::No);
    m.clic("inserer");
    EXPECT_EQ(m.e->texte()->toPlainText(), "ab");
    // Said yes: written as told.
    m.e->dialogs.repondre(QMessageBox::Yes);
    m.clic("Ajouter");
    EXPECT_EQ(m.dir.read("memo_autres"), " \xf3" "d  note\n");
    // Characters of Windows-1252 alone ask nothing.
    edit->setText(QString::fromUtf8("œuvre à 5 €"));
    m.clic("Ajouter");
    EXPECT_EQ(m.e->dialogs.messages().size(), 3);
    EXPECT_EQ(m.dir.read("memo_autres"), " \xf3" "d  note\n\x9cuvre \xe0 5 \x80\n");
}

}  // namespace
