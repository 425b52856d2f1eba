/*
 * Drives a window of three pages: general results, the spread of a variable, and the spread of a
 * starred word. FormShow loads the data of the open treatment, then selects the first page; each
 * change of page goes through choisirPanneau to TabbedNotebook1Click, which clears the pies and
 * fills the page anew from donnees_. On the two choice pages, clicks on the lists decide whether
 * the Ok button is enabled, and that button computes the pies. Formg3 and Formg4 are made once and
 * reused, while the per-class windows are created on demand and destroyed at the next change of
 * page, launch or close.
 */
#include "charts_window.h"

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/core/chart_pies.h"
#include "widgets/dialog_service.h"
#include "rirazuz/core/file_dates.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/cp1252.h"
#include "platform/files.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

using rirazuz::SpecPie;

namespace {

// Caption colours of the tab panels: blue for the page shown, silver for the others.
const QColor kBleuOnglet(0, 0, 234);
const QColor kArgent(192, 192, 192);

// Where the fixed pies stand, and the first per-class pie. The pies are
// wide enough for their legend to name every slice.
constexpr QPoint kPlaceG3(8, 278);
// The second pie starts 8 pixels after the first ends: 8 + 388 + 8 = 404. It ends at 792, which
// leaves the same margin of 8 in a window 800 wide.
constexpr QPoint kPlaceG4(404, 278);
constexpr QSize kTailleFixe(388, 272);
// Narrower than the fixed pies, because several of these windows are laid out as a cascade.
constexpr QSize kTailleClasse(340, 272);
// The window's height, the pies whole under the menu and the tool bar.
constexpr int kHauteur = 636;

// Places a label by absolute coordinates, as the pages use no layout of their own; this is why the
// window's width is fixed.
QLabel* texte(QWidget* parent, const QString& t, QRect r, bool gras = false) {
    auto* l = new QLabel(t, parent);
    l->setFont(policeVue(12, gras));
    l->setGeometry(r);
    return l;
}

// A result field: empty at first, it is filled when the first page is shown.
QLabel* valeur(QWidget* parent, const char* nom, QRect r) {
    auto* l = texte(parent, QString(), r, true);
    l->setObjectName(QString::fromLatin1(nom));
    couleurTexte(l, Qt::red);
    return l;
}

// The list itself has no tick boxes; they come with the items that elementCochable adds.
QListWidget* listeCochable(QWidget* parent, const char* nom) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(policeVue(11));
    return l;
}

// A group box at r, its title in bold.
QGroupBox* boldGroupBox(QWidget* parent, const char* titre, QRect r) {
    auto* b = new QGroupBox(u8(titre), parent);
    b->setFont(policeVue(11, true));
    b->setGeometry(r);
    return b;
}

// A list of choices named `nom` filling a group box.
QListWidget* listInGroupBox(QGroupBox* boite, const char* nom) {
    QListWidget* l = listeCochable(boite, nom);
    (new QVBoxLayout(boite))->addWidget(l);
    return l;
}

// A page of the choices named `nom`, its heading centred at the top.
QWidget* pageWithHeading(const char* nom, const char* titre) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(nom));
    texte(page, u8(titre), QRect(0, 4, 784, 22), true)->setAlignment(Qt::AlignCenter);
    return page;
}

// The button "&Ok" of a page of choices, at x.
QPushButton* okButton(QWidget* page, const char* nom, int x) {
    auto* b = new QPushButton(u8("&Ok"), page);
    b->setObjectName(QString::fromLatin1(nom));
    b->setFont(policeVue(12, true));
    b->setGeometry(x, 190, 100, 30);
    return b;
}

// Giving the list to the constructor appends the item at once, so the flags and the tick set
// afterwards count as changes of the list and raise itemChanged. Callers that fill a list whose
// changes are listened to must block its signals.
QListWidgetItem* elementCochable(QListWidget* liste, const QString& t) {
    auto* item = new QListWidgetItem(t, liste);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

}  // namespace

// Only the widgets are made here; the data comes with FormShow, so one window can serve several
// treatments in turn.
TFormg1::TFormg1(Session& session, const DemandeVue& demande, QWidget* parent) : TVue(session, demande, parent) {
    setObjectName(QStringLiteral("Formg1"));
    setWindowTitle(u8("Représentation graphique"));
    construire();
}

