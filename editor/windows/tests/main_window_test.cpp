// The editor's main window: its command line, its files in plain and rich
// mode, the edit menu and the status bar, the formatting commands, the
// ruler and the wheel.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStatusTipEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "widgets/dialog_service.h"
#include "widgets/testing/file_dialog_typing.h"
#include "editor_testing.h"
#include "editor/windows/main_window.h"
#include "platform/rtf.h"
#include "editor/windows/ruler.h"
#include "editor/windows/session.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

namespace {

// The editor of the window tests, with this file's names for its commands
// and a few more.
struct Editor : Editeur {
    explicit Editor(std::vector<std::string> args = {}) : Editeur(std::move(args)) {}

    QTextEdit* text() const { return texte(); }
    QString panel(const char* name) const { return findControl<QLabel>(window.get(), name)->text(); }
    void trigger(const char* name) const { declencher(name); }
    void focusText() const { focus(); }
    void caretAt(int block, int column) const {
        QTextCursor c(text()->document()->findBlockByNumber(block));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        text()->setTextCursor(c);
    }
    // Opens a file through "Ouvrir...".
    void open(const std::string& path) {
        dialogs.choisirFichier(QString::fromStdString(path));
        trigger("FileOpen");
    }
};

TEST(MainWindow, CommandLineFormsAreHandledOnceAtTheFirstFocus) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.path("mon corpus.txt");
    dir.write("mon corpus.txt", "**** *a_1\r\ntexte\r\n");
    const std::string tube = dir.path("tube.txt");
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const std::string refusTube = "Le fichier « " + tube + " » ne peut pas être lu : ce n'est pas un fichier ordinaire.";
    struct Case {
        std::vector<std::string> args;
        const char* caption;
        const char* text;
        const char* message;  // shown once, or none
    };
    const Case cases[] = {
        {{}, "Sans Titre.txt - Redigel", "", nullptr},
        {{corpus}, "mon corpus.txt - Redigel", "**** *a_1\ntexte\n", nullptr},
        // The check's box (no error) is answered "&Redigel": no message.
        {{corpus, "*"}, "mon corpus.txt - Redigel", "**** *a_1\ntexte\n", nullptr},
        {{corpus, "x"}, "mon corpus.txt - Redigel", "**** *a_1\ntexte\n", nullptr},
        {{dir.path("absent.txt"), "*"}, "Sans Titre.txt - Redigel", "", nullptr},
        {{"R", dir.path("plan.pl"), "121"}, "Sans Titre.txt - Redigel", "", "Erreur d'ouverture du plan "},
        // A report that does not exist: nothing is shown.
        {{dir.path("x&rapconv.tvr"), "121"}, "Sans Titre.txt - Redigel", "", nullptr},
        // A named pipe is no text: refused at once, never waited on.
        {{tube}, "Sans Titre.txt - Redigel", "", refusTube.c_str()},
        {{tube, "*"}, "Sans Titre.txt - Redigel", "", refusTube.c_str()},
    };
    for (const Case& c : cases) {
        Editor e(c.args);
        const std::string where = c.args.empty() ? "(none)" : c.args.back();
        bool box = false;
        if (c.args.size() == 2 && c.args[1] == "*" && std::filesystem::is_regular_file(c.args[0])) {
            quandModal([&box](QWidget* w) {
                box = w->objectName() == "Form4";
                findControl<QPushButton>(w, "BitBtn2")->click();
            });
        }
        e.focusText();
        e.focusText();  // the second focus does nothing
        EXPECT_EQ(e.window->windowTitle(), QString::fromUtf8(c.caption)) << where;
        EXPECT_EQ(e.text()->toPlainText(), QString::fromUtf8(c.text)) << where;
        EXPECT_FALSE(e.text()->document()->isModified()) << where;
        EXPECT_EQ(e.text()->textCursor().position(), 0) << where;
        EXPECT_EQ(e.panel("Panel3"), QString()) << where;
        EXPECT_EQ(box, c.args.size() == 2 && c.args[1] == "*" && c.args[0] == corpus) << where;
        if (c.message) {
            ASSERT_EQ(e.dialogs.messages().size(), 1) << where;
            EXPECT_EQ(e.dialogs.messages()[0], QString::fromUtf8(c.message)) << where;
            EXPECT_EQ(e.dialogs.appels[0].titre,
                      QString::fromUtf8(c.args.size() == 3 ? "Erreur fichier" : "Boîte de message"));
        } else {
            EXPECT_TRUE(e.dialogs.appels.empty()) << where;
        }
    }
}

