// The verification of the corpus in the editor: the error window and its
// commands, the box of a check asked on the command line, the moves to the
// next error and to starred words.
#include "editor/windows/corpus_check_box.h"
#include "editor_testing.h"
#include "tests/support/temp_folder.h"
#include "editor/windows/verification_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList items(QWidget* fenetre) { return listTexts(findControl<QListWidget>(fenetre, "ListBox1")); }

// Whether the character at `position` shows the red mark of an error.
bool rouge(QTextEdit* texte, int position) {
    for (const QTextEdit::ExtraSelection& m : texte->extraSelections()) {
        if (m.cursor.selectionStart() <= position && position < m.cursor.selectionEnd() &&
            m.format.foreground().color() == QColor(Qt::red))
            return true;
    }
    return false;
}

// Whether any character of the text itself is red.
bool texteRouge(QTextEdit* texte) {
    for (QTextBlock b = texte->document()->begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().foreground().color() == QColor(Qt::red)) return true;
    return false;
}

// What Tvr_A1 says of a "*" out of a starred line, and the check with it.
const QString kHorsLigne = QString::fromUtf8("« * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou par son numéro, et sa suite par « * » en première colonne)");

const char* const kCorpusFautif =
    "**** *a_1 *b_2\r\n"
    "texte un\r\n"
    "**** *a_2\r\n"           // line 3: starred line right after a body line: fine
    "suite * deux\r\n"        // line 4: a star in the body
    "- *theme\r\n";           // line 5: a hyphen, a blank and a star: no thematic line

TEST(CorpusCheck, ErrorsAreListedAndTheChosenOneIsReached) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpusFautif);
    Editeur e({corpus});
    e.focus();
    ASSERT_EQ(e.texte()->toPlainText().size(), 56);
    auto* Form3 = findWindow<TForm3>("Form3");

    // The list opens on the first error: "Atteindre..." goes to it.
    QStringList vues;
    quandModal([&](QWidget* w) {
        EXPECT_EQ(w, Form3);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Vérification des données"));
        vues = items(w);
        EXPECT_EQ(findControl<QLineEdit>(w, "Edit1")->text(), "2");
        auto* liste = findControl<QListWidget>(w, "ListBox1");
        EXPECT_EQ(liste->currentRow(), 0);
        EXPECT_EQ(liste->selectedItems().size(), 1);
        saveScreenshot("redigel-verification.png", w);
        QTest::mouseClick(findControl<QPushButton>(w, "Atteindre"), Qt::LeftButton);
    });
    e.declencher("Vrificationdesdonnes1");
    // In the words of Tvr_A1, once per line.
    EXPECT_EQ(vues, (QStringList{QString::fromUtf8("ligne  4    ") + kHorsLigne,
                                 QString::fromUtf8("ligne  5    ") + kHorsLigne}));
    EXPECT_FALSE(Form3->isVisible());
    // The star of "suite * deux".
    EXPECT_EQ(e.selection(), std::make_pair(40, 1));
    EXPECT_TRUE(rouge(e.texte(), 40));
    EXPECT_TRUE(rouge(e.texte(), 49));  // "- *theme" starts at 47: its star at 49
    EXPECT_FALSE(rouge(e.texte(), 41));
    EXPECT_FALSE(e.texte()->document()->isModified());
}

// The editor shown, its text checked, and the first error reached with
// "Atteindre".
void verifierEtAtteindre(Editeur& e) {
    e.window->show();
    e.focus();
    quandModal([&](QWidget* w) { QTest::mouseClick(findControl<QPushButton>(w, "Atteindre"), Qt::LeftButton); });
    e.declencher("Vrificationdesdonnes1");
}

