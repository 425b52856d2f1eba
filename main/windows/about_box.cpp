// The about box TF2: a picture and the credit lines.

#include "about_box.h"

#include <QLabel>
#include <QPixmap>

// Builds the whole dialog in its constructor, at a fixed size of 768 by 563: flags that keep it
// above other windows and give it a close button, then a picture label and a label of credit text,
// both children that Qt deletes with it.
TF2::TF2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F2"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(768, 563);
    setStyleSheet(QStringLiteral("TF2 { background: #f7f5ef; }"));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    // Centres the picture: (768 - 281) / 2 is 243 in integer arithmetic. It ends at 30 + 373 =
    // 403, above the credits that start at 420.
    image->setGeometry((768 - 281) / 2, 30, 281, 373);
    image->setPixmap(QPixmap(QStringLiteral(":/tavelor/apropos.png")));

    auto* lignes = new QLabel(this);
    lignes->setObjectName(QStringLiteral("Credits"));
    lignes->setGeometry(0, 420, 768, 120);
    lignes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lignes->setStyleSheet(QStringLiteral("color: #2b3a55; font: 13px 'DejaVu Sans';"));
    lignes->setText(
        QString::fromUtf8("Tavelor 4.6 Scolvane\n"
                          "Analyse du vocabulaire d'un corpus de textes\n\n"
                          "Logiciel libre : vous pouvez le redistribuer et le modifier selon les termes\n"
                          "de la Licence publique générale GNU, version 3 ou ultérieure."));
}
