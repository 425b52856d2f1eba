// Message boxes and file dialogs of the windowed programs go through one
// service, so that tests answer them instead of a person. The programs use
// the service installed process-wide; a test installs a scripted one.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

class QWidget;

class DialogService {
public:
    virtual ~DialogService() = default;

    // A message box; returns the button pressed (`defaut` when it is closed
    // some other way).
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone,
                                                const QString& titre, const QString& texte,
                                                QMessageBox::StandardButtons boutons,
                                                QMessageBox::StandardButton defaut) = 0;

    // File dialogs; an empty text when the user cancels. `filtre` is in Qt's
    // form ("Fichiers Textes (*.txt)"). The save dialog opens on the filter
    // `filtreChoisi` (its first one when empty) and gives a name typed
    // without extension the one of the filter then chosen ("dico10" becomes
    // "dico10.txt"), or `extensionLibre` under a filter that takes any name;
    // the name of an existing folder opens it. It asks before replacing the
    // file so named, or a file whose name differs from it only in case (which
    // the programs' writers would replace: see platform/files.h), and then
    // gives back the existing file's spelling. `filtreRetenu`, when given,
    // receives the filter under which the name was accepted.
    virtual QString fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                                   const QString& filtre) = 0;
    virtual QString fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                        const QString& filtre, const QString& filtreChoisi = QString(),
                                        const QString& extensionLibre = QString(),
                                        QString* filtreRetenu = nullptr) = 0;

    // Shortcuts.
    // A plain message with an OK button.
    void information(QWidget* parent, const QString& titre, const QString& texte);
    // A question with OK and Cancel; true on OK.
    bool okAnnuler(QWidget* parent, const QString& titre, const QString& texte);
};

// The service that the windows use: real dialogs unless one was installed.
DialogService& dialogs();
// Installs a service (the caller keeps it alive) and returns the one it
// replaces; nullptr stands for the real dialogs.
DialogService* installerDialogs(DialogService* service);

// The extension that a save dialog gives a name typed without one under
// `filtre`: that of its first pattern ("Fichier texte (*.txt *.lst)":
// "txt"), none when the filter takes any name.
QString extensionDuFiltre(const QString& filtre);

// The name that a program writes for a name chosen in a dialog: `choisi`
// with `extension` added when its file name ends without one ("x" and "x."
// give "x.txt" and "x..txt"), else `choisi` itself.
QString nomAvecExtension(const QString& choisi, const QString& extension);

// The one place where a name chosen in a dialog becomes the file written.
// The dialog asked about `choisi` itself; when the file that `ecrit` names
// is another, existing one (an extension added, or the spelling of a file of
// another case, which the writers replace: platform/files.h), the question
// about replacing it is asked here. The existing spelling of the file to
// write, or an empty text when the user answers "Non".
QString confirmerFichierEcrit(QWidget* parent, const QString& choisi, const QString& ecrit);
// The same for the name with its extension (nomAvecExtension).
QString fichierEcrit(QWidget* parent, const QString& choisi, const QString& extension);

// No output of the programs may replace a file that an analysis reads or
// wrote, or one that is no file (a named pipe): the save dialog refuses
// such a name with its reason and stays open for another. `protegerCorpus`
// adds the corpus file of an analysis that the program opens to those.
void protegerCorpus(const QString& chemin);
// The refusal of `chemin` as the file an output writes; empty when it may.
QString refusEcriture(const QString& chemin);
// What the dialog says, and stays open on, when no output may be written
// under `chemin`: the file is one that no output may replace (refusEcriture),
// or it cannot be written now, with the cause (a read-only folder, a name
// too long, a full disk); empty when it may be written. The refusal comes
// before any question about replacing the file.
QString refusSortie(const QString& chemin);

// Why writing `nom` failed, or would fail, with the system's error
// `erreur`, said as the user can mend it: "le dossier « … » est en lecture
// seule (…)", "le nom est trop long …", "le dossier « … » n'existe pas", or
// the system's words ("plus de place sur le disque"). The save dialog gives
// it for a name it refuses; an output whose write fails once the dialog has
// closed (the folder removed or made read-only, the disk full meanwhile)
// gives the same.
QString causeEcriture(const QString& nom, int erreur);
// "Le fichier « … » n'a pas pu être écrit : " and that cause.
QString messageEcritureEchouee(const QString& nom, int erreur);
// Writes `octets` as the output `chemin`, whole or not at all
// (fsx::replace_file: a failure leaves the file as it was); a failure is
// said in an error box captioned `titre` over `parent`, with its cause.
// True when written.
bool ecrireSortie(QWidget* parent, const QString& titre, const QString& chemin, std::string_view octets);

// `texte` with the blanks that French puts inside guillemets and before
// "?", "!", ":" and ";" made no-break spaces, so that a message box does not
// break a line there, leaving a "»" or a "?" alone on the next one.
QString texteInsecable(QString texte);

// The real dialogs (QMessageBox, and Qt's own QFileDialog, whose overwrite
// question comes after the extension is added).
class QtDialogService : public DialogService {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                        const QString& texte, QMessageBox::StandardButtons boutons,
                                        QMessageBox::StandardButton defaut) override;
    QString fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                           const QString& filtre) override;
    QString fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                const QString& filtre, const QString& filtreChoisi = QString(),
                                const QString& extensionLibre = QString(),
                                QString* filtreRetenu = nullptr) override;
};

// A service for tests: records every dialog and answers from queues. A
// message with no scripted answer gets its default button; a file dialog
// with no scripted answer is cancelled. A save dialog refuses a path as
// the real one does (refusSortie, recorded as a message) and takes the
// next scripted one; it gives back the scripted path as it is, accepted
// under the filter it opened on; for a
// caller that gives an extension for names typed under "any file", a path
// without extension gets one as in the real dialog.
class ScriptedDialogService : public DialogService {
public:
    struct Appel {
        enum Genre { Message, Ouvrir, Enregistrer } genre = Message;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QString titre;
        QString texte;  // the message, or the dossier of a file dialog
        QString filtre;
        QWidget* parent = nullptr;  // the window the dialog opens over
        QString filtreChoisi;       // the filter a save dialog opens on
        QString extensionLibre;     // a save dialog's extension under "any file"
    };

    // Scripted installs itself on construction and uninstalls on destruction.
    ScriptedDialogService();
    ~ScriptedDialogService() override;

    void repondre(QMessageBox::StandardButton bouton) { reponses.push_back(bouton); }
    void choisirFichier(const QString& chemin) { fichiers.push_back(chemin); }

    // The texts of the messages shown, in order.
    QStringList messages() const;
    void effacer() { appels.clear(); }

    std::vector<Appel> appels;
    std::deque<QMessageBox::StandardButton> reponses;
    std::deque<QString> fichiers;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                        const QString& texte, QMessageBox::StandardButtons boutons,
                                        QMessageBox::StandardButton defaut) override;
    QString fichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier,
                           const QString& filtre) override;
    QString fichierAEnregistrer(QWidget* parent, const QString& titre, const QString& dossier,
                                const QString& filtre, const QString& filtreChoisi = QString(),
                                const QString& extensionLibre = QString(),
                                QString* filtreRetenu = nullptr) override;

private:
    DialogService* precedent_ = nullptr;
};
