// The real save dialog of the service, driven by the keys a user types: a
// name typed without extension gets the one of the chosen filter, a name
// with one keeps it, the name of a folder opens it, and the dialog asks
// before replacing the file that is finally written, be its name spelled
// in another case.

#include "widgets/dialog_service.h"
#include "widgets/testing/file_dialog_typing.h"

#include "platform/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// The save dialog once it is up.
QFileDialog* dialogueOuvert() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// Opens the service's save dialog and lets `utilisateur` drive it.
QString enregistrer(const QString& dossier, const QString& filtre, const QString& filtreChoisi,
                    const std::function<void(QFileDialog*)>& utilisateur,
                    const QString& extensionLibre = QString(), QString* filtreRetenu = nullptr) {
    QTimer::singleShot(0, [utilisateur] {
        QFileDialog* d = dialogueOuvert();
        ASSERT_TRUE(d);
        utilisateur(d);
    });
    QtDialogService service;
    return service.fichierAEnregistrer(nullptr, QStringLiteral("Enregistrer"), dossier, filtre, filtreChoisi,
                                       extensionLibre, filtreRetenu);
}

void creerFichier(const QString& chemin, const QByteArray& octets = "ancien") {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The names in a folder, sorted.
QStringList noms(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Answers the next message box with `bouton` and keeps its text.
void repondreALaQuestion(QMessageBox::StandardButton bouton, QString* texte) {
    QTimer::singleShot(0, [bouton, texte] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        *texte = boite->text();
        QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
    });
}

TEST(SaveDialog, TypedNameGetsTheFilterExtensionOnlyWithoutOne) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const char* redigel = "Fichiers texte seulement (*.txt);;Rich Text Format (*.rtf);;Tous les fichiers (*)";
    const struct {
        const char* filtre;
        const char* choisi;
        const char* tape;
        const char* attendu;
    } cases[] = {
        {"Fichier texte (*.txt)", "", "dico10", "dico10.txt"},
        {"Document PDF (*.pdf)", "", "dico40", "dico40.pdf"},
        {"Fichier texte (*.txt)", "", "dico.txt", "dico.txt"},
        {"Fichier texte (*.txt)", "", "dico.TXT", "dico.TXT"},
        {"Fichier texte (*.txt)", "", "dico.10", "dico.10"},
        {"Texte (*.txt *.lst)", "", "liste.lst", "liste.lst"},
        {"", "", "libre", "libre"},
        {"Tous les fichiers (*)", "", "libre", "libre"},
        // A name with another extension keeps it: no second one.
        {redigel, "", "resume2.rtf", "resume2.rtf"},
        // The dialog opens on the filter asked for.
        {redigel, "Rich Text Format (*.rtf)", "riche", "riche.rtf"},
        {redigel, "Tous les fichiers (*)", "brut", "brut"},
    };
    for (const auto& c : cases) {
        const QString f =
            enregistrer(dossier.path(), QString::fromUtf8(c.filtre), QString::fromUtf8(c.choisi),
                        [&c](QFileDialog* d) { taperDansDialogueFichier(d, QString::fromUtf8(c.tape)); });
        EXPECT_EQ(f, dossier.filePath(QString::fromUtf8(c.attendu))) << c.filtre << " " << c.tape;
    }
}

TEST(SaveDialog, FilterChosenByKeysGivesItsExtension) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString f = enregistrer(dossier.path(), QStringLiteral("Texte (*.txt);;Rich Text Format (*.rtf)"),
                                  {}, [](QFileDialog* d) {
                                      auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                                      ASSERT_TRUE(types);
                                      types->setFocus();
                                      QTest::keyClick(types, Qt::Key_Down);
                                      ASSERT_EQ(types->currentIndex(), 1);
                                      taperDansDialogueFichier(d, QStringLiteral("choisi"));
                                  });
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("choisi.rtf")));
}