TEST(MainWindow, ADocumentKeepsTheFormItWasOpenedIn) {
    tvr::testing::TempFolder dir;
    dir.write("a.TXT", "plain {text}\r\n");
    dir.write("notes.txt.bak", "not rtf at all\r\n");
    dir.write("rapport", "the report\r\n");
    Editor e;
    e.open(dir.path("a.TXT"));
    EXPECT_EQ(e.session.mode, redigel::TextMode::Plain);
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("a.TXT - Redigel"));

    // A file that is not RTF opens as plain text and stays plain text.
    e.open(dir.path("notes.txt.bak"));
    EXPECT_EQ(e.session.mode, redigel::TextMode::Plain);
    EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("not rtf at all\n"));

    e.dialogs.choisirFichier(QString::fromStdString(dir.path("rapport")));
    e.trigger("Rapporttxtbrut1");
    EXPECT_EQ(e.session.mode, redigel::TextMode::Plain);
    EXPECT_EQ(e.session.dossierDernierFichier, QString::fromStdString(dir.path()));
    EXPECT_EQ(e.dialogs.appels.back().filtre,
              QStringLiteral("Rapport de Tavelor (&rapconv.tvr rapport Rapport RAPPORT)"));

    // Plain corpora under any name are saved as plain text with Ctrl+S; an
    // RTF file under any name but ".txt" is saved as RTF.
    struct Case {
        const char* name;
        std::string bytes;
        bool rich;
    };
    const Case cases[] = {
        {"corpus.Txt", "**** *a_1\r\nun texte\r\n", false},
        {"corpus.csv", "**** *a_1\r\nun texte\r\n", false},
        {"corpus.dat", "**** *a_1\r\nun texte\r\n", false},
        {"corpus", "**** *a_1\r\nun texte\r\n", false},
        {"corpus.rtf", "**** *a_1\r\nun texte\r\n", false},
        {"lettre.doc", "{\\rtf1\\ansi un texte\\par\n}", true},
        {"lettre", "{\\rtf1\\ansi un texte\\par\n}", true},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        e.open(dir.path(c.name));
        EXPECT_EQ(e.session.mode, c.rich ? redigel::TextMode::Rich : redigel::TextMode::Plain) << c.name;
        e.caretAt(0, 0);
        e.text()->insertPlainText(QStringLiteral("x"));
        e.trigger("FileSave");
        const std::string saved = dir.read(c.name);
        EXPECT_EQ(rtf::looks_like_rtf(saved), c.rich) << c.name;
        if (!c.rich) {
            EXPECT_EQ(saved, "x" + c.bytes) << c.name;
        }
    }
    // A plain text saved under ".rtf" becomes rich text.
    e.open(dir.path("corpus.dat"));
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("copie.RTF")));
    e.trigger("FileSaveAs");
    EXPECT_TRUE(rtf::looks_like_rtf(dir.read("copie.RTF")));
    EXPECT_EQ(e.session.mode, redigel::TextMode::Rich);
    e.trigger("FileNew");
    EXPECT_TRUE(e.dialogs.messages().isEmpty());

    // "Enregistrer" on a new document asks for a name; .rtf gives rich mode,
    // and a second "Enregistrer" writes without a dialog.
    e.trigger("FileNew");
    e.session.mode = redigel::TextMode::Plain;
    e.text()->insertPlainText(QStringLiteral("du texte"));
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("r.rtf")));
    e.trigger("FileSave");
    EXPECT_EQ(e.session.mode, redigel::TextMode::Rich);
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("r.rtf - Redigel"));
    EXPECT_TRUE(rtf::looks_like_rtf(dir.read("r.rtf")));
    EXPECT_FALSE(e.text()->document()->isModified());
    const std::size_t dialogsBefore = e.dialogs.appels.size();
    e.text()->insertPlainText(QStringLiteral(" encore"));
    e.trigger("FileSave");
    EXPECT_EQ(e.dialogs.appels.size(), dialogsBefore);
    EXPECT_EQ(rtf::plain_text(*rtf::read(dir.read("r.rtf"))), "du texte encore");

    // A name typed without an extension gets that of the document's form:
    // the dialog opens on its filter and gives it under "any file" too.
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("sans.rtf")));
    e.trigger("FileSaveAs");
    EXPECT_TRUE(dir.exists("sans.rtf"));
    EXPECT_EQ(e.dialogs.appels.back().filtreChoisi, QStringLiteral("Rich Text Format (*.rtf)"));
    EXPECT_EQ(e.dialogs.appels.back().extensionLibre, QStringLiteral("rtf"));
    e.open(dir.path("a.TXT"));
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("brut.txt")));
    e.trigger("FileSaveAs");
    EXPECT_EQ(dir.read("brut.txt"), "plain {text}\r\n");
    EXPECT_EQ(e.dialogs.appels.back().filtreChoisi, QStringLiteral("Fichiers texte seulement (*.txt)"));
    EXPECT_EQ(e.dialogs.appels.back().extensionLibre, QStringLiteral("txt"));
}

// "Enregistrer sous" onto a named pipe: the pipe stays, the text is not
// said saved, and the window keeps its own file.
TEST(MainWindow, SaveAsRefusesANamedPipe) {
    tvr::testing::TempFolder dir;
    dir.write("texte.txt", "ancien\r\n");
    ASSERT_EQ(::mkfifo(dir.path("tube.txt").c_str(), 0644), 0);
    Editor e;
    e.open(dir.path("texte.txt"));
    e.text()->insertPlainText(QStringLiteral("nouveau "));
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("tube.txt")));
    e.trigger("FileSaveAs");
    struct stat st {};
    ASSERT_EQ(::stat(dir.path("tube.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_TRUE(e.dialogs.messages()[0].contains(QStringLiteral("ce n'est pas un fichier ordinaire")))
        << e.dialogs.messages()[0].toStdString();
    EXPECT_TRUE(e.text()->document()->isModified());
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("texte.txt - Redigel"));
    EXPECT_EQ(dir.read("texte.txt"), "ancien\r\n");
}

// "Enregistrer sous" through Qt's own dialog, driven by the keys: a name
// without extension gets the document's one and the dialog asks before it
// replaces that file; a name ending in ".rtf" is kept and written as rich
// text.
TEST(MainWindow, SaveAsDialogAsksBeforeReplacingAndKeepsTheTypedExtension) {
    tvr::testing::TempFolder dir;
    dir.write("resume.txt", "ancien\r\n");
    Editor e;
    e.open(dir.path("resume.txt"));
    e.caretAt(0, 0);
    e.text()->insertPlainText(QStringLiteral("nouveau "));
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    // Types `nom` into the dialog once it is up; `question` answers a box
    // that Enter brings, `ensuite` runs after it.
    const auto taper = [](const char* nom, std::function<void()> question, std::function<void()> ensuite) {
        QTimer::singleShot(0, [nom, question, ensuite] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            taperDansDialogueFichier(d, QString::fromUtf8(nom), [question] {
                if (question) QTimer::singleShot(0, question);
            });
            if (ensuite) ensuite();
        });
    };
    // "resume" is "resume.txt": Qt asks; "Non" leaves the dialog
    // open, and the user cancels it.
    QString question;
    taper(
        "resume",
        [&question] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(boite);
            question = boite->text();
            QTest::mouseClick(boite->button(QMessageBox::No), Qt::LeftButton);
        },
        [] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            d->reject();
        });
    e.trigger("FileSaveAs");
    EXPECT_TRUE(question.contains(QStringLiteral("resume.txt"))) << question.toStdString();
    EXPECT_EQ(dir.read("resume.txt"), "ancien\r\n");
    // "resume2.rtf" keeps its name, in rich text.
    taper("resume2.rtf", nullptr, nullptr);
    e.trigger("FileSaveAs");
    installerDialogs(scriptes);
    EXPECT_FALSE(dir.exists("resume2.rtf.txt"));
    EXPECT_TRUE(rtf::looks_like_rtf(dir.read("resume2.rtf")));
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("resume2.rtf - Redigel"));
}

