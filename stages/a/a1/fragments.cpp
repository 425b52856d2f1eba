// Fragments and segments of the first pass: every text block is coded and
// cut after each punctuation separator (fragments); at the end, consecutive
// fragments are joined into segments of fewer than 240 characters, cut at
// the strongest separator available, and written with the starred lines to
// "A0_segm0".

#include "stages/a/a1/tables.h"

#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <cstdio>
#include <span>
#include <string>

namespace a1 {

void ECRIT_FRAG(A1Tables& t, std::string_view fragment, int code) {
    ++t.fragment_count;
    // A lone character counts as text but is kept only when it is a small
    // letter (a French "a", "y").
    if (fragment.size() <= 1 && (fragment.empty() || fragment[0] < 'a' || fragment[0] > 'z')) return;
    t.fragments.push_back({code, std::string(fragment)});
}

void COUPE_FRAG(A1Tables& t, std::string_view block) {
    int p = 0;
    const std::string c = CODE_TEXTE(block, t.cdb, Pass::First, p);
    const int n = static_cast<int>(c.size());
    auto piece = [&](int from, int to) {  // 1-based positions from..to
        return std::string_view(c).substr(from - 1, to - from + 1);
    };
    int s = 1;  // fragment start
    int f = 0;  // fragment length
    int w = 1;  // word start
    for (int i = 1; i <= n; ++i) {
        ++f;
        const int k = t.cdb.code_of(c[i - 1]);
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
                io::write_list(io::Console, "*** A1: Mot de plus de 240 caractères coupé :",
                               piece(s, s + kLongWord - 1));
                ECRIT_FRAG(t, piece(s, i - 1), 5);
                s = i;
                w = i;
                f = 1;
            }
        }
        if (k >= 5 && p < 5) {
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
        if (k >= 5) w = i + 1;
        p = k;
    }
}

void ECRIT_SEGM(std::string_view text, int length, int& count) {
    if (length <= 0 || length > kRecordWidth) return;
    const std::string_view value = text.substr(0, std::min<std::size_t>(length, text.size()));
    const std::size_t f = value.find_first_not_of(' ');
    if (f == std::string_view::npos) return;
    ++count;
    std::string line = std::string(value.substr(f));
    line.resize(length - f, ' ');
    io::write(units::kSegments, "(6x,a)", line);
}

void def_uce(A1Tables& t, int strong) {
    int& segments = t.segments;
    segments = 0;
    int starred = 0;
    // The accumulated text: its first acc_len characters; beyond it every
    // character reads as a blank.
    std::string acc;
    int acc_len = 0;
    int best = 0, best_code = 0, second = 0, second_code = 0;
    auto at = [&](int pos) { return pos >= 1 && pos <= static_cast<int>(acc.size()) ? acc[pos - 1] : ' '; };
    auto reset = [&] { acc_len = best = best_code = second = second_code = 0; };

    for (const Fragment& rec : t.fragments) {
        const int k = rec.code;
        const int n = static_cast<int>(rec.text.size());
        if (k == kStarredRecord) {
            if (acc_len > 0) ECRIT_SEGM(acc, acc_len, segments);
            acc.clear();
            ++starred;
            std::string text = rec.text;
            std::string number;
            const std::size_t dash = text.find("*-");
            if (dash != std::string::npos) {
                std::size_t end = text.find(' ', dash + 2);
                number = end == std::string::npos ? text.substr(dash + 2) + " " : text.substr(dash + 2, end - dash - 1);
                text.erase(dash, 2 + number.size());
                text.resize(n, ' ');  // the length stays as read
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d ", starred);
                number = buf;
            }
            io::write(units::kSegments, "('**** *',A,1X,A)", number,
                      std::string_view(text).substr(std::min<std::size_t>(5, text.size())));
            reset();
            continue;
        }

        if (acc_len + n >= kFragmentWidth) {
            if (best > 0) {
                ECRIT_SEGM(acc, best, segments);
                acc.erase(0, std::min<std::size_t>(best, acc.size()));
                acc_len -= best;
                best = second - best;
                second = 0;
                best_code = second_code;
                second_code = 0;
            }
            if (acc_len + n >= kFragmentWidth) {
                ECRIT_SEGM(acc, acc_len, segments);
                acc = rec.text;
                acc_len = n;
                best_code = k;
                best = 0;
                second_code = 0;
                continue;
            }
        }
        if (acc_len == 0) {
            if (k >= strong) {
                ECRIT_SEGM(rec.text, n, segments);
                reset();
            } else {
                acc = rec.text;
                acc_len = n;
                best_code = k;
                best = n;
            }
            continue;
        }
        // Append after one blank, put where the text ends (a trailing blank
        // of the accumulated text is used again).
        int pos = acc_len;
        if (pos > 1) --pos;
        while (at(pos) != ' ') ++pos;
        acc.resize(pos, ' ');
        acc[pos - 1] = ' ';
        acc += rec.text;
        acc_len = pos + n;
        if (k >= strong) {
            ECRIT_SEGM(acc, acc_len, segments);
            reset();
        } else if (best_code <= k) {
            best = acc_len;
            best_code = k;
            second_code = 0;
        } else if (second_code <= k) {
            second = acc_len;
            second_code = k;
        }
    }
    if (acc_len > 0) ECRIT_SEGM(acc, acc_len, segments);

    t.starred_lines = starred;
    io::write_list(io::Console, "Nombre de lignes étoilées", starred);
    tvr::S_VAL("A12", "Nombre de lignes étoilées", starred);
}

}  // namespace a1
