/*
 * Fills the shared class table with the anti-profiles and gives its "Khi2" column a sort rule of
 * its own. On showing, the file is read, the tabs are built from its classes, and one call of
 * OngletsClick loads and sorts the chosen class. The sort directions sit in one static array, so a
 * sort in one window decides the next direction in another.
 */
#include "absences_view.h"

#include "widgets/window_text.h"

#include "rirazuz/core/text_lines.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

TForm8::TForm8(Session& session, const DemandeVue& demande) : VueTableClasses(session, demande, false) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(u8("Absences significatives"));
    construire();
}

// Starts at zeros. Since a direction other than 2 sorts descending, the first sort of each column
// is descending.
std::array<int, 6>& TForm8::sensPartages() {
    static std::array<int, 6> sens{};
    return sens;
}

int& TForm8::sensTri(int colonne) { return sensPartages()[static_cast<std::size_t>(colonne)]; }

std::string TForm8::fichier() const {
    return traitement() ? traitement()->fichierAntiProfils : std::string();
}

void TForm8::construireOnglets() {
    chargement_ = true;
    while (Onglets->count() > 0) Onglets->removeTab(0);
    // One tab per class of the file, captioned with the class number in two
    // characters.
    for (const rirazuz::TableClasse& t : rapport_->classes)
        Onglets->addTab(QStringLiteral("Classe %1").arg(t.numero, 2));
    // The clamp needs at least one tab, its upper bound being -1 otherwise. With 4 tabs, 7 selects
    // index 3.
    if (Onglets->count() > 0) Onglets->setCurrentIndex(std::clamp(ongletInitial, 0, Onglets->count() - 1));
    chargement_ = false;
}

void TForm8::FormShow() {
    if (!traitement()) {
        close();
        return;
    }
    setWindowTitle(u8("Absences significatives ") + session().legende);
    effacerPane();
    if (traitement()->classes)
        Edit6->setText(fromCp1252(std::string(rirazuz::trimBlanks(traitement()->classes->texteUceClassees))));
    if (!lireRapport()) {
        close();
        return;
    }
    construireOnglets();
    OngletsClick();
}

void TForm8::BitBtnClick(int colonne) {
    if (colonne != 1) {
        VueTableClasses::BitBtnClick(colonne);
        return;
    }
    // "Khi2" also sets the shared direction: after a loading (Tag 0) the
    // next sort is descending again.
    const bool descendant = sensTri(1) != 2;
    // This leaves the opposite direction in sensTri(1), which the branches below overwrite. From
    // direction 1 and tag 0, a load sorts descending and leaves 1; the next click sorts descending
    // and leaves 2; the one after sorts ascending.
    ButtonClick(1);
    if (tags[1] != 0) {
        sensTri(1) = 2;
        tags[1] = 0;
    } else {
        sensTri(1) = 1;
        tags[1] = 1;
    }
    montrerTriangle(1, descendant);
}

void enregistrerVueAbsences(Session& session) {
    session.fabriques[rirazuz::Commande::Absences] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm8(s, d);
    };
}
