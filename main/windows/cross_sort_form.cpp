// The cross-sort set-up TForm6 "Tri-croisé".

#include "cross_sort_form.h"

#include "main/params/plan_save.h"

#include "messages.h"
#include "open_plan.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_request.h"
#include "session.h"
#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

std::string sansBlancs(std::string t) {
    const std::size_t debut = t.find_first_not_of(' ');
    if (debut == std::string::npos) return {};
    return t.substr(debut, t.find_last_not_of(' ') - debut + 1);
}

constexpr int kLignesMin = 16;
// The bytes of a cell, kept beside its text so that what is read back is
// exactly what the file held.
constexpr int kRoleOctets = Qt::UserRole;

void ecrireCellule(QTableWidget* g, int ligne, int colonne, const std::string& octets) {
    auto* item = new QTableWidgetItem(fromCp1252(octets));
    item->setData(kRoleOctets, QByteArray::fromStdString(octets));
    g->setItem(ligne, colonne, item);
}

QTableWidget* grille(QWidget* parent, const char* nom, const QRect& place) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setGeometry(place);
    g->setColumnCount(2);
    // Row 0 is an ordinary row that holds the column titles.
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setMinimumSectionSize(20);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

QPushButton* bouton(QWidget* parent, const char* nom, const char* texte, const QRect& place) {
    auto* b = new QPushButton(u8(texte), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(place);
    return b;
}

QLabel* etiquette(QWidget* parent, const char* nom, const char* texte, const QRect& place,
                  const char* style) {
    auto* l = new QLabel(u8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

}  // namespace

TForm6::TForm6(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(u8("Tri-croisé"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(773, 562);
    setModal(false);
    setStyleSheet(QStringLiteral("TForm6 { background: #ccccff; }"));

    Titre = etiquette(this, "Titre", "Tri-croisé simplifié", {16, 12, 741, 40},
                      "color: navy; font-size: 19px; border: 1px solid gray;");
    Titre->setAlignment(Qt::AlignCenter);

    Label12 = etiquette(this, "Label12", "Liste des variables", {40, 92, 290, 18},
                        "color: navy; font-weight: bold;");
    Variables = grille(this, "Variables", {40, 112, 290, 329});
    BitBtn1 = bouton(this, "BitBtn1", "Libellé", {41, 113, 203, 20});
    BitBtn2 = bouton(this, "BitBtn2", "Effectif", {244, 113, 66, 20});

    Label14 =
        etiquette(this, "Label14", "Liste des formes", {420, 92, 177, 18}, "color: navy; font-weight: bold;");
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = etiquette(this, "Label1", "", {600, 92, 160, 18}, "color: red; font-weight: bold;");
    Formes = grille(this, "Formes", {445, 112, 285, 329});
    BitBtn3 = bouton(this, "BitBtn3", "Libellé", {446, 113, 202, 20});
    BitBtn4 = bouton(this, "BitBtn4", "Effectif", {648, 113, 64, 20});

    Label13 = etiquette(this, "Label13", "Rechercher", {445, 62, 80, 22}, "color: navy;");
    Forme = new QLineEdit(this);
    Forme->setObjectName(QStringLiteral("Forme"));
    Forme->setGeometry(530, 62, 200, 22);

    Button1 = bouton(this, "Button1", "Ok", {250, 480, 100, 30});
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2 = bouton(this, "Button2", "Annuler", {420, 480, 100, 30});

    connect(BitBtn1, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm6::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm6::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm6::BitBtn4Click);
    connect(Variables, &QTableWidget::cellClicked, this, &TForm6::VariablesClick);
    connect(Variables, &QTableWidget::cellDoubleClicked, this, &TForm6::VariablesClick);
    connect(Formes, &QTableWidget::cellClicked, this, &TForm6::FormesClick);
    connect(Formes, &QTableWidget::cellDoubleClicked, this, &TForm6::FormesClick);
    connect(Forme, &QLineEdit::textChanged, this, &TForm6::FormeChange);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
}

bool TForm6::event(QEvent* event) {
    if (activation_.shouldHandle(this, event)) FormActivate();
    return QDialog::event(event);
}

void TForm6::showActivated() {
    show();
    raise();
    activateWindow();
    FormActivate();
    activation_.handled();
}

std::string TForm6::PremiereCellule(const QTableWidget* g, int ligne) {
    const QTableWidgetItem* item = ligne >= 0 ? g->item(ligne, 0) : nullptr;
    if (!item) return {};
    const QVariant octets = item->data(kRoleOctets);
    return sansBlancs(octets.isValid() ? octets.toByteArray().toStdString() : toCp1252(item->text()));
}

void TForm6::changerRecherche(const QString& texte) {
    // A change that the program makes starts no search.
    const QSignalBlocker bloque(Forme);
    Forme->setText(texte);
}

void TForm6::FormActivate() {
    ordreFormes_ = Ordre::Aucun;
    listeChoisie_ = Grille::Variables;
    if (session_.TriCroiseComplet) {
        Titre->setText(u8("Tri-croisé complet"));
        Titre->setStyleSheet(QStringLiteral("color: red; font-size: 19px; border: 1px solid gray;"));
    } else {
        Titre->setText(u8("Tri-croisé simplifié"));
        Titre->setStyleSheet(QStringLiteral("color: navy; font-size: 19px; border: 1px solid gray;"));
    }
    variableChoisie_.clear();
    LireA3Tri();
    BitBtn1Click();
    // No variable chosen: an empty forms grid under "Liste des formes".
    remplirFormes(listes_.formes);
    ChoixvarClick();
    Variables->setCurrentCell(0, 0);
    Formes->setCurrentCell(0, 0);
    Forme->setFocus();
}

void TForm6::LireA3Tri() {
    // Without a readable "A3_Tri" (normally rebuilt at the end of every run)
    // the lists are empty; one that is there but cannot be read is named.
    std::string raison;
    listes_ = ::LireA3Tri(session_.corpusFolder() + "A3_Tri", &raison).value_or(ListesTri{});
    // Over this window, which the main window's box would cover.
    if (!raison.empty())
        dialogs().information(this, QString::fromUtf8(kTitreTavelor),
                              u8("Le fichier « A3_Tri » ne peut pas être lu (" + raison + ") : les listes restent vides."));
}

void TForm6::ChoixvarClick() { changerRecherche(QString()); }

void TForm6::remplirVariables(const std::vector<EntreeTri>& liste) {
    Variables->clearContents();
    const int n = static_cast<int>(liste.size());
    Variables->setRowCount(std::max(kLignesMin, n + 2));
    ecrireCellule(Variables, 0, 0, " Variables");
    ecrireCellule(Variables, 0, 1, " Effectif");
    for (int i = 0; i < n; ++i) {
        ecrireCellule(Variables, i + 1, 0, liste[i].forme);
        ecrireCellule(Variables, i + 1, 1, std::to_string(liste[i].effectif));
    }
    ecrireCellule(Variables, n + 1, 0, kToutesLesFormes);
    ecrireCellule(Variables, n + 1, 1, "");
    Variables->setColumnWidth(0, 202);
    Variables->setColumnWidth(1, 64);
}

void TForm6::remplirFormes(const std::vector<EntreeTri>& liste) {
    const FormesMontrees m = FiltrerFormes(liste, variableChoisie_);
    Formes->clearContents();
    const int n = static_cast<int>(m.entrees.size());
    Formes->setRowCount(std::max(kLignesMin, n + 1));
    ecrireCellule(Formes, 0, 0, " Formes");
    ecrireCellule(Formes, 0, 1, " Effectif");
    for (int i = 0; i < n; ++i) {
        ecrireCellule(Formes, i + 1, 0, m.entrees[i]->forme);
        ecrireCellule(Formes, i + 1, 1, std::to_string(m.entrees[i]->effectif));
    }
    switch (m.libelle) {
        case FormesMontrees::ListeDesFormes:
            Label14->setText(u8("Liste des formes"));
            Label1->clear();
            break;
        case FormesMontrees::Modalites:
            Label14->setText(u8("Modalités de la variable :"));
            Label1->setText(fromCp1252(variableChoisie_));
            break;
    }
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Formes->setColumnWidth(0, 200);
    Formes->setColumnWidth(1, 62);
}

void TForm6::BitBtn1Click() { remplirVariables(listes_.variables); }

void TForm6::BitBtn2Click() { remplirVariables(listes_.variablesEffectif); }

void TForm6::BitBtn3Click() {
    remplirFormes(listes_.formes);
    ordreFormes_ = Ordre::Libelle;
    if (variableChoisie_ == kToutesLesFormes) Label14->setAlignment(Qt::AlignCenter);
}

void TForm6::BitBtn4Click() {
    remplirFormes(listes_.formesEffectif);
    ordreFormes_ = Ordre::Effectif;
}

void TForm6::AfficherModalites() { remplirFormes(listes_.formes); }

void TForm6::VariablesClick() {
    changerRecherche(QString());
    Formes->setCurrentCell(0, 0);
    listeChoisie_ = Grille::Variables;
    variableChoisie_ = PremiereCellule(Variables, Variables->currentRow());
    AfficherModalites();
}

void TForm6::FormesClick() {
    Variables->setCurrentCell(0, 0);
    listeChoisie_ = Grille::Formes;
    changerRecherche(fromCp1252(PremiereCellule(Formes, Formes->currentRow())));
}

void TForm6::FormeChange() {
    if (ordreFormes_ != Ordre::Libelle) BitBtn3Click();
    const std::string t = sansBlancs(toCp1252(Forme->text()));
    std::vector<std::string> cellules;
    for (int ligne = 0; ligne < Formes->rowCount(); ++ligne)
        cellules.push_back(PremiereCellule(Formes, ligne));
    const int avant = Formes->currentRow();
    const int trouvee = LigneRecherche(cellules, t);
    Formes->setCurrentCell(trouvee, 0);
    // The search moves the current row of the forms grid (to row 0, then to
    // the row found): each move makes the forms grid the chosen one.
    if (avant != 0 || trouvee != 0) {
        Variables->setCurrentCell(0, 0);
        listeChoisie_ = Grille::Formes;
    }
}

void TForm6::Button1Click() {
    const QTableWidget* choisie = listeChoisie_ == Grille::Variables ? Variables : Formes;
    elementChoisi_ = PremiereCellule(choisie, choisie->currentRow());
    if (auto erreur = ErreurElement(elementChoisi_)) {
        ShowMessage(QString::fromStdString(*erreur));
        return;
    }
    // The set-up saves the plan, which a run's stages would put back.
    if (runner::planUsedByRun(session_.PlanAnalyse.CheminPlan)) {
        ShowMessage(u8(runner::planUsedByRunMessage(session_.PlanAnalyse.CheminPlan, runner::PlanChange::Save)));
        return;
    }
    // A plan deleted elsewhere since it was opened is written again only
    // when the user says so.
    if (PlanSupprime(session_.PlanAnalyse) &&
        dialogs().message(this, QMessageBox::Question, u8(kTitreTavelor),
                          u8(QuestionPlanSupprimeAnalyse(session_.PlanAnalyse)), QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) != QMessageBox::Yes)
        return;
    const bool variable = listeChoisie_ == Grille::Variables;
    // Refused before anything is written or run: Tvr_C1 would stop on it.
    if (auto erreur = variable ? ErreurVariable(listes_, elementChoisi_) : std::nullopt) {
        ShowMessage(QString::fromStdString(*erreur));
        return;
    }
    PlanAnalyse& plan = session_.PlanAnalyse;
    const std::string liste = runner::corpusFolder(plan) + "&&_0/" + (variable ? "variables.txt" : "formes.txt");
    // A choice that its list does not record would run as a classification
    // named after the item, whose results no viewer offers: nothing is
    // changed or run, and the window stays open.
    if (!AjouterCroisement(liste, elementChoisi_)) {
        ShowMessage(u8("Le choix « ") + fromCp1252(elementChoisi_) + u8(" » ne peut pas être ajouté à ") +
                    QString::fromStdString(liste) +
                    u8(" : le tri-croisé n'est pas lancé. Vérifiez que le dossier du corpus est accessible en "
                       "écriture."));
        return;
    }
    // The set-up changes the settings of a cross-sort alone: those that
    // another window or program saved in the plan file meanwhile stay, and
    // are the ones a classification set afterwards gets back.
    ReprendrePlanEnregistreAilleurs(plan);
    // The settings the set-up replaces are kept, so that a classification
    // set afterwards gets them back; a cross-sort after a cross-sort of the
    // same plan keeps those of the first, and one whose first is not known
    // keeps none.
    std::optional<param::TriCroisePrepare>& prepare = session_.TriCroisePrepare;
    const bool suite = prepare && prepare->cheminPlan == plan.CheminPlan && prepare->triCroise.C12 == plan.C12;
    const bool classification = (plan.CodeTraitement == "d" || plan.CodeTraitement == "s") && !plan.C12.empty() &&
                                plan.C12[0] >= '1' && plan.C12[0] <= '9';
    if (!suite) {
        prepare.reset();
        if (classification) prepare = param::TriCroisePrepare{plan.CheminPlan, plan, plan};
    }
    plan.CodeTraitement = variable ? "v" : "f";
    PlanTriCroise(plan, session_.TriCroiseComplet, elementChoisi_);
    if (prepare) prepare->triCroise = plan;
    // Kept beside the plan too, for a later session; a set-up whose first
    // is not known leaves nothing there that another would take back.
    if (!prepare || !GarderTriCroisePrepare(*prepare)) OublierTriCroisePrepare(plan.CheminPlan);
    close();
    if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) {
        ShowMessage(u8("Problème rencontré lors de l'enregistrement du plan d'analyse"));
        return;
    }
    emit runRequested();
}

void TForm6::Button2Click() { close(); }
