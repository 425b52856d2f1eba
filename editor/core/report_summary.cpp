/*
 * Reads the text report of one or more analyses and cuts it into the titles, texts and tables of a
 * summary. The TSynthese constructor loads the lines and finds where each analysis starts;
 * choisirAnalyse then sets pos_, the reading position, and fin_, the bound that chercher keeps to.
 * The lire methods look for a section title, take values at fixed line and column offsets from it,
 * and several clear a validity flag when their section is missing. Order matters:
 * lireClassification leaves the position and counts that lireCroisement needs, and the class count
 * found there serves the later readers.
 */
#include "report_summary.h"

#include "result_lines.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/uce_records.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace redigel {

namespace {

// A marker of the report, in the file's code page.
std::string cp(std::string_view utf8) { return cp1252::from_utf8(utf8); }

bool contient(std::string_view ligne, std::string_view motif) { return ligne.find(motif) != std::string_view::npos; }

// The width of a line of a characteristic unit in the report.
constexpr std::size_t kLigneUceRapport = tvr::kUceTextPerLine;

bool blanche(std::string_view ligne) { return sansBlancs(ligne).empty(); }

// The value of a line: from its last blank to its end, with a line feed.
std::string valeur(std::string_view ligne, std::size_t max = std::string::npos) {
    // Trailing blanks go first, so that the last blank is the one before the value. That blank is
    // kept: "Total :  712  " gives " 712" and the line feed.
    const std::string t = sansBlancsFinaux(ligne);
    const std::size_t b = t.find_last_of(' ');
    std::string v = (b == std::string::npos ? t : t.substr(b)) + "\n";
    // The cut counts the leading blank and the line feed as well as the value.
    return v.substr(0, max);
}

// Blank-separated words of a line.
std::vector<std::string> mots(std::string_view ligne) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && ligne[i] == ' ') ++i;
        const std::size_t d = i;
        while (i < ligne.size() && ligne[i] != ' ') ++i;
        // Trailing blanks leave i == d at the end of the line, which would otherwise add an empty
        // word.
        if (i > d) r.emplace_back(ligne.substr(d, i - d));
    }
    return r;
}

// The chi-square of a profile row: the field of columns 26-33 that the
// stage writes it in (F8.2), whole. The percentage fills the field before
// it, so a reader that looked past column 26 would glue the two together.
std::string khi2DuProfil(std::string_view ligne) { return std::string(sansBlancs(colonnes(ligne, 26, 33))); }

// Pads on the left: "3.84" in a width of 7 gets three blanks. A longer text comes back whole, not
// cut.
std::string aDroite(std::string t, std::size_t largeur) {
    return t.size() >= largeur ? t : std::string(largeur - t.size(), ' ') + t;
}

// Class codes run on from capitals to small letters to digits: 'A' is 1, 'Z' 26, 'a' 27, 'z' 52,
// '0' 53, '9' 62. Any other character gives 0, which stands for no class.
int numeroDeCode(char code) {
    if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
    if (code >= 'a' && code <= 'z') return code - 'a' + 27;
    if (code >= '0' && code <= '9') return code - '0' + 53;
    return 0;
}

// A report table by blocks of ten classes (the crossing of the two
// classifications, the keys against the classes): the class numbers of the
// head line, then the rows up to the blank line.
struct Bloc {
    // A block whose head line was not found keeps classes empty and fin at 0; callers must test
    // for this before they use fin as the next search position.
    std::vector<int> classes;
    std::vector<std::string> poids;
    std::vector<std::size_t> lignes;  // line numbers of the rows
    std::size_t fin = 0;              // the line after the last row
};

}  // namespace

std::string dateAvecZeros(std::string date) {
    // " dd/mm/yy": each field of two characters, a blank in front of a
    // single digit (the year too: the stages write its last two digits).
    const std::size_t d = date.find('/');
    // Without two characters before the first slash, d - 2 would point before the day or wrap
    // around, so such a text is returned unchanged.
    if (d == std::string::npos || d < 2) return date;
    for (std::size_t p : {d - 2, d + 1, d + 4})
        if (p < date.size() && date[p] == ' ' && p + 1 < date.size() && date[p + 1] != ' ') date[p] = '0';
    // In "  5/ 3/98" the slash is at 3, so positions 1, 4 and 7 are looked at and the result is "
    // 05/03/98". The leading blank at 0 stays.
    return date;
}

// A line past the end of the file reads as empty, which lets the readers use fixed offsets from a
// title without a test. The bound is the whole file, not fin_, so an offset near the end of an
// analysis can reach into the next one unless the caller compares with fin_.
const std::string& TSynthese::ligne(std::size_t i) const {
    static const std::string vide;
    return i < lignes_.size() ? lignes_[i] : vide;
}

std::size_t TSynthese::finAnalyse(int analyse) const {
    if (analyse < 0 || analyse >= nbAnalyses()) return lignes_.size();
    return analyse + 1 < nbAnalyses() ? debutsAnalyses[static_cast<std::size_t>(analyse) + 1] - 1 : lignes_.size();
}

// Looks at the lines from depuis up to fin_, not included. A depuis of npos finds nothing, but
// npos + 1 wraps to 0 and would search from the top of the file, so callers test a result before
// adding to it.
std::size_t TSynthese::chercher(std::size_t depuis, const std::string& texte) const {
    for (std::size_t i = depuis; i < fin_ && i < lignes_.size(); ++i)
        if (contient(lignes_[i], texte)) return i;
    return std::string::npos;
}

