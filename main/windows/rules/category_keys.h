// The rules of the categorical keys editor: the key list "Tvr_cle" of a
// corpus folder read into categories and written back, the choice of each
// row (analysed, supplementary, rejected) and the layout of the rows.
//
// Qt-free. Texts are the bytes of the file (Windows-1252).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of the key list: "<code> <value> <label>".
struct Categorie {
    char code = ' ';
    char valeur = ' ';    // "1" analysed, "2" supplementary, "0" rejected
    std::string libelle;  // from column 5 to the end of the line
};

// The categories of a key list, in file order; lines that begin with "$"
// are skipped. Lines may end with LF or CR LF.
std::vector<Categorie> AnalyserCles(std::string_view contenu);

// Reads a key list; nothing when it cannot be read, with in `raison` (when
// given) why a file that is there cannot be read.
std::optional<std::vector<Categorie>> LireCles(const std::string& chemin, std::string* raison = nullptr);

// The text of the key list: one line per category, each ended by
// `finLigne`, then "$" without a line end.
std::string TexteCles(const std::vector<Categorie>& categories, std::string_view finLigne);

// The radio item of a value: 0 for "1", 1 for "2", 2 for "0"; -1 (no item)
// for any other value.
int ItemDeValeur(char valeur);
// The value of an item; an item outside 0..2 (no item selected) keeps
// `ancienne`, so that no value the stages cannot read is ever written.
char ValeurDItem(int item, char ancienne);

// Where the rows and the buttons of the editor lie for `n` categories.
struct DispositionCles {
    static int hautPanneau(int ligne) { return 51 + 17 * ligne; }  // "PANEL_" of row i
    static int hautGroupe(int ligne) { return 50 + 17 * ligne; }   // "TRG_" of row i
    int boutons = 0;      // top of the three buttons: last panel's top + 30
    int hautPanel1 = 0;   // height of the frame of the rows
    int hautFenetre = 0;  // height of the window
};
DispositionCles Disposition(int n);
