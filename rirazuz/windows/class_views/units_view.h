// The characteristic u.c.e. view TForm9: for each class, its units grouped
// under their u.c.i., the words characteristic of the class in bold red; a
// tab for the units of no class and one for the whole corpus; the units of
// a class by decreasing khi2; the export of a tab's units as a corpus.
#pragma once

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/core/class_units.h"

#include <vector>

class QAction;
class QTabBar;
class QTextEdit;

class TForm9 : public TVue {
    Q_OBJECT

public:
    TForm9(Session& session, const DemandeVue& demande);

    int nbClassesProfil = 0;
    int ongletInitial = 0;

    QTabBar* onglets() const { return Onglets; }
    QTextEdit* texte() const { return RichEdit1; }
    // The runs of the text shown, with their looks.
    const std::vector<rirazuz::Passage>& passages() const { return passages_; }

public slots:
    void OngletsClick();
    void Trisurlekhi21Click();
    void UCE1Click() { OngletsClick(); }
    void Exportationdeclasses1Click();
    // Behind the hidden items: the text shown printed, its job named by the
    // caption and the class; the text sent to the concordance archive under
    // the caption and the class.
    void Imprimer1Click();
    void Envoyerverslarchiveconcordance1Click();
    void Fermer1Click() { close(); }
    void RichEdit1SelectionChange();

protected:
    void FormShow() override;

private:
    // The class number of the selected tab (its index + 1).
    QString numeroClasse() const;
    void afficher(std::vector<rirazuz::Passage> passages);

    QTabBar* Onglets = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QAction* Exportation = nullptr;
    std::vector<rirazuz::Passage> passages_;
    bool remplissage_ = false;
};

void enregistrerVueUce(Session& session);
