/*
 * Builds and drives a table of forms for one class at a time, with a concordance pane under it, in
 * two variants told apart by presences_. lireRapport reads the whole class file into rapport_;
 * choosing a tab copies that class's rows to lignes_, which the sorts reorder and afficherLignes
 * writes to the grid. Grid row r and lignes_[r] must stay the same form, because a click finds its
 * form by that index. The click builds the concordance and keeps its units in unitesTrouvees for
 * the export. The widgets exist only after construire, and a tab has rows to show only after
 * lireRapport.
 */
#include "class_table_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "class_view_parts.h"
#include "rirazuz/windows/dictionaries/concordance_export.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/windows/output/table_printing.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/dictionaries/styled_text.h"

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kAucuneUnite = "\n\t Aucune u.c.e. de la classe ne contient cette forme.";

}  // namespace

using rirazuz::LigneTable;

namespace {

QLineEdit* nouvelEdit(QWidget* parent, const char* nom, int largeur, bool rouge) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(true);
    e->setFixedWidth(largeur);
    e->setFont(policeVue(12, rouge));
    if (rouge) couleurTexte(e, Qt::red);
    return e;
}

}  // namespace

// Makes no widget: construire() has to be called afterwards, as the constructor of the absences
// view does. titres_ is kept as a row of cells like those of lignes_, so that printing can use it
// as row 0.
VueTableClasses::VueTableClasses(Session& session, const DemandeVue& demande, bool presences)
    : TVue(session, demande), ongletInitial(demande.ongletInitial), presences_(presences) {
    titres_ = presences ? rirazuz::titresPresences() : rirazuz::titresAbsences();
}

