/*
 * Helpers on words, integer lists and counts. S_TRI orders keys through the weight tables and
 * returns a permutation, leaving the keys where they are. RETRACT sorts and deduplicates a list
 * through a mark table that can carry values from one call to the next, so its calls are not
 * independent. The remaining routines work on their arguments alone; random_draw keeps its state
 * in the caller's seed.
 */
#include "stages/common/routines.h"

#include "stages/common/stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace tvr {

namespace {

// Characters outside the alphabet keep kOtherWeight in both tables, so they come last when
// descending too. The alphabet must stay shorter than kOtherWeight: a descending weight of 0 would
// name a bucket that S_TRI does not collect.
struct WeightTables {
    std::array<unsigned char, 256> ascending{};
    std::array<unsigned char, 256> descending{};
    WeightTables() {
        ascending.fill(kOtherWeight);
        descending.fill(kOtherWeight);
        for (std::size_t i = 0; i < kCollatingAlphabet.size(); ++i) {
            auto c = static_cast<unsigned char>(kCollatingAlphabet[i]);
            ascending[c] = static_cast<unsigned char>(i + 1);
            descending[c] = static_cast<unsigned char>(kOtherWeight - (i + 1));
        }
    }
};

const WeightTables& weights() {
    static const WeightTables tables;
    return tables;
}

}  // namespace

int collating_weight(unsigned char c, bool ascending) {
    return ascending ? weights().ascending[c] : weights().descending[c];
}

// Returns 0-based key indices in sorted order, comparing positions first to last, counted from 1.
// Equal keys keep their input order. An empty position range gives the identity permutation.
std::vector<int> S_TRI(int n, const std::function<std::string_view(int)>& key, int first, int last,
                       bool ascending) {
    std::vector<int> perm(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) perm[i] = i;
    if (n <= 1 || first > last) return perm;
    const auto& table = ascending ? weights().ascending : weights().descending;
    first = std::max(first, 1);

    // One stable bucket pass per position, least significant first: the
    // chains of a bucket keep the order in which keys were appended.
    std::vector<int> links(perm.size(), -1);
    std::array<int, kOtherWeight + 1> heads{};
    std::array<int, kOtherWeight + 1> tails{};
    for (int p = last; p >= first; --p) {
        heads.fill(-1);
        tails.fill(-1);
        for (int j = 0; j < n; ++j) {
            const int k = perm[j];
            // Positions past the end of a key or beyond kSortWidth count as blanks, so keys of
            // unequal length compare as if padded.
            unsigned char c = ' ';
            if (p <= kSortWidth) {
                const std::string_view s = key(k);
                if (static_cast<std::size_t>(p) <= s.size()) c = static_cast<unsigned char>(s[p - 1]);
            }
            const int bucket = table[c];
            // Clears the link of the previous pass; otherwise the last key of a chain could lead
            // into another bucket.
            links[k] = -1;
            if (tails[bucket] >= 0)
                links[tails[bucket]] = k;
            else
                heads[bucket] = k;
            tails[bucket] = k;
        }
        int j = 0;
        for (int bucket = 1; bucket <= kOtherWeight; ++bucket)
            for (int k = heads[bucket]; k >= 0; k = links[k]) perm[j++] = k;
    }
    return perm;
}

std::vector<int> S_TRI(std::span<const std::string> keys, int first, int last, bool ascending) {
    return S_TRI(
        static_cast<int>(keys.size()), [&](int i) { return std::string_view(keys[i]); }, first, last,
        ascending);
}

std::vector<int> S_TRI(std::span<const std::string_view> keys, int first, int last, bool ascending) {
    return S_TRI(
        static_cast<int>(keys.size()), [&](int i) { return keys[i]; }, first, last, ascending);
}

namespace {

// Set once a call has left marks above its bound (values between the bound
// and 3000 are marked and not collected): from then on the marks are read
// whole, as they may hold values of an earlier list.
bool marks_left = false;

}  // namespace

