/*
 * Shows the repeated segments with their counts, for each class, for the unclassified part and for
 * the whole text, and lets the user sort, print and save them. FormShow loads the per-class list
 * and the whole-text list, reports damage, counts both and makes the tabs. OngletsClick then picks
 * the lines of the selected tab into lignes_, by absolute or relative count, and sorts them by
 * count. The grid and the printed pages are both filled from lignes_. The sort directions
 * sensEffectif and sensSegment are shared by the header buttons and the Tri menu.
 */
#include "segments_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "class_view_parts.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "platform/files.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

TForm15::TForm15(Session& session, const DemandeVue& demande) : TVue(session, demande) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(u8("Segments répétés "));
    setFixedSize(535, 524);
    auto* centre = new QWidget(this);
    auto* v = colonneCentrale(centre, 2);
    // Nine tabs or more in a narrow window: a smaller font.
    Onglets = ongletsDeClasses(centre, 10, remplissage_, [this] { OngletsClick(); });
    v->addWidget(Onglets);
    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(0);
    BitBtn1 = boutonEntete(centre, "BitBtn1", u8("Effectif    "), 92);
    BitBtn2 = boutonEntete(centre, "BitBtn2", u8("Segments répétés maximaux                   "), 395);
    entetes->addWidget(BitBtn1);
    entetes->addWidget(BitBtn2);
    entetes->addStretch();
    v->addLayout(entetes);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm15::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm15::BitBtn2Click);
    // Button1 and Button2 stay hidden and have no click connected. Their captions record the
    // direction of the last sort by count and by segment, which toggleSort writes.
    Button1 = new QPushButton(QStringLiteral(">>"), centre);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new QPushButton(QStringLiteral(">>"), centre);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    // The third column has width 0: afficher still fills it with the count in the whole text, so
    // the value is in the grid without being seen.
    Grille = nouvelleGrille(centre, {91, 395, 0});
    v->addWidget(Grille);
    setCentralWidget(centre);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    QMenu* comptage = fichier->addMenu(u8("&Comptage des segments"));
    // An action group is exclusive by default, so checking one way of counting unchecks the other
    // and absolu() needs to look at only one of them.
    auto* groupe = new QActionGroup(this);
    Absolu1 = comptage->addAction(u8("&Absolu"));
    Absolu1->setObjectName(QStringLiteral("Absolu1"));
    Relatif1 = comptage->addAction(u8("&Relatif"));
    Relatif1->setObjectName(QStringLiteral("Segmentsrptsmaximaux1"));
    for (QAction* a : {Absolu1, Relatif1}) {
        a->setCheckable(true);
        groupe->addAction(a);
    }
    Absolu1->setChecked(true);
    connect(Absolu1, &QAction::triggered, this, &TForm15::Absolu1Click);
    connect(Relatif1, &QAction::triggered, this, &TForm15::Segmentsrptsmaximaux1Click);
    QAction* enregistrer = fichier->addAction(u8("Enregistrer &sous..."));
    enregistrer->setObjectName(QStringLiteral("Enregistrersous1"));
    connect(enregistrer, &QAction::triggered, this, &TForm15::Enregistrersous1Click);
    QAction* imprimer = fichier->addAction(u8("&Imprimer"));
    imprimer->setObjectName(QStringLiteral("Imprimer1"));
    connect(imprimer, &QAction::triggered, this, &TForm15::Imprimer1Click);
    fichier->addSeparator();
    connect(fichier->addAction(u8("&Fermer")), &QAction::triggered, this, &TForm15::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    connect(tri->addAction(u8("&Effectif")), &QAction::triggered, this, &TForm15::Button1Click);
    connect(tri->addAction(u8("&Segments répétés")), &QAction::triggered, this, &TForm15::Button2Click);
}

bool TForm15::absolu() const { return Absolu1->isChecked(); }

