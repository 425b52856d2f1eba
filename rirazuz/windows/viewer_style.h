// The look of the viewer's windows: the menu colour of the forms, the fonts,
// the placement in the middle of the screen.
#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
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

// Places a window in the middle of the primary screen, frame included.
inline void centrerFenetre(QWidget* w) {
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(ecran->availableGeometry().center());
        w->move(r.topLeft());
    }
}
