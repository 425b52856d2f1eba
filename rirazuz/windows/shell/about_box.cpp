/*
 * Builds a small fixed-size box by hand, one wrapped text above an OK button whose click closes
 * it.
 */
#include "about_box.h"

#include "widgets/window_text.h"
#include "viewer_style.h"

#include <QLabel>
#include <QPushButton>

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(u8("Module de rirazuzation des fichiers résultats"));
    // CustomizeWindowHint drops the default decorations, so only those listed here are requested.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(505, 106);
    Label1 =
        new QLabel(u8("Ce module de rirazuzation des fichiers résultats vous permet, après une analyse, de "
                      "rirazuzer les dictionnaires du corpus, les profils de classe, les segments répétés, "
                      "les concordanciers et les graphiques liés à cette analyse."),
                   this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(22, 4, 460, 66);
    Label1->setWordWrap(true);
    Label1->setFont(policeVue(12));
    Button1 = new QPushButton(u8("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Centred by hand: 215 + 75 leaves 215 of the 505 pixels, so another box width needs another
    // x.
    Button1->setGeometry(215, 76, 75, 24);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

// Without WA_DeleteOnClose, close() only hides the dialog; the same object can be shown again.
void TForm2::Button1Click() { close(); }
