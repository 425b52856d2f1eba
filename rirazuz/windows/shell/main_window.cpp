#include "main_window.h"

#include "about_box.h"
#include "file_messages.h"
#include "stages/common/run_mark.h"
#include "rirazuz/core/run_state.h"
#include "class_colours.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/output/export_notice.h"
#include "rirazuz/core/init_file.h"
#include "older_windows.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "progress_window.h"
#include "resume_window.h"
#include "synthesis_page.h"
#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/window_text.h"
#include "treatment_list_window.h"
#include "viewer_style.h"

#include "corpus/corpus_loader.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "platform/archive_document.h"
#include "rirazuz/windows/output/print_dialog.h"

#include <algorithm>

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>


using rirazuz::Commande;
using rirazuz::Genre;

namespace {

// The viewer's one title while no treatment is open: the application's
// name, which the window also shows before its first list.
const QString kTitreSansTraitement = QStringLiteral("Module de rirazuzation");

constexpr int kLargeurClient = 795;
constexpr int kHauteurClient = 590;
constexpr int kLargeurColonne = 129;

QAction* action(QMenu* menu, const char* nom, const char* texte, const QKeySequence& raccourci = {}) {
    QAction* a = menu->addAction(u8(texte));
    a->setObjectName(QString::fromLatin1(nom));
    if (!raccourci.isEmpty()) a->setShortcut(raccourci);
    return a;
}

QMenu* sousMenu(QMenu* menu, const char* nom, const char* texte) {
    QMenu* m = menu->addMenu(u8(texte));
    m->setObjectName(QString::fromLatin1(nom));
    m->menuAction()->setObjectName(QString::fromLatin1(nom));
    return m;
}

QWidget* panneau(QWidget* parent, const char* nom, const QRect& r) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setGeometry(r);
    fondUni(p, kCouleurMenu);
    return p;
}

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, const QRect& r, int pixels = 11,
                  bool gras = false) {
    auto* e = new QLabel(texte, parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(r);
    e->setFont(policeVue(pixels, gras));
    return e;
}

// The class number of a hot spot: the digits after its prefix ("l3", "z12",
// "pz4").
int classeDuNom(const QString& nom) {
    int i = 0;
    while (i < nom.size() && !nom[i].isDigit()) ++i;
    return nom.mid(i).toInt();
}

}  // namespace

TForm1::TForm1(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    initialiserImages();
    setObjectName(QStringLiteral("Form1"));
    // Single border, system menu and minimise box: no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setWindowIcon(QIcon(QStringLiteral(":/rirazuz/rirazuz.png")));
    creerMenus();
    creerBarre();
    creerPage();
    setFixedSize(kLargeurClient, kHauteurClient + menuBar()->sizeHint().height());

    Form2 = new TForm2(this);
    Form6 = new TForm6(this);
    session_.progression = Form6;
    session_.impdic = new TImpdic(this);
    session_.exp = new TExp(session_, this);
    // Older windows that the viewer keeps but never shows.
    new TForm11(session_, this);
    new TForm12(session_, this);
    new TForm14(session_, this);
    new TFormClasse(this);
    form_export = new Tform_export(this);

    connect(&session_, &Session::commandeDemandee, this, &TForm1::executerCommande);
    connect(&session_, &Session::resultatsModifies, this,
            [this](QWidget* fenetre) { rouvrir(Commande::Synthese, fenetre); });
    etatSansTraitement();
    centreOnScreen(this);
}

TForm1::~TForm1() {
    for (auto& [c, v] : vues_) delete v.data();
    delete Form10.data();
    delete Resume.data();
}

TForm10* TForm1::listeTraitements() const { return Form10.data(); }
TResume* TForm1::resume() const { return Resume.data(); }

TVue* TForm1::vue(Commande c) const {
    const auto it = vues_.find(c);
    return it == vues_.end() ? nullptr : it->second.data();
}

