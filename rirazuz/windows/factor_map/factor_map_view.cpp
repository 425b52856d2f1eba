/*
 * Runs the window of the factor map. FormShow reads the model, fills the list and the tables,
 * builds the maps and sends them through a first refresh. After that a change of filter, size,
 * axes or zoom ends in ActualiserCarte, which places the maps, then filters the forms, then
 * computes their positions: each step uses the result of the one before. RedessinerClick is the
 * same refresh with the zoom dropped first. The maps, tables, envelopes and scales are arrays of
 * three indexed by the same k, and they share one model, one choice of axes, one zoom and one set
 * of labels.
 */
#include "factor_map_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "factor_map_windows.h"

#include "rirazuz/windows/output/archive_entry.h"
#include "widgets/dialog_service.h"
#include "factor_map_dialogs.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"
#include "rirazuz/windows/output/print_dialog.h"
#include "widgets/print_dialog.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QTimer>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QWindow>

#include <optional>

using namespace rirazuz::carte;

namespace {

// The height of the tab bar is also handed to placerCarte, which works out the place of a map from
// it.
constexpr int kHauteurOnglet = 18;
// The left column: 220 pixels of controls with 5 on each side. PlacerCarte adds it to the width of
// the map to get the width of the window, and the tab bar starts at its right edge.
constexpr int kLargeurColonne = 230;

// Splits a packed colour, red in the high byte and blue in the low one: 0xFF8000 gives red 255,
// green 128, blue 0.
QColor qcouleurVue(Couleur c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The columns of the list of forms: form, class, khi2, count (the fifth,
// hidden, the point's number); each sort button stands over its column.
constexpr int kLargeursListe[5] = {90, 38, 46, 28, 0};
// The forms' column gives its room to the columns of figures, but never below this width.
constexpr int kLargeurFormeMin = 40;

// Makes one box of the caption strip. It is read-only and takes no focus, so a click on it leaves
// the keyboard where it was.
QLineEdit* boiteLegende(QWidget* parent, const char* nom, const QString& texte, int largeur) {
    auto* e = new QLineEdit(texte, parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFocusPolicy(Qt::NoFocus);
    e->resize(largeur, 16);
    e->setTextMargins(0, 0, 0, 0);
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPixelSize(9);
    e->setFont(f);
    return e;
}

// The Return key of the search box runs the double-click of the list.
class FiltreEntree : public QObject {
public:
    FiltreEntree(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                action_();
                // The key stops here: the search box itself does not see Return.
                return true;
            }
        }
        // Every other event goes on to the search box, so typing works as usual.
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

// ---------------------------------------------------------------- building

TAfc::TAfc(Session& session, const DemandeVue& demande, QWidget* parent) : TVue(session, demande, parent) {
    // The controls, menus and dialogs are made here, while the data is read later, in FormShow.
    // Until then the maps do not exist, which is why several methods test cartes_ or tri_ before
    // using them.
    setObjectName(QStringLiteral("Afc"));
    setWindowTitle(u8("Analyse factorielle des correspondances - ") + session.legende);
    construireControles();
    construireMenus();
    // The dialogs and the legend window are children of the view, so Qt destroys them with it.
    Filtreformes = new TFiltreformes(this);
    Filtrekhi2eff = new TFiltrekhi2eff(this);
    Filtreclasse = new TFiltreclasse(this);
    Pointsup = new TPointsup(this);
    Form32 = new TForm32(this);
    choixsymboles = new Tchoixsymboles(this);
    FLeg = new TFLeg(this);
    // The item "&Légende" follows the window: closed by its close box, it is
    // unticked, and the next click shows it again.
    connect(FLeg, &TFLeg::fermee, this, [this] { Lgende1->setChecked(false); });
    Form33 = new TForm33(this);
    // The three filters need no arguments: ActualiserCarte reads their boxes again through
    // AppliquerFiltres. The zoom in force is kept.
    Filtreformes->valider = [this] { ActualiserCarte(); };
    Filtrekhi2eff->valider = [this] { ActualiserCarte(); };
    Filtreclasse->valider = [this] { ActualiserCarte(); };
    Pointsup->valider = [this](const auto& choix) { appliquerPointsSuperposes(choix); };
    // Form32 gets the addresses of the view's own vectors. lireDonnees later resizes them in place
    // with assign, so these pointers stay good.
    Form32->montrerCentre = &montrerCentre_;
    Form32->montrerEnveloppe = &montrerEnveloppe_;
    Form32->montrerFormes = &montrerFormes_;
    Form32->valider = [this] {
        // The flags go by class number, entry 0 being the forms of no class, while the centres
        // start at 0: the flag of class 3 goes to centres[2]. Both sizes are tested, so an empty
        // model changes nothing.
        for (std::size_t c = 1; c < montrerCentre_.size() && c - 1 < modele_.centres.size(); ++c)
            modele_.centres[c - 1].visible = montrerCentre_[c];
        RedessinerClick();
    };
    choixsymboles->valider = [this] { appliquerSymboles(); };
}

TAfc::~TAfc() = default;

void TAfc::construireControles() {
    fond_ = new QWidget(this);
    fond_->setObjectName(QStringLiteral("fond"));
    fondUni(fond_, kCouleurMenu);
    setCentralWidget(fond_);

    Onglets = new QWidget(fond_);
    Onglets->setObjectName(QStringLiteral("Onglets"));
    Ongs = new QTabBar(Onglets);
    Ongs->setObjectName(QStringLiteral("Ongs"));
    Ongs->addTab(u8("Coordonnées"));
    Ongs->setFont(policeVue(11));
    Ongs->setGeometry(kLargeurColonne, 0, 120, kHauteurOnglet);
    // Connected after addTab on purpose of order: the first tab added to a bar becomes current and
    // emits this signal, and OngletsChange would then write to Edit4, which is made further down.
    connect(Ongs, &QTabBar::currentChanged, this, [this](int) { OngletsChange(); });

    Edit3 = new QLineEdit(fond_);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(5, 22, 220, 20);
    Edit3->setFont(policeVue(11));
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    // The filter is a child of the search box and goes with it. Return then acts on the cell that
    // Edit3Change has just selected.
    Edit3->installEventFilter(new FiltreEntree(Edit3, [this] { formesClick(); }));

    auto boutonTri = [this](const char* nom, const char* texte, int x, int w) {
        auto* b = new QPushButton(u8(texte), fond_);
        b->setObjectName(QString::fromLatin1(nom));
        b->setGeometry(x, 44, w, 20);
        b->setFont(policeVue(10));
        // The sort arrow is the button's icon; a right-to-left layout puts it after the text.
        b->setLayoutDirection(Qt::RightToLeft);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The four buttons join edge to edge from 5 to 225, the span of the list: 5 + 96 = 101, 101 +
    // 35 = 136, 136 + 46 = 182, 182 + 43 = 225. ajusterColonnesListe moves them again when the
    // columns widen.
    triforme = boutonTri("triforme", "Forme     ", 5, 96);
    triclasse = boutonTri("triclasse", "Cl.", 101, 35);
    trikhi2 = boutonTri("trikhi2", "Khi2", 136, 46);
    trieffectif = boutonTri("trieffectif", "Eff.", 182, 43);
    connect(triforme, &QPushButton::clicked, this, &TAfc::triformeClick);
    connect(triclasse, &QPushButton::clicked, this, &TAfc::triclasseClick);
    connect(trikhi2, &QPushButton::clicked, this, &TAfc::trikhi2Click);
    connect(trieffectif, &QPushButton::clicked, this, &TAfc::trieffectifClick);

    formes = new QTableWidget(fond_);
    formes->setObjectName(QStringLiteral("formes"));
    formes->setColumnCount(5);
    formes->setHorizontalHeaderLabels(
        {u8(" Formes réduites"), u8(" Classe"), u8(" Khi2"), u8(" Eff."), QString()});
    formes->verticalHeader()->hide();
    formes->verticalHeader()->setDefaultSectionSize(18);
    formes->horizontalHeader()->setFixedHeight(18);
    formes->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    formes->setFont(policeVue(11));
    formes->horizontalHeader()->setFont(policeVue(9));
    // The class column holds its head " Classe" whole; the counts, of a
    // few digits, give it the room.
    for (int c = 0; c < 5; ++c) formes->setColumnWidth(c, kLargeursListe[c]);
    // The hidden column ties a row to its point: formesClick reads the number there, so the rows
    // may stand in any order.
    formes->setColumnHidden(4, true);
    formes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    formes->setSelectionMode(QAbstractItemView::SingleSelection);
    formes->setSelectionBehavior(QAbstractItemView::SelectItems);
    formes->setGeometry(5, 66, 220, 266);
    connect(formes, &QTableWidget::cellDoubleClicked, this, [this](int, int) { formesClick(); });

    // Axis panel: the factor of each axis, the inertia or eigenvalues.
    Panel1 = new QFrame(fond_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(5, 337, 220, 120);
    auto* titre = new QLabel(u8("Choix des facteurs par axes"), Panel1);
    titre->setFont(policeVue(11, true));
    titre->setGeometry(6, 3, 208, 16);
    // Two groups are needed because the twelve radio buttons have the same parent: without them Qt
    // would allow one checked button in the whole panel instead of one per axis. The ids are
    // factor numbers, from 1.
    auto* groupe1 = new QButtonGroup(Panel1);
    groupe1->setObjectName(QStringLiteral("cbaxe1"));
    auto* groupe2 = new QButtonGroup(Panel1);
    groupe2->setObjectName(QStringLiteral("cbaxe2"));
    auto* lh = new QLabel(u8("Horiz."), Panel1);
    lh->setGeometry(6, 42, 50, 18);
    auto* lv = new QLabel(u8("Vert."), Panel1);
    lv->setGeometry(6, 64, 50, 18);
    for (QLabel* x : {lh, lv}) x->setFont(policeVue(11));
    for (int i = 0; i < 6; ++i) {
        l[i] = new QLabel(QString::number(i + 1), Panel1);
        l[i]->setObjectName(QStringLiteral("l%1").arg(i + 1));
        l[i]->setGeometry(62 + 25 * i, 22, 20, 18);
        l[i]->setAlignment(Qt::AlignCenter);
        l[i]->setFont(policeVue(11, true));
        a1[i] = new QRadioButton(Panel1);
        a1[i]->setObjectName(QStringLiteral("a1%1").arg(i + 1));
        a1[i]->setGeometry(64 + 25 * i, 42, 18, 18);
        a2[i] = new QRadioButton(Panel1);
        a2[i]->setObjectName(QStringLiteral("a2%1").arg(i + 1));
        a2[i]->setGeometry(64 + 25 * i, 64, 18, 18);
        groupe1->addButton(a1[i], i + 1);
        groupe2->addButton(a2[i], i + 1);
        // The handlers take the factor number from 1, as it is shown, while axes_ holds it from 0.
        connect(a1[i], &QRadioButton::clicked, this, [this, i] { a11Click(i + 1); });
        connect(a2[i], &QRadioButton::clicked, this, [this, i] { a21Click(i + 1); });
    }
    // Makes a one-row grid whose cells fall under the radio buttons: cells of 25 pixels from x =
    // 62, the same start and step as the numbers above them. RemplirChoixAxes gives it one column
    // per axis.
    auto grilleAxes = [this](const char* nom) {
        auto* g = new QTableWidget(1, 0, Panel1);
        g->setObjectName(QString::fromLatin1(nom));
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->horizontalHeader()->setDefaultSectionSize(25);
        g->verticalHeader()->setDefaultSectionSize(18);
        g->setGeometry(62, 90, 151, 19);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setFont(policeVue(10));
        g->setTextElideMode(Qt::ElideNone);
        g->setFrameShape(QFrame::NoFrame);
        g->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #c0c0c0; } QTableWidget::item { padding: 0px; }"));
        QPalette p = g->palette();
        // The grid is disabled so that its cells can't be selected; without this colour its
        // figures would be drawn in the grey of disabled text.
        p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        g->setPalette(p);
        g->setEnabled(false);
        return g;
    };
    Gin = grilleAxes("Gin");
    Gvp = grilleAxes("Gvp");
    // Gin and Gvp have the same place, as do Lin and Lvp. One pair is shown at a time, and
    // LinClick and LvpClick swap them.
    Gvp->hide();
    Lin = new QLabel(u8("Inertie %"), Panel1);
    Lin->setObjectName(QStringLiteral("Lin"));
    Lvp = new QLabel(u8("Val prop"), Panel1);
    Lvp->setObjectName(QStringLiteral("Lvp"));
    for (QLabel* x : {Lin, Lvp}) {
        x->setGeometry(6, 91, 54, 18);
        x->setFont(policeVue(10));
        x->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the view watches the two labels and catches the release
        // of the mouse in its eventFilter.
        x->installEventFilter(this);
    }
    Lvp->hide();
    Redessiner = new QPushButton(u8("Ok"), Panel1);
    Redessiner->setObjectName(QStringLiteral("Redessiner"));
    Redessiner->hide();
    connect(Redessiner, &QPushButton::clicked, this, &TAfc::RedessinerClick);

    // The reduced layout's title and its two buttons, which the view keeps
    // hidden.
    Panel14 = new QLabel(u8("Analyse factorielle des correspondances"), fond_);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    Panel14->setAlignment(Qt::AlignCenter);
    Panel14->setFont(policeVue(12, true));
    Panel14->setFixedHeight(22);
    Panel14->hide();
    Button1 = new QPushButton(u8("Réduire"), fond_);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TAfc::Button1Click);
    Button2 = new QPushButton(u8("Retour"), fond_);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TAfc::Button2Click);

    // Legend panel.
    Pleg = new QFrame(fond_);
    Pleg->setObjectName(QStringLiteral("Pleg"));
    Pleg->setGeometry(5, 462, 220, 90);
    auto* boite = new QGroupBox(u8("Légende"), Pleg);
    boite->setFont(policeVue(11, true));
    boite->setGeometry(0, 0, 220, 90);
    legfixe = new QLabel(boite);
    legfixe->setObjectName(QStringLiteral("legfixe"));
    legfixe->setGeometry(6, 22, 81, 57);
    Sleg = new QScrollArea(boite);
    Sleg->setObjectName(QStringLiteral("Sleg"));
    Sleg->setGeometry(100, 22, 112, 60);
    Sleg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Sleg->setFrameShape(QFrame::NoFrame);
    leg = new QLabel;
    leg->setObjectName(QStringLiteral("leg"));
    // The scroll area takes ownership of the label, which was made without a parent for that.
    Sleg->setWidget(leg);

    // Caption strip: kind of map, axes and mouse readings.
    Edit4 = boiteLegende(fond_, "Edit4", u8("Coordonnées"), 60);
    Edit5 = boiteLegende(fond_, "Edit5", u8("Axe 1"), 29);
    Edit1 = boiteLegende(fond_, "Edit1", QString(), 29);
    Edit6 = boiteLegende(fond_, "Edit6", u8("Axe 2"), 29);
    Edit2 = boiteLegende(fond_, "Edit2", QString(), 29);
    // The mouse readings stay hidden until RemplirChoixAxes runs, that is, until a model has been
    // read.
    for (QLineEdit* e : {Edit1, Edit2}) e->hide();

    const char* nomsGrilles[3] = {"Grillecoord", "Grillecorre", "Grillecontr"};
    for (int k = 0; k < 3; ++k) {
        auto* g = new QTableWidget(Onglets);
        g->setObjectName(QString::fromLatin1(nomsGrilles[k]));
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(20);
        g->horizontalHeader()->setDefaultSectionSize(100);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setFont(policeVue(11));
        g->hide();
        // A click on a cell sorts the whole table k by the column of that cell.
        connect(g, &QTableWidget::cellClicked, this, [this, k](int, int c) { TrierTableau(k, c); });
        grilles_[k] = g;
    }
}

void TAfc::construireMenus() {
    QMenuBar* barre = menuBar();
    barre->setFont(policeVue(12));
    QMenu* fichier = barre->addMenu(u8("&Fichier"));
    connect(fichier->addAction(u8("Enregistrer &sous...")), &QAction::triggered, this,
            &TAfc::Enregistrersous1Click);
    connect(fichier->addAction(u8("&Exporter vers l'archive graphique")), &QAction::triggered, this,
            &TAfc::Exporterverslarchivegraphique1Click);
    connect(fichier->addAction(u8("&Imprimer")), &QAction::triggered, this, &TAfc::Imprimer1Click);
    fichier->addSeparator();
    connect(fichier->addAction(u8("E&xporter les tableaux")), &QAction::triggered, this,
            &TAfc::Exporterlestableaux1Click);
    fichier->addSeparator();
    QAction* fermer = fichier->addAction(u8("&Fermer"));
    fermer->setObjectName(QStringLiteral("Quitter1"));
    connect(fermer, &QAction::triggered, this, &QWidget::close);

    QMenu* affichage = barre->addMenu(u8("&Affichage"));
    Tableaux1 = affichage->addAction(u8("&Tableaux"));
    Tableaux1->setObjectName(QStringLiteral("Tableaux1"));
    connect(Tableaux1, &QAction::triggered, this, &TAfc::Tableaux1Click);

    // "&Fichier" has the F.
    Filtrage = barre->addMenu(u8("F&iltrage"));
    connect(Filtrage->addAction(u8("&Khi2/effectif")), &QAction::triggered, this, &TAfc::Khi21Click);
    connect(Filtrage->addAction(u8("&Formes")), &QAction::triggered, this, &TAfc::Formes1Click);
    connect(Filtrage->addAction(u8("&Classes")), &QAction::triggered, this, &TAfc::Classes1Click);

    Options = barre->addMenu(u8("&Options"));
    connect(Options->addAction(u8("&Visualiser toutes les formes")), &QAction::triggered, this,
            &TAfc::Visualisertouteslesformes1Click);
    Options->addSeparator();
    connect(Options->addAction(u8("Choix des &symboles")), &QAction::triggered, this,
            &TAfc::Choixdessymboles1Click);
    connect(Options->addAction(u8("Présentation des &classes")), &QAction::triggered, this,
            &TAfc::Paramtragedesclasses1Click);
    QMenu* fondMenu = Options->addMenu(u8("&Fond"));
    Noir1 = fondMenu->addAction(u8("&Noir"));
    Blanc1 = fondMenu->addAction(u8("&Blanc"));
    // The two items are in no exclusive group. changerFond sets both ticks itself, also when the
    // chosen background is the one in force.
    for (QAction* a : {Noir1, Blanc1}) a->setCheckable(true);
    Noir1->setObjectName(QStringLiteral("Noir1"));
    Blanc1->setObjectName(QStringLiteral("Blanc1"));
    connect(Noir1, &QAction::triggered, this, &TAfc::Noir1Click);
    connect(Blanc1, &QAction::triggered, this, &TAfc::Blanc1Click);
    Options->addSeparator();
    Lgende1 = Options->addAction(u8("&Légende"));
    Lgende1->setObjectName(QStringLiteral("Lgende1"));
    Lgende1->setCheckable(true);
    // setChecked does not emit triggered, so ticking the item from code here or in FormShow does
    // not run Lgende1Click.
    Lgende1->setChecked(true);
    connect(Lgende1, &QAction::triggered, this, &TAfc::Lgende1Click);
}

// ---------------------------------------------------------------- opening

void TAfc::FormShow() {
    // Without a treatment the view opens with no class and no map. The number of classes goes into
    // the model before the reading, because lireDonnees and the legend take it from there.
    const int nbClasses = traitement() ? traitement()->nombreClasses : 0;
    modele_.nbClasses = nbClasses;
    Filtreclasse->nbClasses = nbClasses;
    Filtreclasse->RemplirFiltreClasses();
    // Nothing has been read on the first opening, so this sets the colours and draws the legend
    // without refreshing any map.
    changerFond(true);
    Filtreformes->analyses->setChecked(true);
    Filtreformes->etoiles->setChecked(true);
    Filtreformes->supplementaires->setChecked(false);

    if (lireDonnees()) {
        // The sorter works on the model, so it is made once the model is loaded. While it is null,
        // sorting, searching and filtering return at once.
        tri_ = std::make_unique<TriFormes>(modele_);
        RemplirTableaux();
        Filtrekhi2eff->nbFormes = static_cast<int>(modele_.points.size());
        // The threshold starts at the number of forms, both in the box and in the accepted value
        // that AppliquerFiltres uses.
        Filtrekhi2eff->seuil->setText(QString::number(Filtrekhi2eff->nbFormes));
        Filtrekhi2eff->seuilValide = Filtrekhi2eff->nbFormes;
        ConstruireCartes();
        OngletsChange();
        executerTri(Tri::Classe);
        executerTri(Tri::Forme);
    } else {
        // No map: the boxes that caption it would stand alone in a corner.
        for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5, Edit6}) e->hide();
    }
    // The symbols are set even when no map could be read, since the legend drawn just after looks
    // up the symbol of each class here. Entry 0 holds no symbol but the number of classes.
    choixsymboles->nbClasses = nbClasses;
    choixsymboles->symbolesClasses = symbolesInitiaux(nbClasses);
    choixsymboles->symbolesClasses[0] = nbClasses;
    Form32->nbClasses = nbClasses;
    DessinerLegende();
    // An axis the analysis does not have loses its two buttons and its number turns grey: with 4
    // axes, factors 5 and 6 can't be chosen.
    for (int k = 0; k < 6; ++k) {
        const bool present = k < modele_.nbAxes;
        a1[k]->setVisible(present);
        a2[k]->setVisible(present);
        couleurTexte(l[k], present ? QColor(Qt::black) : QColor(192, 192, 192));
    }
    if (lu_) RedessinerClick();
    Lgende1->setChecked(true);
    // The legend goes on screen once the view is there: put on screen
    // before the window system has taken the view in, it would be taken
    // for a window of its own, which the first click on the view covers.
    QWindow* vue = windowHandle();
    if (vue && !vue->isExposed()) {
        // The legend is put off: the view watches its own native window, and eventFilter shows the
        // legend at the first exposure.
        legendeAttendVue_ = true;
        vue->installEventFilter(this);
    } else {
        montrerFenetreLegende(true);
    }
}

// The dialogs are shown not modally and may still be open when the view closes, so they are put
// away with it.
void TAfc::FormClose() {
    for (QDialog* d : std::initializer_list<QDialog*>{Filtreformes, Filtrekhi2eff, Filtreclasse, Pointsup, Form32,
                                                     choixsymboles})
        d->close();
    FLeg->hide();
}

bool TAfc::lireDonnees() {
    if (!traitement()) return false;
    // Kept apart because the failure paths replace the whole model by an empty one. The number is
    // put back each time, as the legend and the class dialogs need it without a map too.
    const int nbClasses = modele_.nbClasses;
    std::string erreur;
    // The progress step for the khi2 begins when the loader calls the function it is given, not
    // before. The reset after the load ends it, so it is over before any message is shown.
    std::optional<EtapeEnCours> khi2;
    const Lecture lecture = chargerModele(*traitement(), modele_, &erreur, [this, &khi2] {
        khi2.emplace(session().progression, u8(" Chargement des khi2"));
    });
    khi2.reset();
    switch (lecture) {
        case Lecture::Ok:
            break;
        case Lecture::ListingIllisible:
            // The general message is shown when signalerFichierIllisible returns false, so a file
            // it has dealt with itself brings no second message.
            if (!signalerFichierIllisible(this, traitement()->fichierResultat(rirazuz::noms::kAfc)))
                dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier"),
                                  u8("Erreur à l'ouverture du fichier d'Afc"), QMessageBox::Ok, QMessageBox::Ok);
            modele_ = ModeleCarte{};
            modele_.nbClasses = nbClasses;
            return false;
        case Lecture::Endommage:
            // The view opens empty, as without a listing.
            messageFichierEndommage(this, texteAfcEndommage(erreur),
                                    traitement()->fichierResultat(rirazuz::noms::kAfc));
            modele_ = ModeleCarte{};
            modele_.nbClasses = nbClasses;
            return false;
        case Lecture::ProfilIllisible:
            // The map needs the khi2 of the forms: the view closes, and says
            // why rather than vanish.
            messageFichierEndommage(this,
                                    u8("Le fichier des profils des classes ne peut pas être lu : la carte ne peut "
                                       "pas être ouverte."),
                                    traitement()->fichierProfils);
            modele_ = ModeleCarte{};
            modele_.nbClasses = nbClasses;
            // Queued, so that the view closes from the event loop once FormShow has finished, and
            // not in the middle of its own opening.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return false;
    }
    modele_.nbClasses = nbClasses;
    CreerCentresClasses(modele_);
    // One entry more than there are classes: entry 0 is for the forms of no class, entry c for
    // class c. Everything is shown at first.
    montrerCentre_.assign(nbClasses + 1, true);
    montrerEnveloppe_.assign(nbClasses + 1, true);
    montrerFormes_.assign(nbClasses + 1, true);
    // Set last and on success alone. FormShow and changerFond test it before they refresh the
    // maps.
    lu_ = true;
    return true;
}

void TAfc::RemplirTableaux() {
    // Black and the initial symbols, to agree with FormShow: it has just chosen the black
    // background and has not yet given the dialog of symbols its values.
    fixerCouleursSymboles(modele_, kNoir, symbolesInitiaux(modele_.nbClasses));
    for (int k = 0; k < 3; ++k) {
        tableaux_[k] = tableauCarte(modele_, static_cast<Carte>(k));
        remplirGrille(k);
    }
    std::vector<int> ordre(modele_.points.size());
    // The first list shows the points in the order of the model; the sorts replace it later.
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = static_cast<int>(i);
    ecrireListe(ordre);
}

void TAfc::remplirGrille(int k) {
    QTableWidget* g = grilles_[k];
    const auto& t = tableaux_[k];
    g->clear();
    g->setRowCount(t.empty() ? 0 : static_cast<int>(t.size()) - 1);
    g->setColumnCount(t.empty() ? 0 : static_cast<int>(t[0].size()));
    if (t.empty()) return;
    QStringList tetes;
    for (const auto& c : t[0]) tetes << fromCp1252(c);
    g->setHorizontalHeaderLabels(tetes);
    g->setColumnWidth(0, 136);
    for (std::size_t r = 1; r < t.size(); ++r)
        for (std::size_t c = 0; c < t[r].size(); ++c)
            g->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(fromCp1252(t[r][c])));
    // The other columns at least as wide as their heads (" Coordonnée axe 1",
    // " Effectif classe 7") and their figures, so that nothing is cut.
    const QFontMetrics mesure = g->horizontalHeader()->fontMetrics();
    for (int c = 1; c < tetes.size(); ++c) {
        // The fit to the contents may narrow a column, so the width wanted is worked out first and
        // put back if it is larger. A head of 100 pixels asks for 116: figures of 60 leave the
        // column at 116, figures of 140 widen it.
        const int largeur = std::max(g->columnWidth(c), mesure.horizontalAdvance(tetes[c]) + 16);
        g->resizeColumnToContents(c);
        g->setColumnWidth(c, std::max(largeur, g->columnWidth(c)));
    }
}