void VueTableClasses::construire() {
    setFixedSize(685, 636);
    auto* centre = new QWidget(this);
    auto* v = colonneCentrale(centre, 4);

    Onglets = ongletsDeClasses(centre, 11, chargement_, [this] { OngletsClick(); });
    v->addWidget(Onglets);

    // The same six widths serve the header buttons and the grid columns, so each button stands
    // over its column. They add up to 623 pixels for the presences and 620 for the absences,
    // inside a window 685 wide.
    const std::vector<int> largeurs =
        presences_ ? std::vector<int>{149, 71, 71, 79, 78, 175} : std::vector<int>{149, 71, 71, 79, 78, 172};
    const char* legendes[6] = {presences_ ? "Formes réduites          " : "Formes réduites    ",
                               "Khi2",
                               "UCE cl",
                               "UCE tot",
                               "UCE cl %",
                               presences_ ? "Catégorie                    " : "Catégorie                      "};
    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(0);
    for (int c = 0; c < 6; ++c) {
        // Object names count from 1 and the arrays from 0: column 1, "Khi2", is the button named
        // "BitBtn2".
        const std::string nom = "BitBtn" + std::to_string(c + 1);
        BitBtn[static_cast<std::size_t>(c)] =
            boutonEntete(centre, nom.c_str(), u8(legendes[c]), largeurs[static_cast<std::size_t>(c)]);
        entetes->addWidget(BitBtn[static_cast<std::size_t>(c)]);
        connect(BitBtn[static_cast<std::size_t>(c)], &QPushButton::clicked, this, [this, c] { BitBtnClick(c); });
        // The buttons that carry the sorts, covered by the header buttons:
        // their captions record the last direction.
        auto* b = new QPushButton(QStringLiteral(">>"), centre);
        b->setObjectName(QStringLiteral("Button%1").arg(c + 1));
        b->hide();
        // This path sorts and changes the caption only. The tag and the triangle are kept by
        // BitBtnClick, which calls ButtonClick itself.
        connect(b, &QPushButton::clicked, this, [this, c] { ButtonClick(c); });
        Button[static_cast<std::size_t>(c)] = b;
    }
    BitBtn[2]->setToolTip(u8("Nombre d'u.c.e. de la classe contenant la forme"));
    BitBtn[3]->setToolTip(u8("Nombre d'u.c.e. classées contenant la forme"));
    BitBtn[4]->setToolTip(u8("Pourcentage d'u.c.e. de la classe sur les u.c.e. classées contenant la forme"));
    if (!presences_) BitBtn[2]->setToolTip(QString());
    // OngletsClick writes tags[1] again before the sort it makes for a loaded class, so the value
    // given here for column 1 lasts only until then.
    tags = {1, presences_ ? 0 : 1, 1, 1, 1, 1};
    entetes->addStretch();
    v->addLayout(entetes);

    std::vector<int> colonnes = largeurs;
    Grille = nouvelleGrille(centre, colonnes);
    Grille->setMinimumHeight(250);
    v->addWidget(Grille, 3);

    auto* comptes = new QHBoxLayout;
    auto etiquette = [&](const char* t) {
        auto* l = new QLabel(u8(t), centre);
        l->setFont(policeVue(11));
        comptes->addWidget(l);
    };
    etiquette("Nombre d'UCE de la classe ");
    Edit1 = nouvelEdit(centre, "Edit1", 60, true);
    // Holds the place until chargerLignes writes the count of the class, or "0" for a class
    // without a block.
    if (!presences_) Edit1->setText(QStringLiteral("9999"));
    comptes->addWidget(Edit1);
    etiquette("sur un total de");
    Edit6 = nouvelEdit(centre, "Edit6", 60, true);
    comptes->addWidget(Edit6);
    etiquette("classées, soit");
    Edit3 = nouvelEdit(centre, "Edit3", 80, true);
    comptes->addWidget(Edit3);
    comptes->addStretch();
    v->addLayout(comptes);

    auto* titres = new QHBoxLayout;
    Edit4 = nouvelEdit(centre, "Edit4", 230, false);
    Edit4->setText(u8("Concordancier de la forme :"));
    Edit5 = nouvelEdit(centre, "Edit5", 300, false);
    titres->addWidget(Edit4);
    titres->addWidget(Edit5);
    titres->addStretch();
    // The absences have no such button, which is why GrilleClick tests the pointer before enabling
    // it.
    if (presences_) {
        Loupe = new QPushButton(u8("Loupe"), centre);
        Loupe->setObjectName(QStringLiteral("Loupe"));
        Loupe->setEnabled(false);
        titres->addWidget(Loupe);
    }
    v->addLayout(titres);

    RichEdit1 = new ConcordancePane(centre);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("DejaVu Sans Mono"));
    courier.setPixelSize(12);
    RichEdit1->setFont(courier);
    v->addWidget(RichEdit1, 2);
    setCentralWidget(centre);
    // Each row is a form: a click on any of its cells, and in the presences
    // every key that moves to another row, show that form's concordance;
    // Return does what a click does (a double click in the absences).
    if (presences_) connect(Grille, &QTableWidget::cellClicked, this, [this](int, int) { GrilleClick(); });
    connect(Grille, &QTableWidget::cellDoubleClicked, this, [this](int, int) { GrilleClick(); });
    std::function<void()> clic = [this] { GrilleClick(); };
    clavierParLignes(Grille, true, presences_ ? clic : std::function<void()>(), clic);

    // Menus.
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    Envoyerverslarchiveconcordance1 = fichier->addAction(u8("&Envoyer vers l'archive concordance"), this,
                                                         &VueTableClasses::Envoyerverslarchiveconcordance1Click);
    Envoyerverslarchiveconcordance1->setObjectName(QStringLiteral("Envoyerverslarchiveconcordance1"));
    Exporterleconcordancier1 = fichier->addAction(u8("E&xporter le concordancier"), this,
                                                  &VueTableClasses::Exporterleconcordancier1Click);
    Exporterleconcordancier1->setObjectName(QStringLiteral("Exporterleconcordancier1"));
    QAction* separateur1 = fichier->addSeparator();
    Enregistrersous1 = fichier->addAction(u8("Enregistrer &sous..."), this, &VueTableClasses::Enregistrersous1Click);
    Enregistrersous1->setObjectName(QStringLiteral("Enregistrersous1"));
    Imprimer1 = fichier->addAction(u8("&Imprimer"), this, &VueTableClasses::Imprimer1Click);
    Imprimer1->setObjectName(QStringLiteral("Imprimer1"));
    QAction* separateur2 = fichier->addSeparator();
    // The presences table keeps these items hidden and disabled, as it
    // declares them; the absences table offers them all.
    for (QAction* a :
         {Envoyerverslarchiveconcordance1, Exporterleconcordancier1, separateur1, Enregistrersous1, Imprimer1, separateur2}) {
        a->setVisible(!presences_);
        a->setEnabled(!presences_);
    }
    QAction* fermer = fichier->addAction(u8("&Fermer"));
    fermer->setObjectName(QStringLiteral("Fermer1"));
    connect(fermer, &QAction::triggered, this, &VueTableClasses::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    const char* tris[6] = {"&Formes réduites",
                           "&Khi2",
                           "Occurrences dans la &classe (UCE cl)",
                           "Occurrences &totales (UCE tot)",
                           "&Pourcentage des occurrences (UCE cl %)",
                           "C&atégories"};
    // The menu goes through BitBtnClick like the header buttons, so both share one direction per
    // column and a menu sort also moves the triangle. The call is virtual: in the absences it
    // reaches the override that treats "Khi2" apart.
    for (int c = 0; c < 6; ++c)
        connect(tri->addAction(u8(tris[c])), &QAction::triggered, this, [this, c] { BitBtnClick(c); });
    if (presences_) {
        Concordance = menuBar()->addMenu(u8("&Concordance"));
        Concordance->setObjectName(QStringLiteral("Concordance"));
    }
}

