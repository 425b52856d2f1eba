#include "fenetres.h"

#include "U2.h"
#include "Unit1.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit7.h"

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
    Form7 = secondaire(new TForm7);
    Form11 = secondaire(new TForm11);
    Form12 = secondaire(new TForm12);
    F2 = secondaire(new TF2);
    Form4 = secondaire(new TForm4(form1->PlanAnalyse));
    Form4->MontrerConfirmation = [] { form1->MontrerForm8(); };
    Form5 = secondaire(new TForm5(form1->PlanAnalyse));
    Form5->MontrerConfirmation = [] { form1->MontrerForm8(); };
}

void DetruireFenetres() {
    delete Form5;
    Form5 = nullptr;
    delete Form4;
    Form4 = nullptr;
    delete F2;
    F2 = nullptr;
    delete Form12;
    Form12 = nullptr;
    delete Form11;
    Form11 = nullptr;
    delete Form7;
    Form7 = nullptr;
    delete form1;
    form1 = nullptr;
}
