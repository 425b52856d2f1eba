/*
 * Builds a small corpus in memory and writes it out as the fixed-column files of stage A. Units
 * and segments hold form numbers, each form points to a reduced form, and token() creates both
 * when a text is new. The numbers are places in the vectors plus one, so entries are only ever
 * appended. Nothing is written until write(), which formats the collected state, so frequencies
 * can be counted over the whole corpus.
 */
#include "stages/b/tests/b12_fixtures.h"

#include <algorithm>
#include <map>

#include "platform/cp1252.h"
#include "stages/common/stage.h"

namespace b12test {

namespace {
// A separator's place here plus one is its form number. token() compares with these spellings
// while the constructor stores kSeparatorBytes, so both lists must keep the same order.
const char* const kSeparators[9] = {"/", ",", ":", "?", "!", ";", ".", "£", "$"};
// "£" in the code page of the files.
const char* const kSeparatorBytes[9] = {"/", ",", ":", "?", "!", ";", ".", "\xA3", "$"};
}  // namespace

// The numbers take four columns each after B11, which puts the folder character at offset 41 and
// the suffix at 43.
std::string b1_line(const B1Fields& f) {
    return "B1   " + std::string(1, f.b11) + rjust(f.b12, 4) + rjust(f.b13, 4) + rjust(f.b14, 4) +
           rjust(f.b15, 4) + rjust(f.b16, 4) + rjust(f.b17, 4) + rjust(f.b18, 4) + rjust(f.b19, 4) + "   " +
           f.folder + " " + tvr::padded(f.suffix, 3);
}

// Fills form numbers 1 to 9, so the first real form is 10. Word 0 keeps separators out of the
// frequencies.
StageA::StageA() {
    for (const char* sep : kSeparatorBytes) forms_.push_back({sep, 0});
}

// Texts are not compared: a second call with the same text makes a second word.
int StageA::reduced(const std::string& text, char type, const std::string& key, int freq) {
    reduced_.push_back({text, type, tvr::padded(key, 4), freq});
    return static_cast<int>(reduced_.size());
}

int StageA::form(const std::string& text, int word) {
    forms_.push_back({text, word});
    return static_cast<int>(forms_.size());
}

int StageA::token(const std::string& text) {
    for (int i = 0; i < 9; ++i)
        if (text == kSeparators[i]) return i + 1;
    // A form registered beforehand is found here, so a test can tie "chats" to the word "chat"
    // before using it in a segment.
    for (std::size_t f = 9; f < forms_.size(); ++f)
        if (forms_[f].text == text) return static_cast<int>(f + 1);
    // In a new corpus "chat" becomes word 1 and form 10; the next "chat" returns 10 without adding
    // anything.
    return form(text, reduced(text, text[0] == '*' ? 's' : 'a'));
}

void StageA::uci(const std::vector<std::string>& starred) {
    // The starred line is always segment 0 at index 0, even when empty; occurrences() skips that
    // index.
    Segment s{0, {}};
    for (const std::string& t : starred) s.forms.push_back(token(t));
    ucis_.push_back(Uci{{s}});
}

void StageA::stc(const std::vector<std::string>& tokens) {
    std::vector<int> numbers;
    for (const std::string& t : tokens) numbers.push_back(token(t));
    stc_numbers(numbers);
}

void StageA::stc_numbers(const std::vector<int>& numbers) {
    // A segment needs a unit to belong to, so one with an empty starred line is made. Segment
    // numbers then run on from one unit to the next.
    if (ucis_.empty()) uci({});
    ucis_.back().segments.push_back({++segments_, numbers});
}

int StageA::occurrences() const {
    int n = 0;
    for (const Uci& u : ucis_)
        for (std::size_t s = 1; s < u.segments.size(); ++s)
            for (int f : u.segments[s].forms) n += f >= 10;
    return n;
}

std::string StageA::a3_dicb() const {
    std::vector<int> freq(reduced_.size() + 1, 0);
    // Starred lines count too, unlike in occurrences().
    for (const Uci& u : ucis_)
        for (const Segment& s : u.segments)
            for (int f : s.forms)
                if (int w = forms_[static_cast<std::size_t>(f - 1)].word; w > 0)
                    ++freq[static_cast<std::size_t>(w)];
    std::vector<std::string> lines;
    for (std::size_t w = 1; w <= reduced_.size(); ++w) {
        const Reduced& r = reduced_[w - 1];
        // Tvr_A3 writes a frequency beyond its four columns as 9999.
        const int fr = std::min(r.freq >= 0 ? r.freq : freq[w], 9999);
        // The type falls at offset 8 and the text at offset 14.
        lines.push_back(rjust(static_cast<long>(w), 4) + rjust(fr, 4) + r.type + r.key + " " +
                        tvr::padded(r.text, 20));
    }
    return crlf(lines);
}

std::string StageA::a3_is() const {
    // The count of forms leads the table, so 20 forms give 21 values and a second line.
    std::vector<int> v{static_cast<int>(forms_.size())};
    for (const Form& f : forms_) v.push_back(f.word);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < v.size(); i += 20) {
        std::string l;
        for (std::size_t k = i; k < v.size() && k < i + 20; ++k) l += rjust(v[k], 5);
        lines.push_back(l);
    }
    return crlf(lines);
}

std::string StageA::a2_num() const {
    std::string s;
    s.reserve(1 << 16);
    int number = 0;
    for (const Uci& u : ucis_) {
        // A -1 announces a unit and its number; 99999 closes a segment and is followed by the
        // segment's number, 0 for the starred line.
        s += "   -1\r\n" + rjust(++number, 8) + "\r\n";
        for (const Segment& seg : u.segments) {
            for (int f : seg.forms) s += rjust(f, 5) + "\r\n";
            s += "99999\r\n" + rjust(seg.number, 8) + "\r\n";
        }
    }
    return s;
}

void StageA::write(const tvr::testing::StageSandbox& box, const std::string& /*plan*/, bool a20) const {
    const std::string folder = box.corpus_folder();
    box.write_file(folder + "A3_DICB", a3_dicb());
    box.write_file(folder + "A3_is", a3_is());
    box.write_file(folder + "A2_num", a2_num());
    std::vector<std::string> dico, stc;
    for (std::size_t f = 0; f < forms_.size(); ++f)
        dico.push_back(rjust(static_cast<long>(f + 1), 5) + std::string(31, ' ') + forms_[f].text);
    for (const Uci& u : ucis_)
        for (const Segment& seg : u.segments) {
            std::string text;
            for (int f : seg.forms)
                text += (text.empty() ? "" : " ") + forms_[static_cast<std::size_t>(f - 1)].text;
            // Both prefixes are five columns wide, so the text starts at the same offset.
            stc.push_back(seg.number == 0 ? "**** " + text : rjust(seg.number, 5) + text);
        }
    box.write_file(folder + "A2_DICO", crlf(dico));
    box.write_file(folder + "A0_STC", crlf(stc));
    if (a20) {
        // As Tvr_A21 writes it; the count of forms is of no use here.
        box.write_file(folder + "A2_Mot", crlf({" Nombre de formes distinctes                 :" + rjust(static_cast<long>(forms_.size()), 12),
                                                " Nombre d'occurrences                        :" + rjust(occurrences(), 12)}));
    }
}

}  // namespace b12test
