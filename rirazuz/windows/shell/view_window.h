// The base of every view window of the viewer: a window with the view tool
// bar at its top, which applies the history's entry rule when it is shown
// and its exit rule when it is closed. The main window creates the views
// through the makers registered in the session, closes them (they then only
// hide) and deletes them later when it makes a new one of the same kind.
//
// A view keeps the open treatment it was made for, so that a treatment
// opened meanwhile never pulls data from under it.
#pragma once

#include "session.h"
#include "view_tool_bar.h"

#include <QMainWindow>

#include <memory>

class TVue : public QMainWindow {
    Q_OBJECT

public:
    TVue(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);

    Session& session() const { return session_; }
    const DemandeVue& demande() const { return demande_; }
    // The treatment of the view; null when none was open.
    const std::shared_ptr<const TraitementOuvert>& traitement() const { return traitement_; }
    BarreVue* barre() const { return ToolBar1; }

protected:
    // The view's own work on its show, after the entry rule (its files are
    // read there).
    virtual void FormShow() {}
    // The view's own clean-up on its close, before the exit rule.
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Session& session_;
    DemandeVue demande_;
    std::shared_ptr<const TraitementOuvert> traitement_;
    BarreVue* ToolBar1 = nullptr;
};
