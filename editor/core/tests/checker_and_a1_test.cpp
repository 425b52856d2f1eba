// One table of corpus files through the editor (its reading of the file and
// its check) and through the segmentation stage Tvr_A1: the check passes
// exactly the corpora that the stage takes, and where both refuse one they
// say the same thing of the same line.
#include <gtest/gtest.h>

#include "editor/core/corpus_checker.h"
#include "editor/core/corpus_lists.h"
#include "editor/core/merge.h"
#include "editor/core/segmentation_reading.h"
#include "editor/core/text_files.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/a/a1/tests/a1_fixture.h"
#include "tests/support/corpus_lines.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tvr::testing::utf16;

struct Cas {
    const char* nom;
    std::string texte;
    // The stage's reason (UTF-8, without its "### A1: "), or nullptr when
    // both take the corpus.
    const char* refus;
    int ligne = 0;  // the line the check names
    // Wordings of the stage that its size limits reword: only their words
    // that stay are compared.
    const char* motsDuRefusA1 = nullptr;
    // A starred word as the stage carries it into "A1_STC".
    const char* motDansA1Stc = nullptr;
    // Words the stage must not write there.
    const char* pasDansA1Stc = nullptr;
    // The check's words when they are the automaton's, which point at the
    // character; otherwise the check says the stage's reason without its
    // "Ligne N : " (the line is named beside it).
    const char* verification = nullptr;
    // A corpus taken by both that the check warns of: words of the warning
    // and its line (none is given otherwise).
    const char* avertissement = nullptr;
    int ligneAvertissement = 0;
    // The notice of the stage (on its screen and in the report) for such a
    // corpus.
    const char* avisA1 = nullptr;
    std::size_t avertissements = 1;  // lines warned of, when one is
};

// The stage's notice of one answer without text, on the first line.
constexpr const char* kReponseVide1 =
    "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne « **** » sans texte entre elles) : 1, la "
    "ligne 1. Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez cette ligne";

// A text line of `n` characters as the user typed it, `ligatures` of them
// "ﬁ" (three bytes in UTF-8, two letters for the stage).
std::string ligneAvecLigatures(std::size_t n, std::size_t ligatures) {
    std::string l;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 40 == 3 && ligatures > 0) {
            l += "\xEF\xAC\x81";
            --ligatures;
        } else {
            l += i % 8 == 7 ? ' ' : 'a';
        }
    }
    return l;
}

// A starred line of `n` characters as typed, its words holding `ligatures`
// "ﬁ" ("*proﬁl_1").
std::string etoileeAvecLigatures(std::size_t n, std::size_t ligatures) {
    std::string l = "****";
    std::size_t typed = 4;
    for (int k = 1;; ++k) {
        const bool ligature = ligatures > 0;
        const std::string mot = " *pro" + std::string(ligature ? "\xEF\xAC\x81" : "fi") + "l_" + std::to_string(k);
        const std::size_t longueur = mot.size() - (ligature ? 2 : 0);
        if (typed + longueur + 3 > n) break;
        l += mot;
        typed += longueur;
        if (ligature) --ligatures;
    }
    return l + " *" + std::string(n - typed - 2, 'x');
}

// The check as the editor runs it on a file it opened: the file read the
// one way the stages read it, then checked as the text it shows.
redigel::ListesCorpus verifierCommeLEditeurAvecListes(const std::string& octets) {
    const redigel::TexteLu lu = redigel::lireTexte(octets);
    const redigel::TexteVerifie texte(utf16(lu.texte));
    // The character table the stage's sandbox cuts the corpus with.
    static const a1::CharTable table = a1::testing::tiny_tables().cdb;
    redigel::ListesCorpus listes = redigel::VerifierCorpus(texte.octets(), &table, nullptr, texte.ajoutees());
    redigel::ajouterDefautFichier(listes.erreurs, cp1252::text_fault(std::string_view(octets).substr(0, 65536)));
    return listes;
}

std::vector<redigel::ErreurCorpus> verifierCommeLEditeur(const std::string& octets) {
    return verifierCommeLEditeurAvecListes(octets).erreurs;
}

// The stage's stop without the column of a stray "*" ("Ligne 3, colonne 14
// : " read "Ligne 3 : "): the check points at the "*" itself, which
// `TheCheckPointsAtAStarFarInTheLine` compares with the stage's column.
std::string sansLaColonne(const std::string& arret) {
    return std::regex_replace(arret, std::regex("(Ligne [0-9]+), colonne [0-9]+ : "), "$1 : ",
                              std::regex_constants::format_first_only);
}

// What the check says of a line the stage names "Ligne N : reason": the
// reason alone, opening with a capital.
std::string sansLaLigne(std::string raison) {
    if (raison.starts_with("Ligne ")) {
        const std::size_t deuxPoints = raison.find(" : ");
        if (deuxPoints != std::string::npos && deuxPoints < 16) {
            raison.erase(0, deuxPoints + 3);
            if (!raison.empty() && raison[0] >= 'a' && raison[0] <= 'z') raison[0] = static_cast<char>(raison[0] - 32);
        }
    }
    return raison;
}

using tvr::testing::crlf;
using tvr::testing::starred_line;

// A text over the size the segmentation numbers: short sentences.
std::string grandCorpus() {
    std::string t = "**** *a_1\n";
    const std::string phrase = "Le chat dort sur le mur. Le chien aboie fort.\n";
    while (t.size() < std::size_t{20} * 1024 * 1024) t += phrase;
    return t;
}

// A line of `n` characters, one in seven an emoji (four bytes in UTF-8,
// two units in the text area, one character for the stage).
std::string ligneAvecEmojis(std::size_t n) {
    std::string l;
    for (std::size_t i = 1; i < n; ++i) l += i % 7 == 0 ? "\xF0\x9F\x98\x80" : "a";
    return l + "a";
}

constexpr const char* kEtoileHorsLigne1 =
    "Ligne 1 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou "
    "par son numéro, et sa suite par « * » en première colonne)";
constexpr const char* kEtoileHorsLigne2 =
    "Ligne 2 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou "
    "par son numéro, et sa suite par « * » en première colonne)";
constexpr const char* kEtoileeApresEtoilee2 =
    "Ligne 2 : ligne étoilée juste après une ligne étoilée, sans le texte de son unité entre elles ! Écrivez "
    "ce texte entre les deux lignes, ou ôtez l'une d'elles";
constexpr const char* kThematiqueLigatures3 =
    "Ligne 3 : ligne thématique (« -* ») de plus de 249 caractères une fois ses ligatures écrites en lettres "
    "(chacune compte pour ses lettres : deux pour « fi », trois pour « ffi ») ! Raccourcissez ses mots étoilés";
constexpr const char* kTableurVirgule1 =
    "Ligne 1 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! Séparez les mots "
    "étoilés par des blancs (« **** *a_1 *b_2 »)";
constexpr const char* kTableurVirgule3 =
    "Ligne 3 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! Séparez les mots "
    "étoilés par des blancs (« **** *a_1 *b_2 »)";
constexpr const char* kTableurPointVirgule1 =
    "Ligne 1 : ligne étoilée dont les mots sont séparés par « ; », comme les écrit un tableur ! Séparez les mots "
    "étoilés par des blancs (« **** *a_1 *b_2 »)";

// `n` times the ligature `lig` (UTF-8).
std::string ligatures(std::size_t n, const char* lig) {
    std::string l;
    for (std::size_t i = 0; i < n; ++i) l += lig;
    return l;
}

// A line of text of `n` characters, then `suite`.
std::string texteDe(std::size_t n, const std::string& suite) {
    std::string l;
    for (std::size_t i = 0; i < n; ++i) l += i % 8 == 7 ? ' ' : 'a';
    return l + suite;
}

constexpr const char* kEtoileHorsLigne3 =
    "Ligne 3 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou "
    "par son numéro, et sa suite par « * » en première colonne)";

