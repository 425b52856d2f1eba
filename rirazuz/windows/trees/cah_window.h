// The view TcahForm1 "Arbres de la Classification Ascendante Hiérarchique":
// one tab per class, the ascending tree of the selected class's forms, a
// ruler that colours the groups cut at its level, and a right click on a
// branch that gives the concordance of the forms under it. The zoom, class,
// save, print, archive and proportional-dendrogram commands are reached
// through their handlers; their controls are hidden as the form declares.
#pragma once

#include "cah_drawing.h"
#include "rirazuz/core/cah_model.h"
#include "rirazuz/windows/shell/view_window.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTabBar;
class QWidget;
class TForm24;
class TForm35;
class TForm36;
class Tcahbarre;
class Tcahdendroepais;
class Tcahnon_calculee;
class Tdendroepais;
class ToileImage;

class TcahForm1 : public TVue {
    Q_OBJECT

public:
    TcahForm1(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TcahForm1() override;

    // The tree model and the drawing state.
    const std::optional<rirazuz::ListingCAH>& listing() const { return listing_; }
    // The tree the last reading left (null when none).
    const rirazuz::ArbreCAH* arbre() const { return arbre_; }
    const rirazuz::DispositionCAH& disposition() const { return disposition_; }
    const rirazuz::EchelleCAH& echelle() const { return echelle_; }
    int classeCourante() const { return classeCourante_; }
    int maxFeuilles() const { return maxFeuilles_; }
    int classeMaxFeuilles() const { return classeMaxFeuilles_; }
    double ecartDemande() const { return ecartDemande_; }
    bool zoomDemande() const { return zoomDemande_; }
    // Whether the picture shows the message of a class without tree.
    bool messageNonCalculee() const { return nonCalculee_; }
    // The listing read is not the stage's (its message was shown).
    bool listingEndommage() const { return listingEndommage_; }
    // The ruler's left edge in the picture.
    int xRegle() const;
    void placerRegle(int x);
    QTabBar* onglets() const { return Onglets; }
    ToileImage* dendro2() const { return dendro2_; }
    TForm24* concordancier() const { return Form24; }
    TForm35* choixFormes() const { return Form35; }
    TForm36* progression() const { return Form36; }
    Tcahdendroepais* dernierDendrogramme() const;
    // The windows made with the view and kept hidden: the second chart
    // window, the progress of a chart being built (the positions it went
    // through), the notice of a class without classification.
    Tdendroepais* dendroepais() const { return dendroepais_; }
    Tcahbarre* cahbarre() const { return cahbarre_; }
    const std::vector<int>& positionsProgression() const { return positionsProgression_; }
    Tcahnon_calculee* cahnonCalculee() const { return cahnonCalculee_; }
    // The colours of the ruler's cut; tests give a fixed sequence.
    std::function<std::uint32_t()> hasard;
    // The print dialog; tests set a printer to a PDF file instead.
    std::function<bool(QPrinter&)> demanderImpression;
    // Shows the forms dialog modally; tests answer it instead.
    std::function<void(TForm35&)> montrerChoixFormes;

    // Mouse on the picture (positions in the picture).
    void appuiArbre(Qt::MouseButton bouton, int X, int Y);
    void survolArbre(int X, int Y);
    // The mouse wheel: a positive step up, negative down.
    void molette(int pas);

public slots:
    void LireCAHClasse();
    void DessinerArbreCAH();
    void OngletsChange(int onglet);
    // Runs the concordance of the chosen forms (a blank, the form, blanks).
    void ConcordanceFormeCAH(const QStringList& formes, bool et);

    void Affichage1Click();
    void Taillerelle1Click();
    void Zoomarrire1Click();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn3Click();
    void Button1Click();
    void Button2Click();
    void ComboBox1Change(int index);
    void Enregistrersous1Click();
    void Imprimer1Click();
    void Sauver1Click();
    void Exporter1Click();
    void Quitter1Click();
    void Fermer1Click();
    void dendro_proportClick();
    void Envoyerverslarchivegraphique1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void creerMenus();
    void creerControles();
    void zoom(double ecart, float echelle);
    void effacerVisible();
    void centrer();
    void dessinerRegle();
    void choisirClasse(int classe);
    ClasseDessinCAH classeDessin() const;

    std::optional<rirazuz::ListingCAH> listing_;
    const rirazuz::ArbreCAH* arbre_ = nullptr;
    rirazuz::DispositionCAH disposition_;
    rirazuz::EchelleCAH echelle_;
    std::string fichierCAH_;
    int classeCourante_ = 1;
    int maxFeuilles_ = 0;
    int classeMaxFeuilles_ = 0;
    bool recalculerPositions_ = true;
    bool zoomDemande_ = false;
    double ecartDemande_ = 25;
    float echelleDemandee_ = 3.5f;
    bool ongletChoisi_ = false;
    bool nonCalculee_ = false;
    bool listingEndommage_ = false;  // the listing read is not the stage's (its message was shown)
    int decalageRegle_ = 0;
    // The colours of the groups that the ruler cuts: drawn from a sequence
    // started again at each drawing, so that a group keeps its colour.
    static constexpr std::uint32_t kGraineCouleurs = 20240601u;
    std::mt19937 generateur_;

    QTabBar* Onglets = nullptr;
    QScrollArea* defilement_ = nullptr;
    QWidget* surface_ = nullptr;
    ToileImage* dendro2_ = nullptr;
    ToileImage* regle = nullptr;
    QMenu* Affichage1 = nullptr;
    QAction* Taillerelle1 = nullptr;
    QAction* Zoomarrire1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TForm24* Form24 = nullptr;
    TForm35* Form35 = nullptr;
    TForm36* Form36 = nullptr;
    QPointer<Tcahdendroepais> proportionnel_;
    Tdendroepais* dendroepais_ = nullptr;
    Tcahbarre* cahbarre_ = nullptr;
    std::vector<int> positionsProgression_;
    Tcahnon_calculee* cahnonCalculee_ = nullptr;
};

// The maker of the view, in place of the placeholder.
void enregistrerVueCAH(Session& session);
