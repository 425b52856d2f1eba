/*
 * Writes the pieces of a summary as a sequence of style changes and insertions on a sink that
 * keeps its current style from one call to the next. The functions hold no state of their own, so
 * what one leaves set (size, colour, alignment) applies to whatever is inserted after it. Texts
 * taken from result files pass through the Windows-1252 conversion, while literals go to the sink
 * directly.
 */
#include "summary_writing.h"

#include "platform/cp1252.h"

namespace redigel::resume {

void octets(RichSink& s, std::string_view texte) { s.inserer(cp1252::to_utf8(texte)); }

// Leaves the sink left-aligned, blue and in 7 points, so body text needs texteCourant first. The
// source text is inserted unconverted and must already be in the sink's encoding.
void enTete(RichSink& s, const EnTete& e) {
    s.souligne(false);
    s.alignement(Alignement::Gauche);
    s.police(kTimes);
    s.couleur(Couleur::Bleu);
    s.taille(10);
    s.inserer(e.avantNom);
    s.taille(e.tailleNom);
    s.gras(true);
    s.inserer("Tavelor");
    s.taille(3);
    s.inserer("\n\n");
    s.gras(false);
    s.taille(10);
    s.inserer("          Analyse des données textuelles\n");
    s.inserer("          Classification descendante hiérarchique\n");
    if (e.ligneFine) {
        s.taille(2);
        s.inserer("\n");
    }
    s.taille(7);
    s.inserer("            Résumé établi par Redigel\n");
    s.inserer(std::string("            à partir ") + e.source + "\n");
    s.inserer("            de l'analyse\n");
}

void titreSection(RichSink& s, const std::string& texte, Couleur couleur) {
    s.alignement(Alignement::Centre);
    s.couleur(couleur);
    s.taille(14);
    s.inserer(texte);
}

// Resets neither bold, underline nor font: a caller that changed those must undo them itself.
void texteCourant(RichSink& s, double taille) {
    s.alignement(Alignement::Gauche);
    s.couleur(Couleur::Noir);
    s.taille(taille);
}

void titreClasse(RichSink& s, int classe, Couleur couleur, const char* avant) {
    s.alignement(Alignement::Centre);
    s.couleur(couleur);
    s.souligne(true);
    // The std::string in the middle makes the concatenation possible, as two char pointers cannot
    // be added. With an empty prefix, class 3 gives "DANS LA CLASSE N° 3". The prefix must not be
    // null.
    s.inserer(avant + std::string("DANS LA CLASSE N° ") + std::to_string(classe));
    s.souligne(false);
}

void ligneFine(RichSink& s, const std::string& texte) {
    s.taille(3);
    s.inserer(texte);
    s.taille(10);
}

// The colour stays red on return, unlike the bold.
void khi2Rouge(RichSink& s, std::string_view khi2) {
    s.couleur(Couleur::Rouge);
    s.inserer("\t\t");
    s.gras(true);
    octets(s, khi2);
    s.gras(false);
}

void ligneSegment(RichSink& s, Couleur couleur, std::string_view frequence, std::string_view segment) {
    s.inserer("\t\t");
    s.couleur(couleur);
    s.inserer("    ");
    s.gras(true);
    octets(s, frequence);
    s.inserer("\t\t");
    s.gras(false);
    s.couleur(Couleur::Noir);
    octets(s, segment);
    s.inserer("\n");
}

void ecrireTableCroisement(RichSink& s, const TableCroisement& t) {
    s.couleur(Couleur::Bleu);
    s.gras(true);
    s.inserer("\nClasses\t");
    s.gras(false);
    for (const std::string& c : t.classesColonnes) octets(s, "     " + c + "\t");
    s.couleur(Couleur::EspaceTravail);
    s.gras(true);
    s.inserer("Poids\n\n");
    s.gras(false);
    for (std::size_t k = 0; k < t.lignes.size(); ++k) {
        const TableCroisement::Ligne& l = t.lignes[k];
        // The index counts from 0, so the default marks the first row; an index at or past the row
        // count marks none.
        const bool milieu = k == t.milieu;
        s.couleur(Couleur::Noir);
        if (milieu) s.inserer(t.marqueMilieu);
        s.inserer(t.retrait);
        s.couleur(Couleur::Bleu);
        octets(s, l.classe + "\t");
        s.couleur(Couleur::Noir);
        for (std::size_t c = 0; c < l.cellules.size(); ++c) {
            // With diagonale 1 and three cells, only the second turns red, since black is restored
            // after each cell.
            if (c == l.diagonale) s.couleur(Couleur::Rouge);
            if (milieu) s.inserer("    ");
            octets(s, "  " + l.cellules[c] + "\t");
            s.couleur(Couleur::Noir);
        }
        s.inserer("  ");
        s.couleur(Couleur::EspaceTravail);
        if (milieu) s.inserer("    ");
        if (l.poidsPresent) octets(s, l.poids);
        s.gras(false);
        if (milieu) s.inserer("        \t");
        s.inserer("\n\n");
    }
    s.couleur(Couleur::EspaceTravail);
    s.gras(true);
    s.inserer("Poids");
    s.gras(false);
    for (const std::string& p : t.poidsColonnes) octets(s, "\t  " + p);
    // A chi-square table ignores the total. Neither branch ends the line, so the caller continues
    // right after the mark.
    if (t.khi2) {
        s.couleur(Couleur::Noir);
        s.gras(true);
        s.inserer("\t   -----");
    } else {
        s.couleur(Couleur::Rouge);
        s.gras(true);
        octets(s, "\t " + t.total);
    }
    s.gras(false);
}

}  // namespace redigel::resume
