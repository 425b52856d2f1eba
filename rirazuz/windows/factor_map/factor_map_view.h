// The view of the correspondence analysis (`TAfc`): on the left the list of
// the points with its sorts and search, the choice of the factors of each
// axis and the legend; on the right the factor map (or the tables of
// values), with its zoom, its labels, its filters and its outputs.
#pragma once

#include "rirazuz/core/factor_map.h"
#include "rirazuz/core/factor_map_lists.h"
#include "factor_map_widget.h"
#include "rirazuz/windows/shell/view_window.h"

#include <QPointer>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QRubberBand;
class QScrollArea;
class QTabBar;
class QTableWidget;
class TFiltreformes;
class TFiltrekhi2eff;
class TFiltreclasse;
class TPointsup;
class TForm32;
class Tchoixsymboles;
class TFLeg;
class TForm33;

class TAfc : public TVue {
    Q_OBJECT

public:
    TAfc(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TAfc() override;

    // The data and the state of the map (for tests and the thumbnail).
    const rirazuz::carte::ModeleCarte& modele() const { return modele_; }
    bool donneesLues() const { return lu_; }
    TGraphique* carte(int onglet) const { return cartes_[onglet]; }
    double echelle(int onglet) const { return echelles_[onglet]; }
    const rirazuz::carte::Zoom& zoom() const { return zoom_; }
    const rirazuz::carte::ChoixAxes& axes() const { return axes_; }
    const rirazuz::carte::TriFormes* tris() const { return tri_.get(); }
    // The labels shown for a point (on the maps of coordinates, correlations,
    // contributions).
    std::array<QLabel*, 3> etiquettes(int point) const;
    std::array<QLabel*, 3> etiquettesCentre(int classe) const;

    // A map drawing as the screen shows it (tests record it).
    DessinCarte dessinCarte(int onglet) const;
    // The printable drawing of the current map on a page of that size.
    DessinImpression dessinImpression(double pageLargeur, double pageHauteur, bool enCours) const;

    // Handlers, named as the view's commands.
    void ActualiserCarte();
    void RedessinerClick();
    void a11Click(int f);
    void a21Click(int f);
    void LinClick();
    void LvpClick();
    void triformeClick();
    void triclasseClick();
    void trikhi2Click();
    void trieffectifClick();
    void Edit3Change();
    void formesClick();
    void GraphiqueClick(TGraphique* m);
    void Visualisertouteslesformes1Click();
    void Tableaux1Click();
    void OngletsChange();
    void Noir1Click();
    void Blanc1Click();
    void Lgende1Click();
    // "Réduire" and "Retour": the map alone under a title, 400 high, and
    // back to the whole view.
    void Button1Click();
    void Button2Click();
    void Khi21Click();
    void Formes1Click();
    void Classes1Click();
    void Choixdessymboles1Click();
    void Paramtragedesclasses1Click();
    void Imprimer1Click();
    void Enregistrersous1Click();
    void Exporterverslarchivegraphique1Click();
    void Exporterlestableaux1Click();
    void TrierTableau(int onglet, int colonne);
    void DessinerLegende();

    // Prints on a printer already set up (the print command asks for it).
    bool imprimerSur(QPrinter& imprimante);

    TFiltreformes* Filtreformes = nullptr;
    TFiltrekhi2eff* Filtrekhi2eff = nullptr;
    TFiltreclasse* Filtreclasse = nullptr;
    TPointsup* Pointsup = nullptr;
    TForm32* Form32 = nullptr;
    Tchoixsymboles* choixsymboles = nullptr;
    TFLeg* FLeg = nullptr;
    TForm33* Form33 = nullptr;
    bool modeReduit() const { return modeReduit_; }

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;
    // The legend window goes with the view, as a window inside it would.
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construireControles();
    void construireMenus();
    bool lireDonnees();
    void RemplirTableaux();
    void ConstruireCartes();
    void RemplirChoixAxes();
    void PlacerCarte(TGraphique* m, bool zoomer);
    void AppliquerFiltres();
    void montrerFenetreLegende(bool montrer);
    void placerOnglets();
    void montrerColonneGauche(bool montrer);
    void PositionnerFormes();
    void ecrireListe(const std::vector<int>& lignes);
    void ajusterColonnesListe();
    void montrerFleches();
    void executerTri(rirazuz::carte::Tri t);
    void remplirGrille(int onglet);
    void BasculerEtiquettes(rirazuz::carte::PointCarte& f, bool centre, TGraphique* reference);
    void supprimerEtiquettes(rirazuz::carte::PointCarte& f, bool centre);
    void preparerLignes(DessinCarte& d, int onglet) const;
    void changerFond(bool noir);
    void appliquerPointsSuperposes(const std::vector<std::pair<int, bool>>& choix);
    void appliquerSymboles();
    void appui(TGraphique* m, QMouseEvent* e);
    void relache(TGraphique* m, QMouseEvent* e);
    void deplacement(TGraphique* m, QMouseEvent* e);
    int onglet() const;
    QImage imageImpression() const;

    rirazuz::carte::ModeleCarte modele_;
    bool lu_ = false;
    std::unique_ptr<rirazuz::carte::TriFormes> tri_;
    rirazuz::carte::ChoixAxes axes_;
    rirazuz::carte::Zoom zoom_;
    std::array<double, 3> echelles_{1, 1, 1};
    std::array<std::vector<rirazuz::carte::EnveloppeClasse>, 3> enveloppes_;
    std::vector<bool> montrerCentre_, montrerEnveloppe_, montrerFormes_;
    std::array<std::vector<std::vector<std::string>>, 3> tableaux_;
    int etatTriTableaux_ = 0;
    QColor couleurFond_ = Qt::black;
    bool fondChoisi_ = false;
    int pointX_ = 0, pointY_ = 0;
    bool tableauxMontres_ = false;
    bool legendeAttendVue_ = false;  // the legend waits for the view to be on screen
    bool modeReduit_ = false;
    // The labels of the points and of the class centres, per map.
    std::map<int, std::array<QPointer<QLabel>, 3>> etiquettes_, etiquettesCentres_;

    QWidget* fond_ = nullptr;
    QWidget* Onglets = nullptr;
    QTabBar* Ongs = nullptr;
    QLineEdit* Edit3 = nullptr;
    QTableWidget* formes = nullptr;
    QPushButton *triforme = nullptr, *triclasse = nullptr, *trikhi2 = nullptr, *trieffectif = nullptr;
    QFrame* Panel1 = nullptr;
    std::array<QRadioButton*, 6> a1{}, a2{};
    std::array<QLabel*, 6> l{};
    QTableWidget* Gin = nullptr;
    QTableWidget* Gvp = nullptr;
    QLabel* Lin = nullptr;
    QLabel* Lvp = nullptr;
    QPushButton* Redessiner = nullptr;
    QFrame* Pleg = nullptr;
    QLabel* legfixe = nullptr;
    QLabel* leg = nullptr;
    QScrollArea* Sleg = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
    std::array<TGraphique*, 3> cartes_{};
    std::array<QTableWidget*, 3> grilles_{};
    QRubberBand* cadre_ = nullptr;
    QMenu* Filtrage = nullptr;
    QMenu* Options = nullptr;
    QAction *Tableaux1 = nullptr, *Noir1 = nullptr, *Blanc1 = nullptr, *Lgende1 = nullptr;
    QLabel* Panel14 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

// Registers the view's maker for the factor-map command.
void enregistrerVueAfc(Session& session);