TSynthese::TSynthese(const std::string& chemin) {
    // When the file cannot be read the constructor stops here, with no line and no analysis
    // recorded.
    auto l = lireLignes(chemin, &raisonIllisible);
    if (!l) return;
    ouvert = true;
    nomFichier = cp1252::to_utf8(nomAffiche(fsx::file_name(chemin)));
    finDeLigneFinale_ = finitParUneFinDeLigne(chemin);
    lignes_ = std::move(*l);
    for (std::size_t i = 0; i < lignes_.size(); ++i)
        if (contient(lignes_[i], kBanniere)) debutsAnalyses.push_back(i + 1);

    const std::string fin = "* Fin de l'analyse *";
    for (int a = 0; a < nbAnalyses(); ++a) {
        const std::size_t debut = debutsAnalyses[static_cast<std::size_t>(a)];
        // Keeps the searches below within this analysis; without it a title missing here would be
        // found in the next one.
        fin_ = finAnalyse(a);
        std::string titre;
        // The header fields serve as scratch space for the titles here; they are cleared again
        // after the loop.
        if (lireEnteteDepuis(debut)) {
            std::string corpus = nomCorpus;
            if (!corpus.empty() && corpus.back() == '\n') corpus.pop_back();
            // heureDebut starts with a blank, so its first six characters are " hh:mm", without
            // the seconds. The text is still in Windows-1252, where \xE0 is an accented a; it
            // turns into UTF-8 when it is stored.
            titre = corpus + "," + dateAvecZeros(dateAnalyse) + " \xE0" + heureDebut.substr(0, 6) + ", ";
        }
        // The plan's "C1" line: the identifier of the analysis from column 11.
        std::string identifiant(20, ' '), genre;
        for (std::size_t i = debut; i < fin_; ++i) {
            if (colonnes(lignes_[i], 2, 4) != "C1 ") continue;
            const std::string id = std::string(colonnesDepuis(lignes_[i], 11));
            // Cut or padded to exactly 20 characters, the same width as the blank identifier used
            // when there is no C1 line.
            identifiant = id.substr(0, 20);
            identifiant.resize(20, ' ');
            // The first word of the identifier; with no blank in it, find gives npos and the whole
            // text is taken.
            genre = id.substr(0, id.find(' '));
            break;
        }
        // A word of three characters starting with "12" means a double analysis, with "11" a
        // simple one. Any other word, even an empty one, is shown as the subject of a crossed
        // sort.
        if (genre.size() == 3 && genre.compare(0, 2, "12") == 0)
            titre += "Analyse Double";
        else if (genre.size() == 3 && genre.compare(0, 2, "11") == 0)
            titre += "Analyse Simple";
        else
            titre += "tri crois\xE9 sur " + genre;

        // A specificity run ends after its class profiles.
        bool specificites = false;
        const std::size_t s1 = chercher(debut, cp("C1: Calcul des spécificités"));
        const std::size_t s2 = chercher(debut, "C2: profil des classes");
        const std::size_t s3 = chercher(debut, "C2: Reclassement des uce et uci");
        // All three titles must be there, and the dashed line after the last of them must close
        // the analysis: no dashes at all, nothing after them, or the end line directly below. Any
        // other line after the dashes means that the run went on to further stages.
        if (s1 != std::string::npos && s2 != std::string::npos && s3 != std::string::npos) {
            const std::size_t tirets = chercher(s3 + 2, "--------------------");
            if (tirets == std::string::npos || tirets + 1 >= fin_ || contient(ligne(tirets + 1), fin))
                specificites = true;
        }
        const bool complete = chercher(debut, fin) != std::string::npos;
        if (!complete) titre += " (Analyse interrompue)";
        // These four lists are filled once per turn, in step with debutsAnalyses, so that one
        // index serves them all.
        analysesCompletes.push_back(complete);
        titresAnalyses.push_back(cp1252::to_utf8(titre));
        identifiantsAnalyses.push_back(identifiant);
        analysesSpecificites.push_back(specificites);
    }
    // Undoes what the loop left behind: the search bound covers the whole file again, and the
    // header fields and flag no longer describe the last analysis. lireEntete fills them for the
    // chosen one.
    fin_ = lignes_.size();
    nomCorpus.clear();
    dateAnalyse.clear();
    heureDebut.clear();
    minUcePlan.clear();
    enteteValide = true;
}

// Reads the header at fixed distances from debut, the line after the banner: the plan and date
// line is 2 below, the corpus name 5 below. The " B3 " line is searched for. Returns enteteValide
// and leaves pos_ where the next reader starts.
bool TSynthese::lireEnteteDepuis(std::size_t debut) {
    nomCorpus.clear();
    dateAnalyse.clear();
    heureDebut.clear();
    // The plan and date line: "Plan de l'analyse :<plan> ; Date : dd/mm/yy; Heure : hh:mm:ss".
    const std::string& plan = ligne(debut + 2);
    const std::size_t date = plan.find("Date :");
    const std::size_t heure = plan.find("Heure :");
    // The test against fin_ rejects a line that belongs to the next analysis, since ligne would
    // return it all the same.
    bool valide = date != std::string::npos && heure != std::string::npos && debut + 2 < fin_;
    if (valide) {
        const std::string d = plan.substr(date + 6);
        // Nine characters hold " dd/mm/yy" with its leading blank; an earlier semicolon shortens
        // the field. With no semicolon find gives npos and min keeps the 9.
        dateAnalyse = d.substr(0, std::min<std::size_t>(9, d.find(';')));
        heureDebut = plan.substr(heure + 7, 9);
        valide = !sansBlancs(heureDebut).empty();
    }
    // The whole name, blanks included (the line pads it with blanks), as
    // the path bytes it is.
    const std::string corpus = debut + 5 < fin_ ? std::string(sansBlancs(ligne(debut + 5))) : std::string();
    // The line feed is part of nomCorpus, as lireFin puts it straight into its text; the
    // constructor takes it off for the titles.
    if (corpus.empty()) valide = false;
    else nomCorpus = nomAffiche(corpus) + "\n";
    const std::size_t b3 = chercher(debut, " B3 ");
    // Without this line there is no minimum to read, and the position goes back to the start of
    // the analysis so that later searches miss nothing.
    if (b3 == std::string::npos) {
        pos_ = debut;
        return enteteValide = false;
    }
    // The minimum set by the plan, which minimumUceMontre later compares with the one the stage
    // used.
    minUcePlan = std::string(colonnes(ligne(b3 + 1), 4, 7));
    pos_ = b3 + 2;
    return enteteValide = valide;
}

