#include "main_window.h"

#include "about_box.h"
#include "dendrogram_viewer_start.h"
#include "dialog_parts.h"
#include "editor/core/analysis_summary.h"
#include "editor/core/analysis_summary_text.h"
#include "editor/core/file_modes.h"
#include "widgets/dialog_service.h"
#include "widgets/print_dialog.h"
#include "find_replace_dialog.h"
#include "icons.h"
#include "messages.h"
#include "widgets/window_text.h"
#include "printing.h"
#include "rich_text.h"
#include "editor/core/report_summary.h"
#include "ruler.h"
#include "run_choice.h"
#include "summary_progress.h"
#include "summary_sink.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/rtf.h"
#include "stages/common/plan_in_use.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <utility>

using redigel::Encoding;
using redigel::TextMode;
namespace icons = redigel::icons;
namespace texts = redigel::texts;

namespace {

// One indent point is 4/3 of a document pixel.
constexpr double kPixelsPerPoint = 4.0 / 3.0;

// The size box: its arrows stay within 1 to 1638, while any number may be
// typed, so that the size rule can answer an out-of-range one.
class SizeBox : public QSpinBox {
public:
    explicit SizeBox(QWidget* parent) : QSpinBox(parent) {
        setRange(-99999, 99999);
        setValue(9);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    void stepBy(int steps) override {
        setValue(std::clamp(value() + steps, redigel::kMinFontSize, redigel::kMaxFontSize));
    }

protected:
    StepEnabled stepEnabled() const override {
        StepEnabled e = StepNone;
        if (value() < redigel::kMaxFontSize) e |= StepUpEnabled;
        if (value() > redigel::kMinFontSize) e |= StepDownEnabled;
        return e;
    }
};

std::string pathBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

TMainForm::TMainForm(RedigelSession& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(u8(texts::kTitre));
    demanderImpression = [this](QPrinter& printer, const QString& dossier) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, 100);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                          QAbstractPrintDialog::PrintToFile);
        return executerImpressionDans(dialog, dossier);
    };

    RichEdit1 = new ZoneTexte(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // One line of the text is one line of the area, as the corpus tools and
    // the caret panel count them.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->document()->setDefaultFont(courierFont());
    RichEdit1->document()->setDocumentMargin(0);
    QPalette white = RichEdit1->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(white);
    RichEdit1->installEventFilter(this);
    RichEdit1->viewport()->installEventFilter(this);

    Ruler = new RulerBar(this);
    connect(Ruler, &RulerBar::markDropped, this, &TMainForm::RulerMarkDropped);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Ruler);
    layout->addWidget(RichEdit1, 1);
    setCentralWidget(centre);

    FindDialog1 = new FindReplaceDialog(FindReplaceDialog::Kind::Find, this);
    ReplaceDialog1 = new FindReplaceDialog(FindReplaceDialog::Kind::Replace, this);
    connect(FindDialog1, &FindReplaceDialog::findNext, this, &TMainForm::FindDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::findNext, this, &TMainForm::ReplaceDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::replaceOne, this, &TMainForm::ReplaceDialog1Replace);
    connect(ReplaceDialog1, &FindReplaceDialog::replaceAll, this, &TMainForm::ReplaceDialog1ReplaceAll);
    connect(ReplaceDialog1, &FindReplaceDialog::closed, this, &TMainForm::ReplaceDialog1Close);

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();

    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TMainForm::SelectionChange);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TMainForm::SelectionChange);
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, &TMainForm::SelectionChange);
    connect(RichEdit1->document(), &QTextDocument::modificationChanged, this, &TMainForm::RichEdit1Change);
    connect(RichEdit1->document(), &QTextDocument::contentsChanged, this, &TMainForm::RichEdit1Change);
    connect(RichEdit1->document(), &QTextDocument::contentsChanged, this,
            &TMainForm::garderLesMarquesSurLeursCaracteres);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        EditMenuClick();
        PopupMenu1->popup(RichEdit1->mapToGlobal(at));
    });

    FormCreate();
    session_.nomFichier.clear();
    ligneCommandeATraiter = true;
    ChangerNomFichier(u8(texts::kSansTitre));
    session_.mode = TextMode::Plain;
    const int courierEntry = FontName->findText(QStringLiteral("Courier New"));
    if (courierEntry >= 0) FontName->setCurrentIndex(courierEntry);
    redigel::ParagraphIndents indents = indentsDuParagraphe();
    indents.right += 36;
    appliquerIndents(indents);
    documentFrais();
    RichEdit1Change();
    creerOutilsCorpus();
    resize(1000, 700);
}

TMainForm::~TMainForm() = default;

// ------------------------------------------------------------------ set-up

void TMainForm::FormCreate() {
    dossierDialogues_ = session_.dossierProgramme();
    ListerPolices();
    PreparerRegle();
    AjusterZoneTexte();
    SelectionChange();
}

