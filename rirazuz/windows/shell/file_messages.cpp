#include "file_messages.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/core/concordance.h"
#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/dialog_service.h"
#include "stages/common/protocol.h"
#include "widgets/window_text.h"

#include <QRegularExpression>

#include <algorithm>

#include <QWidget>

QString ligneFichier(const QString& texte, const std::string& chemin) {
    // The stages name the table by its whole path, before the reason in
    // brackets.
    const QString table = u8(std::string(tvr::protocol::results::kSeals));
    const QRegularExpression nommee(
        QStringLiteral("[/ ]") + QRegularExpression::escape(table) + QStringLiteral(" \\("),
        QRegularExpression::CaseInsensitiveOption);
    if (texte.contains(nommee)) return u8("\nFichier : ") + table;
    return u8("\nFichier : ") + u8(rirazuz::nomFichier(chemin));
}

void messageFichierEndommage(QWidget* parent, const QString& texte, const std::string& chemin) {
    dialogs().message(parent, QMessageBox::Critical, u8("Problème fichier"), texte + ligneFichier(texte, chemin),
                      QMessageBox::Ok, QMessageBox::Ok);
}

QString phraseFinie(const QString& texte) {
    if (texte.isEmpty() || texte.endsWith(QLatin1Char('.')) || texte.endsWith(QLatin1Char('!')) ||
        texte.endsWith(QLatin1Char('?')) || texte.endsWith(QChar(0x2026)))
        return texte;
    return texte + QLatin1Char('.');
}

QString texteNonLu(const std::string& raison, const QString& suite, const QString& sujet) {
    if (rirazuz::estRefusSceau(raison)) {
        // The stages' words end with the step to run again, without the
        // full stop of a sentence in a box.
        if (suite.isEmpty()) return phraseFinie(u8(raison));
        return phraseFinie(u8(raison)) + u8("\n") + suite.left(1).toUpper() + suite.mid(1);
    }
    return (sujet.isEmpty() ? u8("Le fichier") : sujet) + u8(" ne peut pas être lu (%1)").arg(u8(raison)) +
           (suite.isEmpty() ? QString() : u8(" : ") + suite);
}

QString texteAfcEndommage(const std::string& erreur) {
    return u8("Le fichier de l'analyse factorielle est endommagé (%1) : la carte ne peut pas être dessinée.")
        .arg(u8(erreur));
}

void messageDictionnaireEndommage(QWidget* parent, const std::string& defaut, const std::string& chemin) {
    if (defaut.empty()) return;
    messageFichierEndommage(
        parent, u8("Le dictionnaire est endommagé (%1) : les lignes illisibles ont été laissées de côté.").arg(u8(defaut)),
        chemin);
}

void messageUnitesAbsentes(QWidget* parent, const std::string& chemin) {
    // There but unreadable (a FIFO, a folder, a link loop, no permission):
    // its reason, not a step to run.
    if (const std::string r = chemin.empty() ? std::string() : rirazuz::raisonIllisible(chemin); !r.empty()) {
        messageFichierEndommage(
            parent, texteNonLu(r, u8("les concordances ne peuvent pas être montrées."), u8("Le fichier des u.c.e.")),
            chemin);
        return;
    }
    QString texte = phraseFinie(u8(rirazuz::kMessageUniteAbsente));
    if (!chemin.empty()) texte += u8("\nFichier : ") + u8(rirazuz::nomFichier(chemin));
    dialogs().message(parent, QMessageBox::Critical, u8("Problème fichier"), texte, QMessageBox::Ok, QMessageBox::Ok);
}

void direUnitesAbsentes(QWidget* parent, const std::string& chemin) {
    // Views are made anew at each opening: the mark lives as long as the view.
    static const char* const kDite = "tvrUnitesAbsentesDites";
    QWidget* vue = parent ? parent->window() : nullptr;
    if (vue && vue->property(kDite).toBool()) return;
    if (vue) vue->setProperty(kDite, true);
    messageUnitesAbsentes(parent, chemin);
}

