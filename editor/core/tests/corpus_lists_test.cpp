// The lists of a verification (errors, starred lines, starred words), the
// mapping of the checker's positions to the text area, and the caret
// movements to starred words and errors.
#include <gtest/gtest.h>

#include "editor/core/corpus_lists.h"
#include "platform/cp1252.h"

#include <string>
#include <utility>
#include <vector>

namespace redigel {
namespace {

using Mots = std::vector<std::pair<std::string, int>>;

Mots mots(const ListesCorpus& l) {
    Mots m;
    for (const MotEtoile& w : l.motsEtoiles) m.emplace_back(w.texte, w.effectif);
    return m;
}

std::vector<std::pair<std::string, int>> lignes(const ListesCorpus& l) {
    std::vector<std::pair<std::string, int>> r;
    for (const LigneEtoilee& x : l.lignesEtoilees) r.emplace_back(x.texte, x.ligne);
    return r;
}

TEST(CorpusLists, StarredWordsAreCountedByExactTextFromTheEnd) {
    const ListesCorpus l = VerifierCorpus(
        "**** *sexe_f *age_3\r\ntexte\r\n**** *sexe_f *age_4\r\nsuite\r\n**** *Sexe_f *age_3\r\nfin\r\n");
    EXPECT_TRUE(l.erreurs.empty());
    EXPECT_EQ(mots(l), (Mots{{"age_3", 2}, {"Sexe_f", 1}, {"age_4", 1}, {"sexe_f", 2}}));
    EXPECT_EQ(lignes(l), (std::vector<std::pair<std::string, int>>{
                             {"**** *sexe_f *age_3", 0}, {"**** *sexe_f *age_4", 2}, {"**** *Sexe_f *age_3", 4}}));
}

TEST(CorpusLists, IdenticalStarredLinesKeepTheirOwnLines) {
    const ListesCorpus l = VerifierCorpus("**** *a\ntexte\nx\n**** *a\nsuite\n\ny\n**** *a\nfin\n");
    EXPECT_EQ(lignes(l),
              (std::vector<std::pair<std::string, int>>{{"**** *a", 0}, {"**** *a", 3}, {"**** *a", 7}}));
    EXPECT_EQ(mots(l), (Mots{{"a", 3}}));
}

// A starred line without starred words is listed, with no word, and said.
TEST(CorpusLists, AStarredLineWithoutStarredWordsIsListedAndSaid) {
    const ListesCorpus l = VerifierCorpus("**** *\r\ntexte\r\n**** *b\r\nsuite\r\n**** *c\r\nfin\r\n");
    EXPECT_TRUE(l.erreurs.empty());
    ASSERT_EQ(l.avertissements.size(), 1u);
    EXPECT_EQ(l.avertissements[0].ligne, 1);
    EXPECT_EQ(l.avertissements[0].position, 1);
    EXPECT_EQ(cp1252::to_utf8(l.avertissements[0].message),
              "Ligne étoilée sans mot étoilé : l'analyse lira « **** », une unité sans variable étoilée");
    EXPECT_EQ(lignes(l), (std::vector<std::pair<std::string, int>>{{"**** *", 0}, {"**** *b", 2}, {"**** *c", 4}}));
    EXPECT_EQ(mots(l), (Mots{{"c", 1}, {"b", 1}}));
}

// The starred lines are those the analysis takes as such: numbered lines of
// any number from 1 to 99999999, a line going on with a starred line; not a
// line of text that opens with a year.
TEST(CorpusLists, TheStarredLinesAreThoseTheAnalysisReads) {
    const ListesCorpus l = VerifierCorpus(
        "12 *a x *b\r\nLe chat.\r\n2024 fut une ann\xe9" "e.\r\n7 *c\r\n*d\r\nLe chien.\r\n");
    EXPECT_TRUE(l.erreurs.empty()) << (l.erreurs.empty() ? "" : l.erreurs[0].message);
    EXPECT_TRUE(l.avertissements.empty());
    EXPECT_EQ(lignes(l), (std::vector<std::pair<std::string, int>>{{"12 *a x *b", 0}, {"7 *c", 3}, {"*d", 4}}));
    // The words as the analysis reads them: "*a x" is "*a_x".
    EXPECT_EQ(mots(l), (Mots{{"d", 1}, {"c", 1}, {"b", 1}, {"a_x", 1}}));
}

TEST(CorpusLists, TextsWithoutStarredLinesAndTheWarningCount) {
    const ListesCorpus vide = VerifierCorpus("Un texte sans etoile.\n");
    EXPECT_TRUE(vide.lignesEtoilees.empty());
    EXPECT_TRUE(vide.motsEtoiles.empty());
    EXPECT_TRUE(vide.erreurs.empty());

    std::string texte;
    for (int i = 0; i < 10001; ++i) texte += "**** *u_" + std::to_string(i) + "\nx\n";
    const ListesCorpus l = VerifierCorpus(texte);
    EXPECT_EQ(l.lignesEtoilees.size(), 10001u);
    EXPECT_EQ(l.lignesEtoilees.back().ligne, 20000);
    EXPECT_TRUE(l.avertissementLignes);
    EXPECT_FALSE(VerifierCorpus("**** *a\nx\n").avertissementLignes);
}

TEST(CorpusLists, ErrorLinesOfTheVerificationWindow) {
    const std::vector<ErreurCorpus> e = {{40, 12, "Pas de * dans le texte!"}, {3, 1, "* attendue!"}};
    EXPECT_EQ(texteErreurs(e), "ligne  12\tPas de * dans le texte!\nligne  1\t* attendue!\n");
    // A line of text with stars is listed once, at its first star, in the
    // words of the stage; its other stars are marked with it.
    const std::vector<ErreurCorpus> etoiles = RelireErreurs("**** *a\nun * et **** ici *\n");
    ASSERT_EQ(etoiles.size(), 1u);
    EXPECT_EQ(etoiles[0].ligne, 2);
    EXPECT_EQ(etoiles[0].position, 12);
    EXPECT_EQ(etoiles[0].autresPositions, (std::vector<int>{17, 18, 19, 20, 26}));
    EXPECT_TRUE(cp1252::to_utf8(etoiles[0].message).starts_with("« * » hors d'une ligne étoilée ! Ôtez-la"));
}

TEST(CorpusLists, CheckerPositionsMapToTheTextArea) {
    struct Cas {
        std::u16string document;
        int erreurs;                        // expected number of errors
        std::vector<std::size_t> positions;  // in the text area
    };
    const Cas cas[] = {
        // A star in the body of line 2: byte 16 of the CR LF text.
        {u"**** *a\ntexte *\n", 1, {14}},
        // Stars that open a line after text: refused at the first of them.
        {u"**** *a\ntexte\n***\n", 1, {14}},
        // Accented letters and a character outside the code page are one byte each.
        {u"**** *\u00e9t\u00e9\n\u0153uvre \u4e2d *\n", 1, {18}},
        // A character beyond 16 bits is one byte for two units of the text
        // area, a carriage return alone one byte of its line.
        {u"**** *a\ntexte \U0001F600 un\rdeux \U0001F600 *\n", 1, {28}},
        // Pasted text: a combining mark is one letter with the one before,
        // a soft hyphen and a zero-width character nothing, a ligature its
        // letters; the star after them is still reached.
        {u"**** *a\ne\u0301te\u0301 con\u00adsul\u200bte \ufb01lle \ufb03 *\n", 1, {32}},
        // The empty text: nothing refused (the check warns of it).
        {u"", 0, {}},
    };
    for (const Cas& c : cas) {
        const TexteVerifie t(c.document);
        const std::vector<ErreurCorpus> erreurs = RelireErreurs(t.octets());
        ASSERT_EQ(static_cast<int>(erreurs.size()), c.erreurs);
        std::vector<std::size_t> p;
        for (const ErreurCorpus& e : erreurs) p.push_back(t.positionDocument(e.position));
        EXPECT_EQ(p, c.positions);
        for (std::size_t k = 0; k < p.size() && !c.document.empty(); ++k) {
            if (c.document[p[k]] != u'\n') {
                EXPECT_EQ(c.document[p[k]], u'*');
            }
        }
    }
    // Both bytes of a line end map to the text area's line end.
    EXPECT_EQ(TexteVerifie(u"**** *a\ntexte\n").positionDocument(8), 7u);
    EXPECT_EQ(TexteVerifie(u"**** *a\ntexte\n").positionDocument(9), 7u);
    EXPECT_EQ(TexteVerifie(u"").positionDocument(0), 0u);
    EXPECT_EQ(TexteVerifie(u"a\n\u00e9").octets(), "a\r\n\xe9");
    // Pasted text reads as the segmentation reads it.
    EXPECT_EQ(TexteVerifie(u"A\u0300 l\u02bce\u0301cole, \ufb01lle su\u00adre\u2060 l\u2032e\u0308\u0301").octets(),
              "\xc0 l'\xe9" "cole, fille sure l'\xeb");
    EXPECT_EQ(TexteVerifie(u"\U0001F600\u2028\r\u00a0").octets(), "  \r\xa0");
    // Positions that a saved file leaves out (a picture) give no byte.
    const TexteVerifie saute(u"a\ufffcb *\n", {1});
    EXPECT_EQ(saute.octets(), "ab *\r\n");
    EXPECT_EQ(saute.positionDocument(4), 4u);
}

TEST(CorpusLists, NextErrorIsTheFirstAtOrAfterTheCaret) {
    const std::vector<std::size_t> p = {3, 10, 10, 25};
    EXPECT_EQ(erreurSuivante(p, 0), 0);
    EXPECT_EQ(erreurSuivante(p, 3), 0);  // the same error again until the caret moves
    EXPECT_EQ(erreurSuivante(p, 4), 1);
    EXPECT_EQ(erreurSuivante(p, 25), 3);
    EXPECT_EQ(erreurSuivante(p, 26), -1);
    EXPECT_EQ(erreurSuivante({}, 0), -1);
}

TEST(CorpusLists, MovesToTheNextAndThePreviousStarredWord) {
    const std::u16string t = u"**** *ab *cd\ntexte\n**** *ef";
    using S = std::optional<Selection>;
    EXPECT_EQ(motEtoileSuivant(t, 5), (S{{6, 2}}));
    EXPECT_EQ(motEtoileSuivant(t, 8), (S{{10, 2}}));    // the last word of a line stops at its end
    EXPECT_EQ(motEtoileSuivant(t, 23), (S{{25, 2}}));   // the last word of the text runs to its end
    EXPECT_EQ(motEtoileSuivant(t, 27), S{});
    EXPECT_EQ(motEtoileSuivant(u"texte sans etoile", 0), S{});

    EXPECT_EQ(motEtoilePrecedent(t, 10), (S{{6, 2}}));  // the star of the selected word is passed over
    EXPECT_EQ(motEtoilePrecedent(t, 19), (S{{10, 2}}));
    EXPECT_EQ(motEtoilePrecedent(t, 6), (S{{1, 3}}));   // back to the first of a run of stars
    EXPECT_EQ(motEtoilePrecedent(t, 1), S{});           // right after the first star: nothing
    EXPECT_EQ(motEtoilePrecedent(t, 0), S{});
    EXPECT_EQ(motEtoilePrecedent(u"ab cd ef", 5), S{});
}

}  // namespace
}  // namespace redigel
