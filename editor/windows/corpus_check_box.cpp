#include "corpus_check_box.h"

#include "messages.h"
#include "widgets/window_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

    avertissements_ = new QLabel(this);
    avertissements_->setObjectName(QStringLiteral("Label2"));
    avertissements_->setTextFormat(Qt::PlainText);
    avertissements_->setWordWrap(true);
    avertissements_->hide();

    auto* retour = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), u8("&Retour"), this);
    retour->setObjectName(QStringLiteral("BitBtn1"));
    retour->setDefault(true);
    connect(retour, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    auto* rester = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), u8("&Redigel"), this);
    rester->setObjectName(QStringLiteral("BitBtn2"));
    rester->setAutoDefault(false);
    connect(rester, &QPushButton::clicked, this, &TForm4::BitBtn2Click);

    auto* haut = new QHBoxLayout;
    haut->addWidget(icone);
    haut->addSpacing(10);
    haut->addWidget(texte, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(retour);
    boutons->addWidget(rester);
    boutons->addStretch(1);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 16);
    colonne->addLayout(haut);
    colonne->addWidget(avertissements_);
    colonne->addSpacing(16);
    colonne->addLayout(boutons);
    setFixedSize(sizeHint().expandedTo(QSize(340, 130)));
}

bool TForm4::montrer(const QString& avertissements) {
    retour_ = false;
    avertissements_->setText(avertissements);
    avertissements_->setVisible(!avertissements.isEmpty());
    // Wide enough for a starred line as the analysis reads it, up to a
    // width that stays on the screen.
    int large = 0;
    for (const QString& ligne : avertissements.split(QLatin1Char('\n')))
        large = std::max(large, avertissements_->fontMetrics().horizontalAdvance(ligne) + 8);
    avertissements_->setMinimumWidth(std::min(large, 1000));
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(340, 130)));
    exec();
    return retour_;
}

void TForm4::BitBtn1Click() {
    retour_ = true;
    accept();
}

void TForm4::BitBtn2Click() {
    retour_ = false;
    reject();
}