TEST(SaveDialog, AsksBeforeReplacingTheNameWritten) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QFile existant(dossier.filePath(QStringLiteral("resume.txt")));
    ASSERT_TRUE(existant.open(QIODevice::WriteOnly));
    existant.close();
    const QString filtre = QStringLiteral("Fichiers texte seulement (*.txt);;Tous les fichiers (*)");

    // "resume" is written "resume.txt", which exists: the dialog asks; on
    // "No" it stays open and the user cancels it.
    QString question;
    QString f = enregistrer(dossier.path(), filtre, {}, [&question](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("resume"),
                                 [&question] { repondreALaQuestion(QMessageBox::No, &question); });
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_TRUE(question.contains(QStringLiteral("resume.txt"))) << question.toStdString();
    EXPECT_TRUE(f.isEmpty());

    // On "Yes" the name written is given back.
    question.clear();
    f = enregistrer(dossier.path(), filtre, {}, [&question](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("resume"),
                                 [&question] { repondreALaQuestion(QMessageBox::Yes, &question); });
    });
    EXPECT_TRUE(question.contains(QStringLiteral("resume.txt")));
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("resume.txt")));

    // A name without the file's extension under "any file" is another file:
    // no question.
    question.clear();
    f = enregistrer(dossier.path(), filtre, QStringLiteral("Tous les fichiers (*)"),
                    [](QFileDialog* d) { taperDansDialogueFichier(d, QStringLiteral("resume")); });
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("resume")));
    EXPECT_TRUE(question.isEmpty());
}

// The programs' writers replace a file whose name differs only in case
// (platform/files.h): the dialog asks about that file, naming it, and gives
// back its spelling, so that the question and the write concern one file.
TEST(SaveDialog, AsksBeforeReplacingAFileNamedInAnotherCase) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    creerFichier(dossier.filePath(QStringLiteral("cafe.txt")));
    creerFichier(dossier.filePath(QStringLiteral("carte.bmp")));
    const QString tous = QStringLiteral("Tous les fichiers (*)");
    const struct {
        const char* filtre;
        const char* tape;
        const char* existant;  // the file asked about and given back
    } cases[] = {
        {"Fichiers texte seulement (*.txt)", "Cafe", "cafe.txt"},
        {"Fichiers texte seulement (*.txt)", "CAFE.TXT", "cafe.txt"},
        {"Tous les fichiers (*)", "Cafe.txt", "cafe.txt"},
        {"Image bitmap (*.bmp)", "Carte", "carte.bmp"},
    };
    for (const auto& c : cases) {
        const QString filtre = QString::fromUtf8(c.filtre) + QStringLiteral(";;") + tous;
        const QString tape = QString::fromUtf8(c.tape);
        const QString existant = QString::fromUtf8(c.existant);
        // "Non": the dialog stays open, nothing is chosen yet.
        QString question;
        bool resteOuvert = false;
        QString f = enregistrer(dossier.path(), filtre, QString::fromUtf8(c.filtre), [&](QFileDialog* d) {
            taperDansDialogueFichier(d, tape,
                                     [&question] { repondreALaQuestion(QMessageBox::No, &question); });
            resteOuvert = d->isVisible();
            d->reject();
        });
        EXPECT_TRUE(resteOuvert) << c.tape;
        EXPECT_TRUE(f.isEmpty()) << c.tape;
        EXPECT_TRUE(question.contains(QStringLiteral("« ") + existant + QStringLiteral(" »")))
            << c.tape << ": " << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("existe déjà"))) << question.toStdString();
        // "Oui": the existing file's spelling is given back.
        question.clear();
        f = enregistrer(dossier.path(), filtre, QString::fromUtf8(c.filtre), [&](QFileDialog* d) {
            taperDansDialogueFichier(d, tape,
                                     [&question] { repondreALaQuestion(QMessageBox::Yes, &question); });
        });
        EXPECT_FALSE(question.isEmpty()) << c.tape;
        EXPECT_EQ(f, dossier.filePath(existant)) << c.tape;
    }
    // A name that matches no file of any case is given back as typed.
    const QString f =
        enregistrer(dossier.path(), QStringLiteral("Fichiers texte seulement (*.txt)"), {},
                    [](QFileDialog* d) { taperDansDialogueFichier(d, QStringLiteral("Tisane")); });
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("Tisane.txt")));
    EXPECT_EQ(noms(dossier.path()), (QStringList{QStringLiteral("cafe.txt"), QStringLiteral("carte.bmp")}));
}