// The numbers are those of the field names. There is no field 2, so 2 gives null like other
// unknown numbers.
QLineEdit* VueTableClasses::edit(int n) const {
    switch (n) {
        case 1:
            return Edit1;
        case 3:
            return Edit3;
        case 4:
            return Edit4;
        case 5:
            return Edit5;
        case 6:
            return Edit6;
        default:
            return nullptr;
    }
}

// The class number comes from the caption, not from the tab's position, since a class missing from
// the file has no tab. If the second tab reads "Classe  3", the result is 3, not 2. Without a
// chosen tab it is 0.
int VueTableClasses::classeChoisie() const {
    if (Onglets->currentIndex() < 0) return 0;
    return rirazuz::numeroOnglet(Onglets->tabText(Onglets->currentIndex()).toStdString());
}

QString VueTableClasses::legendeOnglet() const {
    return Onglets->currentIndex() < 0 ? QString() : Onglets->tabText(Onglets->currentIndex());
}

void VueTableClasses::effacerPane() {
    // The pane no longer shows a form's units: neither the export nor the
    // archive may take those of the form clicked before.
    unitesTrouvees.clear();
    generationSansUnite_.reset();
    rirazuz::TexteStyle t;
    t.ajouter(cp1252::from_utf8("\n\t Cliquez sur une forme pour visualiser les UCE la contenant."),
              rirazuz::Couleur::Noir, true);
    ecrireTexteStyle(RichEdit1, t, 0);
}

