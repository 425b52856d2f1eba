/*
 * Creates the program's windows into global pointers and later frees them. The main window comes
 * first because Form4 and Form5 are built on its PlanAnalyse and their callbacks go through form1.
 * Destruction runs in exact reverse, so the plan outlives both forms.
 */
#include "fenetres.h"

#include "about_box.h"
#include "main_window.h"
#include "corpus_info_dialog.h"
#include "plan_list_window.h"
#include "cross_sort_help.h"
#include "corpus_check_offer.h"
#include "category_keys_form.h"
#include "expert_form.h"
#include "simple_form.h"
#include "cross_sort_form.h"
#include "new_plan_dialog.h"
#include "run_confirmation.h"
#include "progress_window.h"

namespace {

// Secondary windows do not keep the program alive: it ends with its main
// window.
template <typename W>
W* secondaire(W* w) {
    w->setAttribute(Qt::WA_QuitOnClose, false);
    return w;
}

}  // namespace

void CreerFenetres() {
    // The resources live in a static library: register them explicitly.
    Q_INIT_RESOURCE(tavelor);
    form1 = new Tform1;
    Form3 = secondaire(new TForm3);
    Form7 = secondaire(new TForm7);
    Form6 = secondaire(new TForm6);
    Form8 = secondaire(new TForm8);
    Form9 = secondaire(new TForm9);
    Form34 = secondaire(new TForm34);
    Form11 = secondaire(new TForm11);
    Form12 = secondaire(new TForm12);
    Form14 = secondaire(new TForm14);
    F2 = secondaire(new TF2);
    Form4 = secondaire(new TForm4(form1->PlanAnalyse));
    // Captures nothing: form1 is read when the callback runs, so it must still exist then.
    Form4->MontrerConfirmation = [] { form1->MontrerForm8(); };
    Form4->MontrerAideTriCroise = [] {
        // show() does nothing for a window already visible, so raise() is what brings it forward.
        Form14->show();
        Form14->raise();
    };
    Form5 = secondaire(new TForm5(form1->PlanAnalyse));
    Form5->MontrerConfirmation = [] { form1->MontrerForm8(); };
}

// Each pointer is nulled after its delete, so a second call deletes only null pointers, which is
// harmless.
void DetruireFenetres() {
    delete Form5;
    Form5 = nullptr;
    delete Form4;
    Form4 = nullptr;
    delete F2;
    F2 = nullptr;
    delete Form14;
    Form14 = nullptr;
    delete Form12;
    Form12 = nullptr;
    delete Form11;
    Form11 = nullptr;
    delete Form34;
    Form34 = nullptr;
    delete Form9;
    Form9 = nullptr;
    delete Form8;
    Form8 = nullptr;
    delete Form6;
    Form6 = nullptr;
    delete Form7;
    Form7 = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete form1;
    form1 = nullptr;
}
