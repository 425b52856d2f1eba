// Find next, one replacement and replace all, on a plain text.
#include <gtest/gtest.h>

#include "editor/core/find_replace.h"

namespace redigel {
namespace {

// Decodes sequences of one or two bytes, so up to U+07FF. "Œ" is C5 92, which gives (5 << 6) |
// 0x12 = U+0152. A test text with a longer sequence, such as a euro sign, needs more than this
// helper.
std::u16string u(const char* s) {
    std::u16string out;
    // The texts of these tests are Latin-1 in UTF-8; enough for them.
    for (std::size_t i = 0; s[i];) {
        auto c = static_cast<unsigned char>(s[i]);
        // From 0xC0 up, a byte leads a pair: its low five bits and the low six of the next byte
        // make the character, and both bytes are consumed.
        if (c >= 0xC0) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>(c);
            ++i;
        }
    }
    return out;
}

// A text area held in memory. The search functions see it only through the SearchableText
// interface, and the tests read back the text, the selection and the number of grouped changes.
// Offsets count UTF-16 units, so an accented letter is one position.
class Area : public SearchableText {
public:
    explicit Area(const char* text) : text_(u(text)) {}
    std::u16string text() const override { return text_; }
    std::size_t selectionStart() const override { return start_; }
    std::size_t selectionLength() const override { return length_; }
    void select(std::size_t start, std::size_t length) override {
        start_ = start;
        length_ = length;
    }
    // Leaves an empty selection just after the inserted text. A selection with a length comes only
    // from select, so a test that finds the new text selected shows that the search code selected
    // it.
    void replaceSelection(const std::u16string& by) override {
        text_.replace(start_, length_, by);
        start_ += by.size();
        length_ = 0;
    }
    // The positions refer to the text before any change and must be in ascending order without
    // overlap. The selection is left alone, so the caller has to set it afterwards.
    void replaceEach(const std::vector<std::size_t>& positions, std::size_t length,
                     const std::u16string& by) override {
        // Counts calls, not occurrences, so a replace all made as one grouped change gives 1.
        ++changes;
        // Working from the last position back keeps the earlier ones valid. In "a a" with
        // positions 0 and 2, the change at 2 gives "a aa", then the one at 0 gives "aa aa"; from
        // the front, position 2 would no longer be the second "a".
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) text_.replace(*it, length, by);
    }
    std::u16string selected() const { return text_.substr(start_, length_); }
    int changes = 0;

private:
    std::u16string text_;
    std::size_t start_ = 0, length_ = 0;
};

// The search goes forward from start and returns the offset of the first match, or kNotFound. In
// the first row "corpus" at 3 is refused as a whole word because "cuscule" loses its boundary to
// the letter after it, so the match is at 17. Ignoring case also covers accented letters and "Œ".
TEST(FindReplace, FindText) {
    struct Case {
        const char* text;
        const char* what;
        std::size_t start;
        bool matchCase, wholeWord;
        std::size_t found;
    };
    const Case cases[] = {
        {"un corpuscule du corpus", "corpus", 0, false, true, 17},
        {"un corpuscule du corpus", "corpus", 0, false, false, 3},
        {"le Mot et le mot", "mot", 0, false, false, 3},
        {"le Mot et le mot", "mot", 0, true, false, 13},
        {"ÉTÉ été", "été", 0, false, true, 0},
        {"ŒUVRE", "œuvre", 0, false, false, 0},
        {"l'été_chaud été", "été", 0, false, true, 12},  // "_" is part of a word
        {"a-b", "b", 0, false, true, 2},
        {"abc", "abc", 1, false, false, kNotFound},
        {"abc", "", 0, false, false, kNotFound},
        {"ab", "abc", 0, false, false, kNotFound},
        {"abc", "c", 3, false, false, kNotFound},
    };
    for (const Case& c : cases) {
        // A span of 1000 is longer than the texts of the table, so here it excludes no match.
        EXPECT_EQ(findText(u(c.text), u(c.what), c.start, 1000, {c.matchCase, c.wholeWord}), c.found)
            << c.text << " / " << c.what;
    }
    // The span bounds where an occurrence may start.
    EXPECT_EQ(findText(u("xx ab ab"), u("ab"), 0, 3, {}), kNotFound);
    // A span of 4 allows starts 0 to 3. The match at 3 counts although it ends at 5, past the
    // span.
    EXPECT_EQ(findText(u("xx ab ab"), u("ab"), 0, 4, {}), 3u);
}