// The red marks are drawn over the text: no step to undo, no change to
// save, and what is typed beside a mark keeps the text's colour.
TEST(CorpusCheck, TheMarksAreNoEditOfTheText) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpusFautif);
    Editeur e({corpus});
    verifierEtAtteindre(e);
    ASSERT_TRUE(rouge(e.texte(), 40));
    EXPECT_FALSE(e.texte()->document()->isUndoAvailable());
    EXPECT_FALSE(texteRouge(e.texte()));
    // Ctrl+Z has nothing to undo: the text and its marks stay.
    const QString avant = e.texte()->toPlainText();
    QTest::keyClick(e.texte(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.texte()->toPlainText(), avant);
    EXPECT_TRUE(rouge(e.texte(), 40));
    EXPECT_FALSE(e.texte()->document()->isModified());

    // Typed right after the marked star and right before it.
    e.placer(41);
    QTest::keyClicks(e.texte(), QStringLiteral("ab"));
    e.placer(40);
    QTest::keyClicks(e.texte(), QStringLiteral("c"));
    EXPECT_EQ(e.texte()->toPlainText().mid(39, 6), QStringLiteral(" c*ab "));
    EXPECT_TRUE(rouge(e.texte(), 41));  // the star, moved by one
    for (int p : {40, 42, 43}) EXPECT_FALSE(rouge(e.texte(), p)) << p;
    EXPECT_FALSE(texteRouge(e.texte()));
    // The star removed, its mark goes with it: what takes its place is not red.
    e.placer(41);
    QTest::keyClick(e.texte(), Qt::Key_Delete);
    QTest::keyClicks(e.texte(), QStringLiteral("x"));
    EXPECT_FALSE(rouge(e.texte(), 41));
    EXPECT_EQ(e.texte()->toPlainText().mid(39, 6), QStringLiteral(" cxab "));
    EXPECT_TRUE(rouge(e.texte(), 52));  // the other mark stays on its star
    EXPECT_EQ(e.texte()->toPlainText().at(52), QLatin1Char('*'));
}

// A text nobody edited closes without a question, marks or not.
TEST(CorpusCheck, QuittingAfterTheCheckAsksNothing) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpusFautif);
    Editeur e({corpus});
    verifierEtAtteindre(e);
    QTest::keyClick(e.texte(), Qt::Key_Z, Qt::ControlModifier);
    e.declencher("FileExit");
    EXPECT_TRUE(e.dialogs.appels.empty()) << e.dialogs.messages().join(u'|').toStdString();
    EXPECT_FALSE(e.window->isVisible());
    EXPECT_EQ(dir.read("corpus.txt"), kCorpusFautif);
}

