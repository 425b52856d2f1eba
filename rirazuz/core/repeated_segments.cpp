#include "repeated_segments.h"

#include "exchange_sort.h"
#include "text_lines.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace rirazuz {

namespace {

std::string chiffres(std::string_view champ) {
    std::string r;
    for (char c : champ)
        if (c != ' ') r += c;
    return r;
}

// The words of a segment with every run of blanks made one, one blank
// before the first word and one after the last, so that a segment is found
// in another only as a run of whole words.
std::string texteSegment(std::string_view champ) {
    std::string r;
    bool blanc = false;
    for (char c : champ) {
        if (c == ' ' || c == '\t') {
            blanc = true;
            continue;
        }
        if (blanc || r.empty()) r += ' ';
        blanc = false;
        r += c;
    }
    r += ' ';
    return r;
}

long long valeur(const std::string& t) { return parseInteger(t).value_or(0); }

// The stages write at most 8 words a segment and cut each line at 64
// characters, so that only a line of that width may lack its last words.
constexpr long long kMotsMax = 8;
constexpr std::size_t kLargeurLigne = 64;

// A count field: digits within blanks, or asterisks where the count was too
// wide for it.
bool champEffectif(std::string_view champ, long long& n) {
    const std::string_view t = trimBlanks(champ);
    if (!t.empty() && t.find_first_not_of('*') == std::string_view::npos) {
        n = 1LL << 40;
        return true;
    }
    if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return false;
    n = valeur(std::string(t));
    return n >= 1;
}

// Whether a line may have been cut at the stage's width: two segments cut
// there can then read alike.
bool coupee(std::string_view ligne) {
    std::size_t largeur = ligne.size();
    while (largeur > 0 && ligne[largeur - 1] == ' ') --largeur;
    return largeur + 1 >= kLargeurLigne;
}

// Whether the segment text of a line (its words from column `debut`) is as
// the stage writes it: as many words as its first field says, no control
// byte.
bool texteLisible(std::string_view ligne, std::size_t debut, long long mots) {
    for (char c : ligne)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    if (mots < 1 || mots > kMotsMax || columns(ligne, debut - 1, debut - 1) != " ") return false;
    long long n = 0;
    bool blanc = true;
    for (char c : columnsFrom(ligne, debut)) {
        if (c != ' ' && blanc) ++n;
        blanc = c == ' ';
    }
    return n >= 1 && (n == mots || (n < mots && coupee(ligne)));
}

std::string texteLigne(std::size_t i, const char* quoi) { return "ligne " + std::to_string(i + 1) + " : " + quoi; }

}  // namespace

std::optional<std::vector<SegmentRepete>> lireSegmentsClasses(const std::string& chemin, std::string* defaut) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    std::string premier;
    const auto signaler = [&](std::size_t i, const char* quoi) {
        if (premier.empty()) premier = texteLigne(i, quoi);
    };
    std::vector<SegmentRepete> s;
    std::set<std::pair<int, std::string>> vus;
    const std::vector<std::string> lignes = splitLines(*octets);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const std::string& l = lignes[i];
        // Head lines have a blank or "*" in column 2.
        if (l.size() < 2 || l[1] == ' ' || l[1] == '*') continue;
        SegmentRepete g;
        const auto mots = parseInteger(columns(l, 1, 2));
        const auto classe = parseInteger(columns(l, 3, 4));
        long long n = 0;
        // The stage writes the classes in increasing order, class 0 first.
        if (!mots || !classe || *classe < 0 || (!s.empty() && *classe < s.back().classe) ||
            !champEffectif(columns(l, 5, 7), n) || !texteLisible(l, 9, *mots)) {
            signaler(i, "ligne illisible");
            continue;
        }
        g.classe = static_cast<int>(*classe);
        g.effectifTexte = chiffres(columns(l, 5, 7));
        g.segmentTexte = texteSegment(columnsFrom(l, 8));
        if (!vus.insert({g.classe, g.segmentTexte}).second && !coupee(l)) {
            signaler(i, "segment en double");
            continue;
        }
        // Within a class, by decreasing count.
        if (!s.empty() && s.back().classe == g.classe && valeur(s.back().effectifTexte) < n &&
            s.back().effectifTexte.find('*') == std::string::npos)
            signaler(i, "effectifs hors de leur ordre");
        s.push_back(std::move(g));
    }
    if (defaut) *defaut = premier;
    return s;
}

