// The base of every view window of the viewer: a window with the view tool
// bar at its top, which applies the history's entry rule when it is shown
// and its exit rule when it is closed. The main window creates the views
// through the makers registered in the session, closes them (they then only
// hide) and deletes them later when it makes a new one of the same kind.
//
// A view keeps the open treatment it was made for, so that a treatment
// opened meanwhile never pulls data from under it; before each command it
// checks that a run has not written that treatment's files again since it
// opened, so that it never reads the new run's files under the former run's
// classes.
#pragma once

#include "session.h"
#include "view_tool_bar.h"

#include <QMainWindow>

#include <memory>
#include <string>

class TVue : public QMainWindow {
    Q_OBJECT

public:
    TVue(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);

    Session& session() const { return session_; }
    const DemandeVue& demande() const { return demande_; }
    // The treatment of the view; null when none was open.
    const std::shared_ptr<const TraitementOuvert>& traitement() const { return traitement_; }
    BarreVue* barre() const { return ToolBar1; }

    // Whether the treatment's files are still those the view was opened on.
    // When a run has written them again, says so and leaves the command
    // undone: the main window opens the treatment again (which closes the
    // views) when it is the open one; else the view closes.
    // `demandeur`: the widget the command was given in (the box then stands
    // over its window; over the view when null).
    bool resultatsAJour(QWidget* demandeur = nullptr);

protected:
    // The view's own work on its show, after the entry rule (its files are
    // read there).
    virtual void FormShow() {}
    // The view's own clean-up on its close, before the exit rule.
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Every click, key or shortcut given to the view or to its menus and
    // dialogs is checked first (see resultatsAJour).
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    Session& session_;
    DemandeVue demande_;
    std::shared_ptr<const TraitementOuvert> traitement_;
    // The state of the treatment's files when the view was made.
    rirazuz::EmpreinteTraitement empreinte_;
    BarreVue* ToolBar1 = nullptr;
    // What the view says of an interrupted run of its files, when no run
    // goes on.
    std::string avisInterruption_;
    // A run of the corpus went on at the last look; once it has ended, a
    // view whose files it changed says so until its next command.
    bool analyseEnCours_ = false;
    bool changeeParAnalyse_ = false;
    // Says, in the status bar, that a run of the corpus goes on, that one
    // has changed the view's files, or how the last one was interrupted;
    // nothing when none.
    void montrerAvis();
};

// The check of the view that `objet` belongs to (a control, a menu item, a
// dialog of the view); true for what belongs to no view.
bool resultatsAJour(QObject* objet);