// Types `nom` into Qt's own file dialog once it is up; `question` answers a
// box that Enter brings (the box is passed on, its text kept), `ensuite`
// runs after it with the dialog, still up or not.
void taperAuDialogue(const QString& nom, std::function<void(QMessageBox*)> question,
                     std::function<void(QFileDialog*)> ensuite = {},
                     std::function<void(QFileDialog*)> avant = {}) {
    QTimer::singleShot(0, [nom, question, ensuite, avant] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        if (avant) avant(d);
        taperDansDialogueFichier(d, nom, [question] {
            if (!question) return;
            QTimer::singleShot(0, [question] {
                auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(boite);
                question(boite);
            });
        });
        if (ensuite) ensuite(d);
    });
}

// Chooses the save dialog's filter `n` by the keys of its list of filters.
void choisirFiltre(QFileDialog* d, int n) {
    auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(types);
    types->setFocus();
    for (int k = 0; k < 4 && types->currentIndex() != n; ++k)
        QTest::keyClick(types, types->currentIndex() < n ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(types->currentIndex(), n);
}

// The writers replace a file whose name differs only in case: "Enregistrer
// sous" with such a name asks first, naming that file; "Non" returns to the
// dialog; "Oui" replaces that file, whose name the window then bears.
TEST(MainWindow, SaveAsAsksBeforeReplacingAFileNamedInAnotherCase) {
    const struct {
        const char* ouvert;
        const char* contenu;
        const char* existant;
        bool riche;
    } cases[] = {
        {"texte.txt", "du texte\r\n", "cafe.txt", false},
        {"resume.rtf", "{\\rtf1\\ansi un r\\'e9sum\\'e9\\par}", "cafe.rtf", true},
    };
    for (const auto& c : cases) {
        tvr::testing::TempFolder dir;
        dir.write(c.ouvert, c.contenu);
        dir.write(c.existant, "ancien\r\n");
        Editor e;
        e.open(dir.path(c.ouvert));
        ASSERT_EQ(e.session.mode, c.riche ? redigel::TextMode::Rich : redigel::TextMode::Plain);
        e.caretAt(0, 0);
        e.text()->insertPlainText(QStringLiteral("nouveau "));
        DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
        QString question;
        bool resteOuvert = false;
        const auto repondre = [&question](QMessageBox::StandardButton bouton) {
            return [&question, bouton](QMessageBox* boite) {
                question = boite->text();
                saveScreenshot("redigel_save_as_case_question.png", boite);
                QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
            };
        };
        taperAuDialogue(QStringLiteral("Cafe"), repondre(QMessageBox::No), [&resteOuvert](QFileDialog* d) {
            resteOuvert = d->isVisible();
            d->reject();
        });
        e.trigger("FileSaveAs");
        EXPECT_TRUE(resteOuvert) << c.existant;
        EXPECT_TRUE(question.contains(QString::fromUtf8("« %1 »").arg(QString::fromUtf8(c.existant))))
            << question.toStdString();
        EXPECT_EQ(dir.read(c.existant), "ancien\r\n");
        question.clear();
        taperAuDialogue(QStringLiteral("Cafe"), repondre(QMessageBox::Yes));
        e.trigger("FileSaveAs");
        installerDialogs(scriptes);
        EXPECT_FALSE(question.isEmpty()) << c.existant;
        EXPECT_EQ(e.window->windowTitle(), QString::fromUtf8(c.existant) + QStringLiteral(" - Redigel"));
        std::vector<std::string> fichiers;
        for (const auto& f : std::filesystem::directory_iterator(dir.path("")))
            fichiers.push_back(f.path().filename().string());
        std::sort(fichiers.begin(), fichiers.end());
        EXPECT_EQ(fichiers, (std::vector<std::string>{c.existant, c.ouvert}));
        const std::string ecrit = dir.read(c.existant);
        EXPECT_EQ(rtf::looks_like_rtf(ecrit), c.riche) << c.existant;
        EXPECT_NE(ecrit.find("nouveau"), std::string::npos) << c.existant;
    }
}

// The save dialog's slips, in a rich-text document: the name of a folder
// typed under a filter opens it; a name whose extension names no form is
// written in the form of the filter chosen; under "Tous les fichiers" the
// name with the document's extension is asked about while the dialog is
// open, and "Non" returns to it.
TEST(MainWindow, SaveAsOpensFoldersAndFollowsTheFilterChosen) {
    tvr::testing::TempFolder dir;
    dir.write("resume.rtf", "{\\rtf1\\ansi un r\\'e9sum\\'e9\\par}");
    std::filesystem::create_directory(dir.path("sousdossier"));
    Editor e;
    e.open(dir.path("resume.rtf"));
    ASSERT_EQ(e.session.mode, redigel::TextMode::Rich);
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    QString ouvert;
    taperAuDialogue(QStringLiteral("sousdossier"), nullptr, [&ouvert](QFileDialog* d) {
        ASSERT_TRUE(d->isVisible());
        ouvert = d->directory().absolutePath();
        choisirFiltre(d, 0);  // "Fichiers texte seulement (*.txt)"
        taperDansDialogueFichier(d, QStringLiteral("v1.2"));
    });
    e.trigger("FileSaveAs");
    EXPECT_EQ(ouvert.toStdString(), dir.path("sousdossier"));
    EXPECT_FALSE(dir.exists("sousdossier.rtf"));
    EXPECT_FALSE(dir.exists("sousdossier.txt"));
    const std::string v12 = dir.read("sousdossier/v1.2");
    EXPECT_FALSE(rtf::looks_like_rtf(v12));
    EXPECT_EQ(v12.rfind("un r", 0), 0u) << v12;
    EXPECT_EQ(e.session.mode, redigel::TextMode::Plain);
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("v1.2 - Redigel"));

    installerDialogs(scriptes);
    e.open(dir.path("resume.rtf"));
    ASSERT_EQ(e.session.mode, redigel::TextMode::Rich);
    installerDialogs(nullptr);
    QString question;
    bool resteOuvert = false;
    taperAuDialogue(
        QStringLiteral("resume"),
        [&question](QMessageBox* boite) {
            question = boite->text();
            QTest::mouseClick(boite->button(QMessageBox::No), Qt::LeftButton);
        },
        [&resteOuvert](QFileDialog* d) {
            resteOuvert = d->isVisible();
            if (resteOuvert) taperDansDialogueFichier(d, QStringLiteral("resume-2"));
        },
        [](QFileDialog* d) { choisirFiltre(d, 2); });  // "Tous les fichiers"
    e.trigger("FileSaveAs");
    installerDialogs(scriptes);
    EXPECT_TRUE(question.contains(QStringLiteral("resume.rtf"))) << question.toStdString();
    EXPECT_TRUE(resteOuvert);
    EXPECT_TRUE(rtf::looks_like_rtf(dir.read("resume-2.rtf")));
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("resume-2.rtf - Redigel"));
    EXPECT_TRUE(e.dialogs.messages().isEmpty());
}