// Both segment files must be read before the view shows anything; if either fails, the method
// returns before the member lists and the tabs are touched. The order below matters: the checks
// need both lists whole, the counts need them in the members, and the first OngletsClick needs
// counts and tabs.
void TForm15::FormShow() {
    setWindowTitle(u8("Segments répétés ") + session().legende);
    const auto n = lireNbClassesProfil(this, traitement().get(), 32, 42);
    if (!n) return;
    nbClassesProfil = *n;
    TForm6* progression = session().progression;
    std::optional<std::vector<rirazuz::SegmentRepete>> parClasse;
    // Each reader describes here the damage it met in its own file. A file can thus be read and
    // still leave a text, which is reported further down.
    std::string defautClasses, defautTexte;
    {
        // The braces end this progress step as soon as the file is read, before a message box can
        // open.
        EtapeEnCours etape(progression, u8(" Chargement des segments répétés par classe"));
        parClasse =
            rirazuz::lireSegmentsClasses(traitement()->fichierResultat(rirazuz::noms::kSegments), &defautClasses);
    }
    if (!parClasse) {
        // The per-class segments are written by the step D2.
        fermerSurFichierManquant(
            this, traitement()->fichierResultat(rirazuz::noms::kSegments),
            u8("Pour accéder aux segments répétés il faut que l'étape D2 de l'analyse soit effectuée"));
        return;
    }
    std::optional<std::vector<rirazuz::SegmentRepete>> texte;
    {
        EtapeEnCours etape(progression, u8(" Chargement des segments répétés sur tout le texte"));
        texte = rirazuz::lireSegmentsTexte(
            traitement()->dossierResultats + std::string(rirazuz::noms::kSegmentsTexte), &defautTexte);
    }
    if (!texte) {
        fermerSurFichierManquant(
            this, traitement()->dossierResultats + std::string(rirazuz::noms::kSegmentsTexte),
            u8("Pour accéder aux segments répétés il faut que l'étape D2 de l'analyse soit effectuée"));
        return;
    }
    const std::string fichierClasses = traitement()->fichierResultat(rirazuz::noms::kSegments);
    const std::string fichierTexte = traitement()->dossierResultats + std::string(rirazuz::noms::kSegmentsTexte);
    // One box: the first damaged file, the per-class one first; each file's
    // own lines before what the two tell of each other.
    const QString laisses = u8(" : la vue laisse de côté ses lignes illisibles ou en double.");
    // The checks below run only when neither file was reported as cut. The second call is skipped
    // when the first returns true, so a cut per-class file hides the state of the other one.
    if (!signalerFichierCoupe(this, fichierClasses) && !signalerFichierCoupe(this, fichierTexte)) {
        // An empty list is passed when the analysis has no classes loaded.
        const std::vector<int> classes =
            traitement()->classes ? traitement()->classes->classesDecrites() : std::vector<int>{};
        // The branches go from the most certain finding to the least, and only the first that
        // applies is shown. The comparison of the two files comes last, as it means something only
        // once each has passed its own check. Its result t is declared in a condition and stays in
        // scope for the branch after it.
        if (!defautClasses.empty())
            messageFichierEndommage(
                this, u8("Le fichier des segments par classe est endommagé (%1)").arg(u8(defautClasses)) + laisses,
                fichierClasses);
        else if (!defautTexte.empty())
            messageFichierEndommage(
                this, u8("Le fichier des segments de tout le texte est endommagé (%1)").arg(u8(defautTexte)) + laisses,
                fichierTexte);
        else if (const std::string d = rirazuz::defautSegmentsClasses(*parClasse, classes); !d.empty())
            messageFichierEndommage(
                this, u8("Le fichier des segments par classe est incomplet (%1) : la vue ne montre que ce qu'il contient.")
                          .arg(u8(d)),
                fichierClasses);
        else if (const rirazuz::DefautSegmentsTexte t = rirazuz::defautSegmentsTexte(*parClasse, *texte);
                 t.lesDeux)
            // The figures cannot tell which of the two is wrong: both named.
            messageFichierEndommage(
                this,
                u8("Les fichiers des segments par classe et de tout le texte ne s'accordent pas (%1) : l'un des "
                   "deux est endommagé, la vue montre ce qu'ils contiennent.\nFichier : %2")
                    .arg(u8(t.quoi), u8(rirazuz::nomFichier(fichierClasses))),
                fichierTexte);
        else if (!t.quoi.empty())
            messageFichierEndommage(
                this, u8("Le fichier des segments de tout le texte est incomplet (%1) : la vue ne montre que ce qu'il contient.")
                          .arg(u8(t.quoi)),
                fichierTexte);
    }
    // The lists are moved, not copied, so parClasse and texte must not be read after this point.
    listeSegments = std::move(*parClasse);
    listeSegmentsTexte = std::move(*texte);
    {
        EtapeEnCours etape(progression, u8(" Comptage absolu des segments par classe"),
                           static_cast<int>(listeSegments.size()));
        // Counting is done once for each list, here. A change of tab or of counting mode
        // afterwards only selects and sorts lines.
        rirazuz::compterAbsolus(listeSegments);
    }
    {
        EtapeEnCours etape(progression, u8(" Comptage absolu des segments répétés de tout le texte"),
                           static_cast<int>(listeSegmentsTexte.size()));
        rirazuz::compterAbsolus(listeSegmentsTexte);
    }
    // While the flag is set, the change of current tab caused by the first addTab does not reach
    // OngletsClick; the explicit call below loads the first tab when all tabs exist.
    remplissage_ = true;
    for (int k = 1; k <= nbClassesProfil; ++k) Onglets->addTab(QStringLiteral("Classe %1").arg(k));
    // With 5 classes the tabs are 0 to 4 for the classes, 5 for the unclassified part and 6 for
    // the whole text. OngletsClick relies on this order, so a tab added or moved here needs the
    // same change there.
    Onglets->addTab(u8("Non classées"));
    Onglets->addTab(u8("Tout le texte"));
    Onglets->setCurrentIndex(0);
    remplissage_ = false;
    OngletsClick();
    // OngletsClick has sorted by count in descending order but set no triangle. The first press
    // turns the order to ascending, the second back to descending, which leaves the same order
    // with the down triangle on the button.
    BitBtn1Click();
    BitBtn1Click();
}

