// The help panel of the cross-sort TForm14, shown by the expert form's help request.

#include "cross_sort_help.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Builds a modeless help window entirely in its constructor: a raised panel, a title, then one red
// label per string of a fixed table, stacked downwards. The last step puts the window in the top
// right corner of the primary screen. It holds no state of its own, so nothing needs refreshing
// before it is shown again.
const char* const kLignes[] = {
    "Pour une forme réduite choisie, ce tri-croisé définit deux ", "'classes' :",
    "- La première est formée des u.c.e. contenant la forme",      "  réduite;",
    "- La seconde est formée des u.c.e. ne contenant pas la ",     "  forme réduite.",
    "Si la forme réduite est une variable, on obtiendra autant ",  "de 'classes' que de modalités.",
};

}  // namespace

TForm14::TForm14(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QString::fromUtf8("Aide"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setFixedSize(307, 568);
    setModal(false);

    auto* cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("Panel1"));
    cadre->setGeometry(0, 0, 307, 568);
    cadre->setFrameShape(QFrame::Panel);
    cadre->setFrameShadow(QFrame::Raised);
    cadre->setStyleSheet(QStringLiteral("#Panel1 { background: #ccccff; }"));

    auto* titre = new QLabel(QString::fromUtf8("Aide"), cadre);
    titre->setObjectName(QStringLiteral("Panel2"));
    titre->setGeometry(8, 8, 291, 32);
    titre->setAlignment(Qt::AlignCenter);
    titre->setFrameShape(QFrame::Panel);
    titre->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    // The labels do not wrap, so each string is one visual line; the eight strings get tops 60, 80
    // and so on to 200.
    int haut = 60;
    int n = 1;
    for (const char* ligne : kLignes) {
        auto* l = new QLabel(QString::fromUtf8(ligne), cadre);
        l->setObjectName(QStringLiteral("Label%1").arg(n++));
        l->setGeometry(6, haut, 296, 18);
        l->setStyleSheet(QStringLiteral("color: red; font-size: 10px;"));
        haut += 20;
    }

    // Against the right edge of the screen.
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: with a right edge of 1919 and a width
        // of 307, x is 1613.
        move(zone.right() - frameGeometry().width() + 1, zone.top());
    }
}