std::string TSynthese::defautAnalyse(int analyse) const {
    // An unknown number gives an empty text, the same answer as for a complete analysis.
    if (analyse < 0 || analyse >= nbAnalyses()) return {};
    const std::size_t a = static_cast<std::size_t>(analyse);
    // The last run of a file cut short, even after its end line: what
    // follows that line in a whole report is lost.
    const bool coupee = a + 1 == debutsAnalyses.size() && !finDeLigneFinale_;
    if (analysesCompletes[a] && !coupee) return {};
    return "Le fichier « " + nomFichier + " » est endommagé ou son analyse a été interrompue : l'analyse choisie "
           "s'arrête avant sa fin, et le résumé ne montre que ce qu'elle contient.";
}

// Has to run before the lire methods, as it sets the fin_ and pos_ they search with. An unknown
// number still clears the plan name and the class descriptors but leaves both positions as they
// were.
void TSynthese::choisirAnalyse(int analyse) {
    analyseChoisie = analyse;
    descripteursClasses.clear();
    nomPlan.clear();
    if (analyse < 0 || analyse >= nbAnalyses()) return;
    const std::size_t debut = debutsAnalyses[static_cast<std::size_t>(analyse)];
    fin_ = finAnalyse(analyse);
    pos_ = debut;
    const std::size_t plan = chercher(debut, "Plan de l'analyse");
    if (plan != std::string::npos) {
        const std::string n = std::string(colonnesDepuis(ligne(plan), 21));
        // The plan's path is followed on its line by the date; without " ; Date" the rest of the
        // line is taken.
        nomPlan = nomAffiche(n.substr(0, n.find(" ; Date")));
        pos_ = plan + 1;
    }
    const std::size_t specificites = chercher(pos_, cp(" C1: Calcul des spécificités"));
    // Without this section the run has no class descriptors, and reading goes on from the line
    // after the plan.
    if (specificites == std::string::npos) return;
    const std::size_t retenues = chercher(specificites, "  Nombre de classes retenues :");
    if (retenues == std::string::npos) return;
    // A count that cannot be read becomes 0, so the loop adds no descriptor. The loop also stops
    // at fin_, in case the report breaks off inside the list.
    const int n = static_cast<int>(premierEntier(apresDeuxPoints(ligne(retenues))).value_or(0));
    std::size_t i = retenues + 2;
    for (int k = 0; k < n && i < fin_; ++k, ++i) {
        // "  1 Classe A <name and count>  soit  3.51%".
        std::string d = std::string(colonnesDepuis(ligne(i), 14));
        // Column 14 comes just after "  1 Classe A ". With no " soit" on the line the whole rest
        // is kept.
        const std::size_t soit = d.find(" soit");
        descripteursClasses.push_back(sansBlancsFinaux(d.substr(0, soit)));
    }
    pos_ = i;
}

// Collects the word counts, the lines of the two classifications and the classified units, going
// forward through the report with suite as the furthest section found. A missing section clears
// classificationValide, yet the later ones are still looked for from the last position reached.
void TSynthese::lireClassification() {
    const std::size_t debut = pos_;
    texteClassification.clear();
    ligneRcdh1.clear();
    ligneRcdh2.clear();
    rcdh2 = false;
    const std::string analyses = cp("Nombre de mots analysés");
    const std::size_t premier = chercher(debut, analyses);
    // The counts wanted follow the second occurrence. If the first is missing, premier + 1 would
    // wrap to 0 and search from the top of the file.
    const std::size_t second = premier == std::string::npos ? premier : chercher(premier + 1, analyses);
    std::size_t suite = debut;
    if (second == std::string::npos) {
        classificationValide = false;
    } else {
        texteClassification = cp("\tNombre de formes réduites analysées\t\t : ") + valeur(ligne(second));
        // Set aside because the summary shows it after the starred words, which stand two lines
        // lower in the report.
        const std::string supplementaires = valeur(ligne(second + 1), 10);
        texteClassification += cp("\tNombre de mots étoilés (Modalités de variables)\t : ") + valeur(ligne(second + 3), 10);
        texteClassification += "\tNombre de mots suppl\xE9mentaires (Mots Outils)\t : " + supplementaires;

        const std::size_t donn1 = chercher(second, "B2: Calcul de DONN.1");
        if (donn1 == std::string::npos) {
            classificationValide = false;
        } else {
            ligneRcdh1 = ligne(donn1 + 3);
            const std::size_t donn2 = chercher(donn1, "B2: Calcul de DONN.2");
            // No second calculation means a single classification: rcdh2 stays false and
            // ligneRcdh2 empty.
            if (donn2 != std::string::npos) {
                ligneRcdh2 = ligne(donn2 + 3);
                rcdh2 = true;
            }
            suite = donn1;
        }
        const std::size_t c1 = chercher(suite, "C1: intersection des classes");
        const std::size_t minimum =
            c1 == std::string::npos ? c1 : chercher(c1, " Nombre minimum d'uce par classe");
        // A simple classification crosses the first classification with
        // itself ("RCDH1 et RCDH1"): the second's line is not shown, though
        // the stage computed its table.
        const std::size_t intersection =
            c1 == std::string::npos ? c1 : chercher(c1, "Intersection des classes RCDH");
        if (intersection != std::string::npos) {
            const std::string& l = ligne(intersection);
            // The first and last "RCDH" are compared with the digit behind them: "RCDH1 et RCDH1"
            // matches and clears rcdh2, "RCDH1 et RCDH2" does not. If a equals b the line names
            // one table and decides nothing.
            const std::size_t a = l.find("RCDH"), b = l.rfind("RCDH");
            if (a != b && l.compare(a, 5, l, b, 5) == 0) rcdh2 = false;
        }
        if (minimum == std::string::npos) {
            classificationValide = false;
        } else {
            // back() has a word to return, since the line contains the text that was searched for.
            minUceEtape = std::string(mots(ligne(minimum)).back());
            // "  491 u.c.e classées sur   712 soit  68.96 %".
            const std::size_t classees = chercher(minimum, "u.c.e class");
            if (classees != std::string::npos) {
                const std::string& l = ligne(classees);
                nbUceClassees = std::string(colonnes(l, 1, 5));
                // The last 'r' of the line is the one in "sur". From there the first run of
                // non-blank characters is taken, "712" in the example.
                const std::size_t r = l.find_last_of('r');
                nbUceCorpus = std::string(sansBlancs(
                    std::string_view(l).substr(r + 1, l.find(' ', l.find_first_not_of(' ', r + 1)) - r - 1)));
                const std::size_t t = l.find_last_of('t');
                // The last 't' ends "soit", so ten characters from it are "t  68.96 %"; the 't' is
                // then overwritten with a blank.
                pourcentageClassees = t == std::string::npos ? std::string() : l.substr(t, 10);
                if (!pourcentageClassees.empty()) pourcentageClassees[0] = ' ';
                texteClassification += cp("\tNombre d'unités élémentaires\t\t\t :  ") + nbUceCorpus;
                suite = classees + 1;
            } else {
                classificationValide = false;
            }
        }
    }
    // lireCroisement starts from here and not from pos_, which the header readers move in between.
    positionCroisement = suite;
    // Back to the start of the analysis, because the header and the general results come before
    // the sections just read. With no analysis chosen, it is the start of the file.
    pos_ = analyseChoisie >= 0 ? debutsAnalyses[static_cast<std::size_t>(analyseChoisie)] : 0;
}

