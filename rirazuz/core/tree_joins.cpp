#include "tree_joins.h"

#include <algorithm>
#include <functional>
#include <string>

namespace rirazuz {

namespace {

// The drawing of a row starts after its label: a blank, 15 characters and
// a blank (a label may itself hold a "+" or a "|").
constexpr std::size_t kDebutDessin = 17;

std::size_t debutDessin(std::string_view r) { return r.size() > kDebutDessin ? kDebutDessin : 0; }

std::size_t colonnePlus(std::string_view r) { return r.find('+', debutDessin(r)); }

char a(std::string_view r, std::size_t c) { return c < r.size() ? r[c] : ' '; }

// The row's own "|" that starts its branch stands in column c.
bool brancheDepuis(std::string_view r, std::size_t c) {
    return a(r, c) == '|' && (a(r, c + 1) == '-' || a(r, c + 1) == '+');
}

}  // namespace

bool plusSeul(std::string_view r) {
    const std::size_t p = colonnePlus(r);
    if (p == std::string_view::npos) return false;
    // The branch "|---+" or "|+" ends at the "+"; a "+" after a blank, or
    // after a "|" that only passes by, is the row's whole drawing.
    std::size_t c = p;
    while (c > debutDessin(r) && r[c - 1] == '-') --c;
    if (c < p) return !(c > 0 && r[c - 1] == '|');
    const bool racine = p + 1 == r.size();
    return racine || !(p > debutDessin(r) && r[p - 1] == '|');
}

EtagesJonctions::EtagesJonctions(std::vector<int> jonctions, int feuilles, int ecart) {
    if (ecart <= 0 || jonctions.empty()) return;
    jonctions.push_back(feuilles);
    std::sort(jonctions.begin(), jonctions.end(), std::greater<>());
    jonctions.erase(std::unique(jonctions.begin(), jonctions.end()), jonctions.end());
    // Nothing below the leaves moves.
    while (!jonctions.empty() && jonctions.front() > feuilles) jonctions.erase(jonctions.begin());
    if (jonctions.size() < 2) return;
    avant_ = jonctions;
    apres_ = jonctions;
    const std::size_t m = jonctions.size() - 1;
    std::vector<int> pas(m);
    int total = 0, somme = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const int d = jonctions[i] - jonctions[i + 1];
        total += d;
        pas[i] = std::max(d, ecart);
        somme += pas[i];
    }
    const int n = static_cast<int>(m);
    if (static_cast<long long>(ecart) * n >= total) {
        for (int i = 0; i < n; ++i) pas[static_cast<std::size_t>(i)] = total / n + (i < total % n ? 1 : 0);
    } else {
        while (somme > total) {
            --*std::max_element(pas.begin(), pas.end());
            --somme;
        }
    }
    for (std::size_t i = 0; i < m; ++i) apres_[i + 1] = apres_[i] - pas[i];
}

int EtagesJonctions::y(int h) const {
    if (avant_.empty() || h >= avant_.front() || h <= avant_.back()) {
        if (!avant_.empty() && h == avant_.back()) return apres_.back();
        return h;
    }
    // avant_ decreases: the first height above h.
    std::size_t i = 1;
    while (avant_[i] > h) ++i;
    const int h0 = avant_[i - 1], h1 = avant_[i];
    if (h == h1) return apres_[i];
    return apres_[i - 1] + (apres_[i] - apres_[i - 1]) * (h0 - h) / (h0 - h1);
}

bool ligneSeparation(std::string_view ligne) { return ligne.find('+') == std::string_view::npos; }

JonctionsArbre grouperJonctions(const std::vector<std::string_view>& rangs, const std::vector<bool>& feuilles,
                                const std::vector<std::string_view>& separations) {
    JonctionsArbre j;
    const std::size_t n = rangs.size();
    j.groupe.assign(n, -1);
    std::vector<bool> vu(n, false);
    std::vector<int> noeuds;  // per join: the row that goes on from it, -1 for none
    const auto feuille = [&](std::size_t r) { return r < feuilles.size() && feuilles[r]; };
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t c = colonnePlus(rangs[r]);
        if (vu[r] || c == std::string_view::npos) continue;
        // The rows the vertical line of column c links, from this one down.
        int noeud = -1;
        std::vector<std::size_t> membres;
        for (std::size_t s = r; s < n; ++s) {
            const std::string_view l = rangs[s];
            if (s != r && s < separations.size() && !separations[s].empty() && a(separations[s], c) != '|')
                break;
            const char x = a(l, c);
            if (x != '|' && x != '+') break;
            // A leaf's own branch starting there is no part of the line.
            if (feuille(s) && s != r && brancheDepuis(l, c) && colonnePlus(l) != c) break;
            if (colonnePlus(l) == c && !vu[s]) {
                vu[s] = true;
                if (feuille(s) || !plusSeul(l)) membres.push_back(s);
            } else if (!feuille(s) && brancheDepuis(l, c)) {
                noeud = static_cast<int>(s);
            }
        }
        if (membres.empty()) continue;
        for (std::size_t m : membres) j.groupe[m] = j.nombre;
        noeuds.push_back(noeud);
        ++j.nombre;
    }
    // The root's join: no row goes on from it, or the row that does (the
    // root drawn one column left of the edge, "|+") hangs from no join.
    for (int k = 0; k < j.nombre && j.racine < 0; ++k) {
        const int noeud = noeuds[static_cast<std::size_t>(k)];
        if (noeud < 0 || j.groupe[static_cast<std::size_t>(noeud)] < 0) j.racine = k;
    }
    return j;
}

}  // namespace rirazuz