// Builds the three maps as children of Onglets and gives them the view's mouse handlers. They stay
// hidden here: OngletsChange and ActualiserCarte show the one of the current tab.
void TAfc::ConstruireCartes() {
    RemplirChoixAxes();
    const char* noms[3] = {"Graphcoord", "Graphcorre", "Graphcontr"};
    for (int k = 0; k < 3; ++k) {
        auto* m = new TGraphique(Onglets);
        m->setObjectName(QString::fromLatin1(noms[k]));
        m->appui = [this](TGraphique* g, QMouseEvent* e) { appui(g, e); };
        m->relache = [this](TGraphique* g, QMouseEvent* e) { relache(g, e); };
        m->deplacement = [this](TGraphique* g, QMouseEvent* e) { deplacement(g, e); };
        m->dessin.modele = &modele_;
        m->dessin.carte = static_cast<Carte>(k);
        // Makes the lines from the points to their labels again from where the labels stand at
        // that moment. The old lines are cleared first, as preparerLignes adds to the list.
        m->preparer = [this, k](DessinCarte& d) {
            d.lignes.clear();
            preparerLignes(d, k);
        };
        m->hide();
        cartes_[k] = m;
    }
    // One frame serves the three maps: appui moves it to the map of the current tab before each
    // drag.
    cadre_ = new QRubberBand(QRubberBand::Rectangle, cartes_[0]);
    for (TGraphique* m : cartes_) PlacerCarte(m, false);
}

