// What the user typed or saved is never lost nor altered by the editor: a
// text is read as the stages read it and every character comes back on
// save; "Sauvegarder les modifications ?" can be cancelled; a save writes
// the file that was opened, or says why it cannot.
#include "editor_testing.h"
#include "platform/cp1252.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString panneau(const Editeur& e, const char* nom) {
    return findControl<QLabel>(e.window.get(), nom)->text();
}

// Types at the start of the text, as a user does: one key per character,
// each with the text it gives (letters beyond Latin-1 too).
void taperAuDebut(const Editeur& e, const QString& mots) {
    e.placer(0);
    for (const QChar c : mots)
        QTest::sendKeyEvent(QTest::Click, e.texte(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::vector<std::string> fichiers(const tvr::testing::TempFolder& dir) {
    std::vector<std::string> noms;
    for (const auto& f : std::filesystem::directory_iterator(dir.root()))
        noms.push_back(f.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// A mostly UTF-8 text with a stray byte is read as the stages read it (the
// byte as its Windows-1252 character), said as they say it, and saved in
// UTF-8 with every accent as it was: never encoded twice.
TEST(TextKept, AMostlyUtf8TextIsReadAsTheStagesReadIt) {
    tvr::testing::TempFolder dir;
    const std::string octets =
        "\xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl, caf\xc3\xa9\r\nna\xc3\xafve o\xc3\xb9\r\nd\xe9j\xc3\xa0 "
        "vu\r\n";
    const std::string chemin = dir.write("noel.txt", octets);
    Editeur e;
    e.window->show();
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    e.declencher("FileOpen");
    EXPECT_EQ(e.texte()->toPlainText(), QString::fromUtf8("Été à Noël, café\nnaïve où\ndéjà vu\n"));
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_TRUE(e.dialogs.messages()[0].contains(
        QString::fromUtf8("Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 3")))
        << e.dialogs.messages()[0].toStdString();
    // The stages read the file so too.
    EXPECT_EQ(cp1252::to_utf8(cp1252::decode_outside_text(octets).text),
              "Été à Noël, café\r\nnaïve où\r\ndéjà vu\r\n");

    taperAuDebut(e, QString::fromUtf8("Łódź "));
    e.dialogs.effacer();
    e.declencher("FileSave");
    EXPECT_TRUE(e.dialogs.appels.empty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dir.read("noel.txt"),
              "\xc5\x81\xc3\xb3\x64\xc5\xba \xc3\x89t\xc3\xa9 \xc3\xa0 No\xc3\xabl, caf\xc3\xa9\r\n"
              "na\xc3\xafve o\xc3\xb9\r\nd\xc3\xa9j\xc3\xa0 vu\r\n");
    EXPECT_EQ(panneau(e, "Panel3"), QString());
}

// A UTF-8 text holding a character Windows-1252 lacks: the opening says
// that the analysis reads a blank there, as the segmentation stage says it;
// the editor keeps the character.
TEST(TextKept, ACharacterTheCodePageLacksIsSaidOnOpening) {
    tvr::testing::TempFolder dir;
    const std::string chemin = dir.write("macron.txt", "**** *a\r\nLe p\xc4\x81li est une langue.\r\n");
    Editeur e;
    e.window->show();
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    e.declencher("FileOpen");
    EXPECT_EQ(e.texte()->toPlainText(), QString::fromUtf8("**** *a\nLe pāli est une langue.\n"));
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    const QString dit = e.dialogs.messages()[0];
    EXPECT_TRUE(dit.contains(QString::fromUtf8("Caractères absents de Windows-1252 (remplacés par un blanc) : 1.")))
        << dit.toStdString();
    EXPECT_TRUE(dit.contains(QString::fromUtf8("l'analyse lit un blanc à leur place"))) << dit.toStdString();
    EXPECT_FALSE(dit.contains(QString::fromUtf8("Octets hors UTF-8"))) << dit.toStdString();
    e.dialogs.effacer();
    e.declencher("FileSave");
    EXPECT_TRUE(e.dialogs.appels.empty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dir.read("macron.txt"), "**** *a\r\nLe p\xc4\x81li est une langue.\r\n");
}

// Open then save with no edit: characters the text area would take for
// its own marks come back as they were; only line ends become CR LF.
TEST(TextKept, OpenThenSaveKeepsEveryCharacter) {
    struct Cas {
        const char* nom;
        std::string octets;
        std::string ecrits;
    };
    const Cas cas[] = {
        {"U+2028, U+2029, U+FDD0, U+FFFC and a carriage return alone",
         "**** *a\r\nun\xe2\x80\xa8"
         "deux\xe2\x80\xa9trois\xef\xb7\x90quatre\xef\xbf\xbc"
         "cinq\rsix\r\n",
         "**** *a\r\nun\xe2\x80\xa8"
         "deux\xe2\x80\xa9trois\xef\xb7\x90quatre\xef\xbf\xbc"
         "cinq\rsix\r\n"},
        {"Windows-1252 with a carriage return alone", "caf\xe9\r\xe0 \x80\r\n", "caf\xe9\r\xe0 \x80\r\n"},
        {"LF and mixed line ends", "un\ndeux\r\ntrois\n", "un\r\ndeux\r\ntrois\r\n"},
    };
    for (const Cas& c : cas) {
        tvr::testing::TempFolder dir;
        const std::string chemin = dir.write("t.txt", c.octets);
        Editeur e({chemin});
        e.focus();
        EXPECT_EQ(e.texte()->document()->blockCount(),
                  static_cast<int>(std::count(c.octets.begin(), c.octets.end(), '\n')) + 1)
            << c.nom;
        EXPECT_FALSE(e.texte()->document()->isModified()) << c.nom;
        e.declencher("FileSave");
        EXPECT_EQ(dir.read("t.txt"), c.ecrits) << c.nom;
        // Only the opening's notice of the characters the stages read as
        // blanks: the save asks nothing.
        for (const QString& m : e.dialogs.messages())
            EXPECT_TRUE(m.contains(QString::fromUtf8("Caractères absents de Windows-1252"))) << c.nom;
        EXPECT_LE(e.dialogs.appels.size(), 1u) << c.nom;
    }
}

// The check and the status bar count lines as the stages do: U+2028 and a
// carriage return alone end none.
TEST(TextKept, TheCheckAndTheStatusBarCountLinesAsTheStagesDo) {
    tvr::testing::TempFolder dir;
    const std::string chemin = dir.write("c.txt",
                                         "**** *a\r\nLe chat\xe2\x80\xa8"
                                         "dort.\r\nLe\rchien.\r\n**** *b\r\nLe *loup.\r\n");
    Editeur e({chemin});
    e.focus();
    QStringList vues;
    quandModal([&vues](QWidget* w) {
        vues = listTexts(findControl<QListWidget>(w, "ListBox1"));
        findControl<QPushButton>(w, "OK")->click();
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_EQ(vues, QStringList{QString::fromUtf8("ligne  5    « * » hors d'une ligne étoilée ! Ôtez-la du texte (une "
                                                  "ligne étoilée commence par « **** » ou par son numéro, et sa "
                                                  "suite par « * » en première colonne)")});
    const QTextBlock loup = e.texte()->document()->findBlockByNumber(4);
    ASSERT_TRUE(loup.text().startsWith(QStringLiteral("Le *loup")));
    e.placer(loup.position() + 3);
    EXPECT_EQ(panneau(e, "Panel1").trimmed(), QStringLiteral("5 : 3"));
}

// "Sauvegarder les modifications ?" in the real box: Escape and its close
// box answer "Annuler", and the command that asked leaves the text as it is.
TEST(TextKept, EscapeOrTheCloseBoxKeepsTheTypedText) {
    tvr::testing::TempFolder dir;
    const std::string chemin = dir.write("t.txt", "ancien\r\n");
    const std::string autre = dir.write("autre.txt", "autre\r\n");
    for (const char* commande : {"FileNew", "FileOpen", "FileExit", "Fusiontextes1"}) {
        for (const bool echap : {true, false}) {
            Editeur e({chemin});
            e.window->show();
            e.focus();
            taperAuDebut(e, QStringLiteral("nouveau "));
            e.dialogs.choisirFichier(QString::fromStdString(autre));
            DialogService* scriptes = installerDialogs(nullptr);  // the real box
            QStringList boutons;
            quandModal([&boutons, echap](QWidget* w) {
                auto* boite = qobject_cast<QMessageBox*>(w);
                ASSERT_TRUE(boite);
                for (QAbstractButton* b : boite->buttons()) boutons << b->text().remove(u'&');
                if (echap)
                    QTest::keyClick(boite, Qt::Key_Escape);
                else
                    boite->close();
            });
            e.declencher(commande);
            installerDialogs(scriptes);
            const std::string cas = std::string(commande) + (echap ? " Escape" : " close box");
            EXPECT_EQ(boutons.size(), 3) << cas << boutons.join(u',').toStdString();
            EXPECT_EQ(e.texte()->toPlainText(), QStringLiteral("nouveau ancien\n")) << cas;
            EXPECT_TRUE(e.texte()->document()->isModified()) << cas;
            EXPECT_EQ(panneau(e, "Panel3"), QString::fromUtf8("Modifié")) << cas;
            EXPECT_TRUE(e.window->isVisible()) << cas;
            EXPECT_EQ(e.window->windowTitle(), QStringLiteral("t.txt - Redigel")) << cas;
            EXPECT_EQ(dir.read("t.txt"), "ancien\r\n") << cas;
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << cas;
        }
    }
}

// A file whose name is not UTF-8 is written by its own name, and no other
// file is made.
TEST(TextKept, ASaveWritesTheFileThatWasOpenedByItsOwnName) {
    tvr::testing::TempFolder dir;
    const std::string nom = "caf\xe9.txt";
    const std::string chemin = dir.write(nom, "ancien\r\n");
    Editeur e({chemin});
    e.focus();
    ASSERT_EQ(e.texte()->toPlainText(), QStringLiteral("ancien\n"));
    taperAuDebut(e, QStringLiteral("nouveau "));
    e.declencher("FileSave");
    EXPECT_TRUE(e.dialogs.appels.empty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dir.read(nom), "nouveau ancien\r\n");
    EXPECT_EQ(fichiers(dir), std::vector<std::string>{nom});
    EXPECT_FALSE(e.texte()->document()->isModified());
}

// A file that the user may not write (mode 0444) is refused with the
// reason, the text kept and still marked modified.
TEST(TextKept, ASaveRefusesAFileTheUserMayNotWrite) {
    tvr::testing::TempFolder dir;
    const std::string chemin = dir.write("protege.txt", "ancien\r\n");
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(chemin.c_str(), 0444);
    Editeur e({chemin});
    e.focus();
    taperAuDebut(e, QStringLiteral("nouveau "));
    {
        const tvr::testing::AutreUtilisateur utilisateur;
        e.declencher("FileSave");
    }
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_EQ(e.dialogs.messages()[0],
              QString::fromUtf8("Le fichier « %1 » n'a pas pu être enregistré : accès refusé.\n"
                                "Le texte n'est pas enregistré.")
                  .arg(QString::fromStdString(chemin)));
    EXPECT_EQ(dir.read("protege.txt"), "ancien\r\n");
    struct stat st {};
    ::stat(chemin.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(e.texte()->document()->isModified());
    EXPECT_EQ(e.texte()->toPlainText(), QStringLiteral("nouveau ancien\n"));
}

// The plan file of a run that goes on (its program folder held by the run,
// "Tvr_np" naming the plan), opened in the editor: the run's stages would
// put it back as the run read it. Ctrl+S is refused with the word that
// every writer of a plan gives, the text kept and still modified, and so is
// "Enregistrer sous" onto it from another document. Once the run has ended,
// Ctrl+S saves.
TEST(TextKept, ThePlanThatARunUsesIsNotSaved) {
    tvr::testing::TempFolder dir;
    const std::string plan = dir.write("Prog/enqx.pl", "ancien\r\n");
    dir.write("Prog/Tvr_np", "$enqx.pl\r\n");
    const int run = ::open(dir.path("Prog").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(run, 0);
    ASSERT_EQ(::flock(run, LOCK_EX), 0);
    Editeur e({plan});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    e.focus();
    taperAuDebut(e, QStringLiteral("nouveau "));
    QTest::keyClick(e.texte(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(e.dialogs.messages(),
              QStringList{QString::fromUtf8(
                  "Une analyse en cours utilise le plan enqx.pl : ses modifications ne peuvent pas être enregistrées "
                  "avant la fin de cette analyse, qui les remplacerait par le plan tel qu'elle l'a lu. "
                  "Enregistrez-les quand elle sera finie.\nLe texte n'est pas enregistré.")});
    EXPECT_EQ(dir.read("Prog/enqx.pl"), "ancien\r\n");
    EXPECT_TRUE(e.texte()->document()->isModified());

    const std::string autre = dir.write("autre.txt", "autre\r\n");
    e.dialogs.repondre(QMessageBox::No);  // the edit is not saved
    e.dialogs.choisirFichier(QString::fromStdString(autre));
    e.declencher("FileOpen");
    ASSERT_EQ(e.texte()->toPlainText(), QStringLiteral("autre\n"));
    e.dialogs.effacer();
    e.dialogs.choisirFichier(QString::fromStdString(dir.path("Prog/ENQX.pl")));
    e.declencher("FileSaveAs");
    EXPECT_EQ(e.dialogs.messages(),
              QStringList{QString::fromUtf8(
                  "Une analyse en cours utilise le plan ENQX.pl : il ne peut pas être remplacé avant la fin de cette "
                  "analyse, qui le remettrait tel qu'elle l'a lu. Choisissez un autre nom, ou attendez qu'elle soit "
                  "finie.")});
    EXPECT_EQ(dir.read("Prog/enqx.pl"), "ancien\r\n");

    // The run ends.
    ::close(run);
    e.dialogs.choisirFichier(QString::fromStdString(plan));
    e.declencher("FileOpen");
    e.dialogs.effacer();
    taperAuDebut(e, QStringLiteral("nouveau "));
    QTest::keyClick(e.texte(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(e.dialogs.messages().isEmpty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dir.read("Prog/enqx.pl"), "nouveau ancien\r\n");
}

// A plan deleted by "Supprimer" in another window after the editor opened
// it: Ctrl+S, "Enregistrer sous" onto its name and the save asked for on
// closing ask before they write it again. "Non" writes nothing and keeps the
// text, still modified, and the window open; "Oui" writes it. A plan's
// trace, which the stages write, is saved without a question.
TEST(TextKept, APlanDeletedSinceItWasOpenedIsWrittenAgainOnlyWhenAsked) {
    tvr::testing::TempFolder dir;
    const std::string plan = dir.write("Prog/enqx.pl", "ancien\r\n");
    Editeur e({plan});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    e.focus();
    taperAuDebut(e, QStringLiteral("nouveau "));
    std::filesystem::remove(plan);
    const QString question = QString::fromUtf8(
        "Le plan d'analyse « enqx.pl » a été supprimé par une autre fenêtre ou un autre programme depuis son "
        "ouverture.\n\nL'enregistrer de nouveau, avec ce texte ?\n"
        "Non : il reste supprimé, et le texte reste dans l'éditeur sans être enregistré.");

    e.dialogs.repondre(QMessageBox::No);
    QTest::keyClick(e.texte(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(e.dialogs.messages(), QStringList{question});
    EXPECT_FALSE(dir.exists("Prog/enqx.pl"));
    EXPECT_TRUE(e.texte()->document()->isModified());

    e.dialogs.effacer();
    e.dialogs.repondre(QMessageBox::No);
    e.dialogs.choisirFichier(QString::fromStdString(plan));
    e.declencher("FileSaveAs");
    EXPECT_EQ(e.dialogs.messages(), QStringList{question});
    EXPECT_FALSE(dir.exists("Prog/enqx.pl"));

    e.dialogs.effacer();
    e.dialogs.repondre(QMessageBox::Yes);  // save the changes?
    e.dialogs.repondre(QMessageBox::No);   // write the deleted plan again?
    EXPECT_FALSE(e.window->close());
    EXPECT_EQ(e.dialogs.messages().size(), 2);
    EXPECT_EQ(e.dialogs.messages().back(), question);
    EXPECT_TRUE(e.window->isVisible());
    EXPECT_EQ(e.texte()->toPlainText(), QStringLiteral("nouveau ancien\n"));
    EXPECT_FALSE(dir.exists("Prog/enqx.pl"));

    e.dialogs.effacer();
    e.dialogs.repondre(QMessageBox::Yes);
    QTest::keyClick(e.texte(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(e.dialogs.messages(), QStringList{question});
    EXPECT_EQ(dir.read("Prog/enqx.pl"), "nouveau ancien\r\n");
    EXPECT_FALSE(e.texte()->document()->isModified());

    // The trace of a plan.
    const std::string trace = dir.write("Prog/TVR_t_enqx.pl", "$A1---- trace\r\n");
    e.dialogs.choisirFichier(QString::fromStdString(trace));
    e.declencher("FileOpen");
    e.dialogs.effacer();
    taperAuDebut(e, QStringLiteral("x"));
    std::filesystem::remove(trace);
    QTest::keyClick(e.texte(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(e.dialogs.messages().isEmpty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dir.read("Prog/TVR_t_enqx.pl"), "x$A1---- trace\r\n");
}

// Cut, copied and pasted, a kept character is itself: on the clipboard for
// other programs, and back in the text, where it is saved as it was read.
TEST(TextKept, CutCopyAndPasteKeepTheKeptCharacters) {
    tvr::testing::TempFolder dir;
    const std::string chemin = dir.write("t.txt",
                                         "**** *a\r\nun\rdeux\xe2\x80\xa8trois\xe2\x80\xa9quatre\r\nfin\r\n");
    Editeur e({chemin});
    e.focus();
    const QString ligne2 = QString::fromUtf8("un\rdeux\u2028trois\u2029quatre");
    // The second line, selected as a user selects it: from its start, the
    // keys that extend the selection to its end.
    e.placer(8);
    QTest::keyClick(e.texte(), Qt::Key_End, Qt::ShiftModifier);
    e.declencher("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), ligne2);
    // Pasted on the last line, after the line end of "fin".
    e.texte()->moveCursor(QTextCursor::End);
    QTest::keyClick(e.texte(), Qt::Key_Space);
    e.declencher("EditPaste");
    // Cut from the first copy and pasted before the last line.
    e.placer(8);
    QTest::keyClick(e.texte(), Qt::Key_End, Qt::ShiftModifier);
    e.declencher("EditCut");
    EXPECT_EQ(QApplication::clipboard()->text(), ligne2);
    e.placer(9);
    e.declencher("EditPaste");
    e.declencher("FileSave");
    EXPECT_EQ(dir.read("t.txt"),
              "**** *a\r\n\r\nun\rdeux\xe2\x80\xa8trois\xe2\x80\xa9quatrefin\r\n un\rdeux\xe2\x80\xa8trois\xe2\x80\xa9"
              "quatre");
    // A selection without kept characters is copied as the text area copies it.
    e.placer(0, 4);
    e.declencher("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "****");
}

}  // namespace
