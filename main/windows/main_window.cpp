// The main window Tform1: the menus of plans, analyses and results over a background picture.

#include "main_window.h"

#include "about_box.h"
#include "main/params/plan_save.h"
#include "main/runner/analysis_folder.h"
#include "main/runner/launch_commands.h"
#include "main/windows/rules/run_confirmation_texts.h"
#include "category_keys_form.h"
#include "corpus_check_offer.h"
#include "main/windows/rules/corpus_info.h"
#include "corpus_info_dialog.h"
#include "cross_sort_form.h"
#include "cross_sort_help.h"
#include "widgets/dialog_service.h"
#include "main/windows/rules/dictionaries.h"
#include "expert_form.h"
#include "main/windows/rules/folders.h"
#include "messages.h"
#include "new_plan_dialog.h"
#include "main/windows/rules/plan_list.h"
#include "open_plan.h"
#include "plan_list_window.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "program_starts.h"
#include "progress_window.h"
#include "run_confirmation.h"
#include "main/runner/run_end.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_preparation.h"
#include "main/runner/other_corpus.h"
#include "main/runner/step_b_check.h"
#include "main/runner/treatment_identifier.h"
#include "main/runner/treatments.h"
#include "stages/common/plan_in_use.h"
#include "stages/common/run_mark.h"
#include "simple_form.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// A run's stages would put back the plan it read: its changes wait for
// the end of the run.
bool planUtiliseParUneAnalyse(const ::PlanAnalyse& plan) {
    if (!runner::planUsedByRun(plan.CheminPlan)) return false;
    ShowMessage(u8(runner::planUsedByRunMessage(plan.CheminPlan, runner::PlanChange::Save)));
    return true;
}

// A plan deleted elsewhere since it was opened is written again, to be
// run, only when the user says so.
bool planSupprimeLaisse(QWidget* fenetre, const ::PlanAnalyse& plan) {
    return PlanSupprime(plan) && dialogs().message(fenetre, QMessageBox::Question, u8(kTitreTavelor),
                                                   u8(QuestionPlanSupprimeAnalyse(plan)),
                                                   QMessageBox::Yes | QMessageBox::No,
                                                   QMessageBox::No) != QMessageBox::Yes;
}

// Every stage of step A reads the active dictionary set: it is not
// switched while a run of the program folder goes on, whichever window or
// program started it.
bool setUtiliseParUneAnalyse(const std::string& base, const QString& langue) {
    if (!runner::runHolds(runner::programFolder(base))) return false;
    ShowMessage(u8(runner::dictionarySetUsedByRunMessage(langue.toStdString())));
    return true;
}

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, const QRect& place) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    return l;
}

QAction* action(QMenu* menu, const char* nom, const char* texte) {
    QAction* a = menu->addAction(u8(texte));
    a->setObjectName(QString::fromLatin1(nom));
    return a;
}

// Shows a window in the middle of the screen, in front and active.
void showCentred(QWidget* w) {
    w->show();
    centreOnScreen(w);
    w->raise();
    w->activateWindow();
}

// Moves a window whose frame covers part of `barre` to the first side of it
// (below, above, right, left) where it lies whole on the screen, so that the
// menus stay within reach; with no such side it goes below, kept on the
// screen. `marges` is the frame of the window manager around it, which a
// window just shown may not know yet.
void degagerLaBarre(QWidget* fenetre, const QWidget* barre, const QMargins& marges) {
    const QRect menus(barre->mapToGlobal(QPoint(0, 0)), barre->size());
    const QRect cadre = fenetre->geometry().marginsAdded(marges);
    if (!cadre.intersects(menus)) return;
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect place = ecran->availableGeometry();
    const auto dansLEcran = [&place](QRect r) {
        r.moveLeft(std::clamp(r.left(), place.left(), std::max(place.left(), place.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), place.top(), std::max(place.top(), place.bottom() - r.height() + 1)));
        return r;
    };
    QRect dessous = cadre, dessus = cadre, droite = cadre, gauche = cadre;
    dessous.moveTop(menus.bottom() + 1);
    dessus.moveBottom(menus.top() - 1);
    droite.moveLeft(menus.right() + 1);
    gauche.moveRight(menus.left() - 1);
    QRect choisi = dansLEcran(dessous);
    for (const QRect& r : {dessous, dessus, droite, gauche}) {
        if (dansLEcran(r) == r) {
            choisi = r;
            break;
        }
    }
    fenetre->setGeometry(choisi.marginsRemoved(marges));
}

// Secondary windows do not keep the program alive: it ends with its main
// window.
template <typename W>
std::unique_ptr<W> secondaryWindow(std::unique_ptr<W> w) {
    w->setAttribute(Qt::WA_QuitOnClose, false);
    return w;
}

}  // namespace

