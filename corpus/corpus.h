// The in-memory corpus of a treatment: its elementary context units (u.c.e.)
// grouped under their initial context units (u.c.i.), as the stage Tvr_D1
// wrote them into "D1_UCE." + identifier. Shared by the viewer and the
// editor. Texts are the file's bytes (Windows-1252).
//
// The corpus owns every u.c.i. and every u.c.e. it holds. A u.c.i. lists
// its units by address; a corpus made by a view as a temporary container
// (a selection) holds copies of u.c.i. whose lists point into the loaded
// corpus, whose units it does not own: such a container must not outlive
// the corpus it points into.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One elementary context unit: one u.c.e. record of "D1_UCE.".
struct TUce {
    int numero = 0;          // columns 1-4
    int classe = 0;          // columns 5-8; 0 = not classified
    int khi2 = 0;            // columns 9-12, the unit's score as the stage wrote it
    std::int64_t debut = 0;  // byte offset of the record's first character, plus one
    std::int64_t fin = 0;    // byte offset after the record's last line end
    std::string texte;       // from column 13 (a blank, then the words; "#" before each characteristic form)
    std::string
        entete;  // "uci n°" + u.c.i. number + " " + premierMotEtoile + " " + each starred word and " "
};

// One initial context unit: one u.c.i. header of "D1_UCE.".
struct TUci {
    int numero = 0;                // columns 1-4
    std::string premierMotEtoile;  // from column 6 up to and including the first blank after it
    int valeurK = 0;               // the class of the class mark "*K_3" / "*K12" ending the line, else 0
    std::vector<std::string> motsEtoiles;  // the starred words after premierMotEtoile, class mark included
    std::vector<const TUce*> listeUce;     // its units, in file order
    std::int64_t debut = 0;
    std::int64_t fin = 0;
};

class TCorpusUce {
public:
    TCorpusUce() = default;
    TCorpusUce(const TCorpusUce&) = delete;
    TCorpusUce& operator=(const TCorpusUce&) = delete;

    std::deque<TUci> listeUci;  // in file order

    // Every u.c.e. by decreasing khi2; among equal scores the unit read
    // later comes first. Filled by the loader.
    std::vector<const TUce*> toutesUce;

    // A new u.c.e. owned by the corpus; its address stays valid as long as
    // the corpus lives.
    TUce& nouvelleUce() { return unites_.emplace_back(); }
    std::size_t nombreUce() const { return unites_.size(); }

    // Builds toutesUce from the units, in reading order.
    void trierParKhi2();

private:
    std::deque<TUce> unites_;  // in reading order
};