TEST(MainWindow, AFileThatIsNoTextWarnsBeforeItIsShown) {
    tvr::testing::TempFolder dir;
    dir.write("a.txt", "avant\r\n");
    dir.write("image.txt", std::string("GIF89a\0\0\x01\x02\0texte", 15));
    dir.write("utf16.txt", std::string("\xFF\xFE*\0*\0*\0*\0 \0*\0a\0_\0" "1\0\r\0\n\0", 24));
    Editor e;
    e.open(dir.path("a.txt"));
    for (const char* name : {"image.txt", "utf16.txt"}) {
        // No: the text area and the name stay as they were.
        e.dialogs.effacer();
        e.dialogs.repondre(QMessageBox::No);
        e.open(dir.path(name));
        ASSERT_EQ(e.dialogs.messages().size(), 1) << name;
        EXPECT_TRUE(e.dialogs.messages()[0].contains(QString::fromUtf8("n'est ni un texte ni un texte enrichi")))
            << name;
        EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("avant\n")) << name;
        EXPECT_EQ(e.window->windowTitle(), QStringLiteral("a.txt - Redigel")) << name;
    }
    EXPECT_TRUE(e.dialogs.messages()[0].contains(QStringLiteral("UTF-16")));
    // Yes: shown as it is.
    e.dialogs.repondre(QMessageBox::Yes);
    e.open(dir.path("image.txt"));
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("image.txt - Redigel"));
    EXPECT_TRUE(e.text()->toPlainText().startsWith(QStringLiteral("GIF89a")));
}

// A file shown although the stages would refuse it: a save over it never
// changes a byte the user did not edit without asking, and nothing writes
// a file that is no text.
TEST(MainWindow, AFileTheStagesRefuseIsConvertedOnlyWhenTheUserSaysSo) {
    const std::string utf16 = std::string("\xFF\xFE", 2) +
                              std::string("*\0*\0*\0*\0 \0*\0a\0_\0" "1\0\r\0\n\0" "L\0\xE9\0" "a\0\r\0\n\0", 32);
    const std::string image = std::string("GIF89a\0\0\x01\x02\0texte\n", 17);
    struct Case {
        const char* what;
        std::string bytes;
        bool shownAnyway;       // asked "L'afficher quand même ?"
        const char* converted;  // what a save writes; nullptr when refused
    };
    const Case cases[] = {
        {"UTF-16", utf16, true, "**** *a_1\r\nL\xC3\xA9" "a\r\n"},
        {"lone CR line ends", "**** *a\rLe chat.\r", false, "**** *a\r\nLe chat.\r\n"},
        {"NUL bytes", image, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tvr::testing::TempFolder dir;
        dir.write("f.txt", c.bytes);
        Editor e;
        if (c.shownAnyway) e.dialogs.repondre(QMessageBox::Yes);
        e.open(dir.path("f.txt"));
        ASSERT_EQ(e.window->windowTitle(), QStringLiteral("f.txt - Redigel"));
        // Shown as its text (a UTF-16 one decoded).
        if (c.converted) {
            EXPECT_EQ(e.text()->toPlainText(), QString::fromUtf8(c.converted).remove(QLatin1Char('\r')));
        }
        // Ctrl+S without an edit: asked (or refused), nothing written.
        e.dialogs.effacer();
        e.trigger("FileSave");
        ASSERT_EQ(e.dialogs.appels.size(), 1u);
        EXPECT_EQ(e.dialogs.appels[0].icone, c.converted ? QMessageBox::Question : QMessageBox::Warning);
        EXPECT_EQ(dir.read("f.txt"), c.bytes);
        // "Enregistrer sous" another name: the text as the stages read it,
        // or nothing.
        e.dialogs.effacer();
        e.dialogs.choisirFichier(QString::fromStdString(dir.path("g.txt")));
        e.trigger("FileSaveAs");
        if (c.converted) {
            EXPECT_EQ(dir.read("g.txt"), c.converted);
            EXPECT_TRUE(e.dialogs.messages().isEmpty());
            EXPECT_EQ(e.window->windowTitle(), QStringLiteral("g.txt - Redigel"));
            // Over its own file, converted when the user says so.
            e.dialogs.choisirFichier(QString::fromStdString(dir.path("f.txt")));
            if (c.shownAnyway) e.dialogs.repondre(QMessageBox::Yes);
            e.trigger("FileOpen");
            e.dialogs.effacer();
            e.dialogs.repondre(QMessageBox::Yes);
            e.trigger("FileSave");
            EXPECT_EQ(dir.read("f.txt"), c.converted);
            // Now a text: saved again without a question, byte for byte.
            e.dialogs.effacer();
            e.trigger("FileSave");
            EXPECT_TRUE(e.dialogs.messages().isEmpty());
            EXPECT_EQ(dir.read("f.txt"), c.converted);
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir.path("g.txt")));
            ASSERT_EQ(e.dialogs.appels.size(), 2u);  // the dialog, then the refusal
            EXPECT_EQ(e.dialogs.appels[1].icone, QMessageBox::Warning);
            EXPECT_TRUE(e.dialogs.appels[1].texte.contains(QString::fromUtf8("octets nuls")));
            EXPECT_EQ(e.window->windowTitle(), QStringLiteral("f.txt - Redigel"));
            // Edited, then closed: "Oui" to the save keeps the window open
            // with the text; "Non" closes it; the file is never touched.
            e.window->show();
            e.text()->insertPlainText(QStringLiteral("x"));
            e.dialogs.repondre(QMessageBox::Yes);
            EXPECT_FALSE(e.window->close());
            EXPECT_TRUE(e.window->isVisible());
            e.dialogs.repondre(QMessageBox::No);
            EXPECT_TRUE(e.window->close());
            EXPECT_EQ(dir.read("f.txt"), c.bytes);
        }
    }
}

