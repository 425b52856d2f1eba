// Tvr_A21: the dictionary of the raw forms of the corpus, the corpus as a
// sequence of entry numbers ("A2_num") and the vocabulary statistics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "stages/common/table_memory.h"

namespace tvr {
class StageContext;
}

namespace a21 {

inline constexpr int kMaxEntries = 49999;  // a form that would be entry 50000 is dropped
inline constexpr int kSlots = 50001;
inline constexpr int kFormWidth = 32;
inline constexpr int kMaxFormLength = 30;
inline constexpr int kTextWidth = 256;    // text field of a record of "A1_STC"
inline constexpr int kHistogram = 50001;  // frequencies counted by the histogram
inline constexpr long kFrequencyCap = 65000;
inline constexpr int kClassBound = 40000;

// The separators that may end a word, entries 1 to 9 ("£" is the byte 0xA3).
inline constexpr std::string_view kSeparators = "/,:?!;.\xA3$";

// The dictionary table: entry numbers from 1, found through an
// open-addressing index keyed on a hash of the form and its length.
struct A21Tables {
    A21Tables();
    // The tables below lie in one block of this object's own: a copy would
    // share it; a move takes it along.
    A21Tables(const A21Tables&) = delete;
    A21Tables& operator=(const A21Tables&) = delete;
    A21Tables(A21Tables&&) = default;
    A21Tables& operator=(A21Tables&&) = default;
    // One slot of the index: the entry (0: free) and 16 more bits of the
    // hash of its form, so that a probe reads the form only on a likely
    // match.
    struct Slot {
        std::uint16_t entry = 0;
        std::uint16_t tag = 0;
    };
    static_assert(kSlots <= 0xFFFF);
    // Made zeroed at the table limits: their pages are touched only as
    // entries are used, so that the work grows with the vocabulary. The
    // three share one block (large pages where the system has them), the
    // forms last: the entries of a usual vocabulary then lie in its first
    // large page.
    tvr::TableVector<std::byte> table_block;
    std::span<long> frequencies;
    std::span<int> lengths;
    std::span<char> forms;  // kFormWidth bytes per entry
    // A power of two of slots, at least twice the forms it holds: it
    // grows with the vocabulary. (Zeroed at once: every page of it
    // is read soon, and a page read before it is written is mapped twice.)
    std::vector<Slot> index;
    int indexed = 0;
    // The words of the record being read (a blank at least between two).
    struct Word {
        char form[kFormWidth];
        int length;
        int separator;
        std::uint32_t hash;
    };
    std::vector<Word> words;
    int entries = 0;
    // The forms (kFormWidth columns) that the full table left out.
    std::unordered_set<std::string> dropped;
    long occurrences = 0;
    long segments = 0;
    long distinct = 0;

    std::string_view form(int entry) const {
        return std::string_view(forms.data() + static_cast<size_t>(entry) * kFormWidth, kFormWidth);
    }
};

// The nine separator entries; the entry count becomes 9.
void init_separators(A21Tables& t);

// Entry of the form (32 columns, length len), 0 when absent.
int find_form(const A21Tables& t, std::string_view form, int len);
// Adds the form; 0 when the table is full (the console shows the form
// "éliminé").
int add_form(A21Tables& t, std::string_view form, int len);

// The numbers one record of "A1_STC" gives to "A2_num": its u.c.i. number
// for a starred record, the entry number of each word followed by the
// separator number taken off its end.
struct RecordNumbers {
    bool starred = false;
    long uci = 0;
    std::vector<int> numbers;
};

// Reads the words of one record of "A1_STC" (its 5-column field and its
// text) into the table.
void read_record(A21Tables& t, std::string_view field, std::string_view text, RecordNumbers& out);

// Reads the records of "DICIN" into the table; returns the "A2_DICO"
// records copied from it.
// `bad_line`, when given, receives the line (from 1) of a record that stops it.
std::vector<std::string> L_DICIN(A21Tables& t, const std::vector<std::string>& dicin, long* bad_line = nullptr);

// Checks the reduction type of the stage line (columns 3-6) and shows the menu.
int TYPE_RED(std::string_view stage_line);

// The histogram of the frequencies and the largest frequency, frequencies
// capped for the dictionary records, and the records themselves.
struct Closing {
    std::vector<int> histogram;  // forms by frequency, 1..kHistogram
    long maximum = 0;
    std::vector<std::string> records;
};
Closing close_entries(A21Tables& t, bool dicin, int first_corpus_entry);
// The same, handing each record to `emit` instead of keeping it.
Closing close_entries(A21Tables& t, bool dicin, int first_corpus_entry,
                      const std::function<void(std::string_view)>& emit);

// One frequency class as the trace line "$A24" and the listings give it.
struct FrequencyClass {
    int number;
    long frequency;
    long forms;
    long occurrences;
    float percent_occurrences;
    float percent_forms;
};
std::vector<FrequencyClass> frequency_classes(const Closing& c, long occurrences, long distinct,
                                              long& cumulated_occurrences);

// Mean frequency of a distinct form, rounded.
long mean_frequency(long occurrences, long distinct);

// What the user is told of the forms a full table left out (UTF-8), empty
// when none was: the limit, and how many forms and starred words.
std::string dropped_forms_notice(const A21Tables& t);

// The whole work of the stage.
void CALC_DICO(tvr::StageContext& ctx);

}  // namespace a21
