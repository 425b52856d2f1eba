/*
 * Implements what the windows ask of their shared session: reading the start settings, telling
 * whether a command is available and, by default, starting programs as detached processes.
 */
#include "session.h"

#include "platform/files.h"

#include <QProcess>
#include <QStringList>

namespace {

bool demarrerSansAttendre(const rirazuz::CommandeProgramme& c) {
    QStringList arguments;
    // Arguments go as a list, without a shell, so one containing spaces needs no quoting.
    for (const std::string& a : c.arguments) arguments << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(c.programme), arguments,
                                   QString::fromStdString(c.dossier));
}

}  // namespace

Session::Session(std::string dossier, QObject* parent)
    : QObject(parent), dossierDemarrage(std::move(dossier)), demarrer(demarrerSansAttendre) {}

std::optional<rirazuz::InitTxt> Session::lireInit() const {
    // The presence of the bytes decides, not their content: even an empty string is parsed instead
    // of the file.
    if (initDemarrage) return rirazuz::LireInitTexte(*initDemarrage);
    return rirazuz::LireInit(fsx::join(dossierDemarrage, rirazuz::kInitFile));
}

bool Session::actif(rirazuz::Commande c) const {
    using rirazuz::Commande;
    // This test comes first so that view states left in etatVues count for nothing while no
    // treatment is open.
    if (!ouvert) return c == Commande::Synthese;
    switch (c) {
        case Commande::Synthese:
            return true;
        case Commande::CDH:
            return etatVues.cdh;
        case Commande::AFC:
            return etatVues.afc;
        case Commande::Uce:
            return etatVues.uce;
        case Commande::Secteurs:
            return etatVues.secteurs;
        case Commande::Presences:
            return etatVues.presences;
        case Commande::CAH:
            return etatVues.cah;
        case Commande::Rapport:
            // Reached only with a treatment open, which is all the report needs.
            return true;
        case Commande::FormesCompletes:
            return etatVues.formesCompletes;
        case Commande::FormesReduites:
            return etatVues.formesReduites;
        case Commande::Segments:
            return etatVues.segments;
        case Commande::Cles:
            return etatVues.cles;
        case Commande::Absences:
            return etatVues.absences;
    }
    return false;
}
