#include "fenetres.h"

#include "U2.h"
#include "Unit1.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit14.h"
#include "Unit3.h"
#include "Unit34.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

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
    Form4->MontrerConfirmation = [] { form1->MontrerForm8(); };
    Form4->MontrerAideTriCroise = [] {
        Form14->show();
        Form14->raise();
    };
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