void TForm1::creerMenus() {
    QMenuBar* barre = menuBar();
    barre->setObjectName(QStringLiteral("MainMenu1"));

    Fichier1 = barre->addMenu(u8("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Fichier1->menuAction()->setObjectName(QStringLiteral("Fichier1"));
    Ouvrir1 = sousMenu(Fichier1, "Ouvrir1", "&Ouvrir traitement");
    Classificationsdoubles5 = action(Ouvrir1, "Classificationsdoubles5", "Classifications &doubles");
    Classificationssimples5 = action(Ouvrir1, "Classificationssimples5", "Classifications &simples");
    Tricroissuruneforme5 = action(Ouvrir1, "Tricroissuruneforme5", "Tris croisés sur une &forme");
    Tricroissurunevariable5 = action(Ouvrir1, "Tricroissurunevariable5", "Tris croisés sur une &variable");
    Tous1 = action(Ouvrir1, "Tous1", "&Tous");
    Rsum1 = action(Fichier1, "Rsum1", "&Résumé");
    Imprimer1 = action(Fichier1, "Imprimer1", "&Imprimer");
    Fichier1->addSeparator();
    Lancerredigel2 = sousMenu(Fichier1, "Lancerredigel2", "&Lancer Redigel");
    Texte1 = action(Lancerredigel2, "Texte1", "&Texte", QKeySequence(Qt::CTRL | Qt::Key_F7));
    Rapportrsum2 = action(Lancerredigel2, "Rapportrsum2", "Rapport &résumé");
    Rapporttudiant1 = action(Lancerredigel2, "Rapporttudiant1", "Rapport &résumé", QKeySequence(Qt::Key_F8));
    Rapportdtaill2 = action(Lancerredigel2, "Rapportdtaill2", "Rapport &détaillé");
    Fichier1->addSeparator();
    Archive1 = sousMenu(Fichier1, "Archive1", "&Archive");
    Concordances1 = action(Archive1, "Concordances1", "&Concordance");
    Graphique1 = action(Archive1, "Graphique1", "&Graphique");
    ChangerdeRpertoire1 = action(Fichier1, "ChangerdeRpertoire1", "Changer de Répertoire");
    Fermertout1 = action(Fichier1, "Fermertout1", "&Fermer tout");
    Fichier1->addSeparator();
    Quitter1 = action(Fichier1, "Quitter1", "&Fermer");
    Fichier1->addSeparator();
    Synthse1 = action(Fichier1, "Synthse1", "&Synthèse", QKeySequence(Qt::Key_F1));
    N7 = Fichier1->addSeparator();
    Test1 = action(Fichier1, "Test1", "Test");
    Voirlarchivegraphique1 = action(Fichier1, "Voirlarchivegraphique1", "Voir l'archive graphique");

    Dictionnaires1 = barre->addMenu(u8("&Dictionnaires"));
    Dictionnaires1->setObjectName(QStringLiteral("Dictionnaires1"));
    Dictionnaires1->menuAction()->setObjectName(QStringLiteral("Dictionnaires1"));
    FormesComplte1 = action(Dictionnaires1, "FormesComplte1", "Formes &Complètes", QKeySequence(Qt::Key_F7));
    FormesRduites1 =
        action(Dictionnaires1, "FormesRduites1", "Formes &Réduites", QKeySequence(Qt::CTRL | Qt::Key_F9));

    ProfilsClasses1 = barre->addMenu(u8("&Profils classes"));
    ProfilsClasses1->setObjectName(QStringLiteral("ProfilsClasses1"));
    ProfilsClasses1->menuAction()->setObjectName(QStringLiteral("ProfilsClasses1"));
    PrsencesSignificatives1 = action(ProfilsClasses1, "PrsencesSignificatives1", "&Présences significatives",
                                     QKeySequence(Qt::Key_F5));
    AbsencesSignificatives1 = action(ProfilsClasses1, "AbsencesSignificatives1", "&Absences significatives",
                                     QKeySequence(Qt::Key_F12));
    Clscatgorielles1 =
        action(ProfilsClasses1, "Clscatgorielles1", "&Clés catégorielles", QKeySequence(Qt::Key_F11));
    UceCaractristiques1 =
        action(ProfilsClasses1, "UceCaractristiques1", "&u.c.e. caractéristiques", QKeySequence(Qt::Key_F4));
    segmentsRpts1 = action(ProfilsClasses1, "segmentsRpts1", "&Segments répétés ", QKeySequence(Qt::Key_F10));

    Graphiques1 = barre->addMenu(u8("&Graphiques"));
    Graphiques1->setToolTipsVisible(true);
    Graphiques1->setObjectName(QStringLiteral("Graphiques1"));
    Graphiques1->menuAction()->setObjectName(QStringLiteral("Graphiques1"));
    AFC1 = action(Graphiques1, "AFC1", "Analyse &Factorielle des Correspondances", QKeySequence(Qt::Key_F3));
    CDH1 = action(Graphiques1, "CDH1", "Arbres de la Classification &Descendante Hiérarchique",
                  QKeySequence(Qt::Key_F2));
    CAH1 = action(Graphiques1, "CAH1", "Arbres de la Classification &Ascendante Hiérarchique",
                  QKeySequence(Qt::Key_F6));
    // F5 stays with the significant presences, as when this item could not
    // be enabled.
    Secteurs1 = action(Graphiques1, "Secteurs1", "Représentations en &Secteurs");

    N1 = barre->addAction(u8("&?"));
    N1->setObjectName(QStringLiteral("N1"));

    // Items without any function, and the ones no operation ever shows.
    for (QAction* a : {Rsum1, Imprimer1, Rapportrsum2, Rapportdtaill2, ChangerdeRpertoire1, Fermertout1,
                       Synthse1, N7, Test1, Voirlarchivegraphique1, N1})
        a->setVisible(false);
    for (QAction* a : {Rsum1, Imprimer1, Rapportrsum2, Rapportdtaill2, ChangerdeRpertoire1, Fermertout1,
                       Test1, Voirlarchivegraphique1})
        a->setEnabled(false);
    Archive1->menuAction()->setEnabled(false);

    connect(Classificationsdoubles5, &QAction::triggered, this, &TForm1::Classificationsdoubles5Click);
    connect(Classificationssimples5, &QAction::triggered, this, &TForm1::Classificationssimples5Click);
    connect(Tricroissuruneforme5, &QAction::triggered, this, &TForm1::Tricroissuruneforme5Click);
    connect(Tricroissurunevariable5, &QAction::triggered, this, &TForm1::Tricroissurunevariable5Click);
    connect(Tous1, &QAction::triggered, this, &TForm1::Tous1Click);
    connect(Rsum1, &QAction::triggered, this, &TForm1::Rsum1Click);
    connect(Imprimer1, &QAction::triggered, this, &TForm1::Imprimer1Click);
    connect(Texte1, &QAction::triggered, this, &TForm1::Texte1Click);
    connect(Rapportrsum2, &QAction::triggered, this, &TForm1::Rapportrsum2Click);
    connect(Rapporttudiant1, &QAction::triggered, this, &TForm1::Rapporttudiant1Click);
    connect(Rapportdtaill2, &QAction::triggered, this, &TForm1::Rapportdtaill2Click);
    connect(Concordances1, &QAction::triggered, this, &TForm1::Concordances1Click);
    connect(Graphique1, &QAction::triggered, this, &TForm1::Graphique1Click);
    connect(Voirlarchivegraphique1, &QAction::triggered, this, &TForm1::Voirlarchivegraphique1Click);
    connect(Quitter1, &QAction::triggered, this, &TForm1::Quitter1Click);
    connect(Synthse1, &QAction::triggered, this, &TForm1::Synthse1Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(FormesComplte1, &QAction::triggered, this, &TForm1::FormesComplte1Click);
    connect(FormesRduites1, &QAction::triggered, this, &TForm1::FormesRduites1Click);
    connect(PrsencesSignificatives1, &QAction::triggered, this, &TForm1::PrsencesSignificatives1Click);
    connect(AbsencesSignificatives1, &QAction::triggered, this, &TForm1::AbsencesSignificatives1Click);
    connect(Clscatgorielles1, &QAction::triggered, this, &TForm1::Clscatgorielles1Click);
    connect(UceCaractristiques1, &QAction::triggered, this, &TForm1::UceCaractristiques1Click);
    connect(segmentsRpts1, &QAction::triggered, this, &TForm1::segmentsRpts1Click);
    connect(AFC1, &QAction::triggered, this, &TForm1::AFC1Click);
    connect(CDH1, &QAction::triggered, this, &TForm1::CDH1Click);
    connect(CAH1, &QAction::triggered, this, &TForm1::CAH1Click);
    connect(Secteurs1, &QAction::triggered, this, &TForm1::Secteurs1Click);
}

void TForm1::creerBarre() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(28, 28));
    ToolBar1->setFixedHeight(41);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    fondUni(ToolBar1, kCouleurMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    const QSize taille(67, 41);
    for (int n : {1, 2, 0, 3, 4, 5, 6, 8, 9, 11, 10}) {
        if (n == 0) {
            ajouterSeparateur(ToolBar1, QStringLiteral("ToolButton16"), 110);
            continue;
        }
        boutons_[n] = ajouterBouton(ToolBar1, n, taille);
    }
    boutons_[1]->setEnabled(false);
    boutons_[2]->setEnabled(false);
    boutons_[3]->setCheckable(true);
    boutons_[3]->setChecked(true);
    boutons_[3]->setEnabled(false);
    connect(boutons_[3], &QAction::triggered, this, &TForm1::ToolButton3Click);
    connect(boutons_[4], &QAction::triggered, this, &TForm1::ToolButton4Click);
    connect(boutons_[5], &QAction::triggered, this, &TForm1::ToolButton5Click);
    connect(boutons_[6], &QAction::triggered, this, &TForm1::ToolButton6Click);
    connect(boutons_[8], &QAction::triggered, this, &TForm1::ToolButton8Click);
    connect(boutons_[9], &QAction::triggered, this, &TForm1::ToolButton9Click);
    connect(boutons_[10], &QAction::triggered, this, &TForm1::ToolButton10Click);
    connect(boutons_[11], &QAction::triggered, this, &TForm1::ToolButton11Click);
}

void TForm1::creerPage() {
    page_ = new QWidget(this);
    page_->setObjectName(QStringLiteral("page"));
    fondUni(page_, kCouleurMenu);
    setCentralWidget(page_);
    const int largeur = session_.largeurVues;
    const int hauteur = session_.hauteurVues;

    Panel2 = panneau(page_, "Panel2", QRect(0, 0, largeur, 32));
    Label4 = etiquette(Panel2, "Label4", u8("SYNTHESE TRAITEMENT "), QRect(10, 6, 200, 20), 13, true);
    Desc = new QLineEdit(Panel2);
    Desc->setObjectName(QStringLiteral("Desc"));
    Desc->setGeometry(212, 4, 300, 24);
    Desc->setReadOnly(true);
    Desc->setFrame(false);
    Desc->setFont(policeVue(14, true));
    Desc->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: red; }"));
    AvisAnalyse = etiquette(Panel2, "AvisAnalyse", QString(), QRect(520, 1, largeur - 530, 30), 10, true);
    AvisAnalyse->setWordWrap(true);
    AvisAnalyse->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    AvisAnalyse->hide();

    // The left column: descending tree, classes, factor map, ascending trees.
    int y = 32;
    Panel4 = panneau(page_, "Panel4", QRect(0, y, kLargeurColonne, 99));
    graph = etiquette(Panel4, "graph", QString(), QRect(5, 2, 118, 95));
    graph->setToolTip(u8("Classification descendante hiérarchique"));
    y += 99;
    Panel5 = panneau(page_, "Panel5", QRect(0, y, kLargeurColonne, 128));
    Label2 = etiquette(Panel5, "Label2", u8("u.c.e. classées"), QRect(6, 4, 121, 18), 11, true);
    Label12 = etiquette(Panel5, "Label12", QString(), QRect(6, 22, 118, 16));
    for (int i = 0; i < 8; ++i) {
        l[i] = etiquette(Panel5, "", QString(), QRect(4, 39 + 11 * i, 124, 11));
        l[i]->setObjectName(QStringLiteral("l%1").arg(i + 1));
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(8);
        f.setLetterSpacing(QFont::PercentageSpacing, 90);
        l[i]->setFont(f);
    }
    // More classes than lines: the list of every class line takes their
    // place, and scrolls.
    Listeclasses = new QListWidget(Panel5);
    Listeclasses->setObjectName(QStringLiteral("Listeclasses"));
    Listeclasses->setGeometry(2, 39, kLargeurColonne - 2, 88);
    QFont serre = l[0]->font();
    serre.setLetterSpacing(QFont::PercentageSpacing, 85);
    Listeclasses->setFont(serre);
    Listeclasses->setFrameShape(QFrame::NoFrame);
    Listeclasses->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A narrow scroll bar, so that a whole line stands beside it.
    Listeclasses->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; } QListWidget::item { "
                       "padding: 0px; margin: 0px; } QScrollBar:vertical { width: 8px; }"));
    Listeclasses->setUniformItemSizes(true);
    Listeclasses->setSpacing(0);
    connect(Listeclasses, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListeclassesDblClick(Listeclasses->row(item)); });
    Listeclasses->hide();
    y += 128;
    Panel7 = panneau(page_, "Panel7", QRect(0, y, kLargeurColonne, 65));
    VtChart1 = etiquette(Panel7, "VtChart1", QString(), QRect(4, 1, 121, 63));
    y += 65;
    Panel6 = panneau(page_, "Panel6", QRect(0, y, kLargeurColonne, 100));
    Label5 = etiquette(Panel6, "Label5", u8("Analyse factorielle"), QRect(6, 2, 121, 18), 11, true);
    Label10 = etiquette(Panel6, "Label10", QString(), QRect(6, 20, 18, 14));
    afc = etiquette(Panel6, "afc", QString(), QRect(24, 21, 81, 76));
    afc->setFrameShape(QFrame::StyledPanel);
    y += 100;
    Panafc = panneau(page_, "Panafc", QRect(0, y, kLargeurColonne, hauteur - y));
    Label9 = etiquette(Panafc, "Label9", u8("Classif.ascendante"), QRect(6, 2, 121, 18), 11, true);
    Image5 = etiquette(Panafc, "Image5", QString(), QRect(6, 2, 121, 18));
    Image5->lower();
    // The classes under the heading, one a line; past the panel's room, they
    // scroll.
    ScrollBoxCah = new QScrollArea(Panafc);
    ScrollBoxCah->setObjectName(QStringLiteral("ScrollBoxCah"));
    ScrollBoxCah->setGeometry(0, 22, kLargeurColonne, hauteur - y - 22);
    ScrollBoxCah->setFrameShape(QFrame::NoFrame);
    ScrollBoxCah->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxCah->setWidgetResizable(true);
    ScrollBoxCah->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 8px; }"));
    auto* lignesCah = new QWidget;
    lignesCah->setObjectName(QStringLiteral("LignesCah"));
    fondUni(lignesCah, kCouleurMenu);
    ScrollBoxCah->setWidget(lignesCah);
    fondUni(ScrollBoxCah->viewport(), kCouleurMenu);
    for (int i = 0; i < 8; ++i) ajouterLigneCah();

    // The main area: the corpus line and the page.
    Panel1 = panneau(page_, "Panel1", QRect(kLargeurColonne, 32, largeur - kLargeurColonne, hauteur - 32));
    Fichier = etiquette(Panel1, "Fichier", QString(), QRect(8, 4, largeur - kLargeurColonne - 16, 18));
    Label6 = etiquette(Panel1, "Label6", QString(), QRect(8, 22, largeur - kLargeurColonne - 16, 16));
    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(4, 40, largeur - kLargeurColonne - 8, hauteur - 32 - 44);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* feuille = new QWidget;
    feuille->setObjectName(QStringLiteral("Feuille"));
    fondUni(feuille, Qt::white);
    ScrollBox1->setWidget(feuille);
    ScrollBox1->setWidgetResizable(true);

    // The start picture over the whole page until a treatment opens.
    Panel3 = panneau(page_, "Panel3", QRect(0, 0, kLargeurClient, kHauteurClient));
    Logo = etiquette(Panel3, "Logo", QString(), QRect(0, 0, kLargeurClient, kHauteurClient));
    Logo->setPixmap(QPixmap(QStringLiteral(":/rirazuz/logo.png")));
    Logo->setScaledContents(true);

    for (QLabel* hot : {Label2, Label12, Label5, Label10, afc, graph, Image5, Label9})
        hot->installEventFilter(this);
    for (int i = 0; i < 8; ++i) l[i]->installEventFilter(this);
    Listeclasses->installEventFilter(this);
    page_->installEventFilter(this);

    PageSynthese::Controles c;
    c.graph = graph;
    for (int i = 0; i < 8; ++i) c.l[i] = l[i];
    c.Listeclasses = Listeclasses;
    c.VtChart1 = VtChart1;
    c.afc = afc;
    c.ScrollBox1 = ScrollBox1;
    synthese_ = new PageSynthese(c, this);
    connect(synthese_, &PageSynthese::formesDoubleClic, this, [this] { StringGrid1DblClick(); });
    connect(synthese_, &PageSynthese::clesClic, this, &TForm1::StringGrid2Click);
}