void TSynthese::lireEntete() {
    // With a negative number there is no start to index, and the header fields stay as they are.
    if (analyseChoisie < 0) return;
    lireEnteteDepuis(debutsAnalyses[static_cast<std::size_t>(analyseChoisie)]);
}

void TSynthese::lireResultatsGeneraux() {
    texteGeneral.clear();
    const std::size_t a1 = chercher(pos_, "A1: Lecture du corpus");
    // A missing A1 section clears the flag but does not stop the reading: the dictionary figures
    // below can still be shown.
    if (a1 != std::string::npos) {
        texteGeneral = cp("\tNombre d'unités de contexte initiales (UCI)\t : ") + valeur(ligne(a1 + 6), 10);
        pos_ = a1 + 7;
    } else {
        enteteValide = false;
    }
    const std::size_t a2 = chercher(pos_, "A2: Calcul du dictionnaire");
    if (a2 == std::string::npos) {
        enteteValide = false;
        return;
    }
    const std::string &l3 = ligne(a2 + 3), &l4 = ligne(a2 + 4), &l5 = ligne(a2 + 5), &l6 = ligne(a2 + 6);
    texteGeneral += "\tNombre d' occurrences des formes\t\t : " + valeur(l4) + "\t" + std::string(colonnes(l3, 2, 28)) +
                    "\t\t\t : " + valeur(l3);
    texteGeneral += "\t" + std::string(colonnes(l5, 2, 30)) + "\t\t\t : " + valeur(l5);
    texteGeneral += "\t" + std::string(colonnes(l6, 2, 35)) + "\t\t\t : " + valeur(l6);
    pos_ = a2 + 7;
}

// Uses nomCorpus, dateAnalyse and heureDebut, so lireEntete has to come first. An interrupted
// analysis has no end line and leaves both results empty; pos_ does not move.
void TSynthese::lireFin() {
    texteFin.clear();
    heureFin.clear();
    const std::size_t f = chercher(pos_, "* Fin de l'analyse *");
    if (f == std::string::npos) return;
    const std::string& l = ligne(f + 3);
    const std::size_t h = l.find("Heure :");
    // Eight characters on is past "Heure :" and its blank. The length test is needed because
    // substr throws when it starts beyond the end of the text.
    if (h != std::string::npos && h + 8 <= l.size()) heureFin = l.substr(h + 8, 8);
    // The literal is split after \xE9 because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    texteFin = "\tNom du corpus\t\t\t\t\t :  " + nomCorpus + "\tDur\xE9" "e de traitement\t\t\t\t :  " +
               cp(CalculerDuree(heureDebut, heureFin)) + "\n" + "\tDate   \t\t\t\t\t\t : " +
               dateAvecZeros(dateAnalyse) + "  \xE0 " + heureDebut;
}

void TSynthese::lireCles() {
    codeCle.clear();
    valeurCle.clear();
    etatCle.clear();
    libelleCle.clear();
    const std::size_t t = chercher(pos_, cp("A3 : Liste des clés et valeurs d'analyse"));
    if (t == std::string::npos) {
        clesValides = false;
        return;
    }
    // Keys start three lines below the title. The list ends at a line of fewer than four
    // characters, or after 28 keys.
    std::size_t i = t + 3;
    // A key line: blank, code, blank, value, blank, description.
    for (; i < fin_ && ligne(i).size() + 1 >= 5 && codeCle.size() < 28; ++i) {
        const std::string& l = ligne(i);
        codeCle.push_back(std::string("  ") + l[1]);
        valeurCle.push_back(std::string("  ") + l[3]);
        // '0' is a key left out and '1' an analysed one; any other value is shown as
        // supplementary.
        etatCle.push_back(l[3] == '0' ? "  Eliminee" : l[3] == '1' ? "  Analysee" : "  Supplementaire");
        libelleCle.push_back(std::string(colonnesDepuis(l, 5)));
    }
    pos_ = i;
}