Tform1::Tform1(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    // The pictures live in a static library: register them explicitly.
    Q_INIT_RESOURCE(tavelor);
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(u8(kTitreTavelor));
    // Single border, system menu and minimise box: no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(768, 541);
    setCentralWidget(client);

    Image1 = etiquette(client, "Image1", {}, {0, 0, 768, 541});
    Image1->setPixmap(QPixmap(QStringLiteral(":/tavelor/fond_sans_plan.jpg")));
    Image1->setScaledContents(true);
    Image3 = etiquette(client, "Image3", {}, {0, 0, 768, 541});
    Image3->setPixmap(QPixmap(QStringLiteral(":/tavelor/fond_plan.jpg")));
    Image3->setScaledContents(true);

    Label2 = etiquette(client, "Label2", QStringLiteral("TAVELOR"), {0, 143, 768, 110});
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: rgba(10, 20, 60, 150); font: bold 86px 'DejaVu Serif';"));
    Label1 = etiquette(client, "Label1", QStringLiteral("TAVELOR"), {0, 138, 764, 110});
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #f4f1e8; font: bold 86px 'DejaVu Serif';"));
    Label5 =
        etiquette(client, "Label5", u8("Analyse du vocabulaire d'un corpus de textes"), {0, 268, 768, 30});
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setStyleSheet(QStringLiteral("color: #e8e4d8; font: 18px 'DejaVu Sans';"));
    Label6 = etiquette(client, "Label6", u8("Logiciel libre sous licence GPL, version 3 ou ultérieure"),
                       {0, 300, 768, 24});
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setStyleSheet(QStringLiteral("color: #c9d3e6; font: italic 13px 'DejaVu Sans';"));
    Label4 = etiquette(client, "Label4", u8("Image de fond : composition originale"), {448, 516, 310, 18});
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Controls whose texts are kept up to date but that are never shown.
    Label7 = etiquette(client, "Label7", QStringLiteral("Corpus :"), {40, 60, 120, 18});
    Label12 = etiquette(client, "Label12", {}, {170, 60, 400, 18});
    Label8 = etiquette(client, "Label8", QStringLiteral("Plan :"), {40, 80, 120, 18});
    Label13 = etiquette(client, "Label13", {}, {170, 80, 400, 18});
    Label17 = etiquette(client, "Label17", QStringLiteral("Dictionnaires    :"), {40, 100, 120, 18});
    Label3 = etiquette(client, "Label3", {}, {170, 100, 400, 18});
    Label10 = etiquette(client, "Label10", u8("Accès disque"), {40, 120, 120, 18});
    Label14 = etiquette(client, "Label14", {}, {170, 120, 400, 18});
    Label9 = etiquette(client, "Label9", QStringLiteral("Taille"), {40, 140, 120, 18});
    Label15 = etiquette(client, "Label15", {}, {170, 140, 400, 18});
    Label11 = etiquette(client, "Label11", u8("Modifié le"), {40, 160, 120, 18});
    Label16 = etiquette(client, "Label16", {}, {170, 160, 400, 18});
    Button1 = new QPushButton(client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(700, 20, 40, 40);
    connect(Button1, &QPushButton::clicked, this, &Tform1::Button1Click);
    Dico = new QComboBox(client);
    Dico->setObjectName(QStringLiteral("Dico"));
    Dico->setGeometry(560, 20, 130, 24);
    connect(Dico, &QComboBox::activated, this, &Tform1::Dico2Click);
    for (QWidget* cache :
         std::initializer_list<QWidget*>{Label7, Label12, Label8, Label13, Label17, Label3, Label10, Label14,
                                         Label9, Label15, Label11, Label16, Button1, Dico}) {
        cache->hide();
    }

    // Menu tree.
    QMenuBar* barre = menuBar();
    barre->setObjectName(QStringLiteral("MainMenu1"));
    PlandAnalyse1 = barre->addMenu(u8("&Plan d'analyse"));
    PlandAnalyse1->setObjectName(QStringLiteral("PlandAnalyse1"));
    Nouveau1 = action(PlandAnalyse1, "Nouveau1", "&Nouveau");
    Ouvrir1 = action(PlandAnalyse1, "Ouvrir1", "&Ouvrir");
    PlandAnalyse1->addSeparator();
    LancerRedigel1 = action(PlandAnalyse1, "LancerRedigel1", "&Redigel");
    PlandAnalyse1->addSeparator();
    Fermer1 = action(PlandAnalyse1, "Fermer1", "&Fermer");
    PlandAnalyse1->addSeparator();
    Quitter1 = action(PlandAnalyse1, "Quitter1", "&Quitter");

    Analyse1 = barre->addMenu(u8("A&nalyse"));
    Analyse1->setObjectName(QStringLiteral("Analyse1"));
    AnalyserleCorpus1 = action(Analyse1, "AnalyserleCorpus1", "&Analyser le corpus");
    AnalyseTricrois1 = action(Analyse1, "AnalyseTricrois1", "Analyse &tri-croisé");
    Analyse1->addSeparator();
    Paramtrage1 = action(Analyse1, "Paramtrage1", "Paramétra&ge");
    Paramtrageexpert1 = action(Analyse1, "Paramtrageexpert1", "Paramétrage e&xpert");
    Analyse1->addSeparator();
    ChDico = Analyse1->addMenu(u8("Choix des dictionnaires"));
    ChDico->setObjectName(QStringLiteral("ChDico"));
    Fra = action(ChDico, "Fra", "Français");
    Ang = action(ChDico, "Ang", "Anglais");
    Port = action(ChDico, "Port", "Portugais");
    Ita = action(ChDico, "Ita", "Italien");
    Esp = action(ChDico, "Esp", "Espagnol");
    for (QAction* a : {Fra, Ang, Port, Ita, Esp}) a->setCheckable(true);
    Modifcles = action(Analyse1, "Modifcles", "Modification des clés catégorielles");

    Rsultats1 = barre->addMenu(u8("&Résultats"));
    Rsultats1->setObjectName(QStringLiteral("Rsultats1"));
    RapportRsum1 = action(Rsultats1, "RapportRsum1", "&Rapport résumé");
    RirazuzationdesRsultats1 = action(Rsultats1, "RirazuzationdesRsultats1", "&Rirazuzation des résultats");

    N5 = barre->addMenu(QStringLiteral("?"));
    N5->setObjectName(QStringLiteral("N5"));
    Aproposducorpus1 = action(N5, "Aproposducorpus1", "A propos du &corpus");
    AProposdTavelor1 = action(N5, "AProposdTavelor1", "A propos de &Tavelor");

    connect(Nouveau1, &QAction::triggered, this, &Tform1::Nouveau1Click);
    connect(Ouvrir1, &QAction::triggered, this, &Tform1::Ouvrir1Click);
    connect(LancerRedigel1, &QAction::triggered, this, &Tform1::LancerRedigel1Click);
    connect(Fermer1, &QAction::triggered, this, &Tform1::Fermer1Click);
    connect(Quitter1, &QAction::triggered, this, &Tform1::Quitter1Click);
    connect(AnalyserleCorpus1, &QAction::triggered, this, &Tform1::AnalyserleCorpus1Click);
    connect(AnalyseTricrois1, &QAction::triggered, this, &Tform1::AnalyseTricrois1Click);
    connect(Paramtrage1, &QAction::triggered, this, &Tform1::Paramtrage1Click);
    connect(Paramtrageexpert1, &QAction::triggered, this, &Tform1::expert1Click);
    connect(Fra, &QAction::triggered, this, &Tform1::FraClick);
    connect(Ang, &QAction::triggered, this, &Tform1::AngClick);
    connect(Port, &QAction::triggered, this, &Tform1::PortClick);
    connect(Ita, &QAction::triggered, this, &Tform1::ItaClick);
    connect(Esp, &QAction::triggered, this, &Tform1::EspClick);
    connect(Modifcles, &QAction::triggered, this, &Tform1::ModifclesClick);
    connect(RapportRsum1, &QAction::triggered, this, &Tform1::RapportRsum1Click);
    connect(RirazuzationdesRsultats1, &QAction::triggered, this, &Tform1::RirazuzationdesRsultats1Click);
    connect(Aproposducorpus1, &QAction::triggered, this, &Tform1::Aproposducorpus1Click);
    connect(AProposdTavelor1, &QAction::triggered, this, &Tform1::AProposdTavelor1Click);

    // The window keeps its size: the client area and the menu bar.
    setFixedSize(768, 541 + barre->sizeHint().height());

    FormCreate();
    creerFenetres();
}

Tform1::~Tform1() {
    // The forms may go after the windows their filter reaches.
    if (Form4) Form4->removeEventFilter(this);
    if (Form5) Form5->removeEventFilter(this);
}

void Tform1::creerFenetres() {
    Form3 = secondaryWindow(std::make_unique<TForm3>(session_));
    Form7 = secondaryWindow(std::make_unique<TForm7>(session_));
    Form6 = secondaryWindow(std::make_unique<TForm6>(session_));
    Form8 = secondaryWindow(std::make_unique<TForm8>(session_));
    Form9 = secondaryWindow(std::make_unique<TForm9>(session_));
    Form34 = secondaryWindow(std::make_unique<TForm34>(session_));
    Form11 = secondaryWindow(std::make_unique<TForm11>(session_));
    Form12 = secondaryWindow(std::make_unique<TForm12>(session_));
    Form14 = secondaryWindow(std::make_unique<TForm14>());
    F2 = secondaryWindow(std::make_unique<TF2>());
    Form4 = secondaryWindow(std::make_unique<TForm4>(session_.PlanAnalyse));
    Form5 = secondaryWindow(std::make_unique<TForm5>(session_.PlanAnalyse));
    Form4->suivreTriCroise(&session_.TriCroisePrepare);
    Form5->suivreTriCroise(&session_.TriCroisePrepare);

    connect(Form7.get(), &TForm7::planNamed, this, &Tform1::CreerPlan);
    connect(Form3.get(), &TForm3::offerAnswered, this, [this] {
        EcranPlanOuvert(true);
        MontrerForm8();
    });
    connect(Form8.get(), &TForm8::runConfirmed, this, &Tform1::PreparerAnalyse);
    connect(Form9.get(), &TForm9::runFinished, this, &Tform1::finDeLAnalyse);
    connect(Form6.get(), &TForm6::runRequested, this, &Tform1::AnalyserleCorpus1Click);
    connect(Form12.get(), &TForm12::planChosen, this, [this](const std::string& plan) { LirePlan(plan); });
    connect(Form12.get(), &TForm12::olderPlanRequested, this, &Tform1::ChoisirPlan);
    connect(Form4.get(), &TForm4::confirmationRequested, this, &Tform1::MontrerForm8);
    connect(Form4.get(), &TForm4::crossSortHelpRequested, this, [this] {
        Form14->show();
        Form14->raise();
    });
    connect(Form5.get(), &TForm5::confirmationRequested, this, &Tform1::MontrerForm8);
    // A form that the user brings to the front must not hide a question.
    Form4->installEventFilter(this);
    Form5->installEventFilter(this);
}

bool Tform1::eventFilter(QObject* objet, QEvent* event) {
    if (objet != Form4.get() && objet != Form5.get()) return QMainWindow::eventFilter(objet, event);
    if (event->type() == QEvent::WindowActivate) garderLesQuestionsDevant(static_cast<QWidget*>(objet));
    // A question shown while the form is hidden is linked to it anew.
    if (event->type() == QEvent::Hide) {
        const QWindow* forme = static_cast<QWidget*>(objet)->windowHandle();
        for (QWidget* question : {static_cast<QWidget*>(Form3.get()), static_cast<QWidget*>(Form8.get())}) {
            QWindow* fenetre = question->windowHandle();
            if (fenetre && forme && fenetre->transientParent() == forme) fenetre->setTransientParent(nullptr);
        }
    }
    return QMainWindow::eventFilter(objet, event);
}

void Tform1::garderLesQuestionsDevant(QWidget* forme) {
    // On X11 the window manager keeps a window in front of the one it is
    // transient for, also when the user clicks that one. It learns of the
    // link when the window is shown: the question is shown again, without
    // taking the keyboard.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    bool remontree = false;
    for (QWidget* question : {static_cast<QWidget*>(Form3.get()), static_cast<QWidget*>(Form8.get())}) {
        if (!question->isVisible()) continue;
        QWindow* fenetre = question->windowHandle();
        if (x11 && fenetre && forme->windowHandle() && fenetre->transientParent() != forme->windowHandle()) {
            fenetre->setTransientParent(forme->windowHandle());
            const bool sansActiver = question->testAttribute(Qt::WA_ShowWithoutActivating);
            question->setAttribute(Qt::WA_ShowWithoutActivating, true);
            question->hide();
            question->show();
            question->setAttribute(Qt::WA_ShowWithoutActivating, sansActiver);
            remontree = true;
        }
        question->raise();
    }
    if (remontree) forme->activateWindow();
}

void Tform1::FormCreate() {
    session_.AnalyseDemandee = false;
    session_.PlanFerme = true;
    session_.DossierBase = fsx::current_directory();
    ListerDictionnaires();
    EcranSansPlan();
    session_.FinLigne = "\r\n";
    MenusSansPlan();
    CreerListePlans(session_.DossierProgrammes() + "/Analyses.txt");
}

void Tform1::FormShow() {
    session_.DossierAnalyses = LireBootDir() + "Analyses Tavelor";
    // Without a home folder the name is relative: the folder is made in <base>.
    if (!fsx::exists(session_.DossierAnalyses)) {
        // The user learns where the choice of a corpus will open, and why,
        // once the window is on the screen.
        const QString dossier = QDir().absoluteFilePath(u8(session_.DossierAnalyses));
        const bool fait = QDir().mkdir(u8(session_.DossierAnalyses));
        const QString texte =
            fait ? u8("Tavelor a créé le dossier « ") + dossier +
                       u8(" » : le choix d'un corpus s'ouvre dans ce dossier. Mettez-y chaque corpus dans un "
                          "dossier à lui : les résultats de son analyse s'écrivent à côté de lui.")
                 : u8("Tavelor n'a pas pu créer le dossier « ") + dossier +
                       u8(" », où s'ouvre le choix d'un corpus : choisissez le corpus dans un autre dossier.");
        QTimer::singleShot(0, this, [this, texte] { dialogs().information(this, u8(kTitreTavelor), texte); });
    }
    QDir::setCurrent(u8(session_.DossierProgrammes()));
}

void Tform1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (premierAffichage_) {
        premierAffichage_ = false;
        centreOnScreen(this);
        FormShow();
    }
}