void TAfc::RemplirChoixAxes() {
    Edit1->show();
    Edit2->show();
    const int n = modele_.nbAxes;
    Gin->setColumnCount(n);
    Gvp->setColumnCount(n);
    for (int i = 0; i < n; ++i) {
        // The list of eigenvalues may be shorter than the number of axes; an axis beyond its end
        // shows the values of a default ValeurPropre.
        const ValeurPropre vp = i < static_cast<int>(modele_.valeursPropres.size()) ? modele_.valeursPropres[i]
                                                                                     : ValeurPropre{};
        auto* valeur = new QTableWidgetItem(u8("  ") + QString::fromStdString(texteDecimal(vp.valeur, 2)));
        auto* inertie = new QTableWidgetItem(u8("  ") + QString::fromStdString(texteDecimal(vp.pourcentage, 0)));
        for (QTableWidgetItem* it : {valeur, inertie}) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Gvp->setItem(0, i, valeur);
        Gin->setItem(0, i, inertie);
    }
    // The choice goes back to its default and the buttons to factor 1 across and factor 2 up.
    // setChecked emits no clicked signal, so a11Click and a21Click do not run.
    axes_ = ChoixAxes{};
    a1[0]->setChecked(true);
    a2[1]->setChecked(true);
}

// ---------------------------------------------------------------- layout

