// The colours of the classes: the texts of the class colour table (a colour
// name, or a number holding blue, green and red from the high byte down)
// turned into colours.
#pragma once

#include "rirazuz/core/class_profiles.h"

#include <QColor>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

inline QColor couleurDeTexte(std::string_view texte) {
    static const std::pair<const char*, QColor> noms[] = {
        {"clRed", QColor(255, 0, 0)},        {"clBlue", QColor(0, 0, 255)},
        {"clFuchsia", QColor(255, 0, 255)},  {"clGray", QColor(128, 128, 128)},
        {"clMaroon", QColor(128, 0, 0)},     {"clGreen", QColor(0, 128, 0)},
        {"clNavy", QColor(0, 0, 128)},       {"clTeal", QColor(0, 128, 128)},
        {"clPurple", QColor(128, 0, 128)},   {"clOlive", QColor(128, 128, 0)},
        {"clSilver", QColor(192, 192, 192)}, {"clBlack", QColor(0, 0, 0)},
        {"clWhite", QColor(255, 255, 255)}};
    for (const auto& [nom, c] : noms)
        if (texte == nom) return c;
    const long v = std::strtol(std::string(texte).c_str(), nullptr, 10);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The colour of class k (from 1) as the class records give it.
inline QColor couleurDeClasse(int k) { return couleurDeTexte(rirazuz::couleurClasse(k)); }