bool Tform1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(event);
}

void Tform1::FormActivate() {
    // The keys editor hides whenever the main window becomes active.
    if (Form34) Form34->hide();
}

void Tform1::EcranSansPlan() {
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Label1, Label2, Label5, Label6}) w->show();
    Image3->hide();
    Label4->setStyleSheet(QStringLiteral("color: white; font: 11px 'DejaVu Sans';"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label3, Label7, Label8, Label12, Label13, Label17, Button1}) {
        w->hide();
    }
    ChDico->setEnabled(false);
    ChDico->menuAction()->setEnabled(false);
    Modifcles->setEnabled(false);
    LancerRedigel1->setText(u8("&Redigel"));
    Aproposducorpus1->setText(u8("A propos du &corpus"));
    Aproposducorpus1->setEnabled(false);
}

void Tform1::EcranPlanOuvert(bool offreVerification) {
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Label1, Label2, Label5, Label6}) w->hide();
    Image3->show();
    Label4->setStyleSheet(QStringLiteral("color: #1a3a8c; font: 11px 'DejaVu Sans';"));
    ChDico->setEnabled(true);
    ChDico->menuAction()->setEnabled(true);
    Modifcles->setEnabled(true);
    const QString corpusSansBlancs = u8(SansBlancs(session_.PlanAnalyse.FichierCorpus));
    LancerRedigel1->setText(u8("Ouvrir le corpus '") + corpusSansBlancs + '\'');
    if (!offreVerification) session_.PlanFerme = false;
    Aproposducorpus1->setText(u8("A propos du &corpus '") + corpusSansBlancs + '\'');
    Aproposducorpus1->setEnabled(true);
}

