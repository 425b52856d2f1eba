// Qt's own texts in the program's dialogs are French once the catalogue is
// installed, as every windowed program does at start.

#include "widgets/dialog_service.h"
#include "widgets/qt_french.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(FrenchDialogs, QuestionBoxAndFileDialogReadFrench) {
    ASSERT_TRUE(qtfr::installFrench(*QCoreApplication::instance()));

    QMessageBox question(QMessageBox::Question, QStringLiteral("Tavelor"), QStringLiteral("?"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    question.show();
    EXPECT_EQ(question.button(QMessageBox::Ok)->text().remove('&'), "OK");
    EXPECT_EQ(question.button(QMessageBox::Cancel)->text().remove('&'), "Annuler");
    question.close();

    QFileDialog fichier(nullptr, QStringLiteral("Ouvrir un Plan d'Analyse"));
    fichier.setOption(QFileDialog::DontUseNativeDialog);
    fichier.setAcceptMode(QFileDialog::AcceptOpen);
    fichier.show();
    auto* boutons = fichier.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(boutons);
    EXPECT_EQ(boutons->button(QDialogButtonBox::Open)->text().remove('&'), "Ouvrir");
    EXPECT_EQ(boutons->button(QDialogButtonBox::Cancel)->text().remove('&'), "Annuler");
    fichier.close();

    // The "Type" column of the file list.
    QAbstractFileIconProvider genres;
    EXPECT_EQ(genres.type(QFileInfo(QDir::tempPath())), "Dossier");
}

// The file list of the service's dialogs writes sizes and dates in French,
// whatever the language of the system.
TEST(FrenchDialogs, TheFileListWritesSizesAndDatesInFrench) {
    ASSERT_TRUE(qtfr::installFrench(*QCoreApplication::instance()));
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QFile fichier(dossier.filePath(QStringLiteral("corpus.txt")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(69, 'a'));
    fichier.close();
    const QLocale francais(QLocale::French, QLocale::France);
    QString taille, date;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        auto* liste = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(liste);
        QModelIndex ligne;
        (void)QTest::qWaitFor([&] {
            const QAbstractItemModel* m = liste->model();
            for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r) {
                const QModelIndex i = m->index(r, 0, liste->rootIndex());
                if (i.data().toString() == QStringLiteral("corpus.txt")) ligne = i;
            }
            return ligne.isValid();
        }, 5000);
        if (ligne.isValid()) {
            taille = ligne.siblingAtColumn(1).data().toString();
            date = ligne.siblingAtColumn(3).data().toString();
        }
        d->reject();
    });
    QtDialogService service;
    service.fichierAEnregistrer(nullptr, QStringLiteral("Enregistrer sous"), dossier.path(),
                                QStringLiteral("Fichiers texte seulement (*.txt)"));
    EXPECT_EQ(taille, francais.formattedDataSize(69));
    EXPECT_FALSE(taille.contains(QStringLiteral("bytes"))) << taille.toStdString();
    EXPECT_EQ(date, francais.toString(QFileInfo(fichier).lastModified(), QLocale::ShortFormat));
}

// A box with a short text is as wide as its title needs: the title bar
// does not cut it.
TEST(FrenchDialogs, AMessageBoxIsAsWideAsItsTitle) {
    const QString titre = QString::fromUtf8("Vérification du corpus");
    int large = 0;
    QTimer::singleShot(0, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        large = boite->width();
        QTest::mouseClick(boite->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QtDialogService service;
    service.message(nullptr, QMessageBox::Information, titre, QString::fromUtf8("Il n'y a pas d'erreur de saisie"),
                    QMessageBox::Ok, QMessageBox::Ok);
    QFont gras = QApplication::font();
    gras.setBold(true);
    EXPECT_GE(large, QFontMetrics(gras).horizontalAdvance(titre) + 150);
}

// The blanks that French puts inside guillemets and before "?", "!", ":"
// and ";" become no-break spaces: a box does not leave a "»" or a "?" alone
// at the start of a line.
TEST(FrenchDialogs, NoBreakBlanksKeepGuillemetsAndMarksWithTheirWords) {
    const QChar nb(0x00A0);
    const struct {
        const char* texte;
        QString montre;
    } cases[] = {
        {"dans « Modification des clés catégorielles », seront",
         QString::fromUtf8("dans «") + nb + QString::fromUtf8("Modification des clés catégorielles") + nb +
             QString::fromUtf8("», seront")},
        {"Anglais ?", QStringLiteral("Anglais") + nb + QStringLiteral("?")},
        {"a : b ; c ! d", QStringLiteral("a") + nb + QStringLiteral(": b") + nb + QStringLiteral("; c") + nb +
                              QStringLiteral("! d")},
        {"«mot» et 3?", QString::fromUtf8("«mot» et 3?")},
    };
    for (const auto& c : cases) EXPECT_EQ(texteInsecable(QString::fromUtf8(c.texte)), c.montre) << c.texte;
}

}  // namespace
