// The main window Tform1: the menus of plans, analyses and results over a background picture.
//
// The main window of Tavelor: the one place where the main program keeps its
// state (folders, the open plan, the corpus information, the flags of a run).
// Every other window reads and writes that state through `form1`.
#pragma once

#include "plan/plan.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

// The window title and the title of the plain messages (the application's
// title).
inline const char* const kTitreTavelor = "Tavelor 4.6 Scolvane";
inline const char* const kTitreApplication = "Tavelor46";

class Tform1 : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and runs FormCreate: the current folder becomes
    // DossierBase.
    explicit Tform1(QWidget* parent = nullptr);

    // --- State shared by the windows of the main program ---
    std::string DossierBase;      // the folder current at start, no trailing "/"
    std::string DossierAnalyses;  // "~/Analyses Tavelor"
    QString LangueDico;           // the active dictionary language
    std::int64_t TailleCorpusOctets = 0;
    QString TailleCorpus;
    QString DateCorpus;
    std::string FinLigne = "\r\n";  // the line end of the files written
    bool PlanFerme = true;
    ::PlanAnalyse PlanAnalyse;
    bool AnalyseOk = false;
    bool AnalyseDemandee = false;
    int PasProgression = 0;
    bool TriCroiseComplet = false;
    bool EditeurClesPret = false;
    QString NomPlanPropose;
    QString NomPlanSaisi;

    // "<base>/Tvr/Prog".
    std::string DossierProgrammes() const;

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

    // --- Start, screen states, corpus information ---
    void FormCreate();
    void FormShow();
    void FormActivate();
    void EcranSansPlan();
    // The open-plan look. The variant of the corpus check offer (after a plan
    // is created) leaves PlanFerme alone and writes "Ouvrir le Corpus '...'".
    void EcranPlanOuvert(bool offreVerification = false);
    void MenusSansPlan();
    void MenusPlanOuvert();
    void CalculerTailleCorpus();
    void CalculerDateCorpus();

    // --- Plans ---
    void ProposerNomPlan();
    void CreerPlan();
    void ChoisirPlan();
    // Opens the plan named by CheminPlan; the overload opens `chemin` and
    // sets CheminPlan only when the opening succeeds.
    void LirePlan();
    void LirePlan(const std::string& chemin);
    void SauverCodeTraitement();

    // --- Dictionary languages ---
    void ListerDictionnaires();
    void LangueActive();
    void BasculerDictionnaires(const QString& langue);

    // --- Windows of the run, the viewers and the parameter forms. Their
    // bodies live in main_window_links.cpp, beside the windows they show.
    void MontrerForm3();  // offer to check the corpus, after a plan is created
    void MontrerForm8();  // launch confirmation
    void CacherForm34();  // the keys editor hides on every activation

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

private:
    void montrerInfosCorpus();
    void copierCles();
    bool premierAffichage_ = true;
};

extern Tform1* form1;

// Plain message with the application's title, as the original's ShowMessage.
void ShowMessage(const QString& texte);
