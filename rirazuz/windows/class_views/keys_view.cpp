/*
 * Shows the categorical keys of one class at a time, one tab for each class, and lets the user
 * sort, print and save them. FormShow reads the keys and their labels into cles_; OngletsClick
 * then has remplir derive lignes_ for the selected class, and trier orders lignes_ in place. The
 * grid is filled from lignes_ and so are the printed pages, so both follow the order last chosen.
 * The number of classes must be known before the keys are read, and the tabs are made only after
 * both reads have succeeded.
 */
#include "keys_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "class_view_parts.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/core/category_keys.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

TForm31::TForm31(Session& session, const DemandeVue& demande)
    : TVue(session, demande), ongletInitial(demande.ongletInitial) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(u8("Clés catégorielles - "));
    setMaximumWidth(600);
    resize(578, 486);
    auto* centre = new QWidget(this);
    auto* v = colonneCentrale(centre, 2);
    // The flag goes in by reference, so the tab bar sees its value at the moment of a tab change,
    // not the value it has here.
    Onglets = ongletsDeClasses(centre, 11, remplissage_, [this] { OngletsClick(); });
    v->addWidget(Onglets);
    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(0);
    const char* noms[3] = {"BitBtn1", "BitBtn2", "BitBtn3"};
    const char* legendes[3] = {"Catégorie grammaticale", "Khi2", "Effectif"};
    // Each button is one pixel wider than the grid column under it (373, 92, 85).
    const int largeurs[3] = {374, 93, 86};
    for (int c = 0; c < 3; ++c) {
        BitBtn[static_cast<std::size_t>(c)] = boutonEntete(centre, noms[c], u8(legendes[c]), largeurs[c]);
        entetes->addWidget(BitBtn[static_cast<std::size_t>(c)]);
    }
    entetes->addStretch();
    connect(BitBtn[0], &QPushButton::clicked, this, &TForm31::BitBtn1Click);
    connect(BitBtn[1], &QPushButton::clicked, this, &TForm31::BitBtn2Click);
    connect(BitBtn[2], &QPushButton::clicked, this, &TForm31::BitBtn3Click);
    v->addLayout(entetes);
    Grille = nouvelleGrille(centre, {373, 92, 85});
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPixelSize(12);
    Grille->setFont(arial);
    v->addWidget(Grille);
    setCentralWidget(centre);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    QAction* imprimer = fichier->addAction(u8("&Imprimer"));
    imprimer->setObjectName(QStringLiteral("Imprimer1"));
    connect(imprimer, &QAction::triggered, this, &TForm31::Imprimer1Click);
    QAction* enregistrer = fichier->addAction(u8("Enregistrer &sous..."));
    enregistrer->setObjectName(QStringLiteral("Enregistrersous1"));
    connect(enregistrer, &QAction::triggered, this, &TForm31::Enregistrersous1Click);
    fichier->addSeparator();
    connect(fichier->addAction(u8("&Fermer")), &QAction::triggered, this, &TForm31::Quitter1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    connect(tri->addAction(u8("&Catégorie grammaticale")), &QAction::triggered, this, &TForm31::BitBtn1Click);
    connect(tri->addAction(u8("&Khi2")), &QAction::triggered, this, &TForm31::BitBtn2Click);
    connect(tri->addAction(u8("&Effectif")), &QAction::triggered, this, &TForm31::BitBtn3Click);
}

// Every failed read ends the method before cles_ and the tabs are touched. A class count of 0 is
// no failure: the view then has no tab and an empty table.
void TForm31::FormShow() {
    setWindowTitle(u8("Clés catégorielles - ") + session().legende);
    const auto n = lireNbClassesProfil(this, traitement().get(), 32, 42);
    if (!n) return;
    nbClassesProfil = *n;
    const std::string message = "Pour accéder aux clés catégorielles il faut que l'étape C2 de l'analyse soit effectuée";
    auto cles = rirazuz::lireClesClasses(traitement()->fichierResultat(rirazuz::noms::kCles), nbClassesProfil);
    if (!cles) {
        fermerSurFichierManquant(this, traitement()->fichierResultat(rirazuz::noms::kCles), u8(message));
        return;
    }
    if (!rirazuz::nommerCles(*cles, traitement()->dossierAnalyse + std::string(rirazuz::noms::kListeCles))) {
        fermerSurFichierManquant(this, traitement()->dossierAnalyse + std::string(rirazuz::noms::kListeCles),
                                 u8(message));
        return;
    }
    const std::string fichierCles = traitement()->fichierResultat(rirazuz::noms::kCles);
    // The table is checked for damage only when signalerFichierCoupe returns false, so that one
    // file does not bring two messages.
    if (!signalerFichierCoupe(this, fichierCles)) {
        const std::string d =
            rirazuz::defautTableCles(rirazuz::readBytes(fichierCles).value_or(std::string()), nbClassesProfil);
        if (!d.empty())
            messageFichierEndommage(
                this, u8("Le tableau des clés est endommagé (%1) : les valeurs qu'il ne donne pas sont montrées à 0.")
                          .arg(u8(d)),
                fichierCles);
    }
    // The pointer leads into *cles, so it must be used before the move below. Code 0 is passed
    // when no key lacks a label.
    const rirazuz::Cle* sansLibelle = rirazuz::premiereCleSansLibelle(*cles);
    signalerListeClesEndommagee(this, traitement()->dossierAnalyse, sansLibelle ? sansLibelle->code : 0);
    cles_ = std::move(*cles);
    // The first addTab makes its tab current, which would run OngletsClick with the tabs half
    // made. The flag holds that back, and the call at the end loads the selected tab.
    remplissage_ = true;
    for (int k = 1; k <= nbClassesProfil; ++k) Onglets->addTab(QStringLiteral("Classe %1").arg(k));
    // With 5 classes, a wanted tab of 9 becomes 4. The count is tested first because std::clamp
    // needs an upper bound that is not below the lower one.
    if (Onglets->count() > 0) Onglets->setCurrentIndex(std::clamp(ongletInitial, 0, Onglets->count() - 1));
    remplissage_ = false;
    OngletsClick();
}

