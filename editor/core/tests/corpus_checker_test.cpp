// The corpus checker: error lines (line, position, message) and the
// starred-lines text, for small texts with LF and with CR LF line ends.
#include <gtest/gtest.h>

#include "editor/core/corpus_checker.h"
#include "platform/cp1252.h"

#include <string>
#include <vector>

namespace redigel {
namespace {

// Runs small texts through the checker and compares its error lines and its starred-lines text
// with expected ones. The helper verifier prepares a correction object, runs it, and cuts its
// single output string into the two fields here, dropping the errors that limiteDeLaSegmentation
// recognises. The first two tests go through that helper; the last one calls the checker directly,
// to see the raw bytes and the full count.
struct Resultat {
    // The position counts characters from 1 over the whole text, line ends included, not within
    // the line. In "**** *a\n**** *b\n" the second line opens at 9, so its last star is "2 14";
    // with CR LF each of these moves up by one, to "2 15".
    std::vector<std::string> erreurs;  // "line position message", UTF-8
    std::string etoilees;              // the starred-lines text
};

// The automaton's own errors: the limits of the segmentation that the check
// adds (a text ending on a starred line, a "-*" inside a line of plain
// text) have their table with the stage itself (checker_and_a1_test).
bool limiteDeLaSegmentation(const std::string& erreur) {
    // The first message closes its error line, so the line must come here without its line feed;
    // the second has more text after it and is searched for anywhere. Both literals are UTF-8, so
    // the line must be converted first.
    return erreur.ends_with("Ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la") ||
           erreur.find(" hors d'une ligne étoilée ! ") != std::string::npos;
}

Resultat verifier(const std::string& texte) {
    correction c;
    c.preparer(texte);
    // Starts at -1 so that a count left unset reads no error lines and leaves the whole output in
    // etoilees, which an expected value would then contradict.
    int nombre = -1;
    const std::string sortie = cp1252::to_utf8(c.verifier(nombre));
    Resultat r;
    std::size_t i = 0;
    // The count covers the dropped errors too, so the loop steps over every error line, kept or
    // not; otherwise a dropped one would end up at the head of the starred-lines text. Each error
    // line has to end in a line feed for the cut to work.
    for (int k = 0; k < nombre; ++k) {
        const std::size_t lf = sortie.find('\n', i);
        if (!limiteDeLaSegmentation(sortie.substr(i, lf - i))) r.erreurs.push_back(sortie.substr(i, lf - i));
        i = lf + 1;
    }
    r.etoilees = sortie.substr(i);
    return r;
}

std::string repeter(char c, std::size_t n) { return std::string(n, c); }

using Lignes = std::vector<std::string>;

struct Cas {
    const char* nom;
    std::string texte;
    // Expected errors in the order of the output. An empty list means that none is left after the
    // filter in verifier, not that the checker reported none.
    Lignes erreurs;
};

TEST(CorpusChecker, ErrorLinesOfSmallTexts) {
    // One letter over the longest word taken, 17. After the six characters "**** *" the 18th
    // letter stands at 24, where the error falls; with the letters doubled, a second error comes
    // 18 letters on, at 42.
    const std::string lettres18 = "abcdefghijklmnopqr";
    // The limit of 250 for a starred line includes its line end: 7 characters, 241 blanks and CR
    // LF make 250 and pass, while one more blank puts the line feed at 251. An error found on a
    // line feed already bears the next line's number, hence "2 251" for the first line.
    const Cas cas[] = {
        {"empty text", "", {"1 0 Erreur de terminaison"}},
        {"starred line and body", "**** *a_1 *b_2\ntexte\n", {}},
        {"starred line and body, CR LF", "**** *a_1 *b_2\r\ntexte\r\n", {}},
        {"body without a last line feed", "**** *a_1 *b_2\ntexte", {}},
        {"ends on a starred line", "**** *a_1", {"1 9 Erreur de terminaison"}},
        {"ends on a starred line and its line feed", "**** *a_1\n", {}},
        {"two starred lines in a row",
         "**** *a\n**** *b\n",
         {"2 9 Pas de * dans le texte!", "2 10 Pas de * dans le texte!", "2 11 Pas de * dans le texte!",
          "2 12 Pas de * dans le texte!", "2 14 Pas de * dans le texte!"}},
        {"two starred lines in a row, CR LF",
         "**** *a\r\n**** *b\r\n",
         {"2 10 Pas de * dans le texte!", "2 11 Pas de * dans le texte!", "2 12 Pas de * dans le texte!",
          "2 13 Pas de * dans le texte!", "2 15 Pas de * dans le texte!"}},
        {"three stars and a blank", "*** x\ntexte\n", {"1 4 * attendue!"}},
        {"four stars and a line feed: the next line's number",
         "****\ntexte *\n",
         {"2 5 Les **** doivent être suivies d'un blanc!", "2 12 Pas de * dans le texte!"}},
        {"four stars, CR LF: no starred word",
         "****\r\ntexte\r\n",
         {"2 6 Absence de mot étoilé!"}},
        {"a blank after the stars and a digit", "**** 1\n", {"1 6 * attendue en début de mot etoilé!"}},
        {"a hyphen instead of a starred word", "**** -\n", {"1 6 Erreur non identifiée!"}},
        {"a star alone", "**** * *a\n", {"1 7 Mot étoilé saisi incorrectement"}},
        {"a star inside a starred word", "**** *a*b\nx\n", {"1 8 Erreur non identifiée!"}},
        {"a word without star", "**** *a b\nx\n", {"1 9 Mot étoilé attendu!"}},
        {"a starred word of 17 letters", "**** *abcdefghijklmnopq\nx\n", {}},
        {"a starred word of 18 letters", "**** *" + lettres18 + "\nx\n", {"1 24 Mot étoilé trop long"}},
        {"a starred word of 36 letters",
         "**** *" + lettres18 + lettres18 + "\nx\n",
         {"1 24 Mot étoilé trop long", "1 42 Mot étoilé trop long"}},
        {"a starred line of 250 characters, CR LF", "**** *a" + repeter(' ', 241) + "\r\nx\r\n", {}},
        {"a starred line of 251 characters, CR LF",
         "**** *a" + repeter(' ', 242) + "\r\nx\r\n",
         {"2 251 Ligne etoilée trop longue"}},
        {"a starred line of 250 characters, LF", "**** *a" + repeter(' ', 242) + "\nx\n", {}},
        {"a starred line of 251 characters, LF",
         "**** *a" + repeter(' ', 243) + "\nx\n",
         {"2 251 Ligne etoilée trop longue"}},
        {"a theme line", "**** *a\ntexte\n-*theme\nsuite\n", {}},
        // The rest of a thematic line is free, right after its starred
        // line too, in either mode.
        {"a hyphen and two stars", "**** *a\ntexte\n-**x\n", {}},
        {"a theme line right after a starred line", "**** *a\n-*x\n", {}},
        {"a theme line of two starred words right after a starred line, CR LF",
         "**** *a\r\n-*x *y\r\ntexte\r\n", {}},
        {"a theme line after empty lines", "**** *a\n\n\n-*x *y\ntexte\n\n-*z\nsuite\n", {}},
        {"a star in the line after a theme line", "**** *a\n-*x\nun * ici\n", {"3 16 Pas de * dans le texte!"}},
        {"a hyphen, a blank and a star after a starred line", "**** *a\n- *x\n", {"2 11 Pas de * dans le texte!"}},
        {"a theme line after a numbered line", "123 *a\n-*x *y\ntexte\n-*z *w\n", {}},
        {"a theme line in plain text", "texte\n-*x *y\n\n-**z\nsuite\n", {}},
        {"a plain text that opens with a theme line", "-*x\ntexte\n", {}},
        {"a text that opens with a theme line holding \" *\"", "-*x *y\ntexte\n",
         {"1 1 La premiere ligne n'est pas valide"}},
        {"a star in a body line", "**** *a\ntexte\nun * ici\n", {"3 18 Pas de * dans le texte!"}},
        {"an empty line, then a starred line, LF", "**** *a\ntexte\n\n**** *b\n", {}},
        {"an empty line, then a starred line, CR LF", "**** *a\r\ntexte\r\n\r\n**** *b\r\n", {}},
        {"numbered lines", "123 *a \ntexte\n4567 *b_1\nsuite\n", {}},
        {"numbered lines, CR LF", "123 *a\r\n456 *b\r\ntexte\r\n", {}},
        {"a two-digit number", "12 *a\ntexte\n", {"1 3 Chiffre attendu!"}},
        {"four digits and a star", "1234*a\n", {"1 5 Ce numeros doit être suivi d'un blanc!"}},
        {"a year at a fresh line start",
         "123 *a \ntexte\n1999 annee\n",
         {"3 20 * attendue en début de mot etoilé!"}},
        {"a star at a numbered fresh line start", "123 *a \n*b\n", {"2 9 Pas de * ici!"}},
        {"plain text", "Un texte sans etoile\net -* un theme\n", {}},
        {"a star in plain text", "Un * ici et * la\n", {"1 4 Pas de * ici!", "1 13 Pas de * ici!"}},
        {"a hyphen and two stars in plain text", "a -** b\n", {"1 5 Pas de * ici!"}},
        {"a text that starts with a blank",
         " **** *a\ntexte\n",
         {"1 1 La premiere ligne n'est pas valide"}},
        {"a text that starts with an empty line", "\n**** *a\ntexte\n", {"2 1 La premiere ligne n'est pas valide"}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(verifier(c.texte).erreurs, c.erreurs) << c.nom;
    }
}

TEST(CorpusChecker, StarredLinesTextKeepsTheLinesAsRead) {
    // Line ends come back as they were read, CR LF included, and body lines are left out.
    EXPECT_EQ(verifier("**** *a_1 *b\r\ntexte\r\n**** *c\r\nsuite\r\n").etoilees,
              "**** *a_1 *b\r\n**** *c\r\n");
    // Numbered lines count as starred lines too, and the blank before the line feed is kept.
    EXPECT_EQ(verifier("123 *a \nx\n456 *b\ny\n").etoilees, "123 *a \n456 *b\n");
    EXPECT_EQ(verifier("Un texte\n").etoilees, "");
    // A starred line cut short by an error ends its own record.
    EXPECT_EQ(verifier("**** *a x\ntexte\n**** *b\ny\n").etoilees, "**** *a x\n**** *b\n");
    // Four stars with no word after them are an error, yet the line is still recorded.
    EXPECT_EQ(verifier("****\r\ntexte\r\n").etoilees, "****\r\n");
}

TEST(CorpusChecker, ErrorLinesComeFirstAndAreWindows1252) {
    // Used without the helper, whose conversion to UTF-8 and filter would hide the encoding and
    // the true number of errors.
    correction c;
    const std::string texte = "**** *a\n**** *b\ntexte\n";
    c.preparer(texte);
    int nombre = 0;
    const std::string& sortie = c.verifier(nombre);
    // One error for each star of the second line, four in front and one before the word, since a
    // starred line right after another is read as body text.
    EXPECT_EQ(nombre, 5);
    EXPECT_EQ(sortie.substr(0, 30), "2 9 Pas de * dans le texte!\n2 ");
    // These 8 bytes are the first line with its line feed. The second starred line, refused as
    // body text, must not follow it.
    EXPECT_EQ(sortie.substr(sortie.size() - 8), "**** *a\n");
    // The ê is the single byte EA here, where UTF-8 would take two. The escape stops by itself
    // before the "t", which is no hexadecimal digit.
    EXPECT_EQ(messageErreur(400), "Les **** doivent \xeatre suivies d'un blanc!");
    // A number without a message gives an empty string.
    EXPECT_EQ(messageErreur(42), "");
}

}  // namespace
}  // namespace redigel