// ---------------------------------------------------------------- start

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm1::FormShow() {
    FermerVues();
    session_.historique.reinitialiser();
    Panel3->show();
    Panel3->raise();
    if (premierAffichageFait_) return;
    nouvelleListe()->setModeDemarrage(true);
    // The main program leaves "init.txt" in the program folder; without it
    // the viewer has nothing to show and ends at once.
    const auto init = lireInitDemarrage();
    if (!init) {
        finirSansTraitement();
        return;
    }
    if (const auto genre = rirazuz::genreDeCode(init->codeTraitement)) ouvrirListe(*genre);
    premierAffichageFait_ = true;
}

std::optional<rirazuz::InitTxt> TForm1::lireInitDemarrage() {
    const std::string fichierInit = fsx::join(session_.dossierDemarrage, rirazuz::kInitFile);
    const auto init = session_.lireInit();
    if (init && !init->vide) return init;
    // There but unreadable, damaged or empty: the user is told why nothing
    // opens.
    if (init)
        messageFichierEndommage(this, u8("Le fichier est vide : aucun traitement ne peut être ouvert."),
                                fsx::resolve(fichierInit));
    else if (const std::string r = rirazuz::raisonInit(fichierInit); !r.empty())
        messageFichierEndommage(
            this, u8("Le fichier ne peut pas être lu (%1) : aucun traitement ne peut être ouvert.").arg(u8(r)),
            fsx::resolve(fichierInit));
    return std::nullopt;
}

void TForm1::demarrageConfie(const QByteArray& init) {
    // The start opens what the window that asked for it names.
    if (init.isEmpty())
        session_.initDemarrage.reset();
    else
        session_.initDemarrage = init.toStdString();
    demarrageEnAttente_ = true;
    servirDemarrage();
}