std::optional<std::vector<SegmentRepete>> lireSegmentsTexte(const std::string& chemin, std::string* defaut) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    std::string premier;
    const auto signaler = [&](std::size_t i, const char* quoi) {
        if (premier.empty()) premier = texteLigne(i, quoi);
    };
    std::vector<SegmentRepete> s;
    std::set<std::string> vus;
    long long precedent = 0;
    const std::vector<std::string> lignes = splitLines(*octets);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const std::string& l = lignes[i];
        if (trimBlanks(l).empty()) continue;
        SegmentRepete g;
        const auto mots = parseInteger(columns(l, 1, 2));
        long long n = 0;
        if (!mots || !champEffectif(columns(l, 3, 6), n) || !texteLisible(l, 8, *mots)) {
            signaler(i, "ligne illisible");
            continue;
        }
        g.effectifTexte = chiffres(columns(l, 3, 6));
        g.segmentTexte = texteSegment(columnsFrom(l, 7));
        if (!vus.insert(g.segmentTexte).second && !coupee(l)) {
            signaler(i, "segment en double");
            continue;
        }
        // By decreasing count.
        if (!s.empty() && precedent < n) signaler(i, "effectifs hors de leur ordre");
        precedent = n;
        s.push_back(std::move(g));
    }
    if (defaut) *defaut = premier;
    return s;
}

std::string defautSegmentsClasses(const std::vector<SegmentRepete>& parClasse, const std::vector<int>& classes) {
    std::set<int> presentes;
    for (const SegmentRepete& s : parClasse) presentes.insert(s.classe);
    for (int k : classes)
        if (!presentes.count(k)) return "classe " + std::to_string(k) + " sans segment";
    return {};
}

DefautSegmentsTexte defautSegmentsTexte(const std::vector<SegmentRepete>& parClasse,
                                        const std::vector<SegmentRepete>& texte) {
    // The stage cuts every line at 64 characters, which leaves 56 of the
    // text in the per-class file and 57 in the whole text's: a segment is
    // known by its first 56 characters (its text begins with a blank).
    auto cle = [](const std::string& t) { return t.substr(0, 57); };
    // A count too wide for its field is asterisks, and the stage writes
    // 9999 for any count above it: either is above any sum.
    auto effectif = [](const SegmentRepete& s) {
        const long long n = parseInteger(s.effectifTexte).value_or(1LL << 40);
        return n >= 9999 ? 1LL << 40 : n;
    };
    std::unordered_map<std::string, long long> sommes;
    for (const SegmentRepete& s : parClasse) sommes[cle(s.segmentTexte)] += valeur(s.effectifTexte);
    std::unordered_map<std::string, long long> totaux;
    long long plusBas = 1LL << 40;  // the lowest count of the whole text's file
    for (const SegmentRepete& s : texte) {
        totaux[cle(s.segmentTexte)] += effectif(s);
        plusBas = std::min(plusBas, effectif(s));
    }
    // A segment of the classes missing from the whole text's file, no more
    // frequent than its last lines, is what that file lacks when it lost
    // lines; one more frequent than a line it holds, or counted there less
    // than in the classes, could be the fault of either file.
    long long manquants = 0, absents = 0, moins = 0;
    for (const auto& [segment, somme] : sommes) {
        const auto t = totaux.find(segment);
        if (t == totaux.end())
            ++(somme <= plusBas ? manquants : absents);
        else if (t->second < somme)
            ++moins;
    }
    auto pluriel = [](long long n, const char* un, const char* plusieurs) {
        return std::to_string(n) + (n > 1 ? plusieurs : un);
    };
    DefautSegmentsTexte d;
    if (absents > 0 || moins > 0) {
        d.lesDeux = true;
        if (absents > 0)
            d.quoi = pluriel(absents, " segment des classes absent de tout le texte",
                             " segments des classes absents de tout le texte");
        if (moins > 0)
            d.quoi += (d.quoi.empty() ? "" : ", ") +
                      pluriel(moins, " segment moins fréquent dans tout le texte que dans les classes",
                              " segments moins fréquents dans tout le texte que dans les classes");
    } else if (manquants > 0) {
        d.quoi = pluriel(manquants, " segment des classes absent", " segments des classes absents");
    }
    return d;
}

