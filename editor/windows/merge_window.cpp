/*
 * Lets the user gather text files into an ordered list and writes them out as one. Two file-system
 * models feed the folder tree and the file list, and a path, not an index, passes from one to the
 * other. liste_ holds the files to merge; remplirGrille redraws the grid from it after an add or a
 * delete, and the grid's current row says where to act. enregistrerClick checks the output name,
 * reads the files, settles with the user what to do about refused ones, writes, closes the window
 * and emits fusionFaite.
 */
#include "merge_window.h"

#include "dialog_parts.h"
#include "platform/files.h"
#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The least number of rows the grid shows; rows past the end of liste_ are blank but can still be
// clicked and become current.
constexpr int kLignesGrille = 6;

}  // namespace

TFusiontexte::TFusiontexte(const QString& dossierDepart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fusiontexte"));
    setWindowTitle(u8("Concaténer des textes"));
    resize(560, 360);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady()) DriveComboBox1->addItem(v.rootPath());
    }

    dossiers_ = new QFileSystemModel(this);
    dossiers_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dossiers_->setRootPath(QStringLiteral("/"));
    fichiers_ = new QFileSystemModel(this);
    fichiers_->setFilter(QDir::Files);
    fichiers_->setNameFilters({QStringLiteral("*.txt")});
    // Files of other kinds are hidden; by default the model would show them greyed.
    fichiers_->setNameFilterDisables(false);

    Splitter1 = new QSplitter(this);
    DirectoryListBox1 = new QTreeView(Splitter1);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(dossiers_);
    for (int c = 1; c < dossiers_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->setHeaderHidden(true);
    // Deep folders stay readable: small steps and a horizontal scroll.
    DirectoryListBox1->setIndentation(10);
    DirectoryListBox1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DirectoryListBox1->header()->setStretchLastSection(false);
    DirectoryListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FileListBox1 = new QListView(Splitter1);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setModel(fichiers_);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStretchFactor(0, 5);
    Splitter1->setStretchFactor(1, 4);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFusiontexte::FilterComboBox1Change);
    connect(FileListBox1, &QListView::doubleClicked, this, &TFusiontexte::FileListBox1DblClick);
    // textActivated comes from the user's choice alone. Moving the tree's current folder is
    // enough, as currentChanged then refreshes the file list.
    connect(DriveComboBox1, &QComboBox::textActivated, this, [this](const QString& racine) {
        DirectoryListBox1->setCurrentIndex(dossiers_->index(racine));
    });

    StringGrid1 = new QTableWidget(kLignesGrille, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Column 1 carries the full path of each file out of sight, beside the name in column 0.
    StringGrid1->setColumnHidden(1, true);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->setColumnWidth(0, 144);
    StringGrid1->setFixedWidth(150 + StringGrid1->verticalScrollBar()->sizeHint().width());
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget { color: red; }"));
    QPalette p = StringGrid1->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    StringGrid1->setPalette(p);
    connect(StringGrid1, &QTableWidget::cellClicked, this, &TFusiontexte::StringGrid1Click);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TFusiontexte::supprimerClick);

    ajouter = nonDefaultButton(this, "ajouter", "&Ajouter");
    connect(ajouter, &QPushButton::clicked, this, &TFusiontexte::ajouterClick);
    supprimer = nonDefaultButton(this, "supprimer", "&Supprimer");
    connect(supprimer, &QPushButton::clicked, this, &TFusiontexte::supprimerClick);
    enregistrer = nonDefaultButton(this, "enregistrer", "&Enregistrer");
    connect(enregistrer, &QPushButton::clicked, this, &TFusiontexte::enregistrerClick);
    enregistrer->setEnabled(false);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(DriveComboBox1);
    gauche->addWidget(Splitter1, 1);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(ajouter);
    boutons->addWidget(supprimer);
    boutons->addStretch(1);
    boutons->addWidget(enregistrer);
    auto* ligne = new QHBoxLayout(this);
    ligne->addLayout(gauche, 1);
    ligne->addWidget(StringGrid1);
    ligne->addLayout(boutons);

    // The lists start on the folder that was current at the start.
    DirectoryListBox1->setCurrentIndex(dossiers_->index(dossierDepart));
    DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(), QAbstractItemView::PositionAtCenter);
    FilterComboBox1Change();
}

