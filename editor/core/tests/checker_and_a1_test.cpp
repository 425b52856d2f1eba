// One table of corpora through the editor's check and through the
// segmentation stage Tvr_A1: the check passes exactly the corpora that the
// stage takes, and where both refuse one they say the same thing.
#include <gtest/gtest.h>

#include "editor/core/corpus_checker.h"
#include "editor/core/corpus_lists.h"
#include "platform/cp1252.h"
#include "stages/a/a1/tests/a1_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cas {
    const char* nom;
    std::string texte;
    // The reason both give (UTF-8, without the stage's "### A1: "), or
    // nullptr when both take the corpus.
    const char* refus;
    int ligne = 0;  // the line of the check's error
    // Wordings of the stage that its size limits reword: only their words
    // that stay are compared.
    const char* motsDuRefusA1 = nullptr;
};

std::string lignes(const std::string& lf) {
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// A starred line of `n` characters before its line end, with no trailing
// blank: "****" and starred words.
std::string ligneEtoilee(std::size_t n) {
    std::string l = "****";
    while (n - l.size() >= 15) l += " *abcdefghij";
    std::size_t reste = n - l.size();
    l += " *" + std::string(reste - 2, 'x');
    return l;
}

// A text over the size the segmentation numbers: short sentences.
std::string grandCorpus() {
    std::string t = "**** *a_1\n";
    const std::string phrase = "Le chat dort sur le mur. Le chien aboie fort.\n";
    while (t.size() < redigel::kTailleMaxCorpus + 4 * 1024 * 1024) t += phrase;
    return t;
}

TEST(CheckerAndA1, TheCheckPassesExactlyTheCorporaThatTheStageTakes) {
    const std::string longue(1500, 'a');
    const Cas cas[] = {
        {"starred lines and body", "**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n", nullptr},
        {"starred lines and body, CR LF", lignes("**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n"),
         nullptr},
        {"no line feed at the end", "**** *a_1\nLe chat dort.", nullptr},
        {"a theme line", "**** *a\nLe chat dort.\n-*theme\nLe chien aboie.\n", nullptr},
        {"an empty line before a starred line, CR LF",
         lignes("**** *a\nLe chat dort.\n\n**** *b\nLe chien aboie.\n"), nullptr},
        {"a starred word of 17 letters", "**** *abcdefghijklmnopq\nLe chat dort.\n", nullptr},
        {"numbered lines", "123 *a \nLe chat dort.\n4567 *b_1\nLe chien aboie.\n", nullptr},
        {"plain text", "Le chat dort.\nLe chien aboie.\n", nullptr},
        {"plain text with a theme line", "Le chat dort.\n-*theme\nLe chien aboie.\n", nullptr},
        {"a starred line of 232 characters", ligneEtoilee(232) + "\nLe chat dort.\n", nullptr},
        {"a line of 1499 characters", "**** *a\n" + longue.substr(1) + "\n", nullptr},
        {"a comment line of 1500 characters", "**** *a\nLe chat.\n&" + longue + "\n", nullptr},
        {"ends on a starred line and its line feed", "**** *a\nLe chat dort.\n**** *b\n",
         "Ligne étoilée en fin de fichier !", 3},
        {"ends on a starred line without line feed", "**** *a\nLe chat dort.\n**** *b", "Ligne étoilée en fin de fichier !",
         3},
        {"a starred line of 250 characters, CR LF", ligneEtoilee(248) + "\r\nLe chat.\r\n",
         "Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", 1},
        {"a starred line of 233 characters", "**** *a\nLe chien.\n" + ligneEtoilee(233) + "\nLe chat dort.\n",
         "Ligne 3 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", 3},
        {"a hyphen and a star inside a line of plain text", "Le chat dort.\nLe chien -*aboie.\n",
         "Ligne 2 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou "
         "par son numéro, et sa suite par « * » en première colonne)",
         2},
        {"a line of 1500 characters", "**** *a\nLe chat.\n" + longue + "\n",
         "Ligne 3 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", 3},
        {"UTF-16", std::string("\xFF\xFE*\0*\0*\0*\0 \0*\0a\0\r\0\n\0t\0\r\0\n\0", 24),
         "Le fichier est codé en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252, avec des fins de ligne "
         "ordinaires !",
         1},
        {"CR-only line ends", "**** *a\rLe chat dort.\r**** *b\rLe chien.\r",
         "Les lignes du fichier ne finissent que par un retour chariot (CR) : enregistrez-le en UTF-8 ou en "
         "Windows-1252, avec des fins de ligne ordinaires (CR LF ou LF) !",
         1},
        {"over the segment limit", grandCorpus(),
         "Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) ; découpez-le",
         0, "99999 segments"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The check reads the bytes as the editor holds them: line ends
        // of a CR-only file are judged on the file's bytes.
        const std::vector<redigel::ErreurCorpus> erreurs = redigel::RelireErreurs(c.texte);
        a1::testing::A1Sandbox sb;
        sb.corpus(c.texte);
        const int status = sb.run();
        if (!c.refus) {
            EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs[0].message);
            EXPECT_EQ(status, 0) << sb.box.verif() << sb.console();
            EXPECT_EQ(sb.box.verif(), "noproblem$\r\n");
            continue;
        }
        ASSERT_FALSE(erreurs.empty());
        EXPECT_EQ(cp1252::to_utf8(erreurs[0].message), c.refus);
        if (c.ligne > 0) {
            EXPECT_EQ(erreurs[0].ligne, c.ligne);
        }
        EXPECT_NE(status, 0);
        const std::string arret = cp1252::to_utf8(sb.box.stop_message());
        if (c.motsDuRefusA1) {
            EXPECT_NE(arret.find(c.motsDuRefusA1), std::string::npos) << arret;
        } else {
            EXPECT_EQ(arret, std::string("### A1: ") + c.refus);
        }
    }
}

// The sample corpus with a "*" added at the end of some of its lines.
std::string echantillonEtoile(const std::vector<int>& lignesEtoilees) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fixtures/sample-fr/small_fr.txt",
                     std::ios::binary);
    std::string ligne, texte;
    for (int n = 1; std::getline(in, ligne); ++n) {
        for (int l : lignesEtoilees) {
            if (l == n) ligne += " *";
        }
        texte += ligne + "\n";
    }
    return texte;
}

// Stars out of starred lines, one of them in the line right after a starred
// line: the check lists every line, the stage names the first and counts the
// others.
TEST(CheckerAndA1, StarsOutOfStarredLinesAreTheSameLinesForBoth) {
    struct CasEtoile {
        const char* nom;
        std::string texte;
        std::vector<int> lignes;
    };
    const CasEtoile cas[] = {
        {"the sample, line 23 being a starred line", echantillonEtoile({5, 12, 24, 35}), {5, 12, 24, 35}},
        {"right after the first starred line", "**** *a\nLe *chat dort.\nLe chien *aboie.\n", {2, 3}},
        {"right after a starred line only", "**** *a\nLe chat dort.\n**** *b\nLe chien *aboie.\n", {4}},
    };
    for (const CasEtoile& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_FALSE(c.texte.empty());
        std::vector<int> listees;
        for (const redigel::ErreurCorpus& e : redigel::RelireErreurs(c.texte)) listees.push_back(e.ligne);
        EXPECT_EQ(listees, c.lignes);
        a1::testing::A1Sandbox sb;
        sb.corpus(c.texte);
        EXPECT_NE(sb.run(), 0);
        EXPECT_EQ(sb.box.stop_message(),
                  a1::star_outside_starred_line(c.lignes.front(), false, static_cast<int>(c.lignes.size()) - 1));
    }
}

}  // namespace