// The name of an existing folder opens it, under a filter as under "any
// file", instead of naming a file beside it.
TEST(SaveDialog, TheNameOfAFolderOpensIt) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("sousdossier")));
    const QString sous = dossier.filePath(QStringLiteral("sousdossier"));
    const struct {
        const char* choisi;
        const char* tape;
    } cases[] = {
        {"Fichiers texte seulement (*.txt)", "sousdossier"},
        {"Tous les fichiers (*)", "sousdossier"},
        // Folder names ignore case as file names do.
        {"Fichiers texte seulement (*.txt)", "SousDossier"},
        {"Tous les fichiers (*)", "SOUSDOSSIER"},
    };
    for (const auto& [choisi, tape] : cases) {
        QString ouvert;
        QString saisie = QStringLiteral("?");
        const QString f = enregistrer(
            dossier.path(), QStringLiteral("Fichiers texte seulement (*.txt);;Tous les fichiers (*)"),
            QString::fromUtf8(choisi), [&](QFileDialog* d) {
                taperDansDialogueFichier(d, QString::fromUtf8(tape));
                ASSERT_TRUE(d->isVisible());
                ouvert = d->directory().absolutePath();
                saisie = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                taperDansDialogueFichier(d, QStringLiteral("dedans.txt"));
            });
        EXPECT_EQ(ouvert, QDir(sous).absolutePath()) << choisi << " " << tape;
        EXPECT_TRUE(saisie.isEmpty()) << choisi << " " << tape;
        EXPECT_EQ(QDir(f).absolutePath(), QDir(sous).absoluteFilePath(QStringLiteral("dedans.txt")))
            << choisi;
    }
    EXPECT_EQ(noms(dossier.path()), QStringList{QStringLiteral("sousdossier")});
}

// A program's own extension for a name typed without one under "any file"
// is added by the dialog, so that its question about an existing file comes
// while it is open and "Non" returns to it; the filter under which a name is
// accepted is told to the program.
TEST(SaveDialog, ExtensionUnderAnyFileAndTheFilterRetained) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    creerFichier(dossier.filePath(QStringLiteral("resume.rtf")));
    const QString texte = QStringLiteral("Fichiers texte seulement (*.txt)");
    const QString tous = QStringLiteral("Tous les fichiers (*)");
    const QString filtre = texte + QStringLiteral(";;Rich Text Format (*.rtf);;") + tous;
    QString question;
    bool resteOuvert = false;
    QString retenu;
    QString f = enregistrer(
        dossier.path(), filtre, tous,
        [&](QFileDialog* d) {
            taperDansDialogueFichier(d, QStringLiteral("resume"),
                                     [&question] { repondreALaQuestion(QMessageBox::No, &question); });
            resteOuvert = d->isVisible();
            taperDansDialogueFichier(d, QStringLiteral("autre"));
        },
        QStringLiteral("rtf"), &retenu);
    EXPECT_TRUE(resteOuvert);
    EXPECT_TRUE(question.contains(QStringLiteral("resume.rtf"))) << question.toStdString();
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("autre.rtf")));
    EXPECT_EQ(retenu, tous);
    // A name whose extension names no filter keeps it; the filter is told.
    f = enregistrer(
        dossier.path(), filtre, texte,
        [](QFileDialog* d) { taperDansDialogueFichier(d, QStringLiteral("v1.2")); }, QStringLiteral("rtf"),
        &retenu);
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("v1.2")));
    EXPECT_EQ(retenu, texte);
}

