#include "dialog_service.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/analysis_files.h"
#include "stages/common/plan_in_use.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSpacerItem>
#include <QLineEdit>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>
#include <cerrno>

namespace {

DialogService* installe = nullptr;

// The corpus files of the analyses opened in the program.
std::vector<std::string>& corpusProteges() {
    static std::vector<std::string> corpus;
    return corpus;
}

// The message of a refused name, over the dialog that stays open: it
// names the file there, in its own spelling.
QString messageRefus(const QString& nom, const QString& raison) {
    const std::string chemin = fsx::resolve(QFile::encodeName(nom).toStdString());
    const QString existant = QFile::decodeName(chemin.c_str());
    // A name refused before its file is there: the output would put it in
    // the place of one a stage reads or writes.
    if (!fsx::exists(chemin))
        return QStringLiteral("Le fichier « %1 » ne peut pas être écrit dans ce dossier : %2.\nChoisissez un autre "
                              "nom.")
            .arg(QFileInfo(existant).fileName(), raison);
    return QStringLiteral("Le fichier « %1 » ne peut pas être remplacé : %2.\nChoisissez un autre nom.")
        .arg(QFileInfo(existant).fileName(), raison);
}

// Why no file can be written under `nom` now, the cause said as the user
// can mend it (another folder, a shorter name, room on the disk), over the
// dialog that stays open; empty when it can be tried.
QString messageEcritureImpossible(const QString& nom) {
    const int erreur = fsx::write_fault(QFile::encodeName(nom).toStdString());
    if (erreur == 0) return {};
    return QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2.\nChoisissez un autre nom.")
        .arg(QFileInfo(nom).fileName(), causeEcriture(nom, erreur));
}

// What a title bar takes beside its title: the icon and the buttons of the
// window manager, and its margins.
constexpr int kMargeDeTitre = 160;

// The question before `nom` replaces a file: the file so named, or one whose
// name differs from it only in case (which the programs' writers replace);
// empty when there is none.
QString questionRemplacement(const QString& nom) {
    const std::string exact = QFile::encodeName(nom).toStdString();
    const std::string existant = fsx::create_name(exact);
    if (QFileInfo(nom).exists() || QFileInfo(nom).isSymLink())
        return QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer ?").arg(QFileInfo(nom).fileName());
    if (existant != exact && fsx::exists(existant)) {
        // Named whole when a folder of the path differs in case too.
        const QString autre = QFile::decodeName(
            (fsx::parent(existant) == fsx::parent(exact) ? fsx::file_name(existant) : existant).c_str());
        return QStringLiteral(
                   "Le fichier « %1 » existe déjà ; le nom « %2 » ne s'en distingue "
                   "que par les majuscules et les minuscules.\n"
                   "Voulez-vous remplacer « %1 » ?")
            .arg(autre, QFileInfo(nom).fileName());
    }
    return {};
}

// A box of the save dialog, over it: it stays above the windows that stay
// on top themselves (a run's progress window), as the service's boxes do.
QMessageBox::StandardButton boiteDuDialogue(QWidget* dialogue, const QString& texte,
                                            QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) {
    QMessageBox boite(QMessageBox::Warning, dialogue->windowTitle(), texte, boutons, dialogue);
    boite.setDefaultButton(defaut);
    boite.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return static_cast<QMessageBox::StandardButton>(boite.exec());
}

// The save dialog. Its question about an existing file is its own: Qt's
// looks at the exact spelling only, while the programs' writers replace a
// file whose name differs only in case (platform/files.h). The name of an
// existing folder (of any case) typed under a filter opens the folder, as
// it does under "any file", instead of naming a file beside it.
class DialogueEnregistrement : public QFileDialog {
public:
    DialogueEnregistrement(QWidget* parent, const QString& titre, const QString& dossier,
                           const QString& filtre)
        : QFileDialog(parent, titre, dossier, filtre) {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setOption(DontConfirmOverwrite, true);
    }