TEST(MainWindow, PlainFilesAreSavedInTheirEncodingWithCrLf) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* typed;
        std::string saved;
    };
    const Case cases[] = {
        {"Windows-1252", "**** *\xe2ge_30\nl'\x9cuvre\n", "\xc3\xa9t\xc3\xa9 ",
         "**** *\xe2ge_30\r\n\xe9t\xe9 l'\x9cuvre\r\n"},
        {"UTF-8", "**** *âge_30\r\nl'œuvre ★\r\n", "été ", "**** *âge_30\r\nété l'œuvre ★\r\n"},
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF"
         "a\r\n",
         "b",
         "\xEF\xBB\xBF"
         "a\r\nb"},
        // Saved over its own file once the user agrees (its line ends
        // change too).
        {"lone CR line ends", "a\rb\r", "c", "a\r\ncb\r\n"},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder dir;
        dir.write("c.txt", c.bytes);
        Editor e;
        e.open(dir.path("c.txt"));
        // The opening's notice of a character the stages read as a blank
        // ("★") is no question of the save.
        e.dialogs.effacer();
        e.caretAt(1, 0);
        e.text()->insertPlainText(QString::fromUtf8(c.typed));
        EXPECT_EQ(e.panel("Panel3"), QString::fromUtf8("Modifié")) << c.what;
        const bool crSeuls = c.bytes.find('\n') == std::string::npos;
        if (crSeuls) e.dialogs.repondre(QMessageBox::Yes);
        e.trigger("FileSave");
        EXPECT_EQ(dir.read("c.txt"), c.saved) << c.what;
        EXPECT_FALSE(e.text()->document()->isModified()) << c.what;
        EXPECT_EQ(e.panel("Panel3"), QString()) << c.what;
        EXPECT_EQ(e.dialogs.messages().size(), crSeuls ? 1 : 0) << c.what;
    }
}

TEST(MainWindow, ASaveThatWouldLoseCharactersAsksFirst) {
    tvr::testing::TempFolder dir;
    dir.write("c.txt", "caf\xe9\r\n");
    Editor e;
    e.open(dir.path("c.txt"));
    e.caretAt(0, 4);
    e.text()->insertPlainText(QString::fromUtf8(" ★"));

    e.dialogs.repondre(QMessageBox::Cancel);
    e.trigger("FileSave");
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_TRUE(e.dialogs.messages()[0].contains(QStringLiteral("UTF-8")));
    EXPECT_EQ(dir.read("c.txt"), "caf\xe9\r\n");
    EXPECT_TRUE(e.text()->document()->isModified());

    e.dialogs.repondre(QMessageBox::Yes);
    e.trigger("FileSave");
    EXPECT_EQ(dir.read("c.txt"), "café ★\r\n");
    EXPECT_EQ(e.session.encoding, redigel::Encoding::Utf8);
    EXPECT_FALSE(e.text()->document()->isModified());
}

TEST(MainWindow, AFailedSaveIsReportedAndTheTextStaysModified) {
    tvr::testing::TempFolder dir;
    dir.write("c.txt", "texte\r\n");
    Editor e;
    e.open(dir.path("c.txt"));
    e.text()->insertPlainText(QStringLiteral("x"));
    std::filesystem::remove_all(dir.root());
    e.trigger("FileSave");
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_TRUE(e.dialogs.messages()[0].startsWith(QString::fromUtf8("Le fichier « ")));
    EXPECT_TRUE(e.text()->document()->isModified());
    EXPECT_EQ(e.panel("Panel3"), QString::fromUtf8("Modifié"));

    // Closing then asks; a save that fails keeps the window open.
    e.window->show();
    e.dialogs.repondre(QMessageBox::Yes);
    EXPECT_FALSE(e.window->close());
    EXPECT_TRUE(e.window->isVisible());
    // No: the text is dropped and the window closes.
    e.dialogs.repondre(QMessageBox::No);
    EXPECT_TRUE(e.window->close());
}

// What the editor writes as rich text, it reads back: the centring, the
// font family and size, bold, italic and underline, set through the tool
// bar as a user does.
TEST(MainWindow, RichTextSavedIsReadBackWithItsFormatting) {
    tvr::testing::TempFolder dir;
    Editor e;
    auto* nom = findControl<QComboBox>(e.window.get(), "FontName");
    ASSERT_GT(nom->count(), 1);
    const QString famille = nom->itemText(nom->count() > 2 ? 2 : 1);
    e.text()->insertPlainText(QStringLiteral("Titre centré"));
    e.trigger("CenterAlignAction");
    e.text()->selectAll();
    nom->setCurrentIndex(nom->findText(famille));
    emit nom->textActivated(famille);
    auto* taille = findControl<QSpinBox>(e.window.get(), "FontSize");
    taille->setValue(16);
    e.trigger("BoldButtonAction");
    e.trigger("ItalicButtonAction");
    e.trigger("UnderlineButtonAction");
    e.text()->moveCursor(QTextCursor::End);
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("titre.rtf")));
    e.trigger("FileSaveAs");
    ASSERT_TRUE(rtf::looks_like_rtf(dir.read("titre.rtf")));

    // Reopened, saved again with Ctrl+S, reopened once more.
    e.trigger("FileNew");
    e.open(dir.path("titre.rtf"));
    e.text()->moveCursor(QTextCursor::End);
    e.text()->insertPlainText(QStringLiteral("!"));
    e.trigger("FileSave");
    e.trigger("FileNew");
    e.open(dir.path("titre.rtf"));
    EXPECT_EQ(e.session.mode, redigel::TextMode::Rich);
    const QTextBlock b = e.text()->document()->begin();
    EXPECT_EQ(b.text(), QString::fromUtf8("Titre centré!"));
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor c(b);
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    const QTextCharFormat f = c.charFormat();
    ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
    EXPECT_EQ(f.fontFamilies().toStringList().first(), famille);
    EXPECT_EQ(f.fontPointSize(), 16);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
}

TEST(MainWindow, NewAsksToSaveAModifiedText) {
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool chooseName;
        bool cleared;
    };
    const Case cases[] = {
        {"no: dropped", QMessageBox::No, false, true},
        {"yes and saved", QMessageBox::Yes, true, true},
        // The save asked for did not happen: the text must not be lost.
        {"yes and the name dialog cancelled", QMessageBox::Yes, false, false},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder dir;
        Editor e;
        e.text()->insertPlainText(QStringLiteral("précieux"));
        e.dialogs.repondre(c.answer);
        if (c.chooseName) e.dialogs.choisirFichier(QString::fromStdString(dir.path("p.txt")));
        e.trigger("FileNew");
        EXPECT_EQ(e.dialogs.appels[0].texte, QStringLiteral("Sauvegarder les modifications?")) << c.what;
        EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Confirmation")) << c.what;
        EXPECT_EQ(e.text()->toPlainText().isEmpty(), c.cleared) << c.what;
        if (c.cleared) {
            EXPECT_EQ(e.window->windowTitle(), QStringLiteral("Sans Titre.txt - Redigel")) << c.what;
        }
        if (c.chooseName) {
            EXPECT_EQ(dir.read("p.txt"), "précieux");
        }
    }
}

