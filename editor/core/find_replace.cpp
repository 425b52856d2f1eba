/*
 * Finds and replaces text by comparing UTF-16 units one by one, with optional case folding and
 * whole-word limits. The search in findText works on plain views and changes nothing; the commands
 * take a copy of the area's text, search it, then select or replace through the SearchableText
 * interface. Positions are therefore valid only for the text as it was copied, and a command that
 * changes the text must adjust them itself.
 */
#include "find_replace.h"

#include <algorithm>

namespace redigel {

namespace {

// Lower case of a UTF-16 unit for the Latin, Greek and Cyrillic letters that
// texts of the system hold; other units are their own.
char16_t fold(char16_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capital/small on even/odd codes, except in
        // two stretches where the capital is odd.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? static_cast<char16_t>(c + 1) : c;
        // This capital's small letter lies outside the block, in Latin-1.
        if (c == 0x178) return 0xFF;
        // These have no partner beside them in the block; the parity rule below would pair them
        // with an unrelated letter.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? c : static_cast<char16_t>(c + 1);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    // This row of Cyrillic capitals lies 80 below its small letters, not 32 like the main
    // alphabet.
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

bool equalUnits(char16_t a, char16_t b, bool matchCase) {
    return a == b || (!matchCase && fold(a) == fold(b));
}

}  // namespace

bool isWordCharacter(char16_t c) {
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // In this range just the two ordinal indicators and the micro sign count as letters.
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xFE30 && c <= 0xFE4F) return false;
    if (c == 0xFEFF || c == 0xFFFC) return false;
    // Whatever the ranges above do not exclude counts as a word character, surrogate halves
    // included.
    return true;
}

std::size_t findText(std::u16string_view text, std::u16string_view what, std::size_t start, std::size_t span,
                     SearchOptions options) {
    if (what.empty() || start >= text.size() || what.size() > text.size()) return kNotFound;
    // Clamping the span before adding keeps start + span from overflowing when the caller passes a
    // huge span.
    const std::size_t end = std::min(text.size(), start + std::min(span, text.size()));
    // One past the last possible start: for "abc" in a text of 6 units it is 4, so text[p + k]
    // stays within the text.
    const std::size_t last = std::min(end, text.size() - what.size() + 1);
    for (std::size_t p = start; p < last; ++p) {
        if (!equalUnits(text[p], what[0], options.matchCase)) continue;
        std::size_t k = 1;
        while (k < what.size() && equalUnits(text[p + k], what[k], options.matchCase)) ++k;
        if (k < what.size()) continue;
        if (options.wholeWord) {
            // A rejected candidate moves the search on by one unit, not by the length of the find
            // text.
            if (p > 0 && isWordCharacter(text[p - 1])) continue;
            const std::size_t after = p + what.size();
            if (after < text.size() && isWordCharacter(text[after])) continue;
        }
        return p;
    }
    return kNotFound;
}

bool RechercherSuivant(SearchableText& area, std::u16string_view what, SearchOptions options) {
    const std::u16string text = area.text();
    const std::size_t length = area.selectionLength();
    // With a mere caret the search restarts at 0, wherever the caret is. It does not wrap round
    // after a selection at the end.
    const std::size_t start = length > 0 ? area.selectionStart() + length : 0;
    const std::size_t span = start < text.size() ? text.size() - start : 0;
    const std::size_t p = findText(text, what, start, span, options);
    if (p == kNotFound) return false;
    area.select(p, what.size());
    return true;
}

namespace {

bool selectionIs(const SearchableText& area, std::u16string_view what) {
    // The length test comes first, which avoids copying the whole text when the selection cannot
    // match.
    if (area.selectionLength() != what.size()) return false;
    const std::u16string text = area.text();
    return std::u16string_view(text).substr(area.selectionStart(), what.size()) == what;
}

void replaceAndSelect(SearchableText& area, const std::u16string& by) {
    // The start is read before the replacement, because replaceSelection leaves the caret after
    // the inserted text.
    const std::size_t start = area.selectionStart();
    area.replaceSelection(by);
    area.select(start, by.size());
}

}  // namespace

bool RemplacerSelection(SearchableText& area, std::u16string_view what, const std::u16string& by,
                        SearchOptions options, bool* notFound) {
    if (notFound) *notFound = false;
    if (what.empty()) return false;
    if (selectionIs(area, what)) {
        replaceAndSelect(area, by);
        return true;
    }
    if (!RechercherSuivant(area, what, options)) {
        if (notFound) *notFound = true;
        return false;
    }
    // The occurrence stays selected here and *notFound stays false, so the caller can tell this
    // case from a failed search.
    if (!selectionIs(area, what)) return false;  // found without regard to case, written otherwise
    replaceAndSelect(area, by);
    return true;
}

std::size_t RemplacerTout(SearchableText& area, std::u16string_view what, const std::u16string& by,
                          SearchOptions options) {
    // An empty find text would match everywhere and never advance.
    if (what.empty()) return 0;
    const std::u16string text = area.text();
    // The search goes on after each replacement in the original text: a
    // replacement is never searched again, so this is the same as searching
    // the changed text after the replacement.
    std::vector<std::size_t> found;
    std::size_t p = 0;
    while ((p = findText(text, what, p, text.size(), options)) != kNotFound) {
        found.push_back(p);
        // Stepping over the whole occurrence keeps the matches from overlapping, as replaceEach
        // takes them all in one go: "aa" in "aaa" is found once.
        p += what.size();
    }
    // Done even when nothing was found, so the earlier selection is dropped in both cases.
    area.select(0, 0);
    if (found.empty()) return 0;
    area.replaceEach(found, what.size(), by);
    // Signed, since a replacement shorter than the find text moves later positions back.
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(by.size()) - static_cast<std::ptrdiff_t>(what.size());
    // Each earlier replacement displaces the last one by shift. Replacing "a" by "bcd" in "a-a-a"
    // finds 0, 2 and 4; shift is 2, so the last one now starts at 4 + 2 * 2 = 8.
    const auto last = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(found.back()) +
                                               shift * static_cast<std::ptrdiff_t>(found.size() - 1));
    area.select(last, by.size());
    return found.size();
}

}  // namespace redigel