// The check names what the segmentation would refuse, with its words: a
// file whose lines end in CR alone (the text area shows its lines), a line
// of 1500 characters, a text that ends on a starred line. Saving the file
// gives it ordinary line ends.
TEST(CorpusCheck, TheCheckSaysWhatTheSegmentationWouldRefuse) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("cr.txt", "**** *a_1\rLe chat dort.\r**** *a_2\rLe chien.\r");
    Editeur e({corpus});
    e.focus();
    QStringList vues;
    quandModal([&](QWidget* w) {
        vues = items(w);
        saveScreenshot("redigel-verification-cr.png", w);
        findControl<QPushButton>(w, "OK")->click();
    });
    e.declencher("Vrificationdesdonnes1");
    ASSERT_EQ(vues.size(), 1);
    EXPECT_TRUE(vues[0].contains(QString::fromUtf8("retour chariot (CR)"))) << vues[0].toStdString();
    EXPECT_TRUE(vues[0].contains(QStringLiteral("UTF-8 ou en Windows-1252")));
    e.texte()->moveCursor(QTextCursor::End);
    e.texte()->insertPlainText(QStringLiteral("**** *a_3\n"));
    // The save over the file changes its line ends: asked first.
    e.dialogs.repondre(QMessageBox::Yes);
    e.declencher("FileSave");
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_TRUE(e.dialogs.messages()[0].contains(QStringLiteral("CR LF")));
    EXPECT_EQ(dir.read("cr.txt"), "**** *a_1\r\nLe chat dort.\r\n**** *a_2\r\nLe chien.\r\n**** *a_3\r\n");
    quandModal([&](QWidget* w) {
        vues = items(w);
        findControl<QPushButton>(w, "OK")->click();
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_EQ(vues, QStringList{QString::fromUtf8("ligne  5    Ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la")});

    e.setTexte(QStringLiteral("**** *a\n") + QString(1500, QLatin1Char('a')) + QStringLiteral("\n"));
    QString bulle;
    quandModal([&](QWidget* w) {
        vues = items(w);
        bulle = findControl<QListWidget>(w, "ListBox1")->item(0)->toolTip();
        findControl<QPushButton>(w, "OK")->click();
    });
    e.declencher("Vrificationdesdonnes1");
    // The line is named once, beside the reason.
    EXPECT_EQ(vues, QStringList{QString::fromUtf8("ligne  2    Plus de 1499 caractères ! Coupez-la en lignes plus courtes")});
    // A line cut on screen is whole in its tip.
    EXPECT_EQ(bulle, vues[0]);
}

TEST(CorpusCheck, DoubleClickGoesToAnErrorAndFermerMarksThemAll) {
    Editeur e;
    e.setTexte(QString::fromUtf8("**** *a\nun * et * ici\n"));
    quandModal([&](QWidget* w) {
        auto* liste = findControl<QListWidget>(w, "ListBox1");
        liste->setCurrentRow(0);
        emit liste->itemDoubleClicked(liste->item(0));
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_EQ(e.selection(), std::make_pair(11, 1));
    quandModal([&](QWidget* w) { findControl<QPushButton>(w, "OK")->click(); });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_TRUE(rouge(e.texte(), 11));
    EXPECT_TRUE(rouge(e.texte(), 16));
    EXPECT_FALSE(rouge(e.texte(), 12));
    EXPECT_EQ(e.texte()->textCursor().position(), 0);
}

// However the list is closed, Escape and the title bar included, the
// errors are marked, as by "Fermer".
TEST(CorpusCheck, EscapeAndTheTitleBarMarkTheErrorsAsFermerDoes) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "title bar");
        Editeur e;
        e.window->show();
        e.setTexte(QString::fromUtf8("**** *a\nun * et * ici\n"));
        quandModal([&](QWidget* w) {
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->close();
        });
        e.declencher("Vrificationdesdonnes1");
        EXPECT_TRUE(rouge(e.texte(), 11));
        EXPECT_TRUE(rouge(e.texte(), 16));
        EXPECT_FALSE(rouge(e.texte(), 12));
    }
}