bool TForm1::servirDemarrage() {
    if (!demarrageEnAttente_) return false;
    // A box waiting for its answer keeps what it asks about: the new start
    // comes once it is answered, and is served then even when the answer
    // leaves the viewer nothing to show (finirSansTraitement).
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, &TForm1::servirDemarrage);
        return false;
    }
    demarrageEnAttente_ = false;
    // A start with nothing valid to open costs the user nothing of what is
    // open: the treatment, its views and its list stay as they are (a box
    // says why when the file is there, over the viewer shown again).
    if (isMinimized()) showNormal();
    // The user just asked for it (a run, or the main program's item): the
    // viewer comes to the front and takes the keyboard, whatever follows.
    venirAuPremierPlan();
    const auto init = lireInitDemarrage();
    if (!init) return false;
    // Nothing to open there either: a kind the viewer does not know, or a
    // results folder that is not there (said over the viewer, which keeps
    // what it shows).
    if (!rirazuz::genreDeCode(init->codeTraitement)) return false;
    TraitementOuvert dossiers;
    rirazuz::fixerDossiers(dossiers, init->dossierAnalyse);
    if (dossiers.dossierResultats.empty() || !fsx::is_directory(dossiers.dossierResultats)) {
        messageDossierResultatsAbsent(this, dossiers.dossierResultats);
        return false;
    }
    ++demarragesServis_;
    FermerVues();
    premierAffichageFait_ = false;
    etatSansTraitement();
    setWindowTitle(QString());
    session_.legende.clear();
    FormShow();
    venirAuPremierPlan();
    return true;
}

void TForm1::finirSansTraitement() {
    // The close waits for the event loop: at start-up the list closes
    // before the program's loop runs, and a close then would not end it.
    const int servis = demarragesServis_;
    QMetaObject::invokeMethod(this, [this, servis] { finirSiRienNeVient(servis); }, Qt::QueuedConnection);
}

void TForm1::finirSiRienNeVient(int servis) {
    // A start served meanwhile shows what it opened.
    if (demarragesServis_ != servis) return;
    // A start handed over while the box that led here was up is served,
    // not lost with the viewer; it waits for a box still up. With nothing
    // to open, the viewer ends as it would have.
    if (demarrageEnAttente_) {
        if (servirDemarrage()) return;
        if (demarrageEnAttente_) {
            QTimer::singleShot(250, this, [this, servis] { finirSiRienNeVient(servis); });
            return;
        }
    }
    close();
}

void TForm1::venirAuPremierPlan() {
    raise();
    activateWindow();
    // The list, when it is up, is what the keyboard is for.
    if (Form10 && Form10->isVisible()) {
        Form10->raise();
        Form10->activateWindow();
    }
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(event);
}

void TForm1::FormActivate() {
    if (windowTitle().isEmpty() && Form10 && Form10->isVisible()) Form10->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    for (auto& [c, v] : vues_)
        if (v) {
            v->hide();
            v->deleteLater();
        }
    vues_.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Form10.data(), Resume.data()})
        if (w) {
            w->hide();
            w->deleteLater();
        }
    Form6->hide();
    Form2->hide();
    QMainWindow::closeEvent(event);
}

void TForm1::Quitter1Click() { close(); }

// ---------------------------------------------------------------- lists

TForm10* TForm1::nouvelleListe() {
    if (Form10) {
        Form10->disconnect(this);
        Form10->hide();
        Form10->deleteLater();
    }
    Form10 = new TForm10(session_, this);
    Form10->setAttribute(Qt::WA_QuitOnClose, false);
    connect(Form10, &TForm10::ouvertureDemandee, this, &TForm1::ouvrirTraitement);
    connect(Form10, &TForm10::annulationDemandee, this, &TForm1::listeAnnulee);
    connect(Form10, &TForm10::tousDemandes, this, &TForm1::listeTous);
    connect(Form10, &TForm10::fermee, this, &TForm1::listeFermee);
    return Form10;
}

void TForm1::ouvrirListe(Genre genre) {
    // The list made at start-up serves the first list; every later one is
    // new, and the former one goes with the rows it held.
    if (premierAffichageFait_ || genre == Genre::Tous || !Form10) nouvelleListe();
    Form10->setGenre(genre);
    Form10->setBoutonTousVisible(genre != Genre::Tous);
    aucunTraitement_ = false;
    // The menus stay hidden while a list is up.
    for (QMenu* m : {Fichier1, Dictionnaires1, Graphiques1, ProfilsClasses1})
        m->menuAction()->setVisible(false);
    Form10->show();
    centreOnScreen(Form10);
    if (Form10->aucunTraitement()) {
        aucunTraitement_ = true;
        Form10->close();
    }
}

void TForm1::Classificationsdoubles5Click() { ouvrirListe(Genre::Double); }
void TForm1::Classificationssimples5Click() { ouvrirListe(Genre::Simple); }
void TForm1::Tricroissuruneforme5Click() { ouvrirListe(Genre::Formes); }
void TForm1::Tricroissurunevariable5Click() { ouvrirListe(Genre::Variable); }
void TForm1::Tous1Click() { ouvrirListe(Genre::Tous); }

void TForm1::listeFermee() {
    Fichier1->menuAction()->setVisible(true);
    if (session_.ouvert) appliquerEtatVues();
    setFixedSize(session_.largeurVues, session_.hauteurVues);
    centreOnScreen(this);
    show();
    // Closed before anything was opened: the viewer has nothing to show and
    // ends.
    if (windowTitle().isEmpty()) finirSansTraitement();
}

void TForm1::listeAnnulee() {
    // No treatment was open when the list came up: the viewer has nothing
    // else to show and ends, rather than stay as an empty window.
    const bool rienOuvert = !session_.ouvert;
    etatSansTraitement();
    setWindowTitle(kTitreSansTraitement);
    session_.legende = windowTitle();
    if (Form10) Form10->close();
    if (rienOuvert) finirSansTraitement();
}

void TForm1::listeTous() {
    setWindowTitle(kTitreSansTraitement);
    session_.legende = windowTitle();
    if (Form10) Form10->close();
    Tous1Click();
}

// ---------------------------------------------------------------- opening

void TForm1::etatSansTraitement() {
    session_.ouvert = false;
    session_.traitement.reset();
    session_.etatVues = {};
    Fichier1->menuAction()->setVisible(true);
    for (QMenu* m : {Dictionnaires1, ProfilsClasses1, Graphiques1}) {
        m->menuAction()->setVisible(!premierAffichageFait_);
        m->menuAction()->setEnabled(false);
    }
    Lancerredigel2->menuAction()->setEnabled(false);
    Archive1->menuAction()->setEnabled(false);
    Imprimer1->setEnabled(false);
    Rsum1->setEnabled(false);
    for (int n : {4, 5, 6, 8, 9, 10, 11}) boutons_[n]->setEnabled(false);
    Desc->clear();
    Fichier->clear();
    Panel3->show();
    Panel3->raise();
}

void TForm1::suivreAnalyseEnCours() {
    if (!suiviAnalyse_) {
        suiviAnalyse_ = new QTimer(this);
        suiviAnalyse_->setInterval(1000);
        connect(suiviAnalyse_, &QTimer::timeout, this, &TForm1::verifierAnalyseEnCours);
    }
    const std::shared_ptr<const TraitementOuvert> t = session_.traitement;
    analyseEnCours_ = t && rirazuz::analyseEnCours(t->dossierAnalyse);
    montrerAvisAnalyse(analyseEnCours_ ? rirazuz::avisAnalyseEnCours() : std::string());
    if (t)
        suiviAnalyse_->start();
    else
        suiviAnalyse_->stop();
}

void TForm1::montrerAvisAnalyse(const std::string& avis) {
    // The notice takes the header's width past the treatment's name, so
    // that its two lines hold it whole.
    const int apresNom = Desc->x() + std::min(Desc->width(), Desc->fontMetrics().horizontalAdvance(Desc->text()) + 16);
    AvisAnalyse->setGeometry(apresNom, 1, Panel2->width() - apresNom - 6, 30);
    AvisAnalyse->setText(u8(avis));
    AvisAnalyse->setToolTip(u8(avis));
    AvisAnalyse->setVisible(!avis.empty());
}

