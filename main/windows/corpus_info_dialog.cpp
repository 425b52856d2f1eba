// The corpus information dialog TForm11 "A propos du corpus".

#include "corpus_info_dialog.h"

#include "session.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

// Shows five facts about the open corpus and plan as rows of a title and a value. The constructor
// builds the rows with empty values, and FormActivate fills them from the session whenever the
// window becomes active. The session is held by reference, so it must outlive the dialog.
TForm11::TForm11(const Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QString::fromUtf8("Tavelor 4.6 Scolvane  - A propos du corpus"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(459, 245);
    setModal(false);

    const char* titres[] = {"Nom du corpus ", "Plan d'analyse ", "Accès disque", "Taille", "Modifié le"};
    // Addresses of the member pointers, so the loop can set each member. The three arrays go by
    // the same index: a new row needs an entry in each and a higher loop bound.
    QLabel** valeurs[] = {&NomCorpus, &PlanAnalyse, &AccesDisque, &Taille, &Modifie};
    const char* noms[] = {"NomCorpus", "PlanAnalyse", "AccesDisque", "Taille", "Modifie"};
    for (int i = 0; i < 5; ++i) {
        auto* titre = new QLabel(QString::fromUtf8(titres[i]), this);
        // Rows are 32 pixels apart: the last, i = 4, starts at 20 + 128 = 148 and ends at 170,
        // above the button at 200.
        titre->setGeometry(20, 20 + 32 * i, 120, 22);
        titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto* valeur = new QLabel(this);
        valeur->setObjectName(QString::fromLatin1(noms[i]));
        valeur->setGeometry(146, 20 + 32 * i, 300, 22);
        if (i < 2) valeur->setStyleSheet(QStringLiteral("color: red;"));
        *valeurs[i] = valeur;
    }
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(182, 200, 96, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
}

bool TForm11::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TForm11::FormActivate() {
    Button1->setFocus();
    const auto& plan = session_.PlanAnalyse;
    NomCorpus->setText(QString::fromStdString(plan.FichierCorpus));
    PlanAnalyse->setText(QString::fromStdString(plan.FichierPlan));
    AccesDisque->setText(QString::fromStdString(plan.DossierCorpus));
    // Size and date are taken from the session as ready text; nothing is read from disk here.
    Taille->setText(session_.TailleCorpus);
    Modifie->setText(session_.DateCorpus);
}

void TForm11::Button1Click() { close(); }