void TForm15::afficher() {
    std::vector<QStringList> l;
    l.reserve(lignes_.size());
    for (const rirazuz::LigneSegment& r : lignes_)
        l.push_back({QString::fromStdString(r.effectif), fromCp1252(r.segment), QString::fromStdString(r.effectifTexte)});
    remplirGrille(Grille, l, {0});
}

void TForm15::OngletsClick() {
    if (!::resultatsAJour(this)) return;
    const int i = Onglets->currentIndex();
    if (i < 0) return;
    // Only the class tabs have a colour of their own; the last two take the menu colour.
    colorerOngletChoisi(Onglets, i < nbClassesProfil ? couleurDeTexte(rirazuz::couleurClasse(i + 1)) : kCouleurMenu);
    {
        EtapeEnCours etape(session().progression,
                           i <= nbClassesProfil ? u8(" Chargement des segments répétés par classe")
                                                : u8(" Chargement des segments répétés sur tout le texte"));
        // With 5 classes, tab 2 asks for class 3 and tab 5 for class 0, the unclassified segments,
        // both from the per-class list. Tab 6 uses the whole-text list with -1 in place of a
        // class.
        if (i <= nbClassesProfil)
            lignes_ = rirazuz::lignesSegments(listeSegments, i < nbClassesProfil ? i + 1 : 0, absolu());
        else
            lignes_ = rirazuz::lignesSegments(listeSegmentsTexte, -1, absolu());
        afficher();
    }
    // The value 1 makes the next sort descending, so a newly selected tab starts with its highest
    // counts. sensSegment is left alone and keeps its direction from tab to tab.
    sensEffectif = 1;
    Button1Click();
}