// A search goes on from the end of a selection that has a length; a bare caret is ignored. After
// the match at 0 the next search starts at 3 and finds 7, then 14. It does not wrap round to the
// start.
TEST(FindReplace, FindNextStartsAfterTheSelectionOrAtTheStart) {
    Area a("mot et mot et mot");
    a.select(9, 0);  // a caret, no selection: from the start
    ASSERT_TRUE(RechercherSuivant(a, u"mot", {}));
    EXPECT_EQ(a.selectionStart(), 0u);
    ASSERT_TRUE(RechercherSuivant(a, u"mot", {}));
    EXPECT_EQ(a.selectionStart(), 7u);
    ASSERT_TRUE(RechercherSuivant(a, u"mot", {}));
    EXPECT_EQ(a.selectionStart(), 14u);
    EXPECT_FALSE(RechercherSuivant(a, u"mot", {}));
    EXPECT_EQ(a.selectionStart(), 14u);  // the selection stays
    EXPECT_EQ(a.selectionLength(), 3u);
}

// The result says whether a replacement was made, and notFound, which may be left out, says
// whether the search failed. Both can be false: an occurrence was selected, but its letters differ
// from the find text.
TEST(FindReplace, OneReplacementOnlyOfTheExactText) {
    Area a("le Mot et le mot");
    // Starts as true so that the check below proves the function wrote to it.
    bool notFound = true;
    // Found without regard to case, written otherwise: selected, not replaced.
    EXPECT_FALSE(RemplacerSelection(a, u"mot", u"terme", {}, &notFound));
    EXPECT_FALSE(notFound);
    EXPECT_EQ(a.selected(), u"Mot");
    // The second press finds the next one, which is replaced and selected.
    EXPECT_TRUE(RemplacerSelection(a, u"mot", u"terme", {}));
    EXPECT_EQ(a.text(), u"le Mot et le terme");
    EXPECT_EQ(a.selected(), u"terme");
    // "Mot" at 3 would still match without regard to case, but the search goes on from the end of
    // "terme" and nothing follows.
    EXPECT_FALSE(RemplacerSelection(a, u"mot", u"terme", {}, &notFound));
    EXPECT_TRUE(notFound);

    Area b("x mot");
    b.select(2, 3);  // the selection is the text: replaced whatever the options
    EXPECT_TRUE(RemplacerSelection(b, u"mot", u"nom", {true, true}));
    EXPECT_EQ(b.text(), u"x nom");
}

// Text already put in is not searched again: "a" replaced by "aa" stops after two replacements.
// Matches do not overlap: in "aaa" the one at 0 uses two letters, and the single "a" left cannot
// match "aa".
TEST(FindReplace, ReplaceAll) {
    struct Case {
        const char* text;
        const char* what;
        const char* by;
        SearchOptions options;
        const char* result;
        std::size_t count;
        const char* selected;
    };
    // The first flag is matchCase, the second wholeWord.
    const SearchOptions any{}, word{false, true}, wordCase{true, true}, exactCase{true, false};
    const Case cases[] = {
        {"a a", "a", "aa", any, "aa aa", 2, "aa"},
        {"Mot mots", "mot", "terme", any, "terme termes", 2, "terme"},
        {"aaa", "aa", "b", any, "ba", 1, "b"},
        {"corpus corpuscule", "corpus", "c", any, "c ccule", 2, "c"},
        {"rien", "x", "y", any, "rien", 0, ""},
        {"abc", "", "y", any, "abc", 0, "b"},  // an empty find text does nothing
        {"été ÉTÉ", "été", "hiver", any, "hiver hiver", 2, "hiver"},
        // Whole word: accented letters are letters, so no word is cut.
        {"café caf", "caf", "XX", word, "café XX", 1, "XX"},
        {"été, ÉTÉ, Été", "té", "hiver", word, "été, ÉTÉ, Été", 0, ""},
        {"Mot mots mot", "mot", "terme", word, "terme mots terme", 2, "terme"},
        {"Mot mots mot", "mot", "terme", wordCase, "Mot mots terme", 1, "terme"},
        {"été, ÉTÉ, Été", "Été", "Hiver", exactCase, "été, ÉTÉ, Hiver", 1, "Hiver"},
    };
    for (const Case& c : cases) {
        Area a(c.text);
        // A known selection of one character tells the two cases without a change apart: an empty
        // find text leaves it, so "b" stays selected in "abc", while a text that is not found ends
        // with an empty selection.
        a.select(1, 1);
        EXPECT_EQ(RemplacerTout(a, u(c.what), u(c.by), c.options), c.count) << c.text;
        EXPECT_EQ(a.text(), u(c.result)) << c.text;
        EXPECT_EQ(a.selected(), u(c.selected)) << c.text;
        // A text without a replacement must not be reported as changed, so replaceEach is not
        // called at all when the count is 0.
        EXPECT_EQ(a.changes, c.count > 0 ? 1 : 0) << c.text;
    }
    // The last replacement is the one selected.
    Area a("x a y a z");
    RemplacerTout(a, u"a", u"bbb", {});
    EXPECT_EQ(a.text(), u"x bbb y bbb z");
    // The second "a" stood at 6. The first replacement made the text two units longer, so the
    // selection starts at 8.
    EXPECT_EQ(a.selectionStart(), 8u);
}

}  // namespace
}  // namespace redigel