// setRootPath returns the folder's index in fichiers_, the model FileListBox1 shows; an index of
// dossiers_ would not do there, hence the passage through a path. With no current folder the file
// list stays as it was.
void TFusiontexte::FilterComboBox1Change() {
    const QString dossier = dossiers_->filePath(DirectoryListBox1->currentIndex());
    if (dossier.isEmpty()) return;
    FileListBox1->setRootIndex(fichiers_->setRootPath(dossier));
}

void TFusiontexte::choisirFichier(const QString& chemin) {
    const QFileInfo info(chemin);
    DirectoryListBox1->setCurrentIndex(dossiers_->index(info.absolutePath()));
    DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(), QAbstractItemView::PositionAtCenter);
    // Needed when the file lies in the folder already current: currentChanged does not fire then.
    FilterComboBox1Change();
    FileListBox1->setCurrentIndex(fichiers_->index(info.absoluteFilePath()));
}

// Fills f with the bare name, shown in the grid and the messages, and the full path. When no file
// is current it returns false and leaves f untouched.
bool TFusiontexte::fichierChoisi(redigel::FichierFusion& f) const {
    const QModelIndex i = FileListBox1->currentIndex();
    const QString chemin = i.isValid() ? fichiers_->filePath(i) : QString();
    if (chemin.isEmpty()) return false;
    f = {QFileInfo(chemin).fileName().toStdString(), chemin.toStdString()};
    return true;
}

// Redraws the grid from liste_. With 2 files it has 6 rows, 4 of them blank; with 8 files, 8 rows.
// The table owns the items, and clearContents deletes the former ones.
void TFusiontexte::remplirGrille() {
    const int lignes = std::max<int>(kLignesGrille, static_cast<int>(liste_.taille()));
    StringGrid1->clearContents();
    StringGrid1->setRowCount(lignes);
    for (std::size_t i = 0; i < liste_.taille(); ++i) {
        const redigel::FichierFusion& f = liste_.fichiers()[i];
        StringGrid1->setItem(static_cast<int>(i), 0, new QTableWidgetItem(u8(f.nom)));
        StringGrid1->setItem(static_cast<int>(i), 1, new QTableWidgetItem(u8(f.chemin)));
    }
}

// Adds at the end whatever row is current, unlike ajouterClick.
void TFusiontexte::FileListBox1DblClick() {
    redigel::FichierFusion f;
    if (!fichierChoisi(f)) return;
    liste_.ajouter(std::move(f));
    remplirGrille();
    // The new row becomes current, so a following Ajouter goes on after it. setCurrentCell emits
    // no cellClicked, hence the direct call to StringGrid1Click, which updates the Enregistrer
    // button.
    StringGrid1->setCurrentCell(static_cast<int>(liste_.taille()) - 1, 0);
    StringGrid1Click();
}

void TFusiontexte::ajouterClick() {
    redigel::FichierFusion f;
    if (!fichierChoisi(f)) return;
    // After the row chosen in the list, else at its end: the files go into
    // the merge in the order the list shows.
    const int courante = StringGrid1->currentRow();
    // With 3 files, current row 1 gives y = 2; a blank row such as 4, or no row at all (-1), gives
    // y = 3, the end.
    const int y = courante >= 0 && courante < static_cast<int>(liste_.taille()) ? courante + 1
                                                                                 : static_cast<int>(liste_.taille());
    if (!liste_.inserer(static_cast<std::size_t>(y), std::move(f))) return;
    remplirGrille();
    StringGrid1->setCurrentCell(y, 0);
    StringGrid1Click();
}

