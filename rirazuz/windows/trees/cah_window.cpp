/*
 * Shows the tree of one class at a time, with a movable rule whose place decides how the branches
 * are grouped by colour. FormShow reads the listing and fills the tabs; choosing a class sets
 * classeCourante_, LireCAHClasse fetches its tree and DessinerArbreCAH paints it into the picture.
 * A change of class or of zoom must set recalculerPositions_ first, or the old layout is used
 * again. A right click on a branch collects its forms in Form35, whose "&Ok" runs
 * ConcordanceFormeCAH and fills Form24. Printing and the proportional dendrogram start from the
 * same arbre_.
 */
#include "cah_window.h"

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/windows/output/archive_entry.h"
#include "cah_concordance_windows.h"
#include "cdh_drawing.h"
#include "rirazuz/windows/dictionaries/concordance_progress.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "widgets/dialog_service.h"
#include "picture_surface.h"
#include "rirazuz/core/shares.h"
#include "rirazuz/core/synthesis_data.h"
#include "tree_picture_commands.h"
#include "proportional_dendrogram.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/dictionaries/styled_text.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "rirazuz/core/concordance.h"
#include "rirazuz/core/dictionaries.h"

#include "platform/files.h"
#include "rirazuz/windows/output/print_dialog.h"

#include <QComboBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>


using namespace rirazuz;

namespace {

// Gives the wheel turns of a child to the window.
class FiltreMolette : public QObject {
public:
    FiltreMolette(TcahForm1* fenetre, QObject* parent) : QObject(parent), fenetre_(fenetre) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const int d = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (d != 0) fenetre_->molette(d > 0 ? 1 : -1);
        // Returning true ends the event here, so the scroll box does not also scroll.
        return true;
    }

private:
    TcahForm1* fenetre_;
};

}  // namespace

TcahForm1::TcahForm1(Session& session, const DemandeVue& demande, QWidget* parent)
    : TVue(session, demande, parent), generateur_(kGraineCouleurs) {
    setObjectName(u8("cahForm1"));
    setWindowTitle(u8("Affichage des Dendrogrammes"));
    resize(800, 600);
    setMaximumWidth(800);
    fondUni(this, Qt::white);
    creerMenus();
    creerControles();
    Form24 = new TForm24(this);
    Form24->setWindowFlag(Qt::Window);
    Form35 = new TForm35(this);
    Form36 = new TForm36(this);
    dendroepais_ = new Tdendroepais({}, this);
    dendroepais_->setWindowFlag(Qt::Window);
    cahbarre_ = new Tcahbarre(this);
    cahnonCalculee_ = new Tcahnon_calculee(this);
    // Form35 calls this from its "&Ok", before it closes.
    Form35->concordance = [this](const QStringList& formes, bool et) { ConcordanceFormeCAH(formes, et); };
    // Gives colour values from 0 to 0xFFFFFE, so pure white never comes out on the white picture.
    // It draws from generateur_, and seeding that again repeats the same series of colours.
    hasard = [this] { return static_cast<std::uint32_t>(generateur_() % 0xFFFFFFu); };
    // Imprimer1Click prints only when this returns true. The analysis folder is passed as an empty
    // text when there is no treatment.
    demanderImpression = [this](QPrinter& imprimante) {
        QPrintDialog d(&imprimante, this);
        return executerDialogueImpression(d, traitement() ? traitement()->dossierAnalyse : std::string());
    };
    montrerChoixFormes = [](TForm35& d) { d.exec(); };
}

TcahForm1::~TcahForm1() = default;

