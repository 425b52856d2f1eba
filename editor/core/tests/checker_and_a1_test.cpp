// Every corpus that the editor's check passes, run through the segmentation
// stage Tvr_A1: which of them the stage takes, and where it stops on one
// that the check let through.
#include <gtest/gtest.h>

#include "editor/core/corpus_lists.h"
#include "stages/a/a1/tests/a1_fixture.h"

#include <string>

namespace {

struct Cas {
    const char* nom;
    std::string texte;
    const char* arret;  // the stage's stop message (UTF-8), or nullptr when it runs to its end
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

TEST(CheckerAndA1, CorporaThatTheCheckPassesThroughTheStage) {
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
        // The check passes these; the stage stops on them.
        {"ends on a starred line and its line feed", "**** *a\nLe chat dort.\n**** *b\n",
         "### A1: Ligne étoilée en fin de fichier !"},
        {"a starred line of 250 characters, CR LF", ligneEtoilee(248) + "\r\nLe chat.\r\n",
         "### A1: Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés"},
        {"a starred line of 233 characters", "**** *a\nLe chien.\n" + ligneEtoilee(233) + "\nLe chat dort.\n",
         "### A1: Ligne 3 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés"},
        {"a hyphen and a star inside a line of plain text", "Le chat dort.\nLe chien -*aboie.\n",
         "### A1: Erreur dans ligne étoilée"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(redigel::RelireErreurs(c.texte).empty());
        a1::testing::A1Sandbox sb;
        sb.corpus(c.texte);
        const int status = sb.run();
        if (c.arret) {
            EXPECT_NE(status, 0);
            EXPECT_EQ(sb.box.stop_message(), a1::testing::cp(c.arret));
        } else {
            EXPECT_EQ(status, 0) << sb.box.verif() << sb.console();
            EXPECT_EQ(sb.box.verif(), "noproblem$\r\n");
        }
    }
}

}  // namespace