TFormg1::~TFormg1() { detruireFenetresClasses(); }

void TFormg1::construire() {
    setFixedWidth(800);
    setMinimumHeight(kHauteur);
    resize(800, kHauteur);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->setObjectName(QStringLiteral("Fichier1"));
    QAction* quitter = fichier->addAction(u8("&Quitter"));
    quitter->setObjectName(QStringLiteral("Quitter1"));
    connect(quitter, &QAction::triggered, this, &TFormg1::Quitter1Click);

    Centre = new QWidget(this);
    Centre->setObjectName(QStringLiteral("Centre"));
    fondUni(Centre, Qt::white);
    setCentralWidget(Centre);

    // Three panels stand for the notebook's tabs.
    const auto panneau = [this](const char* nom, int x, int largeur) {
        auto* p = new QLabel(Centre);
        p->setObjectName(QString::fromLatin1(nom));
        p->setGeometry(x, 4, largeur, 26);
        p->setAlignment(Qt::AlignCenter);
        p->setFont(policeVue(12, true));
        p->setAutoFillBackground(true);
        fondUni(p, kCouleurMenu);
        // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter.
        p->installEventFilter(this);
        return p;
    };
    // From left to right the panels are 4, 6, 5, standing for pages 0, 1 and 2: their numbers do
    // not follow the order of the pages.
    Panel4 = panneau("Panel4", 8, 250);
    Panel6 = panneau("Panel6", 262, 250);
    Panel5 = panneau("Panel5", 516, 276);
    // Keeps a caption from being taken for rich text.
    for (QLabel* p : {Panel4, Panel6, Panel5}) p->setTextFormat(Qt::PlainText);
    // The panels are labels and get no key from an "&" in their caption, so the keys are made as
    // shortcuts. They are kept in raccourcis_ for FormShow to switch on or off.
    const std::pair<const char*, void (TFormg1::*)()> touches[] = {
        {"Alt+R", &TFormg1::Panel4Click}, {"Alt+V", &TFormg1::Panel6Click}, {"Alt+M", &TFormg1::Panel5Click}};
    for (const auto& [touche, clic] : touches) {
        auto* r = new QShortcut(QKeySequence(QString::fromLatin1(touche)), this);
        connect(r, &QShortcut::activated, this, clic);
        raccourcis_.push_back(r);
    }

    TabbedNotebook1 = new QStackedWidget(Centre);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->setGeometry(8, 32, 784, 238);
    TabbedNotebook1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The order of these three calls sets the page numbers that choisirPanneau,
    // TabbedNotebook1Click and enteteArchive rely on.
    TabbedNotebook1->addWidget(pageResultats());
    TabbedNotebook1->addWidget(pageVariables());
    TabbedNotebook1->addWidget(pageMotsEtoiles());

    Formg3 = new TFormg3(Centre);
    Formg4 = new TFormg4(Centre);
    for (FenetreGraphique* f : {static_cast<FenetreGraphique*>(Formg3), static_cast<FenetreGraphique*>(Formg4)}) {
        f->hide();
        // The heading is worked out when an entry is sent, so it follows the page and the starred
        // word chosen at that moment.
        f->fixerEnteteArchive([this](const FenetreGraphique& g) { return enteteArchive(g); });
    }
    placerFixes();
    laisserPlaceAvis();
}

void TFormg1::laisserPlaceAvis() {
    // The notice of an interrupted run stands in the status bar, under the
    // pies: the window grows by its height rather than cover their bottom.
    auto* avis = findChild<QLabel*>(QStringLiteral("AvisInterruption"));
    // Without a notice the window keeps the height set in construire.
    if (!avis) return;
    QStatusBar* barre = statusBar();
    const QMargins marges =
        barre->contentsMargins() + (barre->layout() ? barre->layout()->contentsMargins() : QMargins());
    // The height depends on how the text wraps in the width left between the margins, so it is
    // asked for that width.
    const int texte = avis->heightForWidth(width() - marges.left() - marges.right() - 8);
    // The larger need wins: with no margins, a text 34 high and a bar hint of 22 give 636 + 38 =
    // 674.
    const int hauteur = kHauteur + std::max(barre->sizeHint().height(), texte + marges.top() + marges.bottom() + 4);
    setMinimumHeight(hauteur);
    resize(width(), hauteur);
}

