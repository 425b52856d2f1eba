// The pies of the charts window, as data: a title and rows of a label and a
// value, built from the chart figures. The window draws them; this file
// decides what they hold. Texts are UTF-8.
#pragma once

#include "chart_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rirazuz {

struct LignePie {
    std::string libelle;
    double valeur = 0;
};

struct SpecPie {
    std::string titre;    // the chart's title
    std::string legende;  // the chart window's caption
    std::vector<LignePie> lignes;
};

// A slice label: text, percentage, "% ", value and unit ("uce", "uci").
// The percentages of one pie are integers that add up to 100 (the largest
// remainders gain a point), as the synthesis page gives the classes.
std::string libelleTranche(std::string_view texte, int pourcentage, long long valeur, std::string_view unite);

// "61 %": the classified u.c.e. among all of them (page 0).
std::string textePourcentageClassees(const DonneesGraphiques& d);

// Page 0: u.c.e. per class, without and with those outside the classes.
std::pair<SpecPie, SpecPie> piesUceParClasse(const DonneesGraphiques& d);

// The names of the variables list: each modality's variable, consecutive
// repeats dropped.
std::vector<std::string> nomsVariables(const DonneesGraphiques& d);

// The modalities of a variable, in table order.
std::vector<const Modalite*> modalitesDe(const DonneesGraphiques& d, std::string_view variable);

// What stops a pie of a variable, as an error box: the text and its caption.
struct RefusPie {
    std::string texte;
    std::string legende;
};

// The variable can be drawn: it exists and no unit carries two of its
// modalities.
std::optional<RefusPie> refusVariable(const DonneesGraphiques& d, std::string_view variable);

// A variable over the whole text (u.c.i.), or the refusal.
std::optional<RefusPie> pieVariableTexte(const DonneesGraphiques& d, std::string_view variable, SpecPie& pie);

// A variable over one item of the classes list: position p from 1 to n for
// class p, n + 1 for "Non classées" (the u.c.e. outside the classes).
std::optional<RefusPie> pieVariableClasse(const DonneesGraphiques& d, std::string_view variable, int p,
                                          SpecPie& pie);

// One starred word over the classes, without and with the u.c.e. outside
// them (the same captions and titles as page 0).
std::pair<SpecPie, SpecPie> piesMotEtoile(const DonneesGraphiques& d, const Modalite& m);

// Rows pasted from the clipboard: one "label<TAB>value" per line (CR LF or
// LF; empty lines skipped; "." for decimals). Nothing when any line is not of
// that form or when there is no row.
std::optional<std::vector<LignePie>> lignesCollees(std::string_view texte);
// The rows as they are copied: the same form.
std::string texteLignes(const std::vector<LignePie>& lignes);

}  // namespace rirazuz
