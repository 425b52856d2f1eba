#include "program_starts.h"

#include "main_window.h"
#include "stage_runner.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

namespace {

void dossierProgrammesCourant() { QDir::setCurrent(QString::fromStdString(form1->DossierProgrammes())); }

}  // namespace

void RirazuzStart() {
    dossierProgrammesCourant();
    runner::startDetached(runner::RirazuzStart(form1->DossierBase));
}

void RedigelStart(const runner::Command& commande) {
    dossierProgrammesCourant();
    runner::startDetached(commande);
}

void RedigelStartEtAttendre(const runner::Command& commande) {
    dossierProgrammesCourant();
    QProcess* editeur = runner::startAttached(commande, nullptr);
    QEventLoop attente;
    QObject::connect(editeur, &QProcess::finished, &attente, &QEventLoop::quit);
    if (editeur->waitForStarted() && editeur->state() != QProcess::NotRunning) {
        attente.exec(QEventLoop::ExcludeUserInputEvents);
    }
    delete editeur;
}
