// The look and the placement of the windows of the main program: the
// colours and the font of the parameter forms, and the centring of a window.
#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>

inline const QColor kFormBackground(204, 204, 255);  // 16764108
inline const QColor kFormRed(255, 0, 0);
inline const QColor kFormNavy(0, 0, 128);

// The layout was drawn for a narrow 8-point font: a semi-condensed sans
// serif of 10 pixels keeps the captions and the help lines within it.
inline QFont formFont(int pixels = 10, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setStretch(QFont::SemiCondensed);
    f.setBold(bold);
    return f;
}

inline void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

inline void fillFormBackground(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kFormBackground);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Places a window in the middle of the primary screen, frame included.
inline void centreOnScreen(QWidget* w) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        w->move(r.topLeft());
    }
}
