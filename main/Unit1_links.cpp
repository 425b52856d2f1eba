// The handlers of the main window that show the windows of the run, of the
// viewers and of the parameter forms. They stand here, apart from Unit1.cpp,
// so that each of those windows replaces its own placeholder body when it
// comes: until then a handler does nothing, except the corpus check offer,
// which gives the window its open-plan look as both of its buttons do.

#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"

void Tform1::MontrerForm3() {
    EcranPlanOuvert(true);
    MontrerForm8();
}

void Tform1::MontrerForm8() {}

void Tform1::CacherForm34() {}

void Tform1::AnalyserleCorpus1Click() { MontrerForm8(); }

void Tform1::Button1Click() { MontrerForm8(); }

void Tform1::AnalyseTricrois1Click() {}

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

void Tform1::ModifclesClick() {}

void Tform1::LancerRedigel1Click() {}

void Tform1::RapportRsum1Click() {}

void Tform1::RirazuzationdesRsultats1Click() {}