// Returns false when the view has nothing it may show, after a message has said why; the caller
// then closes the window. A missing class refuses the presences but only warns in the absences,
// where the other classes can still be read. A treatment must be open, as its class data are used
// once the report is read.
bool VueTableClasses::lireRapport() {
    rapport_ = rirazuz::lireRapportClasses(fichier());
    // The profiles are said at the opening of the treatment, unless they
    // lost a class since; the anti-profiles here.
    if (rapport_ && presences_ && traitement()->classes) {
        // The string lists the classes that the treatment describes and the report lacks; empty
        // means that none is missing.
        const std::string d = rirazuz::classesAbsentes(*rapport_, traitement()->classes->classesDecrites());
        if (!d.empty()) {
            messageFichierEndommage(
                this, u8("Le fichier des profils des classes est incomplet (%1) : la vue ne peut pas être montrée.")
                          .arg(u8(d)),
                fichier());
            return false;
        }
    }
    // The checks go from the broadest damage to the finest and stop at the first one reported: a
    // cut file, then missing classes, then damaged lines. A cut file would otherwise bring a
    // second message about the classes lost with its end.
    if (rapport_ && !presences_ && !signalerFichierCoupe(this, fichier()) && traitement()->classes) {
        const std::string d = rirazuz::classesAbsentes(*rapport_, traitement()->classes->classesDecrites());
        if (!d.empty())
            messageFichierEndommage(
                this, u8("Le fichier des anti-profils est incomplet (%1) : les classes qu'il ne décrit pas sont vides.")
                          .arg(u8(d)),
                fichier());
        else if (const std::string a =
                     rirazuz::defautAntiProfils(rirazuz::readBytes(fichier()).value_or(std::string()));
                 !a.empty())
            messageFichierEndommage(
                this,
                u8("Le fichier des anti-profils est endommagé (%1) : les classes ne montrent que les lignes qu'il "
                   "tient à leur place.")
                    .arg(u8(a)),
                fichier());
    }
    if (rapport_) return true;
    // A file that is there but cannot be read is reported with its own message; the general one
    // below serves the remaining failures.
    if (signalerFichierIllisible(this, fichier())) return false;
    // The view would close without a word: say which file is missing.
    dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                      u8("Le fichier ") + u8(fichier()) + u8(" ne peut pas être lu."), QMessageBox::Ok,
                      QMessageBox::Ok);
    return false;
}

// The result tells whether the category key list was read, not whether the class has rows. Without
// the list the rows are still loaded, and OngletsClick uses the answer to decide on sorting and
// colouring. With no report it returns true, there being no category to label.
bool VueTableClasses::chargerLignes() {
    lignes_.clear();
    if (!rapport_) return true;
    if (const rirazuz::TableClasse* t = rapport_->classe(classeChoisie())) {
        Edit1->setText(fromCp1252(t->effectif));
        Edit3->setText(fromCp1252(t->pourcentage));
        // A copy, because the sorts reorder lignes_ in place. The report keeps the file's order,
        // so coming back to a tab starts from that order again.
        lignes_ = t->lignes;
    } else {
        // A class that was not kept has no block: its table is empty.
        Edit1->setText(QStringLiteral("0"));
        Edit3->clear();
    }
    const auto cles = rirazuz::lireClesCategories(traitement()->dossierAnalyse + std::string(rirazuz::noms::kListeCles));
    // Called even without the list, with a null pointer, so the rows go through the same step in
    // both cases.
    rirazuz::etiqueterCategories(lignes_, cles ? &*cles : nullptr);
    if (cles) signalerListeClesEndommagee(this, traitement()->dossierAnalyse);
    if (!cles) {
        // A list there but unreadable is named with its reason.
        const std::string liste = traitement()->dossierAnalyse + std::string(rirazuz::noms::kListeCles);
        if (const std::string r = rirazuz::raisonIllisible(liste); !r.empty())
            messageFichierEndommage(
                this, u8("Le fichier ne peut pas être lu (%1) : les catégories restent sans nom.").arg(u8(r)), liste);
        else
            dialogs().message(this, QMessageBox::NoIcon, u8("Erreur fichier "),
                              u8("Impossible d'exécuter l'ouverture du dossier Tvr_cle"), QMessageBox::Ok,
                              QMessageBox::Ok);
    }
    return cles.has_value();
}