namespace {

// The blocks of a table from its title: each block's class numbers (from
// the head line holding `tete`, fields of `largeur` from `premiere`), its
// weights, its rows up to the next blank line.
Bloc lireBloc(const std::vector<std::string>& l, std::size_t titre, std::size_t fin, const char* tete,
              std::size_t premiere, std::size_t largeur) {
    Bloc b;
    std::size_t r = titre + 1;
    while (r < fin && !contient(l[r], tete)) ++r;
    // Without a head line before fin the empty block is returned.
    if (r >= fin) return b;
    // Columns count from 1, so a field is read when its last column still lies on the line. For 12
    // and 5 the fields are columns 12-16, 17-21 and so on, up to the first one that is not a
    // number.
    for (std::size_t c = premiere; c + largeur - 1 <= l[r].size(); c += largeur) {
        const auto v = entier(colonnes(l[r], c, c + largeur - 1));
        if (!v) break;
        b.classes.push_back(static_cast<int>(*v));
    }
    ++r;
    while (r < fin && blanche(l[r])) ++r;
    // The weights line.
    if (r < fin) {
        // Weights fill the last four columns of each field: 13-16, 18-21 for fields of 5 from
        // column 12. Their number follows the length of this line, not the number of classes read
        // above.
        for (std::size_t c = premiere; c + largeur - 1 <= l[r].size(); c += largeur)
            b.poids.push_back(std::string(colonnes(l[r], c + largeur - 4, c + largeur - 1)));
        ++r;
    }
    while (r < fin && blanche(l[r])) ++r;
    while (r < fin && !blanche(l[r])) b.lignes.push_back(r++);
    // The blank line that ended the rows, or fin when the section is cut short.
    b.fin = r;
    return b;
}

}  // namespace

// Needs lireClassification to have run, for its counts, its position and its validity flag. If
// that flag is false the tables stay empty and neither nbClasses nor pos_ changes.
void TSynthese::lireCroisement() {
    tableauCroise.clear();
    tableauStabilite.clear();
    poidsClasses.clear();
    numerosClasses.clear();
    if (!classificationValide) {
        croisementValide = false;
        return;
    }
    texteCroisement = "\t\tNombre d'UCE dans le corpus\t\t\t:  " + nbUceCorpus + "\n" + "\t\tNombre d'UCE Class\xE9" "es\t\t\t\t:" +
                      nbUceClassees + "   (" + pourcentageClassees + ")" + "\n" +
                      "\t\tNombre minimum d'UCE pour retenir une classe\t:  " +
                      minimumUceMontre(minUcePlan, minUceEtape);

    // The two tables come in blocks of ten classes; every block has every row.
    std::size_t i = positionCroisement;
    bool croisementLu = false;
    // The crossing has to come first: its column count gives nbClasses, by which the stability
    // pass knows where to stop, and i carries the position from one table to the next.
    for (bool stabilite : {false, true}) {
        auto& table = stabilite ? tableauStabilite : tableauCroise;
        const std::string titre = stabilite ? cp("Tableau des chi2 (signés)") : "Tableau croisant les deux partitions";
        std::size_t t;
        std::vector<int> colonnesLues;
        while ((t = chercher(i, titre)) != std::string::npos) {
            // The crossing's blocks stop at the first title of the other table.
            if (!stabilite) {
                const std::size_t autre = chercher(i, cp("Tableau des chi2 (signés)"));
                if (autre != std::string::npos && autre < t) break;
            }
            const Bloc b = lireBloc(lignes_, t, fin_, "classe  *", 12, 5);
            // A block without class numbers does not move i forward, so going on would find the
            // same title again without end.
            if (b.classes.empty()) break;
            for (std::size_t r = 0; r < b.lignes.size(); ++r) {
                // Rows are created by the first block; later blocks add their cells to the right
                // of the same rows. With 12 classes a row gets ten cells, then two more.
                if (table.size() <= r) table.emplace_back();
                const std::string& l = ligne(b.lignes[r]);
                for (std::size_t j = 0; j < b.classes.size(); ++j)
                    table[r].push_back(std::string(colonnes(l, 13 + 5 * j, 16 + 5 * j)));
            }
            if (!stabilite) {
                poidsClasses.insert(poidsClasses.end(), b.poids.begin(), b.poids.end());
                croisementLu = true;
            }
            // The count ends the stability table in time: the title that lireKhi2Cles looks for
            // contains the same words and would be taken for one more block.
            colonnesLues.insert(colonnesLues.end(), b.classes.begin(), b.classes.end());
            i = b.fin;
            // The stability table has as many columns as the crossing.
            if (stabilite && static_cast<int>(colonnesLues.size()) >= nbClasses) break;
        }
        if (!stabilite) {
            nbClasses = static_cast<int>(colonnesLues.size());
            // The row weight as the last cell of each row of the crossing.
            const std::size_t t0 = chercher(positionCroisement, "Tableau croisant les deux partitions");
            if (t0 != std::string::npos) {
                const Bloc b = lireBloc(lignes_, t0, fin_, "classe  *", 12, 5);
                for (std::size_t r = 0; r < b.lignes.size() && r < table.size(); ++r)
                    table[r].push_back(std::string(colonnes(ligne(b.lignes[r]), 6, 9)));
            }
        } else if (colonnesLues.empty()) {
            croisementValide = false;
        }
    }
    if (!croisementLu) croisementValide = false;
    for (int k = 1; k <= nbClasses; ++k) numerosClasses.push_back(std::to_string(k));
    texteDiagonale = "On trouve sur la diagonale principale l'effectif en nombre d'UCE des " +
                     std::to_string(nbClasses) + " classes stables.";
    texteStabilite = "\t\t\tEn revanche, sur la diagonale de ce tableau,  on trouve le coefficient \n\t\t\tde stabilit\xE9 des " +
                     std::to_string(nbClasses) + " classes.\n" +
                     "\t\t\tPlus cette valeur est forte, plus la classe est repr\xE9sentative.";
    // Just after the last table read, from where lireProfils goes on.
    pos_ = i;
}

