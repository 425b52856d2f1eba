// The session of the viewer: the state that its windows share.
//
// The program creates one session and gives it to the main window, which
// gives it to every window it creates. It holds the start folder, the view
// size, the view history, the open treatment (which owns its class records
// and its in-memory corpus), the states of the main window's view commands,
// and the makers of the views. A view asks the main window for a command
// (open another view, bring the synthesis page to the front, start the
// editor) through `commander`; only the main window opens views.
#pragma once

#include "rirazuz/core/init_file.h"
#include "rirazuz/core/redigel_commands.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/core/view_history.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class TExp;
class TForm6;
class TImpdic;
class TVue;
class Session;

// What a view opening gives the new view.
struct DemandeVue {
    rirazuz::Commande vue = rirazuz::Commande::CDH;
    int ongletInitial = 0;  // the tab shown first (class number - 1, or a list's own index)
    int modeAffichage = 0;  // the CDH window: 3 both classifications, 1 the first
};

// Makes a view window; the main window owns it from then on.
using FabriqueVue = std::function<TVue*(Session&, const DemandeVue&)>;

class Session : public QObject {
    Q_OBJECT

public:
    explicit Session(std::string dossierDemarrage, QObject* parent = nullptr);

    // The folder current when the viewer started (the program folder), no
    // trailing "/": "init.txt" and the editor are found there.
    const std::string dossierDemarrage;
    // The bytes of "init.txt" that the window of the main program which
    // started the viewer (or handed it its latest start) gave it: that
    // window's analysis, whatever another window wrote into the file
    // since. None: the file of the start folder is read.
    std::optional<std::string> initDemarrage;
    // "init.txt" of this start: those bytes, else the file.
    std::optional<rirazuz::InitTxt> lireInit() const;
    // The size of every view window; the main window takes it too once a
    // list has been shown.
    const int largeurVues = 800;
    const int hauteurVues = 636;

    rirazuz::HistoriqueVues historique;

    // The open treatment; null until one is opened. A view keeps the one it
    // was made for.
    std::shared_ptr<const TraitementOuvert> traitement;

    // The views that the open treatment's files allow, and whether a
    // treatment is open (the report and the editor's starts need one).
    rirazuz::EtatVues etatVues;
    bool ouvert = false;

    // The main window's caption (views put it into their own).
    QString legende;

    // The state of the main window's button or menu item of a command.
    bool actif(rirazuz::Commande c) const;

    // The makers of the view windows, by their command. A command without a
    // maker opens nothing.
    std::map<rirazuz::Commande, FabriqueVue> fabriques;

    // The progress window of the long readings and searches (made once by
    // the main window).
    QPointer<TForm6> progression;
    // The print and export dialogs that the table views share (made once by
    // the main window).
    QPointer<TImpdic> impdic;
    QPointer<TExp> exp;

    // Starts another program without waiting; tests replace it to record
    // the starts. True when the program started.
    std::function<bool(const rirazuz::CommandeProgramme&)> demarrer;

    // A view's request: runs the main window's command.
    void commander(rirazuz::Commande c) { emit commandeDemandee(c); }
    // A view found the open treatment's files written again by a run: the
    // main window opens it again, and says so over `fenetre`, the window
    // where the command was given (the main window when none).
    void signalerResultatsModifies(QWidget* fenetre = nullptr) { emit resultatsModifies(fenetre); }

signals:
    void commandeDemandee(rirazuz::Commande c);
    void resultatsModifies(QWidget* fenetre);
};
