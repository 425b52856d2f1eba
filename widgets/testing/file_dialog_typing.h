// Typing a name into Qt's own file dialog as a user does, for the tests of
// every program that saves through it.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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