void Tform1::MenusSansPlan() {
    Ouvrir1->setEnabled(true);
    Nouveau1->setEnabled(true);
    for (QAction* a : {Fermer1, Analyse1->menuAction(), AnalyserleCorpus1, AnalyseTricrois1, Paramtrage1,
                       Paramtrageexpert1, Rsultats1->menuAction(), RapportRsum1, RirazuzationdesRsultats1}) {
        a->setEnabled(false);
    }
}

void Tform1::MenusPlanOuvert() {
    Ouvrir1->setEnabled(false);
    Nouveau1->setEnabled(false);
    for (QAction* a : {Fermer1, Analyse1->menuAction(), AnalyserleCorpus1, Paramtrage1, Paramtrageexpert1}) {
        a->setEnabled(true);
    }
    MenusResultats(runner::resultMenus(session_.corpusFolder()));
}

void Tform1::MenusResultats(const runner::ResultMenus& menus) {
    AnalyseTricrois1->setEnabled(menus.triCroise);
    for (QAction* a : {Rsultats1->menuAction(), RapportRsum1, RirazuzationdesRsultats1})
        a->setEnabled(menus.resultats);
}

void Tform1::CalculerTailleCorpus() {
    const QFileInfo info(u8(fsx::resolve(session_.PlanAnalyse.CheminCorpus)));
    if (!fsx::check_readable(session_.PlanAnalyse.CheminCorpus).ok() || !info.isFile()) {
        ShowMessage(u8("Problème lors de l'ouverture du corpus"));
        session_.TailleCorpus.clear();
        return;
    }
    session_.TailleCorpusOctets = info.size();
    session_.TailleCorpus = TexteTailleCorpus(session_.TailleCorpusOctets);
}

void Tform1::CalculerDateCorpus() {
    const QDateTime quand = DateModification(session_.PlanAnalyse.CheminCorpus);
    session_.DateCorpus = quand.isValid() ? TexteDateCorpus(quand) : QString();
}

void Tform1::montrerInfosCorpus() {
    CalculerTailleCorpus();
    CalculerDateCorpus();
    Label12->setText(u8(session_.PlanAnalyse.FichierCorpus));
    Label13->setText(u8(session_.PlanAnalyse.FichierPlan));
    Label14->setText(u8(session_.PlanAnalyse.DossierCorpus));
    Label15->setText(session_.TailleCorpus);
    Label16->setText(session_.DateCorpus);
}

// ---------------------------------------------------------------- plans

void Tform1::Nouveau1Click() {
    // The dialog starts in the analyses folder; the current folder stays the
    // program folder, since every file is named by its full path.
    const QString choisi =
        dialogs().fichierAOuvrir(this, u8("Sélectionner le Texte à Analyser "), u8(session_.DossierAnalyses),
                                 u8("Fichiers Textes (*.txt)"));
    if (choisi.isEmpty()) return;
    session_.PlanAnalyse.CheminCorpus = choisi.toStdString();
    session_.PlanAnalyse.FichierCorpus = fsx::file_name(session_.PlanAnalyse.CheminCorpus);
    session_.PlanAnalyse.DossierCorpus = session_.PlanAnalyse.CheminCorpus.substr(
        0, session_.PlanAnalyse.CheminCorpus.size() - session_.PlanAnalyse.FichierCorpus.size());
    ProposerNomPlan();
}

void Tform1::ProposerNomPlan() {
    // A name that no plan of the program folder has yet: the corpus of a
    // headless run, or a second corpus of the same name, would otherwise
    // be offered the name of a plan that exists ("existe déjà").
    QString nom = NomPlanPropose(u8(session_.PlanAnalyse.FichierCorpus));
    const auto pris = [this](const QString& n) {
        return fsx::exists(session_.DossierProgrammes() + "/" + n.left(kLongueurNomPlan).toStdString() + ".pl");
    };
    for (int k = 2; pris(nom) && k < 1000; ++k) {
        const QString suffixe = QString::number(k);
        const QString essai = nom.left(kLongueurNomPlan - static_cast<int>(suffixe.size())) + suffixe;
        if (!pris(essai)) nom = essai;
    }
    session_.NomPlanPropose = nom;
    Form7->show();
    Form7->raise();
    Form7->activateWindow();
    Form7->FormActivate();
}

void Tform1::CreerPlan() {
    const std::string prog = session_.DossierProgrammes();
    // A run may have started since the name was given.
    if (const auto refus = tvr::plan_in_use::refused(prog + "/" + session_.NomPlanSaisi.toStdString() + ".pl",
                                                     tvr::plan_in_use::Change::Replace)) {
        ShowMessage(u8(*refus));
        return;
    }
    session_.PlanAnalyse.CheminPlan = prog + "/" + session_.NomPlanSaisi.toStdString() + ".pl";
    PlanStandard(session_.PlanAnalyse);
    const EcriturePlan ecrit = EnregistrerPlan(session_.PlanAnalyse.CheminPlan, session_.PlanAnalyse);
    if (ecrit.etat != EtatEcriture::Ok) {
        if (ecrit.etat == EtatEcriture::PlanIncorrect) ShowMessage(QString::fromStdString(ecrit.message));
        ShowMessage(u8("Impossible de créer le plan d'analyse"));
        MenusSansPlan();
        return;
    }
    session_.PlanAnalyse.FichierPlan = fsx::file_name(session_.PlanAnalyse.CheminPlan);
    MenusPlanOuvert();
    if (!ecrireInit(session_.PlanAnalyse)) {
        ShowMessage(u8("Problème lors de la création du fichier init.txt"));
    }
    // The corpus folder is laid out as the headless driver lays it out.
    for (const std::string& message : runner::layoutCorpusFolder(
             session_.DossierBase, session_.PlanAnalyse.DossierCorpus, session_.PlanAnalyse.CodeTraitement)) {
        ShowMessage(u8(message));
    }
    MontrerForm3();
    setWindowTitle(u8(kTitreTavelor) + QStringLiteral("  -  ") + u8(session_.PlanAnalyse.FichierCorpus));
    montrerInfosCorpus();
    LangueActive();
    InscrirePlan(prog + "/Analyses.txt", session_.PlanAnalyse.FichierPlan, session_.PlanAnalyse.CheminCorpus);
}

