/*
 * Writes the summary of one run of the analysis report into a RichSink, section by section, and
 * moves a progress display along as it goes. AfficherResume drives the work: it calls the section
 * readers of TSynthese in turn, and a section is written only when the flags and counts those
 * readers leave allow it. The section writers take the TSynthese as const and share no state but
 * the sink. Its colour, weight, size, font and alignment stay as last set, so each writer sets
 * what it needs and often resets it for the next. Strings built here from report data go through
 * octets, plain literals through inserer.
 */
#include "report_summary_text.h"

#include "result_lines.h"
#include "summary_writing.h"

#include <algorithm>

namespace redigel {

namespace {

using namespace resume;

// Returns the line from its first colon on, the colon included: "mots : 12" gives ": 12". A line
// without a colon gives an empty string, so its caller then writes the label alone.
std::string depuisDeuxPoints(const std::string& l) {
    const std::size_t k = l.find(':');
    return k == std::string::npos ? std::string() : l.substr(k);
}

// The call is qualified because the plain name would find this one-argument function first and not
// the one in resume.
void enTete(RichSink& s) { resume::enTete(s, {"\n         ", 19, true, "du rapport des étapes"}); }

// Writes one row per key. codeCle, etatCle, valeurCle and libelleCle are parallel: index k names
// the same key in all four, and the count comes from codeCle alone, so the reader must fill them
// together.
void cles(const TSynthese& r, RichSink& s) {
    titreSection(s, "LISTE DES CLES ET VALEURS D'ANALYSE\n\n\n");
    s.alignement(Alignement::Gauche);
    s.couleur(Couleur::EspaceTravail);
    s.taille(11);
    s.inserer("  \t\t");
    s.gras(true);
    s.inserer("Clé. Cat.");
    s.couleur(Couleur::Noir);
    s.inserer("\tIndicateur\t\t");
    s.couleur(Couleur::EspaceTravail);
    s.inserer("Val. d'Ana.\t");
    s.couleur(Couleur::Noir);
    s.inserer("Catégorie Grammaticale\n\n\n");
    s.gras(false);
    s.taille(10);
    for (int i = 0; i < r.nbCles(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.couleur(Couleur::EspaceTravail);
        octets(s, "   \t\t   " + r.codeCle[k] + "\t\t");
        s.couleur(Couleur::Noir);
        const std::string& etat = r.etatCle[k];
        // The state is told by its third character, hence the size test before index 2 is read. "
        // A" is written as "Analysée" in red and "  E" as "Eliminée" in green; another state, or a
        // shorter one, is written as the report gives it.
        if (etat.size() > 2 && etat[2] == 'A') {
            s.couleur(Couleur::Rouge);
            s.inserer("  Analysée");
        } else if (etat.size() > 2 && etat[2] == 'E') {
            s.couleur(Couleur::Vert);
            s.inserer("  Eliminée");
        } else {
            octets(s, etat);
        }
        s.couleur(Couleur::Noir);
        s.inserer("\t\t      ");
        s.couleur(Couleur::EspaceTravail);
        octets(s, r.valeurCle[k]);
        s.couleur(Couleur::Noir);
        octets(s, "\t\t" + r.libelleCle[k] + "\n");
    }
    s.inserer("\n");
}

// Writes the first classification, then the second when the run has one. Only the part of each
// report line from its colon on is used, since the label in front of it is written here.
void classification(const TSynthese& r, RichSink& s) {
    titreSection(s, "\n\nCLASSIFICATION\n");
    texteCourant(s);
    s.gras(true);
    // Leaves the colour on EspaceTravail and bold on when it returns. The caller therefore goes
    // back to black before the next heading, which relies on bold still being set.
    auto ligneClassification = [&](const char* nom, const std::string& ligne) {
        s.inserer(std::string("\n\n\t\t\t") + nom + " Classification Descendante Hierarchique)\n\n\t\t\t\t");
        s.couleur(Couleur::EspaceTravail);
        s.gras(false);
        s.inserer("nombre de mots analysés par UC\t");
        s.gras(true);
        octets(s, depuisDeuxPoints(ligne));
    };
    ligneClassification("RCDH1( Résultat de la première", r.ligneRcdh1);
    s.couleur(Couleur::Noir);
    if (r.rcdh2) ligneClassification("RCDH2( Résultat de la deuxième", r.ligneRcdh2);
    s.couleur(Couleur::Noir);
    s.gras(false);
}

// The underlined title, the rows (the diagonal in red, the weight of a row
// from the crossing table), then the end of the row of weights.
void tableau(const TSynthese& r, const char* titre, const std::vector<std::vector<std::string>>& cellules,
             bool khi2, RichSink& s) {
    s.alignement(Alignement::Centre);
    s.souligne(true);
    s.inserer(titre);
    s.souligne(false);
    // The second classification's name heads the table only when there was one; otherwise a line
    // feed alone keeps the spacing.
    s.inserer(r.rcdh2 ? "R  C  D  H  2\n" : "\n");
    const std::size_t n = static_cast<std::size_t>(r.nbClasses);
    TableCroisement table;
    table.classesColonnes = r.numerosClasses;
    // Both bounds matter: a table may hold fewer rows than there are classes, and rows past the
    // class count are not written. numerosClasses must have an entry for each row written, as it
    // is indexed by the same k.
    for (std::size_t k = 0; k < n && k < cellules.size(); ++k) {
        TableCroisement::Ligne ligne;
        ligne.classe = r.numerosClasses[k];
        // Keeps at most n cells, so the row weight at the end is not taken for a class. With 3
        // classes, a row of 4 cells gives 3 cells here, and the fourth is the weight. A shorter
        // row is copied whole.
        ligne.cellules.assign(cellules[k].begin(), cellules[k].begin() + static_cast<std::ptrdiff_t>(
                                                                            std::min(n, cellules[k].size())));
        ligne.diagonale = k;
        // The weight comes from the crossing table even when the chi-square table is being
        // written. The row's own cells serve only when the crossing table has no row k.
        const auto& ligneCroisee = k < r.tableauCroise.size() ? r.tableauCroise[k] : cellules[k];
        // The weight sits at index n, just after the class cells, so a row must have more than n
        // cells before that index is read.
        ligne.poidsPresent = ligneCroisee.size() > n;
        if (ligne.poidsPresent) ligne.poids = ligneCroisee[n];
        table.lignes.push_back(std::move(ligne));
    }
    // Integer half of the class count: 5 classes give 2, and 1 class gives 0.
    table.milieu = n / 2;
    table.marqueMilieu = "R C D H 1  ";
    table.retrait = "     ";
    table.poidsColonnes = r.poidsClasses;
    table.khi2 = khi2;
    table.total = r.nbUceClassees;
    ecrireTableCroisement(s, table);
    s.inserer("\n\n\n\n");
    s.alignement(Alignement::Gauche);
}

// Writes the crossing text, then the same table layout twice: first the crossing counts, then the
// signed chi-squares, told apart by the khi2 argument.
void croisement(const TSynthese& r, RichSink& s) {
    titreSection(s, "\n\nCROISEMENT\n\n\n");
    texteCourant(s);
    octets(s, r.texteCroisement);
    s.inserer("\n");
    tableau(r, "\n\n\nTABLEAU CROISANT LES DEUX PARTITIONS\n\n\n", r.tableauCroise, false, s);
    s.couleur(Couleur::Noir);
    octets(s, "\t\t\t" + r.texteDiagonale + "\n");
    tableau(r, "\n\n\n\nTABLEAU DES KHI2 (signés)\n\n\n", r.tableauStabilite, true, s);
    octets(s, r.texteStabilite + "\n");
}

// Writes the variables of each class profile. A profile without variables gets no title or header,
// only the blank lines that end each turn of the loop.
void profils(const TSynthese& r, RichSink& s) {
    // analyseChoisie is -1 until a run is chosen, and the cast would turn that into a huge index,
    // so the sign is tested first.
    const bool specificite =
        r.analyseChoisie >= 0 && r.analysesSpecificites[static_cast<std::size_t>(r.analyseChoisie)];
    titreSection(s, specificite ? "\n\nPROFIL DES CLASSES\n\n" : "\n\nPROFIL DES CLASSES POUR LES VARIABLES\n\n");
    s.gras(true);
    texteCourant(s);
    for (std::size_t i = 0; i < r.profils.size(); ++i) {
        const TSynthese::Profil& p = r.profils[i];
        if (!p.variables.empty()) {
            s.gras(true);
            titreClasse(s, p.classe, Couleur::Bleu);
            s.couleur(Couleur::Noir);
            s.gras(false);
            s.inserer("\n\n\n\n\n");
            s.alignement(Alignement::Gauche);
            // Class numbers start at 1 and descriptors at 0, so class 1 reads descriptor 0. A
            // class of 0 wraps round to a huge index, which the condition below rejects before it
            // is used.
            const auto d = static_cast<std::size_t>(p.classe - 1);
            if (p.classe >= 1 && d < r.descripteursClasses.size() && !r.descripteursClasses[d].empty())
                octets(s, " Descripteur de la classe\t\t :     " + r.descripteursClasses[d] + "\n");
            octets(s, p.entete + "\n\n\n\t");
            s.gras(true);
            s.souligne(true);
            s.couleur(Couleur::Noir);
            s.inserer("Identification");
            s.souligne(false);
            s.inserer("\t\t\t");
            s.souligne(true);
            s.inserer("UCE Total Classées");
            s.souligne(false);
            s.inserer("\t\t");
            s.souligne(true);
            s.inserer("UCE dans la Classe");
            s.souligne(false);
            s.inserer("\t\t");
            s.souligne(true);
            s.inserer("Khi2");
            s.gras(false);
            s.inserer("\n\n");
            s.souligne(false);
            for (const TSynthese::Variable& v : p.variables) {
                s.inserer("\n\t");
                s.couleur(Couleur::Rouge);
                s.gras(true);
                s.police(kCourier);
                // Drops the last two characters of the variable's text: "abcd" is written as "ab".
                // A text of two characters or fewer becomes empty, and the size test keeps the
                // subtraction from wrapping.
                octets(s, v.texte.size() > 2 ? v.texte.substr(0, v.texte.size() - 2) : std::string());
                s.gras(false);
                s.police(kTimes);
                s.couleur(Couleur::EspaceTravail);
                octets(s, "   " + v.uceTotal + "\t\t\t\t");
                s.couleur(Couleur::Noir);
                octets(s, v.uceClasse + "\t");
                khi2Rouge(s, v.khi2);
            }
        }
        s.inserer("\n\n\n");
        s.couleur(Couleur::Noir);
    }
    s.gras(false);
}

// Writes one row per key letter and one column per class. It needs the keys from lireCles as well
// as the rows from lireKhi2Cles, because a row holds only a letter and takes its label and state
// from the key list.
void clesClasses(const TSynthese& r, RichSink& s) {
    titreSection(s, "\nCROISEMENT ENTRE LES CLASSES ET LES CLES\n");
    texteCourant(s, 12);
    s.gras(false);
    s.inserer("\n");
    s.alignement(Alignement::Centre);
    s.souligne(true);
    s.couleur(Couleur::Bleu);
    s.inserer("TABLEAU DES KHI2 (signés)\n\n\n");
    s.souligne(false);
    s.taille(10);
    s.alignement(Alignement::Gauche);
    s.inserer("  CATEGORIES GRAMMATICALES\t\t\t\t        ");
    // Column headings are counted from 1 to nbClasses and not taken from numerosClasses, so cell b
    // - 1 of a row stands under heading b.
    for (int c = 1; c <= r.nbClasses; ++c) {
        s.police(kArial);
        s.inserer("    ");
        s.taille(9);
        s.inserer("Cl ");
        s.taille(8);
        s.inserer(std::to_string(c));
    }
    s.couleur(Couleur::Noir);
    s.gras(false);
    s.inserer("\n\n");
    for (const TSynthese::LigneKhi2Cle& l : r.lignesKhi2Cles) {
        // The key of the row: the first whose code holds its letter.
        int cle = -1;
        for (int k = 0; k < r.nbCles() && cle < 0; ++k)
            if (r.codeCle[static_cast<std::size_t>(k)].find(l.cle) != std::string::npos) cle = k;
        s.police(kCourier);
        s.taille(9);
        if (cle >= 0) {
            const std::string& etat = r.etatCle[static_cast<std::size_t>(cle)];
            // No colour is set for other states: the label then keeps the black set before the
            // loop and again at the end of each row.
            if (etat.size() > 2 && etat[2] == 'A') s.couleur(Couleur::Rouge);
            if (etat.size() > 2 && etat[2] == 'E') s.couleur(Couleur::Vert);
            octets(s, r.libelleCle[static_cast<std::size_t>(cle)]);
        } else {
            // A letter of no key: the letter itself.
            octets(s, std::string(1, l.cle));
        }
        s.couleur(Couleur::Noir);
        s.police(kTimes);
        s.taille(8);
        // b counts from 1 to match the class headings; odd classes are black and even ones
        // EspaceTravail. Cells beyond the class count are left out.
        for (std::size_t b = 1; b <= l.cellules.size() && b <= static_cast<std::size_t>(r.nbClasses); ++b) {
            s.couleur(b % 2 == 1 ? Couleur::Noir : Couleur::EspaceTravail);
            s.police(kArial);
            const std::string& cell = l.cellules[b - 1];
            // Counts the characters that are not blanks, to pad the cell. A 5-character cell gains
            // one more blank for each it holds: "  1.2" has 3 such characters and gets 2 blanks
            // added. A blank is narrower than a digit in Arial, so cells with fewer digits would
            // otherwise pull the next columns to the left.
            const std::size_t pleins = static_cast<std::size_t>(
                std::count_if(cell.begin(), cell.end(), [](char ch) { return ch != ' '; }));
            octets(s, cell + std::string(pleins < 5 ? 5 - pleins : 0, ' '));
            s.police(kTimes);
        }
        s.couleur(Couleur::Noir);
        s.inserer("\n");
    }
}

// Writes the associated forms of each class and joins three sources: the forms from the block,
// their chi-square from the class profile and the threshold from the key section. A value whose
// source is missing is left blank and the row is still written.
void formesReduites(const TSynthese& r, RichSink& s) {
    s.alignement(Alignement::Centre);
    s.inserer("\n");
    titreSection(s, "\nPROFIL POUR LES FORMES REDUITES\n", Couleur::Vert);
    s.couleur(Couleur::Noir);
    s.taille(10);
    for (std::size_t b = 0; b < r.formesAssociees.size(); ++b) {
        const TSynthese::BlocFormes& bloc = r.formesAssociees[b];
        s.alignement(Alignement::Gauche);
        s.police(kTimes);
        s.taille(10);
        s.gras(true);
        s.couleur(Couleur::Rouge);
        s.inserer(b == 0 ? "\t" : "\t\n");
        titreClasse(s, bloc.classe, Couleur::Vert, "\n\n");
        s.couleur(Couleur::Noir);
        s.inserer("\n\n\n\n\t");
        s.alignement(Alignement::Gauche);
        for (const char* titre : {"Khi2", "Seuils Khi2", "Clé Context.", "Formes Réduites"}) {
            s.souligne(true);
            s.inserer(titre);
            s.souligne(false);
            // The conversion to std::string makes this compare the characters. Comparing the
            // pointers would depend on whether the two equal literals share one address.
            s.inserer(std::string(titre) == "Formes Réduites" ? "\t\t\t" : "\t");
        }
        s.souligne(true);
        s.inserer("Formes Complètes\n");
        s.gras(false);
        s.souligne(false);
        // The words of the class, for the chi-square of each reduced form.
        const TSynthese::Profil* profil = nullptr;
        // There is no break, so the last profile with this class number is kept. The pointer stays
        // null when none matches, and the chi-square column is then blank.
        for (const TSynthese::Profil& p : r.profils)
            if (p.classe == bloc.classe) profil = &p;
        for (const TSynthese::LigneFormes& l : bloc.lignes) {
            s.inserer("\n ");
            // A blank followed by a digit opens a new reduced form. A continuation line has two
            // blanks here and takes the other branch, which only tabs across to the complete
            // forms.
            if (l.cle.size() == 2 && l.cle[1] >= '0' && l.cle[1] <= '9') {
                s.police(kTimes);
                s.taille(10);
                s.inserer("\n ");
                s.inserer("\t");
                s.couleur(Couleur::Noir);
                // Four blanks stand in for the chi-square when the profiles are not valid, the
                // class has no profile or the form is not among its words.
                std::string khi2 = "    ";
                if (r.profilsValides && profil) {
                    const std::string forme = std::string(sansBlancs(l.formeReduite));
                    // The form itself: a shorter form found within a longer
                    // one is another form with another value.
                    for (const TSynthese::Mot& m : profil->mots) {
                        if (!m.forme.empty() && forme == m.forme) {
                            khi2 = m.khi2;
                            break;
                        }
                    }
                }
                octets(s, khi2);
                s.inserer("\t");
                s.couleur(Couleur::EspaceTravail);
                // The test above limits the character to '0' to '9', so this is 0 to 9: key " 3"
                // reads seuilsKhi2[3]. The size check that follows covers a list with fewer
                // thresholds.
                const auto d = static_cast<std::size_t>(l.cle[1] - '0');
                if (r.clesValides && r.khi2ClesValide && d < r.seuilsKhi2.size())
                    octets(s, r.seuilsKhi2[d]);
                else
                    s.inserer("\t");
                s.inserer(" \t        ");
                s.couleur(Couleur::Noir);
                octets(s, l.cle + "\t\t");
                s.couleur(Couleur::Rouge);
                s.police(kCourier);
                s.taille(9);
                // Drops the first character, a blank, then pads to 27 so that the next column
                // lines up in Courier. A longer form is not cut.
                std::string forme = l.formeReduite.size() > 1 ? l.formeReduite.substr(1) : std::string();
                if (forme.size() < 27) forme.resize(27, ' ');
                octets(s, forme);
            } else {
                s.inserer("\t\t\t\t\t\t\t\t ");
            }
            s.couleur(Couleur::Noir);
            s.inserer("\t");
            s.police(kCourier);
            s.taille(9);
            std::string completes;
            for (char c : l.formesCompletes)
                if (c != '\n') completes += c;
            // Keeps what stands before the first semicolon: "aime, aimer; x" gives "aime, aimer".
            // Without one, find returns npos and substr keeps the whole text.
            completes = completes.substr(0, completes.find(';'));
            std::string texte;
            for (char c : completes) {
                texte += c;
                // Each complete form goes on its own line under the column, the comma staying at
                // the end of the line before it.
                if (c == ',') texte += "\n\t\t\t\t\t\t\t\t\t\t";
            }
            octets(s, texte);
            s.inserer("\t");
            s.police(kTimes);
            s.taille(10);
        }
    }
}

// Writes the characteristic units of each class. Each text is joined again, laid out in longer
// lines, trimmed, then written piece by piece so that marked words can change colour.
void unites(const TSynthese& r, RichSink& s) {
    titreSection(s, "\n\nPROFIL DES CLASSES POUR LES U.C.E\n", Couleur::Rouge);
    s.gras(true);
    texteCourant(s);
    s.inserer("\n");
    s.alignement(Alignement::Centre);
    for (const TSynthese::BlocUce& b : r.uceCaracteristiques) {
        s.gras(true);
        s.inserer("\n");
        titreClasse(s, b.classe, Couleur::Rouge);
        s.couleur(Couleur::Noir);
        s.inserer("\n\n\n");
        s.alignement(Alignement::Gauche);
        s.inserer("\t N°UCE\tKHI2\tUnité de Contexte Elémentaire\n\n");
        s.gras(false);
        int ecrites = 0;
        for (const TSynthese::Uce& u : b.entrees) {
            // The counter is compared before it goes up, so ten units are written and the eleventh
            // ends the class. Its remaining units are not shown.
            if (ecrites++ == 10) break;
            // The text in lines of about 70 characters.
            std::string texte;
            for (char c : u.texte)
                if (c != '\n') texte += c;
            std::string coule;
            int depuis = 0;
            for (char c : texte) {
                // Breaks only at a blank, once more than 70 characters stand on the line: with 70
                // before the blank the line goes on, with 71 it breaks. A word is never split, so
                // lines can run longer. The blank itself is kept after the tabs, and the search
                // for the end of a marked word below relies on it.
                if (c == ' ' && depuis > 70) {
                    coule += "\n\t\t\t";
                    depuis = 0;
                }
                coule += c;
                ++depuis;
            }
            // The text's own last characters stay; only the blanks and line
            // ends after it go.
            while (!coule.empty() && (coule.back() == ' ' || coule.back() == '\r' || coule.back() == '\t'))
                coule.pop_back();
            octets(s, "\t  " + u.numero + "\t" + u.khi2 + "\t      ");
            // Marked words in red without their "#".
            std::size_t p = 0;
            // In "le #chat dort", p is 0 and d is 3: "le " is written, f is 8, "chat" goes in red,
            // then a blank, and p becomes 9 for "dort". The blank at f is skipped and written
            // again in black, so the red stops with the word.
            while (p < coule.size()) {
                const std::size_t d = coule.find('#', p);
                if (d == std::string::npos) {
                    octets(s, coule.substr(p));
                    break;
                }
                octets(s, coule.substr(p, d - p));
                std::size_t f = coule.find(' ', d);
                // A marked word that ends the text has no blank after it. f is then the size, p
                // ends one past it, and the loop stops.
                if (f == std::string::npos) f = coule.size();
                s.couleur(Couleur::Rouge);
                octets(s, coule.substr(d + 1, f - d - 1));
                s.couleur(Couleur::Noir);
                s.inserer(" ");
                p = f + 1;
            }
            s.inserer("\n\n");
        }
    }
}

// Writes the repeated segments of the whole corpus, then those of each class. Both lists use the
// same lambda, so their rows keep one layout.
void segments(const TSynthese& r, RichSink& s) {
    titreSection(s, "\nSEGMENTS REPETES DANS LE CORPUS\n\n");
    texteCourant(s, 11);
    s.gras(true);
    s.inserer("\t\tFréquences\tSegments Répétés\n\n");
    s.gras(false);
    auto entree = [&](const TSynthese::Segment& e) { ligneSegment(s, Couleur::Rouge, e.frequence, e.segment); };
    for (const TSynthese::Segment& e : r.segmentsCorpus) entree(e);
    s.inserer("\n\n");
    // Without class blocks the second title is not written either.
    if (r.segmentsClasses.empty()) return;
    titreSection(s, "CALCUL DES SEGMENTS REPETES PAR CLASSE");
    s.souligne(false);
    s.taille(11);
    s.couleur(Couleur::Noir);
    for (const TSynthese::BlocSegments& b : r.segmentsClasses) {
        s.gras(true);
        s.inserer("\n\n");
        titreClasse(s, b.classe, Couleur::Bleu);
        s.inserer("\n\n\n");
        s.alignement(Alignement::Gauche);
        s.couleur(Couleur::Noir);
        s.inserer("\t\tFréquences\tSegments Répétés\n\n");
        s.gras(false);
        for (const TSynthese::Segment& e : b.entrees) entree(e);
    }
}

}  // namespace

// Reads and writes the summary of the run already chosen with choisirAnalyse. Reading is
// interleaved with writing, and the readers are called in the order the class declares them; keep
// that order when moving a section. A section whose flag was cleared is skipped and the next one
// still follows.
void AfficherResume(TSynthese& r, RichSink& s, Progression& p) {
    p.montrer();
    p.legende("Resultats Généraux");
    s.vider();
    enTete(s);
    s.alignement(Alignement::Centre);
    s.gras(true);
    s.couleur(Couleur::Rouge);
    s.taille(19);
    s.police(kTimes);
    s.inserer("  ");
    // These four readers run before anything that depends on them: the flags tested below, the
    // general texts, the plan name and the end text, which is written first.
    r.lireClassification();
    r.lireEntete();
    r.lireResultatsGeneraux();
    r.lireFin();
    s.inserer("\nRESUME D'ANALYSE\n");
    s.gras(false);
    s.souligne(false);
    s.inserer("\n\n");
    texteCourant(s, 11);
    if (!r.texteFin.empty()) octets(s, r.texteFin);
    octets(s, "\n\tNom du plan\t\t\t\t\t :  " + r.nomPlan + "\n\n");
    if (r.enteteValide) octets(s, r.texteGeneral + "\n\n");
    if (r.classificationValide) octets(s, r.texteClassification);
    s.inserer("\n\n\n\n\n");
    p.avancer(12);

    p.legende("Affichage des Clés");
    r.lireCles();
    if (r.clesValides) cles(r, s);
    p.avancer(12);

    p.legende("Classification");
    if (r.classificationValide) classification(r, s);
    p.avancer(12);

    p.legende("Croisement");
    r.lireCroisement();
    // A run without classes has no table to cross. The same count guards the profiles and the
    // table of classes and keys further down.
    if (r.croisementValide && r.nbClasses != 0) {
        croisement(r, s);
        p.avancer(12);
    }

    p.legende("Profil des Classes pour les Variables");
    r.lireProfils();
    // The forms are read here, in reader order, but written only after the thresholds and key
    // chi-squares are read, because formesReduites uses both.
    r.lireFormesAssociees();
    if (r.nbClasses != 0 && r.profilsValides) profils(r, s);
    p.avancer(12);

    p.legende("Croisement Classes-Cles");
    r.lireSeuilsCles();
    r.lireKhi2Cles();
    if (r.khi2ClesValide && r.clesValides && r.nbClasses != 0) clesClasses(r, s);
    p.avancer(10);

    p.legende("Profil des Formes Réduites");
    // The table of classes and keys leaves Arial set when it has headings but no rows, so the font
    // is set again here.
    s.police(kTimes);
    if (r.formesValides && !r.formesAssociees.empty()) formesReduites(r, s);
    p.avancer(12);

    p.legende("Profil des Classes pour les UCE");
    s.inserer("\n");
    s.police(kTimes);
    r.lireUceCaracteristiques();
    if (r.uceValides && !r.uceCaracteristiques.empty()) unites(r, s);
    p.avancer(13);

    p.legende("Segments Répétés");
    r.lireSegmentsRepetes();
    if (r.segmentsValides) {
        segments(r, s);
        p.avancer(12);
    }

    p.cacher();
    s.debut();
}

}  // namespace redigel