void TSynthese::lireProfils() {
    profils.clear();
    if (nbClasses == 0) {
        int n = 0;
        for (std::size_t i = pos_; i < fin_; ++i) n += contient(lignes_[i], "eme classe");
        // When no crossing gave a class count, it is taken from the lines of the analysis that
        // contain "eme classe".
        nbClasses = n;
        if (n == 0) {
            profilsValides = false;
            return;
        }
    }
    const bool specificite = analyseChoisie >= 0 && analysesSpecificites[static_cast<std::size_t>(analyseChoisie)];
    const std::string titre = cp("Classe n°");
    bool trouve = false;
    for (std::size_t t; (t = chercher(pos_, titre)) != std::string::npos;) {
        // Only the class blocks of the profiles: they come before the list
        // of the key values.
        const std::size_t cles = chercher(pos_, cp("Liste des valeurs de clé :"));
        // A title found beyond the key list belongs to another section. pos_ then stays after the
        // last profile, before that list, where lireSeuilsCles looks for it.
        if (cles != std::string::npos && cles < t) break;
        Profil p;
        p.classe = static_cast<int>(entier(colonnes(ligne(t), 11, 13)).value_or(0));
        // Header line 1: the count and its share in brackets.
        {
            const std::string& l = ligne(t + 2);
            // From the colon to the end of the line; min turns a missing colon into an empty rest
            // instead of an exception.
            std::string reste = l.substr(std::min(l.size(), l.find(':'))) + "\n";
            // Blanks the words between the count and its share, then places the opening bracket at
            // 16 and the closing one over the last character before the line feed.
            for (std::size_t k = 10; k <= 15 && k < reste.size(); ++k) reste[k] = ' ';
            if (reste.size() > 16) reste[16] = '(';
            if (reste.size() >= 2) reste[reste.size() - 2] = ')';
            p.entete = std::string(colonnes(l, 1, 33)) + std::string(16, ' ') + "\t " + reste;
        }
        {
            const std::string& l = ligne(t + 4);
            std::string reste = l.substr(std::min(l.size(), l.find(':'))) + "\n";
            // The colon is blanked because the label added below brings its own.
            if (!reste.empty() && reste[0] == ':') reste[0] = ' ';
            p.entete += std::string(colonnes(l, 1, 32)) + "\t :  " + reste;
        }
        std::size_t i = t + 8;
        // The rows start eight lines below the title and end at a line of fewer than four
        // characters.
        for (; i < fin_ && ligne(i).size() + 1 > 4; ++i) {
            const std::string& l = ligne(i);
            const std::size_t s = l.find_last_of('*');
            std::string texte;
            // A row without a star is a word; one with a star directly before a non-blank is a
            // variable. In a specificity run a star that stands alone does not count, and the row
            // is handled as a word.
            if (s == std::string::npos || (specificite && (s + 1 >= l.size() || l[s + 1] == ' '))) {
                if (!specificite) {
                    const std::string f = std::string(colonnesDepuis(l, 42));
                    // The word itself is the text from column 42 to the next blank.
                    p.mots.push_back({aDroite(khi2DuProfil(l), 7), f.substr(0, f.find(' '))});
                    continue;
                }
                const std::string f = std::string(colonnesDepuis(l, 42));
                texte = f.substr(0, f.find(' '));
                // In a specificity run words go into the same list as the variables, padded to at
                // least 29 characters but not cut.
                texte.resize(std::max<std::size_t>(texte.size(), 29), ' ');
            } else if (s + 1 < l.size() && l[s + 1] != ' ') {
                texte = l.substr(s);
            } else {
                // In an ordinary run a star with nothing behind it names no variable, so the row
                // is skipped.
                continue;
            }
            if (specificite || (texte.size() > 1 && texte[1] != ' '))
                p.variables.push_back({texte, std::string(colonnes(l, 13, 16)), std::string(colonnes(l, 8, 11)),
                                       aDroite(khi2DuProfil(l), 9)});
        }
        // Header line 3: the count of selected words.
        {
            // i is the line that ended the rows; the count stands on the one after it.
            const std::string& l = ligne(i + 1);
            std::string reste = l.substr(std::min(l.size(), l.find(':'))) + "\n";
            if (!reste.empty() && reste[0] == ':') reste[0] = ' ';
            p.entete += std::string(colonnes(l, 1, 28)) + "\t :  " + reste;
        }
        profils.push_back(std::move(p));
        trouve = true;
        // Moves the search past this profile, so the next turn finds the next title.
        pos_ = i + 1;
    }
    if (!trouve) profilsValides = false;
}

void TSynthese::lireFormesAssociees() {
    formesAssociees.clear();
    // The position is put back at the end: this section is read ahead, and the readers that follow
    // still search from where the profiles stopped.
    const std::size_t debut = pos_;
    const std::string titre = cp("Formes associées au contexte");
    std::size_t i = pos_ + 1;
    for (std::size_t t; (t = chercher(i, titre)) != std::string::npos;) {
        BlocFormes b;
        const std::string code = sansBlancsFinaux(ligne(t));
        // The class is the last character of the title line, as a code: 'B' gives 2.
        b.classe = code.empty() ? 0 : numeroDeCode(code.back());
        std::size_t r = t + 3;
        // At most 20 rows per class are kept. A line of fewer than four characters ends them
        // sooner.
        for (; r < fin_ && ligne(r).size() + 1 > 4 && b.lignes.size() < 20; ++r) {
            const std::string& l = ligne(r);
            LigneFormes f;
            // A digit in the second column opens an entry: key, reduced form up to the colon, then
            // the full forms up to a second colon. " 9abc: x y: z" gives " 9", "  abc" and " x y".
            if (l.size() > 1 && l[1] >= '0' && l[1] <= '9') {
                f.cle = std::string(" ") + l[1];
                const std::size_t dp = l.find(':');
                f.formeReduite = "  " + (dp == std::string::npos ? l.substr(std::min<std::size_t>(2, l.size()))
                                                                  : l.substr(2, dp - 2));
                if (dp != std::string::npos) {
                    const std::string apres = l.substr(dp + 1);
                    f.formesCompletes = apres.substr(0, apres.find(':'));
                }
            } else {
                // A row without a key continues the entry above, and its whole text goes into the
                // full forms.
                f.cle = "  ";
                f.formeReduite = " ";
                f.formesCompletes = l;
            }
            b.lignes.push_back(std::move(f));
        }
        formesAssociees.push_back(std::move(b));
        i = r + 1;
    }
    if (formesAssociees.empty()) formesValides = false;
    pos_ = debut;
}