void signalerListeClesEndommagee(QWidget* parent, const std::string& dossier, char sansLibelle) {
    static const char* const kDite = "tvrListeClesDite";
    QWidget* vue = parent ? parent->window() : nullptr;
    if (vue && vue->property(kDite).toBool()) return;
    const std::string liste = dossier + std::string(rirazuz::noms::kListeCles);
    const auto octets = rirazuz::readBytes(liste);
    // There but unreadable: its reason, not an empty list.
    if (!octets && !rirazuz::raisonIllisible(liste).empty()) {
        if (vue) vue->setProperty(kDite, true);
        signalerFichierIllisible(parent, liste);
        return;
    }
    std::string d = rirazuz::defautListeCles(octets.value_or(std::string()));
    QString suite = u8("les clés qu'elle ne nomme pas restent sans nom.");
    if (sansLibelle) {
        if (d.empty()) d = "clé « " + cp1252::to_utf8(std::string(1, sansLibelle)) + " » absente";
        suite = u8("le tableau s'arrête avant la première clé qu'elle ne nomme pas.");
    }
    if (d.empty()) return;
    if (vue) vue->setProperty(kDite, true);
    messageFichierEndommage(parent, u8("La liste des clés est endommagée (%1) : ").arg(u8(d)) + suite, liste);
}

bool signalerFichierIllisible(QWidget* parent, const std::string& chemin) {
    const std::string raison = rirazuz::raisonIllisible(chemin);
    if (raison.empty()) return false;
    messageFichierEndommage(parent, texteNonLu(raison, u8("la vue n'en montre rien.")), chemin);
    return true;
}

bool signalerFichierCoupe(QWidget* parent, const std::string& chemin) {
    const auto octets = rirazuz::readBytes(chemin);
    if (!octets) return false;
    if (octets->empty()) {
        messageFichierEndommage(parent, u8("Le fichier est vide : la vue n'a rien à en montrer."), chemin);
        return true;
    }
    if (rirazuz::coupeAvantSaFin(*octets)) {
        messageFichierEndommage(parent, u8("Le fichier est coupé avant sa fin : la vue ne montre que ce qu'il contient."),
                                chemin);
        return true;
    }
    return false;
}

QString texteProfilsRefuses(const rirazuz::ChargementProfils& profils, const std::string& chemin) {
    using rirazuz::EtatProfils;
    if (profils.etat == EtatProfils::Ok) {
        // Cut inside a class's block: its classes would show fewer u.c.e.
        // and forms than the analysis found, as results.
        if (profils.incomplet) return u8("Le fichier des profils des classes est coupé avant sa fin");
        if (!profils.defautNombreClasses.empty())
            return u8("Le nombre de classes du fichier des profils est endommagé (%1)")
                .arg(u8(profils.defautNombreClasses));
        if (!profils.defautTitre.empty())
            return u8("Le fichier des profils des classes est endommagé (%1)").arg(u8(profils.defautTitre));
        return {};
    }
    if (profils.etat == EtatProfils::Vide) return u8("Le fichier des profils des classes est vide");
    if (const std::string r = rirazuz::raisonLecture(chemin); !r.empty())
        return texteNonLu(r, QString(), u8("Le fichier des profils des classes"));
    // Read, but its class count is not a number.
    return u8("Le nombre de classes du fichier des profils est illisible");
}

QString texteCourtPourBoite(const QString& texte, qsizetype longueur) {
    QString court = texte;
    if (court.size() > longueur) {
        const qsizetype part = std::max<qsizetype>(1, (longueur - 3) / 2);
        court = texte.left(part) + u8(" … ") + texte.right(part);
    }
    // A box wraps its text at blanks only: a long run without one gets
    // places to wrap (invisible), or the box grows past the screen's side.
    constexpr qsizetype kMot = 60;
    QString coupe;
    qsizetype sansBlanc = 0;
    for (const QChar c : court) {
        sansBlanc = c.isSpace() ? 0 : sansBlanc + 1;
        if (sansBlanc > kMot) {
            coupe += QChar(0x200B);
            sansBlanc = 1;
        }
        coupe += c;
    }
    return coupe;
}

void messageDossierResultatsAbsent(QWidget* parent, const std::string& dossierResultats) {
    // The folder comes from "Init.txt", whose line may be of any length: a
    // box as tall as the screen would hide its button.
    dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "),
                      u8("Impossible d'exécuter l'ouverture du dossier &&_0\n") +
                          texteCourtPourBoite(u8(dossierResultats)),
                      QMessageBox::Ok, QMessageBox::Ok);
}
