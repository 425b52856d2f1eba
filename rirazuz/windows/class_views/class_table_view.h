// The common window of the significant presences (TForm7) and significant
// absences (TForm8) of each class: a tab per class, the table of the
// class's forms with six sortable columns, the class's counts and the
// concordance pane under the table. The two views differ in their file,
// their titles, their tabs and their sort directions; presences_view.h and
// absences_view.h give each its own behaviour.
#pragma once

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/core/class_tables.h"
#include "rirazuz/core/concordance.h"
#include "rirazuz/windows/dictionaries/concordance_pane.h"

#include <QTableWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;

class VueTableClasses : public TVue {
    Q_OBJECT

public:
    int ongletInitial = 0;

    // The table shown (rows 1 to n of the grid; the title row is titres()).
    const std::vector<rirazuz::LigneTable>& lignes() const { return lignes_; }
    const rirazuz::LigneTable& titres() const { return titres_; }
    // The grid's row count, title row included.
    int RowCount() const { return static_cast<int>(lignes_.size()) + 1; }
    // The class number of the selected tab (0 when none).
    int classeChoisie() const;
    QString legendeOnglet() const;

    QTabBar* onglets() const { return Onglets; }
    QTableWidget* grille() const { return Grille; }
    ConcordancePane* concordance() const { return RichEdit1; }
    QLineEdit* edit(int n) const;
    QPushButton* enteteColonne(int c) const { return BitBtn[static_cast<std::size_t>(c)]; }

    // The sort direction of a column: 0 or 1, the next sort is descending;
    // 2, ascending.
    virtual int& sensTri(int colonne) = 0;
    std::array<int, 6> tags{1, 1, 1, 1, 1, 1};

    // The units found by the last concordance from the unit file.
    rirazuz::UnitesTrouvees unitesTrouvees;
    int unitesAChercher = 0;

public slots:
    void OngletsClick();
    // Sorts of the columns 0 to 5 (Button1Click to Button6Click).
    void ButtonClick(int colonne);
    // The header buttons (BitBtn1Click to BitBtn6Click).
    virtual void BitBtnClick(int colonne);
    void Fermer1Click() { close(); }
    // The "&Fichier" items: the concordance shown into the concordance
    // archive, the units found exported as a corpus, the table saved as
    // text through the save dialog, its first rows printed through the
    // print dialog.
    void Envoyerverslarchiveconcordance1Click();
    void Exporterleconcordancier1Click();
    void Enregistrersous1Click();
    void Imprimer1Click();
    // A click on a cell (a double click in the absences view), Return, or
    // in the presences a key that moves to another row: the concordance of
    // the current row's form over the units of the class.
    void GrilleClick();

protected:
    VueTableClasses(Session& session, const DemandeVue& demande, bool presences);

    // Builds the window; called by the derived constructors.
    void construire();
    // Fills the tabs from the report; presences: "Classe 1" to "Classe N".
    virtual void construireOnglets() = 0;
    // The file of the view and its name for messages.
    virtual std::string fichier() const = 0;

    // Reads the report; false (after a message) when it cannot be read.
    bool lireRapport();
    // The rows of the class of the selected tab, labelled; false when the
    // key list could not be read.
    bool chargerLignes();
    void afficherLignes();
    void effacerPane();
    void montrerTriangle(int colonne, bool descendant);

    // Prints the title row and the rows 1 to n - 1 of the table shown.
    void imprimerTable(int n);

    bool presences_;
    rirazuz::LigneTable titres_;
    std::optional<rirazuz::RapportClasses> rapport_;
    std::vector<rirazuz::LigneTable> lignes_;

    QTabBar* Onglets = nullptr;
    QTableWidget* Grille = nullptr;
    std::array<QPushButton*, 6> BitBtn{};
    std::array<QPushButton*, 6> Button{};
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    ConcordancePane* RichEdit1 = nullptr;
    QPushButton* Loupe = nullptr;
    QMenu* Concordance = nullptr;
    QAction* Envoyerverslarchiveconcordance1 = nullptr;
    QAction* Exporterleconcordancier1 = nullptr;
    QAction* Enregistrersous1 = nullptr;
    QAction* Imprimer1 = nullptr;
    bool chargement_ = false;

private:
    // The pane's text that says that no unit of the class holds the form
    // clicked (no concordance to send to the archive).
    std::optional<unsigned> generationSansUnite_;
    // The copy of the table, title row first, that the save dialog reads.
    std::unique_ptr<QTableWidget> copieGrille_;
};
