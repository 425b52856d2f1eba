// The look of the viewer's windows: the menu colour of their forms and
// their fonts. Placement in the middle of the screen: window_style.h.
#pragma once

#include "widgets/window_style.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPalette>
#include <QWidget>

inline const QColor kCouleurMenu(240, 240, 240);  // clMenu

inline QFont policeVue(int pixels = 11, bool gras = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

inline void fondUni(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

inline void couleurTexte(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// An editable combo box of figures: what the user types is the value used,
// never completed from the list ("10" would become "100.00") nor added to it.
inline void saisieChiffres(QComboBox* c) {
    c->setEditable(true);
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
}
