// The view TForm4 "Dictionnaire des Formes Réduites": every reduced form of
// the corpus with its count and category, on the tabs "Mots pleins" and
// "Mots outils"; sorts, search as the user types, and the concordance of a
// reduced form (the units holding one of its complete forms), or of several
// joined by "et" or "ou".
#pragma once

#include "dictionary_common.h"

#include <array>
#include <string>
#include <vector>

class TForm4 : public VueDictionnaire {
    Q_OBJECT

public:
    TForm4(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);

    int etiquetteTri(int bouton) const { return tagsTri_[static_cast<std::size_t>(bouton - 1)]; }
    int colonneTri() const { return tagEdit4_; }

    // Prints the first n rows (header included) of the grid shown.
    void ImprimerFormesReduites(int n);

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void TabbedNotebook2Change();
    void Edit4Change();
    void Edit4Enter();
    void Edit4Exit();
    void StringGrid6SelectCell(int colonne, int ligne);
    void StringGrid5SelectCell(int colonne, int ligne);
    void StringGrid6DblClick();
    void StringGrid5DblClick();
    void Button6Click();  // "&Chercher"
    void Button3Click();  // "&>>"
    void Button2Click();  // "&Raz"
    void Button1Click();  // "&Ok"
    void ConcordanceMultiple1Click();
    void StringGrid6Click();
    void StringGrid5Click();
    void LoupeClick();
    void Imprimer1Click();
    void Exporterconcordance1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    void quitterMultiple() override;
    const char* simpleModeHint() const override;

private:
    void trier(int bouton);
    void RemplirFormesReduites();
    void poserColonnes();
    void poserBoutonsTri();

    // The reduced forms of the complete forms, by type (full words, tool words).
    std::vector<std::string> reduitesPleins_;
    std::vector<std::string> reduitesOutils_;
    std::array<int, 3> tagsTri_{1, 0, 0};
    int tagEdit4_ = 0;

    QTabWidget* TabbedNotebook2 = nullptr;
    GrilleDictionnaire* StringGrid6 = nullptr;  // "Mots pleins"
    GrilleDictionnaire* StringGrid5 = nullptr;  // "Mots outils"
    std::array<QPushButton*, 3> BitBtn{};
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button6 = nullptr;
    QAction* Categorie1 = nullptr;
    QAction* Exporterconcordance1 = nullptr;
};

void enregistrerVueFormesReduites(Session& session);
