// The view TForm4 "Dictionnaire des Formes Réduites": every reduced form of
// the corpus with its count and category, on the tabs "Mots pleins" and
// "Mots outils"; sorts, search as the user types, and the concordance of a
// reduced form (the units holding one of its complete forms), or of several
// joined by "et" or "ou".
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

class TForm4 : public TVue {
    Q_OBJECT

public:
    TForm4(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TForm4() override;

    const std::vector<rirazuz::EntreeDictionnaire>& motsPleins() const { return motsPleins_; }
    const std::vector<rirazuz::EntreeDictionnaire>& motsOutils() const { return motsOutils_; }
    GrilleDictionnaire* grilleAffichee() const;
    int page() const;
    bool modeMultiple() const;
    bool modeEnLigne() const;
    int etiquetteTri(int bouton) const { return tagsTri_[static_cast<std::size_t>(bouton - 1)]; }
    int colonneTri() const { return tagEdit4_; }
    const rirazuz::TexteStyle& concordance() const { return concordance_; }
    const rirazuz::UnitesTrouvees& unitesTrouvees() const { return unitesTrouvees_; }
    TZoom* zoom() const { return zoom_; }
    TForm36* progres() const { return Form36; }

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
    void StringGrid3DblClick();  // also "&<<"
    void StringGrid3KeyPress();
    void Button2Click();  // "&Raz"
    void Button1Click();  // "&Ok"
    void EnColonne1Click();
    void EnLigneUCE1Click();
    void ConcordanceMultiple1Click();
    void StringGrid6Click();
    void StringGrid5Click();
    void StringGrid3Click();
    void LoupeClick();
    void Imprimer1Click();
    void Enregistrersous1Click();
    void Exporterconcordance1Click();
    void Envoyerverslarchiveconcordance1Click();
    void Fermer1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void trier(int bouton);
    void RemplirFormesReduites();
    void poserColonnes();
    void poserBoutonsTri();
    void indication(const char* texte);
    void quitterMultiple();
    // "En Colonne" or "En Ligne (UCE)" chosen, leaving the multiple mode.
    void choisirModeSimple(QAction* choisie, QAction* autre);
    void selectionVersGrille();
    std::vector<rirazuz::EntreeDictionnaire>& listeAffichee();

    std::vector<rirazuz::EntreeDictionnaire> motsPleins_;
    std::vector<rirazuz::EntreeDictionnaire> motsOutils_;
    // The reduced forms of the complete forms, by type (full words, tool words).
    std::vector<std::string> reduitesPleins_;
    std::vector<std::string> reduitesOutils_;
    rirazuz::UnitesTrouvees unitesTrouvees_;
    rirazuz::TexteStyle concordance_;
    std::vector<QString> selection_;
    bool rechercheActive_ = false;
    std::array<int, 3> tagsTri_{1, 0, 0};
    int tagEdit4_ = 0;

    QTabWidget* TabbedNotebook2 = nullptr;
    GrilleDictionnaire* StringGrid6 = nullptr;  // "Mots pleins"
    GrilleDictionnaire* StringGrid5 = nullptr;  // "Mots outils"
    std::array<QPushButton*, 3> BitBtn{};
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button6 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QFrame* Splitter1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* Loupe = nullptr;
    QFrame* Panel1 = nullptr;
    QTableWidget* StringGrid3 = nullptr;
    QWidget* RadioGroup1 = nullptr;
    QRadioButton* et_ = nullptr;
    QRadioButton* ou_ = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QAction* Categorie1 = nullptr;
    QAction* ConcordanceSimple1 = nullptr;
    QAction* EnColonne1 = nullptr;
    QAction* EnLigneUCE1 = nullptr;
    QAction* ConcordanceMultiple1 = nullptr;
    QAction* Exporterconcordance1 = nullptr;
    TForm36* Form36 = nullptr;
    QPointer<TZoom> zoom_;
    // A copy of the grid shown, for the save dialog of the tables.
    std::unique_ptr<QTableWidget> copieGrille_;
};

void enregistrerVueFormesReduites(Session& session);