// However a document comes on screen, its set-up (margins, indents) is no
// edit: Ctrl+Z right after does nothing, and the text is not modified.
TEST(MainWindow, ADocumentJustOpenedHasNothingToUndo) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", "**** *a_1\r\nLe chat dort.\r\n");
    const std::string autre = dir.write("autre.txt", "**** *b_2\r\nLe chien.\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::function<void(Editor&)> open;
        const char* text;
    };
    const Case cases[] = {
        {"empty at start", {}, [](Editor&) {}, ""},
        {"on the command line", {corpus}, [](Editor&) {}, "**** *a_1\nLe chat dort.\n"},
        {"by Ouvrir", {}, [&](Editor& e) { e.open(autre); }, "**** *b_2\nLe chien.\n"},
        {"by Ouvrir after another", {corpus}, [&](Editor& e) { e.open(autre); }, "**** *b_2\nLe chien.\n"},
        {"by Nouveau", {corpus}, [](Editor& e) { e.trigger("FileNew"); }, ""},
    };
    for (const Case& c : cases) {
        Editor e(c.args);
        e.window->show();
        e.focusText();
        c.open(e);
        const QTextFrameFormat avant = e.text()->document()->rootFrame()->frameFormat();
        const QTextBlockFormat paragraphe = e.text()->textCursor().blockFormat();
        EXPECT_FALSE(e.text()->document()->isUndoAvailable()) << c.what;
        e.text()->setFocus();
        QTest::keyClick(e.text(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.text()->toPlainText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(e.text()->document()->rootFrame()->frameFormat().leftMargin(), avant.leftMargin()) << c.what;
        EXPECT_EQ(e.text()->textCursor().blockFormat().rightMargin(), paragraphe.rightMargin()) << c.what;
        EXPECT_FALSE(e.text()->document()->isModified()) << c.what;
        EXPECT_EQ(e.panel("Panel3"), QString()) << c.what;
        // A real edit is undone as ever.
        QTest::keyClicks(e.text(), QStringLiteral("xy"));
        EXPECT_EQ(e.panel("Panel3"), QString::fromUtf8("Modifié")) << c.what;
        e.trigger("EditUndo");
        EXPECT_EQ(e.text()->toPlainText(), QString::fromUtf8(c.text)) << c.what;
        e.text()->document()->setModified(false);
    }
}

// Text with NUL characters (pasted from a file of NUL bytes) is never
// written with them: the save says so and takes them out once the user
// agrees, else writes nothing.
TEST(MainWindow, NoSaveWritesNulCharacters) {
    tvr::testing::TempFolder dir;
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
        Editor e;
        e.window->show();
        QApplication::clipboard()->setText(QStringLiteral("GIF89a") + QChar(0) + QChar(0) + QStringLiteral("texte\nsuite") + QChar(0));
        e.text()->setFocus();
        e.trigger("EditPaste");
        ASSERT_EQ(e.text()->toPlainText().count(QChar(0)), 3);
        e.dialogs.choisirFichier(QString::fromStdString(dir.path("colle.txt")));
        e.dialogs.repondre(answer);
        e.trigger("FileSave");
        ASSERT_EQ(e.dialogs.messages().size(), 1);
        const QString question = e.dialogs.messages()[0];
        EXPECT_TRUE(question.contains(QString::fromUtf8("3 caractère(s) nul(s) (NUL), le premier à la ligne 1")))
            << question.toStdString();
        if (answer == QMessageBox::Cancel) {
            EXPECT_FALSE(dir.exists("colle.txt"));
            EXPECT_TRUE(e.text()->document()->isModified());
            EXPECT_EQ(e.window->windowTitle(), QStringLiteral("Sans Titre.txt - Redigel"));
            continue;
        }
        EXPECT_EQ(dir.read("colle.txt"), "GIF89atexte\r\nsuite");
        EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("GIF89atexte\nsuite"));
        EXPECT_FALSE(e.text()->document()->isModified());
        // One edit, which Ctrl+Z takes back.
        e.trigger("EditUndo");
        EXPECT_EQ(e.text()->toPlainText().count(QChar(0)), 3);
    }
    QApplication::clipboard()->clear();
}

TEST(MainWindow, StatusBarAndEditMenu) {
    Editor e;
    e.text()->setPlainText(QStringLiteral("un\ndeux\ntrois\n"));
    e.caretAt(2, 0);
    EXPECT_EQ(e.panel("Panel1"), QStringLiteral("  3 : 0"));
    e.caretAt(1, 3);
    EXPECT_EQ(e.panel("Panel1"), QStringLiteral("  2 : 3"));
    QTest::mouseClick(findControl<QLabel>(e.window.get(), "Panel2"), Qt::LeftButton);
    EXPECT_EQ(e.panel("Panel1"), QStringLiteral("2"));

    // Menu hints go to the second panel.
    QStatusTipEvent tip(e.action("FileOpen")->statusTip());
    QApplication::sendEvent(e.window.get(), &tip);
    EXPECT_EQ(e.panel("Panel2"), QStringLiteral("Ouvrir un fichier existant."));

    QMenu* menu = findControl<QMenu>(e.window.get(), "EditMenu");
    QApplication::clipboard()->setText(QStringLiteral("presse-papier"));
    e.caretAt(0, 0);
    emit menu->aboutToShow();
    EXPECT_TRUE(e.action("EditPaste")->isEnabled());
    EXPECT_FALSE(e.action("EditCut")->isEnabled());
    EXPECT_FALSE(e.action("EditCopy")->isEnabled());
    EXPECT_TRUE(findControl<QToolButton>(e.window.get(), "CutButton")->isEnabled());
    e.trigger("Toutslectionner1");
    emit menu->aboutToShow();
    EXPECT_TRUE(e.action("EditCut")->isEnabled());
    EXPECT_TRUE(e.action("Copier")->isEnabled());
    QApplication::clipboard()->clear();
    emit menu->aboutToShow();
    EXPECT_FALSE(e.action("EditPaste")->isEnabled());
    EXPECT_FALSE(e.action("Coller")->isEnabled());
}

