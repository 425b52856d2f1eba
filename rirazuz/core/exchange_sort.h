// The order of the views' exchange sort ("for every row a, for every row b,
// exchange rows a and b when a goes before b"), reached in O(n log n).
//
// That sort is not stable: rows of equal value come out in an order of its
// own, which the user sees (and saves and prints), so the fast sort gives
// exactly that order rather than any sorted one. What the double loop does:
// its first sweep leaves at the top a row of the last value, the first one
// met; after that, each row a in turn is put after the rows of its value
// already above it, and every group of equal rows of a later value turns by
// one (its first row goes to its end). Each group's turns are counted with a
// Fenwick tree over the groups, then the group's order is rebuilt backwards
// with a Fenwick tree over its places.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace rirazuz {

namespace detail {

// Counts over the places 0 .. n-1.
class ArbreFenwick {
public:
    explicit ArbreFenwick(std::size_t n) : t_(n + 1, 0) {}
    void ajouter(std::size_t i, long long v) {
        for (++i; i < t_.size(); i += i & (~i + 1)) t_[i] += v;
    }
    // The sum over the places below i.
    long long avant(std::size_t i) const {
        long long s = 0;
        for (; i > 0; i -= i & (~i + 1)) s += t_[i];
        return s;
    }
    // The place of the (k+1)-th unit when every place holds 0 or 1.
    std::size_t rang(long long k) const {
        std::size_t p = 0;
        std::size_t pas = 1;
        while (pas * 2 < t_.size()) pas *= 2;
        for (; pas > 0; pas /= 2)
            if (p + pas < t_.size() && t_[p + pas] <= k) {
                p += pas;
                k -= t_[p];
            }
        return p;
    }

private:
    std::vector<long long> t_;
};

}  // namespace detail

// The rows 0 .. n-1 in the places the exchange sort gives them: result[p]
// is the row at place p. `avant(a, b)` is the exchange test of rows a and b
// (a strict weak order, such as "count of a > count of b" for a decreasing
// sort). A row for which `fixe(r)` holds is never exchanged and keeps its
// place; the others are sorted among the remaining places.
template <typename Avant, typename Fixe>
std::vector<std::size_t> ordreTriParEchange(std::size_t n, Avant&& avant, Fixe&& fixe) {
    std::vector<std::size_t> ordre(n);
    std::vector<std::size_t> places;  // the places of the rows that move
    std::vector<std::size_t> s;       // their rows, as the double loop sees them
    for (std::size_t r = 0; r < n; ++r) {
        ordre[r] = r;
        if (!fixe(r)) {
            places.push_back(r);
            s.push_back(r);
        }
    }
    const std::size_t k = s.size();
    if (k < 2) return ordre;

    // The first sweep, a = the first place.
    for (std::size_t j = 1; j < k; ++j)
        if (avant(s[0], s[j])) std::swap(s[0], s[j]);

    // The groups of equal rows, numbered in the sorted order.
    std::vector<std::size_t> trie(s);
    std::stable_sort(trie.begin(), trie.end(), [&](std::size_t a, std::size_t b) { return avant(a, b); });
    std::vector<std::size_t> groupe(n, 0);
    std::size_t g = 0;
    for (std::size_t i = 0; i < k; ++i) {
        if (i > 0 && avant(trie[i - 1], trie[i])) ++g;
        groupe[trie[i]] = g;
    }
    const std::size_t nbGroupes = g + 1;

    // Each row joins its group at its turn; the turns of a group between two
    // of its rows are the rows of earlier groups put in meanwhile.
    struct Entree {
        std::size_t ligne;
        long long toursAvant;  // the rows of earlier groups put in before it
    };
    std::vector<std::vector<Entree>> entrees(nbGroupes);
    detail::ArbreFenwick parGroupe(nbGroupes);
    for (std::size_t t = 0; t < k; ++t) {
        const std::size_t gr = groupe[s[t]];
        entrees[gr].push_back({s[t], parGroupe.avant(gr)});
        parGroupe.ajouter(gr, 1);
    }

    // A group is a ring read from its head: a row joins just before the head,
    // a turn moves the head on by one. Undone from the last event, the row
    // that joined last is the one just before the head.
    std::vector<std::size_t> resultat;
    resultat.reserve(k);
    for (std::size_t gr = 0; gr < nbGroupes; ++gr) {
        const std::vector<Entree>& e = entrees[gr];
        const std::size_t m = e.size();
        std::vector<std::size_t> anneau(m);
        detail::ArbreFenwick libres(m);
        for (std::size_t i = 0; i < m; ++i) libres.ajouter(i, 1);
        long long taille = static_cast<long long>(m);
        long long tete = 0;
        long long tours = parGroupe.avant(gr);
        for (std::size_t q = m; q-- > 0;) {
            tete = ((tete - (tours - e[q].toursAvant)) % taille + taille) % taille;
            tours = e[q].toursAvant;
            const long long rangDuDernier = (tete + taille - 1) % taille;
            const std::size_t place = libres.rang(rangDuDernier);
            anneau[place] = e[q].ligne;
            libres.ajouter(place, -1);
            if (rangDuDernier < tete) --tete;
            --taille;
        }
        resultat.insert(resultat.end(), anneau.begin(), anneau.end());
    }
    for (std::size_t i = 0; i < k; ++i) ordre[places[i]] = resultat[i];
    return ordre;
}

}  // namespace rirazuz
