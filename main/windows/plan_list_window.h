// The list of plans TForm12 "Liste des plans".
//
// The plans of "Analyses.txt" whose file exists, with their corpus, the
// date of the plan file and whether the plan has results.
#pragma once

#include "main/windows/rules/plan_list.h"

#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
struct Session;

class TForm12 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm12(const Session& session, QWidget* parent = nullptr);

    enum class Sens { Aucun, Ascendant, Descendant };

    // The plans shown, in the order of the rows 1, 2, ...
    const std::vector<LigneListePlans>& lignes() const { return lignes_; }
    Sens sens(int bouton) const { return sens_[static_cast<std::size_t>(bouton - 4)]; }

    void FormActivate();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void StringGrid1Click();
    void StringGrid1DblClick();
    void StringGrid1SelectCell(int ligne, int colonne);
    void Fermer1Click();
    void Ouvrirunplandeversion4x1Click();

signals:
    // "OK" or a double click: the plan file of the program folder to open.
    void planChosen(const std::string& cheminPlan);
    // "Ouvrir un plan version 4.x": a plan file to be chosen anywhere.
    void olderPlanRequested();

protected:
    bool event(QEvent* event) override;
    // Return opens the chosen plan ("OK"), Escape closes the list ("Annuler").
    void keyPressEvent(QKeyEvent* event) override;

private:
    void trier(int bouton, ColonneTri colonne);
    void afficher();
    std::string planDeLaLigneCourante() const;

    const Session& session_;
    std::vector<LigneListePlans> lignes_;
    std::array<Sens, 4> sens_{Sens::Aucun, Sens::Aucun, Sens::Aucun, Sens::Aucun};

    QLabel* Label1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;  // "OK"
    QPushButton* Button2 = nullptr;  // "Annuler"
    QPushButton* Button3 = nullptr;  // "Supprimer"
    QPushButton* Button4 = nullptr;  // "Nom du plan"
    QPushButton* Button5 = nullptr;  // "Nom du corpus"
    QPushButton* Button6 = nullptr;  // "Dernière modification du plan"
    QPushButton* Button7 = nullptr;  // "Analyse faite"
    QAction* Ouvrirunplandeversion4x1 = nullptr;
    QAction* Fermer1 = nullptr;
};
