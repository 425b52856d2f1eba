// The box that names a damaged result file: what is wrong and what the
// view does about it, then the file's name, as the main window says it of
// the files it reads at the opening.
#pragma once

#include <QString>

#include <string>

class QWidget;
namespace rirazuz {
struct ChargementProfils;
}

// "Problème fichier", an error icon, `texte` and "Fichier : " with the
// file name of `chemin`.
void messageFichierEndommage(QWidget* parent, const QString& texte, const std::string& chemin);

// The last line of such a box, "\nFichier : " and a bare file name: the
// seal table's when `texte` refuses the file for a damaged table (the
// table is what is wrong, not the file read), else that of `chemin`.
QString ligneFichier(const QString& texte, const std::string& chemin);

// The text with the full stop that ends a sentence in a box, when it has
// none ("!", "?" and "…" end one too).
QString phraseFinie(const QString& texte);

// The text of a box for a file there that cannot be shown: "<sujet> ne peut
// pas être lu (<raison>) : <suite>"; for a file that the seals refuse, the
// stages' own words (the file, the step to run the analysis again from),
// then `suite` on a line of its own. `raison` comes from raisonIllisible or
// raisonLecture (UTF-8); `suite` may be empty.
QString texteNonLu(const std::string& raison, const QString& suite, const QString& sujet = QString());

// The text of a damaged factor-map listing; `erreur` says where (UTF-8).
QString texteAfcEndommage(const std::string& erreur);
// The box of a damaged dictionary whose unreadable lines the view left
// out; `defaut` says where (UTF-8); nothing when it is empty.
void messageDictionnaireEndommage(QWidget* parent, const std::string& defaut, const std::string& chemin);

// "Problème fichier" with the message of a missing unit file, naming it
// when `chemin` is given.
void messageUnitesAbsentes(QWidget* parent, const std::string& chemin = {});
// The same, said once by a view: at its opening or at the first click that
// needs the units, not again at each click.
void direUnitesAbsentes(QWidget* parent, const std::string& chemin);

// The box of a damaged key list "Tvr_cle" of the corpus folder `dossier`,
// said once by a view (its tables read it at each tab); nothing when the
// list is whole. `sansLibelle`: a key of the view that the list does not
// name, when the list reads whole; the view's table stops before it.
void signalerListeClesEndommagee(QWidget* parent, const std::string& dossier, char sansLibelle = 0);

// A file that is there but cannot be read (a folder in its place, no
// permission, a read error): says so with the system's reason, naming it,
// rather than as a missing file or a step not run. True when it said
// something; nothing for a file that is absent or readable. Called once a
// read failed: the file is read again.
bool signalerFichierIllisible(QWidget* parent, const std::string& chemin);

// A result file read without fault by its reader may still be empty or cut
// short (its last line without the line end the stages write): says so,
// naming it, and tells which. True when it said something.
bool signalerFichierCoupe(QWidget* parent, const std::string& chemin);

// Why the class records of a profile file cannot be shown (it cannot be
// read, is empty, or its class count or a class title is not the stage's),
// with the system's reason for a file that cannot be read; empty when they
// can.
QString texteProfilsRefuses(const rirazuz::ChargementProfils& profils, const std::string& chemin);

// A text of outside origin (a path read from a file) as a box shows it: at
// most `longueur` characters, its middle left out (" … ") when longer, and
// a run of more than 60 characters without a blank given an invisible
// place to wrap (a zero-width space).
QString texteCourtPourBoite(const QString& texte, qsizetype longueur = 300);

// "Erreur fichier " over `parent`: the results folder `dossierResultats`
// (of the corpus folder that "Init.txt" names) cannot be opened.
void messageDossierResultatsAbsent(QWidget* parent, const std::string& dossierResultats);
