/*
 * Adds to the shared class table view what the presences need: the profile file as source, the
 * class tabs, a zoom window and a concordance by class. FormShow resets the sort state and reads
 * the report, then makes the tabs from its number of classes and runs OngletsClick for the
 * selected one. The zoom window and the concordance dialog are made at their first use and kept
 * for later ones.
 */
#include "presences_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/windows/dictionaries/class_concordance_dialog.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "widgets/dialog_service.h"
#include "rirazuz/core/result_names.h"
#include "widgets/window_text.h"
#include "rirazuz/windows/dictionaries/zoom_window.h"

#include "platform/files.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

TForm7::TForm7(Session& session, const DemandeVue& demande) : VueTableClasses(session, demande, true) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(u8("Présences significatives"));
    construire();
    QAction* parClasse = Concordance->addAction(u8("Par &Classe"));
    parClasse->setObjectName(QStringLiteral("Concordanceparclasse1"));
    connect(parClasse, &QAction::triggered, this, &TForm7::Concordanceparclasse1Click);
    connect(Loupe, &QPushButton::clicked, this, &TForm7::LoupeClick);
}

TForm7::~TForm7() {
    // The zoom window is made without a parent, so Qt does not delete it along with this view.
    if (zoom_) zoom_->deleteLater();
}

void TForm7::LoupeClick() {
    if (!::resultatsAJour(this)) return;
    // The zoom window of this view, made at its first use.
    if (!zoom_) zoom_ = new TZoom();
    zoom_->remplir(RichEdit1, {session().legende, Edit4->text(), Edit5->text()}, 7);
    Onglets->setFocus();
}

std::string TForm7::fichier() const {
    return traitement() ? traitement()->fichierProfils : std::string();
}

void TForm7::construireOnglets() {
    // chargement_ is set while tabs are removed and added, since both can change the current tab.
    // The old tabs go first, so a second run does not double them.
    chargement_ = true;
    while (Onglets->count() > 0) Onglets->removeTab(0);
    for (int k = 1; k <= rapport_->nombreClasses; ++k) Onglets->addTab(QStringLiteral("Classe %1").arg(k));
    if (Onglets->count() > 0) Onglets->setCurrentIndex(std::clamp(ongletInitial, 0, Onglets->count() - 1));
    chargement_ = false;
}

void TForm7::FormShow() {
    if (!traitement()) {
        close();
        return;
    }
    const std::string uce = traitement()->fichierResultat(rirazuz::noms::kUce);
    const bool concordances = fsx::exists(uce);
    // Without the u.c.e. file the view still opens; only the concordance menu is disabled.
    Concordance->setEnabled(concordances);
    if (!concordances) direUnitesAbsentes(this, uce);
    Loupe->setEnabled(false);
    setWindowTitle(u8("Présences significatives ") + session().legende);
    sensTri_ = {};
    for (QPushButton* b : Button) b->setText(QStringLiteral(">>"));
    effacerPane();
    if (!lireRapport()) {
        close();
        return;
    }
    construireOnglets();
    Edit6->setText(fromCp1252(rapport_->uceClassees));
    // This must follow the reset of sensTri_ above and precede OngletsClick.
    sensTri_[1] = 1;
    OngletsClick();
}

void TForm7::Concordanceparclasse1Click() {
    if (!::resultatsAJour(this)) return;
    tags[1] = 1;
    BitBtn2Click();
    if (!Form13) Form13 = new TForm13(*this);
    Form13->show();
    Form13->raise();
}

void enregistrerVuePresences(Session& session) {
    session.fabriques[rirazuz::Commande::Presences] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm7(s, d);
    };
}
