/*
 * Finds the units that hold given forms and lays them out as styled text, in two ways. Over a
 * loaded corpus, the dictionary turns the typed texts into groups of forms, the groups select
 * units, and the selection is written in lines or columns. Over the unit file, a scan or an index
 * held in memory fills a list of byte positions, sorted by record, and the displays fetch the
 * records again at those positions. A class concordance uses the index to deliver its text block
 * by block, so its state carries over from one call to the next.
 */
#include "concordance.h"

#include "text_lines.h"

#include "platform/files.h"
#include "stages/common/uce_records.h"

#include <algorithm>
#include <fstream>

namespace rirazuz {

// ---------------------------------------------------------------- styled text

void TexteStyle::ajouter(std::string_view texte, Couleur couleur, bool gras, bool souligne) {
    // Without this test an empty text would leave an empty segment, and the next text would be
    // compared with that segment's look rather than with the last visible one.
    if (texte.empty()) return;
    if (!segments.empty()) {
        Segment& d = segments.back();
        if (d.couleur == couleur && d.gras == gras && d.souligne == souligne) {
            d.texte += texte;
            return;
        }
    }
    segments.push_back(Segment{std::string(texte), couleur, gras, souligne});
}

// Each segment goes through the other overload, so the first one joins the last segment already
// here when both have the same look.
void TexteStyle::ajouter(const TexteStyle& autre) {
    for (const Segment& s : autre.segments) ajouter(s.texte, s.couleur, s.gras, s.souligne);
}

std::string TexteStyle::texte() const {
    std::string t;
    for (const Segment& s : segments) t += s.texte;
    return t;
}

// ---------------------------------------------------------- whole-word search

bool caractereDeMot(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == '_' || c == '-') return true;
    // Windows-1252 letters: Š Œ Ž š œ ž Ÿ ƒ ª µ º and À-ÿ but × and ÷.
    switch (c) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            break;
    }
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

namespace {

// A unit file the stages wrote: a file, in their code page (one written
// again in UTF-8 would show its accents garbled, as class words).
bool fichierUnitesLisible(const std::string& chemin) {
    return fsx::is_file(chemin) && raisonIllisible(chemin).empty();
}

}  // namespace

namespace {

// Whether `forme` at p of `texte` stands alone. Only a side of the form that
// is a word character needs a boundary: a punctuation form ("," "?" "'")
// is found even glued to the word before or after it.
bool motEntierA(std::string_view texte, std::string_view forme, std::size_t p) {
    // The form must not be empty, since its first and last characters are read, and p must be a
    // place where it was found. Callers check both. A '#' is no word character, so a marked word
    // in a unit's raw text still has a free start.
    const std::size_t fin = p + forme.size();
    const bool debutLibre = p == 0 || !caractereDeMot(static_cast<unsigned char>(forme.front())) ||
                            !caractereDeMot(static_cast<unsigned char>(texte[p - 1]));
    const bool finLibre = fin == texte.size() || !caractereDeMot(static_cast<unsigned char>(forme.back())) ||
                          !caractereDeMot(static_cast<unsigned char>(texte[fin]));
    return debutLibre && finLibre;
}

}  // namespace

std::vector<std::size_t> occurrencesMotEntier(std::string_view texte, std::string_view forme) {
    std::vector<std::size_t> positions;
    if (forme.empty()) return positions;
    std::size_t p = texte.find(forme);
    while (p != std::string_view::npos) {
        const std::size_t fin = p + forme.size();
        if (motEntierA(texte, forme, p)) {
            positions.push_back(p);
            // After a hit the search resumes past it, so the positions of one form never overlap.
            // After a refusal it moves on by one character: for "non" in "nonnon non", positions 0
            // and 3 are refused and 7 is kept.
            p = texte.find(forme, fin);
        } else {
            p = texte.find(forme, p + 1);
        }
    }
    return positions;
}

// Applies the same test as occurrencesMotEntier but stops at the first hit, which is enough to
// select a unit. Keeping one shared test ensures that a selected unit has something to mark when
// it is displayed.
bool contientMotEntier(std::string_view texte, std::string_view forme) {
    if (forme.empty()) return false;
    std::size_t p = texte.find(forme);
    while (p != std::string_view::npos) {
        if (motEntierA(texte, forme, p)) return true;
        p = texte.find(forme, p + 1);
    }
    return false;
}

std::string sansDieses(std::string_view texte) {
    std::string r;
    r.reserve(texte.size());
    for (char c : texte)
        if (c != '#') r += c;
    return r;
}

// ------------------------------------------------- search over the loaded corpus

namespace {

// A starred word ("*doc_reference"): it stands in the u.c.i. lines, never in
// a unit's text.
bool motEtoile(std::string_view forme) { return !forme.empty() && forme.front() == '*'; }

// The dictionary writes a punctuation form as "P_" and its character; the
// texts hold the character itself.
std::string_view formeDansLeTexte(std::string_view complete) {
    // "P_," gives ",", while a longer form such as "P_ab" is left as it is. The result is a view
    // into the argument, so it must be copied before the argument goes away.
    return complete.size() == 3 && complete.substr(0, 2) == "P_" ? complete.substr(2) : complete;
}

}  // namespace

GroupesFormes GroupesConcordance(const std::vector<EntreeDictionnaire>& dictionnaire,
                                 const std::vector<std::string>& textes) {
    GroupesFormes groupes;
    groupes.reserve(textes.size());
    for (const std::string& t : textes) {
        // A group is added for every text, even a blank or unknown one, so group i always belongs
        // to text i. An empty group matches no unit: under Et it makes the whole selection empty,
        // under Ou it has no effect.
        std::vector<std::string>& groupe = groupes.emplace_back();
        const std::string_view cle = trimBlanks(t);
        if (cle.empty()) continue;
        // A starred word is its own form: it stands in the u.c.i. lines,
        // whatever the dictionary says of it.
        if (motEtoile(cle)) {
            groupe.emplace_back(cle);
            continue;
        }
        // A text equal to a reduced form brings in all the complete forms filed under it; a text
        // equal to a complete form brings in that entry. An entry that matches both ways is added
        // once, as the two tests share one condition.
        for (const EntreeDictionnaire& e : dictionnaire)
            if (trimBlanks(e.formeReduite) == cle || trimBlanks(e.formeComplete) == cle)
                groupe.emplace_back(formeDansLeTexte(trimBlanks(e.formeComplete)));
    }
    return groupes;
}