void TSynthese::lireSeuilsCles() {
    seuilsKhi2.clear();
    clesContexte.clear();
    const std::size_t t = chercher(pos_, cp("Liste des valeurs de clé :"));
    if (t == std::string::npos) {
        khi2ClesValide = false;
        return;
    }
    if (nbClasses == 0) {
        const std::size_t c = chercher(t, "* Classes *");
        if (c == std::string::npos) {
            khi2ClesValide = false;
            return;
        }
        const std::string& l = ligne(c);
        // Class fields are 6 wide and start at column 20, so the first ends at 25: a line of 37
        // characters gives 1 + 12 / 6 = 3 classes.
        nbClasses = 1 + static_cast<int>(l.size() >= 26 ? (l.size() - 25) / 6 : 0);
    }
    // "    k si chi2 <  2.71", keys 0 to 8.
    std::string borne = " 0.00";
    for (int k = 0; k <= 8; ++k) {
        const std::string& l = ligne(t + 1 + static_cast<std::size_t>(k));
        clesContexte.push_back(std::string(" ") + (l.size() >= 5 ? l[4] : ' '));
        const std::size_t inf = l.find('<');
        // The five characters after "< " are the upper bound, " 2.71" in the example. A line
        // without the sign gets five blanks, so the row still appears.
        const std::string haute =
            inf == std::string::npos || inf + 2 > l.size() ? std::string(5, ' ') : l.substr(inf + 2, 5);
        seuilsKhi2.push_back(" [" + (k == 0 ? std::string("0.00") : borne) + "," + haute + " [");
        // The upper bound of one key is the lower bound of the next, so the intervals join: after
        // " [0.00, 2.71 [" the next starts with " [ 2.71,".
        borne = haute;
    }
    // The last key has no line of its own in the part read here; its interval starts at 50 and is
    // open above.
    clesContexte.push_back(" 9");
    seuilsKhi2.push_back(" [ 50.00, .....[");
    // The title and its nine key lines are behind.
    pos_ = t + 10;
}

void TSynthese::lireKhi2Cles() {
    lignesKhi2Cles.clear();
    const std::string titre = cp("Tableau des chi2 (signés) :");
    const std::size_t fin = [&] {
        // The key tables stop where this other section begins, or at the end of the analysis if it
        // is absent.
        const std::size_t f = chercher(pos_, " Chi2 du tableau ");
        return f == std::string::npos ? fin_ : f;
    }();
    std::size_t i = pos_;
    bool trouve = false;
    // One table a block of ten classes; a key's cells follow each other.
    for (std::size_t t; (t = chercher(i, titre)) != std::string::npos && t < fin;) {
        const Bloc b = lireBloc(lignes_, t, fin, "* Classes *", 20, 6);
        trouve = true;
        for (std::size_t r : b.lignes) {
            const std::string& l = ligne(r);
            // The key is the seventh character; a row that is too short or has a blank there
            // carries none.
            if (l.size() < 7 || l[6] == ' ') continue;
            // A key met in an earlier block keeps its row, and the cells of this block are added
            // behind the ones it has.
            auto k = std::find_if(lignesKhi2Cles.begin(), lignesKhi2Cles.end(),
                                  [&](const LigneKhi2Cle& x) { return x.cle == l[6]; });
            if (k == lignesKhi2Cles.end()) {
                lignesKhi2Cles.push_back({l[6], {}});
                // push_back can move the elements and invalidate k, so it is taken again from the
                // new end.
                k = std::prev(lignesKhi2Cles.end());
            }
            for (std::size_t j = 0; j < b.classes.size(); ++j)
                k->cellules.push_back(aDroite(std::string(sansBlancs(colonnes(l, 20 + 6 * j, 25 + 6 * j))), 5));
        }
        // A block without a head line has fin at 0, which would send the search back to the top of
        // the file for ever; t + 1 guarantees progress.
        i = std::max(b.fin, t + 1);
    }
    if (!trouve) {
        khi2ClesValide = false;
        return;
    }
    pos_ = fin;
}

void TSynthese::lireUceCaracteristiques() {
    uceCaracteristiques.clear();
    const std::string titre = cp("Clé sélectionnée");
    std::size_t i = pos_;
    for (std::size_t t; (t = chercher(i, titre)) != std::string::npos;) {
        BlocUce b;
        const std::string code = sansBlancsFinaux(ligne(t));
        b.classe = code.empty() ? 0 : numeroDeCode(code.back());
        std::size_t r = t + 1;
        // At most eight units are kept for a class. The inner loop moves r too, so a unit spread
        // over several lines counts once.
        for (; r < fin_ && ligne(r).size() >= 5 && b.entrees.size() < 8; ++r) {
            std::string l = ligne(r);
            // A unit longer than a line of the report goes on over the next
            // lines: the stage fills each line but the last to its full
            // width (and closes a unit that ends on a full line with a blank one).
            for (std::size_t morceau = l.size(); morceau == kLigneUceRapport && r + 1 < fin_;) {
                morceau = ligne(++r).size();
                l += ligne(r);
            }
            l = sansBlancsFinaux(l);
            // The first two fields take four characters each, the two after them are skipped, and
            // the text from the eleventh on is wrapped.
            b.entrees.push_back({l.substr(0, 4), l.substr(4, 4), CouperTexte(l.size() > 10 ? l.substr(10) : "")});
        }
        // A block of a class beyond this run's classes: the units file of
        // a class of an earlier run of more classes, found by its name.
        if (nbClasses == 0 || b.classe <= nbClasses) uceCaracteristiques.push_back(std::move(b));
        i = r;
    }
    // With no block found pos_ stays put, so lireSegmentsRepetes searches from the same place.
    if (uceCaracteristiques.empty()) uceValides = false;
    else pos_ = i;
}