int TAfc::onglet() const { return Ongs->currentIndex() < 0 ? 0 : Ongs->currentIndex(); }

void TAfc::moveEvent(QMoveEvent* event) {
    TVue::moveEvent(event);
    // The legend is a window apart, so it is moved by the same step as the view: a view going from
    // (100, 50) to (110, 45) shifts it by (10, -5). It keeps any place the user gave it beside the
    // map.
    if (isVisible() && FLeg && FLeg->isVisible() && !tableauxMontres_)
        FLeg->move(FLeg->pos() + event->pos() - event->oldPos());
}

void TAfc::resizeEvent(QResizeEvent* event) {
    TVue::resizeEvent(event);
    // Sizes given before the view is on screen are ignored; FormShow runs the refresh itself.
    if (!isVisible()) return;
    placerOnglets();
    ActualiserCarte();
}

// Places one map from the state of the zoom and the size of Onglets. placerCarte is also given the
// height the map has now, so the call must come before the new geometry is set.
void TAfc::PlacerCarte(TGraphique* m, bool zoomer) {
    PlaceCarte p = placerCarte(zoom_, zoomer, Onglets->width(), Onglets->height(), kHauteurOnglet, m->height());
    // The reduced layout: the map alone, at the left edge.
    if (modeReduit_ && !zoomer && zoom_.taille == 0) p.gauche = 0;
    m->setGeometry(p.gauche, p.haut, p.largeur, p.hauteur);
    // A map that is not zoomed sets the width of the window: a map of 600 pixels gives 830 with
    // the left column, 602 in the reduced layout. An enlarged map leaves the window as it is.
    if (!zoomer && zoom_.taille == 0) {
        const int largeur = p.largeur + (modeReduit_ ? 2 : kLargeurColonne);
        // This test ends a loop: setFixedWidth causes a resize, whose ActualiserCarte comes back
        // here and finds the width already right.
        if (width() != largeur) {
            setFixedWidth(largeur);
            placerOnglets();
        }
    }
}

void TAfc::placerOnglets() {
    // The reduced layout keeps a title strip above the maps.
    const int titre = modeReduit_ ? Panel14->height() : 0;
    Onglets->setGeometry(0, titre, fond_->width(), fond_->height() - titre);
    Panel14->setGeometry(0, 0, fond_->width(), Panel14->height());
}

// Lays out the window and refreshes the maps for the present filters, axes and zoom. It may run
// before the maps exist; the left column and the caption boxes are then placed all the same.
void TAfc::ActualiserCarte() {
    placerOnglets();
    const int h = fond_->height();
    // The list takes the height the two panels leave, at least 80 pixels. For h = 640 it is 330
    // high and ends at 395, the axis panel runs from 400 to 519 and the legend panel from 524 to
    // 613.
    formes->setGeometry(5, 66, 220, std::max(h - 310, 80));
    Panel1->move(5, formes->geometry().bottom() + 5);
    Pleg->move(5, Panel1->geometry().bottom() + 5);
    Ongs->setGeometry(modeReduit_ ? 10 : kLargeurColonne, 0, 120, kHauteurOnglet);
    const bool zoomer = zoom_.enCours;
    if (cartes_[0]) {
        // The order counts: the positions are computed from the sizes of the maps, and the
        // drawings made with them must find the filters already applied.
        for (TGraphique* m : cartes_) PlacerCarte(m, zoomer);
        AppliquerFiltres();
        PositionnerFormes();
        for (int k = 0; k < 3; ++k) cartes_[k]->setVisible(!tableauxMontres_ && k == onglet());
        for (TGraphique* m : cartes_) m->update();
    }
    const int w = fond_->width();
    const int haut = h - Edit1->height() - 8;
    Edit4->move(w - 200, haut);
    Edit5->move(w - 140, haut);
    Edit1->move(w - 110, haut);
    Edit6->move(w - 80, haut);
    Edit2->move(w - 50, haut);
    // Onglets covers the whole background, so the boxes must be raised to stay visible over the
    // map.
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit1, Edit2}) e->raise();
}

void TAfc::AppliquerFiltres() {
    if (!tri_) return;
    Filtres f;
    f.classes = Filtreclasse->coches();
    f.analyses = Filtreformes->analyses->isChecked();
    f.etoiles = Filtreformes->etoiles->isChecked();
    f.supplementaires = Filtreformes->supplementaires->isChecked();
    f.parKhi2 = Filtrekhi2eff->khi2->isChecked();
    // The accepted threshold and not the text of the box, so a figure still being typed does not
    // slip in through a resize or another refresh.
    f.seuil = Filtrekhi2eff->seuilValide;
    // The filter needs the list sorted by the chosen measure. These sorts also rewrite the list on
    // screen, so a refresh replaces whatever order the user had chosen with the buttons.
    executerTri(Tri::Classe);
    executerTri(f.parKhi2 ? Tri::Khi2 : Tri::Effectif);
    rirazuz::carte::AppliquerFiltres(modele_, f, tri_->liste(f.parKhi2 ? Tri::Khi2 : Tri::Effectif));
    // A form filtered out loses its labels.
    for (PointCarte& p : modele_.points)
        if (!p.visible && p.etiquetee) supprimerEtiquettes(p, false);
}

// Places the points and makes the drawing of each map. Each result feeds the next: the positions
// give the scales, the scales the envelopes, and the envelopes the places of the class centres.
void TAfc::PositionnerFormes() {
    std::array<TailleCarte, 3> tailles;
    for (int k = 0; k < 3; ++k) tailles[k] = {cartes_[k]->width(), cartes_[k]->height()};
    echelles_ = rirazuz::carte::PositionnerFormes(modele_, axes_.horizontal, axes_.vertical, tailles, zoom_.decalageX,
                                                  zoom_.decalageY);
    for (int k = 0; k < 3; ++k) {
        const Carte c = static_cast<Carte>(k);
        // The width of the map in units of the axes: 600 pixels at 200 pixels a unit make 3. A
        // scale of 0 gives 1 instead of a division by zero.
        const double longueur = echelles_[k] > 0 ? tailles[k].largeur / echelles_[k] : 1;
        enveloppes_[k] = enveloppesCarte(modele_, c, axes_.horizontal, axes_.vertical, longueur);
        placerCentres(modele_, c, enveloppes_[k], echelles_[k], tailles[k].largeur, tailles[k].hauteur,
                      zoom_.decalageX, zoom_.decalageY);
        cartes_[k]->dessin = dessinCarte(k);
    }
}