TEST(CheckerAndA1, TheCheckPassesExactlyTheCorporaThatTheStageTakes) {
    const std::string longue(1500, 'a');
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string ligne2028 =
        "Le chat\xE2\x80\xA8"
        "dort.";
    const std::string themeLong = "-*" + std::string(269, 't');
    const Cas cas[] = {
        {"starred lines and body", "**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n", nullptr},
        {"starred lines and body, CR LF",
         crlf("**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n"), nullptr},
        {"no line feed at the end", "**** *a_1\nLe chat dort.", nullptr},
        {"a theme line", "**** *a\nLe chat dort.\n-*theme\nLe chien aboie.\n", nullptr},
        {"an empty line before a starred line, CR LF",
         crlf("**** *a\nLe chat dort.\n\n**** *b\nLe chien aboie.\n"), nullptr},
        {"a starred word of 17 letters", "**** *abcdefghijklmnopq\nLe chat dort.\n", nullptr},
        {"numbered lines", "123 *a \nLe chat dort.\n4567 *b_1\nLe chien aboie.\n", nullptr},
        {"plain text", "Le chat dort.\nLe chien aboie.\n", nullptr},
        {"plain text with a theme line", "Le chat dort.\n-*theme\nLe chien aboie.\n", nullptr},
        {"a starred line of 232 characters", starred_line(232) + "\nLe chat dort.\n", nullptr},
        {"a line of 1499 characters", "**** *a\n" + longue.substr(1) + "\n", nullptr},
        {"a comment line of 1500 characters", "**** *a\nLe chat.\n&" + longue + "\n", nullptr},
        {"ends on a starred line and its line feed", "**** *a\nLe chat dort.\n**** *b\n",
         "Ligne 3 : ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la", 3},
        {"ends on a starred line without line feed", "**** *a\nLe chat dort.\n**** *b",
         "Ligne 3 : ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la", 3},
        {"a starred line of 250 characters, CR LF", starred_line(248) + "\r\nLe chat.\r\n",
         "Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", 1},
        {"a starred line of 233 characters", "**** *a\nLe chien.\n" + starred_line(233) + "\nLe chat dort.\n",
         "Ligne 3 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", 3},
        {"a hyphen and a star inside a line of plain text", "Le chat dort.\nLe chien -*aboie.\n",
         "Ligne 2 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** "
         "» ou "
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
        // Characters that Windows-1252 lacks count one each, as a blank.
        {"an emoji after a starred word", "**** *a_1 " + emoji + "\nLe chat dort.\n", nullptr},
        {"a starred line of 232 characters, one an emoji",
         "**** " + emoji + starred_line(230).substr(4) + "\nLe chat dort.\n", nullptr},
        {"a line of 1,404 characters, 200 of them emoji", "**** *a\n" + ligneAvecEmojis(1404) + "\n",
         nullptr},
        {"a line of 1,500 characters, some emoji", "**** *a\nLe chat.\n" + ligneAvecEmojis(1500) + "\n",
         "Ligne 3 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", 3},
        // U+2028 and a carriage return alone are characters of their line.
        {"U+2028 and a carriage return alone before a long line",
         "**** *a\n" + ligne2028 + "\nLe\rchien.\n" + longue + "\n",
         "Ligne 4 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", 4},
        // A thematic line: 240 characters, and 249 with the starred line of
        // its text.
        {"a thematic line of 240 characters",
         "**** *a\nLe chat.\n-*" + std::string(238, 't') + "\nLe chien.\n", nullptr},
        {"a thematic line of 271 characters after a text line",
         "**** *a\nLe chat.\n" + themeLong + "\nLe chien.\n",
         "Ligne 3 : ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots étoilés", 3},
        {"a thematic line of 121 characters after a starred line of 153",
         starred_line(153) + "\nLe chat.\n-*" + std::string(119, 't') + "\nLe chien.\n",
         "Ligne 3 : ligne thématique (« -* ») dont les mots étoilés, ajoutés à ceux de la ligne étoilée de "
         "son "
         "texte (ligne 1), font plus de 249 caractères ! Raccourcissez les mots étoilés de l'une ou de "
         "l'autre",
         3},
        {"a thematic line that, with its starred line, makes 249",
         starred_line(100) + "\nLe chat.\n-*" + std::string(147, 't') + "\nLe chien.\n", nullptr},
        // A thematic line right after its starred line, holding several
        // starred words or more stars, after empty lines, in every mode.
        {"a thematic line right after its starred line", "**** *suj_01\n-*th_1\nLe chat dort.\n", nullptr, 0,
         nullptr, "*th_1"},
        {"a thematic line right after its starred line, CR LF", crlf("**** *suj_01\n-*th_1\nLe chat dort.\n"),
         nullptr, 0, nullptr, "*th_1"},
        {"a thematic line of two starred words", "**** *a\nLe chat.\n-*th_1 *th_2\nLe chien.\n", nullptr, 0,
         nullptr, "*th_2"},
        {"two starred words right after the starred line", "**** *suj_01\n-*th_1 *th_2\nLe chat dort.\n",
         nullptr, 0, nullptr, "*th_2"},
        // More stars than one before a word are one, and said.
        {.nom = "a thematic line of two stars", .texte = "**** *a\nLe chat.\n-**th\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a *th", .pasDansA1Stc = "**th",
         .avertissement = "Un mot commence par plusieurs « * », lues comme une seule : l'analyse lira « **** *a *th »",
         .ligneAvertissement = 3, .avisA1 = "Lignes étoilées dont un mot commence par plusieurs « * »"},
        {"a thematic line after an empty line, LF", "**** *a\nLe chat.\n\n-*th_1 *th_2\nLe chien.\n", nullptr,
         0, nullptr, "*th_2"},
        {"thematic lines after a numbered line", "123 *a\n-*th_1 *th_2\nLe chat.\n-*th_3\nLe chien.\n",
         nullptr, 0, nullptr, "*th_3"},
        {"a thematic line of two starred words in plain text", "Le chat.\n-*th_1 *th_2\nLe chien.\n", nullptr,
         0, nullptr, "*th_2"},
        {"a plain text that opens with a thematic line", "-*theme\nLe chat.\n", nullptr, 0, nullptr,
         "*theme"},
        // A thematic line without text is left out and said.
        {.nom = "a thematic line that ends the text", .texte = "**** *a\nLe chat.\n-*th_1", .refus = nullptr,
         .pasDansA1Stc = "*th_1", .avertissement = "Ligne thématique (« -* ») sans texte", .ligneAvertissement = 3,
         .avisA1 = "Lignes thématiques (« -* ») sans texte laissées de côté (suivies d'une autre ligne thématique ou "
                   "étoilée sans texte entre elles) : 1, la ligne 3. Écrivez le texte de ce thème sous sa ligne"},
        {"an empty line before a starred line, LF", "**** *a\nLe chat dort.\n\n**** *b\nLe chien aboie.\n",
         nullptr},
        {"a thematic line of 271 characters right after its starred line",
         "**** *a\n" + themeLong + "\nLe chien.\n",
         "Ligne 2 : ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots étoilés", 2},
        {"a thematic line of 271 characters in plain text", "Le chat.\n" + themeLong + "\nLe chien.\n",
         "Ligne 2 : ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots étoilés", 2},
        {"two starred words that make 250 with the starred line right before",
         starred_line(153) + "\n-*th_1 *" + std::string(113, 't') + "\nLe chien.\n",
         "Ligne 2 : ligne thématique (« -* ») dont les mots étoilés, ajoutés à ceux de la ligne étoilée de "
         "son texte (ligne 1), font plus de 249 caractères ! Raccourcissez les mots étoilés de l'une ou de "
         "l'autre",
         2},
        // Numbered starred lines: a number of 1 to 8 digits, read by the
        // stage in the first nine columns, which must hold a blank.
        {.nom = "a number of one digit", .texte = "1 *a\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*a"},
        {.nom = "a number of two digits", .texte = "12 *x\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*x"},
        {.nom = "a number of two digits in a later unit", .texte = "**** *a\nLe chat.\n12 *x\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*x"},
        {.nom = "numbers of two digits, CR LF", .texte = crlf("12 *x\nLe chat.\n13 *y\nLe chien.\n"),
         .refus = nullptr, .motDansA1Stc = "*y"},
        {.nom = "a number of eight digits", .texte = "12345678 *a\nLe chat.\n", .refus = nullptr},
        {.nom = "a number of blanks first", .texte = "  12 *x\nLe chat.\n", .refus = nullptr},
        {.nom = "the number 0", .texte = "000 *a\nLe chat.\n",
         .refus = "Ligne 1 : numéro de ligne étoilée hors de 1 à 99999999 ! Changez ce numéro, ou commencez la "
                  "ligne par « **** »",
         .ligne = 1},
        {.nom = "the number 0 in a later unit", .texte = "**** *a\nLe chat.\n000 *b\nLe chien.\n",
         .refus = "Ligne 3 : numéro de ligne étoilée hors de 1 à 99999999 ! Changez ce numéro, ou commencez la "
                  "ligne par « **** »",
         .ligne = 3},
        {.nom = "a number of nine digits, 000000001", .texte = "000000001 *a\nLe chat.\n",
         .refus = kEtoileHorsLigne1, .ligne = 1},
        {.nom = "a number of nine digits", .texte = "123456789 *a\nLe chat.\n", .refus = kEtoileHorsLigne1,
         .ligne = 1},
        {.nom = "a number of ten digits", .texte = "1234567890 *a\nLe chat.\n", .refus = kEtoileHorsLigne1,
         .ligne = 1},
        {.nom = "a number of nine digits in a later unit", .texte = "**** *a\nLe chat.\n123456789 *b\nLe chien.\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a number of ten digits in a later unit, CR LF",
         .texte = crlf("**** *a\nLe chat.\n1234567890 *b\nLe chien.\n"), .refus = kEtoileHorsLigne3, .ligne = 3},
        // A tab is a blank of the character table: after the number too.
        {.nom = "a tab after the number", .texte = "12\t*x\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*x"},
        // A line with a "*" that is no starred line, however the automaton
        // reads it: the check says the stage's cause, not another one.
        {.nom = "ten digits and a starred word of 19 letters",
         .texte = "1234567890 *abcdefghijklmnopqrs\nLe chat.\n", .refus = kEtoileHorsLigne1, .ligne = 1},
        {.nom = "a line that opens with a star after text", .texte = "**** *a\nLe chat.\n*b\nLe chien.\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "blanks and eleven digits first", .texte = "  60896632659 *a\nLe chat.\n",
         .refus = kEtoileHorsLigne1, .ligne = 1},
        {.nom = "a letter in the number", .texte = "123a *b\nLe chat.\n", .refus = kEtoileHorsLigne1, .ligne = 1},
        {.nom = "a star right after the number", .texte = "12345*a\nLe chat.\n", .refus = kEtoileHorsLigne1,
         .ligne = 1},
        {.nom = "four stars and a tab as the last line without its line end",
         .texte = "**** *a\nLe chat.\n****\t*a", .refus = "Ligne 3 : ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la", .ligne = 3},
        // A starred line of its own right after a starred line: said as such,
        // not as a "*" out of a starred line.
        {.nom = "a numbered line right after a numbered line", .texte = "123 *a \n456 *b\nLe chat.\n",
         .refus = kEtoileeApresEtoilee2, .ligne = 2},
        {.nom = "a numbered line right after a starred line", .texte = "**** *a\n12 *b\nLe chat.\n",
         .refus = kEtoileeApresEtoilee2, .ligne = 2},
        // Judged from its first word, as without the blank.
        {.nom = "four stars after a blank right after a starred line", .texte = "**** *a\n **** *b\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*b", .pasDansA1Stc = "*a",
         .avertissement = "Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles)", .ligneAvertissement = 1,
         .avisA1 = kReponseVide1},
        // A line of text that opens with a number is text.
        {.nom = "a year opening a line after a numbered unit",
         .texte = "123 *a\nLe chat.\n2024 \xc3\xa9tait une ann\xc3\xa9" "e.\n", .refus = nullptr},
        {.nom = "a year opening a line after a numbered unit, CR LF",
         .texte = crlf("123 *a \nLe chat.\n2024 \xc3\xa9tait une ann\xc3\xa9" "e.\n"), .refus = nullptr},
        // Comment lines ("&" in the first column) are not read, except right
        // after a starred line, where the stage looks for what goes on with it.
        {.nom = "a comment line holding a star", .texte = "**** *a\nLe chat.\n& note *x\nLe chien.\n",
         .refus = nullptr},
        {.nom = "a comment line of 2000 stars", .texte = "**** *a\nLe chat.\n&" + std::string(2000, '*') + "\n",
         .refus = nullptr},
        // A comment line is passed over wherever it stands.
        {.nom = "a comment line right after a starred line", .texte = "**** *a\n& note *x\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*a"},
        // Starred words: a blank that opens no starred word joins two words,
        // more stars are part of a word.
        {.nom = "a modality after a blank", .texte = "**** *age 2\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*age_2"},
        {.nom = "two blanks between starred words", .texte = "**** *a  *b\nLe chat.\n", .refus = nullptr},
        {.nom = "a star inside a starred word", .texte = "**** *a*b\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*a*b"},
        // A star alone is left out, two stars before a word are one: said.
        {.nom = "a star alone at the end", .texte = "**** *a *\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "**** *0001  *a\r\n",
         .avertissement = "Une « * » seule, sans mot collé, est laissée de côté : l'analyse lira « **** *a »",
         .ligneAvertissement = 1,
         .avisA1 = "Lignes étoilées dont une « * » seule, sans mot collé, est laissée de côté (« *csp_ouvr * » est "
                   "lu « *csp_ouvr ») : 1, la ligne 1. Ôtez cette « * »"},
        {.nom = "two stars opening a word", .texte = "**** **a\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "**** *0001  *a\r\n", .pasDansA1Stc = "**a",
         .avertissement = "Un mot commence par plusieurs « * », lues comme une seule : l'analyse lira « **** *a »",
         .ligneAvertissement = 1,
         .avisA1 = "Lignes étoilées dont un mot commence par plusieurs « * », lues comme une seule (« **sexe_h » est "
                   "lu « *sexe_h ») : 1, la ligne 1. Ne laissez qu'une « * » devant ce mot"},
        // Typing slips of survey corpora, each named on its line by both,
        // and the same answers typed cleanly, of which nothing is said.
        {.nom = "a word without star on a thematic line",
         .texte = "**** *a_1\nLe chat.\n-*theme_travail suite\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*theme_travail_suite",
         .avertissement = "Un mot sans « * » se joint au thème d'avant : l'analyse lira « **** *a_1 "
                          "*theme_travail_suite »",
         .ligneAvertissement = 3, .avisA1 = "Lignes thématiques (« -* ») dont un mot sans « * » se joint au thème "
                                            "d'avant (« -*theme_travail suite » est lu « *theme_travail_suite ») "
                                            ": 1, la ligne 3"},
        {.nom = "a thematic line typed cleanly", .texte = "**** *a_1\nLe chat.\n-*theme_travail\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*a_1 *theme_travail\r\n"},
        {.nom = "a thematic line directly followed by another",
         .texte = "**** *a_1\nLe chat.\n-*theme_travail\n-*theme_famille\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a_1 *theme_famille", .pasDansA1Stc = "*theme_travail",
         .avertissement = "Ligne thématique (« -* ») sans texte", .ligneAvertissement = 3,
         .avisA1 = "Lignes thématiques (« -* ») sans texte laissées de côté (suivies d'une autre ligne thématique ou "
                   "étoilée sans texte entre elles) : 1, la ligne 3"},
        {.nom = "an empty answer before a blank line",
         .texte = "**** *a_1\nLe chat.\n**** *a_2\n\n**** *a_3\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a_3", .pasDansA1Stc = "*a_2", .avertissement = "Réponse sans texte",
         .ligneAvertissement = 3,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne « **** » sans texte "
                   "entre elles) : 1, la ligne 3"},
        {.nom = "an empty answer before a comment and a line of blanks",
         .texte = "**** *a_1\nLe chat.\n**** *a_2\n& sans réponse\n  \t\n**** *a_3\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a_3", .pasDansA1Stc = "*a_2", .avertissement = "Réponse sans texte",
         .ligneAvertissement = 3, .avisA1 = "Réponses sans texte laissées de côté"},
        {.nom = "answers with a blank line after their text",
         .texte = "**** *a_1\nLe chat.\n\n**** *a_2\nLe chien.\n\n", .refus = nullptr, .motDansA1Stc = "*a_2"},
        {.nom = "a starred line ended by a lone CR",
         .texte = "**** *a_1\nLe chat.\n**** *id_2 *csp_ouvr\r*sexe_h\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*id_2 *csp_ouvr *sexe_h", .avertissement = "Un retour chariot seul (CR)",
         .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées ou thématiques qui tiennent un retour chariot seul (CR), lu comme un blanc et non "
                   "comme une fin de ligne : 1, la ligne 3"},
        {.nom = "the same starred line typed cleanly",
         .texte = "**** *a_1\nLe chat.\n**** *id_2 *csp_ouvr *sexe_h\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*id_2 *csp_ouvr *sexe_h"},
        {.nom = "a star alone, then a word", .texte = "**** * *a\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "**** *0001  *a\r\n",
         .avertissement = "Une « * » seule, sans mot collé, est laissée de côté : l'analyse lira « **** *a »",
         .ligneAvertissement = 1, .avisA1 = "Lignes étoilées dont une « * » seule"},
        {.nom = "a starred word of 18 characters in a thematic line",
         .texte = "**** *a\nLe chat.\n-*abcdefghijklmnopqr\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*abcdefghijklmnopqr"},
        {.nom = "a starred word of 18 characters in a starred line",
         .texte = "**** *abcdefghijklmnopqr\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*abcdefghijklmnopqr"},
        {.nom = "a starred word of 40 characters", .texte = "**** *" + std::string(40, 'm') + "\nLe chat.\n",
         .refus = nullptr},
        // A starred line without starred words opens a unit without them:
        // taken by both, and the check says so.
        {.nom = "a starred line with no starred word", .texte = "**** *\nLe chat.\n", .refus = nullptr,
         .avertissement = "sans mot étoilé : l'analyse lira « **** », une unité sans variable étoilée",
         .ligneAvertissement = 1},
        {.nom = "four stars alone in a later unit", .texte = "**** *a\nLe chat.\n****\nLe chien.\n",
         .refus = nullptr,
         .avertissement = "sans mot étoilé : l'analyse lira « **** », une unité sans variable étoilée",
         .ligneAvertissement = 3},
        {.nom = "four stars alone after text", .texte = "Le chat.\n****\nLe chien.\n", .refus = nullptr,
         .avertissement = "sans mot étoilé : l'analyse lira « **** », une unité sans variable étoilée",
         .ligneAvertissement = 2},
        {.nom = "a number alone", .texte = "**** *a\nLe chat.\n0012 *\nLe chien.\n", .refus = nullptr,
         .avertissement = "sans mot étoilé : l'analyse lira « 0012 », une unité sans variable étoilée",
         .ligneAvertissement = 3},
        // Both kinds of starred line, numbered too, to their last character.
        {.nom = "a numbered starred line of 232 characters", .texte = "12" + starred_line(234).substr(4) + "\nLe chat.\n",
         .refus = nullptr},
        {.nom = "a numbered starred line of 233 characters", .texte = "12" + starred_line(235).substr(4) + "\nLe chat.\n",
         .refus = "Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", .ligne = 1},
        {.nom = "a starred line and the line that goes on with it, 233 characters",
         .texte = "**** *a\n*" + std::string(226, 'b') + "\nLe chat.\n",
         .refus = "Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", .ligne = 1},
        {.nom = "a thematic line of 241 characters", .texte = "**** *a\nLe chat.\n-*" + std::string(239, 't') + "\nLe chien.\n",
         .refus = "Ligne 3 : ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots étoilés",
         .ligne = 3},
        {.nom = "a thematic line that, with its starred line, makes 250",
         .texte = starred_line(100) + "\nLe chat.\n-*" + std::string(148, 't') + "\nLe chien.\n",
         .refus = "Ligne 3 : ligne thématique (« -* ») dont les mots étoilés, ajoutés à ceux de la ligne étoilée de "
                  "son texte (ligne 1), font plus de 249 caractères ! Raccourcissez les mots étoilés de l'une ou de "
                  "l'autre",
         .ligne = 3},
        // What the stage takes as it stands: a text opening with blanks or
        // an empty line, a line going on with a starred line, starred lines
        // after a text that opens without one, a text with no line at all.
        {.nom = "a blank before the first starred line", .texte = " **** *a\nLe chat.\n", .refus = nullptr},
        {.nom = "an empty line first", .texte = "\n**** *a\nLe chat.\n", .refus = nullptr},
        // Blanks of the character table that are no space: a starred line
        // built in a spreadsheet or a word processor.
        {.nom = "a no-break space before the four stars",
         .texte = "**** *a\nLe chat.\n\u00A0**** *b\nLe chien.\n", .refus = nullptr, .motDansA1Stc = "*b"},
        {.nom = "a tab after the four stars",
         .texte = "****\t*a\nLe chat.\n****\t*b\nLe chien.\n", .refus = nullptr, .motDansA1Stc = "*b"},
        {.nom = "a no-break space after the four stars, Windows-1252",
         .texte = "****\xA0*a\nLe chat.\n****\xA0*b\nLe chien.\n", .refus = nullptr, .motDansA1Stc = "*b"},
        {.nom = "a tab between starred words", .texte = "**** *a\t*b\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*a *b"},
        // A line of blanks alone, whatever the blanks, is passed over; a
        // line is judged from its first word, whatever blanks stand before.
        {.nom = "a tab alone first", .texte = "\t\n**** *a\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "**** *0001  *a"},
        {.nom = "1,500 tabs alone", .texte = "**** *a\nLe chat.\n" + std::string(1500, '\t') + "\nLe chien.\n",
         .refus = nullptr},
        {.nom = "a starred line after 256 tabs",
         .texte = "**** *a\nLe chat.\n" + std::string(256, '\t') + "**** *b\t*c\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*b *c"},
        {.nom = "a numbered line after 300 no-break spaces",
         .texte = "**** *a\nLe chat.\n" + ligatures(300, "\u00A0") + "12 *b\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "**** *12  *b"},
        {.nom = "a thematic line after blanks", .texte = "**** *a\nLe chat.\n \t-*th\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a *th"},
        {.nom = "a line going on with a starred line after blanks", .texte = "**** *a\n\u3000*b\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*a *b"},
        {.nom = "a line of 1,499 characters after 300 blanks",
         .texte = "**** *a\n" + std::string(300, ' ') + longue.substr(1) + "\n", .refus = nullptr},
        {.nom = "a line of 1,500 characters after a blank", .texte = "**** *a\nLe chat.\n\t" + longue + "\n",
         .refus = "Ligne 3 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", .ligne = 3},
        // A unit's number in full-width digits is no number, and said so.
        {.nom = "a number in full-width digits",
         .texte = "\uFF10\uFF10\uFF11 *a\nLe chat.\n\uFF10\uFF10\uFF12 *b\nLe chien.\n",
         .refus = "Ligne 1 : numéro en chiffres « pleine chasse », qui ne sont pas des chiffres ! Tapez-le en "
                  "chiffres 0 à 9 ; 1 autre ligne est dans ce cas",
         .ligne = 1,
         .verification = "Numéro en chiffres « pleine chasse », qui ne sont pas des chiffres ! Tapez-le en chiffres 0 à 9"},
        // Answers that code to nothing, the units kept.
        {.nom = "answers that code to nothing",
         .texte = "**** *a\n?\n**** *b\n___\n**** *c\n\U0001F600\n**** *d\n\n**** *e\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*b", .pasDansA1Stc = "*d",
         // An emoji alone is a blank for the code page: no text, as a blank line.
         .avertissement = "Réponse sans texte", .ligneAvertissement = 5,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne « **** » sans texte "
                   "entre elles) : 2, lignes 5 et 7",
         .avertissements = 2},
        {.nom = "a line going on with a starred line", .texte = "**** *a\n*b\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*b"},
        {.nom = "starred lines after text", .texte = "Le chat.\n**** *a\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*a"},
        {.nom = "a thematic line holding \" *\" first", .texte = "-*x *y\nLe chat.\n",
         .refus = "Ligne 1 : erreur dans la ligne étoilée !", .ligne = 1},
        // Slips the stage makes odd starred words of: the check says how the
        // analysis will read them.
        {.nom = "four stars alone first", .texte = "****\nLe chat.\n", .refus = nullptr,
         .avertissement = "sans mot étoilé : l'analyse lira « **** », une unité sans variable étoilée",
         .ligneAvertissement = 1},
        {.nom = "four stars and a word first", .texte = "**** a\nLe chat.\n", .refus = nullptr,
         .avertissement = "se joint au numéro de l'unité : l'analyse lira « **** *0001_a »", .ligneAvertissement = 1,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot étoilé) : 1, la ligne 1. Mettez « * » devant ce mot"},
        {.nom = "a word without star after the four stars", .texte = "**** *x\nLe chat.\n**** a *b\nLe chien.\n",
         .refus = nullptr, .avertissement = "se joint au numéro de l'unité : l'analyse lira « **** *0002_a *b »",
         .ligneAvertissement = 3, .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot étoilé) : 1, la ligne 3. Mettez « * » devant ce mot"},
        {.nom = "a word without star after the number", .texte = "12 a *b\nLe chat.\n", .refus = nullptr,
         .avertissement = "l'analyse lira « 12_a *b »", .ligneAvertissement = 1, .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot étoilé) : 1, la ligne 1. Mettez « * » devant ce mot"},
        // An answer without text: left out, never joined to the next.
        {.nom = "two starred lines in a row", .texte = "**** *a\n**** *b\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*b", .pasDansA1Stc = "*a",
         .avertissement = "Réponse sans texte (la ligne étoilée suivante vient sans texte entre elles) : l'analyse laisse "
                          "cette unité de côté",
         .ligneAvertissement = 1, .avisA1 = kReponseVide1},
        {.nom = "an empty text", .texte = "", .refus = nullptr, .avertissement = "Le texte est vide",
         .ligneAvertissement = 1},
        {.nom = "a second starred line of words",
         .texte = "**** *a_1\nLe chat.\n**** *b_2\n**** *extra_2\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = " *extra_2\r\n", .pasDansA1Stc = "*b_2",
         .avertissement = "Réponse sans texte", .ligneAvertissement = 3,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne "
                   "« **** » sans texte entre elles) : 1, la ligne 3. Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez "
                   "cette ligne"},
        {.nom = "four stars alone after a starred line", .texte = "**** *a_1\n****\nLe chat.\n", .refus = nullptr,
         .pasDansA1Stc = "*a_1", .avertissement = "Réponse sans texte", .ligneAvertissement = 1,
         .avisA1 = kReponseVide1, .avertissements = 2},
        // A word without "*" between starred words joins the one before it:
        // taken as it stands, and said.
        {.nom = "a word between starred words", .texte = "**** *x\nLe chat.\n**** *a_1 mot *b_0\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*a_1_mot *b_0",
         .avertissement = "Un mot sans « * » après « *a_1 » se joint à ce mot étoilé : l'analyse lira « **** "
                          "*a_1_mot *b_0 »",
         .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
                   "étoilé) : 1, la ligne 3"},
        {.nom = "words without star after the number and between starred words",
         .texte = "**** mot *b_0\nLe chat.\n0007 mot *g_1\nLe chien.\n**** *a_1 mot *b_0\nLe loup.\n",
         .refus = nullptr, .avertissement = "se joint au numéro de l'unité : l'analyse lira « **** *0001_mot *b_0 »",
         .ligneAvertissement = 1,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
                   "étoilé) : 3, lignes 1, 3 et 5",
         .avertissements = 3},
        // A modality typed with a blank is read as meant, without a word.
        {.nom = "a modality after a blank, with a modality before", .texte = "**** *a_1 *age 2\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*a_1 *age_2"},
        // A spreadsheet's starred line: refused wherever it stands, saying
        // what to do.
        {.nom = "a spreadsheet's starred line first", .texte = "****,*id_001,*sexe_h,*age_78\nLe chat.\n",
         .refus = "Ligne 1 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)",
         .ligne = 1},
        {.nom = "spreadsheet's starred lines first and later",
         .texte = "****,*id_001,*sexe_h\nLe chat.\n****,*id_002,*sexe_f\nLe chien.\n",
         .refus = "Ligne 1 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 ») ; 1 autre ligne est dans ce cas",
         .ligne = 1,
         .verification = "Ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                         "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)"},
        {.nom = "a spreadsheet's starred line later, with semicolons",
         .texte = "**** *id_001\nLe chat.\n****;*id_002;*sexe_f\nLe chien.\n",
         .refus = "Ligne 3 : ligne étoilée dont les mots sont séparés par « ; », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)",
         .ligne = 3},
        {.nom = "a spreadsheet's starred line after a starred line",
         .texte = "**** *id_001\n****,*id_002,*sexe_f\nLe chien.\n",
         .refus = "Ligne 2 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)",
         .ligne = 2},
        {.nom = "a spreadsheet's starred line after a blank",
         .texte = "  ****,*id_001\nLe chien.\n",
         .refus = "Ligne 1 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)",
         .ligne = 1},
        // Three stars: the stage's words, accents and all.
        {.nom = "three stars", .texte = "*** *suj_01\nLe chat.\n", .refus = kEtoileHorsLigne1, .ligne = 1},
        // Lines measured as the user typed them: a ligature is one character.
        {.nom = "a line of 1,496 characters, 31 of them ligatures",
         .texte = "**** *a\n" + ligneAvecLigatures(1496, 31) + "\n", .refus = nullptr},
        {.nom = "a line of 1,499 characters, 37 of them ligatures",
         .texte = "**** *a\n" + ligneAvecLigatures(1499, 37) + "\n", .refus = nullptr},
        {.nom = "a line of 1,500 characters, 37 of them ligatures",
         .texte = "**** *a\nLe chat.\n" + ligneAvecLigatures(1500, 37) + "\n",
         .refus = "Ligne 3 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", .ligne = 3},
        {.nom = "a starred line of 230 characters holding *proﬁl",
         .texte = etoileeAvecLigatures(230, 1) + "\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*profil_1"},
        {.nom = "a starred line of 232 characters, 17 ligatures",
         .texte = etoileeAvecLigatures(232, 17) + "\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*profil_17"},
        {.nom = "a starred line of 233 characters, 3 ligatures",
         .texte = etoileeAvecLigatures(233, 3) + "\nLe chat.\n",
         .refus = "Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés", .ligne = 1},
        {.nom = "a starred line of 232 characters, 18 ligatures",
         .texte = etoileeAvecLigatures(232, 18) + "\nLe chat.\n",
         .refus = "Ligne 1 : ligne étoilée de plus de 249 caractères une fois ses ligatures écrites en lettres "
                  "(chacune compte pour ses lettres : deux pour « fi », trois pour « ffi ») ! Raccourcissez ses "
                  "mots étoilés",
         .ligne = 1},
        {.nom = "a thematic line of 230 characters, 5 ligatures",
         .texte = "**** *a\nLe chat.\n-" + etoileeAvecLigatures(234, 5).substr(5) + "\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*profil_5"},
        // Written in their letters, ligatures may pass the record's width.
        {.nom = "a thematic line of 240 characters, 10 ligatures",
         .texte = "**** *a\nLe chat.\n-" + etoileeAvecLigatures(244, 10).substr(5) + "\nLe chien.\n",
         .refus = kThematiqueLigatures3, .ligne = 3},
        {.nom = "a thematic line of 160 characters, 50 ligatures of three letters",
         .texte = "**** *a\nLe chat.\n-*" + ligatures(50, "\xEF\xAC\x83") + std::string(108, 't') + "\nLe chien.\n",
         .refus = kThematiqueLigatures3, .ligne = 3},
        // A "*" in a line of text, wherever it stands up to the line's last
        // column.
        {.nom = "a star at column 251 of a text line", .texte = "**** *a\nLe chat.\n" + texteDe(250, "*") + "\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a star at column 255 of a text line", .texte = "**** *a\nLe chat.\n" + texteDe(254, "* fin.") + "\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a star at column 256 of a text line", .texte = "**** *a\nLe chat.\n" + texteDe(255, "* fin.") + "\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a star at column 257 of the line right after a starred line",
         .texte = "**** *a\n" + texteDe(256, "* fin.") + "\n", .refus = kEtoileHorsLigne2, .ligne = 2},
        {.nom = "a star at column 1,499 of a text line", .texte = "**** *a\nLe chat.\n" + texteDe(1498, "*") + "\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a star at column 1,499 of a line of ligatures",
         .texte = "**** *a\n" + ligatures(30, "\xEF\xAC\x81") + texteDe(1468, "*") + "\n",
         .refus = kEtoileHorsLigne2, .ligne = 2},
        {.nom = "a starred line pasted at column 301 of a text line",
         .texte = "**** *a\nLe chat.\n" + texteDe(300, "**** *b_2 suite du texte.") + "\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a star far in the line right after a starred line",
         .texte = "**** *a\n" + texteDe(400, "*x") + "\nLe chien.\n", .refus = kEtoileHorsLigne2, .ligne = 2},
        // Read where its words start: the "*" is refused as in any text line.
        {.nom = "a line blank in its first 250 columns, a star further on",
         .texte = "**** *a\nLe chat.\n" + std::string(260, ' ') + "x *y\n", .refus = kEtoileHorsLigne3, .ligne = 3},
        // A spreadsheet's separators wherever they stand on a starred line,
        // its cells quoted or not.
        {.nom = "spreadsheet's separators after the first starred word",
         .texte = "**** *id_000,*sexe_h,*age_20\nLe chat.\n", .refus = kTableurVirgule1, .ligne = 1},
        {.nom = "spreadsheet's separators after a later starred word",
         .texte = "**** *a\nLe chat.\n**** *id_1 *sexe_h,*age_20\nLe chien.\n", .refus = kTableurVirgule3,
         .ligne = 3},
        {.nom = "trailing spreadsheet's separators", .texte = "**** *a\nLe chat.\n**** *id_1 *sexe_h,,\nLe chien.\n",
         .refus = kTableurVirgule3, .ligne = 3},
        {.nom = "a separator and a blank before a starred word",
         .texte = "**** *a\nLe chat.\n**** *id_1, *sexe_h\nLe chien.\n", .refus = kTableurVirgule3, .ligne = 3},
        {.nom = "quoted spreadsheet's cells", .texte = "\"****\",\"*id_1\",\"*sexe_h\"\nLe chat.\n",
         .refus = kTableurVirgule1, .ligne = 1},
        {.nom = "quoted spreadsheet's cells with semicolons", .texte = "\"**** *id_1\";\"*sexe_h\"\nLe chat.\n",
         .refus = kTableurPointVirgule1, .ligne = 1},
        {.nom = "spreadsheet's separators after a unit's number", .texte = "12;*id_1;*sexe_h\nLe chat.\n",
         .refus = kTableurPointVirgule1, .ligne = 1},
        {.nom = "spreadsheet's separators on a line going on with a starred line",
         .texte = "**** *a\nLe chat.\n**** *id_1\n*sexe_h,*age_20\nLe chien.\n",
         .refus = "Ligne 4 : ligne étoilée dont les mots sont séparés par « , », comme les écrit un tableur ! "
                  "Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)",
         .ligne = 4},
        {.nom = "a year and a semicolon before a star in a text line",
         .texte = "**** *a\nLe chat.\n2024; *note\n", .refus = kEtoileHorsLigne3, .ligne = 3},
        {.nom = "a comma inside a starred word", .texte = "**** *age_20,5\nLe chat.\n", .refus = nullptr,
         .motDansA1Stc = "*age_20,5"},
        {.nom = "a comma in a text line holding a star", .texte = "**** *a\nLe chat.\nIl a dit, *non*\n",
         .refus = kEtoileHorsLigne3, .ligne = 3},
        // A "****" line right after a starred line opens its own answer: the
        // one before has no text and is left out.
        {.nom = "a word without star after the four stars of a second starred line",
         .texte = "**** *x\nLe chat.\n**** *a_1\n**** mot *b_1\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*b_1", .pasDansA1Stc = "*a_1",
         .avertissement = "Réponse sans texte", .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
                   "étoilé) : 1, la ligne 4",
         .avertissements = 2},
        {.nom = "three starred lines, the joined word on the third",
         .texte = "**** *x\nLe chat.\n**** *a_1\n**** *b_1\n**** mot *c_1\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*c_1", .pasDansA1Stc = "*b_1",
         .avertissement = "Réponse sans texte", .ligneAvertissement = 3,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne "
                   "« **** » sans texte entre elles) : 2, lignes 3 et 4",
         .avertissements = 3},
        {.nom = "three starred lines, a word joined to a modality on the third",
         .texte = "**** *x\nLe chat.\n**** *a_1\n**** *b_1\n*c_1 mot\nLe chien.\n", .refus = nullptr,
         .motDansA1Stc = "*b_1 *c_1_mot", .pasDansA1Stc = "*a_1",
         .avertissement = "Réponse sans texte", .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
                   "étoilé) : 1, la ligne 5",
         .avertissements = 2},
        {.nom = "words without star on the first line and on a second starred line",
         .texte = "**** x *a_1\n**** mot *b_1\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*b_1",
         .pasDansA1Stc = "*a_1", .avertissement = "Réponse sans texte", .ligneAvertissement = 1,
         .avisA1 = "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
                   "étoilé) : 1, la ligne 2",
         .avertissements = 2},
        {.nom = "three lines of four stars in a row", .texte = "****\n****\n****\nLe chat.\n", .refus = nullptr,
         .avertissement = "Réponse sans texte", .ligneAvertissement = 1,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne "
                   "« **** » sans texte entre elles) : 2, lignes 1 et 2",
         .avertissements = 3},
        {.nom = "a starred line and two lines of four stars", .texte = "**** *a\n****\n****\nLe chat.\n",
         .refus = nullptr, .avertissement = "Réponse sans texte", .ligneAvertissement = 1,
         .avisA1 = "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne "
                   "« **** » sans texte entre elles) : 2, lignes 1 et 2",
         .avertissements = 3},
        // A blank after a star makes one word of the star and the word
        // after it: taken, and said with what to do.
        {.nom = "a blank after a star", .texte = "**** *a_1\nLe chat.\n**** * statut_employe *sexe_h\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*_statut_employe",
         .avertissement = "Une « * » suivie d'un blanc se joint au mot d'après", .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées dont une « * » est suivie d'un blanc (« * mot » est lu « *_mot ») : 1, la "
                   "ligne 3. Collez le mot à sa « * »"},
        {.nom = "a blank after the star of a thematic line", .texte = "**** *a_1\nLe chat.\n-* theme\nLe chien.\n",
         .refus = nullptr, .motDansA1Stc = "*_theme",
         .avertissement = "Une « * » suivie d'un blanc se joint au mot d'après", .ligneAvertissement = 3,
         .avisA1 = "Lignes étoilées dont une « * » est suivie d'un blanc (« * mot » est lu « *_mot ») : 1, la "
                   "ligne 3"},
        // CR CR LF line ends end every kind of line: no "*sexe_f" with a CR.
        {.nom = "CR CR LF line ends", .texte = "**** *a_1 *sexe_f\r\r\nLe chat.\r\r\n**** *a_2\r\r\n*sexe_f\r\r\n"
                                              "& note *x\r\r\nLe chien.\r\r\n",
         .refus = nullptr, .motDansA1Stc = "*a_2 *sexe_f\r\n", .pasDansA1Stc = "\r\r"},
        // A comment line is passed over wherever it stands, whatever it holds.
        {.nom = "comment lines holding stars right after a starred line",
         .texte = "**** *a_1\n& note *x\n&*\n& ****\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*a_1"},
        {.nom = "a comment holding a star first", .texte = "&* enquête de mai\n**** *a_1\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*a_1"},
        {.nom = "a comment holding a starred line first", .texte = "& **** *x\n**** *a_1\nLe chat.\n",
         .refus = nullptr, .motDansA1Stc = "*a_1", .pasDansA1Stc = "*x"},
        {.nom = "a comment between a starred line and its continuation",
         .texte = "**** *a_1\n& note\n*b_2\nLe chat.\n", .refus = nullptr, .motDansA1Stc = "*a_1 *b_2"},
        {"over the segment limit", grandCorpus(),
         "Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) ; "
         "découpez-le",
         0, "99999 segments"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const redigel::ListesCorpus listes = verifierCommeLEditeurAvecListes(c.texte);
        const std::vector<redigel::ErreurCorpus>& erreurs = listes.erreurs;
        a1::testing::A1Sandbox sb;
        sb.corpus(c.texte);
        const int status = sb.run();
        if (!c.refus) {
            EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : cp1252::to_utf8(erreurs[0].message));
            EXPECT_EQ(status, 0) << sb.box.verif() << sb.console();
            EXPECT_EQ(sb.box.verif(), "noproblem$\r\n");
            if (c.motDansA1Stc) {
                const std::string stc = sb.corpus_file("A1_STC");
                EXPECT_NE(stc.find(cp1252::from_source(c.motDansA1Stc)), std::string::npos) << stc;
                // "****" is no starred word.
                EXPECT_EQ(stc.find(" ****"), std::string::npos) << stc;
            }
            if (c.pasDansA1Stc) {
                const std::string stc = sb.corpus_file("A1_STC");
                EXPECT_EQ(stc.find(cp1252::from_source(c.pasDansA1Stc)), std::string::npos) << stc;
            }
            const std::string console = sb.console();
            const std::string rapport = sb.corpus_file("RAPPORT");
            if (c.avisA1) {
                EXPECT_NE(console.find(std::string("*** ") + c.avisA1), std::string::npos) << console;
                EXPECT_NE(cp1252::to_utf8(rapport).find(c.avisA1), std::string::npos) << cp1252::to_utf8(rapport);
            } else {
                for (const char* avis : {"Lignes étoilées", "Lignes thématiques", "Réponses sans texte"})
                    EXPECT_EQ(console.find(std::string("*** ") + avis), std::string::npos) << console;
            }
            if (c.avertissement) {
                // The first of them (one per line).
                ASSERT_EQ(listes.avertissements.size(), c.avertissements);
                const std::string dit = cp1252::to_utf8(listes.avertissements[0].message);
                EXPECT_NE(dit.find(c.avertissement), std::string::npos) << dit;
                EXPECT_EQ(listes.avertissements[0].ligne, c.ligneAvertissement);
            } else {
                EXPECT_TRUE(listes.avertissements.empty())
                    << cp1252::to_utf8(listes.avertissements.empty() ? "" : listes.avertissements[0].message);
            }
            continue;
        }
        ASSERT_FALSE(erreurs.empty());
        EXPECT_EQ(cp1252::to_utf8(erreurs[0].message), c.verification ? c.verification : sansLaLigne(c.refus));
        if (c.ligne > 0) {
            EXPECT_EQ(erreurs[0].ligne, c.ligne);
        }
        EXPECT_NE(status, 0);
        const std::string arret = sansLaColonne(cp1252::to_utf8(sb.box.stop_message()));
        if (c.motsDuRefusA1) {
            EXPECT_NE(arret.find(c.motsDuRefusA1), std::string::npos) << arret;
            // The stage names the line that the check names.
            EXPECT_TRUE(arret.ends_with(" (ligne " + std::to_string(erreurs[0].ligne) + ")")) << arret;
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
        // Neither U+2028 nor a carriage return alone ends a line.
        {"after U+2028 and a carriage return alone",
         "**** *a\nLe chat\xE2\x80\xA8"
         "dort.\nLe\rchien.\n**** *b\nLe *loup.\n",
         {5}},
        {"a star in the line after a thematic line", "**** *a\n-*th\nLe *chat.\n", {3}},
        // One line, five stars: listed once.
        {"a star and four stars in one line", "**** *a\nLe chat.\nLe * chien **** aboie.\nLe *loup.\n", {3, 4}},
    };
    for (const CasEtoile& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_FALSE(c.texte.empty());
        std::vector<int> listees;
        for (const redigel::ErreurCorpus& e : verifierCommeLEditeur(c.texte)) listees.push_back(e.ligne);
        EXPECT_EQ(listees, c.lignes);
        a1::testing::A1Sandbox sb;
        sb.corpus(c.texte);
        EXPECT_NE(sb.run(), 0);
        EXPECT_EQ(sansLaColonne(cp1252::to_utf8(sb.box.stop_message())),
                  cp1252::to_utf8(a1::star_outside_starred_line(c.lignes.front(), a1::StarFault::Star, static_cast<int>(c.lignes.size()) - 1)));
    }
}

// The check points at the "*" of a text line wherever it stands, and the
// stage's stop names that column.
TEST(CheckerAndA1, TheCheckPointsAtAStarFarInTheLine) {
    for (std::size_t colonne : {5u, 251u, 255u, 256u, 301u, 1499u}) {
        SCOPED_TRACE(colonne);
        const std::string texte = "**** *a\nLe chat.\n" + texteDe(colonne - 1, "*") + "\n";
        const std::vector<redigel::ErreurCorpus> erreurs = verifierCommeLEditeur(texte);
        ASSERT_EQ(erreurs.size(), 1u);
        EXPECT_EQ(erreurs[0].ligne, 3);
        // The check's text has CR LF line ends: the line starts after two of them.
        const std::size_t debut = std::string("**** *a\r\nLe chat.\r\n").size();
        EXPECT_EQ(static_cast<std::size_t>(erreurs[0].position), debut + colonne);
        a1::testing::A1Sandbox sb;
        sb.corpus(texte);
        EXPECT_NE(sb.run(), 0);
        EXPECT_TRUE(cp1252::to_utf8(sb.box.stop_message())
                        .starts_with("### A1: Ligne 3, colonne " + std::to_string(colonne) + " : « * » hors"))
            << cp1252::to_utf8(sb.box.stop_message());
    }
}

// The starred words of the units as the stage writes them into "A1_STC",
// without the unit's number and with their counts.
std::map<std::string, int> motsDeA1Stc(const a1::testing::A1Sandbox& sb) {
    std::map<std::string, int> mots;
    for (const std::string& l : sb.corpus_lines("A1_STC")) {
        if (!l.starts_with("****")) continue;
        std::istringstream in(l);
        std::string mot;
        in >> mot >> mot;  // "****" and the unit's number
        while (in >> mot)
            if (mot.size() > 1 && mot[0] == '*') ++mots[cp1252::to_utf8(mot.substr(1))];
    }
    return mots;
}

// `n` times `s`.
std::string fois(const std::string& s, std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += s;
    return t;
}

// Lines whose first 250 columns are blank (blanks, or characters that the
// code page lacks, each read as one blank) and that hold words further on:
// both read the words wherever they start, a starred line as a starred
// line, and both refuse a "*" of a text line there, the stage naming its
// column as typed.
TEST(CheckerAndA1, ALineBlankInItsFirst250ColumnsIsReadWhereItsWordsStart) {
    struct Debut {
        const char* nom;
        std::string texte;
        std::size_t colonnes;  // as typed
    };
    const Debut debuts[] = {
        {"250 blanks", std::string(250, ' '), 250},
        {"300 blanks", std::string(300, ' '), 300},
        {"250 emojis", fois("\xF0\x9F\x98\x80", 250), 250},
        {"250 Greek letters", fois("\xCE\xB1", 250), 250},
        {"255 Chinese characters", fois("\xE4\xB8\xAD", 255), 255},
    };
    for (const Debut& d : debuts) {
        SCOPED_TRACE(d.nom);
        // Text, also right before a starred line and as the unit's only text.
        for (const std::string& texte : {"**** *a\nLe chat.\n" + d.texte + "chien loup\n**** *b\nLe merle.\n",
                                         "**** *a\n" + d.texte + "chien loup\n**** *b\nLe merle.\n",
                                         d.texte + "chien loup\n**** *b\nLe merle.\n"}) {
            EXPECT_TRUE(verifierCommeLEditeur(texte).empty());
            a1::testing::A1Sandbox sb;
            sb.corpus(texte);
            ASSERT_EQ(sb.run(), 0) << sb.box.stop_message();
            EXPECT_NE(sb.corpus_file("A0_STC").find("chien loup"), std::string::npos) << sb.corpus_file("A0_STC");
        }
        // A starred line, first or after text.
        for (const std::string& texte : {d.texte + "**** *c_1\nLe chat.\n",
                                         "**** *a\nLe chat.\n" + d.texte + "**** *c_1\nLe chien.\n"}) {
            const redigel::ListesCorpus listes = verifierCommeLEditeurAvecListes(texte);
            EXPECT_TRUE(listes.erreurs.empty());
            a1::testing::A1Sandbox sb;
            sb.corpus(texte);
            ASSERT_EQ(sb.run(), 0) << sb.box.stop_message();
            EXPECT_EQ(motsDeA1Stc(sb).count("c_1"), 1u);
            ASSERT_FALSE(listes.motsEtoiles.empty());
            EXPECT_EQ(cp1252::to_utf8(listes.motsEtoiles.front().texte), "c_1");
        }
        // A "*" in a text line: refused by both, the line and its column named.
        const std::string texte = "**** *a\nLe chat.\n" + d.texte + "chien *loup\n";
        const std::vector<redigel::ErreurCorpus> erreurs = verifierCommeLEditeur(texte);
        ASSERT_EQ(erreurs.size(), 1u);
        EXPECT_EQ(erreurs[0].ligne, 3);
        a1::testing::A1Sandbox sb;
        sb.corpus(texte);
        EXPECT_NE(sb.run(), 0);
        EXPECT_EQ(cp1252::to_utf8(sb.box.stop_message()),
                  "### A1: Ligne 3, colonne " + std::to_string(d.colonnes + 7) + " : " + a1::kStarOutsideStarredLine);
    }
}

// The column of a "*" that the stage names counts a ligature as the one
// character typed, though the text holds its letters.
TEST(CheckerAndA1, TheColumnOfAStarCountsALigatureAsOneCharacter) {
    const struct {
        const char* nom;
        std::string ligne;
        int colonne;
    } cas[] = {
        {"a star in the first columns", "Le \xEF\xAC\x81ls *dort.", 8},
        {"two ligatures", "\xEF\xAC\x81" "\xEF\xAC\x83" " *x", 4},
        {"a star further on", "\xEF\xAC\x81" + std::string(300, 'a') + " *x", 303},
        {"a number and a star", "12a\xEF\xAC\x81 *x", 6},
        {"oe, a letter of the code page", "Le c\xC5\x93ur *x", 9},
        // Characters that the reading drops count as typed.
        {"after 300 zero-width spaces", ligatures(300, "\u200B") + "Le c *x", 306},
        {"accents as combining marks", "Le ca\u0301fe\u0301 *x", 11},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // After text, and right after the starred line.
        for (const auto& [texte, ligne] : {std::pair{"**** *a\nLe chat.\n" + c.ligne + "\n", 3},
                                           std::pair{"**** *a\n" + c.ligne + "\n", 2}}) {
            a1::testing::A1Sandbox sb;
            sb.corpus(texte);
            EXPECT_NE(sb.run(), 0);
            EXPECT_TRUE(cp1252::to_utf8(sb.box.stop_message())
                            .starts_with("### A1: Ligne " + std::to_string(ligne) + ", colonne " +
                                         std::to_string(c.colonne) + " : "))
                << cp1252::to_utf8(sb.box.stop_message());
        }
    }
}

// A thematic line with no starred line before it, after a line holding a
// "*" that was no starred line: both name that first line first.
TEST(CheckerAndA1, AThematicLineBeforeAnyStarredLineIsNotNamedBeforeAnEarlierFault) {
    for (const std::string& theme : {std::string("-*theme"), "-*" + std::string(300, 't')}) {
        SCOPED_TRACE(theme.size());
        const std::string texte = "Le chat *x dort.\nLe chien.\n" + theme + "\nLe loup.\n";
        const std::vector<redigel::ErreurCorpus> erreurs = verifierCommeLEditeur(texte);
        ASSERT_EQ(erreurs.size(), 2u);
        EXPECT_EQ(erreurs[0].ligne, 1);
        EXPECT_EQ(erreurs[1].ligne, 3);
        a1::testing::A1Sandbox sb;
        sb.corpus(texte);
        EXPECT_NE(sb.run(), 0);
        EXPECT_EQ(cp1252::to_utf8(sb.box.stop_message()),
                  cp1252::to_utf8(a1::star_outside_starred_line(1, a1::StarFault::Star, 1, ',', 9)));
    }
}

// Every starred word that the editor lists (and crosses) is one the stage
// reads, counted as often: no-break spaces and tabs separate words, a
// blank joins a modality, a word without "*" joins the word before it.
TEST(CheckerAndA1, TheEditorsStarredWordsAreTheStages) {
    const std::string nbsp = "\xC2\xA0";
    const std::string corpora[] = {
        "**** *age_jeune" + nbsp + "*sexe_f\nLe chat.\n**** *age_vieux" + nbsp + "*sexe_h\nLe chien.\n",
        "****\t*a_1\t*b_2\nLe chat.\n**** *a_1 mot *age 2\nLe chien.\n**** *a_2\n**** *c_1\nLe loup.\n",
        "12 *a_1 *b*c\nLe chat.\n**** **d_1\n*e_1 mot\nLe chien.\n",
        "**** *x\nLe chat.\n**** *a_1\n**** mot *b_1\nLe chien.\n",
    };
    for (const std::string& texte : corpora) {
        SCOPED_TRACE(texte);
        a1::testing::A1Sandbox sb;
        sb.corpus(texte);
        ASSERT_EQ(sb.run(), 0) << sb.box.stop_message();
        const std::map<std::string, int> stage = motsDeA1Stc(sb);
        std::map<std::string, int> editeur;
        for (const redigel::MotEtoile& m : verifierCommeLEditeurAvecListes(texte).motsEtoiles)
            editeur[cp1252::to_utf8(m.texte)] += m.effectif;
        EXPECT_EQ(editeur, stage);
    }
}

// Corpora drawn at random from lines of every kind, with both line ends,
// the last line ended or not: the check and the stage take the same ones,
// and of one they refuse, the check names the line the stage names, with
// the stage's cause.
TEST(CheckerAndA1, RandomCorporaOfEveryKindOfLineGetTheSameAnswer) {
    const char* const kLignes[] = {
        "**** *a_1", "**** *a *b", "12 *x", "123456789 *a", "Le chat dort.", "texte * etoile", "-*th", "*b",
        "& note *x", "", "  **** *c", "****", "**** a", "1234567890 *abcdefghijklmnopqrs", "123a *b", "12345*a",
        "****\t*a", "-**th *u", " -*th", "Le chien aboie, fort; et puis?", "000 *z",
        "**** *abcdefghijklmnopqrstuvwxyz", "2024 etait une annee.", "- *x", "**** * *a", "+5 *a",
        "****,*id_001,*sexe_h", "****;*a", "**** *a_1 mot *b_0", "*** *suj_01", "Le * chat **** dort."};
    std::mt19937 hasard(89);
    for (int k = 0; k < 300; ++k) {
        std::string texte;
        const int n = 1 + static_cast<int>(hasard() % 7);
        const bool crlf = hasard() % 2 == 0;
        for (int i = 0; i < n; ++i) {
            texte += kLignes[hasard() % std::size(kLignes)];
            if (i + 1 < n || hasard() % 3 != 0) texte += crlf ? "\r\n" : "\n";
        }
        SCOPED_TRACE(texte);
        const std::vector<redigel::ErreurCorpus> erreurs = verifierCommeLEditeur(texte);
        a1::testing::A1Sandbox sb;
        sb.corpus(texte);
        const int status = sb.run();
        ASSERT_EQ(status == 0, erreurs.empty())
            << cp1252::to_utf8(sb.box.stop_message())
            << (erreurs.empty() ? std::string() : cp1252::to_utf8(erreurs[0].message));
        if (status == 0) continue;
        // The stage stops at the first line it cannot read on, or at the end
        // for the lines with a stray "*": the check lists that line too,
        // with the stage's cause.
        const std::string arret = sansLaColonne(cp1252::to_utf8(sb.box.stop_message())).substr(std::strlen("### A1: "));
        std::smatch numero;
        const int ligne = std::regex_search(arret, numero, std::regex("^Ligne ([0-9]+) : ")) ? std::stoi(numero[1]) : 0;
        const bool nommee = std::any_of(erreurs.begin(), erreurs.end(), [&](const redigel::ErreurCorpus& e) {
            if (ligne > 0 && e.ligne != ligne) return false;
            // In the stage's own words.
            return sansLaLigne(arret).starts_with(cp1252::to_utf8(e.message));
        });
        EXPECT_TRUE(nommee) << arret;
    }
}

// Sentences of about 230 characters, each on its line: one calibrated
// segment each, so that a corpus of `octets` bytes makes fewer segments than
// its size in units of 16 MB would say.
std::string longuesPhrases(std::size_t octets) {
    std::string t;
    const std::string phrase =
        "Le vieux chat gris dort tout le jour sur le mur de pierre au soleil pendant que le chien du voisin "
        "aboie sans fin contre les passants de la rue et que les enfants de la ville jouent dans la cour de "
        "la grande maison blanche du village.\n";
    for (int unite = 1; t.size() < octets; ++unite) {
        t += "**** *u_" + std::to_string(unite) + "\n";
        for (int k = 0; k < 40 && t.size() < octets; ++k) t += phrase;
    }
    return t;
}

// The count of the check is the stage's: the segments that "A0_STC" numbers.
int segmentsDeA0Stc(const a1::testing::A1Sandbox& sb) {
    int n = 0;
    for (const std::string& l : sb.corpus_lines("A0_STC"))
        if (!l.starts_with("****")) ++n;
    return n;
}

std::string lireFichier(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

TEST(CheckerAndA1, TheCheckCountsTheSegmentsAsTheStageDoes) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    const std::string racine = source ? source : ".";
    const std::string francais = lireFichier(racine + "/dictionaries/fr/Tvr_cdb");
    const std::string codageFrancais = lireFichier(racine + "/dictionaries/fr/Tvr_cod");
    const std::string locutionsFrancaises = lireFichier(racine + "/dictionaries/fr/Tvr_loc");
    ASSERT_FALSE(francais.empty());
    ASSERT_FALSE(codageFrancais.empty());
    ASSERT_FALSE(locutionsFrancaises.empty());
    // Texts whose only segment codes to nothing with the French tables: the
    // stage leaves them out of its segments, and so must the count.
    const std::string echantillon = lireFichier(racine + "/tests/fixtures/sample-fr/small_fr.txt");
    std::string tirets = echantillon;
    int n = 0;
    for (const char* ligne : {"-", "- - -", "--", "-->", "-- ?? !!", "-'-", "\t-\t"})
        tirets += "**** *odd_" + std::to_string(++n) + "\n" + ligne + "\n";
    tirets += "**** *odd_" + std::to_string(++n) + "\nUne longue phrase qui se termine ici.\n" +
              std::string(60, '-') + "\n";
    struct Cas {
        const char* nom;
        std::string texte;
        int A12 = 0;
        bool tableFrancaise = false;     // the French set's tables, else the tiny ones
        bool laisseDesSegments = false;  // segments that the stage leaves out
    };
    const Cas cas[] = {
        {"texts of hyphens only", tirets, 0, true, true},
        {"texts of hyphens only and nothing else",
         "**** *a_1\n-\n**** *a_2\n- - -\n**** *a_3\n--\n**** *a_4\nLe chat dort.\n", 0, true, true},
        {"the sample", lireFichier(racine + "/tests/fixtures/sample-fr/small_fr.txt")},
        {"the sample, French table", lireFichier(racine + "/tests/fixtures/sample-fr/small_fr.txt"), 0, true},
        {"the larger sample, French table", lireFichier(racine + "/tests/fixtures/sample-fr/corpus_fr.txt"),
         0, true},
        {"a mark after each line", "**** *a\nLe chat\ndort.\n**** *b\nLe chien\naboie\n", 3},
        {"long lines, short units and a default unit",
         "Un texte sans ligne \xe9toil\xe9"
         "e.\n" +
             std::string(1400, 'x') + "\n**** *a\nx\n**** *b\n" + std::string(700, 'y') + " fin.\n",
         0},
        {"two megabytes of long sentences", longuesPhrases(2 * 1024 * 1024)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_FALSE(c.texte.empty());
        a1::testing::A1Sandbox sb(1, c.A12);
        sb.corpus(c.texte);
        if (c.tableFrancaise) {
            sb.box.write_file("TVR/TVR_CDB", francais);
            sb.box.write_file("TVR/TVR_COD", codageFrancais);
            sb.box.write_file("TVR/TVR_LOC", locutionsFrancaises);
        }
        ASSERT_EQ(sb.run(), 0) << sb.box.stop_message();
        const std::optional<a1::CharTable> table = a1::load_cdb(sb.box.path("TVR/TVR_CDB"));
        ASSERT_TRUE(table);
        const std::optional<a1::CodingTables> codage =
            a1::load_coding(sb.box.path("TVR/TVR_COD"), sb.box.path("TVR/TVR_LOC"));
        ASSERT_TRUE(codage);
        // The text as the editor gives it to its check.
        const redigel::TexteVerifie texte(utf16(redigel::lireTexte(c.texte).texte));
        const a1::SegmentCount n = a1::count_calibrated_segments(texte.octets(), *table, c.A12, &*codage);
        EXPECT_FALSE(n.over_limit);
        EXPECT_TRUE(n.other_stop.empty()) << n.other_stop;
        EXPECT_GT(n.segments, 0);
        EXPECT_EQ(n.segments, segmentsDeA0Stc(sb));
        // The stage's trace counts the same segments.
        bool dansLaTrace = false;
        for (const std::string& ligne : sb.box.read_lines("TVR_t_essai.pl")) {
            if (!ligne.starts_with("$A13")) continue;
            std::istringstream mots(ligne);
            for (std::string mot; mots >> mot;)
                dansLaTrace = dansLaTrace || mot == std::to_string(n.segments);
            EXPECT_TRUE(dansLaTrace) << ligne;
        }
        EXPECT_TRUE(dansLaTrace);
        // Without the coding tables every segment is counted.
        const a1::SegmentCount tous = a1::count_calibrated_segments(texte.octets(), *table, c.A12);
        if (c.laisseDesSegments)
            EXPECT_GT(tous.segments, n.segments);
        else
            EXPECT_EQ(tous.segments, n.segments);
    }
}

// Text past the 16 MB that 99999 segments hold on average is taken when
// its segments are long; the check refuses only what the stage would stop
// at, and names the line being read there.
TEST(CheckerAndA1, TheSizeIsJudgedByTheStagesCountOfSegments) {
    const a1::CharTable table = a1::testing::tiny_tables().cdb;
    {
        const std::string grand = longuesPhrases(17'800'000);
        const redigel::ListesCorpus l = redigel::VerifierCorpus(grand, &table);
        EXPECT_TRUE(l.erreurs.empty()) << cp1252::to_utf8(l.erreurs.empty() ? "" : l.erreurs[0].message);
        const a1::SegmentCount n = a1::count_calibrated_segments(grand, table);
        EXPECT_GT(n.segments, 70000);
        EXPECT_LT(n.segments, 99999);
    }
    {
        const std::string trop = grandCorpus();
        const redigel::ListesCorpus l = redigel::VerifierCorpus(trop, &table);
        ASSERT_EQ(l.erreurs.size(), 1u);
        EXPECT_EQ(cp1252::to_utf8(l.erreurs[0].message),
                  "Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) ; "
                  "découpez-le");
        // Where the 100000th segment is cut: short sentences of 46 bytes,
        // about three to a segment, so past the line 280000.
        EXPECT_GT(l.erreurs[0].ligne, 250000);
        EXPECT_LT(l.erreurs[0].ligne, 350000);
        EXPECT_EQ(static_cast<std::size_t>(l.erreurs[0].position),
                  trop.rfind('\n', static_cast<std::size_t>(l.erreurs[0].position) - 1) + 2);
        // Without the stage's table the size is not judged.
        EXPECT_TRUE(redigel::VerifierCorpus(trop).erreurs.empty());
    }
}

// A corpus at the limit of 99999 segments with more texts that code to
// nothing (hyphens only): the stage takes it, and so does the check with the
// coding tables that the editor finds as it finds the character table.
TEST(CheckerAndA1, TextsThatCodeToNothingAreNotCountedAtTheLimit) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    const std::string racine = source ? source : ".";
    tvr::testing::TempFolder dir;
    for (const char* nom : {"Tvr_cdb", "Tvr_cod", "Tvr_loc"}) {
        const std::string table = lireFichier(racine + "/dictionaries/fr/" + nom);
        ASSERT_FALSE(table.empty()) << nom;
        dir.write(std::string("Prog/TVR/") + nom, table);
    }
    const std::string prog = dir.path("Prog") + "/";
    std::string texte;
    for (int i = 1; i <= 99999; ++i) texte += "**** *u_" + std::to_string(i) + "\nLe chat dort.\n";
    for (const char* tirets : {"-", "- - -", "-->"}) texte += "**** *odd\n" + std::string(tirets) + "\n";

    const std::optional<a1::CharTable> table = redigel::tableDesCaracteres("", prog);
    const std::optional<a1::CodingTables> codage = redigel::tablesDeCodage("", prog);
    ASSERT_TRUE(table);
    ASSERT_TRUE(codage);
    const a1::SegmentCount n = a1::count_calibrated_segments(texte, *table, 0, &*codage);
    EXPECT_EQ(n.segments, 99999);
    EXPECT_FALSE(n.over_limit);
    EXPECT_TRUE(redigel::VerifierCorpus(texte, &*table, &*codage).erreurs.empty());
    EXPECT_TRUE(redigel::RelireErreurs(texte, &*table, &*codage).empty());
    // Counted without them, the hyphens pass the limit.
    EXPECT_EQ(redigel::VerifierCorpus(texte, &*table).erreurs.size(), 1u);

    EXPECT_FALSE(redigel::tablesDeCodage("", dir.path("nowhere") + "/"));
}

// Outside a run the count writes no file and nothing on the screen (the
// stage's console lines: a number per unit, notices of long words).
TEST(CheckerAndA1, TheCountWritesNothing) {
    tvr::testing::TempFolder tables;
    tables.write("TVR_COD", a1::testing::tiny_cod());
    tables.write("TVR_LOC", "a priori\r\nparce que\r\n");
    tvr::testing::TempFolder dir;
    const std::filesystem::path avant = std::filesystem::current_path();
    std::filesystem::current_path(dir.root());
    ::testing::internal::CaptureStdout();
    const std::optional<a1::CodingTables> codage =
        a1::load_coding(tables.path("TVR_COD"), tables.path("TVR_LOC"));
    const a1::SegmentCount n =
        a1::count_calibrated_segments("**** *a\nLe chat dort.\n**** *b\n" + std::string(40, 'm') + " dort.\n",
                                      a1::testing::tiny_tables().cdb, 0, codage ? &*codage : nullptr);
    io::flush(io::Console);  // what it may hold for the screen
    const std::string ecran = ::testing::internal::GetCapturedStdout();
    std::filesystem::current_path(avant);
    ASSERT_TRUE(codage);
    EXPECT_EQ(n.segments, 2);
    EXPECT_EQ(ecran, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.root()));
    EXPECT_FALSE(io::is_open(a1::units::kSegments));
}

// The check cuts a corpus by the table the stage will use: the corpus
// folder's copy before the dictionary set's.
TEST(CheckerAndA1, TheTableIsTheCorpusFoldersCopyElseTheSets) {
    tvr::testing::TempFolder dir;
    dir.write("Prog/Tvr/TVR_CDB", a1::testing::tiny_cdb());
    const std::string prog = dir.path("Prog") + "/";
    // The copy makes "." no separator.
    std::string copie;
    for (const std::string& r : a1::testing::records(a1::testing::tiny_cdb()))
        if (!r.starts_with(".")) copie += r + "\r\n";
    copie += "..1\r\n";
    dir.write("corpus/tvr_cdb", copie);
    const std::optional<a1::CharTable> set = redigel::tableDesCaracteres("", prog);
    ASSERT_TRUE(set);
    EXPECT_GE(set->code_of('.'), 6);
    const std::optional<a1::CharTable> propre = redigel::tableDesCaracteres(dir.path("corpus") + "/", prog);
    ASSERT_TRUE(propre);
    EXPECT_EQ(propre->code_of('.'), 1);
    EXPECT_FALSE(redigel::tableDesCaracteres("", dir.path("nowhere") + "/"));
}

// What the editor says on opening a corpus is what the stage says of it.
TEST(CheckerAndA1, TheOpeningSaysWhatTheStageSaysOfTheCorpusEncoding) {
    const std::string corpus = "**** *a\nLe p\xc4\x81li, l'\xc5\x93uvre et le \xe2\x82\xac.\nFin \xe9t\xc3\xa9.\n";
    const redigel::TexteLu lu = redigel::lireTexte(corpus);
    ASSERT_EQ(lu.avis.size(), 2u);
    a1::testing::A1Sandbox sb;
    sb.corpus(corpus);
    ASSERT_EQ(sb.run(), 0) << sb.box.stop_message();
    const std::string console = sb.console();
    // The stage writes its count in a column of its own.
    for (const std::string& avis : lu.avis) {
        const std::size_t deuxPoints = avis.rfind(" : ");
        ASSERT_NE(deuxPoints, std::string::npos);
        EXPECT_NE(console.find(avis.substr(0, deuxPoints + 3)), std::string::npos) << avis << "\n" << console;
    }
    EXPECT_EQ(lu.avis[0], "Caractères absents de Windows-1252 (remplacés par un blanc) : 1");
}

// Texts of different encodings and line ends, merged: the stage reads the
// merged file as the editor shows each text; a file the stage would refuse
// is named with the stage's own cause and kept out.
TEST(CheckerAndA1, AMergeOfTextsInSeveralEncodingsIsReadByTheStageAsShown) {
    tvr::testing::TempFolder dir;
    const std::vector<redigel::FichierFusion> liste = {
        {"utf8.txt", dir.write("utf8.txt", "**** *a_1\r\nL'\xc3\xa9t\xc3\xa9 vient.\r\n")},
        {"cp1252.txt", dir.write("cp1252.txt", "**** *b_2\nl'\x9cuvre na\xeetra.\n")},
        {"mac.txt", dir.write("mac.txt", "**** *c_3\rLe chat.\r")},
        {"lf.txt", dir.write("lf.txt", "**** *d_4\nLe chien aboie.")},
    };
    const redigel::LectureFusion lecture = redigel::lireFusion(liste);
    ASSERT_EQ(lecture.refusees.size(), 1u);
    EXPECT_EQ(lecture.refusees[0].fichier.nom, "mac.txt");
    {
        a1::testing::A1Sandbox seul;
        seul.corpus(dir.read("mac.txt"));
        EXPECT_NE(seul.run(), 0);
        EXPECT_EQ(cp1252::to_utf8(seul.box.stop_message()), "### A1: " + lecture.refusees[0].cause + " !");
    }
    ASSERT_TRUE(redigel::ecrireFusion(lecture, dir.path("fusion.txt")));
    const std::string fusion = dir.read("fusion.txt");
    // What the editor shows of the merged file.
    EXPECT_EQ(redigel::lireTexte(fusion).texte,
              "**** *a_1\nL'\xc3\xa9t\xc3\xa9 vient.\n**** *b_2\nl'\xc5\x93uvre na\xc3\xaetra.\n"
              "**** *d_4\nLe chien aboie.");
    EXPECT_TRUE(verifierCommeLEditeur(fusion).empty());
    a1::testing::A1Sandbox sb;
    sb.corpus(fusion);
    ASSERT_EQ(sb.run(), 0) << sb.box.stop_message() << sb.console();
    const std::string stc = sb.corpus_file("A0_STC");
    for (const char* mot : {"\xe9t\xe9", "\x9cuvre", "*b_2", "*d_4", "aboie"})
        EXPECT_NE(stc.find(mot), std::string::npos) << mot << "\n" << stc;
}

}  // namespace

namespace {

// What the stage and the check make of a corpus: the stage's files or its
// stop, and the check's first refusal.
struct Lecture {
    int statut = 0;
    std::string arret;  // the stage's stop, its column left out
    std::string a0Stc, a1Stc;
    int ligneRefusee = 0;  // the line of the check's first refusal, 0 when it takes the corpus
    std::string refus;
};

Lecture lire(const std::string& texte) {
    Lecture l;
    a1::testing::A1Sandbox sb;
    sb.corpus(texte);
    l.statut = sb.run();
    l.arret = sansLaColonne(cp1252::to_utf8(sb.box.stop_message()));
    l.a0Stc = sb.corpus_file("A0_STC");
    l.a1Stc = sb.corpus_file("A1_STC");
    const std::vector<redigel::ErreurCorpus> erreurs = verifierCommeLEditeur(texte);
    if (!erreurs.empty()) {
        l.ligneRefusee = erreurs[0].ligne;
        l.refus = cp1252::to_utf8(erreurs[0].message);
    }
    return l;
}

}  // namespace

// Blanks of mixed kinds alone on a line, after the words of a line and
// before a comment line: each corpus reads as its control copy without
// them, and the check refuses what the stage refuses, on the same line and
// for the same cause.
TEST(CheckerAndA1, BlanksOfEveryKindAndOrderReadAsTheirControlCopyWithoutThem) {
    struct Kind {
        const char* nom;
        std::string octets;  // UTF-8
    };
    const Kind kinds[] = {{"space", " "},          {"tab", "\t"},       {"no-break space", "\xC2\xA0"},
                          {"vertical tab", "\v"}, {"form feed", "\f"}, {"ideographic space", "\xE3\x80\x80"}};
    enum Ou { Seule, Apres, Avant };
    struct Place {
        const char* nom;
        Ou ou;
        std::size_t ligne;  // 0-based
        std::size_t n;      // blanks of the first kind, then one of the second
    };
    const Place places[] = {
        {"a line of blanks alone", Seule, 2, 1},
        {"after a short line", Apres, 1, 1600},
        // Near the length past which the stage cuts a text line.
        {"after a line of 380 characters", Apres, 3, 400},
        {"after a line of 1400 characters", Apres, 7, 200},
        {"before a comment line", Avant, 4, 1},
    };
    for (const bool etoile : {false, true}) {
        const std::vector<std::string> lignes = {
            "**** *a_1 *b_2", "Le chat dort.", "", texteDe(379, "."), "& une note, *pas une variable",
            etoile ? "Le loup *hurle." : "Le loup hurle.", "**** *a_2", texteDe(1400, ""), "Fin."};
        const auto corpus = [&lignes](const Place* p, const std::string& blancs) {
            std::string t;
            for (std::size_t i = 0; i < lignes.size(); ++i) {
                const std::string b = p && p->ligne == i ? blancs : "";
                t += (p && p->ou != Apres ? b : "") + lignes[i] + (p && p->ou == Apres ? b : "") + "\n";
            }
            return t;
        };
        const Lecture temoin = lire(corpus(nullptr, ""));
        ASSERT_EQ(temoin.statut != 0, etoile) << temoin.arret;
        for (const Place& p : places) {
            for (const Kind& x : kinds) {
                for (const Kind& y : kinds) {
                    // Each kind with spaces, on both sides, and tabs alone.
                    const bool avecEspace = x.octets != y.octets && (x.octets == " " || y.octets == " ");
                    if (!avecEspace && !(x.octets == "\t" && y.octets == "\t")) continue;
                    // A line of blanks alone opens and ends with the same kind.
                    const std::string blancs =
                        p.ou == Seule ? y.octets + x.octets + y.octets : fois(x.octets, p.n) + y.octets;
                    SCOPED_TRACE(std::string(p.nom) + ": " + x.nom + ", " + y.nom +
                                 (etoile ? ", a star in line 6" : ""));
                    const Lecture l = lire(corpus(&p, blancs));
                    EXPECT_EQ(l.statut, temoin.statut);
                    EXPECT_EQ(l.arret, temoin.arret);
                    EXPECT_EQ(l.a0Stc, temoin.a0Stc);
                    EXPECT_EQ(l.a1Stc, temoin.a1Stc);
                    EXPECT_EQ(l.ligneRefusee, etoile ? 6 : 0) << l.refus;
                    if (etoile) {
                        EXPECT_EQ(l.refus, sansLaLigne(l.arret.substr(std::strlen("### A1: "))));
                    }
                }
            }
        }
    }
}