// Makes the first page with its values blank: FormShow fills the title and the date,
// TabbedNotebook1Click the counts.
QWidget* TFormg1::pageResultats() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PageResultats"));
    titre = texte(page, QString(), QRect(0, 10, 784, 26), true);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(policeVue(16, true));
    titre->setAlignment(Qt::AlignCenter);
    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setAlignment(Qt::AlignCenter);
    Edit2->setFont(policeVue(12));
    Edit2->setGeometry(222, 44, 340, 24);
    texte(page, u8("Nombre de classes :"), QRect(150, 96, 240, 22));
    Label17 = valeur(page, "Label17", QRect(400, 96, 80, 22));
    texte(page, u8("Nombre d'u.c.e. classées :"), QRect(150, 126, 240, 22));
    Label15 = valeur(page, "Label15", QRect(400, 126, 80, 22));
    texte(page, u8("sur un total de"), QRect(480, 126, 120, 22));
    Label14 = valeur(page, "Label14", QRect(600, 126, 80, 22));
    texte(page, u8("soit :"), QRect(150, 156, 240, 22));
    Label16 = valeur(page, "Label16", QRect(400, 156, 80, 22));
    return page;
}

QWidget* TFormg1::pageVariables() {
    QWidget* page = pageWithHeading("PageVariables", "Répartition par classe d'un mot étoilé");

    variables = listInGroupBox(boldGroupBox(page, "Choix de la variable ", QRect(10, 28, 240, 202)), "variables");
    connect(variables, &QListWidget::itemClicked, this, &TFormg1::variablesClick);

    repart = boldGroupBox(page, "Répartition de la variable sur ", QRect(262, 28, 250, 90));
    repart->setObjectName(QStringLiteral("repart"));
    repartClasses = new QRadioButton(u8("une ou plusieurs classes (UCE)"), repart);
    repartClasses->setObjectName(QStringLiteral("repart0"));
    repartTexte = new QRadioButton(u8("tout le texte (UCI)"), repart);
    repartTexte->setObjectName(QStringLiteral("repart1"));
    for (QRadioButton* b : {repartClasses, repartTexte}) b->setFont(policeVue(11));
    repartBoutons = new QButtonGroup(this);
    // These ids are what checkedId returns later: 0 for the chosen classes, 1 for the whole text.
    repartBoutons->addButton(repartClasses, 0);
    repartBoutons->addButton(repartTexte, 1);
    repartClasses->setChecked(true);
    auto* lr = new QVBoxLayout(repart);
    lr->addWidget(repartClasses);
    lr->addWidget(repartTexte);
    connect(repartBoutons, &QButtonGroup::idClicked, this, &TFormg1::repartClick);

    GroupBoxClasses = boldGroupBox(page, "Choix des classes ", QRect(524, 28, 250, 202));
    GroupBoxClasses->setObjectName(QStringLiteral("GroupBoxClasses"));
    listeclasses = listInGroupBox(GroupBoxClasses, "listeclasses");
    // The check box's change comes before the click: it tells the two apart.
    connect(listeclasses, &QListWidget::itemChanged, this, &TFormg1::listeclassesClickCheck);
    connect(listeclasses, &QListWidget::itemClicked, this, &TFormg1::listeclassesClick);

    lancer = okButton(page, "lancer", 337);
    // Stays off until a variable is ticked and, for a spread by class, at least one class too.
    lancer->setEnabled(false);
    connect(lancer, &QPushButton::clicked, this, &TFormg1::lancerClick);
    return page;
}