// Values above 3000 move to the front in their order, duplicates included; distinct values up to
// the bound follow in ascending order. With bound 10, the list 5, 3001, 3, 5, 12 becomes 3001, 3,
// 5 with count 3, and 12 stays marked. The marks must be zero before the first call.
void RETRACT(int bound, std::span<int> list, std::span<int> marks, int& count) {
    if (count <= 0) {
        count = 0;
        return;
    }
    if (count > kRetractLimit) S_ARRET("### RETRACT : nk > 3000", names::kSharedFailed);
    if (static_cast<std::size_t>(count) > list.size())
        throw std::out_of_range("RETRACT : liste plus courte que son nombre de valeurs");
    if (marks.size() < static_cast<std::size_t>(kRetractLimit))
        throw std::out_of_range("RETRACT : tableau des marques de moins de 3000 valeurs");
    // A short list gathers its distinct values as it marks them and orders
    // them itself, rather than reading the 3000 marks.
    std::array<int, 64> low;
    std::size_t lows = 0;
    bool gathered = !marks_left;
    int high = 0;
    for (int i = 0; i < count; ++i) {
        const int v = list[i];
        // A negative value would mark outside the table: stopped like a 0.
        if (v <= 0) S_ARRET("### RETRACT : ll = 0", names::kSharedFailed);
        if (v <= kRetractLimit) {
            // A mark still at 0 means a first occurrence. Past 64 distinct values the gathering is
            // abandoned without loss, since every value is marked as well.
            if (gathered && marks[v - 1] == 0) {
                if (lows == low.size())
                    gathered = false;
                else
                    low[lows++] = v;
            }
            marks[v - 1] = 1;
        } else {
            // Writing in place is possible because high never passes i.
            list[high++] = v;
        }
    }
    count = high;
    const int top = std::min(bound, kRetractLimit);
    if (gathered) {
        std::sort(low.begin(), low.begin() + static_cast<std::ptrdiff_t>(lows));
        for (std::size_t k = 0; k < lows; ++k) {
            const int v = low[k];
            if (v <= top) {
                marks[v - 1] = 0;
                list[count++] = v;
            } else {
                marks_left = true;
            }
        }
        return;
    }
    // Set without checking whether a mark really remains above the bound; the cost is only the
    // slower scan in later calls.
    if (top < kRetractLimit) marks_left = true;
    // Eight marks at a time: a long list still leaves most of the 3000 blank.
    int* const m = marks.data();
    int j = 0;
    for (; j + 8 <= top; j += 8) {
        if ((m[j] | m[j + 1] | m[j + 2] | m[j + 3] | m[j + 4] | m[j + 5] | m[j + 6] | m[j + 7]) == 0)
            continue;
        for (int k = j; k < j + 8; ++k) {
            if (m[k] == 1) {
                m[k] = 0;
                list[count++] = k + 1;
            }
        }
    }
    // The marks left over from the groups of eight: with top at 20, positions 16 to 19.
    for (; j < top; ++j) {
        if (m[j] == 1) {
            m[j] = 0;
            list[count++] = j + 1;
        }
    }
}

// The marks are fresh here, so the result holds nothing from earlier lists and is never longer
// than the input.
void RETRACT(int bound, std::vector<int>& list) {
    std::vector<int> marks(kRetractLimit, 0);
    int count = static_cast<int>(list.size());
    RETRACT(bound, list, marks, count);
    list.resize(static_cast<std::size_t>(count));
}

// Chi-square of a 2x2 table with joint count a, margins b and c and total n, carrying the sign of
// the association. For a=30, b=40, c=50, n=100, d is 1000 and the result about 16.67; a=10 gives
// -16.67.
float S_KHI2(float a, float b, float c, float n) {
    const float d = static_cast<float>(static_cast<double>(n) * a - static_cast<double>(c) * b);
    double den = (static_cast<double>(n) - c) * (static_cast<double>(n) - b) * c * b;
    // A margin of 0 or n makes the product 0; the floor avoids dividing by it.
    if (den <= 1.0) den = 1.0;
    const float fden = static_cast<float>(den);
    return static_cast<float>(static_cast<double>(d) * std::fabs(d) * n / fden);
}

// Drops the first character, shifts the rest left and capitalises a to z only: "*abc" with len 4
// becomes "ABC " with len 3. The string itself keeps its size.
void trmM(std::string& word, int& len) {
    if (len < 2 || len > 32) S_ARRET("### Erreur dans trmM", names::kSharedFailed);
    if (word.size() < static_cast<std::size_t>(len)) word.resize(static_cast<std::size_t>(len), ' ');
    for (int i = 2; i <= len; ++i) {
        char ch = word[i - 1];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        word[i - 2] = ch;
    }
    word[len - 1] = ' ';
    --len;
}

// Length of the first n characters without trailing blanks; 0 when they are all blank.
int S_LONG(std::string_view text, int n) {
    const int top = std::min(n, static_cast<int>(text.size()));
    for (int i = top; i >= 1; --i)
        if (text[i - 1] != ' ') return i;
    return 0;
}

// Moves leading blanks to the end, keeping the size: "  ab" becomes "ab  ".
void S_CADRE_G(std::string& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string::npos || start == 0) return;
    const std::size_t size = text.size();
    text.erase(0, start);
    text.resize(size, ' ');
}

float random_draw(std::int32_t& seed) {
    constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
    constexpr std::int32_t kMultiplier = 48271;
    constexpr std::int32_t kQuotient = 44488;  // kModulus / kMultiplier
    constexpr std::int32_t kRemainder = 3399;  // kModulus % kMultiplier
    // Raising by 2^31 - 1 keeps the value within 32 bits: seed >= -(2^31 - 1)
    // in every case but INT32_MIN, which is taken as its neighbour.
    if (seed <= 0) seed = (seed == INT32_MIN ? seed + 1 : seed) + kModulus;
    // Computes seed * 48271 mod 2^31 - 1 without leaving 32 bits: the first product is at most
    // 44487 * 48271 = 2147431977. Seed 44488 gives -3399, which the next line raises to
    // 2147480248.
    std::int32_t next = (seed % kQuotient) * kMultiplier - (seed / kQuotient) * kRemainder;
    if (next <= 0) next += kModulus;
    seed = next;
    return static_cast<float>(static_cast<double>(next) / 2147483648.0);
}

}  // namespace tvr
