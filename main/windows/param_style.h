// Look shared by the two parameter forms: colours, font and small helpers.
#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <string>

namespace param_style {

inline QString u8(const char* s) { return QString::fromUtf8(s); }
inline QString u8(const std::string& s) { return QString::fromStdString(s); }

inline const QColor kFond(204, 204, 255);  // 16764108
inline const QColor kRouge(255, 0, 0);
inline const QColor kMarine(0, 0, 128);

// The layout was drawn for a narrow 8-point font: a semi-condensed sans
// serif of 10 pixels keeps the captions and the help lines within it.
inline QFont police(int pixels = 10, bool gras = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setStretch(QFont::SemiCondensed);
    f.setBold(gras);
    return f;
}

inline void colorer(QWidget* w, const QColor& texte) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::Text, texte);
    w->setPalette(p);
}

inline void fond(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kFond);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Places a form in the middle of the primary screen, as it opens.
inline void centrer(QWidget* w) {
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(ecran->availableGeometry().center());
        w->move(r.topLeft());
    }
}

}  // namespace param_style
