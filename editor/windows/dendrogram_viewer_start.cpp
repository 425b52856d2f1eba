/*
 * Runs the core's start of the viewer under a wait cursor and turns the state it returns into a
 * boolean and, on failure, one French warning. The two states without a message return from inside
 * the switch; the other three only fill the text, which the single dialog after the switch shows
 * before false is returned.
 */
#include "dendrogram_viewer_start.h"

#include "editor/core/dendrogram_viewer.h"
#include "widgets/dialog_service.h"
#include "messages.h"

#include <QCoreApplication>
#include <QGuiApplication>

bool VisualiserLesDendrogrammes(QWidget* parent, const std::string& cheminRapport,
                                const std::string& dossierProgrammes) {
    // The same resolved folder goes to the core and into the message for a missing program, so the
    // user reads the place the core was given.
    const std::string dossier = dossierProgrammes.empty()
                                    ? QCoreApplication::applicationDirPath().toStdString()
                                    : dossierProgrammes;
    // The editor waits for the program, as it waits for nothing else.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const redigel::DemarrageRamivue r = redigel::VisualiserDendrogrammes(cheminRapport, dossier);
    // Put back before the dialog below can open, which would otherwise wait for the user under the
    // wait cursor.
    QGuiApplication::restoreOverrideCursor();

    QString texte;
    switch (r.etat) {
        case redigel::DemarrageRamivue::PasDeRapport:
        case redigel::DemarrageRamivue::Termine:
            // True for a finished run, false without a report; neither has anything to announce.
            return r.etat == redigel::DemarrageRamivue::Termine;
        case redigel::DemarrageRamivue::Absent:
            texte = QString::fromUtf8(
                        "Le programme de visualisation des dendrogrammes « Ramivue » n'est pas installé.\n"
                        "Il doit se trouver dans le dossier des programmes :\n") +
                    QString::fromStdString(dossier);
            break;
        case redigel::DemarrageRamivue::EchecInit:
            texte = QString::fromUtf8(
                "Le fichier init.txt destiné au programme « Ramivue » n'a pas pu être écrit : "
                "les dendrogrammes ne peuvent pas être visualisés.");
            break;
        case redigel::DemarrageRamivue::EchecDemarrage:
            texte = QString::fromUtf8("Le programme de visualisation des dendrogrammes « Ramivue » n'a pas pu "
                                      "être lancé :\n") +
                    QString::fromStdString(r.detail);
            break;
    }
    dialogs().message(parent, QMessageBox::Warning, QString::fromUtf8(redigel::texts::kBoiteDeMessage), texte,
                      QMessageBox::Ok, QMessageBox::Ok);
    return false;
}
