// The main window TForm1 of the viewer: menus, tool bar and the synthesis
// page of the open treatment; the one place where views are opened.
//
// It works on the session that the program gives it. It creates and owns
// the treatment list, the Résumé window and the small windows; it opens the
// views through the makers of the session, keeps them by weak pointers and
// deletes a view later (never while one of its handlers runs). The list and
// the views report back by signals; only this window changes its menus and
// controls.
#pragma once

#include "session.h"
#include "rirazuz/core/init_file.h"
#include "view_window.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QToolBar;
class QWidget;

class TForm2;
class TForm6;
class TForm10;
class TResume;
class PageSynthese;
class Tform_export;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and the windows made once at start (progress
    // window, about box, picture notice).
    explicit TForm1(Session& session, QWidget* parent = nullptr);
    ~TForm1() override;

    Session& session() const { return session_; }
    TForm10* listeTraitements() const;
    TResume* resume() const;
    TForm6* progression() const { return Form6; }
    TForm2* aPropos() const { return Form2; }
    Tform_export* noticeExport() const { return form_export; }
    // The view of that command, when one exists.
    TVue* vue(rirazuz::Commande c) const;
    bool aucunTraitement() const { return aucunTraitement_; }
    PageSynthese* synthese() const { return synthese_; }

    // Closes every visible view (they run their close).
    void FermerVues();

    // A later viewer handed its start over (a new run's results): when
    // "Init.txt" names something to open, this one starts again as a new
    // viewer would, its former treatment and views closed, comes to the
    // front and offers the treatment it names. Without such an "Init.txt"
    // (absent, empty, damaged, naming a folder without results or a kind it
    // does not know) what is open stays as it is, the viewer in front.
    // While a box waits for its answer, the start waits for it.
    // `init`: the bytes of "init.txt" that the start was given by the
    // window of the main program that asked for it; empty, the file.
    void demarrageConfie(const QByteArray& init = QByteArray());

public slots:
    // "&Ouvrir traitement"
    void Classificationsdoubles5Click();
    void Classificationssimples5Click();
    void Tricroissuruneforme5Click();
    void Tricroissurunevariable5Click();
    void Tous1Click();
    // "&Fichier"
    void Rsum1Click();
    void Imprimer1Click();
    void Texte1Click();
    void Rapportrsum2Click();
    void Rapporttudiant1Click();
    void Rapportdtaill2Click();
    void Concordances1Click();
    void Graphique1Click();
    void Voirlarchivegraphique1Click();
    void Quitter1Click();
    void Synthse1Click();
    void N1Click();
    // The views.
    void FormesComplte1Click();
    void FormesRduites1Click();
    void PrsencesSignificatives1Click();
    void AbsencesSignificatives1Click();
    void Clscatgorielles1Click();
    void UceCaractristiques1Click();
    void segmentsRpts1Click();
    void AFC1Click();
    void CDH1Click();
    void CAH1Click();
    void Secteurs1Click();
    // Tool bar.
    void ToolButton3Click();
    void ToolButton4Click() { CDH1Click(); }
    void ToolButton5Click() { AFC1Click(); }
    void ToolButton6Click() { UceCaractristiques1Click(); }
    void ToolButton8Click() { PrsencesSignificatives1Click(); }
    void ToolButton9Click() { CAH1Click(); }
    void ToolButton10Click() { Rapporttudiant1Click(); }
    void ToolButton11Click() { FormesComplte1Click(); }
    // Hot spots of the synthesis page: a view made anew beside the open ones.
    void Label2Click();           // u.c.e. of every class
    void l1DblClick(int classe);  // u.c.e. of a class
    void ListeclassesDblClick(int index);
    void z1DblClick(int classe);        // ascending trees of a class
    void StringGrid1DblClick();         // the presences, first tab
    void StringGrid2Click(int classe);  // the categorical keys of a class

    // A command asked for by a view's tool bar.
    void executerCommande(rirazuz::Commande c);
    // Opens the treatment chosen in the list.
    void ouvrirTraitement(std::shared_ptr<TraitementOuvert> traitement);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // The viewer, and its list when it is up, in front with the keyboard.
    void venirAuPremierPlan();
    // Serves the start handed over, unless a box still waits for its
    // answer; true when it started again with what "Init.txt" names.
    bool servirDemarrage();
    // The viewer has nothing to show and ends, once the event loop runs,
    // unless a start handed over meanwhile has something to open.
    void finirSansTraitement();
    void finirSiRienNeVient(int servis);
    void FormShow();
    // "init.txt" of the start folder when it names something to open; else
    // nullopt, the user told why when it is there (empty, damaged).
    std::optional<rirazuz::InitTxt> lireInitDemarrage();
    void FormActivate();
    void creerMenus();
    void creerBarre();
    void creerPage();

    // The lists of treatments.
    void ouvrirListe(rirazuz::Genre genre);
    TForm10* nouvelleListe();
    void listeFermee();
    void listeAnnulee();
    void listeTous();

    // The look without a treatment; the menus and buttons of the open one.
    void etatSansTraitement();
    void appliquerEtatVues();
    // While a treatment is open, the page says whether a run of its
    // analysis goes on; at the run's end the views it made possible are
    // offered, the treatment is opened again when the viewer said it would
    // be, and else the page says when the run changed its results.
    void suivreAnalyseEnCours();
    void verifierAnalyseEnCours();
    void montrerAvisAnalyse(const std::string& avis);
    void AfficherEnteteCorpus(const TraitementOuvert& t);
    void afficherClasses(const TraitementOuvert& t);
    // One more class line under "Classif.ascendante".
    void ajouterLigneCah();
    void messageFichier(const QString& texte, const std::string& fichier);

    // Opens a view: all views closed first unless `seule`; the former view
    // of the kind deleted; a new one made, sized and shown.
    enum class Taille { Vue, Hauteur, Aucune, Carte };
    void ouvrirVue(const DemandeVue& demande, Taille taille, bool seule = false);
    // Opens the treatment again when its files changed since its opening
    // (and says so); false when it could not be, or when the command `vue`
    // is not open to the treatment opened again.
    bool rouvrirSiModifie(rirazuz::Commande vue);
    // Opens the treatment again after a run wrote its files again, and says
    // so over `fenetre` (this window when null); the same result.
    bool rouvrir(rirazuz::Commande vue, QWidget* fenetre = nullptr);
    void ouvrirArchive(const char* nom, bool creer);
    void demarrerRedigel(const rirazuz::CommandeProgramme& c);

    Session& session_;
    bool premierAffichageFait_ = false;
    bool aucunTraitement_ = false;
    // A start handed over and not served yet; the starts served so far.
    bool demarrageEnAttente_ = false;
    int demarragesServis_ = 0;
    std::map<rirazuz::Commande, QPointer<TVue>> vues_;
    // The state of the open treatment's files when it was opened.
    rirazuz::EmpreinteTraitement empreinte_;
    QTimer* suiviAnalyse_ = nullptr;
    // The user was told that the treatment opens again at the run's end.
    bool rouvrirALaFin_ = false;
    // A run of the open treatment's analysis went on at the last look.
    bool analyseEnCours_ = false;

    // --- Windows ---
    QPointer<TForm10> Form10;
    QPointer<TResume> Resume;
    TForm2* Form2 = nullptr;
    TForm6* Form6 = nullptr;
    Tform_export* form_export = nullptr;

    // --- Menus ---
    QMenu* Fichier1 = nullptr;
    QMenu* Ouvrir1 = nullptr;
    QAction* Classificationsdoubles5 = nullptr;
    QAction* Classificationssimples5 = nullptr;
    QAction* Tricroissuruneforme5 = nullptr;
    QAction* Tricroissurunevariable5 = nullptr;
    QAction* Tous1 = nullptr;
    QAction* Rsum1 = nullptr;
    QAction* Imprimer1 = nullptr;
    QMenu* Lancerredigel2 = nullptr;
    QAction* Texte1 = nullptr;
    QAction* Rapportrsum2 = nullptr;
    QAction* Rapporttudiant1 = nullptr;
    QAction* Rapportdtaill2 = nullptr;
    QMenu* Archive1 = nullptr;
    QAction* Concordances1 = nullptr;
    QAction* Graphique1 = nullptr;
    QAction* ChangerdeRpertoire1 = nullptr;
    QAction* Fermertout1 = nullptr;
    QAction* Quitter1 = nullptr;
    QAction* Synthse1 = nullptr;
    QAction* N7 = nullptr;
    QAction* Test1 = nullptr;
    QAction* Voirlarchivegraphique1 = nullptr;
    QMenu* Dictionnaires1 = nullptr;
    QAction* FormesComplte1 = nullptr;
    QAction* FormesRduites1 = nullptr;
    QMenu* ProfilsClasses1 = nullptr;
    QAction* PrsencesSignificatives1 = nullptr;
    QAction* AbsencesSignificatives1 = nullptr;
    QAction* Clscatgorielles1 = nullptr;
    QAction* UceCaractristiques1 = nullptr;
    QAction* segmentsRpts1 = nullptr;
    QMenu* Graphiques1 = nullptr;
    QAction* AFC1 = nullptr;
    QString afcBulle_;  // the factor map button's own tooltip
    QAction* CDH1 = nullptr;
    QAction* CAH1 = nullptr;
    QAction* Secteurs1 = nullptr;
    QAction* N1 = nullptr;

    // --- Tool bar ---
    QToolBar* ToolBar1 = nullptr;
    std::map<int, QAction*> boutons_;

    // --- The synthesis page ---
    QWidget* page_ = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* AvisAnalyse = nullptr;  // a run goes on, or changed the results
    QLineEdit* Desc = nullptr;
    QWidget* Panel4 = nullptr;
    QLabel* graph = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* l[8] = {};
    QListWidget* Listeclasses = nullptr;
    QWidget* Panel7 = nullptr;
    QLabel* VtChart1 = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* afc = nullptr;
    QWidget* Panafc = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Label9 = nullptr;
    QScrollArea* ScrollBoxCah = nullptr;  // the classes of "Classif.ascendante"
    std::vector<QLabel*> z;
    std::vector<QLabel*> pz;
    QWidget* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Fichier = nullptr;
    QLabel* Label6 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Logo = nullptr;
    PageSynthese* synthese_ = nullptr;
};
