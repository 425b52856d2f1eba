// The merge window TFusiontexte "Concaténer des textes": a file chooser
// (volumes, folders, text files), the list of the files to merge in the
// order the user gives, and the merged file written and opened.
#pragma once

#include "editor/core/merge.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QListView;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTreeView;

class TFusiontexte : public QDialog {
    Q_OBJECT

public:
    TFusiontexte(const QString& dossierDepart, QWidget* parent = nullptr);

    // The file chosen in the file list (for the adding commands).
    void choisirFichier(const QString& chemin);
    const redigel::ListeFusion& liste() const { return liste_; }

public slots:
    void FilterComboBox1Change();
    void FileListBox1DblClick();
    void ajouterClick();
    void supprimerClick();
    void StringGrid1Click();
    void enregistrerClick();

signals:
    void statut(const QString& texte);
    // The merged file is written: the main window opens it, and says
    // which files of the list the user left out.
    void fusionFaite(const QString& chemin, const QStringList& laissesDeCote);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool fichierChoisi(redigel::FichierFusion& f) const;
    void remplirGrille();

    redigel::ListeFusion liste_;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QListView* FileListBox1 = nullptr;
    QFileSystemModel* dossiers_ = nullptr;
    QFileSystemModel* fichiers_ = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* ajouter = nullptr;
    QPushButton* supprimer = nullptr;
    QPushButton* enregistrer = nullptr;
};
