// Reaching the windows and the controls of a program from its tests, by
// their object names, and keeping a screenshot of a window for a person to
// look at.
#pragma once

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// The top-level window of that name. A test that asks for a window that
// does not exist fails there.
template <typename W>
W* findWindow(const char* nom) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String(nom)) continue;
        if (auto* fenetre = qobject_cast<W*>(w)) return fenetre;
    }
    throw std::runtime_error(std::string("no window named ") + nom);
}

// The control of that name and kind within a window, at any depth.
template <typename T>
T* findControl(const QObject* fenetre, const char* nom) {
    if (T* controle = fenetre->findChild<T*>(QString::fromLatin1(nom))) return controle;
    throw std::runtime_error(std::string("no control named ") + nom + " in " +
                             fenetre->objectName().toStdString());
}

template <typename T, typename W>
T* findControl(const std::unique_ptr<W>& fenetre, const char* nom) {
    return findControl<T>(fenetre.get(), nom);
}

// Saves a picture of the window into "screenshots/" of the build tree.
inline void saveScreenshot(const char* fichier, QWidget* fenetre) {
    const char* bin = std::getenv("TAVELOR_BIN_DIR");
    const std::filesystem::path dossier = std::filesystem::path(bin ? bin : ".") / ".." / "screenshots";
    std::filesystem::create_directories(dossier);
    QApplication::processEvents();
    EXPECT_TRUE(fenetre->grab().save(QString::fromStdString((dossier / fichier).string())));
}