void VueTableClasses::afficherLignes() {
    std::vector<QStringList> l;
    l.reserve(lignes_.size());
    for (const LigneTable& r : lignes_) {
        QStringList cellules;
        for (const std::string& c : r) cellules << fromCp1252(c);
        l.push_back(cellules);
    }
    remplirGrille(Grille, l, {1, 2, 3, 4});
    // The category column as wide as its longest label ("Mots commençant
    // par une majuscule"), its head with it; the view widens to hold it.
    // A label is measured without the blanks that pad it in the key list,
    // and the view never grows past the screen: a longer label is cut.
    const QFontMetrics mesure(Grille->font());
    // The search starts from the present width, so the column can grow from one class to the next
    // but never shrinks. The 12 pixels added to a label are its margin: a label measuring 200 asks
    // for 212.
    int categorie = Grille->columnWidth(5);
    for (const QStringList& cellules : l) {
        if (cellules.size() <= 5) continue;
        const QString& etiquette = cellules[5];
        qsizetype n = etiquette.size();
        while (n > 0 && etiquette[n - 1].isSpace()) --n;
        categorie = std::max(categorie, mesure.horizontalAdvance(etiquette.left(n)) + 12);
    }
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect disponible = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame's width: this window's own once framed, else that of
    // another framed window of the viewer.
    int cadre = frameGeometry().width() - width();
    // The first visible window with a positive frame gives the width; after that the test on cadre
    // leaves the others aside.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (cadre <= 0 && w->isVisible()) cadre = w->frameGeometry().width() - w->width();
    cadre = std::max(cadre, 0);
    // The growth is the smaller of what the label asks and what the screen leaves. From a column
    // of 172, a label needing 212 asks for 40. If the screen offers 700 pixels, the frame takes 8
    // and the window 685, only 7 are added.
    const int ajout = std::min(categorie - Grille->columnWidth(5), disponible.width() - cadre - width());
    // The room is negative when the window is already wider than the screen; the window then keeps
    // its size instead of shrinking.
    if (ajout <= 0) return;
    // Column, header button and window grow by the same amount, which keeps the header over its
    // column and the margins unchanged.
    Grille->setColumnWidth(5, Grille->columnWidth(5) + ajout);
    BitBtn[5]->setFixedWidth(BitBtn[5]->width() + ajout);
    setFixedSize(width() + ajout, height());
    // Widened to the right: centred again when its edge went past the
    // screen's, as the opener centres it.
    if (frameGeometry().x() + width() + cadre - 1 > disponible.right()) centreOnScreen(this);
}

// Loads the chosen tab from the start: the pane is emptied first, because its units belong to a
// form of the class being left. The rows are then loaded, shown and, in most cases, sorted by
// "Khi2".
void VueTableClasses::OngletsClick() {
    if (!::resultatsAJour(this)) return;
    effacerPane();
    if (Onglets->currentIndex() < 0 && Onglets->count() > 0) {
        // Choosing the tab here is part of this same load; the flag is up during the change, as it
        // is while the absences view builds its tabs.
        chargement_ = true;
        Onglets->setCurrentIndex(std::min(ongletInitial, Onglets->count() - 1));
        chargement_ = false;
    }
    const bool cles = chargerLignes();
    // Needed although the sort below shows the rows again: in the absences without a key list no
    // sort follows, and this display is the one that stays.
    afficherLignes();
    // Without its key list the absences view leaves the tab's colour and
    // the file's order.
    if (presences_ || cles) {
        // The colour of the class the tab names (its number, whatever
        // blanks the caption holds).
        colorerOngletChoisi(Onglets, couleurDeTexte(rirazuz::couleurClasse(std::max(1, classeChoisie()))));
        // Direction 1 makes the sort below descending, so the presences open with the highest
        // value first and the next click sorts ascending. The absences share their directions
        // between windows, so theirs is left as it stands and only the tag is set to 0, which
        // their BitBtnClick takes as the sign of a load.
        if (presences_) sensTri(1) = 1;
        tags[1] = presences_ ? 1 : 0;
        BitBtnClick(1);
    }
}

// Clearing the six icons first leaves one triangle, on the column sorted last. The "descendant"
// property of the other buttons is not cleared, so it tells the current order only on the button
// that has the icon.
void VueTableClasses::montrerTriangle(int colonne, bool descendant) {
    for (int c = 0; c < 6; ++c) BitBtn[static_cast<std::size_t>(c)]->setIcon(QIcon());
    BitBtn[static_cast<std::size_t>(colonne)]->setIcon(descendant ? triangleBas() : triangleHaut());
    BitBtn[static_cast<std::size_t>(colonne)]->setProperty("descendant", descendant);
}

