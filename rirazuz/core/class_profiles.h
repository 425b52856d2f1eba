// The class records of an open treatment, read from its class profile file
// "C2_PROFp." + identifier: per class its number, colour, number of u.c.e.
// and characteristic forms. Every view of the treatment reads them; the
// open treatment owns them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rirazuz {

// The class colour table: entry k - 1 is the colour of class k, a colour
// name or a decimal BGR number.
inline constexpr const char* kCouleursClasses[15] = {
    "clRed",   "49408",  "clBlue", "117743",   "clFuchsia", "15132160", "clGray", "clMaroon",
    "clGreen", "clNavy", "clTeal", "clPurple", "clOlive",   "clSilver", "clBlack"};

// The colour of class k (from 1). Classes beyond the fifteenth take the
// table again from its start.
const char* couleurClasse(int k);

// One characteristic form of a class (texts are file bytes, Windows-1252).
struct M {
    std::string forme;     // a blank and the first 18 characters of the form (19 characters)
    std::string effectif;  // u.c.e. of the class that contain the form, 4 characters
    std::string khi2;      // the form's khi2 in the class, 8 characters
    char marque = ' ';     // '*' for a form that is not analysed
};

// One class.
struct Cl {
    std::string numero;     // "1" to "n"
    std::string nombreUce;  // the class's u.c.e. count as read, right-aligned in 4; "" without a block
    std::string couleur;    // its entry of kCouleursClasses
    std::vector<M> formes;  // in file order
};

struct ClassesProfil {
    std::vector<Cl> classes;       // class order, one per class of the file
    std::string texteUceClassees;  // the classified u.c.e. as read, right-aligned in 4 (whole)

    // The class of that number, nullptr when there is none.
    const Cl* classe(int numero) const;
    // The numbers of the classes that have a block (the classes the run
    // kept): the other result files of the treatment describe each of them.
    std::vector<int> classesDecrites() const;
};

// Vide: the file holds no byte (no class to show). Illisible: it cannot be
// read, or its class count cannot.
enum class EtatProfils { Ok, Absent, Vide, Illisible };

struct ChargementProfils {
    EtatProfils etat = EtatProfils::Ok;
    std::shared_ptr<const ClassesProfil> classes;  // null unless Ok
    // Damage found in a file read Ok: form lines whose count or khi2 is not
    // a number, and a file that stops before the summary line that ends
    // every block (cut short).
    int lignesIllisibles = 0;
    bool incomplet = false;
    // The first block whose forms are not as many as its summary line
    // announces ("classe 2 : 112 formes sur 113"), empty when none.
    std::string formesManquantes;
    // The class count of line 4 does not match the blocks ("classe 5 au-delà
    // des 3 classes annoncées"), empty when it does: every view would show
    // or blame the wrong classes, so the treatment is not shown.
    std::string defautNombreClasses;
    // A class title whose number cannot be read where the stage writes it
    // ("ligne 6 : titre de classe illisible"): the file's lines are not the
    // stage's, and no class can be told from it.
    std::string defautTitre;

    // Whether the treatment cannot be shown from it: not read, or read with
    // one of the faults above that would show other classes than the
    // analysis found (forms that do not read are only left out).
    bool refuse() const {
        return etat != EtatProfils::Ok || incomplet || !defautNombreClasses.empty() || !defautTitre.empty();
    }
};

// Reads the class profile file. A class block is attached to the class its
// title names (" Classe n°" and the number), so that classes without a
// block (too few u.c.e.) keep an empty count and no forms.
ChargementProfils ChargerProfilsClasses(const std::string& fichierProfils);

// A whole number right-aligned in at least `width` characters.
std::string alignerDroite(const std::string& digits, std::size_t width = 4);

}  // namespace rirazuz
