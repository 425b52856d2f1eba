// PROFIL: the profile and anti-profile of every class, the marking of the
// forms in the class dictionary "C2_DICB." and the classes x keys table.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "stages/c/c2/plan.h"

namespace c2 {

// Thresholds of the level digit: a marked form gets the number of them that
// its best chi-square reaches (0 to 9).
inline constexpr std::array<float, 9> kLevelThresholds = {2.71f, 3.84f, 5.02f, 6.63f, 10.8f,
                                                          20.f,  30.f,  40.f,  50.f};
int level_digit(float chi2);

// The counts of the forms in the classes, from the classified u.c.e.
struct ProfilTables {
    int nforms = 0;    // lines of "B1_DICB": forms 1 to nforms
    int n_a = 0;       // analysed forms 1 to n_a
    int n_rs = 0;      // analysed and supplementary forms 1 to n_rs
    int nclasses = 0;  // the highest class of a classified u.c.e.

    // Per form w (index w, entry 0 unused).
    std::vector<std::string> ident;  // columns 10-41 of its "B1_DICB" line
    std::vector<int> number;         // its form number as read
    std::vector<int> freq;           // frequency of "B1_DICB"
    std::vector<char> type;          // type of "B1_DICB"
    std::vector<float> t;            // t(w): classified u.c.e. containing w

    // k(w, c) at k[w * classes_room + c - 1]. A row has room for every
    // class: kMaxClasses, or fewer when the caller knows before set_forms
    // that no u.c.e. has a higher class (the table then takes and clears
    // only the memory of the classes there are).
    int classes_room = kMaxClasses;
    std::vector<int> k;

    // Per class c (index c, entry 0 unused).
    std::array<float, kMaxClasses + 1> n{};  // n(c): classified u.c.e.
    std::array<float, kMaxClasses + 1> a{};  // occurrences of analysed forms
    std::array<float, kMaxClasses + 1> r{};  // occurrences of supplementary forms
    std::array<bool, kMaxClasses + 1> retained{};
    float N = 0;  // classified u.c.e.

    // Class of each u.c.e. 0 to kMaxUce (0 = unclassified).
    std::vector<int> uce_class = std::vector<int>(kMaxUce + 1, 0);

    int count(int w, int c) const {
        return k[static_cast<std::size_t>(w) * static_cast<std::size_t>(classes_room) + static_cast<std::size_t>(c) - 1];
    }
    // The signed chi-square of form w in class c.
    float chi2(int w, int c) const;
    bool analysed(int w) const { return w <= n_a; }
    bool supplementary(int w) const { return w > n_a && w <= n_rs; }

    // Sizes the form tables for nforms forms.
    void set_forms(int forms);
    // Adds one classified u.c.e. of class c holding the forms (line numbers
    // of "B1_DICB", each once).
    void add_uce(int c, std::span<const int> forms);
};

// The class where form w is most significant among the retained classes:
// the highest chi-square above 0.5, the lower class on equal values; class 0
// when none.
struct Marking {
    int cls = 0;
    int level = 0;
    float chi2 = 0;
};
Marking best_class(const ProfilTables& tab, int w);

// The classes x categorical keys table: cell (c, g) holds the occurrences,
// in the u.c.e. of class c, of the forms whose categorical key is the g-th
// class code.
struct KeyTable {
    int keys = kMaxClasses;  // m1
    int classes = 0;         // m2
    std::vector<int> cell = std::vector<int>((kMaxClasses + 1) * (kMaxClasses + 1), 0);
    std::array<int, kMaxClasses + 1> key_total{};
    std::array<int, kMaxClasses + 1> class_total{};
    double grand_total = 0;

    int& at(int c, int g) { return cell[static_cast<std::size_t>(c) * (kMaxClasses + 1) + g]; }
    int at(int c, int g) const { return cell[static_cast<std::size_t>(c) * (kMaxClasses + 1) + g]; }
};
// The table of forms 1 to n_rs whose key (column 13 of "B1_DICB") is a
// class code; false when no form had one.
bool build_key_table(const ProfilTables& tab, KeyTable& keys);

// The routine of the stage.
void PROFIL(tvr::StageContext& ctx);

}  // namespace c2