// The slips that the analysis reads otherwise are told beside the errors
// too, under their list.
TEST(CorpusCheck, SlipsAreToldBesideTheErrors) {
    Editeur e;
    e.window->show();
    e.setTexte(QString::fromUtf8("**** *a\nLe chat.\n**** *b\n**** *c\nLe chien * aboie.\n"));
    QString vu;
    bool visible = false;
    quandModal([&](QWidget* w) {
        EXPECT_EQ(items(w).size(), 1);
        auto* label = findControl<QLabel>(w, "Label3");
        visible = label->isVisible();
        vu = label->text();
        saveScreenshot("redigel-verification-erreurs-et-avertissements.png", w);
        findControl<QPushButton>(w, "OK")->click();
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_TRUE(visible);
    EXPECT_EQ(vu, QString::fromUtf8("Attention, l'analyse ne lira pas ces lignes comme elles paraissent :\n"
                                    "ligne 3 : Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles) ;\n"
                                    "        l'analyse laisse cette unité de côté, ses variables ne sont pas "
                                    "données à la réponse suivante.\n"
                                    "        Écrivez le texte de la réponse sous cette ligne étoilée, ou ôtez-la"));
}

TEST(CorpusCheck, OneErrorIsSelectedAndAtteindreGoesToIt) {
    Editeur e;
    e.setTexte(QString::fromUtf8("**** *a\ntexte *\n"));
    quandModal([&](QWidget* w) {
        EXPECT_EQ(items(w), QStringList{QString::fromUtf8("ligne  2    ") + kHorsLigne});
        EXPECT_EQ(findControl<QLineEdit>(w, "Edit1")->text(), "1");
        EXPECT_EQ(findControl<QListWidget>(w, "ListBox1")->currentRow(), 0);
        QTest::mouseClick(findControl<QPushButton>(w, "Atteindre"), Qt::LeftButton);
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_EQ(e.selection(), std::make_pair(14, 1));
    EXPECT_TRUE(rouge(e.texte(), 14));
}

TEST(CorpusCheck, AGoodTextIsSaidSoByAMessageOrByTheBoxOfTheCommandLine) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", "**** *a_1\r\ntexte\r\n");
    {
        Editeur e({corpus});
        e.focus();
        EXPECT_TRUE(e.dialogs.appels.empty());
        e.declencher("Vrificationdesdonnes1");
        ASSERT_EQ(e.dialogs.appels.size(), 1u);
        EXPECT_EQ(e.dialogs.appels[0].titre, QString::fromUtf8("Vérification du corpus"));
        EXPECT_EQ(e.dialogs.appels[0].texte, QString::fromUtf8("Il n'y a pas d'erreur de saisie"));
    }
    {
        // "*": the box; "&Redigel" stays in the editor.
        Editeur e({corpus, "*"});
        e.window->show();
        bool vue = false;
        quandModal([&](QWidget* w) {
            vue = true;
            EXPECT_EQ(w->objectName(), "Form4");
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Vérification du corpus"));
            // The same words as the message of "Vérification des données...".
            EXPECT_EQ(findControl<QLabel>(w, "Label1")->text(), QString::fromUtf8("Il n'y a pas d'erreur de saisie"));
            EXPECT_FALSE(findControl<QLabel>(w, "Label2")->isVisible());
            saveScreenshot("redigel-verification-corpus.png", w);
            findControl<QPushButton>(w, "BitBtn2")->click();
        });
        e.focus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vue; }, 5000));
        QApplication::processEvents();
        EXPECT_TRUE(e.window->isVisible());
        EXPECT_EQ(e.texte()->toPlainText(), "**** *a_1\ntexte\n");
        EXPECT_TRUE(e.dialogs.appels.empty());
    }
    {
        // "&Retour" closes the editor.
        Editeur e({corpus, "*"});
        e.window->show();
        bool vue = false;
        quandModal([&](QWidget* w) {
            vue = true;
            findControl<QPushButton>(w, "BitBtn1")->click();
        });
        e.focus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vue; }, 5000));
        QApplication::processEvents();
        EXPECT_FALSE(e.window->isVisible());
    }
    {
        // A faulty corpus with "*": the error list, the editor stays.
        const std::string fautif = dir.write("fautif.txt", kCorpusFautif);
        Editeur e({fautif, "*"});
        e.window->show();
        QString titre;
        quandModal([&](QWidget* w) {
            titre = w->windowTitle();
            findControl<QPushButton>(w, "OK")->click();
        });
        e.focus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !titre.isEmpty(); }, 5000));
        EXPECT_EQ(titre, QString::fromUtf8("Vérification des données"));
        EXPECT_TRUE(e.window->isVisible());
    }
}

