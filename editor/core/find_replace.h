// Find and replace in the text area. The searches run on the text as the
// text area numbers it (UTF-16 units, one per line end), through a small
// interface that the window implements over its text area and the tests
// over a plain string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace redigel {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// A word character: a letter (accented ones included), a digit or "_".
bool isWordCharacter(char16_t c);

// The first occurrence of `what` in `text` starting in [start, start + span)
// and ending within the text, or kNotFound. Without matchCase, letters are
// compared without regard to case (accented letters too); with wholeWord, an
// occurrence must neither follow nor precede a word character.
std::size_t findText(std::u16string_view text, std::u16string_view what, std::size_t start, std::size_t span,
                     SearchOptions options);

// The text area as find and replace sees it.
class SearchableText {
public:
    virtual ~SearchableText() = default;
    virtual std::u16string text() const = 0;
    virtual std::size_t selectionStart() const = 0;
    virtual std::size_t selectionLength() const = 0;
    virtual void select(std::size_t start, std::size_t length) = 0;
    // Replaces the selection by `by`, which is then left unselected with the
    // caret after it.
    virtual void replaceSelection(const std::u16string& by) = 0;
    // Replaces `length` units at each position (ascending, of the text as it
    // is now) by `by`, as one change that one undo takes back.
    virtual void replaceEach(const std::vector<std::size_t>& positions, std::size_t length,
                             const std::u16string& by) = 0;
};

// Find next: from just after a non-empty selection, else from the start of
// the text; selects the occurrence. False when there is none (the
// selection stays).
bool RechercherSuivant(SearchableText& area, std::u16string_view what, SearchOptions options);

// One replacement: the selection when it is exactly the find text (case
// mattering), else the next occurrence when it is exactly the find text.
// The inserted text is left selected. False when nothing was replaced;
// *notFound tells whether find next found nothing.
bool RemplacerSelection(SearchableText& area, std::u16string_view what, const std::u16string& by,
                        SearchOptions options, bool* notFound = nullptr);

// Replace all, from the start of the text, with the options that find next
// takes (whole word, case), so that a word is never cut where the dialog
// shows "whole word" ticked; the text put in is never searched again. The
// last replacement is left selected; returns the count.
std::size_t RemplacerTout(SearchableText& area, std::u16string_view what, const std::u16string& by,
                          SearchOptions options);

}  // namespace redigel
