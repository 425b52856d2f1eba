/*
 * Shows a modal message with a scrolling area for warnings, and returns which way the user left
 * it. The constructor makes the three buttons once; montrer chooses which of them are visible,
 * refits the box to its warnings and runs it. The button slots leave the answer in retour_, which
 * montrer returns when exec() ends.
 */
#include "corpus_check_box.h"

#include "dialog_parts.h"
#include "messages.h"
#include "widgets/window_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(u8(redigel::texts::kVerificationDuCorpus));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* texte = new QLabel(u8(redigel::texts::kPasDErreur), this);
    texte->setObjectName(QStringLiteral("Label1"));
    QFont f = texte->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 1);
    texte->setFont(f);

    zoneAvertissements_ = avertissementsDefilants(this, "Label2", avertissements_);

    auto* retour = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), u8("&Retour"), this);
    retour->setObjectName(QStringLiteral("BitBtn1"));
    retour->setDefault(true);
    connect(retour, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    auto* rester = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), u8("&Redigel"), this);
    rester->setObjectName(QStringLiteral("BitBtn2"));
    // Without auto-default, focus on this button does not make it the default one: Enter still
    // goes to the default button.
    rester->setAutoDefault(false);
    connect(rester, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    // Asked from the menu, the box only tells: one "OK".
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    // OK shares the slot of the Redigel button, so a box shown with `commande` false returns
    // false.
    connect(ok_, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    boutonRetour_ = retour;
    boutonRedigel_ = rester;

    auto* haut = new QHBoxLayout;
    haut->addWidget(icone);
    haut->addSpacing(10);
    haut->addWidget(texte, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(retour);
    boutons->addWidget(rester);
    boutons->addWidget(ok_);
    boutons->addStretch(1);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 16);
    colonne->addLayout(haut);
    colonne->addWidget(zoneAvertissements_);
    colonne->addSpacing(16);
    colonne->addLayout(boutons);
    // A provisional size, counted with all three buttons; montrer sets it again at each call.
    setFixedSize(sizeHint().expandedTo(QSize(340, 130)));
}

bool TForm4::montrer(const QString& avertissements, bool commande) {
    // Escape and the window's close button reject the dialog without passing through either slot.
    // Clearing the flag first makes them count as false, whatever an earlier call answered.
    retour_ = false;
    boutonRetour_->setVisible(commande);
    boutonRedigel_->setVisible(commande);
    ok_->setVisible(!commande);
    (commande ? boutonRetour_ : ok_)->setDefault(true);
    // As wide as a starred line as the analysis reads it, and a list of
    // warnings as long as it may be, on the screen: it scrolls past half of
    // its height.
    const QRect ecran = (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
    // The width limit is 1000 pixels, or less on a narrow screen: 1024 pixels wide gives 944.
    ajusterAvertissements(zoneAvertissements_, avertissements_, avertissements, std::min(1000, ecran.width() - 80),
                          ecran.height() / 2);
    // Applies the changed buttons and warnings to the layout at once, so that the size hint read
    // next is up to date.
    layout()->activate();
    // The screen limit comes last and so wins over the 340 by 130 minimum. An available area of
    // 1024 by 768 allows at most 984 by 708.
    setFixedSize(sizeHint().expandedTo(QSize(340, 130)).boundedTo(ecran.size() - QSize(40, 60)));
    exec();
    return retour_;
}

// accept() ends the exec() in montrer, which reads the flag and ignores the dialog's result code.
void TForm4::BitBtn1Click() {
    retour_ = true;
    accept();
}

void TForm4::BitBtn2Click() {
    retour_ = false;
    reject();
}