QWidget* TFormg1::pageMotsEtoiles() {
    QWidget* page = pageWithHeading("PageMotsEtoiles", "Répartition d'une variable");

    motetoiles = listInGroupBox(boldGroupBox(page, "Choix du mot étoilé", QRect(10, 28, 300, 202)), "motetoiles");
    connect(motetoiles, &QListWidget::itemClicked, this, &TFormg1::motetoilesClick);

    QGroupBox* representation = boldGroupBox(page, "Représentation du mot étoilé par classe", QRect(330, 28, 320, 90));
    sansnon = new QCheckBox(u8("UCE éliminées exclues"), representation);
    sansnon->setObjectName(QStringLiteral("sansnon"));
    avecnon = new QCheckBox(u8("UCE éliminées incluses"), representation);
    avecnon->setObjectName(QStringLiteral("avecnon"));
    auto* lc = new QVBoxLayout(representation);
    for (QCheckBox* c : {sansnon, avecnon}) {
        c->setFont(policeVue(11));
        c->setChecked(true);
        lc->addWidget(c);
    }
    connect(sansnon, &QCheckBox::clicked, this, &TFormg1::sansnonClick);

    lancet = okButton(page, "lancet", 440);
    connect(lancet, &QPushButton::clicked, this, &TFormg1::lancetClick);
    return page;
}

bool TFormg1::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonPress) {
        if (objet == Panel4) Panel4Click();
        else if (objet == Panel5) Panel5Click();
        else if (objet == Panel6) Panel6Click();
    }
    // The press is passed on, so the label still receives it.
    return TVue::eventFilter(objet, evenement);
}

// Entries whose window has been destroyed read as null and are left out.
std::vector<TFormg3*> TFormg1::fenetresClasses() const {
    std::vector<TFormg3*> v;
    for (const QPointer<TFormg3>& f : fenetresClasses_)
        if (f) v.push_back(f);
    return v;
}

int TFormg1::page() const { return TabbedNotebook1->currentIndex(); }

QString TFormg1::enteteArchive(const FenetreGraphique& f) const {
    QString t = u8("\n") + windowTitle() + u8("\n") + f.legende() + u8("\n");
    // The word named is the list's current row, which garderUneCoche keeps equal to the ticked one
    // after a click.
    if (page() == 2 && motetoiles->currentItem())
        t += u8("Mot étoilé ") + motetoiles->currentItem()->text() + u8("\n");
    return t;
}

void TFormg1::erreur(const QString& legende, const QString& texte) {
    dialogs().message(this, QMessageBox::Critical, legende, texte, QMessageBox::Ok, QMessageBox::Ok);
}

void TFormg1::FormShow() {
    // Taken as a click on the text until a change of a tick box says otherwise.
    clicTexte_ = true;
    // Dropped before loading, so that an absent treatment or a failed load cannot leave the former
    // treatment's figures in use.
    donnees_.reset();
    // A window made once follows the treatment open now.
    traitement_ = session().traitement;
    for (FenetreGraphique* f : {static_cast<FenetreGraphique*>(Formg3), static_cast<FenetreGraphique*>(Formg4)})
        f->fixerTraitement(traitement_);
    setWindowTitle(u8("Représentation graphique - ") + session().legende);
    titre->setText(session().legende);
    // With no treatment open, the window keeps its title and loads nothing.
    if (!traitement_) return;

    TForm6* progression = session().progression;
    if (progression) progression->commencer(u8(" Chargement des graphiques"), 100);
    rirazuz::ChargementGraphiques c =
        rirazuz::ChargerGraphiques(*traitement_, [progression](std::int64_t lu, std::int64_t taille) {
            // Progress goes out as a percentage: 300 bytes read of 1200 give 25. A size of zero is
            // skipped, as it would divide by zero.
            if (progression && taille > 0) progression->avancer(static_cast<int>(lu * 100 / taille));
        });
    // Closed before the outcome is looked at, so the progress window does not stay up behind an
    // error message.
    if (progression) progression->close();

    if (c.erreur) {
        // The window is hidden first so that the message does not stand over empty pages, then
        // closed once the message is answered.
        hide();
        if (c.erreur->genre == rirazuz::ErreurGraphiques::TropDeClasses)
            erreur(u8("Trop de classes"), u8(c.erreur->texte));
        else
            erreur(u8("Problème fichier"), u8(c.erreur->texte) + u8("\nFichier : ") + u8(rirazuz::nomFichier(c.erreur->fichier)));
        close();
        return;
    }
    donnees_ = std::make_unique<rirazuz::DonneesGraphiques>(std::move(*c.donnees));
    // A date of zero leaves the field empty.
    Edit2->setText(donnees_->dateProfils ? u8("fait le ") + u8(rirazuz::texteDateLong(donnees_->dateProfils))
                                         : QString());

    const bool mots = donnees_->nbModalites() > 0;
    // A panel shows its caption without the "&" of its key (Alt + letter).
    const auto legendePanneau = [](QLabel* p, const QString& t) {
        p->setText(QString(t).remove(QLatin1Char('&')));
        // The caption with its "&" is kept as a property, since the text shown has lost it.
        p->setProperty("legende", t);
    };
    legendePanneau(Panel4, mots ? u8("&Résultats généraux") : u8("Résultats généraux"));
    legendePanneau(Panel6, mots ? u8("&Variables") : u8("Pas de variables dans ce corpus"));
    legendePanneau(Panel5, mots ? u8("&Mots étoilés (modalités)") : u8("Pas de mots étoilés dans ce corpus"));
    // Without starred words all three keys are off, the one for the general results included; a
    // mouse press on a panel still changes the page.
    for (QShortcut* r : raccourcis_) r->setEnabled(mots);
    // Without starred words the pages of variables and starred words take
    // no choice; the general results stay as they are.
    TabbedNotebook1->widget(1)->setEnabled(mots);
    TabbedNotebook1->widget(2)->setEnabled(mots);
    // Must come last: selecting the page fills it from donnees_ and draws the two fixed pies.
    Panel4Click();
}