void compterAbsolus(std::vector<SegmentRepete>& segments) {
    // Every text begins and ends with a blank and has one blank between its
    // words, so a segment occurs in another exactly where it equals one of
    // the other's runs of consecutive words: each run of each segment adds
    // that segment's count to the run's text.
    std::map<int, std::unordered_map<std::string, long long>> parClasse;
    for (const SegmentRepete& r : segments) {
        auto& sommes = parClasse[r.classe];
        const long long n = valeur(r.effectifTexte);
        std::vector<std::size_t> blancs;  // positions of the blanks between and around the words
        for (std::size_t p = 0; p < r.segmentTexte.size(); ++p)
            if (r.segmentTexte[p] == ' ') blancs.push_back(p);
        for (std::size_t i = 0; i + 1 < blancs.size(); ++i)
            for (std::size_t j = i + 1; j < blancs.size(); ++j)
                sommes[r.segmentTexte.substr(blancs[i], blancs[j] - blancs[i] + 1)] += n;
    }
    for (SegmentRepete& s : segments) {
        const auto& sommes = parClasse[s.classe];
        const auto t = sommes.find(s.segmentTexte);
        s.effectifAbsolu = t == sommes.end() ? 0 : t->second;
    }
}

std::vector<LigneSegment> lignesSegments(const std::vector<SegmentRepete>& segments, int classe, bool absolu) {
    std::vector<LigneSegment> r;
    for (const SegmentRepete& s : segments) {
        if (classe >= 0 && s.classe != classe) continue;
        r.push_back({absolu ? std::to_string(s.effectifAbsolu) : s.effectifTexte, s.segmentTexte,
                     s.effectifTexte});
    }
    return r;
}

namespace {

// The rows put in the order of the exchange sort, moved once.
template <typename Avant, typename Fixe>
void trierParEchange(std::vector<LigneSegment>& lignes, Avant&& avant, Fixe&& fixe) {
    const std::vector<std::size_t> ordre = ordreTriParEchange(lignes.size(), avant, fixe);
    std::vector<LigneSegment> triees;
    triees.reserve(lignes.size());
    for (std::size_t i : ordre) triees.push_back(std::move(lignes[i]));
    lignes = std::move(triees);
}

}  // namespace

void trierParEffectif(std::vector<LigneSegment>& lignes, bool decroissant) {
    std::vector<long long> v(lignes.size());
    for (std::size_t r = 0; r < lignes.size(); ++r) v[r] = valeur(lignes[r].effectif);
    // A row without a count is exchanged with none: it keeps its place.
    const std::vector<LigneSegment>& l = lignes;
    trierParEchange(
        lignes, [&](std::size_t a, std::size_t b) { return decroissant ? v[a] > v[b] : v[a] < v[b]; },
        [&](std::size_t r) { return l[r].effectif.empty(); });
}

void trierParSegment(std::vector<LigneSegment>& lignes, bool decroissant) {
    const std::vector<LigneSegment>& l = lignes;
    trierParEchange(
        lignes,
        [&](std::size_t a, std::size_t b) {
            return decroissant ? l[a].segment > l[b].segment : l[a].segment < l[b].segment;
        },
        [](std::size_t) { return false; });
}

}  // namespace rirazuz