// Gathers what is needed to draw map k, for the screen as for the printer. The model and the
// envelopes are passed by address, so a drawing must not outlive the view and follows later
// changes to them.
DessinCarte TAfc::dessinCarte(int k) const {
    DessinCarte d;
    d.modele = &modele_;
    d.carte = static_cast<Carte>(k);
    if (cartes_[k]) {
        d.largeur = cartes_[k]->width();
        d.hauteur = cartes_[k]->height();
    }
    d.fond = couleurFond_;
    d.h = axes_.horizontal;
    d.v = axes_.vertical;
    d.decalageX = zoom_.decalageX;
    d.decalageY = zoom_.decalageY;
    d.echelle = echelles_[k];
    d.enveloppes = &enveloppes_[k];
    d.montrerCentre = montrerCentre_;
    d.montrerEnveloppe = montrerEnveloppe_;
    d.montrerFormes = montrerFormes_;
    preparerLignes(d, k);
    return d;
}

// Adds one line for each label shown, from its point to the middle of the label. A line takes the
// text colour of its label, or the contrasting colour when that one would vanish into the
// background.
void TAfc::preparerLignes(DessinCarte& d, int k) const {
    const QColor contraste = couleurFond_ == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    auto ligne = [&](const PointCarte& p, const QLabel* e) {
        // A label may be gone, as they are held by guarded pointers; its point then gets no line.
        if (!e) return;
        QColor c = e->palette().color(QPalette::WindowText);
        if (c == couleurFond_) c = contraste;
        d.lignes.push_back({QPoint(p.x[k], p.y[k]), e->geometry().center(), c});
    };
    for (const auto& [n, labels] : etiquettes_) {
        // The key of a label is the number of its point, which is also its index in the model.
        const PointCarte& p = modele_.points[n];
        if (!p.visible || !p.etiquetee) continue;
        // A starred word is drawn whatever the flags of the classes. Another form needs the flag
        // of its class to be set, and a negative class counts as entry 0, the forms of no class.
        if (p.statut != Statut::Etoile &&
            !(std::max(p.categorie, 0) < static_cast<int>(montrerFormes_.size()) &&
              montrerFormes_[std::max(p.categorie, 0)]))
            continue;
        ligne(p, labels[k]);
    }
    // The lines of the class centres are left out on the map of correlations.
    if (k == Correlations) return;
    for (const auto& [c, labels] : etiquettesCentres_) {
        const PointCarte& p = modele_.centres[c];
        if (p.visible && p.etiquetee) ligne(p, labels[k]);
    }
}

void TAfc::OngletsChange() {
    if (!::resultatsAJour(this)) return;
    // The caption takes the name of the tab, then the table or the map of that tab is shown and
    // all the others are hidden.
    Edit4->setText(Ongs->tabText(onglet()));
    for (int k = 0; k < 3; ++k) {
        if (grilles_[k]) grilles_[k]->setVisible(tableauxMontres_ && k == onglet());
        if (cartes_[k]) cartes_[k]->setVisible(!tableauxMontres_ && k == onglet());
    }
    if (tableauxMontres_)
        for (QTableWidget* g : grilles_) g->raise();
}

void TAfc::Tableaux1Click() {
    tableauxMontres_ = !tableauxMontres_;
    // The item names what the next click will show, not what is on screen.
    Tableaux1->setText(tableauxMontres_ ? u8("&Graphique") : u8("&Tableaux"));
    Filtrage->menuAction()->setVisible(!tableauxMontres_);
    Options->menuAction()->setVisible(!tableauxMontres_);
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5, Edit6}) e->setVisible(!tableauxMontres_);
    if (tableauxMontres_) {
        FLeg->hide();
        // The tables have no place in ActualiserCarte, so they get their size here, each time they
        // are shown.
        for (QTableWidget* g : grilles_) g->setGeometry(0, 0, Onglets->width(), Onglets->height());
        // Raised, Onglets covers the left column and leaves the whole window to the tables.
        // Lowered again for the maps, it goes back behind the controls.
        Onglets->raise();
    } else {
        // The legend comes back if its menu item is still ticked; one the user had put away stays
        // hidden.
        montrerFenetreLegende(Lgende1->isChecked());
        Onglets->lower();
    }
    OngletsChange();
}

void TAfc::RedessinerClick() {
    // The zoom must go before the refresh, which reads it to place the maps and the points.
    zoom_.annuler();
    Edit5->setText(u8("Axe ") + QString::number(axes_.horizontal + 1));
    Edit6->setText(u8("Axe ") + QString::number(axes_.vertical + 1));
    ActualiserCarte();
}

// ------------------------------------------------------------ axis choice

void TAfc::a11Click(int f) {
    // When the choice is accepted both rows of buttons are set again, since the choice for one
    // axis may also move the other.
    if (choisirFacteur(axes_, true, f, modele_.nbAxes)) {
        a1[axes_.horizontal]->setChecked(true);
        a2[axes_.vertical]->setChecked(true);
        RedessinerClick();
    }
    // The click has already checked the button. If the factor was refused, this checks the one in
    // force again, so the buttons always agree with axes_.
    a1[axes_.horizontal]->setChecked(true);
}

void TAfc::a21Click(int f) {
    // The same as a11Click, for the vertical axis.
    if (choisirFacteur(axes_, false, f, modele_.nbAxes)) {
        a1[axes_.horizontal]->setChecked(true);
        a2[axes_.vertical]->setChecked(true);
        RedessinerClick();
    }
    a2[axes_.vertical]->setChecked(true);
}

// Goes from the inertia to the eigenvalues; LvpClick goes back.
void TAfc::LinClick() {
    Lin->hide();
    Gin->hide();
    Lvp->show();
    Gvp->show();
}

void TAfc::LvpClick() {
    Lvp->hide();
    Gvp->hide();
    Lin->show();
    Gin->show();
}

// ---------------------------------------------------------------- list

void TAfc::ecrireListe(const std::vector<int>& lignes) {
    // Rows going away can change the current cell; the list sends no signal while it is rewritten.
    QSignalBlocker b(formes);
    formes->setRowCount(static_cast<int>(lignes.size()));
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
        // An entry of lignes is an index into the points of the model, not a row of the list.
        const LigneListe t = ligneListe(modele_.points[lignes[r]]);
        for (int c = 0; c < 5; ++c) {
            const QString texte = c == 0 ? fromCp1252(t[c]) : QString::fromStdString(t[c]);
            // Cells already there are kept and given new text, because the list is rewritten whole
            // at each sort and at each letter typed in the search box.
            if (QTableWidgetItem* it = formes->item(r, c))
                it->setText(texte);
            else
                formes->setItem(r, c, new QTableWidgetItem(texte));
        }
    }
    ajusterColonnesListe();
}

void TAfc::ajusterColonnesListe() {
    // A column of figures widens to its widest figure (a khi2 of 1216.123,
    // a count of thousands), never cut; the forms' column, whose long forms
    // are ended with "…" anyway, gives the room. A cell keeps a few pixels
    // on each side of its text (fewer, and the screen ends it with "…").
    const QFontMetrics mesure(formes->font());
    int largeurs[4] = {kLargeursListe[0], kLargeursListe[1], kLargeursListe[2], kLargeursListe[3]};
    for (int c = 1; c < 4; ++c) {
        for (int r = 0; r < formes->rowCount(); ++r)
            if (const QTableWidgetItem* it = formes->item(r, c))
                largeurs[c] = std::max(largeurs[c], mesure.horizontalAdvance(it->text()) + 10);
        // What a column gains, the forms' column loses, so the total stays the same: a khi2 60
        // pixels wide asks for 70 instead of 46, and the forms go from 90 to 66.
        largeurs[0] -= largeurs[c] - kLargeursListe[c];
    }
    largeurs[0] = std::max(largeurs[0], kLargeurFormeMin);
    for (int c = 0; c < 4; ++c) formes->setColumnWidth(c, largeurs[c]);
    // The heads stand whole: a head wider than its column closes its
    // letters up (" Formes réduites" beside wide figures), rather than
    // end in "…".
    formes->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* tete = formes->horizontalHeaderItem(c);
        if (!tete) continue;
        QFont f = formes->horizontalHeader()->font();
        // Tries the normal spacing, then 5 % less each time, and stops at the first that fits. At
        // 60 % it gives up, and a head still too wide keeps that spacing.
        for (int espacement = 100; espacement >= 60; espacement -= 5) {
            f.setLetterSpacing(QFont::PercentageSpacing, espacement);
            if (QFontMetrics(f).horizontalAdvance(tete->text()) + 10 <= largeurs[c]) break;
        }
        tete->setFont(f);
    }
    // The buttons keep their edges over the columns' edges; the last one
    // also covers the scroll bar.
    const int gauche = formes->x();
    const int fin = formes->x() + formes->width();
    // With the default widths this gives back the edges set in construireControles: 5 + 90 + 6 =
    // 101, 101 + 38 - 3 = 136, 136 + 46 = 182, which leaves 43 for the last button.
    const int bord1 = gauche + largeurs[0] + 6;
    const int bord2 = bord1 + largeurs[1] - 3;
    const int bord3 = bord2 + largeurs[2];
    const int haut = triforme->y();
    const int h = triforme->height();
    triforme->setGeometry(gauche, haut, bord1 - gauche, h);
    triclasse->setGeometry(bord1, haut, bord2 - bord1, h);
    trikhi2->setGeometry(bord2, haut, bord3 - bord2, h);
    trieffectif->setGeometry(bord3, haut, std::max(fin - bord3, largeurs[3]), h);
}