TEST(SaveDialog, ExtensionOfAFilter) {
    const struct {
        const char* filtre;
        const char* extension;
    } cases[] = {
        {"Fichier texte (*.txt)", "txt"}, {"Texte (*.txt *.lst)", "txt"},
        {"Document PDF (*.pdf)", "pdf"},  {"Tous (*.*)", ""},
        {"Tous les fichiers (*)", ""},    {"", ""},
        {"Rapport (rapport *.tvr)", ""},  {"Images (*.t?t)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionDuFiltre(QString::fromUtf8(c.filtre)), QString::fromUtf8(c.extension)) << c.filtre;
}

// The one place where a chosen name becomes the file written: the
// extension goes to a name that ends without one, a trailing dot included,
// and the file so named (or one of another case) is asked about when the
// dialog did not ask about it; "Non" gives no file.
TEST(FichierEcrit, TheExtensionAndTheQuestionAboutTheFileWritten) {
    struct Cas {
        const char* choisi;
        const char* existant;  // in the folder; nullptr: none
        QMessageBox::StandardButton reponse;
        const char* ecrit;     // nullptr: nothing to write
        bool question;
    };
    const Cas cas[] = {
        {"x", nullptr, QMessageBox::NoButton, "x.txt", false},
        {"x.", nullptr, QMessageBox::NoButton, "x..txt", false},
        {"x.csv", "x.csv", QMessageBox::NoButton, "x.csv", false},  // the dialog asked
        {"x.", "x..txt", QMessageBox::No, nullptr, true},
        {"x.", "x..txt", QMessageBox::Yes, "x..txt", true},
        {"x", "X.TXT", QMessageBox::Yes, "X.TXT", true},
        {"X.txt", "x.txt", QMessageBox::No, nullptr, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.choisi);
        QTemporaryDir dossier;
        if (c.existant) {
            QFile f(dossier.filePath(QString::fromUtf8(c.existant)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ScriptedDialogService boites;
        if (c.reponse != QMessageBox::NoButton) boites.repondre(c.reponse);
        const QString ecrit = fichierEcrit(nullptr, dossier.filePath(QString::fromUtf8(c.choisi)), QStringLiteral("txt"));
        EXPECT_EQ(ecrit, c.ecrit ? dossier.filePath(QString::fromUtf8(c.ecrit)) : QString());
        EXPECT_EQ(boites.messages().size(), c.question ? 1 : 0);
    }
}

// The dialog reads text in double quotes as a list of names: a name holding
// one is refused with the reason, the dialog stays open on it, and nothing
// is written under a part of it.
TEST(SaveDialog, ANameWithADoubleQuoteIsRefusedWithTheReason) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString tape = QStringLiteral("n e'\"q as.txt");
    QString raison;
    bool resteOuvert = false;
    QString saisie;
    const QString f = enregistrer(dossier.path(), QStringLiteral("Fichiers texte seulement (*.txt);;Tous les fichiers (*)"),
                                  {}, [&](QFileDialog* d) {
                                      taperDansDialogueFichier(d, tape, [&raison] {
                                          repondreALaQuestion(QMessageBox::Ok, &raison);
                                      });
                                      resteOuvert = d->isVisible();
                                      saisie = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                                      // Another name is then taken.
                                      taperDansDialogueFichier(d, QStringLiteral("q as.txt"));
                                  });
    EXPECT_TRUE(raison.contains(QString::fromUtf8("« ") + tape + QString::fromUtf8(" »"))) << raison.toStdString();
    EXPECT_TRUE(raison.contains(QStringLiteral("guillemet"))) << raison.toStdString();
    EXPECT_TRUE(resteOuvert);
    EXPECT_EQ(saisie, tape);
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("q as.txt")));
    EXPECT_TRUE(noms(dossier.path()).isEmpty());
}

// No output may replace a file that an analysis reads or wrote, nor a
// named pipe: the name is refused with its reason, in any case of its
// letters and once its extension is added, and the dialog stays open for
// another name, which is taken. A file of the user's in the same folders,
// and a corpus folder's own names in a folder of no analysis, are free.
TEST(SaveDialog, AFileOfAnAnalysisOrAPipeIsRefusedAndTheDialogStaysOpen) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QDir(dossier.path()).mkpath(QStringLiteral("&&_0"));
    QDir(dossier.path()).mkpath(QStringLiteral("ailleurs"));
    const QString analyse = dossier.filePath(QStringLiteral("&&_0"));
    for (const char* nom : {"formes.txt", "variables.txt", "plan.txt", "C2_PROFp.121", "B1_donn", "D1_UCE.$lieu_",
                            "Tvr_cle_A", "C1_choix.121", "concordance.txt"})
        creerFichier(analyse + QLatin1Char('/') + QString::fromLatin1(nom));
    for (const char* nom : {"Tvr_cle", "A2_DICO", "RAPPORT", "corpus.txt", "mes notes.txt"})
        creerFichier(dossier.filePath(QString::fromLatin1(nom)));
    creerFichier(dossier.filePath(QStringLiteral("ailleurs/formes.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dossier.filePath(QStringLiteral("tube.txt"))).constData(), 0600), 0);
    protegerCorpus(dossier.filePath(QStringLiteral("corpus.txt")));
    const QString filtre = QStringLiteral("Fichier texte (*.txt);;Tous les fichiers (*)");
    const struct {
        const char* dossier;  // under the temporary folder
        const char* tape;
        bool tous;            // typed under "Tous les fichiers (*)", which adds no extension
        const char* raison;   // nullptr: taken
    } cases[] = {
        {"&&_0", "formes", false, "un fichier de l'analyse"},
        {"&&_0", "FORMES.TXT", false, "un fichier de l'analyse"},
        {"&&_0", "plan", false, "un fichier de l'analyse"},
        {"&&_0", "C2_PROFp.121", false, "un fichier de l'analyse"},
        {"&&_0", "b1_donn", true, "un fichier de l'analyse"},
        {"&&_0", "D1_UCE.$lieu_", false, "un fichier de l'analyse"},
        {"&&_0", "Tvr_cle_A", true, "un fichier de l'analyse"},
        {"&&_0", "C1_choix.121", false, "un fichier de l'analyse"},
        {"", "Tvr_cle", true, "un fichier de l'analyse"},
        {"", "A2_DICO", true, "un fichier de l'analyse"},
        {"", "rapport", true, "un fichier de l'analyse"},
        {"", "corpus", false, "le corpus d'une analyse"},
        {"", "tube", false, "ce n'est pas un fichier ordinaire"},
        {"&&_0", "concordance", false, nullptr},
        {"", "mes notes", false, nullptr},
        {"ailleurs", "formes", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        const QString ici = QString::fromUtf8(c.dossier).isEmpty() ? dossier.path()
                                                                   : dossier.filePath(QString::fromUtf8(c.dossier));
        QString message;
        bool resteOuvert = false;
        const QString f = enregistrer(ici, filtre, c.tous ? QStringLiteral("Tous les fichiers (*)") : QString(),
                                      [&](QFileDialog* d) {
                                          taperDansDialogueFichier(d, QString::fromUtf8(c.tape), [&message, &c] {
                                              repondreALaQuestion(c.raison ? QMessageBox::Ok : QMessageBox::Yes,
                                                                  &message);
                                          });
                                          resteOuvert = d->isVisible();
                                          if (resteOuvert) taperDansDialogueFichier(d, QStringLiteral("autre.txt"));
                                      });
        if (c.raison) {
            EXPECT_TRUE(message.contains(QString::fromUtf8("ne peut pas être remplacé : ")) &&
                        message.contains(QString::fromUtf8(c.raison)))
                << message.toStdString();
            EXPECT_TRUE(resteOuvert);
            EXPECT_EQ(f, QDir(ici).filePath(QStringLiteral("autre.txt")));
        } else {
            EXPECT_FALSE(resteOuvert);
            EXPECT_TRUE(message.contains(QString::fromUtf8("existe déjà"))) << message.toStdString();
            EXPECT_EQ(f, QDir(ici).filePath(QString::fromUtf8(c.tape) + (c.tous ? QString() : QStringLiteral(".txt"))));
        }
    }
}

// Every file of the program folder, of its active dictionary set and of a
// stored set is one that the programs read or write: the plans, their
// traces, the plan list, the control files, the programs, the dictionaries.
// No output replaces one: it is refused with the reason, by the same rule
// as the files of an analysis, and the dialog stays open for another name.
// A new name there, and the same names in a folder of the user's, are free.
TEST(SaveDialog, AFileOfTheProgramFolderIsRefusedAndTheDialogStaysOpen) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString prog = base.filePath(QStringLiteral("Tvr/Prog"));
    for (const char* dossier : {"Tvr/Prog/Tvr", "Tvr/Tvr_Anglais", "mes textes", "sans programmes/Tvr"})
        ASSERT_TRUE(QDir(base.path()).mkpath(QString::fromUtf8(dossier)));
    for (const char* nom : {"Tvr/Prog/Tvr_Debut", "Tvr/Prog/Tvr_A21", "Tvr/Prog/Rirazuz", "Tvr/Prog/enqa.pl",
                            "Tvr/Prog/TVR_t_enqa.pl", "Tvr/Prog/Analyses.txt", "Tvr/Prog/Tvr_np", "Tvr/Prog/TVR_PAR",
                            "Tvr/Prog/Tvr_verif", "Tvr/Prog/Init.txt", "Tvr/Prog/resume", "Tvr/Prog/lancement$",
                            "Tvr/Prog/Tvr/Tvr_type", "Tvr/Prog/Tvr/Tvr_fo", "Tvr/Prog/Tvr/Tvr_cle",
                            "Tvr/Tvr_Anglais/Tvr_fo", "Tvr/Tvr_Anglais/Tvr_type", "mes textes/Analyses.txt",
                            "mes textes/enqa.pl", "sans programmes/Tvr/Tvr_fo"})
        creerFichier(base.filePath(QString::fromUtf8(nom)));
    const QString filtre = QStringLiteral("Fichier texte (*.txt);;Tous les fichiers (*)");
    const struct {
        const char* dossier;
        const char* tape;
        bool refuse;
    } cases[] = {
        {"Tvr/Prog", "enqa.pl", true},
        {"Tvr/Prog", "ENQA.PL", true},
        {"Tvr/Prog", "TVR_t_enqa.pl", true},
        {"Tvr/Prog", "Analyses", true},  // "Analyses.txt" once the filter's extension is added
        {"Tvr/Prog", "Tvr_np", true},
        {"Tvr/Prog", "TVR_PAR", true},
        {"Tvr/Prog", "Tvr_verif", true},
        {"Tvr/Prog", "Init", true},
        {"Tvr/Prog", "resume", true},
        {"Tvr/Prog", "lancement$", true},
        {"Tvr/Prog", "Tvr_Debut", true},
        {"Tvr/Prog", "Tvr_A21", true},
        {"Tvr/Prog", "Rirazuz", true},
        {"Tvr/Prog/Tvr", "Tvr_type", true},
        {"Tvr/Prog/Tvr", "Tvr_fo", true},
        {"Tvr/Prog/Tvr", "tvr_cle", true},
        {"Tvr/Tvr_Anglais", "Tvr_fo", true},
        {"Tvr/Tvr_Anglais", "Tvr_type", true},
        {"Tvr/Prog", "nouveau", false},
        {"mes textes", "Analyses", false},
        {"mes textes", "enqa.pl", false},
        {"sans programmes/Tvr", "Tvr_fo", false},
    };
    int refuses = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        const QString ici = base.filePath(QString::fromUtf8(c.dossier));
        const QString tape = QString::fromUtf8(c.tape);
        const bool tous = tape.contains(QLatin1Char('.')) || !QFileInfo::exists(QDir(ici).filePath(tape + QStringLiteral(".txt")));
        const bool existe = QFileInfo::exists(QDir(ici).filePath(tape)) ||
                            QFileInfo::exists(QDir(ici).filePath(tape + QStringLiteral(".txt")));
        QString message;
        bool resteOuvert = false;
        const QString f = enregistrer(ici, filtre, tous ? QStringLiteral("Tous les fichiers (*)") : QString(),
                                      [&](QFileDialog* d) {
                                          taperDansDialogueFichier(d, tape, [&] {
                                              if (c.refuse || existe)
                                                  repondreALaQuestion(c.refuse ? QMessageBox::Ok : QMessageBox::Yes,
                                                                      &message);
                                          });
                                          resteOuvert = d->isVisible();
                                          if (resteOuvert) taperDansDialogueFichier(d, QStringLiteral("autre.txt"));
                                      });
        if (c.refuse) {
            ++refuses;
            EXPECT_TRUE(message.contains(QString::fromUtf8("ne peut pas être remplacé : c'est un fichier du dossier "
                                                           "des programmes")))
                << message.toStdString();
            EXPECT_FALSE(message.contains(QString::fromUtf8("existe déjà"))) << message.toStdString();
            EXPECT_TRUE(resteOuvert);
            EXPECT_EQ(f, QDir(ici).filePath(QStringLiteral("autre.txt")));
        } else {
            EXPECT_FALSE(resteOuvert);
            EXPECT_FALSE(message.contains(QString::fromUtf8("ne peut pas"))) << message.toStdString();
        }
    }
    EXPECT_EQ(refuses, 18);
    // Nothing was written over them.
    QFile plan(base.filePath(QStringLiteral("Tvr/Prog/enqa.pl")));
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    EXPECT_EQ(plan.readAll(), QByteArray("ancien"));
}

// A name that a stage reads or writes in the program folder, a set or an
// analysis is refused before its file is there, as the program writes it
// (with the filter's extension when typed without one), with the reason,
// and the dialog stays open; the user's own names there are written.
TEST(SaveDialog, ANewFileUnderANameAStageUsesIsRefusedAndTheDialogStaysOpen) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    for (const char* dossier : {"Tvr/Prog/Tvr", "Tvr/Tvr_Anglais", "corpus/&&_0", "corpus/&&_base"})
        ASSERT_TRUE(QDir(base.path()).mkpath(QString::fromUtf8(dossier)));
    for (const char* nom : {"Tvr/Prog/Tvr_Debut", "Tvr/Prog/Tvr/Tvr_type", "Tvr/Tvr_Anglais/Tvr_type", "corpus/corpus.txt"})
        creerFichier(base.filePath(QString::fromUtf8(nom)));
    const QString filtre = QStringLiteral("Fichier texte (*.txt);;Tous les fichiers (*)");
    const struct {
        const char* dossier;
        const char* tape;
        bool tous;          // typed under "Tous les fichiers (*)", which adds no extension
        const char* ecrit;  // the name refused; nullptr: written
    } cases[] = {
        {"Tvr/Prog", "Tvr_cle", false, "Tvr_cle.txt"},
        {"Tvr/Prog", "TVR_PAR", true, "TVR_PAR"},
        {"Tvr/Prog", "TVR_PAR", false, "TVR_PAR.txt"},
        {"Tvr/Prog", "lancement$", true, "lancement$"},
        {"Tvr/Prog", "resume", true, "resume"},
        {"Tvr/Prog/Tvr", "Tvr_cle", true, "Tvr_cle"},
        {"Tvr/Prog/Tvr", "Tvr_type", false, "Tvr_type.txt"},
        {"Tvr/Tvr_Anglais", "Tvr_mo", true, "Tvr_mo"},
        {"Tvr/Tvr_Anglais", "Tvr_cle", false, "Tvr_cle.txt"},
        {"corpus/&&_0", "C1_choix.121", false, "C1_choix.121"},
        {"corpus/&&_0", "D1_UCE.121", true, "D1_UCE.121"},
        {"corpus/&&_0", "formes", false, "formes.txt"},
        {"corpus/&&_base", "B_uce", true, "B_uce"},
        {"corpus", "RAPPORT", true, "RAPPORT"},
        {"corpus", "Tvr_cle", true, "Tvr_cle"},
        {"corpus/&&_0", "Tvr_reglages_AB", true, "Tvr_reglages_AB"},
        {"Tvr/Prog", "Init", false, "Init.txt"},
        {"Tvr/Prog", "notes", false, nullptr},
        // Only the program folder has an "Init.txt", and only the system's
        // own names are refused, not every name that begins as one.
        {"corpus", "Init", false, nullptr},
        {"corpus/&&_0", "Init", false, nullptr},
        {"corpus", "Tvr_export.csv", true, nullptr},
        {"corpus", "Tvr notes", false, nullptr},
        {"Tvr/Prog/Tvr", "notes", false, nullptr},
        {"corpus/&&_0", "classe 1", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dossier) + "/" + c.tape);
        const QString ici = base.filePath(QString::fromUtf8(c.dossier));
        QString message;
        bool resteOuvert = false;
        const QString f = enregistrer(ici, filtre, c.tous ? QStringLiteral("Tous les fichiers (*)") : QString(),
                                      [&](QFileDialog* d) {
                                          taperDansDialogueFichier(d, QString::fromUtf8(c.tape), [&] {
                                              if (c.ecrit) repondreALaQuestion(QMessageBox::Ok, &message);
                                          });
                                          resteOuvert = d->isVisible();
                                          if (resteOuvert) taperDansDialogueFichier(d, QStringLiteral("autre.txt"));
                                      });
        if (c.ecrit) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Le fichier « %1 » ne peut pas être écrit dans ce dossier : "
                                                          "c'est un nom de fichier ")
                                               .arg(QString::fromUtf8(c.ecrit))))
                << message.toStdString();
            EXPECT_TRUE(resteOuvert);
            EXPECT_EQ(f, QDir(ici).filePath(QStringLiteral("autre.txt")));
        } else {
            EXPECT_FALSE(resteOuvert);
            EXPECT_EQ(f, QDir(ici).filePath(QString::fromUtf8(c.tape) + (c.tous ? QString() : QStringLiteral(".txt"))));
        }
    }
}

