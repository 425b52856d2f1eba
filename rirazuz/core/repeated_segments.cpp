#include "repeated_segments.h"

#include "text_lines.h"

#include <map>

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

void compterAbsolus(std::vector<SegmentRepete>& segments) {
    std::map<int, std::vector<std::size_t>> parClasse;
    for (std::size_t i = 0; i < segments.size(); ++i) parClasse[segments[i].classe].push_back(i);
    for (const auto& [classe, indices] : parClasse) {
        for (std::size_t i : indices) {
            const std::string& s = segments[i].segmentTexte;
            long long total = 0;
            for (std::size_t j : indices) {
                const std::string& r = segments[j].segmentTexte;
                if (r.size() < s.size()) continue;
                long long fois = 0;
                for (auto p = r.find(s); p != std::string::npos; p = r.find(s, p + 1)) ++fois;
                total += fois * valeur(segments[j].effectifTexte);
            }
            segments[i].effectifAbsolu = total;
        }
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

void trierParEffectif(std::vector<LigneSegment>& lignes, bool decroissant) {
    for (std::size_t a = 0; a < lignes.size(); ++a)
        for (std::size_t b = 0; b < lignes.size(); ++b) {
            if (lignes[a].effectif.empty() || lignes[b].effectif.empty()) continue;
            const long long va = valeur(lignes[a].effectif), vb = valeur(lignes[b].effectif);
            if (decroissant ? va > vb : va < vb) std::swap(lignes[a], lignes[b]);
        }
}

void trierParSegment(std::vector<LigneSegment>& lignes, bool decroissant) {
    for (std::size_t a = 0; a < lignes.size(); ++a)
        for (std::size_t b = 0; b < lignes.size(); ++b) {
            const std::string& ta = lignes[a].segment;
            const std::string& tb = lignes[b].segment;
            if (decroissant ? ta > tb : ta < tb) std::swap(lignes[a], lignes[b]);
        }
}

}  // namespace rirazuz
