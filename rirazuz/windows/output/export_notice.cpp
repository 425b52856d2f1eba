/*
 * Builds a small notice of fixed size by hand, one label above one button, and accepts the dialog
 * when the button is clicked.
 */
#include "export_notice.h"

#include "widgets/window_text.h"

#include <QLabel>
#include <QPushButton>

Tform_export::Tform_export(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("form_export"));
    setWindowTitle(u8("Export"));
    setFixedSize(272, 139);
    Label1 = new QLabel(u8("L'image est stockée dans le presse-papier."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 30, 252, 30);
    Label1->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(98, 90, 75, 26);
    // As the default button it also answers the Enter key, so the notice closes without the mouse.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tform_export::Button1Click);
}

void Tform_export::Button1Click() { accept(); }
