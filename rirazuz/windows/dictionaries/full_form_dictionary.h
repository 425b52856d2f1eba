// The view TForm3 "Dictionnaire des Formes Complètes": every complete form of
// the corpus with its count, category and reduced form, on the tabs "Mots
// pleins" and "Mots outils"; sorts, search as the user types, and the
// concordances of one form or of several forms joined by "et" or "ou".
#pragma once

#include "dictionary_common.h"

#include <array>
#include <vector>

class TForm3 : public VueDictionnaire {
    Q_OBJECT

public:
    TForm3(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);

    int longueurFormeMax() const { return longueurFormeMax_; }

    // Prints the first n rows (header included) of the grid shown.
    void ImprimerFormesCompletes(int n);

    int etiquetteTri(int bouton) const { return tagsTri_[static_cast<std::size_t>(bouton - 1)]; }
    int colonneTri() const { return tagEdit3_; }

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void TabbedNotebook1Change();
    void Edit3Change();
    void Edit3Enter();
    void Edit3Exit();
    void StringGrid2SelectCell(int colonne, int ligne);
    void StringGrid1SelectCell(int colonne, int ligne);
    void StringGrid2Click();
    void StringGrid1Click();
    void Imprimer1Click();
    // Concordance commands.
    void StringGrid2DblClick();
    void StringGrid1DblClick();
    void StringGrid2KeyPress();  // the Enter key
    void StringGrid1KeyPress();
    void Button5Click();  // "&Chercher"
    void Button4Click();  // "&>>"
    void Button2Click();  // "&Raz"
    void Button1Click();  // "&Ok"
    void ConcordanceMultiple1Click();
    void LoupeClick();
    void RichEdit1SelectionChange();
    void Exporterleconcordancier1Click();

protected:
    void FormShow() override;
    void quitterMultiple() override;
    const char* simpleModeHint() const override;

private:
    void trier(int bouton);
    void RemplirGrilles();
    void poserColonnes();
    void poserBoutonsTri();
    void concordanceCellule(bool entree);
    // The column of the shown grid that the search looks in: 0 (complete
    // forms) or 3 (reduced forms).
    int colonneRecherche();
    void majSelection(int colonne, int ligne, bool entree);

    int longueurFormeMax_ = 0;
    std::array<int, 4> tagsTri_{1, 0, 0, 0};
    int tagEdit3_ = 0;

    QTabWidget* TabbedNotebook1 = nullptr;
    GrilleDictionnaire* StringGrid2 = nullptr;  // "Mots pleins"
    GrilleDictionnaire* StringGrid1 = nullptr;  // "Mots outils"
    std::array<QPushButton*, 4> BitBtn{};
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button5 = nullptr;
    QMenu* Concordancier1 = nullptr;
    QAction* Envoyerverslarchiveconcordance1 = nullptr;
    QAction* Exporterleconcordancier1 = nullptr;
    QAction* Enregistrersous1 = nullptr;
    QAction* Imprimer1 = nullptr;
};

void enregistrerVueFormesCompletes(Session& session);
