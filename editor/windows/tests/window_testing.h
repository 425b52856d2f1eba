// Reaching the controls of a window by their object names, and keeping a
// screenshot of a window for a person to look at.
#pragma once

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

template <typename T>
T* findControl(const QObject* window, const char* name) {
    if (T* control = window->findChild<T*>(QString::fromLatin1(name))) return control;
    throw std::runtime_error(std::string("no control named ") + name);
}

inline void saveScreenshot(const char* file, QWidget* window) {
    const char* bin = std::getenv("TAVELOR_BIN_DIR");
    const std::filesystem::path folder = std::filesystem::path(bin ? bin : ".") / ".." / "screenshots";
    std::filesystem::create_directories(folder);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString::fromStdString((folder / file).string())));
}