TEST(MainWindow, BoldKeepsItalicAndTheSizeBoxKeepsItsRange) {
    Editor e;
    e.text()->setPlainText(QStringLiteral("mot"));
    e.text()->selectAll();
    QTextCharFormat italic;
    italic.setFontItalic(true);
    e.text()->mergeCurrentCharFormat(italic);
    auto* bold = findControl<QToolButton>(e.window.get(), "BoldButton");
    bold->click();
    QTextCursor c(e.text()->document());
    c.setPosition(2);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_TRUE(bold->isChecked());
    bold->click();
    c.setPosition(2);
    EXPECT_LT(c.charFormat().fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(c.charFormat().fontItalic());

    auto* size = findControl<QSpinBox>(e.window.get(), "FontSize");
    struct Case {
        int typed;
        int box;
        int applied;
        bool message;
    };
    const Case cases[] = {{14, 14, 14, false}, {2000, 1638, 1638, true}, {-3, 1, 1, true}, {0, 0, 1, false}};
    for (const Case& k : cases) {
        e.dialogs.effacer();
        size->setValue(k.typed);
        EXPECT_EQ(size->value(), k.box) << k.typed;
        c.setPosition(2);
        EXPECT_EQ(c.charFormat().fontPointSize(), k.applied) << k.typed;
        EXPECT_EQ(e.dialogs.messages().size(), k.message ? 1 : 0) << k.typed;
        if (k.message) {
            EXPECT_EQ(e.dialogs.messages()[0],
                      QString::fromUtf8("Le nombre doit être compris entre 1 et 1638."));
        }
    }
}

TEST(MainWindow, RulerMarksAndIndents) {
    Editor e;
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    e.text()->setPlainText(QStringLiteral("premier paragraphe\nsecond"));
    e.caretAt(0, 0);
    auto* ruler = findControl<RulerBar>(e.window.get(), "Ruler");
    RulerMark* first = ruler->firstInd();
    RulerMark* left = ruler->leftInd();
    const int half = first->width() / 2;
    ASSERT_EQ(half, 5);

    // Dropping FirstInd with its left edge at 42 gives a first indent of 30,
    // which places the mark at 30 x 1.3333334 + 2 = 42.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(42 - first->x() + half, 5));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(42 - first->x() + half, 5));
    EXPECT_EQ(first->x(), 42);
    QTextBlockFormat f = e.text()->textCursor().blockFormat();
    EXPECT_NEAR(f.leftMargin() + f.textIndent(), 30 * 4.0 / 3.0, 0.01);

    // LeftInd dropped at 46: (46 + 5 - 6) / 1.3333334 = 33, minus the first
    // indent 30: the other lines at 33 points.
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(46 - left->x() + half, 5));
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(46 - left->x() + half, 5));
    f = e.text()->textCursor().blockFormat();
    EXPECT_NEAR(f.leftMargin(), 33 * 4.0 / 3.0, 0.01);
    EXPECT_NEAR(f.leftMargin() + f.textIndent(), 30 * 4.0 / 3.0, 0.01);
    EXPECT_EQ(left->x(), static_cast<int>(33 * 1.3333334f) + 2);

    // The other paragraph keeps its own indents.
    e.caretAt(1, 0);
    EXPECT_EQ(first->x(), 2);

    // The ruler and the corpus tool bar are shown and hidden by their commands.
    auto* bar = findControl<QToolBar>(e.window.get(), "Barre_Tavelor");
    EXPECT_TRUE(ruler->isVisible());
    EXPECT_GE(ruler->mapTo(e.window.get(), QPoint(0, 0)).y(), bar->geometry().bottom());
    e.trigger("Affichagedelargle2");
    EXPECT_FALSE(ruler->isVisible());
    e.trigger("BarredestchesTavelor1");
    EXPECT_FALSE(bar->isVisible());
    e.trigger("Rgle1");
    EXPECT_TRUE(ruler->isVisible());
}