// Frees what belongs to one treatment. The two fixed windows are only hidden, because the next
// showing uses them again.
void TFormg1::FormClose() {
    detruireFenetresClasses();
    donnees_.reset();
    for (FenetreGraphique* f : {static_cast<FenetreGraphique*>(Formg3), static_cast<FenetreGraphique*>(Formg4)})
        f->hide();
}

void TFormg1::Quitter1Click() { close(); }

void TFormg1::choisirPanneau(int page) {
    // Listed in page order, so that index i is both the panel and its page.
    QLabel* panneaux[3] = {Panel4, Panel6, Panel5};
    for (int i = 0; i < 3; ++i) {
        const bool actif = i == page;
        panneaux[i]->setFrameStyle(actif ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
        fondUni(panneaux[i], actif ? QColor(Qt::white) : kCouleurMenu);
        couleurTexte(panneaux[i], actif ? kBleuOnglet : kArgent);
    }
    TabbedNotebook1->setCurrentIndex(page);
    // Called even when the page was already shown: pressing the current tab empties its choices
    // and rebuilds it.
    TabbedNotebook1Click();
}

void TFormg1::Panel4Click() { choisirPanneau(0); }
void TFormg1::Panel6Click() { choisirPanneau(1); }
void TFormg1::Panel5Click() { choisirPanneau(2); }

void TFormg1::placerFixes() {
    Formg3->setGeometry(QRect(kPlaceG3, kTailleFixe));
    Formg4->setGeometry(QRect(kPlaceG4, kTailleFixe));
}

// The windows are children of Centre and would otherwise live as long as this one. The guarded
// pointers skip those already destroyed elsewhere, so none is deleted twice.
void TFormg1::detruireFenetresClasses() {
    for (QPointer<TFormg3>& f : fenetresClasses_)
        if (f) {
            f->hide();
            delete f.data();
        }
    fenetresClasses_.clear();
}

void TFormg1::montrer(FenetreGraphique* f) {
    f->show();
    f->raise();
}

// Brings the page just selected to its starting state: pies put away, then lists or figures
// rebuilt. Ticks made earlier on a page are therefore lost on coming back to it.
void TFormg1::TabbedNotebook1Click() {
    // Tested before anything is hidden or emptied, so a false answer leaves the pies and lists as
    // they were.
    if (!::resultatsAJour(this)) return;
    Formg3->hide();
    Formg4->hide();
    // Puts the fixed pies back in their places before they are shown again.
    placerFixes();
    detruireFenetresClasses();
    if (!donnees_) return;
    const rirazuz::DonneesGraphiques& d = *donnees_;
    switch (page()) {
        case 0: {
            Label17->setText(QString::number(d.nbClasses));
            Label14->setText(QString::number(d.nbUce));
            Label15->setText(QString::number(d.nbUceClassees));
            Label16->setText(u8(rirazuz::textePourcentageClassees(d)));
            // One call yields both pies, the first for Formg3 on the left and the second for
            // Formg4 on the right.
            const auto [g3, g4] = rirazuz::piesUceParClasse(d);
            Formg3->remplir(g3);
            Formg4->remplir(g4);
            montrer(Formg3);
            montrer(Formg4);
            break;
        }
        case 1: {
            lancer->setEnabled(false);
            // Filling the list raises itemChanged, which would clear clicTexte_; the first click
            // on a class name would then be taken for a click on its box and tick nothing.
            const QSignalBlocker bloqueClasses(listeclasses);
            listeclasses->clear();
            // Row k - 1 holds class k and the row after the last class holds the unclassed units.
            // With 4 classes, rows 0 to 3 are classes 1 to 4 and row 4 is "Non classées";
            // lancerClick relies on this order.
            for (int k = 1; k <= d.nbClasses; ++k) elementCochable(listeclasses, u8("Classe ") + QString::number(k));
            elementCochable(listeclasses, u8("Non classées"));
            const QSignalBlocker bloqueVariables(variables);
            variables->clear();
            for (const std::string& v : rirazuz::nomsVariables(d)) {
                QListWidgetItem* item = elementCochable(variables, fromCp1252(v));
                // The name is also kept in its original bytes, since the text shown has been
                // converted from code page 1252 and the data is searched by the original.
                item->setData(Qt::UserRole, QByteArray::fromStdString(v));
            }
            break;
        }
        case 2: {
            lancet->setEnabled(false);
            const QSignalBlocker bloque(motetoiles);
            motetoiles->clear();
            for (int i = 0; i < d.nbModalites(); ++i) {
                QListWidgetItem* item = elementCochable(motetoiles, fromCp1252(d.modalites[std::size_t(i)].nom));
                // Stores the index in modalites, which lancetClick reads back instead of searching
                // by name.
                item->setData(Qt::UserRole, i);
            }
            break;
        }
        default:
            break;
    }
}

int TFormg1::cochees(const QListWidget* liste) {
    int n = 0;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked) ++n;
    return n;
}

