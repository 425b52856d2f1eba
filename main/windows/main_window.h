// The main window Tform1: the menus of plans, analyses and results over a background picture.
//
// It works on the session that the main program gives it, and creates and
// owns the other windows of the program: it hands each one the session (or
// the plan) and hears back from them by their signals. Only this window
// changes its own menus and controls.
#pragma once

#include "session.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class TF2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm11;
class TForm12;
class TForm14;
class TForm34;

namespace runner {
struct ResultMenus;
struct RunOutcome;
}  // namespace runner

class Tform1 : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and runs FormCreate (the current folder becomes
    // the session's DossierBase), then creates the other windows.
    explicit Tform1(Session& session, QWidget* parent = nullptr);
    ~Tform1() override;

    // --- Start, screen states, corpus information ---
    void FormCreate();
    void FormShow();
    void FormActivate();
    void EcranSansPlan();
    // The open-plan look. The variant of the corpus check offer (after a plan
    // is created) leaves PlanFerme alone.
    void EcranPlanOuvert(bool offreVerification = false);
    void MenusSansPlan();
    void MenusPlanOuvert();
    // The result menus: "Analyse tri-croisé", "Résultats" and its items.
    void MenusResultats(const runner::ResultMenus& menus);
    void CalculerTailleCorpus();
    void CalculerDateCorpus();

    // --- Plans ---
    void ProposerNomPlan();
    void CreerPlan();
    void ChoisirPlan();
    // Opens the plan named by CheminPlan; the overload opens `chemin` and
    // sets CheminPlan only when the opening succeeds.
    void LirePlan();
    // True when the plan is open.
    bool LirePlan(const std::string& chemin);
    void SauverCodeTraitement();

    // --- Dictionary languages ---
    void ListerDictionnaires();
    void LangueActive();
    void BasculerDictionnaires(const QString& langue);

    // --- The windows of the run, of the cross-sort and of the keys ---
    void MontrerForm3();   // offer to check the corpus, after a plan is created
    void MontrerForm8();   // launch confirmation
    void MontrerForm34();  // categorical keys editor
    // The cross-sort set-up, in its simplified (false) or complete (true)
    // variant.
    void MontrerTriCroise(bool complet);
    // On the confirmation of a run: writes the control files, counts the
    // steps of the progress bar and, when a step is selected, minimises this
    // window and shows the progress window, which runs the stages.
    void PreparerAnalyse();

public slots:
    void Nouveau1Click();
    void Ouvrir1Click();
    void LancerRedigel1Click();
    void Fermer1Click();
    void Quitter1Click();
    void AnalyserleCorpus1Click();
    void AnalyseTricrois1Click();
    void Paramtrage1Click();
    void Simplifi1Click();
    void expert1Click();
    void FraClick();
    void AngClick();
    void PortClick();
    void ItaClick();
    void EspClick();
    void Dico2Click();
    void ModifclesClick();
    void RapportRsum1Click();
    void RirazuzationdesRsultats1Click();
    void Aproposducorpus1Click();
    void AProposdTavelor1Click();
    void Button1Click();
    void test1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    bool event(QEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // Shows a parameter form in front of the others, off the menu bar.
    void montrerFormulaire(QWidget* forme);
    // Keeps the windows that wait for the user's answer (the corpus check
    // offer, the launch confirmation) in front of the parameter form `forme`
    // just shown or activated, which stays on top as well.
    void garderLesQuestionsDevant(QWidget* forme);
    void creerFenetres();
    // Closes the open parameter forms through their own close path and hides
    // the windows that work on the plan; false when a form stays open.
    bool fermerFormulaires();
    // The end of a run, told by the progress window.
    void finDeLAnalyse(const runner::RunOutcome& resultat);
    // The last run on the plan's corpus folder did not end well.
    void direAnalyseInterrompue();
    // A run stopped before Tvr_C1 on tables of step B that are not the
    // plan's: says why and, when the plan's step B makes them, offers to run
    // the analysis again from step B.
    // `traitementDit`: after "Non", what the viewer's treatment was made
    // with is said (a stop before Tvr_C1 on the tables of step B).
    void offrirEtapeB(const runner::RunOutcome& resultat, bool traitementDit = true);
    // A run refused for a dictionary set switched since step A, or stopped
    // before step C on an incomplete step A: offers a run from step A
    // (`texte`: the refusal, its advice last).
    void offrirEtapeA(std::string texte);
    // Writes "Init.txt" for the viewer, naming `plan`, and keeps its bytes
    // as this window's (Session::InitVue). False when it cannot be written.
    bool ecrireInit(const ::PlanAnalyse& plan);
    void montrerInfosCorpus();
    void copierCles();
    // The language items of "Choix des dictionnaires" and their languages.
    std::array<std::pair<QAction*, const char*>, 5> languesDuMenu() const;

    Session& session_;
    bool premierAffichage_ = true;

    // --- Controls ---
    QLabel* Image1 = nullptr;  // background without a plan
    QLabel* Image3 = nullptr;  // background with a plan
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;  // credit line of the background picture
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label16 = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* Dico = nullptr;

    QMenu* PlandAnalyse1 = nullptr;
    QAction* Nouveau1 = nullptr;
    QAction* Ouvrir1 = nullptr;
    QAction* LancerRedigel1 = nullptr;
    QAction* Fermer1 = nullptr;
    QAction* Quitter1 = nullptr;
    QMenu* Analyse1 = nullptr;
    QAction* AnalyserleCorpus1 = nullptr;
    QAction* AnalyseTricrois1 = nullptr;
    QAction* Paramtrage1 = nullptr;
    QAction* Paramtrageexpert1 = nullptr;
    QMenu* ChDico = nullptr;
    QAction* Fra = nullptr;
    QAction* Ang = nullptr;
    QAction* Port = nullptr;
    QAction* Ita = nullptr;
    QAction* Esp = nullptr;
    QAction* Modifcles = nullptr;
    QMenu* Rsultats1 = nullptr;
    QAction* RapportRsum1 = nullptr;
    QAction* RirazuzationdesRsultats1 = nullptr;
    QMenu* N5 = nullptr;
    QAction* Aproposducorpus1 = nullptr;
    QAction* AProposdTavelor1 = nullptr;

    // --- The other windows, in the order they are created ---
    std::unique_ptr<TForm3> Form3;    // offer to check the corpus
    std::unique_ptr<TForm7> Form7;    // name of a new plan
    std::unique_ptr<TForm6> Form6;    // cross-sort set-up
    std::unique_ptr<TForm8> Form8;    // launch confirmation
    std::unique_ptr<TForm9> Form9;    // progress window
    std::unique_ptr<TForm34> Form34;  // categorical keys editor
    std::unique_ptr<TForm11> Form11;  // "A propos du corpus"
    std::unique_ptr<TForm12> Form12;  // list of plans
    std::unique_ptr<TForm14> Form14;  // help panel of the cross-sort
    std::unique_ptr<TF2> F2;          // about box
    std::unique_ptr<TForm4> Form4;    // expert parameter form
    std::unique_ptr<TForm5> Form5;    // simplified parameter form
};