void TForm1::verifierAnalyseEnCours() {
    const std::shared_ptr<const TraitementOuvert> t = session_.traitement;
    if (!t || !session_.ouvert) {
        suiviAnalyse_->stop();
        montrerAvisAnalyse({});
        return;
    }
    // The runner holds the corpus folder from before its first stage to its
    // end: the page says so whatever stage runs or waits to start.
    if (rirazuz::analyseEnCours(t->dossierAnalyse)) {
        if (!analyseEnCours_) montrerAvisAnalyse(rirazuz::avisAnalyseEnCours());
        analyseEnCours_ = true;
        return;
    }
    if (!analyseEnCours_) return;
    analyseEnCours_ = false;
    montrerAvisAnalyse({});
    // The run's new files are offered; the first command that reads them
    // opens the treatment again, saying why, unless the user was told that
    // it opens again now.
    session_.etatVues = rirazuz::ActiverVues(*t);
    appliquerEtatVues();
    if (rouvrirALaFin_) {
        rouvrirALaFin_ = false;
        rouvrirSiModifie(Commande::Synthese);
        return;
    }
    using Genre = rirazuz::ChangementResultats::Genre;
    const Genre genre = rirazuz::changementResultats(empreinte_, rirazuz::empreinteTraitement(*t)).genre;
    if (genre == Genre::Refaits || genre == Genre::Changes)
        montrerAvisAnalyse("L'analyse de ce corpus est finie : les résultats de ce traitement ont changé depuis son "
                           "ouverture. La prochaine commande l'ouvrira de nouveau.");
}

void TForm1::appliquerEtatVues() {
    const rirazuz::EtatVues& e = session_.etatVues;
    Desc->show();
    ScrollBox1->show();
    for (QMenu* m : {Fichier1, Dictionnaires1, ProfilsClasses1, Graphiques1})
        m->menuAction()->setVisible(true);
    Lancerredigel2->menuAction()->setEnabled(true);
    Texte1->setEnabled(e.texte);
    Rapporttudiant1->setEnabled(true);
    PrsencesSignificatives1->setEnabled(e.presences);
    AbsencesSignificatives1->setEnabled(e.absences);
    Clscatgorielles1->setEnabled(e.cles);
    UceCaractristiques1->setEnabled(e.uce);
    segmentsRpts1->setEnabled(e.segments);
    AFC1->setEnabled(e.afc);
    // A factor analysis that the run left out says why on its greyed item
    // and button.
    if (afcBulle_.isEmpty()) afcBulle_ = boutons_[5]->toolTip();
    AFC1->setToolTip(e.afc ? QString() : u8(e.sansAfc));
    boutons_[5]->setToolTip(e.afc || e.sansAfc.empty() ? afcBulle_ : u8(e.sansAfc));
    CDH1->setEnabled(e.cdh);
    CAH1->setEnabled(e.cah);
    Secteurs1->setEnabled(e.secteurs);
    FormesComplte1->setEnabled(e.formesCompletes);
    FormesRduites1->setEnabled(e.formesReduites);
    Dictionnaires1->menuAction()->setEnabled(e.dictionnaires());
    Graphiques1->menuAction()->setEnabled(e.graphiques());
    ProfilsClasses1->menuAction()->setEnabled(e.profils());
    boutons_[4]->setEnabled(e.cdh);
    boutons_[5]->setEnabled(e.afc);
    boutons_[6]->setEnabled(e.uce);
    boutons_[8]->setEnabled(e.presences);
    boutons_[9]->setEnabled(e.cah);
    boutons_[10]->setEnabled(true);
    boutons_[11]->setEnabled(e.formesCompletes);
}