    // The file to write: the existing spelling once its replacement is agreed.
    QString retenu;

    void accept() override {
        auto* saisie = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString tape = saisie ? saisie->text() : QString();
        if (tape.contains(QLatin1Char('"'))) {
            // The dialog takes text in double quotes as a list of names: it
            // would keep a part of the name typed, and write another file.
            boiteDuDialogue(this,
                            QStringLiteral("Le nom « %1 » contient un guillemet (\"), que cette boîte "
                                           "prend pour la limite d'un nom : elle ne peut pas enregistrer "
                                           "sous ce nom tel quel.\nChoisissez un nom sans guillemet.")
                                .arg(tape),
                            QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        if (!tape.isEmpty() && ouvrirDossier(directory().absoluteFilePath(tape))) return;
        const QStringList fichiers = selectedFiles();
        if (fichiers.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        if (ouvrirDossier(fichiers.constFirst())) return;
        // Refused as it will be written: a name given without extension
        // takes the filter's, whether the dialog has added it yet or not.
        // Whether to replace a file is asked of the name the dialog gives,
        // and of the name written once it has closed.
        const QString nom = fichiers.constFirst();
        if (const QString refus = refusSortie(nomAvecExtension(nom, defaultSuffix())); !refus.isEmpty()) {
            boiteDuDialogue(this, refus, QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        const QString question = questionRemplacement(nom);
        if (!question.isEmpty() &&
            boiteDuDialogue(this, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        retenu = QFile::decodeName(fsx::create_name(QFile::encodeName(nom).toStdString()).c_str());
        QFileDialog::accept();
    }

private:
    // Opens `chemin` when it names a folder, ignoring case as file names do.
    bool ouvrirDossier(const QString& chemin) {
        const QFileInfo dossier(
            QFile::decodeName(fsx::resolve(QFile::encodeName(chemin).toStdString()).c_str()));
        if (!dossier.isDir()) return false;
        setDirectory(dossier.absoluteFilePath());
        if (auto* saisie = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) saisie->clear();
        return true;
    }
};

// Qt's file list writes sizes and dates in the language of the system
// ("69 bytes", "15 Dec 2026" where it is not French), whatever the
// programs' own French: here they are written in the programs' locale.
class ColonnesEnFrancais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kTaille = 1, kDate = 3;  // columns of Qt's file system model
        auto* fichiers = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers || (index.column() != kTaille && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDate) return QLocale().toString(fichiers->lastModified(source), QLocale::ShortFormat);
        if (fichiers->isDir(source)) return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(fichiers->size(source));
    }
};

// A file dialog of Qt's own, large enough for its columns (name, size,
// kind, date) to show their heads and values whole. Qt's own widgets rather
// than a platform dialog: its default suffix is added before its question
// about an existing file, so that the question is about the name written.
QString choisirFichier(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtre,
                       bool enregistrer, const QString& filtreChoisi = QString(),
                       const QString& extensionLibre = QString(), QString* filtreRetenu = nullptr) {
    std::unique_ptr<QFileDialog> dialogue;
    DialogueEnregistrement* enregistrement = nullptr;
    if (enregistrer) {
        enregistrement = new DialogueEnregistrement(parent, titre, dossier, filtre);
        dialogue.reset(enregistrement);
    } else {
        dialogue = std::make_unique<QFileDialog>(parent, titre, dossier, filtre);
        dialogue->setAcceptMode(QFileDialog::AcceptOpen);
        dialogue->setFileMode(QFileDialog::ExistingFile);
    }
    QFileDialog& d = *dialogue;
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new ColonnesEnFrancais(&d));
    if (enregistrer) {
        if (!filtreChoisi.isEmpty()) d.selectNameFilter(filtreChoisi);
        // Only a name without any extension gets that of the chosen filter,
        // or the program's own under a filter that takes any name.
        const auto suffixe = [extensionLibre](const QString& choisi) {
            const QString e = extensionDuFiltre(choisi);
            return e.isEmpty() ? extensionLibre : e;
        };
        d.setDefaultSuffix(suffixe(d.selectedNameFilter()));
        QObject::connect(&d, &QFileDialog::filterSelected, &d,
                         [&d, suffixe](const QString& choisi) { d.setDefaultSuffix(suffixe(choisi)); });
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
    if (filtreRetenu) *filtreRetenu = d.selectedNameFilter();
    if (enregistrement && !enregistrement->retenu.isEmpty()) return enregistrement->retenu;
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

QString nomAvecExtension(const QString& choisi, const QString& extension) {
    if (choisi.isEmpty() || extension.isEmpty() || !QFileInfo(choisi).suffix().isEmpty()) return choisi;
    return choisi + QLatin1Char('.') + extension;
}

void protegerCorpus(const QString& chemin) {
    const std::string c = QFile::encodeName(chemin).toStdString();
    auto& corpus = corpusProteges();
    if (!chemin.isEmpty() && std::find(corpus.begin(), corpus.end(), c) == corpus.end()) corpus.push_back(c);
}

QString refusEcriture(const QString& chemin) {
    const auto refus = tvr::analysis_files::outputRefusal(QFile::encodeName(chemin).toStdString(), corpusProteges());
    return refus ? QString::fromStdString(*refus) : QString();
}

QString causeEcriture(const QString& nom, int erreur) {
    const QFileInfo fichier(nom);
    const QString dossier = QDir::toNativeSeparators(fichier.absolutePath());
    const QString raison = QString::fromUtf8(fsx::error_reason(erreur).c_str());
    switch (erreur) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("le dossier « %1 » est en lecture seule (%2)").arg(dossier, raison);
        case ENAMETOOLONG:
            return QStringLiteral("le nom est trop long pour le système de fichiers (%1 octets)")
                .arg(QFile::encodeName(fichier.fileName()).size());
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("le dossier « %1 » n'existe pas").arg(dossier);
        default:
            return raison;
    }
}

QString messageEcritureEchouee(const QString& nom, int erreur) {
    return QStringLiteral("Le fichier « %1 » n'a pas pu être écrit : %2.")
        .arg(QFileInfo(nom).fileName(), causeEcriture(nom, erreur));
}

bool ecrireSortie(QWidget* parent, const QString& titre, const QString& chemin, std::string_view octets) {
    int erreur = 0;
    if (fsx::replace_file(QFile::encodeName(chemin).toStdString(), octets, &erreur)) return true;
    dialogs().message(parent, QMessageBox::Critical, titre, messageEcritureEchouee(chemin, erreur),
                      QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

QString refusSortie(const QString& chemin) {
    // A plan that a run uses is refused as every writer of a plan refuses it.
    if (const auto refus = tvr::plan_in_use::refused(QFile::encodeName(chemin).toStdString(),
                                                     tvr::plan_in_use::Change::Replace))
        return QString::fromStdString(*refus);
    if (const QString refus = refusEcriture(chemin); !refus.isEmpty()) return messageRefus(chemin, refus);
    return messageEcritureImpossible(chemin);
}

QString confirmerFichierEcrit(QWidget* parent, const QString& choisi, const QString& ecrit) {
    if (ecrit.isEmpty()) return {};
    // A name the dialog accepted may still lead, once its extension is
    // added, to a file that no output may replace or that cannot be written.
    if (const QString refus = refusSortie(ecrit); !refus.isEmpty()) {
        dialogs().message(parent, QMessageBox::Warning, QStringLiteral("Enregistrement"), refus, QMessageBox::Ok,
                          QMessageBox::Ok);
        return {};
    }
    const QString existant = QFile::decodeName(fsx::create_name(QFile::encodeName(ecrit).toStdString()).c_str());
    // What the dialog asked about needs no second question.
    if (existant != choisi) {
        const QString question = questionRemplacement(ecrit);
        if (!question.isEmpty() &&
            dialogs().message(parent, QMessageBox::Question, QStringLiteral("Confirmation"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return {};
    }
    return existant;
}

QString fichierEcrit(QWidget* parent, const QString& choisi, const QString& extension) {
    return confirmerFichierEcrit(parent, choisi, nomAvecExtension(choisi, extension));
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

QString texteInsecable(QString texte) {
    // French puts a blank inside guillemets and before "?", "!", ":", ";":
    // the box must not break a line there, leaving a "»" or a "?" alone.
    static const QChar insecable(0x00A0);
    texte.replace(QStringLiteral("« "), QStringLiteral("«") + insecable);
    for (const char* signe : {" »", " ?", " !", " :", " ;"})
        texte.replace(QString::fromUtf8(signe), insecable + QString::fromUtf8(signe + 1));
    return texte;
}

QMessageBox::StandardButton QtDialogService::message(QWidget* parent, QMessageBox::Icon icone,
                                                     const QString& titre, const QString& texte,
                                                     QMessageBox::StandardButtons boutons,
                                                     QMessageBox::StandardButton defaut) {
    QMessageBox boite(icone, titre, texte, boutons, parent);
    boite.setDefaultButton(defaut);
    // A box as wide as its title needs on a title bar, beside the window
    // manager's buttons: a short text must not cut the title.
    if (auto* grille = qobject_cast<QGridLayout*>(boite.layout())) {
        QFont gras = QApplication::font();
        gras.setBold(true);
        const int large = QFontMetrics(gras).horizontalAdvance(titre) + kMargeDeTitre;
        grille->addItem(new QSpacerItem(large, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                        grille->rowCount(), 0, 1, grille->columnCount());
    }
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
                                             const QString& filtre, const QString& filtreChoisi,
                                             const QString& extensionLibre, QString* filtreRetenu) {
    return choisirFichier(parent, titre, dossier, filtre, true, filtreChoisi, extensionLibre, filtreRetenu);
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
    appels.push_back({Appel::Message, icone, titre, texte, {}, parent, {}, {}});
    if (reponses.empty()) return defaut;
    const auto r = reponses.front();
    reponses.pop_front();
    return r;
}

QString ScriptedDialogService::fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                                              const QString& filtre) {
    appels.push_back({Appel::Ouvrir, QMessageBox::NoIcon, titre, dossier, filtre, parent, {}, {}});
    if (fichiers.empty()) return {};
    const QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}

QString ScriptedDialogService::fichierAEnregistrer(QWidget* parent, const QString& titre,
                                                   const QString& dossier, const QString& filtre,
                                                   const QString& filtreChoisi, const QString& extensionLibre,
                                                   QString* filtreRetenu) {
    appels.push_back({Appel::Enregistrer, QMessageBox::NoIcon, titre, dossier, filtre, parent, filtreChoisi,
                      extensionLibre});
    const QString retenu = filtreChoisi.isEmpty() ? filtre.section(QStringLiteral(";;"), 0, 0) : filtreChoisi;
    while (!fichiers.empty()) {
        QString f = fichiers.front();
        fichiers.pop_front();
        // A caller that leaves the extension to the dialog gets the one the
        // real dialog adds to a name typed without one.
        if (!extensionLibre.isEmpty() && !QFileInfo(f).fileName().contains(QLatin1Char('.'))) {
            const QString e = extensionDuFiltre(retenu);
            f += QLatin1Char('.') + (e.isEmpty() ? extensionLibre : e);
        }
        // Refused as the real dialog refuses it, which stays open: by the
        // name written, with the extension of the filter when it has none.
        const QString e = extensionDuFiltre(retenu);
        if (const QString refus = refusSortie(nomAvecExtension(f, e.isEmpty() ? extensionLibre : e));
            !refus.isEmpty()) {
            appels.push_back({Appel::Message, QMessageBox::Warning, titre, refus, {}, parent, {}, {}});
            continue;
        }
        if (filtreRetenu) *filtreRetenu = retenu;
        return f;
    }
    return {};
}