// Derives the lines afresh from cles_, which drops any sort made on them. Tab 0 is class 1;
// without a tab the index is -1 and the table is emptied.
void TForm31::remplir() {
    const int i = Onglets->currentIndex();
    lignes_ = i < 0 ? std::vector<rirazuz::LigneCle>{} : rirazuz::lignesCles(cles_, i + 1);
    afficher();
    // The window follows its table: 20 pixels a row, 140 more for the rest.
    const int hauteurGrille = 20 * (static_cast<int>(lignes_.size()) + 1);
    // 10 rows give 20 * 11 = 220, so a grid of 224 and a window of 360 pixels. From 27 rows on
    // they stay at 560 and 700.
    Grille->setFixedHeight(std::min(hauteurGrille + 4, 560));
    resize(width(), std::min(hauteurGrille, 560) + 140);
}

void TForm31::afficher() {
    std::vector<QStringList> l;
    for (const rirazuz::LigneCle& r : lignes_) l.push_back({fromCp1252(r[0]), fromCp1252(r[1]), fromCp1252(r[2])});
    remplirGrille(Grille, l, {1, 2});
}

void TForm31::OngletsClick() {
    if (!::resultatsAJour(this)) return;
    const int i = Onglets->currentIndex();
    if (i >= 0) colorerOngletChoisi(Onglets, couleurDeTexte(rirazuz::couleurClasse(i + 1)));
    remplir();
    // A newly chosen tab starts with khi2 descending, whatever was pressed before; the direction
    // kept for the count carries over from tab to tab.
    decroissant_[1] = true;
    trier(1);
}

// Undoes a sort rather than making one: remplir brings back the order lignesCles gives, so no
// button keeps a triangle.
void TForm31::BitBtn1Click() {
    remplir();
    for (QPushButton* b : BitBtn) b->setIcon(QIcon());
}

void TForm31::trier(int colonne) {
    const bool decroissant = decroissant_[static_cast<std::size_t>(colonne)];
    {
        EtapeEnCours etape(session().progression, u8(" Tri"), static_cast<int>(lignes_.size()));
        rirazuz::trierCles(lignes_, colonne, decroissant);
        afficher();
    }
    // The next press on this column goes the other way. The triangle below therefore has to come
    // from the local copy, which still tells the order just made.
    decroissant_[static_cast<std::size_t>(colonne)] = !decroissant;
    for (QPushButton* b : BitBtn) b->setIcon(QIcon());
    BitBtn[static_cast<std::size_t>(colonne)]->setIcon(decroissant ? triangleBas() : triangleHaut());
    BitBtn[static_cast<std::size_t>(colonne)]->setProperty("descendant", decroissant);
}

void TForm31::dessinerImpression(QPainter& p, int largeur, int hauteur, const std::function<void()>& nouvellePage) {
    std::vector<QStringList> l;
    for (const rirazuz::LigneCle& r : lignes_) l.push_back({fromCp1252(r[0]), fromCp1252(r[1]), fromCp1252(r[2])});
    const QString titre = windowTitle() + QLatin1Char(' ') + Onglets->tabText(Onglets->currentIndex());
    imprimerTableau(p, largeur, hauteur, titre,
                    {{u8("Catégorie grammaticale"), 400, 400}, {u8("Khi2"), 1820, 1800}, {u8("Effectif"), 2170, 2150}},
                    {380, 1800, 2150, 2500}, l, nouvellePage);
}

bool TForm31::imprimerPdf(const QString& chemin) {
    return imprimerEnPdf(chemin, [this](auto&&... a) { dessinerImpression(a...); });
}

void TForm31::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    imprimerAvecDialogue(this, [this](auto&&... a) { dessinerImpression(a...); });
}

void TForm31::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    if (!session().exp) return;
    // copieGrille_ owns the copy, so the pointer returned stays valid after the callback ends,
    // until a later call replaces it.
    session().exp->ouvrir(this, Grille->rowCount(), [this]() -> const QTableWidget* {
        copieGrille_ = grilleAvecTitres(*Grille, {u8("Catégorie grammaticale"), u8("Khi2"), u8("Effectif")}, this);
        return copieGrille_.get();
    });
}

void enregistrerVueCles(Session& session) {
    session.fabriques[rirazuz::Commande::Cles] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm31(s, d);
    };
}
