/*
 * Chooses between two label and value pairs by the analysis code; a code other than "d" or "s"
 * counts as a cross-sort.
 */
#include "run_confirmation_texts.h"

TexteTraitement IndicTraitement(std::string_view code, std::string_view c12) {
    if (code == "d" || code == "s") {
        // Past the end it yields an empty text, so a short identifier keeps both dots: "" gives
        // "..".
        auto car = [&](std::size_t i) { return i < c12.size() ? std::string(1, c12[i]) : std::string(); };
        return {"Traitement     :", car(0) + "." + car(1) + "." + car(2)};
    }
    return {"Croisement     :", std::string(c12)};
}