// Gives each button the arrow of its sort, or none in state 2. tri_ must exist: both callers test
// it first.
void TAfc::montrerFleches() {
    const QIcon bas = style()->standardIcon(QStyle::SP_ArrowDown);
    const QIcon haut = style()->standardIcon(QStyle::SP_ArrowUp);
    const std::pair<QPushButton*, Tri> boutons[4] = {
        {triforme, Tri::Forme}, {triclasse, Tri::Classe}, {trikhi2, Tri::Khi2}, {trieffectif, Tri::Effectif}};
    for (const auto& [b, t] : boutons) {
        if (tri_->etat(t) == 2)
            b->setIcon(QIcon());
        else
            b->setIcon(tri_->flecheBas(t) ? bas : haut);
    }
}

void TAfc::executerTri(Tri t) {
    if (!tri_) return;
    ecrireListe(tri_->executer(t));
    // The last run button shows its arrow; the three others none.
    montrerFleches();
    // montrerFleches may have given an arrow to several buttons, so the others are cleared after
    // it, not before.
    for (auto [b, u] : {std::pair{triforme, Tri::Forme}, std::pair{triclasse, Tri::Classe},
                        std::pair{trikhi2, Tri::Khi2}, std::pair{trieffectif, Tri::Effectif}})
        if (u != t) b->setIcon(QIcon());
}

void TAfc::triformeClick() { executerTri(Tri::Forme); }
void TAfc::triclasseClick() { executerTri(Tri::Classe); }
void TAfc::trikhi2Click() {
    executerTri(Tri::Khi2);
}
void TAfc::trieffectifClick() { executerTri(Tri::Effectif); }

void TAfc::Edit3Change() {
    if (!tri_) return;
    // The search needs the list in ascending order of the forms, so typing puts it back in that
    // order whatever sort was shown.
    const std::vector<int> lignes = tri_->labelsCroissants();
    ecrireListe(lignes);
    montrerFleches();
    for (QPushButton* b : {triclasse, trikhi2, trieffectif}) b->setIcon(QIcon());
    if (lignes.empty()) return;
    const int r = TriFormes::rangRecherche(modele_, lignes, toCp1252(Edit3->text()));
    // Column 0 matters: formesClick acts on that column alone, so Return in the search box finds
    // the form selected here.
    formes->setCurrentCell(r, 0);
}

void TAfc::formesClick() {
    if (formes->currentColumn() != 0 || formes->currentRow() < 0) return;
    QTableWidgetItem* numero = formes->item(formes->currentRow(), 4);
    QTableWidgetItem* libelle = formes->item(formes->currentRow(), 0);
    if (!numero || !libelle) return;
    // The number is read before the search box is written: setText runs Edit3Change, which sorts
    // the list again and puts other texts in these same cells.
    const int n = numero->text().toInt();
    Edit3->setText(libelle->text());
    if (n < 0 || n >= static_cast<int>(modele_.points.size())) return;
    PointCarte& f = modele_.points[n];
    // A form that is filtered out is still copied into the search box, but gets no label.
    if (!f.visible) return;
    // BasculerEtiquettes places the labels from pointX_ and pointY_, which normally hold the last
    // press of the mouse, so the position of the form is put there first.
    pointX_ = f.x[onglet()];
    pointY_ = f.y[onglet()];
    BasculerEtiquettes(f, false, cartes_[onglet()]);
}

// ---------------------------------------------------------------- labels

std::array<QLabel*, 3> TAfc::etiquettes(int point) const {
    auto it = etiquettes_.find(point);
    // A point without labels gives three null pointers.
    if (it == etiquettes_.end()) return {};
    return {it->second[0], it->second[1], it->second[2]};
}

std::array<QLabel*, 3> TAfc::etiquettesCentre(int classe) const {
    // Classes count from 1 and the table from 0: the labels of class 3 are under key 2.
    auto it = etiquettesCentres_.find(classe - 1);
    if (it == etiquettesCentres_.end()) return {};
    return {it->second[0], it->second[1], it->second[2]};
}

void TAfc::supprimerEtiquettes(PointCarte& f, bool centre) {
    // The flag is cleared even if the table holds no labels for this point, so the two can't
    // disagree afterwards.
    f.etiquetee = false;
    auto& table = centre ? etiquettesCentres_ : etiquettes_;
    auto it = table.find(f.numero);
    if (it == table.end()) return;
    // A guarded pointer whose label is already gone gives null, and deleting null does nothing.
    for (auto& e : it->second) delete e.data();
    table.erase(it);
    // The lines to the labels are drawn by the maps, so these must be painted again for the line
    // to go.
    for (TGraphique* m : cartes_)
        if (m) m->update();
}

// Shows or removes the labels of a point. They are made on the three maps together, so a change of
// tab finds them in place. The reference is the map in whose pixels pointX_ was measured.
void TAfc::BasculerEtiquettes(PointCarte& f, bool centre, TGraphique* reference) {
    if (f.etiquetee) {
        supprimerEtiquettes(f, centre);
        return;
    }
    f.etiquetee = true;
    std::array<QPointer<QLabel>, 3> labels;
    for (int k = 0; k < 3; ++k) {
        auto* e = new EtiquetteCarte(fromCp1252(f.libelle).trimmed(), cartes_[k]);
        e->setObjectName(QStringLiteral("Etiquette%1").arg(f.numero));
        e->setProperty("Tag", f.numero);
        QPalette pal = e->palette();
        pal.setColor(QPalette::WindowText, qcouleurVue(f.couleur));
        pal.setColor(QPalette::Window, couleurFond_);
        e->setPalette(pal);
        // The label goes to the border on the same side as the point, 10 pixels in. On a map 600
        // wide, a point at 400 puts a label of 80 at 600 - 80 - 10 = 510, and a point at 200 puts
        // it at 10.
        const int gauche = pointX_ > reference->width() / 2 ? cartes_[k]->width() - e->width() - 10 : 10;
        e->move(gauche, pointY_);
        e->show();
        labels[k] = e;
    }
    (centre ? etiquettesCentres_ : etiquettes_)[f.numero] = labels;
    for (TGraphique* m : cartes_) m->update();
}

// ----------------------------------------------------------------- mouse

void TAfc::appui(TGraphique*, QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The place of the press is kept, and relache passes a left click on without its own position:
    // what counts is where the button went down.
    pointX_ = p.x();
    pointY_ = p.y();
    if (e->button() == Qt::RightButton) {
        zoom_.debut(p.x(), p.y());
        if (cadre_) {
            // setParent hides a widget, so the frame is shown again after it has changed maps.
            cadre_->setParent(cartes_[onglet()]);
            cadre_->setGeometry(QRect(p, QSize()));
            cadre_->show();
        }
    }
}

void TAfc::deplacement(TGraphique* m, QMouseEvent* e) {
    // The readings follow the mouse at all times. The frame and the zoom follow it only while a
    // right-button drag is on.
    const QPoint p = e->position().toPoint();
    m->setCursor(Qt::ArrowCursor);
    const double s = echelles_[onglet()];
    Edit1->setText(QString::fromStdString(lectureX(p.x(), m->width(), zoom_.decalageX, s)));
    Edit2->setText(QString::fromStdString(lectureY(p.y(), m->height(), zoom_.decalageY, s)));
    if (zoom_.enCours) {
        zoom_.cadreCourantX = p.x();
        zoom_.cadreCourantY = p.y();
        // normalized allows a drag in any direction: from (300, 200) to (250, 150) the rectangle
        // still has a positive size.
        if (cadre_) cadre_->setGeometry(QRect(QPoint(zoom_.cadreGauche, zoom_.cadreHaut), p).normalized());
    }
}

void TAfc::relache(TGraphique* m, QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton && zoom_.enCours) {
        if (cadre_) cadre_->hide();
        // When fin accepts the rectangle the maps are enlarged. Otherwise, RedessinerClick drops
        // the zoom and shows the whole map again.
        if (zoom_.fin(p.x(), p.y())) {
            ActualiserCarte();  // the placing enlarges the maps while the drag is on
            zoom_.enCours = false;
        } else {
            RedessinerClick();
        }
        return;
    }
    if (e->button() == Qt::LeftButton) GraphiqueClick(m);
}

