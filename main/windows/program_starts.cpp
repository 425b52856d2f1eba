// The starts of the viewer and of the editor from the main program.

#include "program_starts.h"

#include "main/runner/stage_runner.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

namespace {

// The program folder, where every start command runs.
void dossierProgrammesCourant(const runner::Command& commande) {
    QDir::setCurrent(QString::fromStdString(commande.workingFolder));
}

}  // namespace

void RirazuzStart(const std::string& dossierBase, const std::string& init) {
    const runner::Command commande = runner::RirazuzStart(dossierBase, init);
    dossierProgrammesCourant(commande);
    runner::startDetached(commande);
}

void RedigelStart(const runner::Command& commande) {
    dossierProgrammesCourant(commande);
    runner::startDetached(commande);
}

void RedigelStartEtAttendre(const runner::Command& commande) {
    dossierProgrammesCourant(commande);
    QProcess* editeur = runner::startAttached(commande, nullptr);
    QEventLoop attente;
    QObject::connect(editeur, &QProcess::finished, &attente, &QEventLoop::quit);
    if (editeur->waitForStarted() && editeur->state() != QProcess::NotRunning) {
        attente.exec(QEventLoop::ExcludeUserInputEvents);
    }
    delete editeur;
}