// Lines the analysis takes but reads otherwise than they look are told
// with the good news, by the message and by the box of the command line.
TEST(CorpusCheck, SlipsTheAnalysisReadsOtherwiseAreToldWithTheGoodNews) {
    tvr::testing::TempFolder dir;
    const std::string corpus =
        dir.write("corpus.txt",
                  "**** *w\r\n**** a\r\nLe chat dort.\r\n**** \r\nLe chien.\r\n**** b *y\r\nLe loup.\r\n");
    const QString attendu = QString::fromUtf8(
        "Attention, l'analyse ne lira pas ces lignes comme elles paraissent :\n"
        "ligne 1 : Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles) ;\n"
        "        l'analyse laisse cette unité de côté, ses variables ne sont pas données à la réponse suivante.\n"
        "        Écrivez le texte de la réponse sous cette ligne étoilée, ou ôtez-la\n"
        "ligne 2 : Un mot sans « * » après « **** » se joint au numéro de l'unité ;\n"
        "        l'analyse lira « **** *0002_a ».\n"
        "        Mettez « * » devant ce mot s'il est une variable, ou « _ » à la place du blanc qui le précède s'il "
        "fait partie du mot d'avant\n"
        "ligne 4 : Ligne étoilée sans mot étoilé ;\n"
        "        l'analyse lira « **** », une unité sans variable étoilée\n"
        "ligne 6 : Un mot sans « * » après « **** » se joint au numéro de l'unité ;\n"
        "        l'analyse lira « **** *0004_b *y ».\n"
        "        Mettez « * » devant ce mot s'il est une variable, ou « _ » à la place du blanc qui le précède s'il "
        "fait partie du mot d'avant");
    {
        // From the menu: the box, with "OK" alone.
        Editeur e({corpus});
        e.window->show();
        e.focus();
        QString vu;
        quandModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "Form4");
            EXPECT_EQ(findControl<QLabel>(w, "Label1")->text(), QString::fromUtf8("Il n'y a pas d'erreur de saisie"));
            vu = findControl<QLabel>(w, "Label2")->text();
            EXPECT_FALSE(findControl<QPushButton>(w, "BitBtn1")->isVisible());
            EXPECT_FALSE(findControl<QPushButton>(w, "BitBtn2")->isVisible());
            QTest::mouseClick(findControl<QPushButton>(w, "OK"), Qt::LeftButton);
        });
        e.declencher("Vrificationdesdonnes1");
        EXPECT_EQ(vu, attendu);
        EXPECT_TRUE(e.dialogs.appels.empty());
        EXPECT_TRUE(e.window->isVisible());
    }
    {
        Editeur e({corpus, "*"});
        e.window->show();
        QString vu;
        quandModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "Form4");
            auto* label = findControl<QLabel>(w, "Label2");
            EXPECT_TRUE(label->isVisible());
            vu = label->text();
            saveScreenshot("redigel-verification-avertissements.png", w);
            findControl<QPushButton>(w, "BitBtn1")->click();
        });
        e.focus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vu.isEmpty(); }, 5000));
        EXPECT_EQ(vu, attendu);
        QApplication::processEvents();
        EXPECT_FALSE(e.window->isVisible());
    }
}

TEST(CorpusCheck, NextErrorFollowsTheCaretAndTheCorrections) {
    tvr::testing::TempFolder dir;
    // CR LF in the file: the checker's positions count two bytes per line end.
    const std::string corpus = dir.write("c.txt", "**** *a\r\ntexte *\r\n\r\nsuite * et *\r\n");
    Editeur e({corpus});
    e.focus();
    const QString texte = e.texte()->toPlainText();
    ASSERT_EQ(texte, "**** *a\ntexte *\n\nsuite * et *\n");
    e.declencher("Allerlaprochaineerreur1");
    EXPECT_EQ(e.selection(), std::make_pair(14, 1));
    ASSERT_EQ(e.dialogs.messages().size(), 1);
    EXPECT_EQ(e.dialogs.messages()[0], kHorsLigne);
    EXPECT_EQ(e.dialogs.appels[0].titre, QString::fromUtf8("Boîte de message"));
    // Again without moving: the same error.
    e.declencher("Allerlaprochaineerreur1");
    EXPECT_EQ(e.selection(), std::make_pair(14, 1));
    e.placer(15);
    e.declencher("Allerlaprochaineerreur1");
    EXPECT_EQ(e.selection(), std::make_pair(23, 1));
    // A correction counts at once: the star at 23 removed.
    e.texte()->textCursor().removeSelectedText();
    e.placer(15);
    e.declencher("Allerlaprochaineerreur1");
    EXPECT_EQ(e.selection(), std::make_pair(27, 1));
    e.placer(28);
    e.dialogs.effacer();
    e.declencher("Allerlaprochaineerreur1");
    EXPECT_EQ(e.dialogs.messages(), QStringList{"Pas d'erreur sur les lignes qui suivent..."});
}