// Handles a left click. Each class centre touched has its label switched at once. For forms, a
// single one is switched directly, while several on the same spot go to the Pointsup dialog, which
// lets the user choose.
void TAfc::GraphiqueClick(TGraphique* m) {
    Pointsup->vider();
    const int k = onglet();
    for (PointCarte& c : modele_.centres) {
        if (!c.visible) continue;
        // A centre answers at its place on the first map as well as on the current one; on the
        // first tab the two tests are the same.
        if (touche(pointX_, pointY_, c.x[0], c.y[0]) || touche(pointX_, pointY_, c.x[k], c.y[k]))
            BasculerEtiquettes(c, true, m);
    }
    const std::vector<int> touches = pointsTouches(modele_, static_cast<Carte>(k), pointX_, pointY_);
    for (int n : touches) Pointsup->ajouter(fromCp1252(modele_.points[n].libelle), n);
    if (touches.size() > 1) {
        Pointsup->show();
        Pointsup->raise();
    } else if (touches.size() == 1) {
        PointCarte& f = modele_.points[touches[0]];
        {
            // Blocked so that Edit3Change runs exactly once, by the call below. The signal alone
            // would not do, as it is not sent when the text stays the same.
            QSignalBlocker b(Edit3);
            Edit3->setText(fromCp1252(f.libelle));
        }
        Edit3Change();
        BasculerEtiquettes(f, false, m);
    }
}

void TAfc::appliquerPointsSuperposes(const std::vector<std::pair<int, bool>>& choix) {
    const int k = onglet();
    QString dernier;
    for (const auto& [n, coche] : choix) {
        // A number outside the model is passed over, and does not become the text of the search
        // box.
        if (n < 0 || n >= static_cast<int>(modele_.points.size())) continue;
        PointCarte& f = modele_.points[n];
        pointX_ = f.x[k];
        pointY_ = f.y[k];
        // A switch happens only where the box and the label disagree, so a form already in the
        // wanted state keeps its labels where they are.
        if (!coche && f.etiquetee)
            BasculerEtiquettes(f, false, cartes_[0]);
        else if (coche && !f.etiquetee)
            BasculerEtiquettes(f, false, cartes_[0]);
        dernier = fromCp1252(f.libelle);
    }
    if (tri_) ecrireListe(tri_->labelsCroissants());
    // Writing the search box runs Edit3Change, which selects the last form of the list of choices.
    if (!choix.empty()) Edit3->setText(dernier);
}

// The same choice as for superposed points, but offered for every visible form. With a single one,
// the dialog is skipped and its label is switched directly.
void TAfc::Visualisertouteslesformes1Click() {
    Pointsup->vider();
    std::vector<int> visibles;
    for (const PointCarte& p : modele_.points)
        if (p.visible) {
            visibles.push_back(p.numero);
            Pointsup->ajouter(fromCp1252(p.libelle), p.numero);
        }
    if (visibles.size() > 1) {
        Pointsup->show();
        Pointsup->raise();
    } else if (visibles.size() == 1) {
        PointCarte& f = modele_.points[visibles[0]];
        pointX_ = f.x[onglet()];
        pointY_ = f.y[onglet()];
        {
            QSignalBlocker b(Edit3);
            Edit3->setText(fromCp1252(f.libelle));
        }
        Edit3Change();
        BasculerEtiquettes(f, false, cartes_[onglet()]);
    }
}

// ------------------------------------------------------- menus and dialogs

void TAfc::Khi21Click() { Filtrekhi2eff->show(); }
void TAfc::Formes1Click() { Filtreformes->show(); }
void TAfc::Classes1Click() { Filtreclasse->show(); }
void TAfc::Choixdessymboles1Click() { choixsymboles->show(); }
void TAfc::Paramtragedesclasses1Click() { Form32->show(); }

void TAfc::appliquerSymboles() {
    // A change of symbols moves no point, so painting the maps again is enough, and the zoom is
    // kept.
    fixerCouleursSymboles(modele_, couleurFond_ == QColor(Qt::black) ? kNoir : kBlanc,
                          choixsymboles->symbolesClasses);
    DessinerLegende();
    for (TGraphique* m : cartes_)
        if (m) m->update();
}

void TAfc::changerFond(bool noir) {
    const QColor cible = noir ? QColor(Qt::black) : QColor(Qt::white);
    // Set before the early return: a click on the item already ticked would untick it, and this
    // puts the tick back.
    Noir1->setChecked(noir);
    Blanc1->setChecked(!noir);
    // The background already chosen: nothing changes, nothing is redrawn.
    if (fondChoisi_ && couleurFond_ == cible) return;
    // Remembers that a background has been chosen, so the first call goes through even if
    // couleurFond_ already has the wanted value.
    fondChoisi_ = true;
    couleurFond_ = cible;
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5, Edit6})
        e->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: none; background: %1; color: %2; }")
                             .arg(noir ? "black" : "white", noir ? "white" : "black"));
    // The points of no class and the starred words take the contrast.
    fixerCouleursSymboles(modele_, noir ? kNoir : kBlanc, choixsymboles ? choixsymboles->symbolesClasses
                                                                        : symbolesInitiaux(modele_.nbClasses));
    // The labels carry the background in their own palette and would otherwise stay as patches of
    // the old colour.
    for (auto& [n, labels] : etiquettes_)
        for (auto& e : labels)
            if (e) {
                QPalette pal = e->palette();
                pal.setColor(QPalette::Window, couleurFond_);
                e->setPalette(pal);
            }
    // Without a model there is no map to refresh. With one, the change of background also drops
    // the zoom.
    if (lu_) RedessinerClick();
    DessinerLegende();
}

void TAfc::Noir1Click() { changerFond(true); }
void TAfc::Blanc1Click() { changerFond(false); }

void TAfc::Lgende1Click() { montrerFenetreLegende(Lgende1->isChecked()); }

void TAfc::montrerFenetreLegende(bool montrer) {
    // Hiding from here leaves the tick of the menu item alone: Tableaux1Click relies on it to know
    // whether to bring the legend back.
    if (!montrer) {
        FLeg->hide();
        return;
    }
    // The legend belongs to its map: the window system keeps a window above
    // the one it is transient for. Its native window was made with the
    // view, before the view had one of its own, and so belongs to no window
    // until told; the tie is written when the window is put on screen.
    QWindow* carte = window()->windowHandle();
    QWindow* legende = FLeg->windowHandle();
    if (carte && legende && legende->transientParent() != carte) {
        FLeg->hide();
        legende->setTransientParent(carte);
    }
    // At the view's left edge, over its own legend panel: its title bar
    // just under the panel of the axes, which it would otherwise cover.
    const QPoint place = Pleg->mapToGlobal(QPoint(0, Panel1->geometry().bottom() + 3 - Pleg->y()));
    // The frame's corner there: the inside of the window is placed, below
    // and right of the frame. Before the window system has framed the
    // legend its frame is unknown; it frames it as it framed the map (the
    // title bar would otherwise cover the row "Inertie %").
    QMargins cadre = FLeg->windowHandle() ? FLeg->windowHandle()->frameMargins() : QMargins();
    if (cadre.isNull() && carte) cadre = carte->frameMargins();
    // setGeometry places the inside of a window, so the margins are added: with 4 on the left and
    // 28 on top, the inside starts at place + (4, 28) and the frame's corner falls on place.
    FLeg->setGeometry(QRect(place + QPoint(cadre.left(), cadre.top()), FLeg->size()));
    FLeg->show();
    FLeg->raise();
}

void TAfc::montrerColonneGauche(bool montrer) {
    // The map takes the left edge in the reduced layout: the column of
    // controls it would cover goes away meanwhile.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, formes, triforme, triclasse, trikhi2, trieffectif, Panel1, Pleg})
        w->setVisible(montrer);
}

void TAfc::Button1Click() {
    // The flag comes first: the resize caused by the new height and the refresh below both read it
    // to place the title strip, the tabs and the map.
    modeReduit_ = true;
    montrerColonneGauche(false);
    barre()->hide();
    Panel14->show();
    Panel14->raise();
    setFixedHeight(400);
    RedessinerClick();
}

void TAfc::Button2Click() {
    // Undoes Button1Click in the same order, flag first, so that the refresh lays the window out
    // with the left column again.
    modeReduit_ = false;
    montrerColonneGauche(true);
    barre()->show();
    Panel14->hide();
    setFixedHeight(661);
    RedessinerClick();
}

// Does two separate jobs: it waits for the first exposure of the view to show the legend, and it
// turns a release of the mouse on Lin or Lvp into a click.
bool TAfc::eventFilter(QObject* o, QEvent* e) {
    if (legendeAttendVue_ && o == windowHandle() && e->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // The wait serves once. The flag and the filter are dropped before the legend is shown, so
        // a later exposure does not bring back a legend the user has closed.
        legendeAttendVue_ = false;
        windowHandle()->removeEventFilter(this);
        // Tested again because things may have changed during the wait: the view hidden, the
        // legend unticked or the tables put on screen.
        if (isVisible() && Lgende1->isChecked() && !tableauxMontres_) montrerFenetreLegende(true);
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == Lin) LinClick();
        if (o == Lvp) LvpClick();
    }
    return TVue::eventFilter(o, e);
}

