// Typing a name into Qt's own file dialog as a user does, for the tests of
// every program that saves through it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Types `nom` into the dialog's name field and presses Enter; `avantEntree`
// runs just before (to answer a box that Enter brings).
inline void taperDansDialogueFichier(QFileDialog* d, const QString& nom,
                                     const std::function<void()>& avantEntree = {}) {
    auto* saisie = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(saisie);
    // Typed into the focused field, as a user types: the list's selection
    // then leaves the typed name alone.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    saisie->setFocus(Qt::OtherFocusReason);
    saisie->clear();
    QTest::keyClicks(saisie, nom);
    if (avantEntree) avantEntree();
    QTest::keyClick(saisie, Qt::Key_Return);
}

// Runs `utilisateur` on the file dialog once it is up: call it just before
// the command that opens the dialog.
inline void quandDialogueFichier(const std::function<void(QFileDialog*)>& utilisateur) {
    QTimer::singleShot(0, [utilisateur] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        utilisateur(d);
    });
}

// Answers the message box that shows next by a click on `bouton`, once
// `avant` has seen it: call it just before the key that brings the box.
inline void cliquerDansLaBoite(QMessageBox::StandardButton bouton,
                               const std::function<void(QMessageBox*)>& avant = {}) {
    QTimer::singleShot(0, [bouton, avant] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        if (avant) avant(boite);
        QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
    });
}

// Answers the next message box to show by a click on `bouton`, once
// `avant` has seen it, also when another dialog closes before it shows (the
// question that follows a file or print dialog); the test fails when none
// shows within ten seconds.
inline void cliquerDansLaProchaineBoite(QMessageBox::StandardButton bouton,
                                        const std::function<void(QMessageBox*)>& avant = {}) {
    auto* minuterie = new QTimer;
    auto essais = std::make_shared<int>(1000);
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, essais, bouton, avant] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (boite && boite->isVisible()) {
            minuterie->stop();
            minuterie->deleteLater();
            if (avant) avant(boite);
            QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
        } else if (--*essais <= 0) {
            minuterie->stop();
            minuterie->deleteLater();
            ADD_FAILURE() << "no message box showed";
        }
    });
    minuterie->start();
}

// What the user saw on typing a name that brings the question about an
// existing file and answering "Non": the question, and whether the dialog
// stayed open for another name (it is then cancelled).
struct RefusDeRemplacement {
    QString question;
    bool resteOuvert = false;
};

// Types `nom` into the file dialog that comes next and answers "Non" to the
// question it brings, filling `vu`: call it just before the command that
// opens the dialog; `vu` must outlive that command.
inline void refuserLeRemplacement(const QString& nom, RefusDeRemplacement& vu) {
    quandDialogueFichier([nom, &vu](QFileDialog* d) {
        taperDansDialogueFichier(d, nom, [&vu] {
            cliquerDansLaBoite(QMessageBox::No, [&vu](QMessageBox* boite) { vu.question = boite->text(); });
        });
        vu.resteOuvert = d->isVisible();
        d->reject();
    });
}
