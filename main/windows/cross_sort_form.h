// The cross-sort set-up TForm6 "Tri-croisé".
//
// The user chooses a starred variable or a reduced form of the corpus among
// the entries of the sorted dictionary "A3_Tri"; "Ok" records the choice in
// the list of requested cross-sorts, sets the plan for the cross-sort,
// writes it and asks for the run.
#pragma once

#include "activation_tracker.h"
#include "main/windows/rules/cross_sort.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Session;

// It works on the session's open plan, in the variant that the session's
// TriCroiseComplet names.
class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(Session& session, QWidget* parent = nullptr);

    enum class Ordre { Aucun, Libelle, Effectif };
    enum class Grille { Variables, Formes };

    // Shows the window in front and runs FormActivate, once.
    void showActivated();

    // State of the window, set again at every activation.
    const std::string& VariableChoisie() const { return variableChoisie_; }  // Windows-1252
    Ordre OrdreFormes() const { return ordreFormes_; }
    Grille ListeChoisie() const { return listeChoisie_; }
    const std::string& ElementChoisi() const { return elementChoisi_; }  // Windows-1252
    const ListesTri& listes() const { return listes_; }

    void FormActivate();
    void LireA3Tri();
    void AfficherModalites();
    void ChoixvarClick();

    // The trimmed first cell of a row (Windows-1252).
    static std::string PremiereCellule(const QTableWidget* grille, int ligne);

signals:
    // "Ok" has written the plan of the cross-sort: the run is to be asked.
    void runRequested();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void VariablesClick();
    void FormesClick();
    void FormeChange();
    void Button1Click();
    void Button2Click();

protected:
    bool event(QEvent* event) override;

private:
    void remplirVariables(const std::vector<EntreeTri>& liste);
    void remplirFormes(const std::vector<EntreeTri>& liste);
    void changerRecherche(const QString& texte);

    Session& session_;
    std::string variableChoisie_;
    Ordre ordreFormes_ = Ordre::Aucun;
    Grille listeChoisie_ = Grille::Variables;
    std::string elementChoisi_;
    ListesTri listes_;
    ActivationTracker activation_;

    QLabel* Titre = nullptr;
    QLabel* Label12 = nullptr;  // "Liste des variables"
    QTableWidget* Variables = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Libellé" over the variables
    QPushButton* BitBtn2 = nullptr;  // "Effectif" over the variables
    QLabel* Label14 = nullptr;       // "Liste des formes" or "Modalités de la variable :"
    QLabel* Label1 = nullptr;        // the variable shown
    QTableWidget* Formes = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "Libellé" over the forms
    QPushButton* BitBtn4 = nullptr;  // "Effectif" over the forms
    QLabel* Label13 = nullptr;       // "Rechercher"
    QLineEdit* Forme = nullptr;      // the search field
    QPushButton* Button1 = nullptr;  // "Ok"
    QPushButton* Button2 = nullptr;  // "Annuler"
};