// Draws the list of classes once and gives the same image to the panel of the view and to the
// legend window, then draws the fixed entries of the panel.
void TAfc::DessinerLegende() {
    const int n = modele_.nbClasses;
    const GeometrieLegende g = geometrieLegende(n);
    // At least one row of pixels, because an image of height 0 is null and can't be painted on.
    QImage image(89, std::max(g.hauteurLeg, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in this block so that it has finished with the image before the
        // pixmaps are made from it.
        QPainter p(&image);
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setPixelSize(9);
        p.setFont(f);
        for (int c = 0; c < n; ++c) {
            // The legend is white whatever the background of the map, so the colours are those for
            // white. Classes follow each other every 10 pixels: the name of class 3 starts at 20
            // and its symbol at 23.
            const QColor col = qcouleurVue(couleurClasse(c + 1, kBlanc));
            p.setPen(col);
            p.drawText(QRect(5, 10 * c, 60, 11), Qt::AlignLeft | Qt::AlignTop, u8("Classe ") + QString::number(c + 1));
            // A class with no entry gets symbol 0: changerFond calls this from FormShow before the
            // dialog has received its symbols.
            const int s = c + 1 < static_cast<int>(choixsymboles->symbolesClasses.size())
                              ? choixsymboles->symbolesClasses[c + 1]
                              : 0;
            dessinerSymboleLegende(p, s, 65, 10 * c + 3, col);
        }
    }
    leg->setPixmap(QPixmap::fromImage(image));
    FLeg->afficher(QPixmap::fromImage(image), n * 11 + 27);
    leg->resize(image.size());
    leg->move(0, g.hautLeg);
    QImage fixe(81, 57, QImage::Format_RGB32);
    fixe.fill(kCouleurMenu);
    {
        QPainter p(&fixe);
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setPixelSize(9);
        p.setFont(f);
        dessinerEntreesFixes(
            p, 5, 65, [](int r) { return 10 * r; }, [](int r) { return 10 * r + 3; }, 1);
    }
    legfixe->setPixmap(QPixmap::fromImage(fixe));
}

// ---------------------------------------------------------------- outputs

namespace {
// The length goes with the bytes, so the zeros inside a bitmap do not cut the file short.
bool ecrire(QWidget* parent, const QString& chemin, const QByteArray& octets) {
    return ecrireSortie(parent, u8("Erreur fichier"), chemin,
                        std::string_view(octets.constData(), octets.size()));
}
}  // namespace

// Adds to the drawing of the current map what the page needs: its size, the title, the symbols and
// the labels of the points, with the places they have on screen.
DessinImpression TAfc::dessinImpression(double pageLargeur, double pageHauteur, bool enCours) const {
    DessinImpression d;
    d.carte = dessinCarte(onglet());
    d.pageLargeur = pageLargeur;
    d.pageHauteur = pageHauteur;
    d.titre = windowTitle();
    d.impressionEnCours = enCours;
    d.symbolesClasses = choixsymboles->symbolesClasses;
    for (const auto& [n, labels] : etiquettes_)
        if (QLabel* e = labels[onglet()]) d.etiquettes.push_back({n, e->text(), e->geometry()});
    return d;
}

// Returns false if the printer can't be opened or if the end of the job fails. The page is
// measured in pixels at the printer's own resolution, which is the unit the painter uses.
bool TAfc::imprimerSur(QPrinter& imprimante) {
    QPainter p;
    if (!p.begin(&imprimante)) return false;
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    dessinerImpression(p, dessinImpression(page.width(), page.height(), true));
    return p.end();
}

void TAfc::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    QPrinter imprimante(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the print goes to a PDF file.
        const QString choisi = dialogs().fichierAEnregistrer(
            this, u8("Imprimer"), u8(traitement() ? traitement()->dossierAnalyse : std::string()),
            u8("Document PDF (*.pdf)"));
        const QString chemin = fichierEcrit(this, choisi, QStringLiteral("pdf"));
        // An empty path means that no file is to be written, so the command stops without a
        // message.
        if (chemin.isEmpty()) return;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
    } else {
        QPrintDialog dialogue(&imprimante, this);
        if (!executerDialogueImpression(dialogue, traitement() ? traitement()->dossierAnalyse : std::string()))
            return;
    }
    QString raison;
    // The message names the file when the print goes to one, otherwise the printer, and adds the
    // reason that imprimerEntier has filled in.
    if (!imprimerEntier(imprimante, [&] { return imprimerSur(imprimante); }, &raison))
        dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier"),
                          u8("Impossible d'imprimer la carte.\n%1 : %2.")
                              .arg(imprimante.outputFileName().isEmpty() ? imprimante.printerName()
                                                                         : imprimante.outputFileName(),
                                   raison),
                          QMessageBox::Ok, QMessageBox::Ok);
}

QImage TAfc::imageImpression() const {
    // The height grows by 60 pixels per class: 5 classes give (5 + 2) * 60 + 2705 = 3125.
    QImage image(2500, (modele_.nbClasses + 2) * 60 + 2705, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The page factors come from the printer, as for a print.
    QPrinter imprimante(QPrinter::HighResolution);
    // Fixed, so that the page factors do not depend on the resolution of the printer found on the
    // machine.
    imprimante.setResolution(300);
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    QPainter p(&image);
    dessinerImpression(p, dessinImpression(page.width(), page.height(), false));
    return image;
}


void TAfc::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    const QImage image = imageImpression();
    QString chemin = dialogs().fichierAEnregistrer(
        this, u8("Enregistrer sous..."), u8(traitement() ? traitement()->dossierResultats : std::string()),
        u8("Image bitmap (*.bmp)"));
    chemin = fichierEcrit(this, chemin, QStringLiteral("bmp"));
    if (chemin.isEmpty()) return;
    // The bitmap is encoded in memory and then written in one go by ecrire, the way the text of
    // the tables is.
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "BMP");
    ecrire(this, chemin, octets);
}

void TAfc::Exporterverslarchivegraphique1Click() {
    if (!::resultatsAJour(this)) return;
    if (!traitement() || !cartes_[onglet()]) return;
    const std::string chemin = fsx::join(fsx::join(traitement()->dossierAnalyse, rirazuz::noms::kArchive),
                                         rirazuz::noms::kArchiveGraphique);
    // The archive may be the first output of this analysis, so its directory is made before the
    // document is opened.
    fsx::make_directories(fsx::parent(chemin));
    // Takes the map as it stands on screen, zoom and labels included, unlike
    // Enregistrersous1Click, which draws the printed page.
    const QImage image = cartes_[onglet()]->grab().toImage();
    archive::Document doc(chemin);
    bool ok = doc.open();
    if (ok) {
        doc.append_text("\n" + windowTitle().toStdString() + "\n");
        ok = ajouterImage(doc, image);
        doc.append_text("\n\n\n\n");
        // The archive is saved only if the image went in, so a failed image does not leave a title
        // alone in the saved file. Either failure leads to the message below.
        ok = ok && doc.save();
    }
    if (!ok)
        dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier"),
                          u8("Impossible d'ajouter la carte à l'archive graphique ") + u8(chemin) +
                              u8(doc.read_fault()),
                          QMessageBox::Ok, QMessageBox::Ok);
}

void TAfc::Exporterlestableaux1Click() {
    if (!::resultatsAJour(this)) return;
    QString filtre;
    const QString choisi = dialogs().fichierAEnregistrer(
        this, u8("Enregistrer sous..."), u8(traitement() ? traitement()->dossierAnalyse : std::string()),
        u8("Fichier texte (*.txt);;Format Excel (*.xls)"), QString(), QString(), &filtre);
    // The extension follows the filter chosen in the dialog; when none can be drawn from it, the
    // file is a .txt.
    const QString extension = extensionDuFiltre(filtre);
    const QString chemin = fichierEcrit(this, choisi, extension.isEmpty() ? QStringLiteral("txt") : extension);
    if (chemin.isEmpty()) return;
    // The table is exported in the order it has on screen, because TrierTableau sorts these same
    // rows in place.
    const std::string texte = texteExport(tableaux_[onglet()]);
    ecrire(this, chemin, QByteArray(texte.data(), static_cast<int>(texte.size())));
}

void TAfc::TrierTableau(int k, int colonne) {
    bool trie = false;
    {
        // The block ends the progress step before the message below can open.
        EtapeEnCours etape(session().progression, u8(" Tri"), static_cast<int>(tableaux_[k].size()));
        trie = rirazuz::carte::TrierTableau(tableaux_[k], colonne, etatTriTableaux_);
    }
    // A column with something other than numbers is not sorted: the user is told and the grid is
    // left as it was.
    if (!trie) {
        dialogs().message(this, QMessageBox::Warning, u8("Tri"),
                          u8("Une valeur de cette colonne n'est pas un nombre."), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    remplirGrille(k);
}

// Ties the AFC command to the making of this view. It must run before the command is used, as the
// session finds the view through this entry.
void enregistrerVueAfc(Session& session) {
    session.fabriques[rirazuz::Commande::AFC] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TAfc(s, d);
    };
}
