// Fragments and segments of the first pass: every text block is coded and
// cut after each punctuation separator (fragments); at the end, consecutive
// fragments are joined into segments of fewer than 240 characters, cut at
// the strongest separator available, and written with the starred lines to
// "A0_segm0".

#include "stages/a/a1/tables.h"

#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace a1 {

namespace {
constexpr std::size_t kSpareTexts = 1024;  // more than a block has fragments, but a bound
}  // namespace

void ECRIT_FRAG(A1Tables& t, std::string_view fragment, int code) {
    ++t.fragment_count;
    // A lone character counts as text but is kept only when it is a small
    // letter (a French "a", "y").
    if (fragment.size() <= 1 && (fragment.empty() || fragment[0] < 'a' || fragment[0] > 'z')) return;
    std::string text;
    if (!t.spare_texts.empty()) {
        text = std::move(t.spare_texts.back());
        t.spare_texts.pop_back();
    }
    text.assign(fragment);
    t.fragments.push_back({code, std::move(text)});
}

void COUPE_FRAG(A1Tables& t, std::string_view block) {
    int p = 0;
    const std::string_view c = CODE_TEXTE(block, t.cdb, Pass::First, p, t.scratch.coded);
    const int n = static_cast<int>(c.size());
    auto piece = [&](int from, int to) {  // 1-based positions from..to
        return std::string_view(c).substr(from - 1, to - from + 1);
    };
    const std::uint8_t* const code = t.cdb.code.data();  // the table is not changed by the cutting
    thread_local word8::CodeFlags word_flags;
    const unsigned char* const in_word = word_flags.of(t.cdb.code, 0b11111u);  // codes below 5
    const auto* const bytes = reinterpret_cast<const unsigned char*>(c.data());
    // 1 when a is less than b, without a branch (small values).
    auto less = [](int a, int b) { return static_cast<unsigned>(a - b) >> 31; };
    int s = 1;  // fragment start
    int f = 0;  // fragment length
    int w = 1;  // word start
    for (int i = 1; i <= n; ++i) {
        // The characters of a word (codes below 5) that keep the fragment
        // within its width only lengthen it: they are counted by a short
        // loop, and the step below is taken for the others.
        if (code[static_cast<unsigned char>(c[i - 1])] < 5 && f < kFragmentWidth) {
            const int last = std::min(n, i + (kFragmentWidth - f) - 1);  // the fragment is full there
            const int from = i;
            for (;;) {
                if (last - i < 8) {
                    while (i < last && in_word[bytes[i]] != 0) ++i;
                    break;
                }
                const int taken = word8::nonzero_prefix(word8::lookup(bytes + i, in_word));
                i += taken;
                if (taken < 8) break;
            }
            f += i - from + 1;
            p = code[static_cast<unsigned char>(c[i - 1])];
            if (i == n) break;
            ++i;
        }
        ++f;
        const int k = code[static_cast<unsigned char>(c[i - 1])];
        if (f > kFragmentWidth) {
            if (k >= 5) {
                ECRIT_FRAG(t, piece(s, i), k);
                s = i + 1;
                f = 0;
            } else if (w > s) {
                // Cut before the word that would pass the width.
                ECRIT_FRAG(t, piece(s, w - 1), 5);
                s = w;
                f = i - w + 1;
            } else {
                // One word longer than a fragment (a long address or
                // number): it is cut where the fragment is full.
                io::write_list(io::Console,
                               "*** A1: Mot de plus de 240 caractères coupé :", piece(s, s + kLongWord - 1));
                ECRIT_FRAG(t, piece(s, i - 1), 5);
                s = i;
                w = i;
                f = 1;
            }
        }
        // The end of a word matters only when it ends a fragment or a word
        // too long: one test for both, as word ends come at the text's whim.
        if (less(4, k) & less(p, 5) & (less(5, k) | less(kLongWord, i - w))) {
            if (i - w > kLongWord) {
                io::write_list(io::Console, "Attention ! Mot trop long : il sera tronqué");
                const std::string_view word = piece(w, w + kLongWord - 1);
                io::write(io::Console, "(1x,30a1)", std::span<const char>(word.data(), word.size()));
            }
            if (k >= 6 && f > 0) {
                ECRIT_FRAG(t, piece(s, i), k);
                s = i + 1;
                f = 0;
            }
        }
        const int ends_word = -static_cast<int>(k >= 5);  // all ones or zero
        w = ((i + 1) & ends_word) | (w & ~ends_word);
        p = k;
    }
}