namespace {

// A form is looked for in the unit's text, a starred word in the line of
// its u.c.i.
bool groupeTrouve(std::string_view texte, std::string_view entete, const std::vector<std::string>& groupe) {
    // The forms of one group are alternatives: one hit is enough, whatever the link between
    // groups. An empty group returns false.
    for (const std::string& f : groupe)
        if (contientMotEntier(motEtoile(f) ? entete : texte, f)) return true;
    return false;
}

bool uceRetenue(std::string_view texte, std::string_view entete, const RequeteConcordance& r) {
    // Et needs a hit in every group, though each may be met by a different form, and one by the
    // u.c.i. line while another is met by the unit's text. With no group at all this branch would
    // accept everything, so SelectionnerUce stops that case earlier.
    if (r.liaison == Liaison::Et) {
        for (const auto& g : r.groupes)
            if (!groupeTrouve(texte, entete, g)) return false;
        return true;
    }
    for (const auto& g : r.groupes)
        if (groupeTrouve(texte, entete, g)) return true;
    return false;
}

// Every whole-word occurrence of any form of the groups in a text, as
// [start, end) spans in ascending order, overlaps merged.
std::vector<std::pair<std::size_t, std::size_t>> spansFormes(std::string_view texte, const GroupesFormes& groupes) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const auto& g : groupes)
        for (const std::string& f : g)
            for (std::size_t p : occurrencesMotEntier(texte, f)) spans.emplace_back(p, p + f.size());
    // Forms are searched one after the other, so their spans arrive out of order; sorting by start
    // lets one pass merge them.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<std::size_t, std::size_t>> fusion;
    for (const auto& s : spans) {
        // Touching spans are joined as well as overlapping ones: [0,3) and [3,5) become [0,5). The
        // maximum matters when a short span lies inside a longer one, as [2,4) in [0,9), which
        // must not shorten it.
        if (!fusion.empty() && s.first <= fusion.back().second)
            fusion.back().second = std::max(fusion.back().second, s.second);
        else
            fusion.push_back(s);
    }
    return fusion;
}

// A line whose occurrences of the groups' forms are red and bold.
void ajouterMarque(TexteStyle& t, std::string_view ligne, Couleur couleur, bool gras, const GroupesFormes& groupes) {
    std::size_t i = 0;
    for (const auto& [debut, fin] : spansFormes(ligne, groupes)) {
        // The spans are ascending and disjoint, so debut is never below i. With overlapping spans
        // this unsigned difference would wrap and the text would be written twice.
        t.ajouter(ligne.substr(i, debut - i), couleur, gras);
        t.ajouter(ligne.substr(debut, fin - debut), Couleur::Rouge, true);
        i = fin;
    }
    t.ajouter(ligne.substr(i), couleur, gras);
}

// The degree sign is a single Windows-1252 byte, so the padded widths further down can count bytes
// as characters.
const std::string kNumero = "n\xB0";

// The same string serves to search starred words and to display them, so positions found in it are
// valid in the line that is cut or marked.
std::string enteteUci(const TUci& u) {
    std::string e = "uci " + kNumero + std::to_string(u.numero) + " " + u.premierMotEtoile + " ";
    for (const std::string& w : u.motsEtoiles) e += w + " ";
    return e;
}

}  // namespace

SelectionConcordance SelectionnerUce(const TCorpusUce& corpus, const RequeteConcordance& requete,
                                     const std::function<void(int, int)>& progression) {
    SelectionConcordance s;
    // An empty query would select every unit: it selects none.
    if (requete.groupes.empty()) {
        if (progression) progression(0, 0);
        return s;
    }
    // The header lines are built only when some form is starred, which spares making one string
    // per u.c.i. for ordinary words.
    bool etoiles = false;
    for (const auto& g : requete.groupes)
        for (const std::string& f : g) etoiles = etoiles || motEtoile(f);
    for (const TUci& uci : corpus.listeUci) {
        UciSelectionnee choix;
        const std::string entete = etoiles ? enteteUci(uci) : std::string();
        for (const TUce* uce : uci.listeUce) {
            // Counted before the class filter, so the progress covers every unit of the corpus and
            // not just those of the class.
            ++s.testees;
            // The mask is true once every 1024 units; the call after the loops gives the final
            // counts.
            if (progression && (s.testees & 1023) == 0) progression(s.testees, s.trouvees);
            if (requete.classe != 0 && uce->classe != requete.classe) continue;
            if (!uceRetenue(uce->texte, entete, requete)) continue;
            ++s.trouvees;
            choix.uce.push_back(uce);
        }
        if (!choix.uce.empty()) {
            // The selection keeps pointers into the corpus, so the corpus must outlive it and must
            // not be changed meanwhile. A u.c.i. enters only when at least one of its units was
            // chosen.
            choix.uci = &uci;
            s.uci.push_back(std::move(choix));
        }
    }
    if (progression) progression(s.testees, s.trouvees);
    return s;
}

TexteStyle ConcordanceEnLignes(const SelectionConcordance& selection, const GroupesFormes& groupes) {
    TexteStyle t;
    for (const UciSelectionnee& u : selection.uci) {
        ajouterMarque(t, enteteUci(*u.uci), Couleur::Vert, true, groupes);
        t.ajouter("\n", Couleur::Vert, true);
        for (const TUce* e : u.uce) {
            ajouterMarque(t,
                          "uce " + kNumero + std::to_string(e->numero) + "  Classe " + std::to_string(e->classe) +
                              "  Khi2=" + std::to_string(e->khi2) + " ",
                          Couleur::Bleu, true, groupes);
            t.ajouter("\n", Couleur::Bleu, true);
            // The '#' goes before the forms are searched, because the spans must be positions in
            // the line as it is displayed. The selection was made on the text with its marks,
            // which cut no word in two as long as they stand at a word's start.
            ajouterMarque(t, sansDieses(e->texte), Couleur::Noir, false, groupes);
            t.ajouter("\n");
        }
        t.ajouter("\n");
    }
    return t;
}

