#include "repeated_segments.h"

#include "exchange_sort.h"
#include "text_lines.h"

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

}  // namespace

std::optional<std::vector<SegmentRepete>> lireSegmentsClasses(const std::string& chemin) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    std::vector<SegmentRepete> s;
    for (const std::string& l : splitLines(*octets)) {
        // Head lines have a blank or "*" in column 2.
        if (l.size() < 2 || l[1] == ' ' || l[1] == '*') continue;
        SegmentRepete g;
        g.classe = static_cast<int>(parseInteger(columns(l, 3, 4)).value_or(0));
        g.effectifTexte = chiffres(columns(l, 5, 7));
        g.segmentTexte = texteSegment(columnsFrom(l, 8));
        s.push_back(std::move(g));
    }
    return s;
}

std::optional<std::vector<SegmentRepete>> lireSegmentsTexte(const std::string& chemin) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    std::vector<SegmentRepete> s;
    for (const std::string& l : splitLines(*octets)) {
        if (trimBlanks(l).empty()) continue;
        SegmentRepete g;
        g.effectifTexte = chiffres(columns(l, 3, 6));
        g.segmentTexte = texteSegment(columnsFrom(l, 7));
        s.push_back(std::move(g));
    }
    return s;
}

std::string defautSegmentsClasses(const std::vector<SegmentRepete>& parClasse, const std::vector<int>& classes) {
    std::set<int> presentes;
    for (const SegmentRepete& s : parClasse) presentes.insert(s.classe);
    for (int k : classes)
        if (!presentes.count(k)) return "classe " + std::to_string(k) + " sans segment";
    return {};
}

std::string defautSegmentsTexte(const std::vector<SegmentRepete>& parClasse,
                                const std::vector<SegmentRepete>& texte) {
    // The two files cut long segments at different widths: a segment is
    // known by its first words.
    auto cle = [](const std::string& t) { return t.substr(0, 40); };
    std::unordered_map<std::string, long long> sommes;
    for (const SegmentRepete& s : parClasse) sommes[cle(s.segmentTexte)] += valeur(s.effectifTexte);
    std::unordered_map<std::string, long long> totaux;
    for (const SegmentRepete& s : texte)
        // A count too wide for its field is asterisks: above any sum.
        totaux[cle(s.segmentTexte)] += parseInteger(s.effectifTexte).value_or(1LL << 40);
    long long manquants = 0;
    for (const auto& [segment, somme] : sommes) {
        const auto t = totaux.find(segment);
        if (t == totaux.end() || t->second < somme) ++manquants;
    }
    if (manquants > 0)
        return std::to_string(manquants) + (manquants > 1 ? " segments des classes absents" : " segment des classes absent");
    return {};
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
