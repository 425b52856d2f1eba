#include "dialog_service.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace {

DialogService* installe = nullptr;

// A file dialog of Qt's own, large enough for its columns (name, size,
// kind, date) to show their heads and values whole. Qt's own widgets rather
// than a platform dialog: its default suffix is added before its question
// about an existing file, so that the question is about the name written.
QString choisirFichier(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtre,
                       bool enregistrer, const QString& filtreChoisi = QString()) {
    QFileDialog d(parent, titre, dossier, filtre);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(enregistrer ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (enregistrer) {
        if (!filtreChoisi.isEmpty()) d.selectNameFilter(filtreChoisi);
        // Only a name without any extension gets that of the chosen filter.
        d.setDefaultSuffix(extensionDuFiltre(d.selectedNameFilter()));
        QObject::connect(&d, &QFileDialog::filterSelected, &d,
                         [&d](const QString& choisi) { d.setDefaultSuffix(extensionDuFiltre(choisi)); });
    }
    d.resize(std::max(d.width(), 820), std::max(d.height(), 480));
    // The columns of the list fit their values once the folder is read;
    // the side bar holds the names of its places.
    if (auto* liste = d.findChild<QTreeView*>(QStringLiteral("treeView")))
        if (auto* modele = d.findChild<QFileSystemModel*>())
            QObject::connect(modele, &QFileSystemModel::directoryLoaded, liste, [liste] {
                for (int c = 1; c < liste->header()->count(); ++c) liste->resizeColumnToContents(c);
            });
    if (auto* separation = d.findChild<QSplitter*>(QStringLiteral("splitter")))
        separation->setSizes({170, std::max(d.width() - 170, 100)});
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

}  // namespace

QString extensionDuFiltre(const QString& filtre) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filtre);
    const QStringList motifs = (m.hasMatch() ? m.captured(1) : filtre).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (motifs.isEmpty()) return {};
    const QString& premier = motifs.constFirst();
    // "*", "*.*" and patterns such as "rapport" or "*.t?t" give no extension.
    if (!premier.startsWith(QLatin1String("*.")) || premier.size() < 3) return {};
    const QString extension = premier.mid(2);
    if (extension.contains(QRegularExpression(QStringLiteral("[*?\\[.]")))) return {};
    return extension;
}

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
    return choisirFichier(parent, titre, dossier, filtre, false);
}

QString QtDialogService::fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                             const QString& filtre, const QString& filtreChoisi) {
    return choisirFichier(parent, titre, dossier, filtre, true, filtreChoisi);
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

QMessageBox::StandardButton ScriptedDialogService::message(QWidget* parent, QMessageBox::Icon icone,
                                                           const QString& titre, const QString& texte,
                                                           QMessageBox::StandardButtons,
                                                           QMessageBox::StandardButton defaut) {
    appels.push_back({Appel::Message, icone, titre, texte, {}, parent, {}});
    if (reponses.empty()) return defaut;
    const auto r = reponses.front();
    reponses.pop_front();
    return r;
}

QString ScriptedDialogService::fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                                              const QString& filtre) {
    appels.push_back({Appel::Ouvrir, QMessageBox::NoIcon, titre, dossier, filtre, parent, {}});
    if (fichiers.empty()) return {};
    const QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}

QString ScriptedDialogService::fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                                   const QString& filtre, const QString& filtreChoisi) {
    appels.push_back({Appel::Enregistrer, QMessageBox::NoIcon, titre, dossier, filtre, parent, filtreChoisi});
    if (fichiers.empty()) return {};
    const QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}
