// The viewer in a test: a program folder holding "init.txt" that names a
// copy of the fixture's corpus folder, a session whose program starts are
// recorded, scripted message boxes, the main window shown as the program
// shows it.
#pragma once

#include "rirazuz/windows/charts/charts_window.h"
#include "rirazuz/windows/class_views/class_views.h"
#include "rirazuz/windows/trees/cah_window.h"
#include "rirazuz/windows/trees/cdh_window.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/dictionaries/concordance_pane.h"
#include "rirazuz/windows/dictionaries/full_form_dictionary.h"
#include "rirazuz/windows/dictionaries/styled_text.h"
#include "rirazuz/windows/factor_map/factor_map_view.h"
#include "rirazuz/windows/shell/main_window.h"
#include "rirazuz/windows/shell/pending_view.h"
#include "rirazuz/windows/dictionaries/reduced_form_dictionary.h"
#include "rirazuz/windows/shell/session.h"
#include "rirazuz/windows/shell/treatment_list_window.h"
#include "tests/support/viewer_results.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QProgressBar>
#include <QStringList>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The captions of the progress window, recorded each time it comes up or
// takes a new caption while it is up: the steps of work it shows, seen from
// outside.
class LegendesProgression : public QObject {
public:
    explicit LegendesProgression(QWidget* fenetre) : fenetre_(fenetre) { fenetre_->installEventFilter(this); }
    QStringList legendes;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (objet == fenetre_ &&
            (e->type() == QEvent::Show || (e->type() == QEvent::WindowTitleChange && fenetre_->isVisible())))
            legendes << fenetre_->windowTitle();
        return false;
    }

private:
    QWidget* fenetre_;
};

// The paintings of the progress window's bar and "Annuler" button, each
// with the caption of the window, the bar's position at that moment and
// whether the window system had exposed the window since it was last
// shown: a step whose window was drawn whole before its work started has
// both painted on screen under its caption with the bar at 0; one drawn as
// it ended, the bar painted full. A painting before the window system has
// put the window on screen again is lost: the window shows what lies
// behind it.
class PeinturesProgression : public QObject {
public:
    explicit PeinturesProgression(QWidget* fenetre) : fenetre_(fenetre) {
        barre_ = fenetre->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        bouton_ = fenetre->findChild<QWidget*>(QStringLiteral("Button1"));
        barre_->installEventFilter(this);
        bouton_->installEventFilter(this);
        fenetre_->installEventFilter(this);
        suivreFenetreSysteme();
    }
    struct Peinture {
        QString legende;
        bool barre;  // the bar, else the button
        int position;
        int maximum;
        bool exposee;  // on screen: exposed by the window system since shown
    };
    std::vector<Peinture> peintures;

    // Bar and button painted on screen under that caption before its work,
    // the bar at 0.
    bool dessineeAvant(const QString& legende) const { return peinte(legende, true, false) && peinte(legende, false, false); }
    // The bar painted full under that caption.
    bool dessineeApres(const QString& legende) const { return peinte(legende, true, true); }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (objet == fenetre_ && e->type() == QEvent::Show) {
            // Whatever the window system said before this showing is stale.
            exposee_ = false;
            suivreFenetreSysteme();
        } else if (objet == fenetreSysteme_ && e->type() == QEvent::Expose) {
            exposee_ = fenetreSysteme_->isExposed();
        } else if ((objet == barre_ || objet == bouton_) && e->type() == QEvent::Paint) {
            peintures.push_back({fenetre_->windowTitle(), objet == barre_, barre_->value(), barre_->maximum(), exposee_});
        }
        return false;
    }

