// The treatment list TForm10 "Liste des traitements": the treatments of one
// kind that have results in the analysis folder, from which the user picks
// the one to open.
//
// The main window makes a new list for each item of "&Ouvrir traitement"
// (and once at start-up), sets its kind, and shows it. The list reads
// "init.txt" for the folders, scans the results folder, and reports back by
// signals: a treatment chosen (with its state filled from the row), the
// cancel, the request for the list of all treatments, its close.
#pragma once

#include "rirazuz/core/treatment.h"
#include "rirazuz/core/treatment_list.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class Session;

class TForm10 : public QWidget {
    Q_OBJECT

public:
    explicit TForm10(Session& session, QWidget* parent = nullptr);

    // Set by the main window before the show.
    void setGenre(rirazuz::Genre g) { genre_ = g; }
    rirazuz::Genre genre() const { return genre_; }
    void setModeDemarrage(bool m) { modeDemarrage_ = m; }
    void setBoutonTousVisible(bool visible);

    // Set by the show when the kind has no treatment.
    bool aucunTraitement() const { return aucunTraitement_; }
    // The rows found, in scan order, and the grid's order of them.
    const std::vector<rirazuz::LigneTraitement>& lignes() const { return lignes_; }
    // The index of the row shown on grid row r (from 1); -1 when none.
    int ligneDeLaGrille(int r) const;
    // The folders and files read from "init.txt".
    const TraitementOuvert& etat() const { return etat_; }

    // Builds the list (run by the show).
    void FormShow();

public slots:
    void Button1Click();  // "&Ok": opens the treatment of the grid's current row
    void Button2Click();  // "&Annuler"
    void Button3Click();  // "&Tous"
    void GrilleDblClick();
    void BitBtn1Click();  // sorts: "Traitements"
    void BitBtn5Click();  // "Nb de classes"
    void BitBtn2Click();  // "u.c.e. classées"
    void BitBtn3Click();  // "Date"
    void BitBtn4Click();  // "Heure"

signals:
    // A treatment is chosen: its state, filled from the row and "init.txt".
    void ouvertureDemandee(std::shared_ptr<TraitementOuvert> traitement);
    void annulationDemandee();
    void tousDemandes();
    // The list has closed, whichever way.
    void fermee();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* parentMessage();
    void remplirGrille();
    void trier(int colonne);
    void ajusterHauteur();
    // Says, while the list is open, whether a run of its corpus goes on;
    // at the run's end the list is read again.
    void suivreAnalyse();

    Session& session_;
    rirazuz::Genre genre_ = rirazuz::Genre::Double;
    bool modeDemarrage_ = false;
    bool aucunTraitement_ = false;
    TraitementOuvert etat_;
    std::vector<rirazuz::LigneTraitement> lignes_;
    std::vector<std::size_t> ordre_;  // grid row r shows lignes_[ordre_[r - 1]]
    int etatsTri_[5] = {0, 0, 0, 0, 0};
    bool enCours_ = false;  // the list shows that a run goes on
    QTimer* suivi_ = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* AvisEnCours = nullptr;
    QTableWidget* Grille = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};
