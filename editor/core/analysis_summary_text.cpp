/*
 * Writes the summary of a finished analysis into a RichSink from a TAnalyse that has already been
 * filled. creationrapport fixes the order: header, title, a notice if the run was interrupted,
 * general figures, key list, crossing tables, then one block of sections per class. The sink keeps
 * its colour, font, size, bold and alignment from one call to the next, so a section inherits
 * whatever the one before left and sets what it needs itself. Text taken from the result files
 * goes through octets, while labels and numbers go straight to inserer. couperLignes and
 * ecrireMotsMarques prepare and write the text of the context units.
 */
#include "analysis_summary_text.h"

#include "result_lines.h"
#include "summary_writing.h"

#include <utility>

namespace redigel {

namespace {

using namespace resume;

// Pads on the right, so the text itself ends up flush left; text already at or over the width is
// returned whole, never cut. The width counts bytes, which equals characters for the Windows-1252
// text of the result files but would fall short on UTF-8 accents, so pad before any conversion.
std::string droite(const std::string& t, std::size_t largeur) {
    return t.size() >= largeur ? t : t + std::string(largeur - t.size(), ' ');
}
// The counterpart of droite: blanks go in front, so numbers line up on their right edge in a
// fixed-pitch font.
std::string gauche(const std::string& t, std::size_t largeur) {
    return t.size() >= largeur ? t : std::string(largeur - t.size(), ' ') + t;
}

// Decides which of a class's two tables a form belongs to: variables keeps the starred ones,
// formesRepresentatives skips them. The label is stored with a leading blank, hence the trim
// before looking at the first character.
bool etoile(const TFormes& f) {
    const std::string_view t = sansBlancs(f.libelle);
    return !t.empty() && t.front() == '*';
}

// A label in black regular, then its value in gray bold.
void ligneValeur(RichSink& s, const std::string& libelle, std::string_view valeur) {
    s.couleur(Couleur::Noir);
    s.inserer(libelle);
    s.couleur(Couleur::Gris);
    s.gras(true);
    // The value may hold raw bytes from a result file, so it goes through octets, unlike the
    // label.
    octets(s, valeur);
    s.gras(false);
    s.couleur(Couleur::Noir);
}

// A gray bold heading after a blank line, then its labels and values.
template <std::size_t N>
void sousTitreValeurs(RichSink& s, const char* titre,
                      const std::pair<const char*, const std::string&> (&valeurs)[N]) {
    s.inserer("\n");
    s.couleur(Couleur::Gris);
    s.gras(true);
    s.inserer(titre);
    s.gras(false);
    ligneFine(s, "\n\n");
    s.couleur(Couleur::Noir);
    for (const auto& [libelle, valeur] : valeurs) ligneValeur(s, libelle, valeur);
}

// The qualified name is needed: inside this function a plain enTete would find this one-argument
// function first and hide the shared one.
void enTete(RichSink& s) { resume::enTete(s, {"         ", 18, false, "des fichiers de résultats"}); }

// A red title, centred and underlined.
void grandTitre(RichSink& s, double taille, const std::string& texte) {
    s.alignement(Alignement::Centre);
    s.couleur(Couleur::Rouge);
    s.taille(taille);
    s.police(kTimes);
    s.souligne(true);
    s.inserer(texte);
    s.souligne(false);
}

// grandTitre leaves the sink centred, so the alignment is put back to the left here for what
// follows.
void titre(RichSink& s) {
    grandTitre(s, 22, "\nRAPPORT D'ANALYSE\n");
    s.alignement(Alignement::Gauche);
    s.inserer("  ");
    s.inserer("\n");
}

void informations(const TAnalyse& a, RichSink& s) {
    s.couleur(Couleur::Gris);
    s.taille(10);
    s.gras(true);
    s.inserer("\n\t\tInformations générales ");
    s.taille(3);
    s.inserer("\n\n");
    s.taille(10);
    s.gras(false);
    // The results name the corpus they were made from.
    ligneValeur(s, "\t\tNom du corpus\t\t\t\t\t\t",
                a.corpusResultats.empty()
                    ? nomAffiche(a.fichierCorpus)
                    : nomAffiche(a.corpusResultats) + " (le plan nomme " + nomAffiche(a.fichierCorpus) + ")");
    ligneValeur(s, "\n\t\tNom du plan\t\t\t\t\t\t", nomAffiche(a.nomPlan));

    // The pairs hold references to the strings of the analysis, not copies, so these arrays must
    // not outlive it. A figure that was not read is still an empty string, and its label then
    // stands with nothing after it.
    const std::pair<const char*, const std::string&> vocabulaire[] = {
        {"\t\tNombre d'unités de contexte initiales (u.c.i.)\t\t\t", a.nbUci},
        {"\n\t\tNombre d'occurrences de formes\t\t\t\t", a.nbOccurrences},
        {"\n\t\tNombre de formes distinctes\t\t\t\t", a.nbFormesDistinctes},
        {"\n\t\tFréquence moyenne par forme\t\t\t\t", a.frequenceMoyenne},
        {"\n\t\tNombre de hapax\t\t\t\t\t\t", a.nbHapax},
    };
    const std::pair<const char*, const std::string&> lemmatisation[] = {
        {"\t\tNombre de formes réduites  \t\t\t\t", a.nbFormesReduites},
        {"\n\t\tNombre de mots étoilés\t\t\t\t\t", a.nbMotsEtoilesB1},
        {"\n\t\tNombre de mots supplémentaires\t\t\t\t", a.nbMotsSupplementaires},
        {"\n\t\tNombre d'unités de contexte élémentaire (u.c.e.)\t\t", a.nbUce},
    };
    sousTitreValeurs(s, "\n\t\tAnalyse du vocabulaire", vocabulaire);
    sousTitreValeurs(s, "\n\t\tAprès la lemmatisation", lemmatisation);
    s.inserer("\n\n\n\n");
}

void categories(const TAnalyse& a, RichSink& s) {
    titreSection(s, "LISTE DES CATEGORIES \"GRAMMATICALES\"\n\n");
    s.alignement(Alignement::Gauche);
    s.couleur(Couleur::EspaceTravail);
    s.taille(10);
    s.gras(true);
    s.couleur(Couleur::Gris);
    s.inserer("\tCatégorie \"Grammaticale\"\t\t\t\t");
    s.inserer("\t\tIndicateur\n");
    s.gras(false);
    ligneFine(s, "\n");
    for (const TCles& c : a.cles) {
        s.taille(8);
        s.police(kCourier);
        s.couleur(Couleur::EspaceTravail);
        s.inserer("\t");
        s.couleur(Couleur::Noir);
        // Padding to 60 in Courier brings the tab that follows to the same column on each row,
        // unless a label is longer than 60.
        octets(s, droite(c.libelle, 60));
        s.police(kTimes);
        s.taille(10);
        s.inserer("\t");
        // Only '1' and '0' have a meaning of their own; any other character, a blank included, is
        // shown as supplementary.
        if (c.statut == '1') {
            s.couleur(Couleur::Rouge);
            s.inserer("Analysée");
        } else if (c.statut == '0') {
            s.couleur(Couleur::Noir);
            s.inserer("Eliminée");
        } else {
            s.couleur(Couleur::Bleu);
            s.inserer("Supplémentaire");
        }
        s.inserer("\n");
    }
    s.inserer("\n");
}

// One crossing table: the label of the first classification on the
// middle row, the row of weights.
void tableCroisement(const TCroisement& t, const std::vector<std::vector<int>>& valeurs, bool khi2,
                     int nbUceClassees, RichSink& s) {
    // Numbers become text here, and the layout is left to ecrireTableCroisement. The caller must
    // pass one row of valeurs and one row weight per row class, and in each row one value per
    // column class, since all are indexed by the same k and j.
    TableCroisement table;
    for (int j : t.classesColonnes) table.classesColonnes.push_back(std::to_string(j));
    for (std::size_t k = 0; k < t.classesLignes.size(); ++k) {
        TableCroisement::Ligne ligne;
        ligne.classe = std::to_string(t.classesLignes[k]);
        // The column count stands for "no diagonal cell". With columns 1, 2, 3, row class 2 gets
        // 1, while row class 4 keeps 3. Classes are matched by number and not by position, because
        // either list may skip numbers.
        ligne.diagonale = t.classesColonnes.size();
        for (std::size_t j = 0; j < t.classesColonnes.size(); ++j) {
            // The second test holds only while no match has been found, so the first matching
            // column wins if a number comes twice.
            if (t.classesColonnes[j] == t.classesLignes[k] && ligne.diagonale == t.classesColonnes.size())
                ligne.diagonale = j;
            ligne.cellules.push_back(std::to_string(valeurs[k][j]));
        }
        ligne.poids = std::to_string(t.poidsLignes[k]);
        table.lignes.push_back(std::move(ligne));
    }
    // Counted from 0: three rows give 1, four rows give 2.
    table.milieu = t.classesLignes.size() / 2;
    table.marqueMilieu = "R C D H 1   ";
    table.retrait = "      ";
    for (int p : t.poidsColonnes) table.poidsColonnes.push_back(std::to_string(p));
    table.khi2 = khi2;
    // The total is the count of classified units that the crossing's own
    // file names (the profile file's figure too), and is said unknown when
    // the file names none.
    table.total = nbUceClassees > 0 ? std::to_string(nbUceClassees) : "inconnu";

    s.gras(false);
    s.inserer("R  C  D  H  2\n");
    ecrireTableCroisement(s, table);
    s.inserer(khi2 ? " \n" : "\n\n");
}

void croisement(const TAnalyse& a, RichSink& s) {
    titreSection(s, "\nCROISEMENT\n");
    texteCourant(s);
    s.inserer("\n");
    // Both tables share the class numbers, weights and total of the same crossing; only the cells
    // and the khi2 flag differ.
    auto table = [&](const char* titre, const std::vector<std::vector<int>>& valeurs, bool khi2) {
        s.alignement(Alignement::Centre);
        s.couleur(Couleur::Gris);
        s.gras(true);
        s.inserer(titre);
        tableCroisement(a.croisement, valeurs, khi2, a.croisement.nbUceClassees, s);
        s.alignement(Alignement::Gauche);
    };
    table("\nTableau croisant les deux partitions\n\n", a.croisement.effectifs, false);
    s.couleur(Couleur::Noir);
    s.inserer("\t\t\t\n");
    table("\nTableau des khi2 (signés)\n\n", a.croisement.khi2Signes, true);
}

// Lists every starred form of the class, with no limit on their number, in the order of the
// profile, which is by decreasing chi-square.
void variables(const TClasse& c, RichSink& s) {
    const std::string k = std::to_string(c.numero);
    titreSection(s, "\nVARIABLES DE LA CLASSE N°" + k);
    s.couleur(Couleur::Gris);
    s.taille(10);
    s.inserer("\n\n\t\t");
    s.alignement(Alignement::Gauche);
    s.gras(true);
    s.inserer("Identification\t\tu.c.e total classées\tu.c.e. dans la classe\tKhi2");
    s.couleur(Couleur::Gris);
    s.gras(false);
    ligneFine(s, " \n\n");
    for (const TFormes& f : c.formes) {
        if (!etoile(f)) continue;
        s.couleur(Couleur::Noir);
        s.gras(true);
        s.police(kCourier);
        s.inserer("\t\t");
        octets(s, droite(std::string(sansBlancs(f.libelle)), 18));
        s.inserer("\t");
        s.gras(false);
        s.police(kTimes);
        s.couleur(Couleur::EspaceTravail);
        s.inserer(droite(std::to_string(f.effectifTotal), 4));
        s.inserer("\t\t\t");
        s.couleur(Couleur::Noir);
        s.inserer(droite(std::to_string(f.effectifClasse), 4));
        khi2Rouge(s, sansBlancs(f.khi2));
        s.inserer("\n");
    }
    s.inserer("\n");
    s.couleur(Couleur::Noir);
}

void formesRepresentatives(const TClasse& c, RichSink& s) {
    const std::string k = std::to_string(c.numero);
    s.police(kTimes);
    s.alignement(Alignement::Centre);
    s.gras(false);
    s.inserer("\n");
    titreSection(s, "\nFORMES REPRESENTATIVES DE LA CLASSE N°" + k);
    s.couleur(Couleur::Noir);
    s.taille(10);
    s.couleur(Couleur::Gris);
    s.inserer("\n\n\t\t");
    s.alignement(Alignement::Gauche);
    s.gras(true);
    s.couleur(Couleur::Gris);
    s.inserer("Khi2\tu.c.e. dans la classe\tFormes réduites\t\tFormes complètes");
    ligneFine(s, " \n\n");
    s.gras(false);
    int ecrites = 0;
    for (const TFormes& f : c.formes) {
        // The limit counts rows written, not forms visited, so starred and supplementary forms
        // passed over do not use up any of the 15 places.
        if (ecrites == 15) break;
        if (etoile(f) || f.marque) continue;
        ++ecrites;
        s.police(kCourier);
        s.taille(10);
        s.couleur(Couleur::Noir);
        s.inserer("\t");
        s.couleur(Couleur::Rouge);
        s.taille(9);
        s.gras(true);
        octets(s, gauche(std::string(sansBlancs(f.khi2)), 10));
        s.gras(false);
        s.inserer("\t");
        s.couleur(Couleur::Noir);
        s.inserer(gauche(std::to_string(f.effectifClasse), 10));
        s.inserer("\t\t");
        s.couleur(Couleur::Noir);
        s.gras(true);
        octets(s, droite(std::string(sansBlancs(f.libelle)), 18));
        s.gras(false);

        // The associated forms, one a line under the first.
        s.couleur(Couleur::Gris);
        // Drops the leading " :" of the list. From " : mange(3), manger(2);" this leaves "
        // mange(3), manger(2);", which the loop cuts at the comma, each form keeping its leading
        // blank so that they line up. An empty list leaves nothing to write.
        std::string reste = f.formesAssociees.size() > 2 ? f.formesAssociees.substr(2) : std::string();
        s.inserer("\t");
        for (std::size_t v; (v = reste.find(',')) != std::string::npos;) {
            octets(s, reste.substr(0, v));
            s.inserer("\n\t\t\t\t\t\t\t\t\t");
            reste.erase(0, v + 1);
        }
        // The last form has no comma after it but ends with the ";" that closes the list, and the
        // shorter length removes it: " manger(2);" is written " manger(2)".
        if (!reste.empty()) octets(s, reste.substr(0, reste.size() - 1));
        s.couleur(Couleur::Noir);
        s.inserer(" \n");
    }
}

// Needs a corpus that is not null; creationrapport tests it before the call.
void unitesCaracteristiques(const TAnalyse& a, const TClasse& c, RichSink& s) {
    const std::string k = std::to_string(c.numero);
    s.inserer("\n");
    s.police(kTimes);
    titreSection(s, "\n\nu.c.e. CARACTERISTIQUES DE LA CLASSE N°" + k);
    s.gras(true);
    s.couleur(Couleur::Noir);
    s.inserer("\n");
    s.alignement(Alignement::Centre);
    s.couleur(Couleur::Gris);
    s.inserer("\n");
    s.taille(10);
    s.alignement(Alignement::Gauche);
    s.inserer("\tu.c.e. \tKhi2\tUnité de Contexte Elémentaire\n");
    ligneFine(s, " \n");
    s.gras(false);
    int ecrites = 0;
    // toutesUce mixes the units of all classes by decreasing khi2, so the first ten of this class
    // are also its strongest ones.
    for (const TUce* u : a.corpus->toutesUce) {
        if (ecrites == 10) break;
        if (u->classe != c.numero) continue;
        ++ecrites;
        s.gras(true);
        s.couleur(Couleur::Gris);
        s.inserer("\t" + std::to_string(u->numero));
        s.gras(false);
        s.gras(true);
        s.couleur(Couleur::Rouge);
        s.inserer("\t" + std::to_string(u->khi2));
        s.gras(false);
        s.couleur(Couleur::Noir);
        // Lines are cut before the marks are interpreted, so each "#" still counts towards the
        // line width although it is not shown. The leading tab counts as well.
        ecrireMotsMarques(couperLignes("\t" + u->texte + "\n\n"), s);
    }
    s.inserer("\n\n");
}

void segmentsRepetes(const TAnalyse& a, const TClasse& c, RichSink& s) {
    const std::string k = std::to_string(c.numero);
    titreSection(s, "SEGMENTS REPETES DE LA CLASSE N°" + k);
    s.souligne(false);
    s.taille(10);
    s.couleur(Couleur::Noir);
    s.gras(true);
    s.couleur(Couleur::Gris);
    s.inserer("\n\n");
    s.alignement(Alignement::Gauche);
    s.inserer("\t\tFréquences\tSegments Répétés\n");
    ligneFine(s, " \n");
    s.gras(false);
    int ecrits = 0;
    for (const SegmentClasse& seg : a.segments) {
        if (ecrits == 15) break;
        // Compared as text: the class as written in the file must match the plain decimal number,
        // so "03" would not match class 3.
        if (seg.classe != k) continue;
        ++ecrits;
        ligneSegment(s, Couleur::Bleu, seg.frequence, seg.segment);
    }
}

}  // namespace

// Breaks a text about every 80 characters by inserting a line end and three tabs in front of a
// blank. Words are not split: a cut moves forward to the next blank, so a line can run past 80.
// The blank stays, after the tabs.
std::string couperLignes(std::string s) {
    const std::size_t L = s.size();
    std::size_t e = 0;
    // Each earlier cut added 4 characters, hence 84 per turn, and e sums the moves made to reach a
    // blank. If the first cut moves from position 80 to 83, e is 3 and the second search starts at
    // 84 + 3 + 80 = 167, which is 80 characters past the blank of the first cut. L is the length
    // before any insertion, so a text under 80 characters is not cut.
    for (std::size_t b = 0; b < L / 80; ++b) {
        // Positions from 1, as the rule counts them.
        std::size_t p = 84 * b + e + 80;
        while (p < s.size() && s[p - 1] != ' ') {
            ++p;
            ++e;
        }
        // Earlier moves can carry the start beyond the end of the text, where insert would throw.
        // One past the last character is still accepted and appends.
        if (p - 1 > s.size()) break;
        s.insert(p - 1, "\n\t\t\t");
    }
    // Undoes a cut that fell at the very end. Appended after the text, it is exactly the last 4
    // characters. Inserted before a final line end, as in "\n\n", removing the three tabs and the
    // last "\n" leaves the inserted "\n" in its place, so the text ends as it did before.
    if (s.size() >= 4 && s[s.size() - 2] == '\t') s.erase(s.size() - 4);
    return s;
}

// Writes a text in which "#" marks the word that follows, up to and including the next blank; the
// "#" itself is not written. "le #chat dort" gives "le " in black, "chat " in blue bold, then
// "dort" in black. A text with no "#" keeps the style the caller has set.
void ecrireMotsMarques(std::string s, RichSink& sortie) {
    while (!s.empty()) {
        const std::size_t diese = s.find('#');
        if (diese == std::string::npos) {
            octets(sortie, s);
            return;
        }
        sortie.couleur(Couleur::Noir);
        sortie.gras(false);
        octets(sortie, std::string_view(s).substr(0, diese));
        s.erase(0, diese + 1);
        const std::size_t blanc = s.find(' ');
        if (blanc == std::string::npos) continue;  // no blank after it: ordinary text
        sortie.couleur(Couleur::Bleu);
        sortie.gras(true);
        octets(sortie, std::string_view(s).substr(0, blanc + 1));
        s.erase(0, blanc + 1);
        sortie.couleur(Couleur::Noir);
        sortie.gras(false);
    }
}

// Expects an analysis that Creer has filled. Each part depends on the flag of its own file, so a
// file that was not read removes only its section, except the profiles: the class loop runs over
// them, so without them the units and segments are not shown either. Classes are named by the
// number in their title, not by their place in the list.
void creationrapport(const TAnalyse& a, RichSink& s) {
    s.vider();
    enTete(s);
    titre(s);
    if (a.interruption) {
        // Said before anything else: what follows is only what the
        // interrupted run left whole.
        s.couleur(Couleur::Rouge);
        s.gras(true);
        s.taille(11);
        s.inserer("\n\t\t" + tvr::run_mark::interruptedSentence(*a.interruption) + "\n\t\t" +
                  phraseEtapesEntieres(*a.interruption, a.faitsInterruption) + "\n\n");
        s.gras(false);
        s.couleur(Couleur::Noir);
    }
    informations(a, s);
    if (a.clesLues) categories(a, s);
    if (a.croisementLu && !a.croisement.classesLignes.empty()) croisement(a, s);
    if (a.profilsLus) {
        for (const TClasse& c : a.classes) {
            grandTitre(s, 18, "\n\nCLASSE N°" + std::to_string(c.numero));
            s.inserer("\n\n");
            variables(c, s);
            formesRepresentatives(c, s);
            if (a.uceLues && a.corpus) unitesCaracteristiques(a, c, s);
            if (a.segmentsLus) segmentsRepetes(a, c, s);
        }
    }
    s.debut();
}

}  // namespace redigel
