#include "dialog_service.h"

#include <QFileDialog>

namespace {

DialogService* installe = nullptr;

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
    return QFileDialog::getOpenFileName(parent, titre, dossier, filtre);
}

QString QtDialogService::fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                             const QString& filtre) {
    return QFileDialog::getSaveFileName(parent, titre, dossier, filtre);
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