TEST(MainWindow, TheWheelMovesTheCaretByWholeLines) {
    Editor e;
    e.text()->setPlainText(QStringLiteral("l0\nl1\nl2\nl3\nligne 4\nligne 5\nl6"));
    auto wheel = [&](int dy) {
        QWheelEvent w(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(e.text()->viewport(), &w);
    };
    auto where = [&] {
        const QTextCursor c = e.text()->textCursor();
        return std::pair(c.blockNumber(), c.positionInBlock());
    };
    e.caretAt(4, 3);
    wheel(-120);
    EXPECT_EQ(where(), std::pair(5, 0));
    wheel(120);
    EXPECT_EQ(where(), std::pair(4, 0));
    e.caretAt(6, 1);
    wheel(-120);
    EXPECT_EQ(where(), std::pair(6, 1));
    e.caretAt(0, 2);
    wheel(120);
    EXPECT_EQ(where(), std::pair(0, 2));
}

TEST(MainWindow, ErrorsAreMarkedRedWithoutChangingTheText) {
    Editor e;
    e.text()->setPlainText(QStringLiteral("**** *a\nb*c"));
    e.text()->document()->setModified(false);
    e.window->MarquerErreurs({1, 11, 99});
    // Drawn over the first and the eleventh character; nothing past the end.
    std::vector<std::pair<int, int>> marques;
    for (const QTextEdit::ExtraSelection& m : e.text()->extraSelections()) {
        EXPECT_EQ(m.format.foreground().color(), QColor(Qt::red));
        marques.emplace_back(m.cursor.selectionStart(), m.cursor.selectionEnd());
    }
    EXPECT_EQ(marques, (std::vector<std::pair<int, int>>{{0, 1}, {10, 11}}));
    QTextCursor c(e.text()->document());
    c.setPosition(1);
    EXPECT_NE(c.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(e.text()->textCursor().position(), 0);
    EXPECT_FALSE(e.text()->document()->isModified());
    EXPECT_FALSE(e.text()->document()->isUndoAvailable());
}

// Two windows on one file: a save never silently replaces what the other
// window saved since this one read or wrote the file.
TEST(MainWindow, ASaveOverAFileChangedOnDiskAsksFirst) {
    tvr::testing::TempFolder dir;
    dir.write("c.txt", "texte\r\n");
    Editor w1;
    w1.open(dir.path("c.txt"));
    Editor w2;
    w2.open(dir.path("c.txt"));
    // Both windows' questions go to the service installed last.
    ScriptedDialogService& d = w2.dialogs;

    w1.caretAt(0, 0);
    QTest::keyClicks(w1.text(), QStringLiteral("AAA"));
    w1.trigger("FileSave");
    EXPECT_EQ(dir.read("c.txt"), "AAAtexte\r\n");
    EXPECT_TRUE(d.messages().isEmpty());

    w2.caretAt(0, 0);
    QTest::keyClicks(w2.text(), QStringLiteral("BBB"));
    d.repondre(QMessageBox::Cancel);
    w2.trigger("FileSave");
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages()[0].contains(QString::fromUtf8("modifié sur le disque"))) << d.messages()[0].toStdString();
    EXPECT_EQ(d.appels.back().icone, QMessageBox::Warning);
    EXPECT_EQ(dir.read("c.txt"), "AAAtexte\r\n");
    EXPECT_TRUE(w2.text()->document()->isModified());
    EXPECT_EQ(w2.panel("Panel3"), QString::fromUtf8("Modifié"));

    // Overwrite: window 2's text replaces window 1's.
    d.effacer();
    d.repondre(QMessageBox::Yes);
    w2.trigger("FileSave");
    EXPECT_EQ(d.messages().size(), 1);
    EXPECT_EQ(dir.read("c.txt"), "BBBtexte\r\n");
    EXPECT_FALSE(w2.text()->document()->isModified());

    // A window's own saves one after another ask nothing.
    d.effacer();
    QTest::keyClicks(w2.text(), QStringLiteral("C"));
    w2.trigger("FileSave");
    EXPECT_TRUE(d.messages().isEmpty());
    EXPECT_EQ(dir.read("c.txt"), "BBBCtexte\r\n");

    // Window 1 is asked in its turn; closing it with "Enregistrer" asked for
    // and the overwrite cancelled keeps it open with its text.
    QTest::keyClicks(w1.text(), QStringLiteral("D"));
    w1.window->show();
    d.repondre(QMessageBox::Yes);     // save the changes?
    d.repondre(QMessageBox::Cancel);  // over what window 2 saved?
    EXPECT_FALSE(w1.window->close());
    EXPECT_EQ(d.messages().size(), 2);
    EXPECT_EQ(dir.read("c.txt"), "BBBCtexte\r\n");
    EXPECT_TRUE(w1.text()->document()->isModified());

    // A file removed since it was read is written without a question.
    d.effacer();
    std::filesystem::remove(dir.path("c.txt"));
    w1.trigger("FileSave");
    EXPECT_TRUE(d.messages().isEmpty());
    EXPECT_EQ(dir.read("c.txt"), "AAADtexte\r\n");
    w1.text()->document()->setModified(false);
}

// The words of a text, blanks and line ends of any kind between them.
QStringList mots(const QString& texte) {
    return texte.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// "Imprimer" on the sample corpus, whose lines run to 691 characters: the
// printout wraps them to the page, and its words (as a PDF reader gives
// them back) are the document's, in order.
TEST(MainWindow, PrintingWrapsLongLinesAndHoldsEveryWord) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    ASSERT_TRUE(source);
    Editor e;
    e.open(std::string(source) + "/tests/fixtures/sample-fr/small_fr.txt");
    tvr::testing::TempFolder dir;
    const QString pdf = QString::fromStdString(dir.path("impression.pdf"));
    int demandes = 0;
    e.window->demanderImpression = [&](QPrinter& imprimante, const QString&) {
        ++demandes;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(pdf);
        return true;
    };
    e.trigger("FilePrint");
    ASSERT_EQ(demandes, 1);
    QProcess lecteur;
    lecteur.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                QStringLiteral("-")});
    ASSERT_TRUE(lecteur.waitForFinished(60000)) << "pdftotext (poppler-utils, scripts/setup) did not run";
    ASSERT_EQ(lecteur.exitCode(), 0) << lecteur.readAllStandardError().toStdString();
    const QString imprime = QString::fromUtf8(lecteur.readAllStandardOutput());
    const QString document = e.text()->toPlainText();
    ASSERT_GT(mots(document).size(), 2000);
    // Every character of every word, in order: the texts without their
    // blanks and line ends are the same. (A line may end inside a long
    // word, after the "/" of an address, as on any page.)
    const QString imprimeSansBlancs = mots(imprime).join(QString());
    const QString documentSansBlancs = mots(document).join(QString());
    qsizetype k = 0;
    while (k < imprimeSansBlancs.size() && k < documentSansBlancs.size() && imprimeSansBlancs[k] == documentSansBlancs[k])
        ++k;
    EXPECT_EQ(k, documentSansBlancs.size()) << "printed: " << imprimeSansBlancs.mid(k, 60).toStdString()
                                             << "\ndocument: " << documentSansBlancs.mid(k, 60).toStdString();
    EXPECT_EQ(imprimeSansBlancs.size(), documentSansBlancs.size());
    // The lines of 691 characters were wrapped to the page, word by word.
    qsizetype plusLongue = 0;
    for (const QString& l : imprime.split(QLatin1Char('\n'))) plusLongue = std::max(plusLongue, l.size());
    EXPECT_LT(plusLongue, 120);
    EXPECT_GE(mots(imprime).size(), mots(document).size());
    EXPECT_LE(mots(imprime).size(), mots(document).size() + 5);
    // Cancelled, nothing is printed.
    std::filesystem::remove(pdf.toStdString());
    e.window->demanderImpression = [](QPrinter&, const QString&) { return false; };
    e.trigger("FilePrint");
    EXPECT_FALSE(std::filesystem::exists(pdf.toStdString()));
}

TEST(MainWindow, ScreenshotWithACorpus) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string corpus = std::string(source) + "/tests/fixtures/sample-fr/small_fr.txt";
    Editor e({corpus});
    e.window->resize(1100, 640);
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();  // showing the window hands over the command line
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("small_fr.txt - Redigel"));
    EXPECT_TRUE(e.text()->toPlainText().startsWith(QStringLiteral("**** *doc_faq")));
    e.caretAt(2, 0);
    saveScreenshot("redigel_main_window.png", e.window.get());
}

}  // namespace