// The stored direction is the one for the next sort: 2 means ascending, another value descending.
// From 0, the first call sorts descending, writes ">>" and stores 2; the second sorts ascending,
// writes "<<" and stores 1; the third is descending again. The reference comes from a virtual
// method, so the new value may land in an array shared by several windows.
void VueTableClasses::ButtonClick(int colonne) {
    int& sens = sensTri(colonne);
    const bool descendant = sens != 2;
    Button[static_cast<std::size_t>(colonne)]->setText(descendant ? QStringLiteral(">>") : QStringLiteral("<<"));
    sens = descendant ? 2 : 1;
    rirazuz::trierParEchange(lignes_, colonne, descendant);
    afficherLignes();
}

void VueTableClasses::BitBtnClick(int colonne) {
    // Read before ButtonClick, which reverses the stored direction; read afterwards, the triangle
    // would show the opposite order.
    const bool descendant = sensTri(colonne) != 2;
    ButtonClick(colonne);
    int& tag = tags[static_cast<std::size_t>(colonne)];
    tag = tag != 0 ? 0 : 1;
    // The triangle says the order just made.
    montrerTriangle(colonne, descendant);
}

// Shows the concordance, within the chosen class, of the form in the current row. The row is
// checked against lignes_, not the grid, because the form is read from there.
void VueTableClasses::GrilleClick() {
    if (!::resultatsAJour(this)) return;
    const int r = Grille->currentRow();
    if (r < 0 || r >= static_cast<int>(lignes_.size()) || !traitement()) return;
    // The presences need the unit file on disk and stop here without it, before the units of the
    // last form are dropped. The absences go on and are stopped further down if no corpus is
    // loaded.
    if (presences_ && !fsx::exists(traitement()->fichierResultat(rirazuz::noms::kUce))) {
        direUnitesAbsentes(this, traitement()->fichierResultat(rirazuz::noms::kUce));
        return;
    }
    if (Loupe) Loupe->setEnabled(true);
    // Emptied before the search, so that each early return below leaves the export and the archive
    // without the units of the previous form.
    unitesTrouvees.clear();
    unitesAChercher = 0;
    // The form of the row, whichever cell was chosen: a figure or a
    // category is no form.
    const std::string texte = lignes_[static_cast<std::size_t>(r)][0];
    const std::string dictionnaire = traitement()->dossierAnalyse + std::string(rirazuz::noms::kDictionnaire);
    const auto resultat =
        rirazuz::ConstruireConcordance(dictionnaire, traitement()->corpus.get(), {texte}, rirazuz::Liaison::Et,
                                       classeChoisie(), rirazuz::Disposition::Lignes, {}, rirazuz::kLargeurForme);
    // No result at all means that the dictionary could not be read. Another row would meet the
    // same failure, so the view closes.
    if (!resultat) {
        dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                          u8("Le fichier ") + u8(dictionnaire) + u8(" ne peut pas être lu."), QMessageBox::Ok,
                          QMessageBox::Ok);
        close();
        return;
    }
    // Written before the tests on the units found, because the archive command takes the form's
    // name from Edit5, even to say that the form has no unit.
    Edit4->setText(u8("Concordancier de la forme :"));
    Edit5->setText(fromCp1252(texte));
    // This test has to come before the next one: without a corpus the count is zero too, and the
    // pane would state that the class lacks the form when its units were never searched.
    if (resultat->selection.trouvees == 0 && !traitement()->corpus) {
        // No units loaded: the unit file is what is missing, not the form.
        direUnitesAbsentes(this, traitement()->fichierResultat(rirazuz::noms::kUce));
        return;
    }
    if (resultat->selection.trouvees == 0) {
        // A form absent from every unit of the class (an absence often is):
        // an empty pane would read as a search that failed.
        rirazuz::TexteStyle t;
        t.ajouter(cp1252::from_utf8(kAucuneUnite), rirazuz::Couleur::Noir, true);
        ecrireTexteStyle(RichEdit1, t, 0);
        // Taken after the write, so that it marks this very text. It is not reset when a later
        // form does have units; the comparison with the pane's current generation is what retires
        // it.
        generationSansUnite_ = RichEdit1->generation();
        return;
    }
    // The export writes the units the pane shows.
    unitesTrouvees = rirazuz::unitesDeSelection(resultat->selection);
    // The text is moved into the pane, so resultat->texte must not be used after this call. The
    // units were copied out from the selection just before.
    remplirTexteStyle(RichEdit1, 9, std::move(resultat->texte),
                      {session().progression, u8(" Recherche concordance"), {}});
}