void TForm1::messageFichier(const QString& texte, const std::string& fichier) {
    dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                      texte + ligneFichier(texte, fichier), QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::ouvrirTraitement(std::shared_ptr<TraitementOuvert> t) {
    // The class records. Without them the treatment has no class to show:
    // a synthesis of no classified u.c.e. would pass for a result. The list
    // stays up for another choice.
    const rirazuz::ChargementProfils profils = rirazuz::ChargerProfilsClasses(t->fichierProfils);
    QString refus = texteProfilsRefuses(profils, t->fichierProfils);
    // The table of u.c.e. by class gives the u.c.e. of the corpus: from a
    // damaged head no share of classified u.c.e. is shown.
    const std::string fichierTuce = t->fichierResultat(rirazuz::noms::kTableUce);
    const auto tuce = rirazuz::readBytes(fichierTuce);
    // The u.c.e. its head records; nullopt when the head cannot be read.
    std::optional<long long> uceTuce;
    if (tuce)
        if (const auto entete = rirazuz::lireEnteteTableUce(*tuce)) uceTuce = entete->uce;
    // More u.c.e. classified than the corpus holds: the two files are not
    // of one analysis (a profile file copied from another corpus), and
    // neither count can be trusted.
    long long classees = -1, corpusUce = -1;
    if (profils.classes)
        classees = rirazuz::parseInteger(profils.classes->texteUceClassees).value_or(-1);
    if (uceTuce) corpusUce = *uceTuce;
    if (refus.isEmpty() && classees >= 0 && corpusUce >= 0 && classees > corpusUce)
        refus = u8("Le fichier des profils des classes compte %1 u.c.e. classées, plus que les %2 u.c.e. du "
                   "corpus que compte %3")
                    .arg(classees)
                    .arg(corpusUce)
                    .arg(u8(rirazuz::nomFichier(fichierTuce)));
    if (!refus.isEmpty()) {
        const QString suite = u8("le traitement ne peut pas être montré.");
        // A refusal of the seals comes as a finished sentence that ends with
        // the step to run again: the consequence follows on its own line.
        const bool phrase = rirazuz::estRefusSceau(refus.toStdString()) || phraseFinie(refus) == refus;
        const QString texte = phrase ? phraseFinie(refus) + u8("\nL") + suite.mid(1) : refus + u8(" : ") + suite;
        dialogs().message(Form10 && Form10->isVisible() ? static_cast<QWidget*>(Form10) : this,
                          QMessageBox::Critical, u8("Problème fichier"),
                          texte + ligneFichier(texte, t->fichierProfils), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }

    setWindowTitle(u8("Traitement ") + fromCp1252(t->identifiant));
    session_.legende = windowTitle();
    if (Form10) Form10->close();

    session_.etatVues = rirazuz::ActiverVues(*t);
    session_.ouvert = true;
    appliquerEtatVues();

    if (!profils.formesManquantes.empty())
        messageFichier(u8("Le fichier est endommagé (%1) : la classe montre les formes qu'il contient.")
                           .arg(u8(profils.formesManquantes)),
                       rirazuz::nomFichier(t->fichierProfils));
    else if (profils.lignesIllisibles > 0)
        messageFichier(profils.lignesIllisibles == 1
                           ? u8("1 ligne de formes est illisible : ses valeurs comptent pour 0.")
                           : u8("%1 lignes de formes sont illisibles : leurs valeurs comptent pour 0.")
                                 .arg(profils.lignesIllisibles),
                       rirazuz::nomFichier(t->fichierProfils));
    t->classes = profils.classes;

    const std::string tuceIllisible = tuce ? std::string() : rirazuz::raisonIllisible(fichierTuce);
    if (rirazuz::estRefusSceau(tuceIllisible)) {
        t->totalUce.clear();
        messageFichier(texteNonLu(tuceIllisible, u8("le nombre d'u.c.e. du corpus et la part des u.c.e. classées "
                                                    "ne sont pas montrés.")),
                       rirazuz::nomFichier(fichierTuce));
    } else if (const std::string d = tuce                   ? rirazuz::defautTableUce(*tuce)
                                     : tuceIllisible.empty() ? std::string("fichier absent")
                                                             : "fichier illisible : " + tuceIllisible;
               !d.empty()) {
        if (!uceTuce) t->totalUce.clear();
        messageFichier(u8("Le tableau des u.c.e. par classe est endommagé (%1) : ")
                               .arg(u8(d)) +
                           (uceTuce ? u8("seul le nombre d'u.c.e. de son en-tête est montré.")
                                       : u8("le nombre d'u.c.e. du corpus et la part des u.c.e. classées ne "
                                            "sont pas montrés.")),
                       rirazuz::nomFichier(fichierTuce));
    }

    // The word-processor archives of the views go into "Archive".
    fsx::make_directories(t->dossierAnalyse + std::string(rirazuz::noms::kArchive));
    if (!t->estClassification && !fsx::is_file(t->fichierResultat(rirazuz::noms::kDendrogramme)))
        rirazuz::EcrireDendroParDefaut(*t);

    // The context units into memory, under the progress window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Form6->commencer(u8("Chargement en cours"));
    const std::string fichierUce = t->fichierResultat(rirazuz::noms::kUce);
    // A unit file written again in another code page would show garbled
    // words as class words: it is named, not loaded.
    ChargementCorpus corpus;
    corpus.illisible = rirazuz::raisonIllisible(fichierUce);
    if (corpus.illisible.empty()) corpus = ChargerCorpus(fichierUce, [this](int p) { Form6->avancer(p); });
    Form6->setWindowTitle(u8("Recherche en cours"));
    Form6->close();
    QApplication::restoreOverrideCursor();
    t->corpus = corpus.corpus;
    if (!corpus.illisible.empty()) {
        messageFichier(texteNonLu(corpus.illisible, u8("les concordances ne peuvent pas être montrées.")),
                       rirazuz::nomFichier(fichierUce));
    } else if (!corpus.corpus) {
        // A cross-sort has no step D: its missing units file is no fault,
        // and the views that need it say so when they are asked for.
        if (t->estClassification)
            messageFichier(
                u8("Pour accéder aux concordances d'une forme il faut que l'étape D1 de l'analyse soit "
                   "effectuée"),
                rirazuz::nomFichier(fichierUce));
    } else if (corpus.corpus->toutesUce.empty()) {
        // An empty or damaged unit file: every concordance would be empty.
        messageFichier(u8("Le fichier ne contient aucune u.c.e. lisible : les concordances seront vides."),
                       rirazuz::nomFichier(fichierUce));
    } else if (corpus.enregistrementsIllisibles > 0) {
        messageFichier(
            u8("%1 lignes illisibles ont été laissées de côté.").arg(corpus.enregistrementsIllisibles),
            rirazuz::nomFichier(fichierUce));
    } else if (const std::string d = rirazuz::defautUnites(
                   rirazuz::readBytes(fichierUce).value_or(std::string()), corpus.corpus->toutesUce.size(),
                   uceTuce);
               !d.empty()) {
        messageFichier(u8("Le fichier des u.c.e. est endommagé (%1) : les concordances ne montrent que les %2 "
                          "u.c.e. lues.")
                           .arg(u8(d))
                           .arg(corpus.corpus->toutesUce.size()),
                       rirazuz::nomFichier(fichierUce));
    }

    session_.traitement = t;
    // No export of the viewer may replace the corpus of what it shows.
    protegerCorpus(QFile::decodeName((t->dossierAnalyse + t->fichierCorpus).c_str()));
    if (Resume) Resume->deleteLater();
    Resume = new TResume(t, this);
    Rsum1->setEnabled(true);

    AfficherEnteteCorpus(*t);
    synthese_->LireDendrogrammeCDH(*t);
    const std::string dendrogramme = t->fichierResultat(rirazuz::noms::kDendrogramme);
    if (!synthese_->defautArbre().empty())
        messageFichier(u8("Le dendrogramme est endommagé (%1) : l'arbre n'est pas dessiné ; la page montre les "
                          "classes et leurs formes sans lui.")
                           .arg(u8(synthese_->defautArbre())),
                       rirazuz::nomFichier(dendrogramme));
    else if (const std::string r = rirazuz::raisonIllisible(dendrogramme); !r.empty())
        messageFichier(texteNonLu(r, u8("l'arbre ne peut pas être dessiné ; la page montre les classes et leurs "
                                        "formes sans lui.")),
                       rirazuz::nomFichier(dendrogramme));
    else if (synthese_->arbreVide())
        messageFichier(u8("Le dendrogramme est vide ou endommagé : l'arbre ne peut pas être dessiné ; la page "
                          "montre les classes et leurs formes sans lui."),
                       rirazuz::nomFichier(t->fichierResultat(rirazuz::noms::kDendrogramme)));
    if (session_.etatVues.afc) synthese_->MiniatureAfc(*t);
    empreinte_ = rirazuz::empreinteTraitement(*t);
    suivreAnalyseEnCours();
    Panel3->hide();
    // The treatment the user chose comes to the front, above the main
    // program that started the viewer.
    raise();
    activateWindow();
}

void TForm1::AfficherEnteteCorpus(const TraitementOuvert& t) {
    Desc->setText(u8(t.texteTraitement()));
    setFixedSize(session_.largeurVues, session_.hauteurVues);
    if (!rirazuz::fileSize(t.dossierAnalyse + t.fichierCorpus))
        messageFichier(u8("texte endommagé"), t.fichierCorpus);
    Fichier->setText(u8(rirazuz::texteEnteteCorpus(t)));
    afficherClasses(t);
    const bool carte = session_.etatVues.afc;
    // A map that the run left out says so in its place, and why on hover.
    const bool sansCarte = !carte && !session_.etatVues.sansAfc.empty();
    for (QWidget* w :
         {static_cast<QWidget*>(afc), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label10)})
        w->setVisible(carte || (sansCarte && w != Label10));
    afc->setToolTip(sansCarte ? u8(session_.etatVues.sansAfc) : QString());
    afc->setWordWrap(sansCarte);
    afc->setAlignment(sansCarte ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (sansCarte) afc->setText(u8("Pas de carte : deux classes retenues (C32)"));
}

void TForm1::ajouterLigneCah() {
    QWidget* lignes = ScrollBoxCah->widget();
    const int i = static_cast<int>(z.size());
    QLabel* carre = etiquette(lignes, "", QString(), QRect(10, 4 + 16 * i, 11, 11));
    carre->setObjectName(QStringLiteral("pz%1").arg(i + 1));
    QLabel* nom =
        etiquette(lignes, "", u8("Classe ") + QString::number(i + 1), QRect(28, 1 + 16 * i, 96, 16));
    nom->setObjectName(QStringLiteral("z%1").arg(i + 1));
    for (QLabel* hot : {carre, nom}) hot->installEventFilter(this);
    pz.push_back(carre);
    z.push_back(nom);
}

// The class labels of the page, in the class colours.
void TForm1::afficherClasses(const TraitementOuvert& t) {
    Label12->setText(u8(std::string(rirazuz::trimBlanks(t.uceClassees))) + u8(" sur ") +
                     u8(std::string(rirazuz::trimBlanks(t.totalUce))));
    Listeclasses->clear();
    // Up to eight classes, a line each; more go into the list.
    const bool enListe = t.nombreClasses > 8;
    Listeclasses->setVisible(enListe);
    for (int i = 0; i < 8; ++i) {
        const rirazuz::Cl* c = t.classes ? t.classes->classe(i + 1) : nullptr;
        QString texte = u8("Classe ") + QString::number(i + 1);
        if (c && !c->nombreUce.empty())
            texte += u8(" : ") + u8(std::string(rirazuz::trimBlanks(c->nombreUce))) + u8(" u.c.e.");
        l[i]->setText(texte);
        l[i]->setVisible(i < t.nombreClasses && !enListe);
        couleurTexte(l[i], couleurDeTexte(rirazuz::couleurClasse(i + 1)));
    }
    while (static_cast<int>(z.size()) < t.nombreClasses) ajouterLigneCah();
    for (std::size_t i = 0; i < z.size(); ++i) {
        const bool existe = static_cast<int>(i) < t.nombreClasses;
        z[i]->setVisible(existe);
        pz[i]->setVisible(existe);
        const QColor couleur = couleurDeTexte(rirazuz::couleurClasse(static_cast<int>(i) + 1));
        pz[i]->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(couleur.name()));
    }
    ScrollBoxCah->widget()->setMinimumHeight(4 + 16 * std::max(t.nombreClasses, 0));
    ScrollBoxCah->verticalScrollBar()->setValue(0);
    for (int k = 1; k <= t.nombreClasses; ++k) Listeclasses->addItem(u8("Classe ") + QString::number(k));
}

void TForm1::Rsum1Click() {
    if (!Resume) return;
    Resume->show();
    Resume->raise();
}

// ---------------------------------------------------------------- views

void TForm1::FermerVues() {
    for (Commande c : {Commande::CDH, Commande::AFC, Commande::Uce, Commande::Secteurs, Commande::Presences,
                       Commande::CAH, Commande::FormesCompletes, Commande::FormesReduites, Commande::Segments,
                       Commande::Absences, Commande::Cles})
        if (TVue* v = vue(c); v && v->isVisible()) v->close();
}

void TForm1::ouvrirVue(const DemandeVue& demande, Taille taille, bool seule) {
    if (!session_.ouvert) return;
    // Folder taken away while the treatment is open: each view would say
    // its files are missing and open empty; one box says why instead.
    if (session_.traitement && !fsx::is_directory(session_.traitement->dossierResultats)) {
        dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                          u8("L'analyse n'est plus là : son dossier a été déplacé ou supprimé.\nDossier : ") +
                              u8(session_.traitement->dossierResultats),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    if (!rouvrirSiModifie(demande.vue)) return;
    if (!seule) FermerVues();
    QPointer<TVue>& place = vues_[demande.vue];
    // The chart window is made once and only shown again.
    if (place && demande.vue == Commande::Secteurs && place->traitement() == session_.traitement) {
        place->show();
        place->raise();
        return;
    }
    if (place) {
        place->hide();
        place->deleteLater();
        place = nullptr;
    }
    const auto fabrique = session_.fabriques.find(demande.vue);
    if (fabrique == session_.fabriques.end()) return;
    TVue* v = fabrique->second(session_, demande);
    if (!v) return;
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->setAttribute(Qt::WA_QuitOnClose, false);
    switch (taille) {
        case Taille::Vue:
            v->resize(session_.largeurVues, session_.hauteurVues);
            break;
        case Taille::Hauteur:
            v->resize(v->width(), session_.hauteurVues);
            break;
        case Taille::Aucune:
            break;
        case Taille::Carte:
            v->setFixedSize(session_.largeurVues - 40, session_.hauteurVues);
            break;
    }
    place = v;
    centreOnScreen(v);
    v->show();
}

bool TForm1::rouvrirSiModifie(Commande vue) {
    const std::shared_ptr<const TraitementOuvert> ancien = session_.traitement;
    if (!ancien) return true;
    const rirazuz::EmpreinteTraitement maintenant = rirazuz::empreinteTraitement(*ancien);
    using Genre = rirazuz::ChangementResultats::Genre;
    const Genre genre = rirazuz::changementResultats(empreinte_, maintenant).genre;
    if (genre == Genre::Aucun || genre == Genre::Endommages) {
        // A file gone since stays gone for the views that name it, and one
        // changed by hand is named as damaged by the view that reads it: no
        // run made the treatment another's. Put back as it was, a file is
        // no change.
        empreinte_ = rirazuz::empreinteSuivie(empreinte_, maintenant);
        return true;
    }
    return rouvrir(vue);
}

bool TForm1::rouvrir(Commande vue, QWidget* fenetre) {
    // The box stands over the window where the command was given (a dialog
    // of a view), which would otherwise hide it and wait for it.
    QWidget* dessus = fenetre ? fenetre : this;
    const std::shared_ptr<const TraitementOuvert> ancien = session_.traitement;
    if (!ancien) return false;
    // A run still going on in the treatment's folder: its files are on
    // their way, and its mark names the stage under way, not an
    // interruption. The page stays as it was, no view opens on files of
    // two runs, and the treatment opens again once the run has ended.
    if (rirazuz::analyseEnCours(ancien->dossierAnalyse)) {
        FermerVues();
        rouvrirALaFin_ = true;
        suivreAnalyseEnCours();
        dialogs().message(dessus, QMessageBox::Information, u8("Analyse en cours"),
                          u8("Une analyse de ce corpus est en cours : les résultats du traitement %1 changent "
                             "jusqu'à sa fin.\nIl sera ouvert de nouveau avec ses résultats quand elle sera "
                             "finie.")
                              .arg(u8(ancien->texteTraitement())),
                          QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    // A run made again in the treatment's folder: the page, the class
    // records and the units in memory are the former run's, the files the
    // views would read the new one's. No view shows the two at once.
    FermerVues();
    auto t = std::make_shared<TraitementOuvert>();
    t->dossierAnalyse = ancien->dossierAnalyse;
    t->dossierResultats = ancien->dossierResultats;
    t->fichierCorpus = ancien->fichierCorpus;
    t->fichierPlan = ancien->fichierPlan;
    t->identifiantInitial = ancien->identifiantInitial;
    t->interruption = rirazuz::interruptionAnalyse(t->dossierAnalyse);
    const std::optional<rirazuz::LigneTraitement> ligne =
        rirazuz::traitementEntier(t->interruption, ancien->identifiant)
            ? rirazuz::lireTraitement(t->dossierResultats, ancien->genre, ancien->identifiant)
            : std::nullopt;
    // A run is said only when the seals show one; a folder without them
    // (or a file no stage writes) tells no cause.
    const bool refaits = rirazuz::changementResultats(empreinte_, rirazuz::empreinteTraitement(*ancien)).genre !=
                         rirazuz::ChangementResultats::Genre::Changes;
    const QString cause = u8("Les résultats du traitement %1 ont changé depuis son ouverture%2.")
                              .arg(u8(ancien->texteTraitement()),
                                   refaits ? u8(" : une analyse a été refaite dans son dossier") : QString());
    // The former run's page goes when the new one cannot be shown.
    const auto fermer = [this] {
        etatSansTraitement();
        setWindowTitle(kTitreSansTraitement);
        session_.legende = windowTitle();
    };
    // Listed for its other results, its profiles gone: the run that makes
    // it again is said, as the list says it.
    const std::optional<std::string> manque =
        ligne ? rirazuz::profilsManquants(t->dossierResultats, *ligne) : std::nullopt;
    if (!ligne || manque) {
        fermer();
        dialogs().message(
            dessus, QMessageBox::Warning, u8("Résultats modifiés"),
            cause + (manque ? u8("\nIl ne peut pas être ouvert de nouveau. ") + u8(*manque)
                            : u8("\nIl ne peut pas être ouvert de nouveau (analyse en cours, interrompue, ou "
                                 "traitement absent) : choisissez un traitement dans « Ouvrir traitement ».")),
            QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    dialogs().message(dessus, QMessageBox::Information, u8("Résultats modifiés"),
                      cause + u8("\nIl est ouvert de nouveau avec ces résultats."), QMessageBox::Ok,
                      QMessageBox::Ok);
    rirazuz::ouvrirLigne(*t, *ligne);
    ouvrirTraitement(t);
    if (session_.traitement != t) {
        fermer();
        return false;
    }
    return session_.actif(vue);
}

void TForm1::FormesComplte1Click() { ouvrirVue({Commande::FormesCompletes}, Taille::Vue); }
void TForm1::FormesRduites1Click() { ouvrirVue({Commande::FormesReduites}, Taille::Vue); }
void TForm1::PrsencesSignificatives1Click() { ouvrirVue({Commande::Presences, 0}, Taille::Hauteur); }
void TForm1::AbsencesSignificatives1Click() { ouvrirVue({Commande::Absences, 0}, Taille::Vue); }
void TForm1::UceCaractristiques1Click() { ouvrirVue({Commande::Uce, 0}, Taille::Hauteur); }
void TForm1::Clscatgorielles1Click() { ouvrirVue({Commande::Cles, 0}, Taille::Hauteur); }
void TForm1::segmentsRpts1Click() { ouvrirVue({Commande::Segments}, Taille::Aucune); }
void TForm1::CAH1Click() { ouvrirVue({Commande::CAH, 0}, Taille::Vue); }
void TForm1::AFC1Click() { ouvrirVue({Commande::AFC}, Taille::Carte); }
void TForm1::Secteurs1Click() { ouvrirVue({Commande::Secteurs}, Taille::Aucune); }

void TForm1::CDH1Click() {
    const bool deux = session_.traitement && session_.traitement->genre == Genre::Double;
    ouvrirVue({Commande::CDH, 0, deux ? 3 : 1}, Taille::Vue);
}

void TForm1::ToolButton3Click() {
    rouvrirSiModifie(Commande::Synthese);
    show();
    raise();
    activateWindow();
}

void TForm1::Synthse1Click() { ToolButton3Click(); }

void TForm1::executerCommande(Commande c) {
    switch (c) {
        case Commande::Synthese:
            ToolButton3Click();
            break;
        case Commande::CDH:
            CDH1Click();
            break;
        case Commande::AFC:
            AFC1Click();
            break;
        case Commande::Uce:
            UceCaractristiques1Click();
            break;
        case Commande::Secteurs:
            Secteurs1Click();
            break;
        case Commande::Presences:
            PrsencesSignificatives1Click();
            break;
        case Commande::CAH:
            CAH1Click();
            break;
        case Commande::Rapport:
            Rapportrsum2Click();
            break;
        case Commande::FormesCompletes:
            FormesComplte1Click();
            break;
        case Commande::FormesReduites:
            FormesRduites1Click();
            break;
        case Commande::Segments:
            segmentsRpts1Click();
            break;
        case Commande::Cles:
            Clscatgorielles1Click();
            break;
        case Commande::Absences:
            AbsencesSignificatives1Click();
            break;
    }
}

// ---------------------------------------------------------------- hot spots

void TForm1::Label2Click() {
    if (!UceCaractristiques1->isEnabled()) return;
    ouvrirVue({Commande::Uce, Listeclasses->count() + 1}, Taille::Hauteur, true);
}

void TForm1::l1DblClick(int classe) {
    if (!UceCaractristiques1->isEnabled()) return;
    ouvrirVue({Commande::Uce, classe - 1}, Taille::Vue, true);
}

void TForm1::ListeclassesDblClick(int index) {
    if (!UceCaractristiques1->isEnabled()) return;
    ouvrirVue({Commande::Uce, index}, Taille::Hauteur, true);
}

void TForm1::z1DblClick(int classe) {
    if (!CAH1->isEnabled()) return;
    ouvrirVue({Commande::CAH, classe - 1}, Taille::Vue, true);
}

void TForm1::StringGrid1DblClick() {
    if (!PrsencesSignificatives1->isEnabled()) return;
    ouvrirVue({Commande::Presences, 0}, Taille::Hauteur, true);
}

void TForm1::StringGrid2Click(int classe) {
    if (!Clscatgorielles1->isEnabled()) return;
    ouvrirVue({Commande::Cles, classe - 1}, Taille::Hauteur, true);
}

bool TForm1::eventFilter(QObject* objet, QEvent* event) {
    // The page area is what the menu and tool bars leave of the window: the
    // scroll box ends at its bottom, so that its scroll bars show.
    if (objet == page_ && event->type() == QEvent::Resize) {
        Panel1->resize(Panel1->width(), std::max(100, page_->height() - Panel1->y()));
        ScrollBox1->resize(ScrollBox1->width(), std::max(50, Panel1->height() - ScrollBox1->y() - 4));
        // So does the box of the ascending classification's classes.
        Panafc->resize(Panafc->width(), std::max(40, page_->height() - Panafc->y()));
        ScrollBoxCah->resize(ScrollBoxCah->width(), std::max(16, Panafc->height() - ScrollBoxCah->y()));
        return false;
    }
    const bool double_ = event->type() == QEvent::MouseButtonDblClick;
    const bool simple = event->type() == QEvent::MouseButtonRelease;
    if (!double_ && !simple) return QMainWindow::eventFilter(objet, event);
    const QString nom = objet->objectName();
    if (simple) {
        // Clicks: the labels of the page's panels. A view whose files are
        // missing does not open from here either.
        if (objet == Label2 || objet == Label12)
            Label2Click();
        else if ((objet == Label5 || objet == Label10) && AFC1->isEnabled())
            AFC1Click();
        else if ((objet == Image5 || objet == Label9) && CAH1->isEnabled())
            CAH1Click();
        return false;
    }
    if (objet == graph && CDH1->isEnabled())
        CDH1Click();
    else if (objet == afc && AFC1->isEnabled())
        AFC1Click();
    else if (objet == Listeclasses)
        ListeclassesDblClick(Listeclasses->currentRow());
    else if (nom.startsWith(QLatin1Char('l')))
        l1DblClick(classeDuNom(nom));
    else if (nom.startsWith(QLatin1Char('z')) || nom.startsWith(QLatin1String("pz")))
        z1DblClick(classeDuNom(nom));
    return false;
}

// ---------------------------------------------------------------- editor, archives, printing

void TForm1::demarrerRedigel(const rirazuz::CommandeProgramme& c) {
    // Whether the editor started is not examined: it reports for itself.
    if (session_.demarrer) session_.demarrer(c);
}

void TForm1::Rapportrsum2Click() {
    const auto& t = session_.traitement;
    if (!t) return;
    demarrerRedigel(rirazuz::RedigelResume(session_.dossierDemarrage, t->fichierPlan, t->identifiant));
}

void TForm1::Rapporttudiant1Click() { Rapportrsum2Click(); }

void TForm1::Texte1Click() {
    const auto& t = session_.traitement;
    if (!t) return;
    demarrerRedigel(rirazuz::RedigelTexte(session_.dossierDemarrage, t->dossierAnalyse + t->fichierCorpus));
}

void TForm1::Rapportdtaill2Click() {
    const auto& t = session_.traitement;
    if (!t) return;
    demarrerRedigel(rirazuz::RedigelRapport(session_.dossierDemarrage, t->dossierAnalyse));
}

void TForm1::ouvrirArchive(const char* nom, bool creer) {
    const auto& t = session_.traitement;
    if (!t) return;
    const std::string chemin = fsx::join(t->dossierAnalyse + std::string(rirazuz::noms::kArchive), nom);
    if (creer && !fsx::is_file(chemin)) {
        fsx::make_directories(fsx::parent(chemin));
        archive::Document vide(chemin);
        if (!vide.open()) {
            // A folder under the archive's name.
            messageFichier(u8("L'archive ne peut pas être lue%1.").arg(u8(vide.read_fault())), rirazuz::nomFichier(chemin));
            return;
        }
        if (!vide.save()) return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(u8(fsx::resolve(chemin))));
}

void TForm1::Concordances1Click() { ouvrirArchive("Archive concordance.doc", true); }
void TForm1::Graphique1Click() { ouvrirArchive("Archive graphique.doc", true); }
void TForm1::Voirlarchivegraphique1Click() { ouvrirArchive("Archive graphique.doc", false); }

// The synthesis page is printed by its drawing, when that exists.
// The synthesis page printed, landscape; into a PDF file when the system
// has no printer.
void TForm1::Imprimer1Click() {
    if (!session_.ouvert || !session_.traitement || !rouvrirSiModifie(Commande::Synthese)) return;
    QPrinter imprimante(QPrinter::HighResolution);
    // Without a printer, or without a screen to show the print dialog on.
    if (QPrinterInfo::availablePrinters().isEmpty() || QGuiApplication::platformName() == u8("offscreen")) {
        const QString fichier =
            dialogs().fichierAEnregistrer(this, u8("Imprimer la synthèse"), u8(session_.traitement->dossierAnalyse),
                                          u8("Document PDF (*.pdf)"));
        if (fichier.isEmpty()) return;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(fichier);
    } else {
        QPrintDialog dialogue(&imprimante, this);
        if (!executerDialogueImpression(dialogue, session_.traitement->dossierAnalyse)) return;
    }
    if (!synthese_->DessinerSynthese(imprimante, Desc->text(), Fichier->text()))
        dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier"), u8("Impression impossible"),
                          QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::N1Click() {
    Form2->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Form2->show();
    Form2->raise();
}