void Tform1::Ouvrir1Click() {
    showCentred(Form12.get());
    Form12->FormActivate();
}

void Tform1::ChoisirPlan() {
    const QString choisi =
        dialogs().fichierAOuvrir(Form12.get(), u8("Ouvrir un Plan d'Analyse"),
                                 u8(session_.DossierProgrammes()), u8("Plan d'Analyse (.pl) (*.pl)"));
    if (choisi.isEmpty()) return;
    std::string plan = choisi.toStdString();
    const std::string nom = fsx::file_name(plan);
    const std::string prog = session_.DossierProgrammes();
    if (auto erreur = ErreurNomPlan(nom)) {
        dialogs().information(Form12.get(), u8("Erreur de saisie"), *erreur);
        return;
    }
    // The stages read the plan of that name in the program folder: a plan
    // from elsewhere is worked on as a copy there, so that a run uses the
    // plan that the user edits.
    const std::string copie = prog + "/" + nom;
    const bool ailleurs =
        QFileInfo(u8(fsx::parent(plan))).canonicalFilePath() != QFileInfo(u8(prog)).canonicalFilePath();
    if (ailleurs) {
        ::PlanAnalyse essai = session_.PlanAnalyse;
        const LecturePlan lu = LirePlanFichier(plan, essai);
        if (lu.etat != EtatLecture::Ok) {
            Form12->close();
            dialogs().information(this, u8("Erreur fichier"), QString::fromStdString(lu.message));
            return;
        }
        // A run's stages would put back the plan of that name over the copy.
        const auto refus = [&copie, this] {
            const auto r = tvr::plan_in_use::refused(copie, tvr::plan_in_use::Change::Replace);
            if (r) dialogs().information(Form12.get(), u8(kTitreTavelor), u8(*r));
            return r.has_value();
        };
        if (refus()) return;
        if (fsx::exists(copie) &&
            !dialogs().okAnnuler(
                Form12.get(), u8(kTitreTavelor),
                u8("Le plan d'analyse ") + u8(nom) +
                    u8(" existe déjà dans le dossier des programmes, voulez-vous le remplacer ?"))) {
            return;
        }
        if (refus()) return;
        const fsx::FileRead octets = fsx::read_file(plan);
        if (!octets.ok() || !fsx::replace_file(copie, octets.bytes)) {
            Form12->close();
            ShowMessage(octets.ok() ? u8("Impossible de créer le plan d'analyse")
                                    : u8("Impossible de créer le plan d'analyse : le plan " + nom +
                                         " ne peut pas être lu (" + fsx::read_fault_reason(octets) + ")"));
            return;
        }
        plan = copie;
    }
    Form12->close();
    // A plan opened by its file, from elsewhere or not, goes into the list
    // of plans as a created one does.
    if (LirePlan(plan)) {
        InscrirePlan(prog + "/Analyses.txt", session_.PlanAnalyse.FichierPlan, session_.PlanAnalyse.CheminCorpus);
    }
}

void Tform1::LirePlan() { LirePlan(std::string(session_.PlanAnalyse.CheminPlan)); }

