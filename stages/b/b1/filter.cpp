/*
 * Decides which closed u.c.e. are kept, by a share, a count or a random rule working on one shared
 * Filter. filter_modes resets it, filter_line feeds it during the pass over the dictionary,
 * filter_threshold turns B19 into ist, and filter_selects applies ist to a u.c.e. The sign of ist
 * carries the rule: positive for a percentage or a random level, negative for a count, 0 to keep
 * everything. calibrate has to come before filter_threshold, since it replaces the B19 that
 * becomes ist.
 */
#include "stages/b/b1/filter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "stages/common/stage.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace b1 {

namespace {
constexpr std::string_view kKeyLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDraws = 10000;
}  // namespace

void filter_modes(Filter& f, const B1Line& b) {
    f = Filter{};
    // A character other than a capital letter becomes '*', which gives the random rule when B19 is
    // in range and no filter when it is 0.
    f.key = kKeyLetters.find(b.b11) != std::string_view::npos ? b.b11 : '*';
    f.position = b.b18;
    f.b19 = (b.b19 < 1 || b.b19 > 99) ? 0 : b.b19;
    f.random = f.key == '*' && f.b19 > 0;
}

void check_filter(const Filter& f) {
    if (f.b19 == 0 && f.key != '*') tvr::stop("### B1: Valeurs de B11 et B19 incompatibles!");
}

void calibrate(Filter& f) {
    io::write_list(io::Console, "Test de la fonction Ran");
    const io::TimeOfDay now = io::time_of_day();
    const std::int32_t seed = now.hour * 100 + now.minute * 10 + now.second;
    f.seed = seed;

    float xmi = 1.0f, xma = 0.0f;
    std::array<int, 102> hist{};  // levels 1..101
    for (int n = 0; n < kDraws; ++n) {
        const float x = tvr::random_draw(f.seed);
        const float y = tvr::random_draw(f.seed);
        xma = std::max(xma, x);
        xmi = std::min(xmi, x);
        // The comparison filter_selects makes, before its truncation: hist[j] counts the pairs
        // that level j would keep.
        for (int j = 1; j <= 100; ++j)
            if (static_cast<float>(j) / 50.0f * y > x) ++hist[j];
    }
    hist[101] = kDraws;  // the search below always ends
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Test de la fonction Ran :");
    io::write_list(io::Console, "xmi =", xmi, "xma =", xma);

    const int t = f.b19 * 100;
    int j = 1;
    while (hist[j] < t) ++j;
    io::write_list(io::Console, "valeur de j ", j);
    // Scales the level down by the overshoot: for B19 = 30, t is 3000, and if hist[31] = 3050 is
    // the first to reach it, 3000 * 31 / 3050 gives 30.
    f.b19 = t * j / hist[j];
    io::write_list(io::Console, "Nouvelle valeur de ist =", f.b19);
    io::write(io::Console, "(a)", "  ");
    f.seed = seed;
}

void filter_line(Filter& f, std::vector<char>& mark, const DicLine& d, int line) {
    if (f.position < 1 || f.position > 4) return;
    if (d.key[static_cast<std::size_t>(f.position - 1)] != f.key) return;
    if (d.type == 's' || d.type == 'r') {
        // The first line that carries the key settles the rule: an "s" or "r" line after an
        // analysed word would mix a count with a share, so it stops.
        if (!f.count_rule && f.words > 0) tvr::stop("### B1: Erreur dans la clé du filtre !");
        if (f.words == 0) f.count_rule = true;
        if (f.count_rule) {
            mark[static_cast<std::size_t>(line)] = 1;
            ++f.words;
        }
        return;
    }
    f.filter_occ += static_cast<float>(d.freq);
    mark[static_cast<std::size_t>(line)] = 1;
    ++f.words;
}

void filter_threshold(Filter& f, int report) {
    const float pct = f.analysed_occ > 0 ? f.filter_occ * 100.0f / f.analysed_occ : 0.0f;
    if (f.filter_occ != 0) {
        io::write_list(report, "Nombre d'occurrences des mots du filtre:", f.filter_occ, " soit", pct, " %");
        // A B19 below 10 is a multiple of the corpus share of the filter words.
        if (f.b19 < 10) f.b19 = static_cast<int>(static_cast<float>(f.b19) * pct);
        if (f.b19 > 100) tvr::stop("### B1: la valeur de B19 est trop grande!");
        io::write_list(io::Console, "Filtrage par contexte : ist =", f.b19, " % occ. des uce");
    }
    f.ist = f.b19;
    if (f.count_rule) {
        f.ist = -f.b19;
    } else if (f.random) {
        f.ist = std::clamp(f.ist, 1, 100);
    }
}

bool filter_selects(Filter& f, int sum, int fa) {
    if (f.ist == 0) return true;
    if (f.random) {
        const int a = static_cast<int>(tvr::random_draw(f.seed) * 2.0f * static_cast<float>(f.ist));
        const int b = static_cast<int>(tvr::random_draw(f.seed) * 100.0f);
        return a >= b;
    }
    if (f.ist > 0) {
        // No analysed occurrence means no share to compute, and the division below needs fa above
        // 0.
        if (fa == 0) return false;
        const int p = static_cast<int>(static_cast<float>(sum) * 100.0f / static_cast<float>(fa));
        return p >= f.ist;
    }
    // With B19 = 2, ist is -2 and two marked items are enough.
    return sum >= -f.ist;
}

}  // namespace b1