private:
    void suivreFenetreSysteme() {
        if (fenetreSysteme_ || !fenetre_->windowHandle()) return;
        fenetreSysteme_ = fenetre_->windowHandle();
        fenetreSysteme_->installEventFilter(this);
    }
    bool peinte(const QString& legende, bool barre, bool pleine) const {
        for (const Peinture& p : peintures)
            if (p.legende == legende && p.barre == barre && (pleine ? p.position == p.maximum : p.position == 0) &&
                (pleine || p.exposee))
                return true;
        return false;
    }
    QWidget* fenetre_;
    QProgressBar* barre_ = nullptr;
    QWidget* bouton_ = nullptr;
    QWindow* fenetreSysteme_ = nullptr;
    bool exposee_ = false;
};

// The colour of the text at a position of a concordance pane.
inline QColor couleurA(ConcordancePane* pane, int position) {
    QColor c;
    pane->text().forEachRun(static_cast<std::size_t>(position), static_cast<std::size_t>(position) + 1,
                            [&c](std::string_view, const rirazuz::Segment& s) { c = couleurConcordance(s.couleur); });
    return c;
}

class Visionneuse : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        prog = tmp.path("base/Tvr/Prog");
        std::filesystem::create_directories(prog);
        corpus = rirazuz::resultats::copierCorpus(tmp, "Analyses Tavelor/corpus");
    }
    void TearDown() override {
        fenetre.reset();
        session.reset();
        QApplication::processEvents();
    }

    // The corpus folder as one analysed before the seals existed: its
    // result files are read as they are, by the viewer's own checks.
    void sansSceaux() const { rirazuz::resultats::sansSceaux(corpus); }

    // The seals of a run that wrote the files of treatment `vers` as they
    // are now, copies of those of treatment `depuis`: each line of a file
    // "….vers" of "Tvr_sceaux" takes the size and hash of its "….depuis".
    void scellerCommeRelance(const std::string& depuis, const std::string& vers) const;
    // The seal of the file `nom` of the corpus folder ("&&_0/C3_AFC.111")
    // made again from its bytes, as the run that writes it records it.
    void resceller(const std::string& nom) const;

    // "init.txt" as the main program writes it after a run.
    void init(const std::string& identifiant, const std::string& code) {
        std::ofstream(prog + "/Init.txt", std::ios::binary) << corpus << "\r\n"
                                                            << identifiant << "\r\n"
                                                            << code << "\r\n"
                                                            << "corpus.txt\r\n"
                                                            << prog << "/essai.pl\r\n";
    }

    // The viewer started from the program folder; `attendre` false leaves
    // the posted events for an event loop the test runs itself.
    void demarrer(bool attendre = true) {
        session = std::make_unique<Session>(prog);
        enregistrerVuesEnAttente(*session);
        enregistrerVueGraphiques(*session);
        enregistrerVuesClasses(*session);
        enregistrerVueCDH(*session);
        enregistrerVueCAH(*session);
        enregistrerVueFormesCompletes(*session);
        enregistrerVueFormesReduites(*session);
        enregistrerVueAfc(*session);
        session->demarrer = [this](const rirazuz::CommandeProgramme& c) {
            demarrages.push_back(c);
            return true;
        };
        fenetre = std::make_unique<TForm1>(*session);
        fenetre->show();
        if (attendre) QApplication::processEvents();
    }

    TForm10* liste() const { return fenetre->listeTraitements(); }
    // The texts of a column of the list's grid.
    std::vector<std::string> colonne(int c) const;
    // Opens the treatment of the list's current row.
    void ouvrir() {
        liste()->Button1Click();
        QApplication::processEvents();
    }
    // The treatment "121" of the results written in "init.txt", the viewer
    // started and that treatment opened.
    void openTreatment121() {
        init("121", "d");
        demarrer();
        ouvrir();
    }
    bool actif(const char* action) const { return findControl<QAction>(fenetre.get(), action)->isEnabled(); }
    bool visible(const char* action) const {
        return findControl<QAction>(fenetre.get(), action)->isVisible();
    }

    tvr::testing::TempFolder tmp;
    ScriptedDialogService dialogues;
    std::string prog;
    std::string corpus;
    std::unique_ptr<Session> session;
    std::unique_ptr<TForm1> fenetre;
    std::vector<rirazuz::CommandeProgramme> demarrages;
};
