// Qt's own texts in the program's dialogs are French once the catalogue is
// installed, as every windowed program does at start.

#include "widgets/qt_french.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace
