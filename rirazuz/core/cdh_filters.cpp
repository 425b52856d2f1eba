/*
 * Sorts lists of forms by a chosen key, checks what the user enters in a filter dialog and picks
 * the forms that pass. Sorting compares keys as text, while thresholds are compared as numbers, so
 * the two agree only for number fields aligned on the right. verifierSaisie comes first and
 * returns the text to show; filtrerFormes then parses the chosen values again. filtrerFormes also
 * reorders the chain it is given, and the next filter starts from that order.
 */
#include "cdh_filters.h"

#include "text_lines.h"

#include <charconv>

namespace rirazuz {

namespace {

// Numbers stay text here. Byte order ranks them properly when they are padded to one width: "
// 9.50" comes before " 12.00" because a blank sorts before a digit, whereas "9.50" would come
// after "12.00".
std::string cleDe(const M& m, CleForme cle) {
    switch (cle) {
        case CleForme::Forme:
            return m.forme;
        case CleForme::Khi2:
            return m.khi2;
        case CleForme::Effectif:
            return m.effectif;
        case CleForme::Marque:
            return std::string(1, m.marque);
    }
    return {};
}

// Byte order, unsigned, a prefix first.
int comparer(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Where char is signed, accented letters of a one-byte code page would be negative without
        // the cast and sort before the plain ones.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Takes a copy because the comma is rewritten: from_chars knows only the point. The whole trimmed
// text must be a number, so "12 3" gives nothing instead of 12.
std::optional<double> nombreDecimal(std::string texte) {
    for (char& c : texte)
        if (c == ',') c = '.';
    const std::string_view t = trimBlanks(texte);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string blancsDevant(const std::string& t, int limite) {
    // Half of the room left, so "20" with limit 5 gets (6 - 2) / 2 = 2 blanks. Blanks already in
    // the text count in its length, and a text that fills the limit is returned unchanged.
    const int n = (limite + 1 - static_cast<int>(t.size())) / 2;
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') + t : t;
}

// True for an empty text as well, which is why callers also ask for a readable number.
bool seulement(const std::string& t, std::string_view permis) {
    for (char c : t)
        if (!(c >= '0' && c <= '9') && permis.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace

void trierBoite(std::vector<M>& liste, CleForme cle, bool croissant) {
    for (std::size_t r = 0; r < liste.size(); ++r)
        for (std::size_t s = r; s < liste.size(); ++s) {
            // After pass r, place r holds its final element, so s can start at r. Equal keys are
            // not exchanged with each other.
            const int c = comparer(cleDe(liste[r], cle), cleDe(liste[s], cle));
            if (croissant ? c > 0 : c < 0) std::swap(liste[r], liste[s]);
        }
}

void trierChaine(std::vector<M>& chaine, CleForme cle) {
    // Here s runs over the whole chain, which turns the exchange on "greater" into a decreasing
    // order; starting s at r would give an increasing one.
    for (std::size_t r = 0; r < chaine.size(); ++r)
        for (std::size_t s = 0; s < chaine.size(); ++s)
            if (comparer(cleDe(chaine[r], cle), cleDe(chaine[s], cle)) > 0) std::swap(chaine[r], chaine[s]);
}

SaisieFiltre verifierSaisie(Filtre filtre, int item, const std::string& texte) {
    SaisieFiltre r{true, texte};
    if (filtre == Filtre::Type || item == 2) return r;
    if (item == 0) {
        r.correcte = seulement(texte, " ") && parseInteger(texte).has_value();
        r.texte = blancsDevant(texte, 5);
        return r;
    }
    if (filtre == Filtre::Effectif) {
        r.correcte = seulement(texte, ", ") && nombreDecimal(texte).has_value();
        r.texte = blancsDevant(texte, 4);
        return r;
    }
    // The khi2 threshold, completed to two decimals.
    if (!seulement(texte, ". ")) {
        r.correcte = false;
        r.texte = blancsDevant(std::string(trimBlanks(texte)), 11);
        return r;
    }
    // Completes to two decimals: "3" and "3." become "3.00" and "3.8" becomes "3.80", while
    // "3.841" and "3.8.4" are refused but still shown.
    std::string t(trimBlanks(texte));
    const std::size_t point = t.find('.');
    if (point == std::string::npos) {
        t += ".00";
    } else if (t.find('.', point + 1) != std::string::npos) {
        r.correcte = false;
    } else {
        const std::size_t decimales = t.size() - point - 1;
        if (decimales == 0)
            t += "00";
        else if (decimales == 1)
            t += "0";
        else if (decimales > 2)
            r.correcte = false;
    }
    r.texte = blancsDevant(t, 11);
    // Blanks are allowed characters, so "1 2" gets this far as "1 2.00"; the parse refuses it.
    if (r.correcte && !nombreDecimal(t)) r.correcte = false;
    return r;
}

std::vector<M> filtrerFormes(std::vector<M>& chaine, const ChoixFiltre& choix) {
    const CleForme cle = choix.filtre == Filtre::Khi2       ? CleForme::Khi2
                         : choix.filtre == Filtre::Effectif ? CleForme::Effectif
                                                            : CleForme::Marque;
    // Sorting comes before every choice: the first n forms are then the highest, the threshold
    // loop can stop early, and "all" is listed in decreasing order.
    trierChaine(chaine, cle);
    std::vector<M> liste;
    if (choix.filtre == Filtre::Type) {
        for (const M& m : chaine)
            if (choix.item == 0 || (choix.item == 1 && m.marque != '*') || (choix.item == 2 && m.marque == '*'))
                liste.push_back(m);
        return liste;
    }
    if (choix.item == 2) return chaine;
    if (choix.item == 0) {
        const auto n = parseInteger(choix.nombre);
        if (!n) return liste;
        // A count above the length of the chain lists everything; zero or a negative one lists
        // nothing.
        for (std::size_t i = 0; i < chaine.size() && static_cast<long long>(i) < *n; ++i) liste.push_back(chaine[i]);
        return liste;
    }
    const auto seuil = nombreDecimal(choix.seuil);
    if (!seuil) return liste;
    for (const M& m : chaine) {
        const auto v = nombreDecimal(choix.filtre == Filtre::Khi2 ? m.khi2 : m.effectif);
        // The bound is strict: with a threshold of 3.84, a form at exactly 3.84 is left out. The
        // chain is decreasing, so the first form that fails ends the list; an unreadable value
        // ends it too.
        if (!v || *v <= *seuil) break;
        liste.push_back(m);
    }
    return liste;
}

}  // namespace rirazuz
