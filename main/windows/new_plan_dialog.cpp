// The name of a new plan, TForm7 "Enregistrement du plan d'analyse".

#include "new_plan_dialog.h"

#include "widgets/dialog_service.h"
#include "main/windows/rules/plan_list.h"
#include "messages.h"
#include "plan/plan.h"
#include "platform/files.h"
#include "stages/common/plan_in_use.h"
#include "session.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm7::TForm7(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QString::fromUtf8("Enregistrement du plan d'analyse"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(392, 120);
    setModal(false);

    auto* texte = new QLabel(QString::fromUtf8("Votre plan d'analyse s'appelle   : "), this);
    texte->setGeometry(16, 24, 200, 24);
    Memo1 = new QLineEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(216, 24, 96, 24);
    Memo1->setMaxLength(kLongueurNomPlan);
    Memo1->setAlignment(Qt::AlignCenter);
    Memo2 = new QLineEdit(QStringLiteral(".pl"), this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(314, 24, 40, 24);
    Memo2->setReadOnly(true);
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setStyleSheet(QStringLiteral("color: red;"));
    // Why the name proposed is not the corpus's own, while it stands.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 50, 376, 18);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: navy;"));
    Label2->hide();
    connect(Memo1, &QLineEdit::textEdited, Label2, &QLabel::hide);
    Button1 = new QPushButton(QStringLiteral("Enregistrer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(96, 72, 96, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(208, 72, 96, 28);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

bool TForm7::event(QEvent* event) {
    if (activation_.shouldHandle(this, event)) FormActivate();
    return QDialog::event(event);
}

void TForm7::FormActivate() {
    activation_.handled();
    Memo1->setText(session_.NomPlanPropose.left(kLongueurNomPlan));
    const auto raison = RaisonPrefixePlan(QString::fromStdString(session_.PlanAnalyse.FichierCorpus));
    Label2->setText(raison.value_or(QString()));
    Label2->setVisible(raison.has_value());
    Memo1->setFocus();
    Memo1->selectAll();
}

void TForm7::Button1Click() {
    const QString nom = Memo1->text();
    // The name becomes a file of the program folder: a bare file name only.
    auto erreur = ErreurNomPlan(nom.toStdString());
    // A name that Tvr_Fin refuses would lose the whole run at its end.
    const std::string fichier = nom.toStdString() + ".pl";
    if (!erreur) {
        if (auto refus = ErreurNomPlanEtapes(fichier)) erreur = QString::fromStdString(*refus);
    }
    if (erreur) {
        dialogs().message(this, QMessageBox::Warning, QString::fromUtf8("Erreur de saisie"), *erreur,
                          QMessageBox::Ok, QMessageBox::Ok);
        Memo1->setFocus();
        Memo1->selectAll();
        return;
    }
    // A run's stages would put back the plan of that name over the new one,
    // and the next run would take the other corpus's plan for this one's.
    const std::string chemin = fsx::join(session_.DossierProgrammes(), fichier);
    if (const auto refus = tvr::plan_in_use::refused(chemin, tvr::plan_in_use::Change::Replace)) {
        dialogs().information(this, QString::fromUtf8(kTitreTavelor), QString::fromStdString(*refus));
        Memo1->setFocus();
        Memo1->selectAll();
        return;
    }
    // The plan of that name holds the parameters that the user set: it is
    // replaced by the standard plan only on a "yes".
    if (fsx::exists(chemin) &&
        dialogs().message(this, QMessageBox::Question, QString::fromUtf8(kTitreTavelor),
                          QString::fromUtf8("Le plan d'analyse « ") + nom +
                              QString::fromUtf8(".pl » existe déjà.\nSes paramètres seront remplacés par ceux "
                                                "du plan standard.\nVoulez-vous le remplacer ?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        Memo1->setFocus();
        Memo1->selectAll();
        return;
    }
    session_.NomPlanSaisi = nom;
    close();
    emit planNamed();
}

void TForm7::Button2Click() {
    session_.NomPlanSaisi.clear();
    close();
}