// Makes a list of tick boxes behave as a single choice. A click on the item already ticked leaves
// it ticked, and a null item clears every tick.
void TFormg1::garderUneCoche(QListWidget* liste, QListWidgetItem* item) {
    // The item clicked becomes the one ticked; a single choice is kept.
    const QSignalBlocker bloque(liste);
    if (item) liste->setCurrentItem(item);
    for (int i = 0; i < liste->count(); ++i)
        liste->item(i)->setCheckState(liste->item(i) == item ? Qt::Checked : Qt::Unchecked);
}

void TFormg1::activerLancer() {
    const bool variable = cochees(variables) == 1;
    // A spread over the whole text needs no class, so the ticks of the class list count only in
    // the other mode.
    lancer->setEnabled(variable && (repartBoutons->checkedId() == 1 || cochees(listeclasses) > 0));
}

void TFormg1::activerLancet() {
    // At least one of the two boxes must be ticked, otherwise there would be no pie to show.
    lancet->setEnabled(cochees(motetoiles) > 0 && (sansnon->isChecked() || avecnon->isChecked()));
}

void TFormg1::variablesClick(QListWidgetItem* item) {
    garderUneCoche(variables, item);
    activerLancer();
}

// Lets a click on a class name tick it as a click on its box does. On the box, Qt has already
// changed the tick and listeclassesClickCheck has cleared clicTexte_, so nothing is toggled here.
// On the name no change has come, so the tick is reversed here, with signals blocked so that this
// change does not clear the flag. The flag is then set again for the next click.
void TFormg1::listeclassesClick(QListWidgetItem* item) {
    if (item && clicTexte_) {
        const QSignalBlocker bloque(listeclasses);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    clicTexte_ = true;
    activerLancer();
}

void TFormg1::listeclassesClickCheck() { clicTexte_ = false; }

void TFormg1::repartClick() {
    const bool classes = repartBoutons->checkedId() == 0;
    // The class ticks are kept while the group is hidden and are there again on return to this
    // mode.
    GroupBoxClasses->setVisible(classes);
    lancer->setEnabled(cochees(variables) > 0);
}

void TFormg1::lancerClick() {
    Formg3->hide();
    placerFixes();
    // The windows of the former launch go first, so that cascades do not mix.
    detruireFenetresClasses();
    if (!donnees_) return;
    const rirazuz::DonneesGraphiques& d = *donnees_;
    QByteArray v;
    // The stored bytes are read, not the text shown, because they are what the calculations
    // compare.
    for (int i = 0; i < variables->count(); ++i)
        if (variables->item(i)->checkState() == Qt::Checked) v = variables->item(i)->data(Qt::UserRole).toByteArray();
    if (v.isEmpty()) return;
    const std::string variable = v.toStdString();
    // A refusal of the variable as a whole is reported once, before any window is made for a
    // class.
    if (const auto refus = rirazuz::refusVariable(d, variable)) {
        erreur(u8(refus->legende), u8(refus->texte));
        return;
    }
    // The whole text gives a single pie, so the fixed window Formg3 serves and the class list is
    // not read.
    if (repartBoutons->checkedId() == 1) {
        SpecPie p;
        if (const auto refus = rirazuz::pieVariableTexte(d, variable, p)) {
            erreur(u8(refus->legende), u8(refus->texte));
            return;
        }
        Formg3->remplir(p);
        montrer(Formg3);
        return;
    }
    // The windows form a cascade: the first at (8, 278), the second at (48, 283), the third at
    // (88, 288).
    QPoint place = kPlaceG3;
    for (int i = 0; i < listeclasses->count(); ++i) {
        if (listeclasses->item(i)->checkState() != Qt::Checked) continue;
        auto* f = new TFormg3(Centre);
        f->fixerTraitement(traitement_);
        f->fixerEnteteArchive([this](const FenetreGraphique& g) { return enteteArchive(g); });
        f->setObjectName(QStringLiteral("FormClasse%1").arg(i + 1));
        f->setGeometry(QRect(place, kTailleClasse));
        f->hide();
        // Recorded before the pie is computed, so that a window left hidden by a refusal is still
        // destroyed later.
        fenetresClasses_.push_back(f);
        place += QPoint(40, 5);
        SpecPie p;
        // Row i is passed as number i + 1; with 4 classes the "Non classées" row passes 5. A
        // refusal is reported and the loop goes on with the next class, the refused window staying
        // hidden with its place in the cascade taken.
        const auto refus = rirazuz::pieVariableClasse(d, variable, i + 1, p);
        f->remplir(p);
        if (refus) {
            erreur(u8(refus->legende), u8(refus->texte));
            continue;
        }
        montrer(f);
    }
}

void TFormg1::motetoilesClick(QListWidgetItem* item) {
    garderUneCoche(motetoiles, item);
    activerLancet();
}

void TFormg1::sansnonClick() {
    QListWidgetItem* courant = motetoiles->currentItem();
    // Brings the list back to one tick, on its current row; a list without ticks is left alone.
    if (cochees(motetoiles) > 0) garderUneCoche(motetoiles, courant);
    activerLancet();
}

void TFormg1::lancetClick() {
    Formg3->hide();
    Formg4->hide();
    placerFixes();
    if (!donnees_) return;
    // Stays at -1 when nothing is ticked, and the range test below then ends the launch.
    int index = -1;
    for (int i = 0; i < motetoiles->count(); ++i)
        if (motetoiles->item(i)->checkState() == Qt::Checked) index = motetoiles->item(i)->data(Qt::UserRole).toInt();
    if (index < 0 || index >= donnees_->nbModalites()) return;
    const auto [g3, g4] = rirazuz::piesMotEtoile(*donnees_, donnees_->modalites[std::size_t(index)]);
    // Both pies are filled whatever the boxes say; the boxes only decide which windows are shown.
    Formg3->remplir(g3);
    Formg4->remplir(g4);
    Formg3->raise();
    Formg4->raise();
    // The left pie leaves out the eliminated u.c.e. and the right one counts them in, as the two
    // boxes are labelled.
    if (sansnon->isChecked()) montrer(Formg3);
    if (avecnon->isChecked()) montrer(Formg4);
}

// Registers how the charts view is made; nothing is built until the factory is called. Each call
// returns a new window created without a parent, left to the caller to manage.
void enregistrerVueGraphiques(Session& session) {
    session.fabriques[rirazuz::Commande::Secteurs] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TFormg1(s, d);
    };
}
