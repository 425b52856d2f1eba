/*
 * Holds the sorts of segment rows, by count and by text, to the row order that a plain exchange
 * sort gives. doubleBoucle works out that order on row numbers, the sort under test reorders the
 * rows themselves, and the two results are compared. Each row carries a mark of its first place,
 * in the segment for the count sort and in the count for the text sort, so rows with equal keys
 * can still be told apart.
 */
#include "rirazuz/core/exchange_sort.h"
#include "rirazuz/core/repeated_segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace rirazuz;

namespace {

// The views' exchange sort as it is written, pair by pair: the order the
// fast sort must give, ties included.
template <typename Echanger>
std::vector<std::size_t> doubleBoucle(std::size_t n, Echanger&& echanger) {
    std::vector<std::size_t> ordre(n);
    for (std::size_t i = 0; i < n; ++i) ordre[i] = i;
    // The inner loop starts at 0 and not at a + 1, which also settles the direction: for counts 1,
    // 2 and a "greater" test, the exchange comes at a = 1, b = 0 and gives 2, 1. Starting at a + 1
    // would give the opposite order.
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (echanger(ordre[a], ordre[b])) std::swap(ordre[a], ordre[b]);
    return ordre;
}

// Rows of counts, "" for a row without a count, segments named by their
// first place so that every tie shows where it went.
std::vector<LigneSegment> lignesDe(const std::vector<std::string>& effectifs) {
    std::vector<LigneSegment> l;
    for (std::size_t i = 0; i < effectifs.size(); ++i)
        l.push_back({effectifs[i], " s" + std::to_string(i) + " ", effectifs[i]});
    return l;
}

std::vector<LigneSegment> ancienTriParEffectif(const std::vector<LigneSegment>& l, bool decroissant) {
    std::vector<long long> v;
    // The 0 for an empty count only keeps v in step with the rows; the test below refuses any
    // exchange with such a row before its value is looked at.
    for (const LigneSegment& r : l) v.push_back(r.effectif.empty() ? 0 : std::stoll(r.effectif));
    const auto ordre = doubleBoucle(l.size(), [&](std::size_t a, std::size_t b) {
        return !l[a].effectif.empty() && !l[b].effectif.empty() && (decroissant ? v[a] > v[b] : v[a] < v[b]);
    });
    std::vector<LigneSegment> r;
    for (std::size_t i : ordre) r.push_back(l[i]);
    return r;
}

std::vector<std::string> segments(const std::vector<LigneSegment>& l) {
    std::vector<std::string> r;
    for (const LigneSegment& s : l) r.push_back(s.segment);
    return r;
}

}  // namespace

TEST(TriParEchange, CountSortKeepsTheOrderOfTiesOfTheDoubleLoop) {
    const std::vector<std::vector<std::string>> cas = {
        {},
        {"4"},
        {"2", "2"},
        {"3", "3", "3", "3"},
        {"1", "2", "3", "4", "5"},
        {"5", "4", "3", "2", "1"},
        {"2", "2", "2", "3", "0", "1", "1", "1", "2"},  // ties of three groups
        {"1", "2", "1", "3", "1", "3", "1", "0", "2"},
        {"2", "", "2", "5", "", "2", "5", "5"},  // rows without a count keep their place
        {"", "", "7"},
        {"12", "3", "12", "3", "12", "3", "12", "3", "45", "3", "12"},
    };
    for (const auto& effectifs : cas)
        for (bool decroissant : {true, false}) {
            auto lignes = lignesDe(effectifs);
            const auto attendu = ancienTriParEffectif(lignes, decroissant);
            trierParEffectif(lignes, decroissant);
            EXPECT_EQ(segments(lignes), segments(attendu)) << effectifs.size() << " " << decroissant;
        }
}

TEST(TriParEchange, TheOrderOfTiesIsNotTheStableOne) {
    // Why a stable sort would not do: the double loop moves equal rows.
    auto lignes = lignesDe({"2", "2", "2", "3", "0", "1", "1", "1", "2"});
    // The last pass shows how ties move: s8 (2) takes the place of s5 (1), then s5 is carried past
    // its equals s6 and s7 and lands just before s4 (0). A stable sort would leave s5, s6, s7.
    trierParEffectif(lignes, true);
    EXPECT_EQ(segments(lignes), (std::vector<std::string>{" s3 ", " s2 ", " s1 ", " s0 ", " s8 ", " s6 ", " s7 ",
                                                          " s5 ", " s4 "}));
}

TEST(TriParEchange, RandomTablesWithManyTies) {
    std::mt19937 alea(54);
    // The direction changes every try and empty counts come every third one, so rows without a
    // count are met in both directions. At most nine values for up to 40 rows make ties common.
    for (int essai = 0; essai < 3000; ++essai) {
        const int n = std::uniform_int_distribution<int>(0, 40)(alea);
        const int valeurs = std::uniform_int_distribution<int>(1, 8)(alea);
        std::vector<std::string> effectifs;
        for (int i = 0; i < n; ++i) {
            const int v = std::uniform_int_distribution<int>(0, valeurs)(alea);
            effectifs.push_back(v == valeurs && essai % 3 == 0 ? std::string() : std::to_string(v));
        }
        const bool decroissant = essai % 2 == 0;
        auto lignes = lignesDe(effectifs);
        const auto attendu = ancienTriParEffectif(lignes, decroissant);
        trierParEffectif(lignes, decroissant);
        ASSERT_EQ(segments(lignes), segments(attendu)) << essai;
    }
}

TEST(TriParEchange, SegmentSortOnBytesWithEqualTexts) {
    // Equal segments told apart by their count; accents and capitals by
    // their bytes.
    const std::vector<std::string> textes = {" le chat ", " \xe9t\xe9 ", " Le ", " le chat ", " a ", " le ",
                                             " le chat ", " \xe9t\xe9 ", " a b "};
    for (bool decroissant : {true, false}) {
        std::vector<LigneSegment> lignes;
        // The count holds the row number here, since the texts repeat; it is what the comparison
        // below reads back.
        for (std::size_t i = 0; i < textes.size(); ++i) lignes.push_back({std::to_string(i), textes[i], ""});
        const auto ordre = doubleBoucle(lignes.size(), [&](std::size_t a, std::size_t b) {
            // std::string compares its bytes as unsigned, so "\xe9" comes after the small letters
            // and "L" before "l".
            return decroissant ? lignes[a].segment > lignes[b].segment : lignes[a].segment < lignes[b].segment;
        });
        trierParSegment(lignes, decroissant);
        std::vector<std::string> obtenu, attendu;
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            obtenu.push_back(lignes[i].effectif);
            attendu.push_back(std::to_string(ordre[i]));
        }
        EXPECT_EQ(obtenu, attendu) << decroissant;
    }
}