void TcahForm1::creerMenus() {
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->setObjectName(u8("Fichier"));
    QAction* enregistrer = fichier->addAction(u8("Enregistrer &sous..."), this, &TcahForm1::Enregistrersous1Click);
    QAction* imprimer = fichier->addAction(u8("&Imprimer"), this, &TcahForm1::Imprimer1Click);
    QAction* archive = fichier->addAction(u8("&Envoyer vers l'archive graphique"), this,
                                          &TcahForm1::Envoyerverslarchivegraphique1Click);
    QAction* n1 = fichier->addSeparator();
    for (QAction* a : {enregistrer, imprimer, archive, n1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    fichier->addAction(u8("&Fermer"), this, &TcahForm1::Fermer1Click)->setObjectName(u8("Fermer1"));
    Affichage1 = menuBar()->addMenu(u8("&Affichage"));
    Affichage1->setObjectName(u8("Affichage1"));
    connect(Affichage1, &QMenu::aboutToShow, this, &TcahForm1::Affichage1Click);
    Taillerelle1 = Affichage1->addAction(u8("&Taille réelle"), this, &TcahForm1::Taillerelle1Click);
    Taillerelle1->setShortcut(QKeySequence(u8("Ctrl+R")));
    Zoomarrire1 = Affichage1->addAction(u8("&Zoom arrière"), this, &TcahForm1::Zoomarrire1Click);
    Zoomarrire1->setShortcut(QKeySequence(u8("Ctrl+E")));
    Affichage1->addSeparator();
    QAction* prop = Affichage1->addAction(u8("&Dendrogramme proportionnel"), this, &TcahForm1::dendro_proportClick);
    prop->setObjectName(u8("dendro_proport"));
    prop->setToolTip(u8("Affiche le dendrogramme fin"));
    Affichage1->menuAction()->setVisible(false);
    Affichage1->menuAction()->setEnabled(false);
    // Under a disabled menu their shortcuts never act.
    Taillerelle1->setEnabled(false);
    Zoomarrire1->setEnabled(false);
}

void TcahForm1::creerControles() {
    auto* centre = new QWidget(this);
    fondUni(centre, Qt::white);
    setCentralWidget(centre);
    auto* Panel1 = new QWidget(centre);
    Panel1->setObjectName(u8("Panel1"));
    Panel1->setGeometry(0, 0, 775, 48);
    Onglets = new QTabBar(Panel1);
    Onglets->setObjectName(u8("Onglets"));
    Onglets->setGeometry(8, 10, 561, 28);
    Onglets->setFont(policeVue(11));
    Onglets->setExpanding(false);
    Onglets->setUsesScrollButtons(true);
    connect(Onglets, &QTabBar::currentChanged, this, &TcahForm1::OngletsChange);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(u8("Panel2"));
    Panel2->setGeometry(568, 8, 177, 32);
    const struct {
        const char* nom;
        const char* texte;
        int x, l;
        void (TcahForm1::*h)();
    } zooms[] = {{"BitBtn1", "1/5", 1, 33, &TcahForm1::BitBtn1Click},
                 {"BitBtn4", "1/4", 33, 33, &TcahForm1::BitBtn4Click},
                 {"BitBtn2", "1/3", 65, 33, &TcahForm1::BitBtn2Click},
                 {"BitBtn5", "1/2", 97, 33, &TcahForm1::BitBtn5Click},
                 {"BitBtn3", "1", 129, 30, &TcahForm1::BitBtn3Click}};
    // One button per entry, each connected to the member function held in `h`.
    for (const auto& z : zooms) {
        auto* b = new QPushButton(u8(z.texte), Panel2);
        b->setObjectName(u8(z.nom));
        b->setGeometry(z.x, 0, z.l, 32);
        connect(b, &QPushButton::clicked, this, z.h);
    }
    Panel2->hide();
    Button1 = new QPushButton(u8("<< Classe &Précédente"), centre);
    Button1->setObjectName(u8("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TcahForm1::Button1Click);
    ComboBox1 = new QComboBox(centre);
    ComboBox1->setObjectName(u8("ComboBox1"));
    connect(ComboBox1, &QComboBox::activated, this, &TcahForm1::ComboBox1Change);
    Button2 = new QPushButton(u8("Classe &Suivante >>"), centre);
    Button2->setObjectName(u8("Button2"));
    connect(Button2, &QPushButton::clicked, this, &TcahForm1::Button2Click);
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Button2)}) {
        // Hidden and disabled together; choisirClasse tests isHidden() so that it does not enable
        // a button that is not shown.
        w->hide();
        w->setEnabled(false);
    }

    defilement_ = new QScrollArea(centre);
    defilement_->setObjectName(u8("Defilement"));
    defilement_->setFrameShape(QFrame::NoFrame);
    // centrer() sets the size of the surface itself; a resizable widget would be stretched by the
    // scroll box instead.
    defilement_->setWidgetResizable(false);
    surface_ = new QWidget;
    fondUni(surface_, Qt::white);
    defilement_->setWidget(surface_);
    // The wheel changes the leaf spacing wherever it turns: the scroll box
    // would take it first and scroll.
    defilement_->viewport()->installEventFilter(new FiltreMolette(this, defilement_->viewport()));
    dendro2_ = new ToileImage(surface_);
    dendro2_->setObjectName(u8("dendro2"));
    dendro2_->dimensionner(775, 500);
    // Without tracking, Qt sends moves only while a button is held, and survolArbre could not
    // change the cursor over a branch.
    dendro2_->setMouseTracking(true);
    dendro2_->pression = [this](QMouseEvent* e) {
        appuiArbre(e->button(), static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    };
    dendro2_->deplacement = [this](QMouseEvent* e) {
        survolArbre(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    };
    // Created after dendro2_ under the same parent, so Qt stacks the rule above the picture.
    regle = new ToileImage(surface_);
    regle->setObjectName(u8("regle"));
    regle->dimensionner(12, 513);
    regle->setCursor(Qt::PointingHandCursor);
    // Remembers which point of the rule was grabbed, for the drag to keep it under the pointer.
    regle->pression = [this](QMouseEvent* e) { decalageRegle_ = static_cast<int>(e->position().x()); };
    regle->deplacement = [this](QMouseEvent* e) {
        if (!(e->buttons() & Qt::LeftButton)) return;
        // The event's x is counted from the rule's own left edge. With the rule at 400, grabbed at
        // 5 and the pointer now at 9, the new place is 400 + 9 - 5 = 404.
        const int x = xRegle() + static_cast<int>(e->position().x()) - decalageRegle_;
        placerRegle(x);
        // Over the right half the colours follow the drag; over the left half the tree waits for
        // the release.
        if (x >= dendro2_->width() / 2) DessinerArbreCAH();
    };
    regle->relachement = [this](QMouseEvent*) {
        if (xRegle() < dendro2_->width() / 2) {
            // Drawn before the rule is moved, because the drawing reads xRegle(): the colours are
            // those of the place where the rule was let go. The rule then goes back to the middle.
            DessinerArbreCAH();
            placerRegle(dendro2_->width() / 2);
        }
    };
}

void TcahForm1::resizeEvent(QResizeEvent* event) {
    TVue::resizeEvent(event);
    // Leaves out a resize that comes before creerControles has made the scroll box.
    if (defilement_) {
        // The 48 pixels on top belong to Panel1, the row of tabs.
        defilement_->setGeometry(0, 48, centralWidget()->width(), centralWidget()->height() - 48);
        centrer();
    }
}

// Counted from the picture's left edge, not the surface's, so it compares directly with the x of a
// click in the picture. placerRegle is its inverse.
int TcahForm1::xRegle() const { return regle->x() - dendro2_->x(); }

void TcahForm1::placerRegle(int x) { regle->move(dendro2_->x() + x, regle->y()); }

// Centres a picture smaller than the viewport and puts a larger one at the left edge, 4 pixels
// from the top. In a viewport 790 wide, a picture of 600 starts at 95 and one of 900 at 0.
void TcahForm1::centrer() {
    const QSize v = defilement_->viewport()->size();
    const int x = dendro2_->width() < v.width() ? (v.width() - dendro2_->width()) / 2 : 0;
    const int y = dendro2_->height() < v.height() - 4 ? (v.height() - dendro2_->height()) / 2 : 4;
    // Read before the picture moves: xRegle() depends on the picture's place, and reading it later
    // would shift the rule along the tree.
    const int regleX = xRegle();
    surface_->resize(std::max(v.width(), dendro2_->width()), std::max(v.height(), dendro2_->height() + 8));
    dendro2_->move(x, y);
    regle->move(x + regleX, y + 16);
}

// Follows the height of the picture, so it has to run after dendro2_ has its new size. For a
// height of 500 the rule is 470 high, with its grey bars at 5 and 449; the lower limits keep it
// usable on a very low picture.
void TcahForm1::dessinerRegle() {
    const int H = dendro2_->height();
    regle->dimensionner(12, std::max(H - 30, 40));
    QImage& img = regle->image();
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(img.rect(), QBrush(QColor(192, 192, 192), Qt::DiagCrossPattern));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, 0, img.height() - 1);
    p.drawLine(img.width() - 1, 0, img.width() - 1, img.height() - 1);
    p.fillRect(0, 5, img.width(), 10, QColor(128, 128, 128));
    p.fillRect(0, std::max(H - 35 - 16, 20), img.width(), 10, QColor(128, 128, 128));
    regle->update();
}

// -------------------------------------------------------------- opening

void TcahForm1::FormShow() {
    zoomDemande_ = false;
    // Removing or adding tabs changes the current one and would call OngletsChange, which draws,
    // before the new listing has been read.
    Onglets->blockSignals(true);
    while (Onglets->count() > 0) Onglets->removeTab(0);
    Onglets->blockSignals(false);
    setWindowTitle(u8("Dendrogramme - C.A.H - ") + session().legende);
    listing_.reset();
    // The tree comes from listing_, so it is dropped together with it.
    arbre_ = nullptr;
    classeCourante_ = 1;
    ongletChoisi_ = false;
    const auto& t = traitement();
    if (!t) return;
    fichierCAH_ = t->fichierResultat(noms::kCah);
    // The path of the listing shown, for outside programs.
    fsx::replace_file(session().dossierDemarrage + "/dendro.txt", fichierCAH_ + "\r\n");
    listing_ = LireListingCAH(fichierCAH_);
    listingEndommage_ = false;
    if (!listing_) {
        // A listing that is there but cannot be read is named with the reason.
        if (!signalerFichierIllisible(this, fichierCAH_))
            dialogs().message(this, QMessageBox::Warning, u8("Erreur"),
                              u8("Erreur d'ouverture !\n\n") + fromCp1252(fichierCAH_) + u8("\nn'existe pas."),
                              QMessageBox::Ok, QMessageBox::Ok);
    } else if (const std::string defaut = listing_->defautPour(t->nombreClasses); !defaut.empty()) {
        // The window stays open all the same: the classes that can still be read are drawn, and a
        // lost one shows its message instead.
        listingEndommage_ = true;
        messageFichierEndommage(this,
                                u8("Le fichier des classifications ascendantes est vide ou endommagé (%1) : "
                                   "les classes qu'il ne décrit pas entièrement ne sont pas dessinées.")
                                    .arg(u8(defaut)),
                                fichierCAH_);
    }
    maxFeuilles_ = listing_ ? listing_->maxFeuilles(t->nombreClasses, &classeMaxFeuilles_) : 0;
    ComboBox1->clear();
    Onglets->blockSignals(true);
    for (int i = 1; i <= t->nombreClasses; ++i) Onglets->addTab(u8("Classe ") + QString::number(i));
    Onglets->blockSignals(false);
    recalculerPositions_ = true;
    classeCourante_ = 1;
    // A first drawing of class 1 while no tab counts as chosen, so classeDessin leaves the class
    // colour red.
    LireCAHClasse();
    DessinerArbreCAH();
    // With 7 classes a requested tab 9 becomes 6, the last one. The inner maximum keeps the upper
    // bound at 0 when there is no class, since std::clamp needs bounds in order.
    const int onglet = std::clamp(demande().ongletInitial, 0, std::max(t->nombreClasses - 1, 0));
    if (Onglets->count() == 0) {
        DessinerArbreCAH();
        return;
    }
    Onglets->blockSignals(true);
    Onglets->setCurrentIndex(onglet);
    Onglets->blockSignals(false);
    // Called directly: the signals were blocked, and Qt would send none anyway if that tab was
    // already current.
    OngletsChange(onglet);
}

void TcahForm1::FormClose() {
    if (Form24) Form24->close();
}

// Has to follow each change of classeCourante_; otherwise the drawing, the clicks and the printing
// keep working on the tree of the class before.
void TcahForm1::LireCAHClasse() {
    arbre_ = listing_ ? listing_->arbrePour(classeCourante_) : nullptr;
}

ClasseDessinCAH TcahForm1::classeDessin() const {
    ClasseDessinCAH c;
    c.numero = classeCourante_;
    const auto& t = traitement();
    const ClassesProfil* classes = t && t->classes ? t->classes.get() : nullptr;
    // Without a profile the class has no forms and its counts stay 0, which leaves the pie out of
    // the drawing.
    c.formes = classes ? classes->classe(classeCourante_) : nullptr;
    if (ongletChoisi_) c.couleur = couleurDeClasse(classes, classeCourante_);
    c.nombreUce = c.formes ? valeurEntiere(c.formes->nombreUce) : 0;
    c.uceClassees = t ? valeurEntiere(t->uceClassees) : 0;
    // The shares are computed for the whole set of classes, then the one of this class is taken by
    // the place of its record in the vector: the third record reads index 2.
    if (classes && c.formes)
        c.part = partsEntieres(effectifsClasses(classes, static_cast<int>(classes->classes.size())),
                               c.uceClassees)[static_cast<std::size_t>(c.formes - classes->classes.data())];
    return c;
}

void TcahForm1::OngletsChange(int onglet) {
    if (!::resultatsAJour(this)) return;
    if (onglet < 0) return;
    // Choosing the same class again keeps its layout; only the colours are worked out anew.
    if (onglet + 1 != classeCourante_) recalculerPositions_ = true;
    // Set before the drawing, which colours the branches from the rule's place.
    placerRegle(dendro2_->width() - 120);
    classeCourante_ = onglet + 1;
    // From here on classeDessin gives the colour of the class instead of the default red.
    ongletChoisi_ = true;
    const QColor c = couleurDeClasse(traitement() && traitement()->classes ? traitement()->classes.get() : nullptr,
                                     classeCourante_);
    Onglets->setStyleSheet(u8("QTabBar::tab:selected { background: %1; color: white; }").arg(c.name()));
    LireCAHClasse();
    DessinerArbreCAH();
}

void TcahForm1::effacerVisible() {
    dendro2_->effacer();
}

// Paints the picture from the present state: the message when there is no tree, otherwise layout
// if needed, colours, then tree. nonCalculee_ records which of the two is on show, and the mouse
// functions read it to ignore a picture without branches.
void TcahForm1::DessinerArbreCAH() {
    nonCalculee_ = false;
    if (!listing_ || !listing_->calculee(classeCourante_) || !arbre_) {
        // Once, in the picture: a class without tree, or no listing.
        effacerVisible();
        QPainter p(&dendro2_->image());
        DessinerClasseNonCalculee(p, listingEndommage_ && listing_->endommagee(classeCourante_));
        p.end();
        dendro2_->update();
        nonCalculee_ = true;
        return;
    }
    echelle_ = echelleCAH(zoomDemande_, ecartDemande_, echelleDemandee_);
    // The second test catches a layout made for a tree with another number of nodes, even if
    // nobody set the flag.
    if (recalculerPositions_ || disposition_.positions.size() != arbre_->noeuds.size()) {
        disposition_ = disposerCAH(*arbre_, echelle_);
        // The order counts: dessinerRegle reads the new height of the picture, and centrer needs
        // the final sizes of both.
        dendro2_->dimensionner(disposition_.largeur, disposition_.hauteur);
        dessinerRegle();
        recalculerPositions_ = false;
        centrer();
    }
    // The groups keep their colours from one drawing to the next.
    generateur_.seed(kGraineCouleurs);
    // The colours are kept with the positions, so this comes before the tree is painted from them.
    colorerRegle(disposition_.positions, xRegle(), echelle_, hasard);
    dendro2_->effacer();
    {
        // The inner block ends the painter before the picture is shown again.
        QPainter p(&dendro2_->image());
        ::DessinerArbreCAH(p, *arbre_, disposition_, echelle_, classeDessin());
    }
    dendro2_->update();
}

// ----------------------------------------------------------- the mouse

void TcahForm1::appuiArbre(Qt::MouseButton bouton, int X, int Y) {
    if (!arbre_ || nonCalculee_) return;
    // The forms and the khi2 scale lie left of the tree's origin; clicks there do nothing.
    if (X < kOrigineArbre * echelle_.p) return;
    if (bouton == Qt::LeftButton) {
        placerRegle(X);
        DessinerArbreCAH();
        // The concordance shown belonged to an earlier choice, so its text goes.
        Form24->texte()->clear();
        return;
    }
    if (bouton != Qt::RightButton) return;
    Form35->viderListe();
    const std::vector<int> touches = noeudsTouches(disposition_.positions, X, Y, echelle_, 5);
    {
        // Writes the forms under the touched nodes in red at the coordinates where the tree
        // drawing put them, so they cover the black ones. The red stays in the picture until the
        // next DessinerArbreCAH.
        QPainter p(&dendro2_->image());
        const QFont police = policeCAH(echelle_.taillePolice);
        p.setFont(police);
        p.setPen(Qt::red);
        for (int n : touches)
            for (int f : ListerFeuillesNoeud(*arbre_, n)) {
                const std::string& forme = arbre_->noeuds[static_cast<std::size_t>(f)].forme;
                const double y = disposition_.positions[static_cast<std::size_t>(f)].y;
                ecrire(p, xUnite(kOrigineArbre - 20, echelle_), static_cast<int>(y + echelle_.g / 2 + 5),
                       fromCp1252(forme));
                Form35->ajouterForme(fromCp1252(forme));
            }
    }
    dendro2_->update();
    // A right click beside the branches closes the concordance without opening the choice of
    // forms.
    if (touches.empty()) {
        Form24->close();
        return;
    }
    // The default function runs the dialog modally. When it returns after "&Ok",
    // ConcordanceFormeCAH has already filled and shown Form24; what follows brings that window to
    // the front.
    montrerChoixFormes(*Form35);
    if (!Form35->annule()) {
        if (!Form24->isVisible()) centreOnScreen(Form24);
        Form24->show();
        Form24->raise();
    }
}

void TcahForm1::survolArbre(int X, int Y) {
    // arbre_ and nonCalculee_ are tested first, so the positions of an earlier tree are not
    // searched while a message is on show.
    const bool branche = arbre_ && !nonCalculee_ &&
                         !noeudsTouches(disposition_.positions, X, Y, echelle_, 3, false).empty();
    setCursor(branche ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// One notch changes the leaf spacing by 5: from 20, a turn down asks for 15 and a turn up for 25.
// The request is not lowered once it is at 5, nor raised once it is at 25.
void TcahForm1::molette(int pas) {
    if (pas < 0 && ecartDemande_ > 5) ecartDemande_ = echelle_.g - 5;
    if (pas > 0 && ecartDemande_ < 25) ecartDemande_ = echelle_.g + 5;
    // The wheel changes the spacing alone; the zoom buttons also choose a scale.
    echelleDemandee_ = 3.5f;
    zoomDemande_ = true;
    effacerVisible();
    recalculerPositions_ = true;
    DessinerArbreCAH();
}

void TcahForm1::wheelEvent(QWheelEvent* event) {
    const int d = event->angleDelta().y();
    if (d != 0) molette(d > 0 ? 1 : -1);
    // Accepting keeps the turn from going on to a parent. Turns over the scroll box come through
    // FiltreMolette instead.
    event->accept();
}

// --------------------------------------------------------- concordance

void TcahForm1::ConcordanceFormeCAH(const QStringList& formes, bool et) {
    if (!::resultatsAJour(this)) return;
    const auto& t = traitement();
    if (!t) return;
    const auto dico = LireFormesCompletes(t->dossierAnalyse + std::string(noms::kDictionnaire), {});
    // Without the dictionary no form can be looked up: the reason is shown and this window closes
    // as well.
    if (!dico) {
        if (!signalerFichierIllisible(this, t->dossierAnalyse + std::string(noms::kDictionnaire)))
            dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                              u8("Le dictionnaire des formes est introuvable : ") + u8(t->dossierAnalyse) +
                                  u8(std::string(noms::kDictionnaire)),
                              QMessageBox::Ok, QMessageBox::Ok);
        close();
        return;
    }
    const Cl* classe = t->classes ? t->classes->classe(classeCourante_) : nullptr;
    // A form that the listing cut to 12 characters stands for the class's
    // forms that begin with it: one group for all of them.
    GroupesFormes groupes;
    for (const QString& ligne : formes) {
        // The line carries the leading blank and the padding added by ajouterForme, so " eau"
        // followed by 15 blanks becomes "eau". It is turned back into Windows-1252, the encoding
        // of the result files.
        const std::string forme(trimBlanks(cp1252::from_utf8(ligne.toStdString())));
        const GroupesFormes g = GroupesConcordance(*dico, formesConcordance(classe, forme));
        // The groups found for one line are joined into one, in order and without repeats: {aimer,
        // aime} and {aime, aimable} give aimer, aime, aimable. Left apart, they would count as
        // separate terms of the "ET" / "OU" link.
        std::vector<std::string> groupe;
        for (const auto& sous : g)
            for (const std::string& f : sous)
                if (std::find(groupe.begin(), groupe.end(), f) == groupe.end()) groupe.push_back(f);
        groupes.push_back(std::move(groupe));
    }
    Form36->commencer(u8(t->totalUce));
    SelectionConcordance selection;
    // Without a corpus the selection stays empty, and the text is built from that empty selection.
    if (t->corpus)
        selection = SelectionnerUce(*t->corpus,
                                    RequeteConcordance{groupes, et ? Liaison::Et : Liaison::Ou, classeCourante_},
                                    Form36->suivi());
    remplirTexteStyle(Form24->texte(), 10, ConcordanceEnLignes(selection, groupes),
                      {session().progression, u8(" Recherche concordance"), {}});
    if (!Form24->isVisible()) centreOnScreen(Form24);
    // Shown while Form35 is still open, since this function runs inside its "&Ok".
    Form24->show();
    Form36->close();
}

// ------------------------------------------------------- hidden commands

void TcahForm1::Affichage1Click() {
    // Worked out each time the menu opens, with the same limits of 5 and 25 as the wheel.
    Taillerelle1->setEnabled(echelle_.g < 25);
    Zoomarrire1->setEnabled(echelle_.g > 5);
}

// Stores the request and lays the tree out again; DessinerArbreCAH reads the three values through
// echelleCAH. Without the flag the picture would keep its old size and positions.
void TcahForm1::zoom(double ecart, float echelle) {
    zoomDemande_ = true;
    ecartDemande_ = ecart;
    echelleDemandee_ = echelle;
    effacerVisible();
    recalculerPositions_ = true;
    DessinerArbreCAH();
}

void TcahForm1::Taillerelle1Click() {
    zoomDemande_ = false;
    effacerVisible();
    recalculerPositions_ = true;
    DessinerArbreCAH();
}

void TcahForm1::Zoomarrire1Click() { zoom(echelle_.g - 5, 3.5f); }
// The five buttons raise the scale with the spacing: 2.3 at 5, then 0.3 more for each step of 5,
// up to 3.5 at 25.
void TcahForm1::BitBtn1Click() { zoom(5, 2.3f); }
void TcahForm1::BitBtn4Click() { zoom(10, 2.6f); }
void TcahForm1::BitBtn2Click() { zoom(15, 2.9f); }
void TcahForm1::BitBtn5Click() { zoom(20, 3.2f); }
void TcahForm1::BitBtn3Click() { zoom(25, 3.5f); }

void TcahForm1::choisirClasse(int classe) {
    // The class buttons stay within the classes of the treatment.
    const int n = traitement() ? traitement()->nombreClasses : 0;
    if (n < 1) return;
    // With 7 classes a request for 8 gives 7 and a request for 0 gives 1, so the two buttons
    // cannot leave the range.
    classeCourante_ = std::clamp(classe, 1, n);
    // This does not come back through ComboBox1Change: `activated` is sent for a choice by the
    // user, not for one made in code.
    if (classeCourante_ - 1 < ComboBox1->count()) ComboBox1->setCurrentIndex(classeCourante_ - 1);
    Button1->setEnabled(classeCourante_ > 1 && !Button1->isHidden());
    Button2->setEnabled(classeCourante_ < n && !Button2->isHidden());
    recalculerPositions_ = true;
    LireCAHClasse();
    DessinerArbreCAH();
}

void TcahForm1::Button1Click() { choisirClasse(classeCourante_ - 1); }
void TcahForm1::Button2Click() { choisirClasse(classeCourante_ + 1); }
void TcahForm1::ComboBox1Change(int index) { choisirClasse(index + 1); }

void TcahForm1::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    // Saves the pixels as they stand, including forms still written in red by a right click.
    enregistrerImageSous(this, traitement().get(), dendro2_->image());
}

void TcahForm1::Sauver1Click() { Enregistrersous1Click(); }

void TcahForm1::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    QPrinter imprimante(QPrinter::HighResolution);
    if (!demanderImpression || !demanderImpression(imprimante)) return;
    // Tested after the dialog: for a class without tree the user may accept and still get no page.
    if (!arbre_ || !listing_ || !listing_->calculee(classeCourante_)) return;
    QPainter p;
    // begin() is called apart from the constructor so that a printer that cannot start is reported
    // to the user.
    if (!p.begin(&imprimante)) {
        signalerImpressionImpossible(this);
        return;
    }
    zoomDemande_ = false;
    // The printable area in the printer's own pixels, from which pageCAH derives the scales and
    // margins.
    const QSize page = imprimante.pageLayout().paintRectPixels(imprimante.resolution()).size();
    // The same seed as on the screen, so the print starts from the same series of colours.
    generateur_.seed(kGraineCouleurs);
    // The painter stays active on the printer from one page to the next; newPage() only changes
    // the sheet under it.
    ImprimerArbreCAH(p, page, windowTitle(), *arbre_, disposition_, xRegle(), classeDessin(), hasard,
                     [&imprimante] { imprimante.newPage(); });
    p.end();
}

void TcahForm1::Exporter1Click() { exporterImage(this, dendro2_->image()); }

Tcahdendroepais* TcahForm1::dernierDendrogramme() const { return proportionnel_.data(); }

void TcahForm1::Quitter1Click() { close(); }
void TcahForm1::Fermer1Click() { close(); }

void TcahForm1::dendro_proportClick() {
    // The tree of the class last read; nothing while there is none.
    if (!arbre_) return;
    cahbarre_->show();
    cahbarre_->barre()->setValue(0);
    positionsProgression_ = {0};
    // Each call builds another window owned by this one, and proportionnel_ points to the latest.
    proportionnel_ = new Tcahdendroepais(*arbre_, this);
    // The builder's steps, as it went through them.
    for (int p : proportionnel_->graphe().progression) {
        // The tree is already built at this point, and the bar replays the steps it recorded. A
        // step of 120 is passed on as 100, and the value the bar really took is what gets stored.
        cahbarre_->barre()->setValue(std::min(p, 100));
        positionsProgression_.push_back(cahbarre_->barre()->value());
    }
    cahbarre_->close();
    proportionnel_->setWindowFlag(Qt::Window);
    proportionnel_->show();
}

void TcahForm1::Envoyerverslarchivegraphique1Click() {
    if (!::resultatsAJour(this)) return;
    const auto& t = traitement();
    if (!t) return;
    // The archive code calls the function back with its document, and the picture is added as it
    // is at that moment.
    ecrireArchiveGraphique(this, t->dossierAnalyse,
                           [this](archive::Document& doc) { return ajouterImage(doc, dendro2_->image()); });
}

// Makes the window available to the session under Commande::CAH. Nothing is built here: the
// function stored creates a new window each time it is called, with the session and request it is
// given then.
void enregistrerVueCAH(Session& session) {
    session.fabriques[Commande::CAH] = [](Session& s, const DemandeVue& d) -> TVue* { return new TcahForm1(s, d); };
}