namespace {

// ECRIT_SEGM with the record built in `record` (its room used again).
void write_segment(std::string_view text, int length, int& count, Calibrator* calibrator, std::string& record,
                   bool write = true) {
    if (length <= 0 || length > kRecordWidth) return;
    const std::string_view value = text.substr(0, std::min<std::size_t>(length, text.size()));
    const std::size_t f = value.find_first_not_of(' ');
    if (f == std::string_view::npos) return;
    ++count;
    // The record as "(6x,a)" writes it.
    record.assign(6, ' ');
    record.append(value.substr(f));
    record.resize(6 + length - f, ' ');
    if (write) io::write(units::kSegments, "(a)", record);
    if (calibrator) calibrator->line(record);
}

}  // namespace

void ECRIT_SEGM(std::string_view text, int length, int& count, Calibrator* calibrator) {
    std::string record;
    write_segment(text, length, count, calibrator, record);
}

void SegmentJoiner::segment(std::string_view text, int length) {
    write_segment(text, length, t_.segments, t_.calibrator.get(), record_, write_);
}

void SegmentJoiner::take(const Fragment& rec) {
    const int k = rec.code;
    const int n = static_cast<int>(rec.text.size());
    if (k == kStarredRecord) {
        if (acc_len_ > 0) segment(acc_, acc_len_);
        acc_.clear();
        ++starred_;
        std::string text = rec.text;
        std::string number;
        const std::size_t dash = text.find("*-");
        if (dash != std::string::npos) {
            std::size_t end = text.find(' ', dash + 2);
            number = end == std::string::npos ? text.substr(dash + 2) + " "
                                              : text.substr(dash + 2, end - dash - 1);
            text.erase(dash, 2 + number.size());
            text.resize(n, ' ');  // the length stays as read
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d ", starred_);
            number = buf;
        }
        // The record as "('**** *',A,1X,A)" writes it.
        std::string record = "**** *" + number + " ";
        record.append(std::string_view(text).substr(std::min<std::size_t>(5, text.size())));
        if (write_) io::write(units::kSegments, "(a)", record);
        if (t_.calibrator) t_.calibrator->line(record);
        reset();
        return;
    }

    if (acc_len_ + n >= kFragmentWidth) {
        if (best_ > 0) {
            segment(acc_, best_);
            acc_.erase(0, std::min<std::size_t>(best_, acc_.size()));
            acc_len_ -= best_;
            best_ = second_ - best_;
            second_ = 0;
            best_code_ = second_code_;
            second_code_ = 0;
        }
        if (acc_len_ + n >= kFragmentWidth) {
            segment(acc_, acc_len_);
            acc_ = rec.text;
            acc_len_ = n;
            best_code_ = k;
            best_ = 0;
            second_code_ = 0;
            return;
        }
    }
    if (acc_len_ == 0) {
        if (k >= strong_) {
            segment(rec.text, n);
            reset();
        } else {
            acc_ = rec.text;
            acc_len_ = n;
            best_code_ = k;
            best_ = n;
        }
        return;
    }
    // Append after one blank, put where the text ends (a trailing blank
    // of the accumulated text is used again).
    int pos = acc_len_;
    if (pos > 1) --pos;
    while (at(pos) != ' ') ++pos;
    acc_.resize(pos, ' ');
    acc_[pos - 1] = ' ';
    acc_ += rec.text;
    acc_len_ = pos + n;
    if (k >= strong_) {
        segment(acc_, acc_len_);
        reset();
    } else if (best_code_ <= k) {
        best_ = acc_len_;
        best_code_ = k;
        second_code_ = 0;
    } else if (second_code_ <= k) {
        second_ = acc_len_;
        second_code_ = k;
    }
}

void SegmentJoiner::take_held(bool keep_last_star) {
    std::vector<Fragment>& held = t_.fragments;
    std::size_t n = held.size();
    if (keep_last_star && n > 0 && held.back().code == kStarredRecord) --n;
    for (std::size_t i = 0; i < n; ++i) take(held[i]);
    // As many texts as a block has fragments are kept (a starred record
    // brings one more each time: those beyond are let go).
    for (std::size_t i = 0; i < n && t_.spare_texts.size() < kSpareTexts; ++i)
        t_.spare_texts.push_back(std::move(held[i].text));
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
}

void SegmentJoiner::flush() {
    if (acc_len_ > 0) segment(acc_, acc_len_);
    acc_len_ = 0;
    t_.starred_lines = starred_;
}

void SegmentJoiner::finish() {
    flush();
    io::write_list(io::Console, "Nombre de lignes étoilées", starred_);
    tvr::S_VAL("A12", "Nombre de lignes étoilées", starred_);
}

void def_uce(A1Tables& t, int strong) {
    SegmentJoiner joiner(t, strong);
    for (const Fragment& rec : t.fragments) joiner.take(rec);
    joiner.finish();
}

}  // namespace a1
