// The text of a concordance pane: its lines as a rich-text document holding
// the same runs has them, and its runs cut to any span.
#include "rirazuz/core/concordance_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rirazuz;

namespace rirazuz {
void PrintTo(const Segment& s, std::ostream* os) {
    *os << "{\"" << s.texte << "\", " << static_cast<int>(s.couleur) << (s.gras ? ", gras" : "")
        << (s.souligne ? ", souligne" : "") << "}";
}
}  // namespace rirazuz

namespace {

std::vector<std::string> lignes(const ConcordanceText& t) {
    std::vector<std::string> r;
    for (std::size_t l = 0; l < t.lineCount(); ++l) r.emplace_back(t.line(l));
    return r;
}

// Runs appended one after the other, as the filling gives them.
TEST(ConcordanceText, LinesAsARichTextDocumentHasThem) {
    struct Case {
        std::vector<std::string> runs;
        std::vector<std::string> lignes;
        std::string texte;
    };
    const Case cases[] = {
        {{}, {""}, ""},
        {{"abc"}, {"abc"}, "abc"},
        {{"abc\n"}, {"abc", ""}, "abc\n"},
        {{"a", "b\nc", "\n\nd"}, {"ab", "c", "", "d"}, "ab\nc\n\nd"},
        // A carriage return ends a line, alone or before a line feed, also
        // when the two come in two runs.
        {{"a\r\nb\rc"}, {"a", "b", "c"}, "a\nb\nc"},
        {{"a\r", "\nb"}, {"a", "b"}, "a\nb"},
        {{"a\r", "\r\nb"}, {"a", "", "b"}, "a\n\nb"},
    };
    for (const Case& c : cases) {
        ConcordanceText t;
        Couleur couleur = Couleur::Noir;
        for (const std::string& r : c.runs) {
            t.append(r, couleur, true);
            couleur = couleur == Couleur::Noir ? Couleur::Rouge : Couleur::Noir;
        }
        EXPECT_EQ(lignes(t), c.lignes) << c.texte;
        EXPECT_EQ(t.text(), c.texte);
        for (std::size_t l = 0; l < t.lineCount(); ++l) {
            EXPECT_EQ(t.lineOf(t.lineStart(l)), l) << c.texte;
            EXPECT_EQ(t.lineOf(t.lineEnd(l)), l) << c.texte;
        }
    }
}

TEST(ConcordanceText, SlicesKeepTheRunsStyles) {
    TexteStyle s;
    s.ajouter("uce n 1 ", Couleur::Bleu, true);
    s.ajouter("le chat", Couleur::Noir);
    s.ajouter("\n", Couleur::Noir, true, true);
    s.ajouter("chat", Couleur::Rouge, true);
    s.ajouter(" noir\n", Couleur::Vert, false, true);
    ConcordanceText t;
    t.append(s);
    EXPECT_EQ(t.slice(0, t.size()).segments, s.segments);
    struct Case {
        std::size_t de, a;
        std::vector<Segment> attendu;
    };
    const Case cases[] = {
        {4, 11, {{"n 1 ", Couleur::Bleu, true, false}, {"le ", Couleur::Noir, false, false}}},
        {15, 18, {{"\n", Couleur::Noir, true, true}, {"ch", Couleur::Rouge, true, false}}},
        {18, 100, {{"at", Couleur::Rouge, true, false}, {" noir\n", Couleur::Vert, false, true}}},
        {7, 7, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(t.slice(c.de, c.a).segments, c.attendu) << c.de << "-" << c.a;
    // Runs of one style given apart are one run.
    ConcordanceText u;
    u.append("ab", Couleur::Rouge, true);
    u.append("cd", Couleur::Rouge, true);
    int runs = 0;
    u.forEachRun(0, u.size(), [&runs](std::string_view, const Segment&) { ++runs; });
    EXPECT_EQ(runs, 1);
}

}  // namespace

// A text of tens of megabytes, as a class concordance gives: every byte and
// line kept across its growth, and a copy (a pane appending to a text it
// was given) its own.
TEST(ConcordanceText, ALongTextKeepsEveryByte) {
    ConcordanceText t;
    std::string attendu;
    std::size_t n = 0;
    while (attendu.size() < (std::size_t{20} << 20)) {
        const std::string ligne = "UCE n\xB0" + std::to_string(n) + std::string(n % 200, 'a' + static_cast<char>(n % 26));
        t.append(ligne, Couleur::Bleu, true);
        t.append("\n");
        attendu += ligne + "\n";
        ++n;
    }
    ASSERT_EQ(t.text(), attendu);
    ASSERT_EQ(t.lineCount(), n + 1);
    EXPECT_EQ(t.line(n - 1), attendu.substr(t.lineStart(n - 1), attendu.size() - 1 - t.lineStart(n - 1)));

    ConcordanceText copie = t;
    copie.append("fin");
    EXPECT_EQ(copie.text(), attendu + "fin");
    EXPECT_EQ(t.text(), attendu);
    ConcordanceText deplacee = std::move(copie);
    EXPECT_EQ(deplacee.text(), attendu + "fin");
    ASSERT_EQ(deplacee.slice(0, 6).segments.size(), 1u);
    EXPECT_TRUE(deplacee.slice(0, 6).segments[0].gras);
}
