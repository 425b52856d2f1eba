// The view TForm3 "Dictionnaire des Formes Complètes": every complete form of
// the corpus with its count, category and reduced form, on the tabs "Mots
// pleins" and "Mots outils"; sorts, search as the user types, and the
// concordances of one form or of several forms joined by "et" or "ou".
#pragma once

#include "concordance.h"
#include "dictionaries.h"
#include "view_window.h"
#include "zoom_window.h"

#include <QPointer>
#include <QTableWidget>

#include <array>
#include <memory>
#include <vector>

class GrilleDictionnaire;
class QAction;
class QButtonGroup;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class TForm36;

class TForm3 : public TVue {
    Q_OBJECT

public:
    TForm3(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TForm3() override;

    // The lists shown, in grid order ("Mots pleins", "Mots outils").
    const std::vector<rirazuz::EntreeDictionnaire>& motsPleins() const { return motsPleins_; }
    const std::vector<rirazuz::EntreeDictionnaire>& motsOutils() const { return motsOutils_; }
    const rirazuz::UnitesTrouvees& unitesTrouvees() const { return unitesTrouvees_; }
    int longueurFormeMax() const { return longueurFormeMax_; }
    // The grid of the page shown, and the page (0 "Mots pleins").
    GrilleDictionnaire* grilleAffichee() const;
    int page() const;
    // The concordance written last (the archive sends it).
    const rirazuz::TexteStyle& concordance() const { return concordance_; }
    TZoom* zoom() const { return zoom_; }
    TForm36* progres() const { return Form36; }
    bool modeMultiple() const;
    bool modeEnLigne() const;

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
    void StringGrid3Click();
    void Fermer1Click();
    void Imprimer1Click();
    void Enregistrersous1Click();
    // Concordance commands.
    void StringGrid2DblClick();
    void StringGrid1DblClick();
    void StringGrid2KeyPress();  // the Enter key
    void StringGrid1KeyPress();
    void Button5Click();  // "&Chercher"
    void Button4Click();  // "&>>"
    void StringGrid3DblClick();  // also "&<<" and Enter in the selection
    void StringGrid3KeyPress();
    void Button2Click();  // "&Raz"
    void Button1Click();  // "&Ok"
    void ConcordanceMultiple1Click();
    void EnColonne1Click();
    void EnLigneUCE1Click();
    void LoupeClick();
    void RichEdit1SelectionChange();
    void Exporterleconcordancier1Click();
    void Envoyerverslarchiveconcordance1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void trier(int bouton);
    void RemplirGrilles();
    void poserColonnes();
    void poserBoutonsTri();
    void ecrireIndication();
    void concordanceCellule(bool entree);
    void majSelection(int colonne, int ligne, bool entree);
    // "En Colonne" or "En Ligne (UCE)" chosen, leaving the multiple mode.
    void choisirModeSimple(QAction* choisie, QAction* autre);
    void selectionVersGrille();
    std::vector<rirazuz::EntreeDictionnaire>& listeAffichee();

    std::vector<rirazuz::EntreeDictionnaire> motsPleins_;
    std::vector<rirazuz::EntreeDictionnaire> motsOutils_;
    rirazuz::UnitesTrouvees unitesTrouvees_;
    rirazuz::TexteStyle concordance_;
    // The selection of the multiple mode: the entry text and its count text.
    std::vector<std::pair<QString, QString>> selection_;
    bool rechercheActive_ = false;
    int longueurFormeMax_ = 0;
    std::array<int, 4> tagsTri_{1, 0, 0, 0};
    int tagEdit3_ = 0;

    QTabWidget* TabbedNotebook1 = nullptr;
    GrilleDictionnaire* StringGrid2 = nullptr;  // "Mots pleins"
    GrilleDictionnaire* StringGrid1 = nullptr;  // "Mots outils"
    QFrame* Splitter1 = nullptr;
    std::array<QPushButton*, 4> BitBtn{};
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button5 = nullptr;
    QToolButton* Loupe = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QFrame* Panel1 = nullptr;
    QTableWidget* StringGrid3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QWidget* RadioGroup1 = nullptr;
    QRadioButton* et_ = nullptr;
    QRadioButton* ou_ = nullptr;
    QMenu* Concordancier1 = nullptr;
    QAction* ConcordanceSimple1 = nullptr;
    QAction* EnColonne1 = nullptr;
    QAction* EnLigneUCE1 = nullptr;
    QAction* ConcordanceMultiple1 = nullptr;
    QAction* Envoyerverslarchiveconcordance1 = nullptr;
    QAction* Exporterleconcordancier1 = nullptr;
    QAction* Enregistrersous1 = nullptr;
    QAction* Imprimer1 = nullptr;
    TForm36* Form36 = nullptr;
    QPointer<TZoom> zoom_;
    // A copy of the grid shown, for the save dialog of the tables.
    std::unique_ptr<QTableWidget> copieGrille_;
};

void enregistrerVueFormesCompletes(Session& session);