namespace {

// One line of the column layout: the unit or u.c.i. number, W characters of
// left context, the character before the occurrence and the occurrence (red,
// bold), W characters of right context.
void ligneEnColonne(TexteStyle& t, std::string numero, std::string_view texte, std::size_t p, std::size_t longueur,
                    int w) {
    // "uce n°5" is 7 bytes long and gets 4 blanks, so the left context starts at the same column
    // on each line. A number of more than five digits is not cut and shifts its own line.
    const std::size_t largeur = 6 + 5;  // "uce n°" and five characters
    if (numero.size() < largeur) numero.append(largeur - numero.size(), ' ');
    t.ajouter(numero, Couleur::Bleu, true);
    // The character before the occurrence goes with it.
    const std::size_t debutRouge = p > 0 ? p - 1 : 0;
    // With w = 24 and p = 40, the red part starts at 39 and the left context is the 24 characters
    // from 15. With p = 10 it is the 9 characters from 0, and 15 blanks are put before them. The
    // comparison avoids an unsigned subtraction below zero.
    const std::size_t debutGauche = debutRouge > static_cast<std::size_t>(w) ? debutRouge - w : 0;
    std::string gauche(texte.substr(debutGauche, debutRouge - debutGauche));
    gauche.insert(0, static_cast<std::size_t>(w) - gauche.size(), ' ');
    t.ajouter(gauche);
    t.ajouter(texte.substr(debutRouge, p + longueur - debutRouge), Couleur::Rouge, true);
    // p and longueur must come from a search in this same text: p + longueur is then at most its
    // size, which substr requires. A context cut short by the end of the text is padded back to w.
    std::string droite(texte.substr(p + longueur, static_cast<std::size_t>(w)));
    droite.append(static_cast<std::size_t>(w) - droite.size(), ' ');
    t.ajouter(droite);
    t.ajouter("\n");
}

}  // namespace

TexteStyle ConcordanceEnColonnes(const SelectionConcordance& selection, const GroupesFormes& groupes) {
    TexteStyle t;
    for (const auto& groupe : groupes) {
        std::size_t plusLongue = 0;
        for (const std::string& f : groupe) plusLongue = std::max(plusLongue, f.size());
        // The contexts share what the longest form of the group leaves of 57 characters: 9
        // characters give 24 on each side. A form longer than 57 would give a negative width,
        // hence the floor at 0.
        const int w = std::max(0, (57 - static_cast<int>(plusLongue)) / 2);
        // The whole selection is walked again for each group, so a unit that holds forms of two
        // groups has its lines under both.
        for (const UciSelectionnee& u : selection.uci) {
            // A starred word's occurrence is in the line of the u.c.i.: one
            // line for the u.c.i., whatever number of its units were chosen.
            const std::string entete = enteteUci(*u.uci);
            for (const std::string& f : groupe)
                if (motEtoile(f))
                    for (std::size_t p : occurrencesMotEntier(entete, f))
                        ligneEnColonne(t, "uci " + kNumero + std::to_string(u.uci->numero), entete, p, f.size(), w);
            for (const TUce* e : u.uce) {
                // Positions are looked up in the text without marks, since that is the text
                // ligneEnColonne cuts.
                const std::string texte = sansDieses(e->texte);
                for (const std::string& f : groupe) {
                    if (motEtoile(f)) continue;
                    for (std::size_t p : occurrencesMotEntier(texte, f))
                        ligneEnColonne(t, "uce " + kNumero + std::to_string(e->numero), texte, p, f.size(), w);
                }
            }
        }
    }
    return t;
}

std::optional<ResultatConcordance> ConstruireConcordance(const std::string& fichierDictionnaire,
                                                         const TCorpusUce* corpus,
                                                         const std::vector<std::string>& textes, Liaison liaison,
                                                         int classe, Disposition disposition,
                                                         const std::function<void(int, int)>& progression,
                                                         std::size_t largeurCoupe) {
    const auto dico = LireFormesCompletes(fichierDictionnaire, {});
    // The result is missing only when the dictionary could not be read. A null corpus still gives
    // the groups, with an empty selection and an empty text.
    if (!dico) return std::nullopt;
    ResultatConcordance r;
    r.groupes = GroupesConcordance(*dico, textes);
    // A starred text exactly as long as largeurCoupe is taken for a possibly shortened word. With
    // a width of 5, "*sexe" is replaced by "*sexe_f" and "*sexe_h" if the corpus has them; if
    // nothing begins that way the text stays as it was. A width of 0 turns this off. It must
    // happen before the selection, so that searching and marking use the same forms.
    if (corpus && largeurCoupe > 0)
        for (auto& groupe : r.groupes)
            if (groupe.size() == 1 && motEtoile(groupe[0]) && groupe[0].size() == largeurCoupe)
                if (auto entiers = motsEtoilesCommencantPar(*corpus, groupe[0]); !entiers.empty())
                    groupe = std::move(entiers);
    if (corpus) {
        r.selection = SelectionnerUce(*corpus, RequeteConcordance{r.groupes, liaison, classe}, progression);
    } else if (progression) {
        progression(0, 0);
    }
    r.texte = disposition == Disposition::Lignes ? ConcordanceEnLignes(r.selection, r.groupes)
                                                 : ConcordanceEnColonnes(r.selection, r.groupes);
    return r;
}

std::vector<std::string> motsEtoilesCommencantPar(const TCorpusUce& corpus, std::string_view debut) {
    std::vector<std::string> mots;
    // Every word begins with an empty text, so without this test all the starred words would be
    // returned.
    if (debut.empty()) return mots;
    const auto ajouter = [&](std::string_view mot) {
        mot = trimBlanks(mot);
        // The words come back without duplicates, in the order the corpus first shows them. The
        // test on the star keeps out a first word that is not a starred word.
        if (motEtoile(mot) && mot.starts_with(debut) && std::find(mots.begin(), mots.end(), mot) == mots.end())
            mots.emplace_back(mot);
    };
    for (const TUci& u : corpus.listeUci) {
        ajouter(u.premierMotEtoile);
        for (const std::string& w : u.motsEtoiles) ajouter(w);
    }
    return mots;
}

// ------------------------------------------------------ search in the unit file

namespace {

// This split differs from caractereDeMot: here the apostrophe does not cut, so "l'eau" is one word
// and "eau" alone is not found in it. The star and the underscore do not cut either, which keeps
// "*sexe_f" whole.
bool separateur(char c) {
    switch (c) {
        case ' ':
        case '#':
        case '\n':
        case ',':
        case ';':
        case '.':
        case ':':
        case '?':
        case '!':
        case '(':
        case ')':
        case '$':
        case '\xA3':
        case '"':
        case '/':
        case '}':
        case '[':
        case ']':
            return true;
        default:
            return false;
    }
}

// Words longer than this are never occurrences.
constexpr std::size_t kMotMax = 99;

// What a scan looks for, from the text it is given.
struct Recherche {
    std::string texte;
    std::string forme;
    bool etoile = false;
    bool chercheSeparateur = false;