// A name that cannot be written says why, while the dialog is open, and the
// dialog stays open for another: a folder that takes no new file, a name
// longer than the file system takes, a full disk. Any name that the file
// system takes is written, though the temporary file beside it needs more.
TEST(SaveDialog, ANameThatCannotBeWrittenSaysItsCauseAndTheDialogStaysOpen) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ::chmod(QFile::encodeName(dossier.path()).constData(), 0777);
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("lecture seule")));
    const QString lectureSeule = dossier.filePath(QStringLiteral("lecture seule"));
    ::chmod(QFile::encodeName(lectureSeule).constData(), 0555);
    const QString filtre = QStringLiteral("Fichier texte (*.txt);;Tous les fichiers (*)");
    enum class Cas { LectureSeule, NomTropLong, DisquePlein };
    const struct {
        Cas cas;
        const char* cause;
    } cases[] = {
        {Cas::LectureSeule, "est en lecture seule (accès refusé)"},
        {Cas::NomTropLong, "le nom est trop long pour le système de fichiers (260 octets)"},
        {Cas::DisquePlein, "plus de place sur le disque"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        QString ici = dossier.path();
        QString tape = QStringLiteral("essai");
        // The folder refuses new files to a user who is not its owner: the
        // test is not root while it types.
        const uid_t moi = ::geteuid();
        if (c.cas == Cas::LectureSeule) {
            ici = lectureSeule;
            if (moi == 0) {
                ASSERT_EQ(::seteuid(65534), 0);
            }
        }
        if (c.cas == Cas::NomTropLong) tape = QString(256, QLatin1Char('n'));
        if (c.cas == Cas::DisquePlein) fsx::testing::fake_full_disk(true);
        QString message;
        bool resteOuvert = false;
        QString saisie;
        const QString f = enregistrer(ici, filtre, {}, [&](QFileDialog* d) {
            taperDansDialogueFichier(d, tape, [&message] { repondreALaQuestion(QMessageBox::Ok, &message); });
            resteOuvert = d->isVisible();
            saisie = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            d->reject();
        });
        fsx::testing::fake_full_disk(false);
        if (moi == 0 && ::geteuid() != 0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8("ne peut pas être écrit : ")) &&
                    message.contains(QString::fromUtf8(c.cause)))
            << message.toStdString();
        EXPECT_TRUE(resteOuvert);
        EXPECT_EQ(saisie, tape);
        EXPECT_TRUE(f.isEmpty());
    }
    // 250 characters and ".txt": the name takes 254 bytes, its temporary
    // file more than 255.
    const QString long254 = QString(250, QLatin1Char('l'));
    const QString f = enregistrer(dossier.path(), filtre, {},
                                  [&](QFileDialog* d) { taperDansDialogueFichier(d, long254); });
    ASSERT_EQ(f, dossier.filePath(long254 + QStringLiteral(".txt")));
    int erreur = 0;
    EXPECT_TRUE(fsx::replace_file(QFile::encodeName(f).toStdString(), "texte", &erreur)) << erreur;
    EXPECT_EQ(noms(dossier.path()), (QStringList{QStringLiteral("lecture seule"), long254 + QStringLiteral(".txt")}));
}

}  // namespace