void TFusiontexte::supprimerClick() {
    const int y = StringGrid1->currentRow();
    // The sign is tested before the cast, which would turn -1 into a huge index. A refused
    // deletion leaves the grid alone.
    if (y < 0 || !liste_.supprimer(static_cast<std::size_t>(y))) return;
    remplirGrille();
    // The row above becomes current: deleting row 2 goes to row 1, deleting row 0 stays on 0.
    StringGrid1->setCurrentCell(std::max(0, y - 1), 0);
}

// A merge takes at least two files. The adding slots call this too, besides the clicks in the
// grid.
void TFusiontexte::StringGrid1Click() { enregistrer->setEnabled(liste_.taille() >= 2); }

void TFusiontexte::enregistrerClick() {
    emit statut(u8("Création d'un fichier de fusion"));
    const QString choisi = dialogs().fichierAEnregistrer(this, u8("Enregistrement du fichier de la fusion"),
                                                         QString(), u8("Fichiers textes (*.txt)"));
    if (choisi.isEmpty()) return;
    const std::string nomSortie = redigel::nomSortieFusion(choisi.toStdString());
    // The test uses nomSortie, the name to be written, since it can differ from the one chosen.
    // Writing over a listed file would destroy one of the sources.
    if (redigel::estUnFichierDeLaListe(nomSortie, liste_.fichiers())) {
        dialogs().message(this, QMessageBox::Warning, u8("Boîte de message"),
                          u8("Le fichier de la fusion ne peut pas être l'un des fichiers à fusionner."),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // The save dialog asked about the name chosen; ".txt" added makes another.
    const std::string sortie = confirmerFichierEcrit(this, choisi, u8(nomSortie)).toStdString();
    if (sortie.empty()) return;
    // Every file is read before anything is written: the user hears of the
    // ones that cannot go in, by name and cause, and decides.
    const redigel::LectureFusion lecture = redigel::lireFusion(liste_.fichiers());
    // Names of the files left out, passed on by fusionFaite; lignes below pairs them with their
    // causes for the message.
    QStringList laisses;
    if (!lecture.refusees.empty()) {
        QStringList lignes;
        for (const redigel::EntreeRefusee& r : lecture.refusees) {
            laisses << u8(r.fichier.nom);
            lignes << u8("« %1 » : %2.").arg(u8(r.fichier.nom), u8(r.cause));
        }
        const QString liste = u8("Ces fichiers ne peuvent pas entrer dans la fusion :\n") + lignes.join(u'\n');
        if (lecture.textes.empty()) {
            dialogs().message(this, QMessageBox::Warning, u8("Boîte de message"),
                              liste + u8("\n\nAucun fichier de la liste ne peut être fusionné."), QMessageBox::Ok,
                              QMessageBox::Ok);
            emit statut(QString());
            return;
        }
        // "Non" stops before anything is written; the list stays as it is,
        // to be mended.
        if (dialogs().message(this, QMessageBox::Warning, u8("Boîte de message"),
                              liste + u8("\n\nFusionner les autres fichiers sans eux ? (Non : arrêter, la liste "
                                         "reste à corriger.)"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            emit statut(QString());
            return;
        }
    }
    std::string erreur;
    // A failed write leaves the window open and liste_ intact, so the user can try again under
    // another name.
    if (!redigel::ecrireFusion(lecture, sortie, &erreur)) {
        dialogs().message(this, QMessageBox::Critical, u8("Boîte de message"),
                          u8("Problème lors de l'ouverture du fichier de fusion.\n« %1 » : %2.")
                              .arg(u8(sortie), u8(erreur)),
                          QMessageBox::Ok, QMessageBox::Ok);
        emit statut(QString());
        return;
    }
    // close() empties liste_ through closeEvent; sortie and laisses are local, so they outlive it.
    // The window is closed before the receivers of fusionFaite are told.
    close();
    emit fusionFaite(u8(sortie), laisses);
}

// Resets the window for its next opening. With liste_ empty, current row 0 is a blank row, and the
// first Ajouter computes y = 0.
void TFusiontexte::closeEvent(QCloseEvent* event) {
    liste_.vider();
    StringGrid1->clearContents();
    StringGrid1->setCurrentCell(0, 0);
    enregistrer->setEnabled(false);
    QDialog::closeEvent(event);
}