    explicit Recherche(std::string_view t) : texte(t) {
        if (texte.size() >= 2 && texte[0] == 'P' && texte[1] == '_') texte = texte.size() > 2 ? texte.substr(2, 1) : "";
        // The last character of the text is dropped, so callers must end a form with one extra
        // character: "eau " searches "eau", while "eau" would search "ea". For "P_, " the text
        // becomes ",", the form is empty, and the separator search takes over.
        forme = texte.empty() ? std::string() : texte.substr(0, texte.size() - 1);
        etoile = !texte.empty() && texte[0] == '*';
        // A text that begins with a separator finds that separator, as one character.
        chercheSeparateur = !texte.empty() && separateur(texte[0]);
    }
};

// Where a record's words start: u.c.i. headers from their first column
// (only starred texts look there), units after the 13 columns of their head.
std::size_t debutMots(bool entete) { return entete ? 0 : 13; }

// The class of a record, as the scans read it (0 when unreadable).
int classeEnregistrement(const std::string& ligne, bool entete) {
    if (entete) {
        tvr::UciHeader h;
        return tvr::parse_uci_header(ligne, h) ? h.class_mark : 0;
    }
    tvr::UceLine l;
    return tvr::parse_uce_line(ligne, tvr::UceLayout::Corpus, l) ? l.cls : 0;
}

// Keeps the list sorted by record position with one entry per record, and the occurrences sorted
// inside each entry. Both binary searches rely on that order, so the list must be empty or filled
// by this function. It lets several forms be searched one after the other into one list and still
// come out in file order.
void enregistrer(UnitesTrouvees& liste, long long positionUci, long long positionUce, OccurrenceTrouvee occ,
                 bool& nouvelle) {
    auto it = std::lower_bound(liste.begin(), liste.end(), positionUce,
                               [](const UniteTrouvee& u, long long p) { return u.positionUce < p; });
    // Tells the caller whether the record was new: a second hit in the same unit uses up an
    // occurrence but not a unit.
    nouvelle = it == liste.end() || it->positionUce != positionUce;
    if (nouvelle) it = liste.insert(it, UniteTrouvee{positionUci, positionUce, {}});
    auto& occs = it->occurrences;
    auto o = std::lower_bound(occs.begin(), occs.end(), occ.position,
                              [](const OccurrenceTrouvee& a, long long p) { return a.position < p; });
    occs.insert(o, occ);
}

// Returns false only when the file cannot be read; finding nothing is still a success. n limits
// the occurrences of this call, while unitesAChercher, when given, limits the distinct records and
// is decreased in place so that it can run across several calls. A class of 0 accepts every
// record.
bool scanner(const std::string& fichierUce, std::string_view texteRecherche, int n, int classe,
             int* unitesAChercher, UnitesTrouvees& liste, const std::function<void(int)>& progression) {
    // Only a file is opened: a FIFO in its place would hold the open.
    if (!fichierUnitesLisible(fichierUce)) return false;
    // Binary mode keeps the offsets equal to byte positions, which the displays later pass to
    // seekg.
    std::ifstream in(fsx::resolve(fichierUce), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const long long taille = static_cast<long long>(in.tellg());
    in.seekg(0, std::ios::beg);

    const Recherche r(texteRecherche);
    const std::string& texte = r.texte;
    const std::string& forme = r.forme;
    const bool etoile = r.etoile;
    const bool chercheSeparateur = r.chercheSeparateur;

    tvr::UceRecordReader lecteur(in, tvr::UceLayout::Corpus);
    tvr::UceRecord rec;
    long long positionUci = 0;
    int dernierPourcent = -1;
    const auto fini = [&] { return n <= 0 || (unitesAChercher && *unitesAChercher <= 0); };
    while (!fini() && lecteur.next(rec)) {
        if (progression && taille > 0) {
            const int p = static_cast<int>(rec.end * 100 / taille);
            // Reported only when the percentage changes, so a large file makes about a hundred
            // calls and not one per record.
            if (p != dernierPourcent) progression(dernierPourcent = p);
        }
        const std::string& ligne = rec.line;
        int classeLigne = 0;
        std::size_t debut = 0;
        if (rec.is_header()) {
            // A header hit is stored with this offset as both of its positions; that equality is
            // how the displays and the export recognise it.
            positionUci = rec.offset;
            // Only the starred words of a header can be looked for in it.
            if (!etoile) continue;
            tvr::UciHeader h;
            if (tvr::parse_uci_header(ligne, h)) classeLigne = h.class_mark;
        } else {
            // Units hold no starred word; their text starts after the 13
            // columns of their head.
            if (etoile) continue;
            debut = 13;
            tvr::UceLine l;
            if (tvr::parse_uce_line(ligne, tvr::UceLayout::Corpus, l)) classeLigne = l.cls;
        }
        // A record whose head cannot be parsed has class 0 here, so any class filter leaves it
        // out.
        if (classe != 0 && classeLigne != classe) continue;
        std::size_t i = debut;
        while (i <= ligne.size() && !fini()) {
            // Two separators in a row give an empty word: in "les #eau" the words are "les", an
            // empty one between the blank and the '#', and "eau". The form is tested for being
            // empty so that these never count as hits.
            std::size_t j = i;
            while (j < ligne.size() && !separateur(ligne[j])) ++j;
            const std::string_view mot(ligne.data() + i, j - i);
            const bool finLigne = j >= ligne.size();
            bool trouve = false;
            OccurrenceTrouvee occ;
            if (!forme.empty() && mot.size() <= kMotMax && mot == forme) {
                trouve = true;
                occ = {static_cast<long long>(i), static_cast<int>(mot.size())};
            } else if (chercheSeparateur && !finLigne && ligne[j] == texte[0]) {
                trouve = true;
                occ = {static_cast<long long>(j), 1};
            }
            if (trouve) {
                bool nouvelle = false;
                enregistrer(liste, positionUci, rec.offset, occ, nouvelle);
                --n;
                if (nouvelle && unitesAChercher) --*unitesAChercher;
                // A word and its separator may both be occurrences.
                if (!fini() && chercheSeparateur && occ.longueur != 1 && !finLigne && ligne[j] == texte[0]) {
                    enregistrer(liste, positionUci, rec.offset, {static_cast<long long>(j), 1}, nouvelle);
                    --n;
                }
            }
            if (finLigne) break;
            i = j + 1;
        }
    }
    return true;
}

}  // namespace

bool ChercherForme(const std::string& fichierUce, std::string_view texte, int n, UnitesTrouvees& liste,
                   const std::function<void(int)>& progression) {
    return scanner(fichierUce, texte, n, 0, nullptr, liste, progression);
}

bool ChercherFormeClasse(const std::string& fichierUce, std::string_view texte, int n, int classe,
                         int& unitesAChercher, UnitesTrouvees& liste, const std::function<void(int)>& progression) {
    return scanner(fichierUce, texte, n, classe, &unitesAChercher, liste, progression);
}

// Gathers the complete forms of a reduced form and searches each of them into one list. A blank or
// unknown reduced form leaves nothing to search and returns true without opening the file.
bool ChercherFormesCompletes(const std::string& fichierUce, std::string_view formeReduite,
                             const std::vector<EntreeDictionnaire>& liste, int& longueurFormeMax,
                             UnitesTrouvees& trouvees, const std::function<void(int)>& progression) {
    const std::string_view cle = trimBlanks(formeReduite);
    long long total = 0;
    std::vector<std::string> formes;
    for (const EntreeDictionnaire& e : liste) {
        if (cle.empty() || trimBlanks(e.formeReduite) != cle) continue;
        total += parseInteger(e.effectif).value_or(0);
        std::string f;
        for (char c : e.formeComplete)
            if (c != ' ') f += c;
        // This blank is the extra character that the search drops from the end of its text.
        f += ' ';
        // The maximum is only ever raised, so the caller must set it beforehand. It counts the
        // added blank: "citoyens" gives 9.
        longueurFormeMax = std::max(longueurFormeMax, static_cast<int>(f.size()));
        formes.push_back(std::move(f));
    }
    // The counts of all the forms are summed, and each form may use the whole sum, since n is
    // passed by value. The cap keeps a huge total within an int.
    const int n = static_cast<int>(std::min<long long>(total, 1 << 30));
    for (const std::string& f : formes)
        if (!ChercherForme(fichierUce, f, n, trouvees, progression)) return false;
    return true;
}

namespace {

// Reads the records at the recorded positions of one unit file.
class LecteurPositions {
public:
    // On failure ok() stays false, and the caller must check it before reading any record.
    explicit LecteurPositions(const std::string& chemin) {
        if (!fichierUnitesLisible(chemin)) return;
        in_.open(fsx::resolve(chemin), std::ios::binary);
        ok_ = static_cast<bool>(in_);
    }
    bool ok() const { return ok_; }
    // The record at that offset (its continuation lines joined); empty when
    // the offset is past the end.
    const std::string& a(long long position) {
        // Consecutive units often ask for the same record, so the last one is kept. dejaLu_
        // prevents a first request for -1, the starting value of dernier_, from passing for a
        // record already read. The returned reference holds until the next call with another
        // position.
        if (position == dernier_ && dejaLu_) return ligne_;
        // A previous read may have reached the end of the file; without clearing the stream state,
        // the later seeks or reads would fail.
        in_.clear();
        in_.seekg(position);
        tvr::UceRecordReader lecteur(in_, tvr::UceLayout::Corpus);
        tvr::UceRecord rec;
        ligne_ = lecteur.next(rec) ? rec.line : std::string();
        dernier_ = position;
        dejaLu_ = true;
        return ligne_;
    }

private:
    std::ifstream in_;
    bool ok_ = false;
    std::string ligne_;
    long long dernier_ = -1;
    bool dejaLu_ = false;
};

// Columns count from 1 and both ends are included: 1 to 4 gives exactly four characters, padded
// with blanks when the line is shorter, so the numbers in the headers line up.
std::string cols(std::string_view ligne, std::size_t a, std::size_t b) {
    std::string s(columns(ligne, a, b));
    s.resize(b - a + 1, ' ');
    return s;
}

// The text without its "#", appended in black as the spans between them
// (they join into one run) rather than through a copy.
void ajouterSansDieses(TexteStyle& t, std::string_view texte) {
    for (;;) {
        const std::size_t diese = texte.find('#');
        // When no '#' is left, diese is npos and substr takes the whole remainder, an empty one
        // included, before the return.
        t.ajouter(texte.substr(0, diese));
        if (diese == std::string_view::npos) return;
        texte.remove_prefix(diese + 1);
    }
}

// The part [debut, fin) of a line with its "#" removed, the occurrences that
// fall in it red and bold.
void ajouterAvecOccurrences(TexteStyle& t, std::string_view ligne, std::size_t debut,
                            const std::vector<OccurrenceTrouvee>& occs) {
    std::size_t i = debut;
    for (const OccurrenceTrouvee& o : occs) {
        const auto p = static_cast<std::size_t>(o.position);
        // An occurrence that starts inside one already written is skipped, as is a second entry
        // for the same position; otherwise p - i would wrap. One beyond the end of the line is
        // skipped too.
        if (p < i || p >= ligne.size()) continue;
        ajouterSansDieses(t, ligne.substr(i, p - i));
        const std::size_t fin = std::min(ligne.size(), p + static_cast<std::size_t>(o.longueur));
        t.ajouter(ligne.substr(p, fin - p), Couleur::Rouge, true);
        i = fin;
    }
    // A line shorter than its head leaves i beyond the end, where substr would throw.
    if (i < ligne.size()) ajouterSansDieses(t, ligne.substr(i));
}

// The occurrence of a u.c.i. header: the line up to it, the character before
// it and the occurrence in red, then at most `suite` characters.
void ajouterOccurrenceUci(TexteStyle& t, std::string_view ligne, const OccurrenceTrouvee& o, std::size_t suite) {
    // The position is brought back inside the line, because a record that cannot be read again
    // comes back empty and substr would throw.
    const auto p = std::min(static_cast<std::size_t>(o.position), ligne.size());
    const std::size_t debutRouge = p > 0 ? p - 1 : 0;
    t.ajouter(ligne.substr(0, debutRouge));
    const std::size_t fin = std::min(ligne.size(), p + static_cast<std::size_t>(o.longueur));
    t.ajouter(ligne.substr(debutRouge, fin - debutRouge), Couleur::Rouge, false);
    t.ajouter(ligne.substr(fin, suite));
    t.ajouter("\n");
}

// The line display of a list, reading its records through `lecteur` (an
// object with `a(position)`, the record that starts there).
// `de` and `a` bound the units written; `uciPrecedente` is the u.c.i. of the
// unit written before them (-1 for none) and becomes that of the last one.
template <typename Lecteur>
void lignesDesUnites(TexteStyle& t, Lecteur& lecteur, const UnitesTrouvees& liste, std::size_t de, std::size_t a,
                     long long& uciPrecedente, Couleur couleurUci, Couleur couleurUce) {
    const std::string numero = "n\xB0";
    for (std::size_t i = de; i < std::min(a, liste.size()); ++i) {
        const UniteTrouvee& u = liste[i];
        // Equal positions mean that the hit is in the header itself, so its line is shown in place
        // of a unit. Noting the u.c.i. here prevents the units that follow from repeating the
        // header.
        if (u.positionUci == u.positionUce) {
            t.ajouter("UCI " + numero, Couleur::Bleu);
            if (!u.occurrences.empty()) ajouterOccurrenceUci(t, lecteur.a(u.positionUce), u.occurrences.front(), 29);
            uciPrecedente = u.positionUci;
            continue;
        }
        t.ajouter("\n");
        // The header is written when the u.c.i. changes, so units of the same u.c.i. must be
        // neighbours in the list, as they are when it is sorted by position.
        if (u.positionUci != uciPrecedente) {
            const std::string uci = lecteur.a(u.positionUci);
            t.ajouter("UCI " + numero + cols(uci, 1, 4) + ", " + std::string(columnsFrom(uci, 6)) + "\n", couleurUci,
                      true);
            uciPrecedente = u.positionUci;
        }
        // With the file reader this reference points into its single record buffer, so no other
        // record may be fetched until the line is written.
        const std::string& ligne = lecteur.a(u.positionUce);
        t.ajouter("UCE " + numero + cols(ligne, 1, 4) + ", Classe " + numero + cols(ligne, 5, 8) + ", Khi2 =" +
                      cols(ligne, 10, 13) + ". ",
                  couleurUce, true);
        // Starts at offset 13, like the scan, and the positions count from the start of the
        // record, head included.
        ajouterAvecOccurrences(t, ligne, 13, u.occurrences);
        t.ajouter("\n");
    }
}

template <typename Lecteur>
TexteStyle lignesDesUnites(Lecteur& lecteur, const UnitesTrouvees& liste, Couleur couleurUci, Couleur couleurUce) {
    TexteStyle t;
    // No record starts at -1, so the first unit always gets its header.
    long long uciPrecedente = -1;
    lignesDesUnites(t, lecteur, liste, 0, liste.size(), uciPrecedente, couleurUci, couleurUce);
    return t;
}

std::optional<TexteStyle> afficherEnLigne(const std::string& fichierUce, const UnitesTrouvees& liste,
                                          Couleur couleurUci, Couleur couleurUce) {
    LecteurPositions lecteur(fichierUce);
    if (!lecteur.ok()) return std::nullopt;
    return lignesDesUnites(lecteur, liste, couleurUci, couleurUce);
}

bool finDePhrase(char c) { return c == '.' || c == '?' || c == '!'; }

}  // namespace

std::optional<TexteStyle> AfficherConcordanceEnLigne(const std::string& fichierUce, const UnitesTrouvees& liste) {
    if (liste.empty()) {
        // An empty list needs no record, yet an absent file is still reported as a failure rather
        // than as a search without hits.
        if (!fsx::is_file(fsx::resolve(fichierUce))) return std::nullopt;
        TexteStyle t;
        t.ajouter("\n\t Il n'y a pas d'UCE contenant ces Formes", Couleur::Noir, true);
        return t;
    }
    return afficherEnLigne(fichierUce, liste, Couleur::Bleu, Couleur::Vert);
}

// Shows u.c.i. in green and units in blue, the reverse of AfficherConcordanceEnLigne, and gives an
// empty text for an empty list where that one writes a message.
std::optional<TexteStyle> AfficherConcordanceClasse(const std::string& fichierUce, const UnitesTrouvees& liste) {
    return afficherEnLigne(fichierUce, liste, Couleur::Vert, Couleur::Bleu);
}

std::optional<TexteStyle> AfficherConcordanceEnColonne(const std::string& fichierUce, const UnitesTrouvees& liste,
                                                       int longueurFormeMax) {
    LecteurPositions lecteur(fichierUce);
    if (!lecteur.ok()) return std::nullopt;
    // The longest form is taken from 72 characters and the rest halved: 10 gives 31. The floor of
    // 2 keeps w - 1 positive when the form is very long.
    const int w = std::max(2, (72 - longueurFormeMax) / 2);
    TexteStyle t;
    const std::string numero = "n\xB0";
    for (const UniteTrouvee& u : liste) {
        const std::string& ligne = lecteur.a(u.positionUce);
        if (u.positionUci == u.positionUce) {
            t.ajouter("UCI   :", Couleur::Bleu);
            if (!u.occurrences.empty())
                ajouterOccurrenceUci(t, ligne, u.occurrences.front(), static_cast<std::size_t>(std::max(0, w - 3)));
            continue;
        }
        t.ajouter("UCE " + numero + cols(ligne, 1, 4), Couleur::Bleu);
        bool premiere = true;
        for (const OccurrenceTrouvee& o : u.occurrences) {
            const auto p = std::min(static_cast<std::size_t>(o.position), ligne.size());
            // "UCE n°" and four columns take 10 characters, so further occurrences of the same
            // unit are indented by as much and stay aligned.
            if (!premiere) t.ajouter(std::string(10, ' '));
            premiere = false;
            // Left context: the nearest w - 1 characters from column 13,
            // starting on a word boundary and after the last sentence end;
            // each "#" removed with a blank entering at the left.
            const std::size_t debutTexte = std::min<std::size_t>(12, p);
            const std::size_t debut = p - std::min<std::size_t>(p - debutTexte, static_cast<std::size_t>(w - 1));
            std::string gauche = ligne.substr(debut, p - debut);
            // The cut may fall inside a word, so everything before the first blank is blanked:
            // "toyens libres et " becomes six blanks followed by " libres et ". Without any blank
            // the whole context is emptied.
            const std::size_t blanc = gauche.find(' ');
            const std::size_t jusque = blanc == std::string::npos ? gauche.size() : blanc;
            for (std::size_t k = 0; k < jusque; ++k) gauche[k] = ' ';
            for (std::size_t k = 0; k < gauche.size(); ++k) {
                if (gauche[k] == '#') {
                    // The length does not change, so the occurrence stays in its column. The shift
                    // puts an already examined character at k, and the next step goes on with the
                    // one that followed the '#'.
                    gauche.erase(k, 1);
                    gauche.insert(gauche.begin(), ' ');
                } else if (finDePhrase(gauche[k])) {
                    // The sentence end and the character after it are blanked with all that
                    // precedes them: "fin. Le " keeps only "Le ", in its place. Since the scan
                    // goes on, the last sentence end decides.
                    const std::size_t jusqua = std::min(gauche.size(), k + 2);
                    for (std::size_t m = 0; m < jusqua; ++m) gauche[m] = ' ';
                    k = jusqua - 1;
                }
            }
            // The context has at most w - 1 characters, so at least one blank comes before it and
            // each red part starts at the same column.
            t.ajouter(std::string(static_cast<std::size_t>(w) > gauche.size() ? w - gauche.size() : 0, ' ') + gauche);
            const std::size_t fin = std::min(ligne.size(), p + static_cast<std::size_t>(o.longueur));
            t.ajouter(ligne.substr(p, fin - p), Couleur::Rouge, true);
            // Right context: at most w - 1 characters, cut at its last blank
            // when the line goes on, and just after its first sentence end.
            std::string droite = ligne.substr(fin, static_cast<std::size_t>(w - 1));
            // A context cut as "libres et ega" keeps "libres et", without the broken word. If it
            // reaches the end of the line, its last word is whole and stays.
            if (fin + droite.size() < ligne.size()) {
                const std::size_t b = droite.rfind(' ');
                droite = b == std::string::npos ? std::string() : droite.substr(0, b);
            }
            droite = sansDieses(droite);
            for (std::size_t k = 0; k < droite.size(); ++k)
                if (finDePhrase(droite[k])) {
                    droite.resize(k + 1);
                    break;
                }
            t.ajouter(droite);
            t.ajouter("\n");
        }
    }
    return t;
}

// Turns a selection from the loaded corpus into a position list that the file displays and the
// export can use. The occurrences are left empty, so the line display shows such units with
// nothing in red.
UnitesTrouvees unitesDeSelection(const SelectionConcordance& selection) {
    UnitesTrouvees liste;
    for (const UciSelectionnee& u : selection.uci) {
        if (!u.uci) continue;
        // The loader keeps each record's offset plus one.
        for (const TUce* e : u.uce)
            if (e) liste.push_back(UniteTrouvee{u.uci->debut - 1, e->debut - 1, {}});
    }
    return liste;
}

std::optional<std::string> TexteExportConcordance(const std::string& fichierUce, const UnitesTrouvees& liste,
                                                  const std::function<void(int)>& avance) {
    LecteurPositions lecteur(fichierUce);
    if (!lecteur.ok()) return std::nullopt;
    std::string sortie;
    long long uciEcrite = -1;
    int faites = 0;
    for (const UniteTrouvee& u : liste) {
        if (avance) avance(++faites);
        if (u.positionUci != uciEcrite) {
            // The number in the first four columns gives way to the stars: "0012 *sexe_f" is
            // written as "**** *sexe_f". The line is written once per run of units of the same
            // u.c.i.
            sortie += "****" + std::string(columnsFrom(lecteur.a(u.positionUci), 5)) + "\n";
            uciEcrite = u.positionUci;
        }
        // A starred word found in the header has no unit text of its own.
        if (u.positionUci == u.positionUce) continue;
        sortie += sansDieses(columnsFrom(lecteur.a(u.positionUce), 15)) + "$\n";
    }
    return sortie;
}

// ------------------------------------------------- the unit file read once

std::optional<UnitesEnMemoire> UnitesEnMemoire::lire(const std::string& fichierUce, int classe) {
    // Every record is stored whatever its class, since the displays need the headers too; the
    // class only limits which records are indexed.
    if (!fichierUnitesLisible(fichierUce)) return std::nullopt;
    std::ifstream in(fsx::resolve(fichierUce), std::ios::binary);
    if (!in) return std::nullopt;
    std::optional<UnitesEnMemoire> u(std::in_place);
    u->classe_ = classe;
    tvr::UceRecordReader lecteur(in, tvr::UceLayout::Corpus);
    tvr::UceRecord rec;
    long long positionUci = 0;
    while (lecteur.next(rec)) {
        const bool entete = rec.is_header();
        if (entete) positionUci = rec.offset;
        u->enregistrements_.push_back(Enregistrement{rec.offset, positionUci, std::move(rec.line), entete});
    }
    // The words are indexed once every line has its place: the index keeps
    // views of the lines.
    for (std::size_t e = 0; e < u->enregistrements_.size(); ++e) {
        const Enregistrement& r = u->enregistrements_[e];
        if (classe != 0 && classeEnregistrement(r.ligne, r.entete) != classe) continue;
        const std::string& ligne = r.ligne;
        const std::size_t debut = debutMots(r.entete);
        // A unit line shorter than its head has no words, and a view made from offset 13 would
        // start beyond its end.
        if (debut > ligne.size()) continue;
        std::size_t i = debut;
        for (;;) {
            std::size_t j = i;
            while (j < ligne.size() && !separateur(ligne[j])) ++j;
            // Empty words and words over the limit are left out, as the file scan refuses them
            // too. The views point into the stored lines, which must not be moved or changed while
            // the index is in use.
            if (j - i <= kMotMax && j > i)
                u->mots_[std::string_view(ligne.data() + i, j - i)].push_back(
                    {static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(i)});
            if (j >= ligne.size()) break;
            // The byte is made unsigned before it serves as an index: '\xA3' gives 163, where a
            // signed char would be negative.
            u->separateurs_[static_cast<unsigned char>(ligne[j])].push_back(
                {static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(j)});
            i = j + 1;
        }
    }
    return u;
}

// Gives the file scan's kind of result from the index: it adds to the list, counts n down for each
// occurrence and unitesAChercher for each new record. The class was already applied when the index
// was built. Occurrences were indexed in file order, so a limit keeps the earliest ones.
void UnitesEnMemoire::chercher(std::string_view texte, int n, int* unitesAChercher, UnitesTrouvees& liste) const {
    const Recherche r(texte);
    const auto fini = [&] { return n <= 0 || (unitesAChercher && *unitesAChercher <= 0); };
    if (fini()) return;
    // A text that begins with a separator finds that separator only: its
    // form begins with a separator too, and no word holds one. An empty
    // word is never its form.
    const std::vector<Occurrence>* occurrences = nullptr;
    int longueur = 1;
    if (r.chercheSeparateur) {
        occurrences = &separateurs_[static_cast<unsigned char>(r.texte[0])];
    } else if (!r.forme.empty() && r.forme.size() <= kMotMax) {
        const auto it = mots_.find(r.forme);
        if (it == mots_.end()) return;
        occurrences = &it->second;
        longueur = static_cast<int>(r.forme.size());
    }
    if (!occurrences) return;
    for (const Occurrence& o : *occurrences) {
        const Enregistrement& e = enregistrements_[o.enregistrement];
        // A starred text is looked for in the u.c.i. headers only, any other
        // in the units only.
        if (e.entete != r.etoile) continue;
        bool nouvelle = false;
        enregistrer(liste, e.positionUci, e.position, {static_cast<long long>(o.position), longueur}, nouvelle);
        --n;
        if (nouvelle && unitesAChercher) --*unitesAChercher;
        if (fini()) return;
    }
}

const std::string& UnitesEnMemoire::ligneA(long long position) const {
    // The empty line is static so that the returned reference stays valid after the call.
    static const std::string vide;
    const auto it = std::lower_bound(enregistrements_.begin(), enregistrements_.end(), position,
                                     [](const Enregistrement& e, long long p) { return e.position < p; });
    // Records were stored in file order, hence by ascending offset, which the binary search needs.
    // The offset must be the exact start of a record; any other gives the empty line.
    return it != enregistrements_.end() && it->position == position ? it->ligne : vide;
}

namespace {

// Gives the index the same a(position) as the file reader, so one display template serves both. It
// holds a reference, so the index must outlive it.
struct LecteurEnMemoire {
    const UnitesEnMemoire& unites;
    const std::string& a(long long position) const { return unites.ligneA(position); }
};

}  // namespace

TexteStyle AfficherConcordanceClasse(const UnitesEnMemoire& unites, const UnitesTrouvees& liste) {
    LecteurEnMemoire lecteur{unites};
    return lignesDesUnites(lecteur, liste, Couleur::Vert, Couleur::Bleu);
}

ConcordanceClasseParLignes::ConcordanceClasseParLignes(std::string fichierUce,
                                                       std::vector<EntreeDictionnaire> dictionnaire,
                                                       std::vector<FormeDeTable> formes, int classe,
                                                       std::size_t unitesParPartie)
    : fichierUce_(std::move(fichierUce)),
      dictionnaire_(std::move(dictionnaire)),
      formes_(std::move(formes)),
      classe_(classe),
      unitesParPartie_(std::max<std::size_t>(1, unitesParPartie)) {}

bool ConcordanceClasseParLignes::suivante(TexteStyle& bloc) {
    bloc = TexteStyle{};
    // Units left over from the current form come before any new form. With 250 units and parts of
    // 100, a form takes three calls: its title and 100 units, then 100, then 50. uciPrecedente_
    // lasts between them, so a part that starts in the middle of a u.c.i. does not repeat its
    // header.
    if (unites_ && unitesEcrites_ < unitesTrouvees_.size()) {
        LecteurEnMemoire lecteur{*unites_};
        const std::size_t fin = unitesEcrites_ + unitesParPartie_;
        lignesDesUnites(bloc, lecteur, unitesTrouvees_, unitesEcrites_, fin, uciPrecedente_, Couleur::Vert,
                        Couleur::Bleu);
        unitesEcrites_ = std::min(fin, unitesTrouvees_.size());
        return true;
    }
    while (issue_ == ConcordanceDeClasse::Issue::Faite && prochaine_ < formes_.size()) {
        const FormeDeTable& ligne = formes_[prochaine_++];
        const std::string forme(trimBlanks(ligne.forme));
        // Blank and starred lines produce no block: the loop moves on to the next form within the
        // same call.
        if (forme.empty() || forme[0] == '*') continue;
        formeCherchee_ = true;
        unitesTrouvees_.clear();
        unitesEcrites_ = 0;
        uciPrecedente_ = -1;
        unitesAChercher_ = 0;
        for (char ch : ligne.unites)
            if (ch >= '0' && ch <= '9') unitesAChercher_ = unitesAChercher_ * 10 + (ch - '0');
        bloc.ajouter("\n", Couleur::Noir, true, true);
        bloc.ajouter("Concordance de la forme :" + ligne.forme, Couleur::Noir, true, true);
        bloc.ajouter("\n", Couleur::Noir, true, true);
        for (const EntreeDictionnaire& e : dictionnaire_) {
            // The target is shared by all the entries of the form, so the search ends as soon as
            // enough distinct units are found, whichever complete forms they came from.
            if (unitesAChercher_ <= 0) break;
            // The table shows the first 18 characters of a reduced form.
            if (e.formeReduite.substr(0, 18) != forme) continue;
            // The file is read when the first matching entry needs it and then kept for the later
            // forms. A missing file thus shows up only at that point; the title already written is
            // discarded, and the issue stops any later call.
            if (!unites_) {
                unites_ = UnitesEnMemoire::lire(fichierUce_, classe_);
                if (!unites_) {
                    issue_ = ConcordanceDeClasse::Issue::UnitesAbsentes;
                    bloc = TexteStyle{};
                    return false;
                }
            }
            const int n = static_cast<int>(parseInteger(e.effectif).value_or(0));
            // The added blank is the character that the search drops. An entry whose count cannot
            // be read gives n = 0 and adds nothing.
            unites_->chercher(e.formeComplete + " ", n, &unitesAChercher_, unitesTrouvees_);
        }
        // unites_ is still empty when no dictionary entry has needed the file so far; the title is
        // then returned alone.
        if (unites_) {
            LecteurEnMemoire lecteur{*unites_};
            lignesDesUnites(bloc, lecteur, unitesTrouvees_, 0, unitesParPartie_, uciPrecedente_, Couleur::Vert,
                            Couleur::Bleu);
            unitesEcrites_ = std::min(unitesParPartie_, unitesTrouvees_.size());
        }
        return true;
    }
    return false;
}

ConcordanceDeClasse ConcordanceClasse(const std::string& fichierUce, const std::vector<EntreeDictionnaire>& dictionnaire,
                                      const std::vector<FormeDeTable>& formes, int classe,
                                      const std::function<bool(const TexteStyle&, int, int)>& bloc) {
    ConcordanceClasseParLignes lignes(fichierUce, dictionnaire, formes, classe);
    ConcordanceDeClasse resultat;
    TexteStyle texte;
    bool annulee = false;
    while (lignes.suivante(texte)) {
        // The block is added before the callback is asked, so a cancelled concordance still
        // contains the last block shown.
        resultat.texte.ajouter(texte);
        if (bloc && !bloc(texte, lignes.faites(), lignes.total())) {
            annulee = true;
            break;
        }
    }
    resultat.issue = annulee ? ConcordanceDeClasse::Issue::Annulee : lignes.issue();
    // The list is cleared for each form, so the units returned, like the remaining target, are
    // those of the last form searched and not of the whole table.
    resultat.unitesTrouvees = std::move(lignes.unitesTrouvees());
    resultat.unitesAChercher = lignes.unitesAChercher();
    resultat.formeCherchee = lignes.formeCherchee();
    return resultat;
}

}  // namespace rirazuz
