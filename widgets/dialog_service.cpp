#include "dialog_service.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace {

DialogService* installe = nullptr;

// `dossier` is a folder, or a file whose name the dialog proposes.
QString choisirFichier(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtre,
                       QFileDialog::AcceptMode mode) {
    QFileDialog d(parent, titre, dossier, filtre);
    d.setAcceptMode(mode);
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Wide enough for the size, kind and date columns of the file list,
    // which Qt's own size leaves cut.
    d.resize(d.sizeHint().expandedTo(QSize(880, 520)));
    if (auto* liste = d.findChild<QTreeView*>()) {
        liste->header()->setStretchLastSection(false);
        liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles().value(0);
}

}  // namespace

DialogService& dialogs() {
    static QtDialogService reel;
    return installe ? *installe : reel;
}

DialogService* installerDialogs(DialogService* service) {
    DialogService* avant = installe;
    installe = service;
    return avant;
}

void DialogService::information(QWidget* parent, const QString& titre, const QString& texte) {
    message(parent, QMessageBox::Information, titre, texte, QMessageBox::Ok, QMessageBox::Ok);
}

bool DialogService::okAnnuler(QWidget* parent, const QString& titre, const QString& texte) {
    return message(parent, QMessageBox::Question, titre, texte, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
}

QMessageBox::StandardButton QtDialogService::message(QWidget* parent, QMessageBox::Icon icone,
                                                     const QString& titre, const QString& texte,
                                                     QMessageBox::StandardButtons boutons,
                                                     QMessageBox::StandardButton defaut) {
    QMessageBox boite(icone, titre, texte, boutons, parent);
    boite.setDefaultButton(defaut);
    // The box stays above windows that stay on top themselves.
    boite.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const int r = boite.exec();
    const auto bouton = static_cast<QMessageBox::StandardButton>(r);
    return boutons.testFlag(bouton) ? bouton : defaut;
}

QString QtDialogService::fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                                        const QString& filtre) {
    return choisirFichier(parent, titre, dossier, filtre, QFileDialog::AcceptOpen);
}

QString QtDialogService::fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                             const QString& filtre) {
    return choisirFichier(parent, titre, dossier, filtre, QFileDialog::AcceptSave);
}

ScriptedDialogService::ScriptedDialogService() { precedent_ = installerDialogs(this); }

ScriptedDialogService::~ScriptedDialogService() { installerDialogs(precedent_); }

QStringList ScriptedDialogService::messages() const {
    QStringList textes;
    for (const auto& a : appels) {
        if (a.genre == Appel::Message) textes << a.texte;
    }
    return textes;
}

QMessageBox::StandardButton ScriptedDialogService::message(QWidget*, QMessageBox::Icon icone,
                                                           const QString& titre, const QString& texte,
                                                           QMessageBox::StandardButtons,
                                                           QMessageBox::StandardButton defaut) {
    appels.push_back({Appel::Message, icone, titre, texte, {}});
    if (reponses.empty()) return defaut;
    const auto r = reponses.front();
    reponses.pop_front();
    return r;
}

QString ScriptedDialogService::fichierAOuvrir(QWidget*, const QString& titre, const QString& dossier,
                                              const QString& filtre) {
    appels.push_back({Appel::Ouvrir, QMessageBox::NoIcon, titre, dossier, filtre});
    if (fichiers.empty()) return {};
    const QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}

QString ScriptedDialogService::fichierAEnregistrer(QWidget*, const QString& titre, const QString& dossier,
                                                   const QString& filtre) {
    appels.push_back({Appel::Enregistrer, QMessageBox::NoIcon, titre, dossier, filtre});
    if (fichiers.empty()) return {};
    const QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}