void TMainForm::createActions() {
    auto action = [this](QAction*& a, const char* name, const char* text, const QKeySequence& key = {},
                         const char* hint = nullptr) {
        a = new QAction(u8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        if (hint) a->setStatusTip(u8(hint));
        return a;
    };
    connect(action(FileNew, "FileNew", "&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N),
                   "Créer un nouveau fichier."),
            &QAction::triggered, this, &TMainForm::FileNewClick);
    connect(action(FileOpen, "FileOpen", "&Ouvrir...", QKeySequence(Qt::CTRL | Qt::Key_O),
                   "Ouvrir un fichier existant."),
            &QAction::triggered, this, &TMainForm::FileOpenClick);
    connect(action(FileSave, "FileSave", "&Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S),
                   "Enregistrer le fichier courant."),
            &QAction::triggered, this, &TMainForm::FileSaveClick);
    connect(action(FileSaveAs, "FileSaveAs", "Enre&gistrer sous...", {}, "Enregistrer sous un nouveau nom."),
            &QAction::triggered, this, &TMainForm::FileSaveAsClick);
    connect(action(Rapporttxtbrut1, "Rapporttxtbrut1", "&Rapport (txt brut)"), &QAction::triggered, this,
            &TMainForm::Rapporttxtbrut1Click);
    action(Fusiontextes1, "Fusiontextes1", "&Fusion textes", QKeySequence(Qt::CTRL | Qt::Key_T),
           "Fusion de plusieurs textes en un seul");
    connect(action(FilePrint, "FilePrint", "&Imprimer", QKeySequence(Qt::CTRL | Qt::Key_P),
                   "Imprimer le fichier courant."),
            &QAction::triggered, this, &TMainForm::FilePrintClick);
    connect(action(FileExit, "FileExit", "&Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q),
                   "Quitter l'éditeur de texte."),
            &QAction::triggered, this, &TMainForm::FileExitClick);

    connect(action(EditUndo, "EditUndo", "&Annuler", QKeySequence(Qt::CTRL | Qt::Key_Z),
                   "Annuler la dernière frappe."),
            &QAction::triggered, this, &TMainForm::EditUndoClick);
    connect(action(EditCut, "EditCut", "Cou&per", QKeySequence(Qt::CTRL | Qt::Key_X),
                   "Supprimer le texte sélectionné."),
            &QAction::triggered, this, &TMainForm::EditCutClick);
    connect(action(EditCopy, "EditCopy", "&Copier", QKeySequence(Qt::CTRL | Qt::Key_C),
                   "Copier le texte sélectionné dans le presse-papier."),
            &QAction::triggered, this, &TMainForm::EditCopyClick);
    connect(action(EditPaste, "EditPaste", "Co&ller", QKeySequence(Qt::CTRL | Qt::Key_V),
                   "Coller le contenu du presse-papier."),
            &QAction::triggered, this, &TMainForm::EditPasteClick);
    connect(action(Toutslectionner1, "Toutslectionner1", "&Sélectionner tout",
                   QKeySequence(Qt::CTRL | Qt::Key_A), "Sélectionner l'ensemble du texte."),
            &QAction::triggered, this, &TMainForm::Toutslectionner1Click);
    connect(action(rechercher1, "rechercher1", "Re&chercher", QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &TMainForm::Rechercher1Click);
    connect(action(Suivant1, "Suivant1", "&Suivant", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &TMainForm::FindDialog1Find);
    connect(action(Remplacer1, "Remplacer1", "&Remplacer", QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &TMainForm::Remplacer1Click);
    connect(action(EditFont, "EditFont", "&Fonte...", {}, "Modifier les propriétés du texte."),
            &QAction::triggered, this, &TMainForm::SelectFont);
    connect(action(Affichagedelargle2, "Affichagedelargle2", "Affichage de la &règle",
                   QKeySequence(Qt::CTRL | Qt::Key_F12)),
            &QAction::triggered, this, &TMainForm::Affichagedelargle2Click);

    // The corpus tools: connected to their windows in corpus_tools.cpp.
    action(Vrificationdesdonnes1, "Vrificationdesdonnes1", "&Vérification des données...",
           QKeySequence(Qt::Key_F2));
    action(Allerlaprochaineerreur1, "Allerlaprochaineerreur1", "Aller à la prochaine &erreur",
           QKeySequence(Qt::Key_F3));
    action(Alleraumottoilprcdent1, "Alleraumottoilprcdent1", "Aller au mot étoilé &précédent",
           QKeySequence(Qt::Key_F4));
    action(Allerauprochainmottoil1, "Allerauprochainmottoil1", "&Aller au mot étoilé suivant",
           QKeySequence(Qt::Key_F5));
    action(Afficherledictionnaire1, "Afficherledictionnaire1", "Afficher le &mémo", QKeySequence(Qt::Key_F6));
    action(Afficherlesmotstoils1, "Afficherlesmotstoils1", "Afficher les &mots étoilés",
           QKeySequence(Qt::Key_F7));
    action(CroiserVariables1, "CroiserVariables1", "Création de variables de croisement",
           QKeySequence(Qt::Key_F8));
    connect(action(VisualiserunRapportdTavelor1, "VisualiserunRapportdTavelor1",
                   "Visualiser un &Rapport de Tavelor", QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, &TMainForm::VisualiserunRapportdTavelor1Click);
    connect(action(ChangerdeSynthese1, "ChangerdeSynthese1", "&Changer de Rapport Résumé",
                   QKeySequence(Qt::Key_F10)),
            &QAction::triggered, this, &TMainForm::ChangerdeSynthese1Click);
    connect(action(VisualiserlesDendrogrammes1, "VisualiserlesDendrogrammes1", "Visualiser les Dendrogrammes",
                   QKeySequence(Qt::Key_F11)),
            &QAction::triggered, this, &TMainForm::VisualiserlesDendrogrammes1Click);
    for (QAction* later :
         {ChangerdeSynthese1, VisualiserlesDendrogrammes1}) {
        later->setEnabled(false);
    }
    connect(action(VersTavelor1, "VersTavelor1", "Retour"), &QAction::triggered, this,
            &TMainForm::SpeedButton13Click);
    connect(action(BarredestchesTavelor1, "BarredestchesTavelor1", "&Barre des tâches Tavelor",
                   QKeySequence(Qt::Key_F12)),
            &QAction::triggered, this, &TMainForm::BarredestchesTavelor1Click);
    connect(action(Apropos1, "Apropos1", "&A propos de Redigel", {}, "Informations sur l'éditeur de texte"),
            &QAction::triggered, this, &TMainForm::HelpAboutClick);

    connect(action(Couper, "Couper", "Cou&per"), &QAction::triggered, this, &TMainForm::EditCutClick);
    connect(action(Copier, "Copier", "&Copier"), &QAction::triggered, this, &TMainForm::EditCopyClick);
    connect(action(Coller, "Coller", "Co&ller"), &QAction::triggered, this, &TMainForm::EditPasteClick);
    connect(action(Rgle1, "Rgle1", "Affichage de la &règle"), &QAction::triggered, this,
            &TMainForm::Affichagedelargle2Click);
    connect(action(BarreTavelor1, "BarreTavelor1", "&Barre des tâches Tavelor"), &QAction::triggered, this,
            &TMainForm::BarredestchesTavelor1Click);
}

void TMainForm::createMenus() {
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->setObjectName(QStringLiteral("FileMenu"));
    fichier->addActions({FileNew, FileOpen, FileSave, FileSaveAs});
    fichier->addSeparator();
    fichier->addActions({Rapporttxtbrut1, Fusiontextes1});
    fichier->addSeparator();
    fichier->addAction(FilePrint);
    fichier->addSeparator();
    fichier->addAction(FileExit);

    EditMenu = menuBar()->addMenu(u8("&Edition"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addAction(EditUndo);
    EditMenu->addSeparator();
    EditMenu->addActions({EditCut, EditCopy, EditPaste, Toutslectionner1});
    EditMenu->addSeparator();
    EditMenu->addActions({rechercher1, Suivant1, Remplacer1});
    EditMenu->addSeparator();
    EditMenu->addActions({EditFont, Affichagedelargle2});
    connect(EditMenu, &QMenu::aboutToShow, this, &TMainForm::EditMenuClick);

    QMenu* navigation = menuBar()->addMenu(u8("&Navigation"));
    navigation->setObjectName(QStringLiteral("NavigationMenu"));
    navigation->addActions({Vrificationdesdonnes1, Allerlaprochaineerreur1, Alleraumottoilprcdent1,
                            Allerauprochainmottoil1, Afficherledictionnaire1, Afficherlesmotstoils1,
                            CroiserVariables1});
    navigation->addSeparator();
    navigation->addActions({VisualiserunRapportdTavelor1, ChangerdeSynthese1, VisualiserlesDendrogrammes1});
    navigation->addSeparator();
    navigation->addActions({VersTavelor1, BarredestchesTavelor1});

    QMenu* aide = menuBar()->addMenu(u8("A&ide"));
    aide->setObjectName(QStringLiteral("HelpMenu"));
    aide->addAction(Apropos1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({Couper, Copier, Coller});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Rgle1, BarreTavelor1});
}

void TMainForm::createToolBars() {
    // A button with its own action, so that it stays enabled whatever the
    // menu item beside it is; `same` is the menu item it stands for.
    auto button = [this](QToolBar* bar, const char* name, icons::Picture picture, const char* hint,
                         QAction* same) {
        auto* a = new QAction(icons::icon(picture), u8(hint), this);
        a->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        a->setToolTip(u8(hint));
        a->setStatusTip(u8(hint));
        a->setEnabled(same ? same->isEnabled() : true);
        if (same) connect(a, &QAction::triggered, same, &QAction::trigger);
        bar->addAction(a);
        bar->widgetForAction(a)->setObjectName(QString::fromLatin1(name));
        return a;
    };
    SpeedBar = addToolBar(u8("Barre standard"));
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setMovable(false);
    SpeedBar->setIconSize(QSize(20, 20));
    button(SpeedBar, "SpeedButton7", icons::Picture::New, "Nouveau", FileNew);
    button(SpeedBar, "OpenButton", icons::Picture::Open, "Ouvrir", FileOpen);
    button(SpeedBar, "SaveButton", icons::Picture::Save, "Enregistrer", FileSave);
    button(SpeedBar, "PrintButton", icons::Picture::Print, "Imprimer", FilePrint);
    button(SpeedBar, "SpeedButton14", icons::Picture::Merge, "Fusion textes", Fusiontextes1);
    SpeedBar->addSeparator();
    // Undo, cut, copy and paste act on the text area directly, so that the
    // buttons work while the menu items are disabled.
    connect(button(SpeedBar, "UndoButton", icons::Picture::Undo, "Annuler", nullptr), &QAction::triggered,
            this, &TMainForm::EditUndoClick);
    connect(button(SpeedBar, "CutButton", icons::Picture::Cut, "Couper", nullptr), &QAction::triggered, this,
            &TMainForm::EditCutClick);
    connect(button(SpeedBar, "CopyButton", icons::Picture::Copy, "Copier", nullptr), &QAction::triggered,
            this, &TMainForm::EditCopyClick);
    connect(button(SpeedBar, "PasteButton", icons::Picture::Paste, "Coller", nullptr), &QAction::triggered,
            this, &TMainForm::EditPasteClick);
    SpeedBar->addSeparator();
    button(SpeedBar, "FontButton", icons::Picture::Font, "Fonte...", EditFont);

    FontName = new QComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(true);
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setMinimumWidth(200);
    FontName->setMaxVisibleItems(20);
    connect(FontName, &QComboBox::textActivated, this, &TMainForm::FontNameChange);
    SpeedBar->addWidget(FontName);
    FontSize = new SizeBox(this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setMinimumWidth(60);
    connect(FontSize, &QSpinBox::textChanged, this, &TMainForm::FontSizeChange);
    SpeedBar->addWidget(FontSize);
    SpeedBar->addSeparator();

    auto toggle = [&](QAction*& a, const char* name, icons::Picture picture, const char* hint) {
        a = button(SpeedBar, name, picture, hint, nullptr);
        a->setCheckable(true);
        return a;
    };
    connect(toggle(BoldButton, "BoldButton", icons::Picture::Bold, "Gras"), &QAction::triggered, this,
            &TMainForm::BoldButtonClick);
    connect(toggle(ItalicButton, "ItalicButton", icons::Picture::Italic, "Italique"), &QAction::triggered,
            this, &TMainForm::ItalicButtonClick);
    connect(toggle(UnderlineButton, "UnderlineButton", icons::Picture::Underline, "Souligné"),
            &QAction::triggered, this, &TMainForm::UnderlineButtonClick);
    SpeedBar->addSeparator();
    connect(toggle(LeftAlign, "LeftAlign", icons::Picture::AlignLeft, "Aligner à gauche"),
            &QAction::triggered, this, [this] { AlignClick(0); });
    connect(toggle(CenterAlign, "CenterAlign", icons::Picture::AlignCentre, "Centrer"), &QAction::triggered,
            this, [this] { AlignClick(2); });
    connect(toggle(RightAlign, "RightAlign", icons::Picture::AlignRight, "Aligner à droite"),
            &QAction::triggered, this, [this] { AlignClick(1); });

    addToolBarBreak();
    Barre_Tavelor = addToolBar(u8("Barre des tâches Tavelor"));
    Barre_Tavelor->setObjectName(QStringLiteral("Barre_Tavelor"));
    Barre_Tavelor->setMovable(false);
    Barre_Tavelor->setIconSize(QSize(20, 20));
    button(Barre_Tavelor, "SpeedButton2", icons::Picture::Check, "Vérification des données",
           Vrificationdesdonnes1);
    button(Barre_Tavelor, "SpeedButton1", icons::Picture::NextError, "Aller à la prochaine erreur",
           Allerlaprochaineerreur1);
    button(Barre_Tavelor, "SpeedButton5", icons::Picture::PreviousStar, "Mot étoilé précédent",
           Alleraumottoilprcdent1);
    button(Barre_Tavelor, "SpeedButton4", icons::Picture::NextStar, "Mot étoilé suivant",
           Allerauprochainmottoil1);
    button(Barre_Tavelor, "SpeedButton8", icons::Picture::Memo, "Afficher le mémo", Afficherledictionnaire1);
    button(Barre_Tavelor, "SpeedButton3", icons::Picture::StarredWords, "Afficher les mots étoilés",
           Afficherlesmotstoils1);
    button(Barre_Tavelor, "SpeedButton6", icons::Picture::Cross, "Création de variables de croisement",
           CroiserVariables1);
    button(Barre_Tavelor, "SpeedButton12", icons::Picture::FindReplace, "Rechercher / Remplacer", Remplacer1);
    button(Barre_Tavelor, "SpeedButton9", icons::Picture::Report, "Visualiser un Rapport Résumé de Tavelor",
           VisualiserunRapportdTavelor1);
    QAction* changer = button(Barre_Tavelor, "SpeedButton11", icons::Picture::Report,
                              "Changer de Rapport Résumé", ChangerdeSynthese1);
    changer->setVisible(false);
    Barre_Tavelor->addSeparator();
    QAction* retour = button(Barre_Tavelor, "SpeedButton13", icons::Picture::Back, "Retour", VersTavelor1);
    if (auto* b = qobject_cast<QToolButton*>(Barre_Tavelor->widgetForAction(retour))) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void TMainForm::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    auto panel = [bar](const char* name, int width, int stretch) {
        auto* l = new QLabel(bar);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
        if (stretch == 0) l->setMaximumWidth(width + 40);
        bar->addWidget(l, stretch);
        return l;
    };
    panel1_ = panel("Panel1", 75, 0);
    panel2_ = panel("Panel2", 450, 1);
    panel3_ = panel("Panel3", 50, 0);
    bar->installEventFilter(this);
    for (QLabel* l : {panel1_, panel2_, panel3_}) l->installEventFilter(this);
}

void TMainForm::ListerPolices() {
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontName->addItems(families);
}

void TMainForm::PreparerRegle() {
    // Tab stops every half inch, as in the rich text the editor reads and
    // writes (720 twips): the summaries line their columns up on them.
    RichEdit1->setTabStopDistance(720.0 / kTwipsPerPixel);
    // The scale marks every tab stop of the text area.
    Ruler->setTabStop(static_cast<int>(RichEdit1->tabStopDistance()));
}

void TMainForm::AjusterZoneTexte() {
    // The formatting rectangle: 6 pixels in from the left and the right.
    // A change lays the whole text out again, so only a real one is made.
    QTextFrame* root = RichEdit1->document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    if (f.leftMargin() == 6 && f.rightMargin() == 6 && f.topMargin() == 0 && f.bottomMargin() == 0) return;
    f.setLeftMargin(6);
    f.setRightMargin(6);
    f.setTopMargin(0);
    f.setBottomMargin(0);
    root->setFrameFormat(f);
}

void TMainForm::documentFrais() {
    RichEdit1->document()->clearUndoRedoStacks();
    RichEdit1->document()->setModified(false);
}

void TMainForm::nouvelleOperation() { panel2_->clear(); }

// ------------------------------------------------------------------ events

bool TMainForm::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        // Hints go to the second panel, which keeps the others in place.
        panel2_->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == RichEdit1 && e->type() == QEvent::FocusIn && ligneCommandeATraiter) {
        // After the focus change, so that a message of the start does not
        // open inside it.
        QMetaObject::invokeMethod(this, &TMainForm::RichEdit1Enter, Qt::QueuedConnection);
    } else if (watched == RichEdit1->viewport() && e->type() == QEvent::Wheel) {
        const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (dy < 0) RichEdit1MouseWheelDown();
        if (dy > 0) RichEdit1MouseWheelUp();
        return false;  // the area scrolls as well
    } else if (e->type() == QEvent::MouseButtonPress &&
               (watched == statusBar() || watched == panel1_ || watched == panel2_ || watched == panel3_)) {
        StatusBarClick();
    }
    return QMainWindow::eventFilter(watched, e);
}

void TMainForm::changeEvent(QEvent* e) {
    // FormActivate: every activation gives the text area the focus.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) RichEdit1->setFocus();
    QMainWindow::changeEvent(e);
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // FormCloseQuery: a text that was to be saved and was not keeps the
    // window open.
    if (ProposerSauvegarde()) {
        FindDialog1->close();
        ReplaceDialog1->close();
        e->accept();
    } else {
        e->ignore();
    }
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (ligneCommandeATraiter) {
        // The text area takes the focus as soon as the window is first
        // shown; the command line does not wait for the window manager to
        // make the window active.
        RichEdit1->setFocus();
        QMetaObject::invokeMethod(this, &TMainForm::RichEdit1Enter, Qt::QueuedConnection);
    }
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    AjusterZoneTexte();
    SelectionChange();
}

// ------------------------------------------------------------------ command line

void TMainForm::RichEdit1Enter() {
    if (!ligneCommandeATraiter) return;
    ligneCommandeATraiter = false;
    const redigel::RedigelStart& start = session_.start();
    switch (start.form) {
        case redigel::StartForm::Empty:
            return;
        case redigel::StartForm::AnalysisSummary:
            lancerResumeAnalyse();
            return;
        case redigel::StartForm::ReportSummary:
            lancerResumeRapport();
            return;
        case redigel::StartForm::Text:
            break;
    }
    session_.mode = TextMode::Plain;
    // A missing text leaves the editor empty, as an unnamed document; one
    // that is there but cannot be read (a folder) is named with the reason.
    if (!fsx::exists(start.path)) return;
    if (!chargerFichier(start.path, TextMode::Plain)) return;
    ChangerNomFichier(QFile::decodeName(start.path.c_str()), start.path);
    RichEdit1->setFocus();
    documentFrais();
    RichEdit1->moveCursor(QTextCursor::Start);
    direAvisLecture();
    if (start.check) {
        {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            VerifierCorpus(true);
        }
        // The result's windows wait for the user: the normal cursor.
        AfficherErreurs();
    }
}

void TMainForm::lancerResumeAnalyse() {
    // "R", the plan and the identifier: the summary of the analysis from
    // its result files. Each file that cannot be read says so, and the
    // summary holds what the others give.
    const redigel::RedigelStart& start = session_.start();
    redigel::TAnalyse analyse;
    analyse.fichierPlan = start.plan;
    analyse.identifiant = start.selector;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        analyse.Creer();
    }
    for (const redigel::MessageFichier& m : analyse.messages) {
        dialogs().message(this, m.avertissement ? QMessageBox::Warning : QMessageBox::Critical, u8(m.titre),
                          u8(m.texte), QMessageBox::Ok, QMessageBox::Ok);
    }
    if (!analyse.planLu) return;
    // No output of the editor may replace the corpus of the analysis.
    if (!analyse.fichierCorpus.empty())
        protegerCorpus(QFile::decodeName((analyse.dossierAnalyse + analyse.fichierCorpus).c_str()));
    // The corpus folder becomes the editor's current folder: later commands
    // that name files relatively (a crossing's corpus) work there.
    if (fsx::is_directory(analyse.dossierAnalyse))
        QDir::setCurrent(QFile::decodeName(fsx::resolve(analyse.dossierAnalyse).c_str()));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // Centred titles need lines as wide as the area.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    CurseurStyles sortie(RichEdit1);
    redigel::creationrapport(analyse, sortie);
    devenirResume(QFile::decodeName(fsx::resolve(analyse.dossierAnalyse).c_str()), u8(texts::kTitreRapportAnalyse));
}

// ------------------------------------------------------------------ report summary

void TMainForm::lancerResumeRapport() {
    // A report and a run selector on the command line: the summary of the
    // last run whose identifier holds the selector; none ends the editor.
    const redigel::RedigelStart& start = session_.start();
    session_.mode = TextMode::Rich;
    if (!fsx::exists(start.path)) return;
    const QString chemin = QString::fromStdString(start.path);
    redigel::TSynthese synthese(start.path);
    if (!synthese.raisonIllisible.empty()) {
        // There but not readable (a folder, no permission): said before the
        // editor ends, as for a report without a run.
        rapportIllisible(chemin, synthese.raisonIllisible);
        close();
        return;
    }
    ouvrirRapport(chemin);
    if (synthese.nbAnalyses() == 0) {
        // An empty or foreign file: said before the editor ends.
        aucuneAnalyse(chemin);
        close();
        return;
    }
    const int analyse = redigel::analyseDuSelecteur(synthese.identifiantsAnalyses, start.selector);
    if (analyse < 0) {
        close();
        return;
    }
    montrerResume(synthese, analyse);
}

void TMainForm::ouvrirRapport(const QString& chemin) {
    session_.mode = TextMode::Rich;
    cheminRapport = chemin;
    ChangerdeSynthese1->setEnabled(true);
    VisualiserlesDendrogrammes1->setEnabled(true);
}

void TMainForm::VisualiserunRapportdTavelor1Click() {
    nouvelleOperation();
    // The summary replaces the text: a modified text is offered to be saved first.
    if (!ProposerSauvegarde()) return;
    // Where the document on screen lies: the report summarised on screen,
    // else the report that the runs keep in the document's folder.
    QString proposition;
    if (QFileInfo(documentResume_).isFile()) {
        proposition = documentResume_;
    } else {
        QString dossier = dossierDuDocument();
        if (dossier.isEmpty()) dossier = session_.dossierProgramme();
        proposition = QDir(dossier).filePath(QStringLiteral("&rapconv.tvr"));
    }
    const QString chemin = dialogs().fichierAOuvrir(this, u8("Ouvrir un rapport"), proposition,
                                                    u8("Rapport de Tavelor (&rapconv.tvr)"));
    if (chemin.isEmpty()) return;
    if (!fsx::exists(pathBytes(chemin))) return;
    redigel::TSynthese synthese(pathBytes(chemin));
    if (!synthese.raisonIllisible.empty()) {
        rapportIllisible(chemin, synthese.raisonIllisible);
        return;
    }
    ouvrirRapport(chemin);
    if (synthese.nbAnalyses() == 0) {
        aucuneAnalyse(chemin);
        return;
    }
    const int analyse = choisirAnalyse(synthese, false);
    if (analyse >= 0) montrerResume(synthese, analyse);
}

void TMainForm::ChangerdeSynthese1Click() {
    nouvelleOperation();
    if (cheminRapport.isEmpty() || !ChangerdeSynthese1->isEnabled()) return;
    redigel::TSynthese synthese(pathBytes(cheminRapport));
    if (synthese.nbAnalyses() < 2) return;
    if (!ProposerSauvegarde()) return;
    const int analyse = choisirAnalyse(synthese, true);
    if (analyse >= 0) montrerResume(synthese, analyse);
}

void TMainForm::VisualiserlesDendrogrammes1Click() {
    // The dendrograms of the report's analysis, in the outside program.
    if (cheminRapport.isEmpty()) return;
    VisualiserLesDendrogrammes(this, pathBytes(cheminRapport));
}

int TMainForm::choisirAnalyse(const redigel::TSynthese& synthese, bool toujours) {
    const int n = synthese.nbAnalyses();
    if (n == 1 && !toujours) return 0;
    if (!Form31) Form31 = new TForm31(this);
    Form31->remplir(synthese.titresAnalyses);
    // A cancelled choice leaves the editor as it was.
    if (Form31->exec() != QDialog::Accepted || Form31->analyseChoisie() < 0) return -1;
    return redigel::analyseDeLEntree(n, Form31->analyseChoisie());
}

void TMainForm::aucuneAnalyse(const QString& chemin) {
    message(u8("Le fichier « %1 » ne contient aucune analyse.").arg(QFileInfo(chemin).fileName()));
}

void TMainForm::rapportIllisible(const QString& chemin, const std::string& raison) {
    echec(u8("Le fichier « %1 » ne peut pas être lu : %2.").arg(QFileInfo(chemin).fileName(), u8(raison)));
}

void TMainForm::montrerResume(redigel::TSynthese& synthese, int analyse) {
    // A run that the summary cannot show whole is named first, in the box
    // of the summaries' damaged files.
    const std::string defaut = synthese.defautAnalyse(analyse);
    if (!defaut.empty())
        dialogs().message(this, QMessageBox::Critical, u8(redigel::kProblemeFichier), u8(defaut), QMessageBox::Ok,
                          QMessageBox::Ok);
    synthese.choisirAnalyse(analyse);
    if (!attente) attente = new Tattente(this);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    RichEdit1->setFocus();
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    CurseurStyles sortie(RichEdit1);
    redigel::AfficherResume(synthese, sortie, *attente);
    devenirResume(cheminRapport, u8(texts::kTitreResumeAnalyse));
    RichEdit1->moveCursor(QTextCursor::Start);
}

QString TMainForm::dossierDuDocument() const {
    if (session_.nomFichier != u8(texts::kSansTitre) && !session_.nomFichier.isEmpty())
        return QFileInfo(session_.nomFichier).absolutePath();
    if (!documentResume_.isEmpty())
        return QFileInfo(documentResume_).isDir() ? QDir(documentResume_).absolutePath()
                                                  : QFileInfo(documentResume_).absolutePath();
    return session_.dossierDernierFichier;
}

void TMainForm::devenirResume(const QString& document, const QString& titre) {
    // A summary is a new rich-text document: it has no file until the user
    // names one, so that it never lands on the corpus or the report; it can
    // be made again from the files at any time, so it is not a change of
    // the user's to be saved. Its window says what it shows, not the name
    // of a file that it has not.
    ChangerNomFichier(u8(texts::kSansTitre));
    setWindowTitle(titre + u8(" - ") + u8(texts::kTitre));
    documentResume_ = document;
    session_.defautFichier = cp1252::TextFault::None;
    session_.empreinteDisque.reset();
    session_.mode = TextMode::Rich;
    session_.encoding = Encoding::Utf8;
    session_.bom = false;
    AjusterZoneTexte();
    documentFrais();
    RichEdit1Change();
}

void TMainForm::message(const QString& texte) {
    dialogs().message(this, QMessageBox::Information, u8(texts::kBoiteDeMessage), texte, QMessageBox::Ok,
                      QMessageBox::Ok);
}

void TMainForm::echec(const QString& texte) {
    dialogs().message(this, QMessageBox::Warning, u8(texts::kBoiteDeMessage), texte, QMessageBox::Ok,
                      QMessageBox::Ok);
}

void TMainForm::ChangerNomFichier(const QString& nom) { ChangerNomFichier(nom, pathBytes(nom)); }

void TMainForm::ChangerNomFichier(const QString& nom, const std::string& chemin) {
    session_.nomFichier = nom;
    session_.cheminFichier = chemin;
    documentResume_.clear();
    setWindowTitle(u8(redigel::captionFor(nom.toStdString(), texts::kTitre)));
}

// ------------------------------------------------------------------ files

bool TMainForm::ProposerSauvegarde() {
    if (!RichEdit1->document()->isModified()) return true;
    // Escape and the close box answer "Annuler": the command does not go
    // on and the text stays as it is.
    const auto r =
        dialogs().message(this, QMessageBox::Question, u8(texts::kConfirmation), u8(texts::kSaveChanges),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (r == QMessageBox::No) return true;
    if (r != QMessageBox::Yes) return false;
    // Asked to save: the command goes on only when the text is saved.
    return FileSaveClick();
}

bool TMainForm::chargerFichier(const std::string& chemin, TextMode mode) {
    std::string erreur;
    auto file = redigel::FileBytes::open(chemin, &erreur);
    if (!file) {
        echec(u8("Le fichier « %1 » ne peut pas être lu : %2.")
                    .arg(QString::fromStdString(chemin), u8(erreur)));
        return false;
    }
    const std::string_view bytes = file->view();
    const redigel::EmpreinteFichier lue = redigel::empreinte(bytes);
    const bool rtfBytes = mode == TextMode::Rich && rtf::looks_like_rtf(bytes);
    cp1252::TextFault fault = cp1252::TextFault::None;
    std::vector<std::string> avis;
    bool octetsHorsUtf8 = false;
    bool caracteresAbsents = false;
    if (!rtfBytes) {
        // A file that is no text would show as noise, and saving it would
        // destroy it: the user decides first.
        fault = cp1252::text_fault(bytes.substr(0, 65536));
        const bool nul = fault == cp1252::TextFault::Utf16 || fault == cp1252::TextFault::Binary ||
                         bytes.find('\0') != std::string_view::npos;
        if (nul && fault != cp1252::TextFault::Utf16) fault = cp1252::TextFault::Binary;
        if (nul) {
            const std::string cause = fault == cp1252::TextFault::Utf16
                                          ? cp1252::text_fault_message(fault)
                                          : cp1252::text_fault_message(cp1252::TextFault::Binary);
            const auto r = dialogs().message(
                this, QMessageBox::Warning, u8(texts::kConfirmation),
                u8("Le fichier « %1 » n'est ni un texte ni un texte enrichi.\n%2.\nL'afficher quand même ?")
                    .arg(QFileInfo(QString::fromStdString(chemin)).fileName(), u8(cause)),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (r != QMessageBox::Yes) return false;
        }
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // Rich text is shown wrapped to the window, as a summary is: its
    // centred titles are centred on the window only so. A plain text (a
    // corpus) keeps one line of the file to one line of the screen.
    RichEdit1->setLineWrapMode(rtfBytes ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // The document keeps the form it is read in: a plain text is saved as
    // plain text whatever its name.
    if (rtfBytes) {
        rtfToDocument(*rtf::read(bytes), *RichEdit1->document());
        session_.encoding = Encoding::Utf8;
        session_.bom = false;
        session_.mode = TextMode::Rich;
    } else if (fault == cp1252::TextFault::Utf16) {
        // Its text, as it will be once saved in UTF-8 (a save asks first).
        const redigel::TexteLu lu = redigel::lireTexte(redigel::utf16VersUtf8(bytes));
        file.reset();
        montrerTextePlat(QString::fromStdString(lu.texte));
        session_.encoding = Encoding::Utf8;
        session_.bom = false;
        session_.mode = TextMode::Plain;
    } else {
        // Read the one way the stages read it, and said as they say it.
        redigel::TexteLu lu = redigel::lireTexte(bytes);
        file.reset();  // a large corpus is held once at a time
        montrerTextePlat(QString::fromStdString(lu.texte));
        lu.texte = std::string();
        session_.encoding = lu.encodage.encoding;
        session_.bom = lu.encodage.bom;
        session_.mode = TextMode::Plain;
        avis = std::move(lu.avis);
        octetsHorsUtf8 = lu.encodage.encoding == Encoding::Utf8 && lu.encodage.census.invalid > 0;
        caracteresAbsents = lu.encodage.encoding == Encoding::Utf8 && lu.encodage.census.lacking > 0;
    }
    session_.defautFichier = fault;
    session_.empreinteDisque = lue;
    AjusterZoneTexte();
    avisLecture_.clear();
    if (!avis.empty()) {
        QStringList lignes;
        for (const std::string& a : avis) lignes << u8(a) + u8(".");
        if (caracteresAbsents)
            lignes << u8("L'éditeur les garde ; l'analyse lit un blanc à leur place.");
        if (octetsHorsUtf8) lignes << u8("L'éditeur montre ces octets ainsi et les enregistre en UTF-8.");
        avisLecture_ =
            u8("Le fichier « %1 » :\n").arg(QFileInfo(QFile::decodeName(chemin.c_str())).fileName()) +
            lignes.join(QLatin1Char('\n'));
    }
    return true;
}

void TMainForm::direAvisLecture() {
    if (avisLecture_.isEmpty()) return;
    const QString avis = std::exchange(avisLecture_, QString());
    dialogs().message(this, QMessageBox::Information, u8(texts::kBoiteDeMessage), avis, QMessageBox::Ok,
                      QMessageBox::Ok);
}

void TMainForm::montrerTextePlat(const QString& texte) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    setPlainTextKeepingCharacters(*RichEdit1, texte);
    RichEdit1->moveCursor(QTextCursor::Start);
}

std::optional<redigel::EncodedText> TMainForm::octetsDuTexte(const QString& texte, Encoding& encoding,
                                                             bool bom, bool crlf) {
    const std::string utf8 = texte.toStdString();
    redigel::EncodedText e = redigel::encodePlainText(utf8, encoding, bom, crlf);
    if (e.lacking == 0) return e;
    // Never lose characters without asking: offer the encoding that holds
    // them all.
    const auto r = dialogs().message(
        this, QMessageBox::Question, u8(texts::kConfirmation),
        u8("Ce texte contient %1 caractère(s) que l'encodage Windows-1252 du fichier ne peut pas "
           "écrire.\nEnregistrer le fichier en UTF-8, qui les garde tous ?")
            .arg(e.lacking),
        QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
    if (r != QMessageBox::Yes) return std::nullopt;
    encoding = Encoding::Utf8;
    return redigel::encodePlainText(utf8, Encoding::Utf8, false, crlf);
}

bool TMainForm::ecrireFichier(const QString& nom, TextMode mode) {
    // The document's own file by its own bytes: a name that is not UTF-8
    // would come back from the name shown as another file.
    const std::string chemin = nom == session_.nomFichier ? session_.cheminFichier : pathBytes(nom);
    // A plan that a run uses, in Tavelor or headless: its stages would put
    // back the plan as the run read it over the text saved, which this
    // window would still show.
    if (const auto refus = tvr::plan_in_use::refused(
            chemin, nom == session_.nomFichier ? tvr::plan_in_use::Change::Save : tvr::plan_in_use::Change::Replace)) {
        dialogs().message(this, QMessageBox::Warning, u8(texts::kBoiteDeMessage),
                          u8(*refus) + u8("\nLe texte n'est pas enregistré."), QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    if (!ecritureDuDefautAccordee(nom)) return false;
    if (!planSupprimeReecrit(nom, chemin)) return false;
    if (!fichierInchangeOuEcrase(nom, chemin)) return false;
    if (!sansCaracteresNuls()) return false;
    std::string bytes;
    Encoding encoding = session_.encoding;
    if (mode == TextMode::Rich) {
        bytes = rtf::write(documentToRtf(*RichEdit1->document()));
    } else {
        std::optional<redigel::EncodedText> e =
            octetsDuTexte(documentPlainText(*RichEdit1->document()), encoding, session_.bom);
        if (!e) return false;
        bytes = std::move(e->bytes);
    }
    std::string erreur;
    if (!redigel::saveFileReplacing(chemin, bytes, &erreur)) {
        echec(u8("Le fichier « %1 » n'a pas pu être enregistré : %2.\nLe texte n'est pas enregistré.")
                    .arg(nom, u8(erreur)));
        return false;
    }
    if (encoding != session_.encoding) {
        session_.encoding = encoding;
        session_.bom = false;
    }
    // Written with CR LF in UTF-8 or Windows-1252: what the file was is gone.
    session_.defautFichier = cp1252::TextFault::None;
    session_.empreinteDisque = redigel::empreinte(bytes);
    return true;
}

bool TMainForm::sansCaracteresNuls() {
    QTextDocument* doc = RichEdit1->document();
    int nombre = 0;
    int premiere = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const auto n = static_cast<int>(b.text().count(QChar(0)));
        if (n > 0 && premiere == 0) premiere = b.blockNumber() + 1;
        nombre += n;
    }
    if (nombre == 0) return true;
    // Text pasted from a file of NUL bytes: no text file holds them, the
    // stages refuse a file that does, and none is ever written with them.
    if (dialogs().message(this, QMessageBox::Warning, u8(texts::kConfirmation),
                          u8("Le texte contient %1 caractère(s) nul(s) (NUL), le premier à la ligne %2 : aucun "
                             "fichier de texte n'en porte, et les étapes refusent un fichier qui en a.\n"
                             "Les ôter du texte et l'enregistrer sans eux ?")
                              .arg(nombre)
                              .arg(premiere),
                          QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return false;
    // One edit, which Ctrl+Z takes back whole.
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        for (auto i = t.size(); i-- > 0;) {
            if (t[i] != QChar(0)) continue;
            c.setPosition(b.position() + static_cast<int>(i));
            c.setPosition(b.position() + static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
    c.endEditBlock();
    return true;
}

bool TMainForm::ecritureDuDefautAccordee(const QString& nom) {
    const QString fichier = QFileInfo(session_.nomFichier).fileName();
    switch (session_.defautFichier) {
        case cp1252::TextFault::None:
            return true;
        case cp1252::TextFault::Binary:
            // Shown as it is, it has no text to write: any file written
            // from it would be as unreadable, and its own would be lost.
            dialogs().message(
                this, QMessageBox::Warning, u8(texts::kBoiteDeMessage),
                u8("Le fichier « %1 » contient des octets nuls : ce n'est pas un texte, et l'éditeur le "
                   "montre tel quel.\nIl ne l'enregistre pas, ni sous ce nom ni sous un autre : ses "
                   "octets seraient changés.\nPour garder du texte qu'il contient, copiez-le dans un "
                   "nouveau document.")
                    .arg(fichier),
                QMessageBox::Ok, QMessageBox::Ok);
            return false;
        case cp1252::TextFault::Utf16:
        case cp1252::TextFault::CrOnlyLineEnds:
            break;
    }
    // Under another name, the text is written as the stages read it, which
    // is what the user saves it for; over its own file, the user says so
    // first, as every byte of the file changes, edited or not.
    if (nom != session_.nomFichier) return true;
    const QString quoi =
        session_.defautFichier == cp1252::TextFault::Utf16
            ? u8("Le fichier « %1 » est codé en UTF-16, que les étapes ne lisent pas.\nL'enregistrer le "
                 "convertit en UTF-8, avec des fins de ligne CR LF")
            : u8("Les lignes du fichier « %1 » ne finissent que par un retour chariot (CR), que les étapes "
                 "ne lisent pas.\nL'enregistrer les fait finir par CR LF");
    return dialogs().message(this, QMessageBox::Question, u8(texts::kConfirmation),
                             quoi.arg(fichier) +
                                 u8(" : tous ses octets changent, même là où le texte n'a pas été "
                                    "modifié.\nConvertir le fichier ?"),
                             QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

bool TMainForm::planSupprimeReecrit(const QString& nom, const std::string& chemin) {
    // Only the document's own file, once read or written here: a plan that
    // "Supprimer" took out of the list of plans would come back unlisted.
    if (nom != session_.nomFichier || !session_.empreinteDisque || !redigel::isPlanFile(chemin) ||
        fsx::exists(chemin))
        return true;
    // "Non" and Escape keep the text here, unsaved.
    return dialogs().message(this, QMessageBox::Question, u8(texts::kConfirmation),
                             u8(redigel::deletedPlanQuestion(chemin)), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes;
}

bool TMainForm::fichierInchangeOuEcrase(const QString& nom, const std::string& chemin) {
    // Only the document's own file: another name is a new file, or one the
    // save dialog already asked to replace.
    if (nom != session_.nomFichier || !session_.empreinteDisque) return true;
    const auto surDisque = redigel::empreinteDuFichier(chemin);
    // A file that is gone or holds what this window last read or wrote
    // loses nothing.
    if (!surDisque || *surDisque == *session_.empreinteDisque) return true;
    return dialogs().message(this, QMessageBox::Warning, u8(texts::kConfirmation),
                             u8("Le fichier « %1 » a été modifié sur le disque depuis que cette fenêtre l'a lu "
                                "ou enregistré (par une autre fenêtre ou un autre programme).\n"
                                "Enregistrer ce texte à sa place (ce qui est sur le disque sera perdu) ?")
                                 .arg(QFileInfo(nom).fileName()),
                             QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

void TMainForm::FileNewClick() {
    nouvelleOperation();
    if (!ProposerSauvegarde()) return;
    ChangerNomFichier(u8(texts::kSansTitre));
    session_.defautFichier = cp1252::TextFault::None;
    session_.empreinteDisque.reset();
    RichEdit1->clear();
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    AjusterZoneTexte();
    session_.encoding = Encoding::Utf8;
    session_.bom = false;
    documentFrais();
    panel3_->clear();
    RichEdit1->setFocus();
}

void TMainForm::ouvrirFichierChoisi(const QString& nom) {
    // RTF is read as rich text unless the name says plain text.
    const TextMode mode = redigel::modeForOpening(nom.toStdString(), true);
    if (!chargerFichier(pathBytes(nom), mode)) return;
    ChangerNomFichier(nom);
    session_.dossierDernierFichier = QFileInfo(nom).absolutePath();
    RichEdit1->setFocus();
    RichEdit1->setReadOnly(false);
    documentFrais();
    panel3_->clear();
    direAvisLecture();
}

void TMainForm::FileOpenClick() {
    nouvelleOperation();
    if (!ProposerSauvegarde()) return;
    const QString nom = dialogs().fichierAOuvrir(this, u8("Ouvrir"), dossierDialogues_, u8("Tous (*)"));
    if (nom.isEmpty()) return;
    ouvrirFichierChoisi(nom);
}

void TMainForm::Rapporttxtbrut1Click() {
    nouvelleOperation();
    if (!ProposerSauvegarde()) return;
    // The report of every run is kept in "&rapconv.tvr" of the corpus
    // folder; a run's own "RAPPORT" is listed in its spellings as well.
    dossierDialogues_ = session_.dossierDernierFichier;
    const QString nom = dialogs().fichierAOuvrir(this, u8("Ouvrir"), dossierDialogues_,
                                                 u8("Rapport de Tavelor (&rapconv.tvr rapport Rapport RAPPORT)"));
    if (nom.isEmpty()) return;
    ouvrirFichierChoisi(nom);
}

bool TMainForm::FileSaveClick() {
    nouvelleOperation();
    // An unnamed document (a new text, a summary) is never written under
    // a name it was not given; a cancelled dialog leaves its form as it is.
    if (session_.nomFichier == u8(texts::kSansTitre)) return FileSaveAsClick();
    if (!ecrireFichier(session_.nomFichier, session_.mode)) return false;
    RichEdit1->document()->setModified(false);
    return true;
}

bool TMainForm::FileSaveAsClick() {
    nouvelleOperation();
    const QFileInfo actuel(session_.nomFichier);
    // A summary without a file yet is saved beside what it sums up.
    const QString dossier = session_.nomFichier != u8(texts::kSansTitre) && actuel.isAbsolute()
                                ? actuel.absolutePath()
                            : !documentResume_.isEmpty() ? dossierDuDocument()
                                                         : dossierDialogues_;
    // The dialog opens on the filter of the document's form, whose
    // extension it gives a name typed without one, under "any file" too.
    const QString texte = u8("Fichiers texte seulement (*.txt)");
    const QString riche = u8("Rich Text Format (*.rtf)");
    QString filtre;
    const QString nom = dialogs().fichierAEnregistrer(
        this, u8("Enregistrer sous"), dossier, texte + u8(";;") + riche + u8(";;Tous les fichiers (*)"),
        session_.mode == TextMode::Rich ? riche : texte,
        session_.mode == TextMode::Rich ? QStringLiteral("rtf") : QStringLiteral("txt"), &filtre);
    if (nom.isEmpty()) return false;
    // An extension that names no form leaves it to the filter chosen, and
    // under "any file" to the document's own.
    const TextMode formeDuFiltre = filtre == texte   ? TextMode::Plain
                                   : filtre == riche ? TextMode::Rich
                                                     : session_.mode;
    const TextMode mode = redigel::modeForSaving(nom.toStdString(), formeDuFiltre);
    if (!ecrireFichier(nom, mode)) return false;
    session_.mode = mode;
    ChangerNomFichier(nom);
    RichEdit1->document()->setModified(false);
    return true;
}

void TMainForm::FilePrintClick() {
    nouvelleOperation();
    QPrinter printer(QPrinter::HighResolution);
    if (!demanderImpression(printer, dossierDuDocument())) return;
    // Whatever the dialog's page choices, the whole text is printed.
    QString raison;
    if (!imprimerEntier(
            printer,
            [&] {
                printDocument(*RichEdit1->document(), printer, session_.nomFichier);
                return true;
            },
            &raison))
        echec(u8("L'impression dans « %1 » a échoué : %2.")
                    .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName(),
                         raison));
}

void TMainForm::FileExitClick() { close(); }

void TMainForm::SpeedButton13Click() { close(); }

// ------------------------------------------------------------------ edit menu

void TMainForm::EditMenuClick() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool texte = clip && clip->hasText();
    EditPaste->setEnabled(texte);
    Coller->setEnabled(texte);
    const bool selection = RichEdit1->textCursor().hasSelection();
    for (QAction* a : {EditCut, Couper, EditCopy, Copier}) a->setEnabled(selection);
}

void TMainForm::EditUndoClick() { RichEdit1->undo(); }
void TMainForm::EditCutClick() { RichEdit1->cut(); }
void TMainForm::EditCopyClick() { RichEdit1->copy(); }
void TMainForm::EditPasteClick() { RichEdit1->paste(); }
void TMainForm::Toutslectionner1Click() { RichEdit1->selectAll(); }

void TMainForm::RichEdit1Change() {
    panel3_->setText(RichEdit1->document()->isModified() ? u8(texts::kModifie) : QString());
}

void TMainForm::StatusBarClick() {
    panel1_->setText(QString::number(RichEdit1->textCursor().blockNumber() + 1));
}

void TMainForm::HelpAboutClick() {
    TForm2 box(this);
    box.exec();
}

// ------------------------------------------------------------------ formatting

redigel::ParagraphIndents TMainForm::indentsDuParagraphe() const {
    const QTextBlockFormat f = RichEdit1->textCursor().blockFormat();
    auto points = [](qreal pixels) { return static_cast<int>(std::lround(pixels / kPixelsPerPoint)); };
    return {points(f.leftMargin() + f.textIndent()), points(-f.textIndent()), points(f.rightMargin())};
}

void TMainForm::appliquerIndents(const redigel::ParagraphIndents& p) {
    QTextBlockFormat f;
    f.setLeftMargin((p.first + p.left) * kPixelsPerPoint);
    f.setTextIndent(-p.left * kPixelsPerPoint);
    f.setRightMargin(p.right * kPixelsPerPoint);
    QTextCursor c = RichEdit1->textCursor();
    c.mergeBlockFormat(f);
}

void TMainForm::SelectionChange() {
    majEnCours = true;
    const auto clear = qScopeGuard([this] { majEnCours = false; });
    const QTextCursor c = RichEdit1->textCursor();
    panel1_->setText(u8(redigel::caretPanelText(c.blockNumber(), c.positionInBlock())));
    const redigel::RulerMarks marks = redigel::rulerMarks(indentsDuParagraphe(), Ruler->clientWidth());
    Ruler->placeMark(Ruler->firstInd(), marks.firstInd);
    Ruler->placeMark(Ruler->leftInd(), marks.leftInd);
    Ruler->placeMark(Ruler->rightInd(), marks.rightInd);

    const QTextCharFormat f = RichEdit1->currentCharFormat();
    const QFont byDefault = RichEdit1->document()->defaultFont();
    BoldButton->setChecked(f.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(f.fontItalic());
    UnderlineButton->setChecked(f.fontUnderline());
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : byDefault.pointSizeF();
    FontSize->setValue(static_cast<int>(std::lround(size)));
    const QStringList families = f.fontFamilies().toStringList();
    FontName->setEditText(families.isEmpty() ? byDefault.family() : families.first());

    const Qt::Alignment a = c.blockFormat().alignment();
    LeftAlign->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    CenterAlign->setChecked(a & Qt::AlignHCenter);
    RightAlign->setChecked(a & Qt::AlignRight);
}

void TMainForm::BoldButtonClick() {
    if (majEnCours) return;
    QTextCharFormat f;
    f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    RichEdit1->mergeCurrentCharFormat(f);
}

void TMainForm::ItalicButtonClick() {
    if (majEnCours) return;
    QTextCharFormat f;
    f.setFontItalic(ItalicButton->isChecked());
    RichEdit1->mergeCurrentCharFormat(f);
}

void TMainForm::UnderlineButtonClick() {
    if (majEnCours) return;
    QTextCharFormat f;
    f.setFontUnderline(UnderlineButton->isChecked());
    RichEdit1->mergeCurrentCharFormat(f);
}

void TMainForm::AlignClick(int tag) {
    if (majEnCours) return;
    RichEdit1->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    SelectionChange();
}

void TMainForm::FontNameChange(const QString& name) {
    if (majEnCours || name.isEmpty()) return;
    // Character sets mean nothing to Unicode fonts: the name is enough.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    RichEdit1->mergeCurrentCharFormat(f);
}

void TMainForm::FontSizeChange(const QString& text) {
    if (majEnCours) return;
    const redigel::FontSizeChoice choice = redigel::FontSizeChange(text.toStdString());
    switch (choice.kind) {
        case redigel::FontSizeChoice::Nothing:
            return;
        case redigel::FontSizeChoice::OutOfRange:
            dialogs().message(this, QMessageBox::NoIcon, u8(texts::kTitre), u8(texts::kNumberBetween),
                              QMessageBox::Ok, QMessageBox::Ok);
            // The value put back runs this handler again, which applies it.
            FontSize->setValue(choice.size);
            return;
        case redigel::FontSizeChoice::Apply: {
            QTextCharFormat f;
            f.setFontPointSize(choice.size);
            RichEdit1->mergeCurrentCharFormat(f);
            return;
        }
    }
}

void TMainForm::SelectFont() {
    QTextCharFormat current = RichEdit1->currentCharFormat();
    QFont start = RichEdit1->document()->defaultFont();
    start = current.font().resolve(start);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, this, u8("Fonte"));
    if (ok) {
        QTextCharFormat f;
        f.setFont(chosen);
        RichEdit1->mergeCurrentCharFormat(f);
    }
    const QFont shown = ok ? chosen : start;
    const int entry = FontName->findText(shown.family());
    if (entry >= 0) FontName->setCurrentIndex(entry);
    FontSize->setValue(static_cast<int>(std::lround(shown.pointSizeF())));
    RichEdit1->setFocus();
}

void TMainForm::Affichagedelargle2Click() {
    // The ruler sits below the tool bars, wherever they are.
    Ruler->setVisible(!Ruler->isVisible());
}

void TMainForm::BarredestchesTavelor1Click() { Barre_Tavelor->setVisible(!Barre_Tavelor->isVisible()); }

void TMainForm::RulerMarkDropped(RulerMark* mark, int left, int halfWidth) {
    if (mark == Ruler->firstInd()) FirstIndMouseUp(left, halfWidth);
    if (mark == Ruler->leftInd()) LeftIndMouseUp(left, halfWidth);
    if (mark == Ruler->rightInd()) RightIndMouseUp(left, halfWidth);
}

void TMainForm::FirstIndMouseUp(int left, int halfWidth) {
    redigel::ParagraphIndents p = indentsDuParagraphe();
    p.first = redigel::firstIndentFromDrop(left, halfWidth);
    appliquerIndents(p);
    LeftIndMouseUp(Ruler->leftInd()->x(), halfWidth);
}

void TMainForm::LeftIndMouseUp(int left, int halfWidth) {
    redigel::ParagraphIndents p = indentsDuParagraphe();
    p.left = redigel::leftIndentFromDrop(left, halfWidth, p.first);
    appliquerIndents(p);
    SelectionChange();
}

void TMainForm::RightIndMouseUp(int left, int halfWidth) {
    redigel::ParagraphIndents p = indentsDuParagraphe();
    p.right = redigel::rightIndentFromDrop(Ruler->clientWidth(), halfWidth, left);
    appliquerIndents(p);
    SelectionChange();
}

// ------------------------------------------------------------------ caret movements

void TMainForm::DebutDeLigne() { RichEdit1->moveCursor(QTextCursor::StartOfBlock); }

void TMainForm::LigneSuivante() {
    QTextCursor c = RichEdit1->textCursor();
    if (c.blockNumber() + 1 >= RichEdit1->document()->blockCount()) return;
    c.movePosition(QTextCursor::NextBlock);
    RichEdit1->setTextCursor(c);
}

void TMainForm::LignePrecedente() {
    QTextCursor c = RichEdit1->textCursor();
    if (c.blockNumber() == 0) return;
    c.movePosition(QTextCursor::PreviousBlock);
    RichEdit1->setTextCursor(c);
    DebutDeLigne();
}

void TMainForm::RichEdit1MouseWheelDown() {
    LigneSuivante();
    RichEdit1->viewport()->update();
}

void TMainForm::RichEdit1MouseWheelUp() {
    LignePrecedente();
    RichEdit1->viewport()->update();
}

void TMainForm::MarquerErreurs(const std::vector<int>& positions) {
    QTextDocument* doc = RichEdit1->document();
    // The marks are drawn over the text, not put into it: they are no step
    // to undo, no change to save, and a character typed beside one takes
    // the text's own colour.
    QList<QTextEdit::ExtraSelection> marques;
    for (int position : positions) {
        if (position < 1 || position >= doc->characterCount()) continue;
        QTextEdit::ExtraSelection m;
        m.cursor = QTextCursor(doc);
        m.cursor.setPosition(position - 1);
        m.cursor.setPosition(position, QTextCursor::KeepAnchor);
        // Text typed right after the character stays out of its mark.
        m.cursor.setKeepPositionOnInsert(true);
        m.format.setForeground(Qt::red);
        marques << m;
    }
    RichEdit1->setExtraSelections(marques);
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->setFocus();
}

void TMainForm::garderLesMarquesSurLeursCaracteres() {
    // A mark whose character was removed would spread over what is typed
    // in its place, or over a whole new text: it goes with its character.
    QList<QTextEdit::ExtraSelection> marques = RichEdit1->extraSelections();
    const auto perdues = std::remove_if(marques.begin(), marques.end(), [](const QTextEdit::ExtraSelection& m) {
        return m.cursor.selectionEnd() - m.cursor.selectionStart() != 1;
    });
    if (perdues == marques.end()) return;
    marques.erase(perdues, marques.end());
    RichEdit1->setExtraSelections(marques);
}

// ------------------------------------------------------------------ find and replace

namespace {

// The text area as find and replace sees it: positions of the document,
// one unit per paragraph end and per picture.
class TextAreaSearch : public redigel::SearchableText {
public:
    explicit TextAreaSearch(QTextEdit* area) : area_(area) {}

    std::u16string text() const override { return area_->document()->toRawText().toStdU16String(); }
    std::size_t selectionStart() const override {
        return static_cast<std::size_t>(area_->textCursor().selectionStart());
    }
    std::size_t selectionLength() const override {
        const QTextCursor c = area_->textCursor();
        return static_cast<std::size_t>(c.selectionEnd() - c.selectionStart());
    }
    void select(std::size_t start, std::size_t length) override {
        QTextCursor c = area_->textCursor();
        c.setPosition(static_cast<int>(start));
        c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
        area_->setTextCursor(c);
    }
    void replaceSelection(const std::u16string& by) override {
        QTextCursor c = area_->textCursor();
        c.insertText(QString::fromStdU16String(by));
        area_->setTextCursor(c);
    }
    void replaceEach(const std::vector<std::size_t>& positions, std::size_t length,
                     const std::u16string& by) override {
        const QString text = QString::fromStdU16String(by);
        QTextCursor c(area_->document());
        c.beginEditBlock();
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            c.setPosition(static_cast<int>(*it));
            c.setPosition(static_cast<int>(*it + length), QTextCursor::KeepAnchor);
            c.insertText(text);
        }
        c.endEditBlock();
    }

private:
    QTextEdit* area_;
};

}  // namespace

void TMainForm::Rechercher1Click() {
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TMainForm::Remplacer1Click() {
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
}

void TMainForm::RechercherSuivant(FindReplaceDialog* dialog) {
    TextAreaSearch area(RichEdit1);
    if (!redigel::RechercherSuivant(area, dialog->findText().toStdU16String(), dialog->options())) {
        message(u8(texts::kPasDOccurrence));
        return;
    }
    RichEdit1->setFocus();
}

void TMainForm::FindDialog1Find() { RechercherSuivant(FindDialog1); }

void TMainForm::ReplaceDialog1Find() { RechercherSuivant(ReplaceDialog1); }

void TMainForm::ReplaceDialog1Replace() {
    TextAreaSearch area(RichEdit1);
    bool notFound = false;
    const bool replaced = redigel::RemplacerSelection(area, ReplaceDialog1->findText().toStdU16String(),
                                                      ReplaceDialog1->replaceText().toStdU16String(),
                                                      ReplaceDialog1->options(), &notFound);
    if (notFound) {
        message(u8(texts::kPasDOccurrence));
        return;
    }
    if (replaced) RichEdit1->setFocus();
}

void TMainForm::ReplaceDialog1ReplaceAll() {
    TextAreaSearch area(RichEdit1);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    redigel::RemplacerTout(area, ReplaceDialog1->findText().toStdU16String(),
                           ReplaceDialog1->replaceText().toStdU16String(), ReplaceDialog1->options());
    RichEdit1->setFocus();
}

void TMainForm::ReplaceDialog1Close() {
    // The starred lines and words window shows the text as replaced.
    rafraichirMotsEtoiles();
}