bool Tform1::LirePlan(const std::string& cheminPlan) {
    // The opening is all or nothing: the open plan changes only when the file
    // is sound and its corpus is there.
    ::PlanAnalyse lu = session_.PlanAnalyse;
    const LecturePlan lecture = LirePlanFichier(cheminPlan, lu);
    if (lecture.etat == EtatLecture::OuvertureImpossible) {
        ShowMessage(u8(lecture.message));
        MenusSansPlan();
        return false;
    }
    if (lecture.etat == EtatLecture::PlanIncorrect) {
        dialogs().message(this, QMessageBox::Warning, u8("Erreur fichier"),
                          QString::fromStdString(lecture.message), QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    const char* absent = nullptr;
    if (!fsx::is_directory(lu.DossierCorpus)) {
        ShowMessage(u8("Le dossier d'analyse est absent"));
        // A plan whose first line is empty names no folder: say so rather
        // than show an empty message.
        ShowMessage(lu.DossierCorpus.empty() ? u8("La première ligne du plan d'analyse est vide")
                                             : u8(lu.DossierCorpus));
        absent = "dossier";
    } else if (!fsx::is_file(lu.CheminCorpus)) {
        ShowMessage(u8("Le corpus est absent"));
        absent = "corpus";
    } else if (!fsx::is_directory(lu.DossierCorpus + "&&_0")) {
        ShowMessage(u8("Le sous-dossier d'analyse &&_0 est absent"));
        absent = "&&_0";
    }
    if (absent) {
        ShowMessage(u8("Recréez un nouveau plan d'analyse associé à votre corpus"));
        MenusSansPlan();
        return false;
    }
    lu.CodeTraitement = LireCodeTraitement(lu.DossierCorpus);
    session_.PlanAnalyse = lu;
    // What a cross-sort's set-up replaced in this plan, kept beside it by an
    // earlier session.
    if (!session_.TriCroisePrepare || session_.TriCroisePrepare->cheminPlan != lu.CheminPlan)
        session_.TriCroisePrepare = RelireTriCroisePrepare(lu);

    setWindowTitle(u8(kTitreTavelor) + QStringLiteral("  -  ") + u8(session_.PlanAnalyse.FichierCorpus));
    MenusPlanOuvert();
    montrerInfosCorpus();
    LangueActive();
    EcranPlanOuvert();
    if (!ecrireInit(runner::planForTheViewer(session_.PlanAnalyse))) {
        ShowMessage(u8("Problème lors de la création du fichier init.txt"));
    }
    if (runner::AnalyseInterrompue(session_.corpusFolder(), session_.PlanAnalyse.C12)) direAnalyseInterrompue();
    // A plan without results opens on the confirmation of its run, unless
    // its identifier names no treatment: the run refuses it when asked for.
    if (!PlanAResultats(session_.PlanAnalyse.DossierCorpus) && !runner::identifierFault(session_.PlanAnalyse))
        MontrerForm8();
    return true;
}

void Tform1::SauverCodeTraitement() {
    if (session_.PlanAnalyse.DossierCorpus.empty()) return;
    EcrireCodeTraitement(session_.PlanAnalyse.DossierCorpus, session_.PlanAnalyse.CodeTraitement);
}

bool Tform1::fermerFormulaires() {
    // A parameter form with changes asks whether to save them, and a refused
    // value keeps it (and the plan) open.
    if (Form5 && !Form5->FermerAvecLePlan()) return false;
    if (Form4 && Form4->isVisible() && !Form4->close()) return false;
    for (QWidget* f : {static_cast<QWidget*>(Form8.get()), static_cast<QWidget*>(Form6.get()),
                       static_cast<QWidget*>(Form34.get())}) {
        if (f) f->hide();
    }
    return true;
}

void Tform1::Fermer1Click() {
    if (!fermerFormulaires()) return;
    SauverCodeTraitement();
    session_.PlanFerme = true;
    MenusSansPlan();
    setWindowTitle(u8(kTitreTavelor));
    session_.PlanAnalyse.DossierCorpus.clear();
    EcranSansPlan();
}

void Tform1::Quitter1Click() {
    if (!fermerFormulaires()) return;
    SauverCodeTraitement();
    session_.PlanFerme = true;
    close();
}

void Tform1::closeEvent(QCloseEvent* event) {
    if (!fermerFormulaires()) {
        event->ignore();
        return;
    }
    if (session_.PlanFerme) {
        SauverCodeTraitement();
        event->accept();
        return;
    }
    // A plan is open: the first request closes the plan, the next one the window.
    event->ignore();
    Fermer1Click();
    session_.PlanFerme = true;
}

// ---------------------------------------------------------------- languages

void Tform1::ListerDictionnaires() {
    for (QAction* a : {Fra, Ang, Ita, Port, Esp}) a->setEnabled(false);
    Dico->clear();
    if (LangueStockee(session_.DossierBase, u8(kLangues[0]))) {
        Dico->addItem(u8(kLangues[0]));
        Fra->setEnabled(true);
    }
    LangueActive();
    Dico->addItem(session_.LangueDico);
    for (std::size_t i = 1; i < kLangues.size(); ++i) {
        const QString langue = u8(kLangues[i]);
        if (!LangueStockee(session_.DossierBase, langue)) continue;
        Dico->addItem(langue);
        if (langue == u8("Anglais")) Ang->setEnabled(true);
        if (langue == u8("Italien")) Ita->setEnabled(true);
        if (langue == u8("Portugais")) Port->setEnabled(true);
        if (langue == u8("Espagnol")) Esp->setEnabled(true);
    }
}

void Tform1::LangueActive() {
    session_.LangueDico.clear();
    const LangueLue lue = LireLangueActive(session_.DossierBase);
    if (lue.etat == LangueLue::Absent) {
        ShowMessage(u8("Le dossier Tvr contenant les dictionnaires est absent"));
        ShowMessage(u8(lue.chemin));
        return;
    }
    if (lue.etat == LangueLue::OuvertureImpossible) {
        ShowMessage(u8("Problème lors de l'ouverture du fichier Tvr_type"));
        return;
    }
    session_.LangueDico = lue.langue;
    Dico->setCurrentIndex(Dico->findText(session_.LangueDico, Qt::MatchExactly | Qt::MatchCaseSensitive));
    Label3->setText(session_.LangueDico);
    const auto items = languesDuMenu();
    bool menu = false;
    for (const auto& [a, nom] : items) menu = menu || session_.LangueDico == u8(nom);
    if (!menu) return;
    for (const auto& [a, nom] : items) {
        const bool active = session_.LangueDico == u8(nom);
        a->setChecked(active);
        if (active) a->setEnabled(true);
    }
}

std::array<std::pair<QAction*, const char*>, 5> Tform1::languesDuMenu() const {
    return {{{Fra, "Français"}, {Ang, "Anglais"}, {Port, "Portugais"}, {Ita, "Italien"}, {Esp, "Espagnol"}}};
}

void Tform1::copierCles() {
    const std::string message = runner::messageCopieCles(
        runner::CopierCles(session_.DossierBase, session_.PlanAnalyse.DossierCorpus));
    if (!message.empty()) ShowMessage(u8(message));
}

void Tform1::BasculerDictionnaires(const QString& langue) {
    // The menu has already ticked or unticked the item clicked: the active
    // language is the one read from the active set or set by the last
    // switch, never the ticks.
    // Another window of the program may have switched the sets: the
    // switch starts from the set active now.
    LangueActive();
    const QString courante = session_.LangueDico;
    bool bascule = false;
    QString question =
        u8("Utiliser les dictionnaires ") + langue + u8(" à la place des dictionnaires ") + courante + u8(" ?");
    // The switch copies the new language's key list into the corpus folder:
    // the keys set in "Modification des clés catégorielles" would go without
    // a word.
    if (courante != langue && ClesDuCorpusModifiees(session_.DossierBase, session_.PlanAnalyse.DossierCorpus)) {
        // Its guillemets stay with their words wherever the box breaks its
        // lines.
        question += texteInsecable(u8("\n\nLes clés catégorielles du corpus, changées dans « Modification des clés "
                                      "catégorielles », seront remplacées par celles des dictionnaires ") +
                                   langue + u8("."));
    }
    if (courante != langue && !setUtiliseParUneAnalyse(session_.DossierBase, courante) &&
        dialogs().okAnnuler(this, u8(kTitreTavelor), question)) {
        // Held from the switch to the copy of its keys: a run that starts
        // meanwhile waits for them.
        const runner::FolderHeldForAChange garde(runner::programFolder(session_.DossierBase));
        if (!setUtiliseParUneAnalyse(session_.DossierBase, courante)) {
            const Bascule b = BasculerSets(session_.DossierBase, courante, langue);
            if (b.ok) {
                session_.LangueDico = langue;
                Label3->setText(langue);
                bascule = true;
            } else {
                dialogs().information(this, u8(kTitreTavelor), b.message);
            }
            if (bascule) copierCles();
        }
    }
    // Whatever happened, one tick: the active language's.
    for (const auto& [a, nom] : languesDuMenu()) a->setChecked(session_.LangueDico == u8(nom));
}

void Tform1::FraClick() { BasculerDictionnaires(u8("Français")); }
void Tform1::AngClick() { BasculerDictionnaires(u8("Anglais")); }
void Tform1::PortClick() { BasculerDictionnaires(u8("Portugais")); }
void Tform1::ItaClick() { BasculerDictionnaires(u8("Italien")); }
void Tform1::EspClick() { BasculerDictionnaires(u8("Espagnol")); }

void Tform1::Dico2Click() {
    const QString ancienne = session_.LangueDico;
    const QString nouvelle = Dico->currentText();
    session_.LangueDico = nouvelle;
    if (nouvelle == ancienne) return;
    auto revenir = [&]() {
        Dico->setCurrentIndex(Dico->findText(ancienne, Qt::MatchExactly | Qt::MatchCaseSensitive));
        session_.LangueDico = ancienne;
    };
    if (setUtiliseParUneAnalyse(session_.DossierBase, ancienne) ||
        !dialogs().okAnnuler(this, u8(kTitreTavelor),
                             u8("Utiliser les dictionnaires ") + nouvelle +
                                 u8(" à la place des dictionnaires ") + ancienne + u8(" ?"))) {
        revenir();
        return;
    }
    const runner::FolderHeldForAChange garde(runner::programFolder(session_.DossierBase));
    if (setUtiliseParUneAnalyse(session_.DossierBase, ancienne)) {
        revenir();
        return;
    }
    const Bascule b = BasculerSets(session_.DossierBase, ancienne, nouvelle);
    if (!b.ok) {
        dialogs().information(this, u8(kTitreTavelor), b.message);
        revenir();
    }
}

// ---------------------------------------------------------------- windows shown

void Tform1::Aproposducorpus1Click() {
    Form11->show();
    Form11->raise();
    Form11->activateWindow();
    Form11->FormActivate();
}

void Tform1::AProposdTavelor1Click() { F2->exec(); }

void Tform1::test1Click() { Ouvrir1Click(); }

// ---------------------------------------------------------------- the run, the viewers, the parameter forms

void Tform1::MontrerForm3() {
    showCentred(Form3.get());
    Form3->FormActivate();
}

void Tform1::MontrerForm8() {
    // A plan whose identifier names no treatment (a plan file edited by
    // hand) is refused before the confirmation shows what it would run.
    if (PlanOuvert(session_.PlanAnalyse)) {
        if (const std::optional<std::string> faute = runner::identifierFault(session_.PlanAnalyse)) {
            ShowMessage(u8("L'analyse n'est pas lancée. " + *faute +
                           "\n\nChangez l'identificateur dans « Analyse » → « Paramétrage »."));
            return;
        }
    }
    showCentred(Form8.get());
    Form8->FormActivate();
}

void Tform1::MontrerForm34() { Form34->showActivated(); }

void Tform1::MontrerTriCroise(bool complet) {
    session_.TriCroiseComplet = complet;
    Form6->showActivated();
}

void Tform1::PreparerAnalyse() {
    // The run uses the set active now, which the confirmation showed.
    LangueActive();
    runner::RunRequest demande = session_.runRequest();
    runner::Preparation p = runner::PreparerAnalyse(demande);
    if (!p.init.empty()) session_.InitVue = p.init;
    // The folder holds another corpus's results, which the run would
    // replace: the user is told whose and asked; "Non" leaves every file
    // as it was (nothing was written).
    if (!p.otherCorpus.empty()) {
        if (dialogs().message(this, QMessageBox::Question, u8(kTitreTavelor),
                              u8(runner::otherCorpusQuestion(demande.plan, p.otherCorpus)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        demande.replacesOtherCorpus = true;
        p = runner::PreparerAnalyse(demande);
        if (!p.init.empty()) session_.InitVue = p.init;
    }
    // The dictionary set and the keys are settings of step A: a run without
    // step A after a change is named before it runs, and step A is offered,
    // as a changed setting of step B is.
    if (p.stepAInputChanged || p.runAgainFrom == 'A') {
        offrirEtapeA(p.messages.front());
        return;
    }
    // A record that the run's stages read and that only step B writes:
    // step B offered as for tables out of step.
    if (p.runAgainFrom == 'B') {
        runner::RunOutcome refus;
        refus.failureText = p.messages.front();
        refus.stepBOutOfStep = refus.stepBAgain = true;
        offrirEtapeB(refus, false);
        return;
    }
    session_.AnalyseOk = true;
    Form34->hide();
    Button1->hide();
    session_.PasProgression = p.pasProgression;
    for (const std::string& message : p.messages) ShowMessage(u8(message));
    if (!p.canStart) return;
    showMinimized();
    session_.AnalyseDemandee = true;
    Form9->show();
}

void Tform1::offrirEtapeA(std::string texte) {
    // The question takes the place of the advice that ends the message.
    const std::size_t conseil = texte.rfind("Relancez l'analyse à partir de l'étape A");
    if (conseil != std::string::npos) texte.erase(conseil > 0 ? conseil - 1 : conseil);
    texte += "\n\nVoulez-vous relancer l'analyse à partir de l'étape A ?";
    if (dialogs().message(this, QMessageBox::Question, u8(kTitreTavelor), u8(texte),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    if (planUtiliseParUneAnalyse(session_.PlanAnalyse) || planSupprimeLaisse(this, session_.PlanAnalyse)) return;
    const bool supprime = PlanSupprime(session_.PlanAnalyse);
    ::PlanAnalyse& plan = session_.PlanAnalyse;
    // The answer ticks steps to run and nothing else: what another window
    // or program saved in the plan file meanwhile stays saved.
    ReprendrePlanEnregistreAilleurs(plan);
    plan.EtapeA = plan.EtapeB = 1;
    plan.OperationA1 = plan.OperationA2 = plan.OperationA3 = 1;
    plan.OperationB1 = plan.OperationB2 = plan.OperationB3 = 1;
    if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) {
        ShowMessage(u8("Problème rencontré lors de l'enregistrement du plan d'analyse"));
        return;
    }
    if (supprime) ReinscrirePlan(plan);
    MontrerForm8();
}

void Tform1::finDeLAnalyse(const runner::RunOutcome& resultatDuLanceur) {
    // The messages below wait for the user, while the runner that holds
    // the outcome may go: this window keeps its own copy.
    const runner::RunOutcome resultat = resultatDuLanceur;
    MenusResultats(resultat.menus);
    showNormal();
    centreOnScreen(this);
    raise();
    activateWindow();
    // What a stage that went on has to say (a limit it applied).
    if (!resultat.notices.empty()) {
        QStringList avis;
        for (const std::string& notice : resultat.notices) avis << u8(notice);
        dialogs().message(this, QMessageBox::Information, u8(kTitreTavelor), avis.join('\n'), QMessageBox::Ok,
                          QMessageBox::Ok);
    }
    // The earliest step that mends the stop is the one offered.
    if (resultat.stepAAgain) {
        offrirEtapeA(resultat.failureText);
        return;
    }
    if (resultat.stepBOutOfStep) {
        offrirEtapeB(resultat);
        return;
    }
    if (resultat.menus.interrompue) direAnalyseInterrompue();
    // A cross-sort that did not end well is not offered: the viewer opens
    // the treatments that are.
    const ::PlanAnalyse offert = runner::planForTheViewer(session_.PlanAnalyse);
    if (offert.C12 != session_.PlanAnalyse.C12 && !ecrireInit(offert))
        ShowMessage(u8("Problème lors de la création du fichier init.txt"));
    // The viewer starts once the user has closed the messages of the run:
    // its windows would cover them. A good run after an interrupted one
    // that started from a later step leaves the folder as mixed as it found
    // it: no viewer on it either.
    if (session_.AnalyseOk && !resultat.menus.interrompue) RirazuzStart(session_.DossierBase, session_.InitVue);
}

void Tform1::offrirEtapeB(const runner::RunOutcome& resultat, bool traitementDit) {
    const QString texte = u8(resultat.failureText);
    if (!resultat.stepBAgain) {
        dialogs().message(this, QMessageBox::Warning, u8(kTitreTavelor), texte, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // The question takes the place of the advice that ends the message.
    QString cause = texte;
    const QString conseil = u8("\n" + std::string(runner::kRunStepBAgain));
    if (cause.endsWith(conseil)) cause.chop(conseil.size());
    const QString question = cause + u8("\n\nVoulez-vous relancer l'analyse à partir de l'étape B ?");
    if (dialogs().message(this, QMessageBox::Question, u8(kTitreTavelor), question,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
        if (!traitementDit) return;
        // The viewer still offers the treatment of this identifier that the
        // earlier tables gave: the user is told what it was made with.
        const ::PlanAnalyse& p = session_.PlanAnalyse;
        const std::string suffixe = runner::summarySelector(p.C12);
        // The causes are those the message listed, one per line: a
        // setting changed, a table of another length or another analysis.
        std::string causes;
        for (std::size_t debut = 0; debut < resultat.failureText.size();) {
            std::size_t fin = resultat.failureText.find('\n', debut);
            if (fin == std::string::npos) fin = resultat.failureText.size();
            const std::string ligne = resultat.failureText.substr(debut, fin - debut);
            if (ligne.rfind("- ", 0) == 0) causes += (causes.empty() ? "" : " ; ") + ligne.substr(2);
            debut = fin + 1;
        }
        if (fsx::is_file(fsx::join(session_.corpusFolder(), "&&_0/C2_PROFp." + suffixe)))
            dialogs().message(this, QMessageBox::Information, u8(kTitreTavelor),
                              u8("Le traitement " + IndicTraitement(p.CodeTraitement, p.C12).valeur +
                                 " que propose le module de rirazuzation reste celui des résultats précédents de "
                                 "l'étape B, " +
                                 (resultat.stepBUnknown
                                      ? "dont rien ne dit qu'il est celui que demande maintenant le plan" +
                                            (causes.empty() ? std::string(".") : " (" + causes + ").")
                                      : "pas celui que demande maintenant le plan" +
                                            (causes.empty() ? std::string(".") : " (" + causes + ")."))),
                              QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // The plan's own step B makes the tables that its classification crosses;
    // the steps after it run as the plan has them.
    if (planUtiliseParUneAnalyse(session_.PlanAnalyse) || planSupprimeLaisse(this, session_.PlanAnalyse)) return;
    const bool supprime = PlanSupprime(session_.PlanAnalyse);
    ::PlanAnalyse& plan = session_.PlanAnalyse;
    ReprendrePlanEnregistreAilleurs(plan);
    plan.EtapeB = 1;
    plan.OperationB1 = plan.OperationB2 = plan.OperationB3 = 1;
    if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) {
        ShowMessage(u8("Problème rencontré lors de l'enregistrement du plan d'analyse"));
        return;
    }
    if (supprime) ReinscrirePlan(plan);
    MontrerForm8();
}

void Tform1::direAnalyseInterrompue() {
    // The mark of a run still going on (from another window) names the
    // stage under way, not an interruption.
    if (tvr::run_mark::runGoingOn(session_.corpusFolder())) {
        dialogs().message(this, QMessageBox::Information, u8(kTitreTavelor),
                          u8("Une analyse de ce corpus est en cours : ses résultats ne sont proposés qu'à sa fin."),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    dialogs().message(this, QMessageBox::Warning, u8(kTitreTavelor),
                      u8(runner::messageAnalyseInterrompue(session_.corpusFolder(), session_.PlanAnalyse)), QMessageBox::Ok,
                      QMessageBox::Ok);
}

void Tform1::AnalyserleCorpus1Click() { MontrerForm8(); }

void Tform1::Button1Click() { MontrerForm8(); }

void Tform1::AnalyseTricrois1Click() { MontrerTriCroise(false); }

void Tform1::Paramtrage1Click() { montrerFormulaire(Form5.get()); }

void Tform1::Simplifi1Click() { Paramtrage1Click(); }

void Tform1::expert1Click() { montrerFormulaire(Form4.get()); }

void Tform1::montrerFormulaire(QWidget* forme) {
    // Both forms stay on top: the one opened last comes to the front, off
    // the menu bar.
    forme->show();
    // The window manager's frame: the form's own once known, else that of
    // this window, which has the same decorations.
    const auto margesDe = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    QMargins marges = margesDe(forme);
    if (marges.isNull()) marges = margesDe(this);
    degagerLaBarre(forme, menuBar(), marges);
    forme->raise();
    forme->activateWindow();
    garderLesQuestionsDevant(forme);
}

void Tform1::ModifclesClick() { MontrerForm34(); }

void Tform1::LancerRedigel1Click() {
    // With a plan open (its background shown) the editor opens the corpus.
    if (!Image3->isHidden()) {
        RedigelStart(runner::RedigelStartCorpus(session_.DossierBase, session_.PlanAnalyse.CheminCorpus));
    } else {
        RedigelStart(runner::RedigelStartEmpty(session_.DossierBase));
    }
}

void Tform1::RapportRsum1Click() {
    RedigelStart(runner::RedigelStartSummary(session_.DossierBase, session_.PlanAnalyse.CheminPlan,
                                             session_.PlanAnalyse.C12));
}

void Tform1::RirazuzationdesRsultats1Click() { RirazuzStart(session_.DossierBase, session_.InitVue); }

bool Tform1::ecrireInit(const ::PlanAnalyse& plan) {
    // Kept even when the file cannot be written: the viewer this window
    // starts opens this plan's analysis all the same.
    session_.InitVue = TexteInit(plan);
    return EcrireInit(session_.DossierProgrammes() + "/Init.txt", plan);
}