TEST(CorpusCheck, F5AndF4SelectTheNextAndThePreviousStarredWord) {
    Editeur e;
    e.setTexte(QString::fromUtf8("**** *sexe_f *âge_3\ntexte\n**** *sexe_m\nfin"));
    e.placer(5);
    e.declencher("Allerauprochainmottoil1");
    EXPECT_EQ(e.texte()->textCursor().selectedText(), "sexe_f");
    e.declencher("Allerauprochainmottoil1");
    EXPECT_EQ(e.texte()->textCursor().selectedText(), QString::fromUtf8("âge_3"));
    e.declencher("Alleraumottoilprcdent1");
    EXPECT_EQ(e.texte()->textCursor().selectedText(), "sexe_f");
    e.placer(1);
    e.declencher("Alleraumottoilprcdent1");
    EXPECT_EQ(e.selection(), std::make_pair(1, 0));
}

}  // namespace

// A survey corpus with an unanswered question, a star left out, a blank
// after a star, CR CR LF line ends and comments holding "*": no error, and
// the box lists each slip by its line with what to do.
TEST(CorpusCheck, TheSlipsOfASurveyAreListedWithWhatToDo) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write(
        "enquete.txt",
        "& enquête *mai\r\r\n"
        "**** *statut_cadre *sexe_h\r\r\n"
        "& relu *deux fois\r\r\n"
        "Le travail me plaît.\r\r\n"
        "**** *statut_employe *sexe_f\r\r\n"
        "**** *statut_employe sexe_h\r\r\n"
        "Le salaire est faible.\r\r\n"
        "**** * statut_ouvrier *sexe_f\r\r\n"
        "Les horaires sont longs.\r\r\n");
    Editeur e({corpus});
    e.window->show();
    e.focus();
    QString vu;
    quandModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "Form4");
        EXPECT_EQ(findControl<QLabel>(w, "Label1")->text(), QString::fromUtf8("Il n'y a pas d'erreur de saisie"));
        vu = findControl<QLabel>(w, "Label2")->text();
        saveScreenshot("redigel-verification-enquete.png", w);
        QTest::mouseClick(findControl<QPushButton>(w, "OK"), Qt::LeftButton);
    });
    e.declencher("Vrificationdesdonnes1");
    EXPECT_EQ(vu, QString::fromUtf8(
                      "Attention, l'analyse ne lira pas ces lignes comme elles paraissent :\n"
                      "ligne 5 : Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles) ;\n"
                      "        l'analyse laisse cette unité de côté, ses variables ne sont pas données à la "
                      "réponse suivante.\n"
                      "        Écrivez le texte de la réponse sous cette ligne étoilée, ou ôtez-la\n"
                      "ligne 6 : Un mot sans « * » après « *statut_employe » se joint à ce mot étoilé ;\n"
                      "        l'analyse lira « **** *statut_employe_sexe_h ».\n"
                      "        Mettez « * » devant ce mot s'il est une variable, ou « _ » à la place du blanc qui le "
                      "précède s'il fait partie du mot d'avant\n"
                      "ligne 8 : Une « * » suivie d'un blanc se joint au mot d'après (« * mot » est lu « *_mot ») ;\n"
                      "        l'analyse lira « **** *_statut_ouvrier *sexe_f ».\n"
                      "        Collez le mot à sa « * »"));
    EXPECT_TRUE(e.dialogs.appels.empty());
}