void VueTableClasses::Envoyerverslarchiveconcordance1Click() {
    if (!::resultatsAJour(this)) return;
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    // Tested before the empty list below, since unitesTrouvees is empty in both cases. Here a form
    // was clicked and can be named in the message; there, none has been shown yet.
    if (generationSansUnite_ && *generationSansUnite_ == RichEdit1->generation()) {
        // No unit, no concordance: a heading alone in the archive would
        // stand for one.
        dialogs().message(this, QMessageBox::Information, u8("Archive des concordances"),
                          u8("Aucune u.c.e. de la classe ne contient la forme ") + Edit5->text().trimmed() +
                              u8(" : il n'y a pas de concordance à envoyer vers l'archive."),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Only the invitation to click a form is shown: an entry of it alone
    // would stand for a concordance, as an export of it would.
    if (unitesTrouvees.empty()) {
        dialogs().information(this, u8("Archive des concordances"), u8(kRienAArchiver));
        return;
    }
    // The heading names the class, the table and the form the pane shows.
    const QString forme = Edit5->text();
    // For class 3 in the absences the heading reads "Classe  3", then "Absences significatives",
    // then the form, on three lines. The form keeps its blanks here, while the message above trims
    // them.
    const QString partie = legendeOnglet() + (presences_ ? u8("\n Présences significatives \n")
                                                         : u8("\n Absences significatives \n")) +
                           forme;
    EnvoyerVersArchiveConcordance(this, *t, session().legende, partie, RichEdit1->text());
}

// The units exported are those of the last form shown, not the rows of the table. The view closes
// only when the export reports that the units are missing; the other outcomes leave it open.
void VueTableClasses::Exporterleconcordancier1Click() {
    if (!::resultatsAJour(this)) return;
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    if (ExporterConcordancier(this, *t, unitesTrouvees, u8("Fichier texte (*.txt)"), session().progression) ==
        IssueExport::UnitesAbsentes)
        close();
}

void VueTableClasses::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    if (!session().exp) return;
    session().exp->ouvrir(this, static_cast<int>(lignes_.size()), [this]() -> const QTableWidget* {
        QStringList titres;
        for (const std::string& c : titres_) titres << fromCp1252(c);
        // The callback returns a bare pointer, so the member keeps the copy alive after it ends,
        // until the next copy replaces it. The copy is made when the callback runs and so takes
        // the grid in its order at that moment, with the titles added.
        copieGrille_ = grilleAvecTitres(*Grille, titres, this);
        return copieGrille_.get();
    });
}

void VueTableClasses::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    if (!session().impdic) return;
    // The dialog counts the rows of forms, while imprimerTable also counts the title row: 20 rows
    // chosen become 21 lines, numbered 0 to 20.
    session().impdic->ouvrir(this, static_cast<int>(lignes_.size()), [this](int n) { imprimerTable(n + 1); });
}

// Prints from lignes_ rather than from the grid, so the paper follows the last sort. Row 0 is the
// titles and row r is lignes_[r - 1]. Neither index is checked, so n may not exceed the number of
// rows plus one.
void VueTableClasses::imprimerTable(int n) {
    const QString titre = windowTitle() + QLatin1Char(' ') + legendeOnglet();
    const MiseEnPageImpression mise = presences_ ? miseEnPagePresences(titre) : miseEnPageAbsences(titre);
    ImprimerTableauVue(
        this, mise,
        [this](int c, int r) {
            const LigneTable& l = r == 0 ? titres_ : lignes_[static_cast<std::size_t>(r - 1)];
            return fromCp1252(l[static_cast<std::size_t>(c)]);
        },
        n, RowCount(), traitement() ? u8(traitement()->dossierAnalyse) : QString());
}