void TSynthese::lireSegmentsRepetes() {
    segmentsCorpus.clear();
    segmentsClasses.clear();
    const std::string titre = cp(" D2: Calcul des \"segments répétés\"");
    // The title of the segments of the whole corpus (the classes' title
    // goes on with " par classe").
    std::size_t t = pos_;
    for (; (t = chercher(t, titre)) != std::string::npos; ++t)
        if (sansBlancsFinaux(ligne(t)).ends_with(titre.substr(1))) break;
    // Titles that go on after the searched words were passed over; here none was left that ends
    // with them.
    if (t == std::string::npos) {
        segmentsValides = false;
        return;
    }
    // A segment line: number of words, (class,) count, the words.
    auto segment = [](const std::string& l, std::size_t nombres) -> std::optional<Segment> {
        const std::vector<std::string> m = mots(l);
        // At least one word must follow the numbers. Lines that fail this or the number test are
        // skipped by the loops below.
        if (m.size() <= nombres) return std::nullopt;
        for (std::size_t k = 0; k < nombres; ++k)
            if (!entier(m[k])) return std::nullopt;
        // The words from the end of the last number.
        std::size_t p = 0;
        // The numbers are looked up one after the other from the end of the previous one, so
        // repeated values are not confused. With two numbers, " 2  15 force vive" gives the count
        // "15" and the text "force vive".
        for (std::size_t k = 0; k < nombres; ++k) p = l.find(m[k], p) + m[k].size();
        return Segment{m[nombres - 1], std::string(sansBlancs(l.substr(p)))};
    };
    std::size_t i = t + 5;
    for (; i < fin_ && !contient(ligne(i), "----------------"); ++i)
        if (auto s = segment(ligne(i), 2)) segmentsCorpus.push_back(*s);
    const std::string classe = cp("*** classe n°");
    for (std::size_t c; (c = chercher(i, classe)) != std::string::npos;) {
        BlocSegments b;
        // chercher matched the title on this line, so find succeeds and the number is read from
        // just behind it.
        b.classe = static_cast<int>(premierEntier(std::string_view(ligne(c)).substr(ligne(c).find(classe) + classe.size()))
                                        .value_or(0));
        std::size_t r = c + 1;
        // "***" is the title of the next class, which the following search finds because i is set
        // to r itself.
        for (; r < fin_ && !contient(ligne(r), "***") && !contient(ligne(r), "----"); ++r)
            if (auto s = segment(ligne(r), 3)) b.entrees.push_back(*s);
        // Blocks numbered above nbClasses are read past but not kept; when the number of classes
        // is unknown, all are.
        if (nbClasses == 0 || b.classe <= nbClasses) segmentsClasses.push_back(std::move(b));
        i = r;
    }
    pos_ = i;
}

// Both times must read as h:m:s, with blanks around them allowed, or the result is empty. It is
// also empty when the two are equal, as parts of zero are left out.
std::string CalculerDuree(const std::string& debut, const std::string& fin) {
    auto secondes = [](const std::string& h) -> std::optional<int> {
        const std::string t = std::string(sansBlancs(h));
        int hh = 0, mm = 0, ss = 0;
        if (std::sscanf(t.c_str(), "%d:%d:%d", &hh, &mm, &ss) != 3) return std::nullopt;
        return hh * 3600 + mm * 60 + ss;
    };
    const auto a = secondes(debut), b = secondes(fin);
    if (!a || !b) return {};
    int d = *b - *a;
    // An end earlier than the start means that midnight was passed: 23:50:00 to 00:10:05 is -85195
    // s, plus 86400 is 1205 s, shown as "20 Min. et 5 Sec. ". A run of a day or more cannot be
    // told from a shorter one.
    if (d < 0) d += 24 * 3600;
    const int parties[3] = {d / 3600, d / 60 % 60, d % 60};
    const char* unites[3] = {" H. ", " Min. ", " Sec. "};
    std::string r;
    for (int k = 0; k < 3; ++k) {
        if (parties[k] == 0) continue;
        r += std::to_string(parties[k]) + unites[k];
        // "et " is added when a later part is not zero, which keeps it from ending the text.
        for (int l = k + 1; l < 3; ++l)
            if (parties[l] != 0) {
                r += "et ";
                break;
            }
    }
    return r;
}

// Breaks a text into lines of at most 49 characters, at a blank where there is one. The blank is
// not removed: it starts the next line.
std::string CouperTexte(const std::string& texte) {
    std::string reste = texte, r;
    while (reste.size() > 49) {
        std::size_t coupe = reste.find_last_of(' ', 48);
        // A cut at 0 would remove nothing and loop for ever. It can arise because the rest starts
        // with the blank of the last cut; a word too long for a line is then split at 49.
        if (coupe == std::string::npos || coupe == 0) coupe = 49;
        r += reste.substr(0, coupe) + "\n";
        reste.erase(0, coupe);
    }
    return r + reste;
}

}  // namespace redigel

namespace redigel {

std::string minimumUceMontre(const std::string& plan, const std::string& etape) {
    const long long p = entier(plan).value_or(0), e = entier(etape).value_or(0);
    // The plan's minimum is shown when it is set and below the stage's: 5 against 20 gives "5", 30
    // against 20 gives "20". An unreadable plan value counts as 0 and leaves the stage's figure.
    return p != 0 && p < e ? std::to_string(p) : std::string(sansBlancs(etape));
}

int analyseDuSelecteur(const std::vector<std::string>& identifiants, const std::string& selecteur) {
    // Goes from the last analysis to the first, so that the latest match wins. The index is signed
    // because the loop ends below zero; -1 means that no identifier contains the selector.
    for (int i = static_cast<int>(identifiants.size()) - 1; i >= 0; --i)
        if (identifiants[static_cast<std::size_t>(i)].find(selecteur) != std::string::npos) return i;
    return -1;
}

}  // namespace redigel