// Sorts lignes_ in the direction that `sens` announces and stores the opposite one: 2 means that
// the next sort is ascending, any other value that it is descending. From 1, the caption becomes
// ">>", `sens` becomes 2 and `trier` receives true; the next call gives "<<", 1 and false. `trier`
// is a plain function pointer, so a lambda with captures cannot be passed.
void TForm15::toggleSort(QPushButton* bouton, int& sens,
                         void (*trier)(std::vector<rirazuz::LigneSegment>&, bool)) {
    const bool croissant = sens == 2;
    bouton->setText(croissant ? QStringLiteral("<<") : QStringLiteral(">>"));
    sens = croissant ? 1 : 2;
    trier(lignes_, !croissant);
    afficher();
}

void TForm15::Button1Click() { toggleSort(Button1, sensEffectif, rirazuz::trierParEffectif); }
void TForm15::Button2Click() { toggleSort(Button2, sensSegment, rirazuz::trierParSegment); }

void TForm15::BitBtn1Click() {
    // The direction is worked out before Button1Click, which changes sensEffectif. The test
    // mirrors the one in toggleSort, and the two must stay in step or the triangle would
    // contradict the rows.
    const bool decroissant = sensEffectif != 2;
    Button1Click();
    ++appuisEffectif_;
    BitBtn2->setIcon(QIcon());
    // The triangle says the order just made.
    BitBtn1->setIcon(decroissant ? triangleBas() : triangleHaut());
    BitBtn1->setProperty("descendant", decroissant);
}

void TForm15::BitBtn2Click() {
    // As for the count, this has to be read before the sort flips sensSegment.
    const bool decroissant = sensSegment != 2;
    Button2Click();
    ++appuisSegment_;
    BitBtn1->setIcon(QIcon());
    BitBtn2->setIcon(decroissant ? triangleBas() : triangleHaut());
    BitBtn2->setProperty("descendant", decroissant);
}

// The menu mark is set first because OngletsClick reads it through the method absolu(), which the
// parameter hides in this body. setChecked does not emit triggered, so the menu slots are not
// called again from here.
void TForm15::compter(bool absolu) {
    (absolu ? Absolu1 : Relatif1)->setChecked(true);
    OngletsClick();
}

void TForm15::Absolu1Click() { compter(true); }
void TForm15::Segmentsrptsmaximaux1Click() { compter(false); }

// Prints the lines of the selected tab in their present order, with the tab's caption at the end
// of the title. The whole-text count of the hidden grid column is left out, so two columns stand
// between three vertical lines, the last at 2500.
void TForm15::dessinerImpression(QPainter& p, int largeur, int hauteur, const std::function<void()>& nouvellePage) {
    std::vector<QStringList> l;
    for (const rirazuz::LigneSegment& r : lignes_)
        l.push_back({QString::fromStdString(r.effectif), fromCp1252(r.segment)});
    const QString titre = windowTitle() + QLatin1Char(' ') + Onglets->tabText(Onglets->currentIndex());
    imprimerTableau(p, largeur, hauteur, titre,
                    {{u8("     Effectif"), 400, 400}, {u8("     Segment répété"), 900, 900}}, {380, 900, 2500}, l,
                    nouvellePage);
}

bool TForm15::imprimerPdf(const QString& chemin) {
    return imprimerEnPdf(chemin, [this](auto&&... a) { dessinerImpression(a...); });
}

void TForm15::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    imprimerAvecDialogue(this, [this](auto&&... a) { dessinerImpression(a...); });
}

void TForm15::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    if (!session().exp) return;
    // The copy is made only when the callback is called, with a title row that the row count
    // passed here does not include. copieGrille_ keeps it alive after the callback returns.
    session().exp->ouvrir(this, Grille->rowCount(), [this]() -> const QTableWidget* {
        copieGrille_ = grilleAvecTitres(*Grille, {u8("     Effectif"), u8("     Segment répété")}, this);
        return copieGrille_.get();
    });
}

void enregistrerVueSegments(Session& session) {
    // The maker captures nothing: the session and the request come with each call, so every call
    // gives a new view.
    session.fabriques[rirazuz::Commande::Segments] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm15(s, d);
    };
}
