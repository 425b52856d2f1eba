// The handlers of the main window that show the windows of the run, of the
// viewers and of the parameter forms. They stand here, apart from main_window.cpp,
// beside the windows they show.

#include "main_window.h"

#include "corpus_check_offer.h"
#include "category_keys_form.h"
#include "expert_form.h"
#include "simple_form.h"
#include "cross_sort_form.h"
#include "run_confirmation.h"
#include "program_starts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

void montrer(QWidget* w) {
    w->show();
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(ecran->availableGeometry().center());
        w->move(r.topLeft());
    }
    w->raise();
    w->activateWindow();
}

}  // namespace

void Tform1::MontrerForm3() {
    montrer(Form3);
    Form3->FormActivate();
}

void Tform1::MontrerForm8() {
    montrer(Form8);
    Form8->FormActivate();
}

void Tform1::CacherForm34() {
    if (Form34) Form34->hide();
}

void Tform1::AnalyserleCorpus1Click() { MontrerForm8(); }

void Tform1::Button1Click() { MontrerForm8(); }

void Tform1::AnalyseTricrois1Click() { MontrerTriCroise(false); }

void Tform1::Paramtrage1Click() {
    Form5->show();
    Form5->raise();
    Form5->activateWindow();
}

void Tform1::Simplifi1Click() { Paramtrage1Click(); }

void Tform1::expert1Click() {
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}

void Tform1::ModifclesClick() { MontrerForm34(); }

void Tform1::LancerRedigel1Click() {
    // With a plan open (its background shown) the editor opens the corpus.
    if (!Image3->isHidden()) {
        RedigelStart(runner::RedigelStartCorpus(DossierBase, PlanAnalyse.CheminCorpus));
    } else {
        RedigelStart(runner::RedigelStartEmpty(DossierBase));
    }
}

void Tform1::RapportRsum1Click() {
    RedigelStart(runner::RedigelStartSummary(DossierBase, PlanAnalyse.CheminPlan, PlanAnalyse.C12));
}

void Tform1::RirazuzationdesRsultats1Click() { RirazuzStart(); }
