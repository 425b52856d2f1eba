/*
 * Turns the bytes of a result file into lines, then cuts columns, trimmed texts and whole numbers
 * out of them. lireLignes reads the file whole and hands its bytes to decouperLignes; the other
 * readers take one text each and keep no state between calls. Those that return a string_view
 * point into the caller's text, which must outlive the result.
 */
#include "result_lines.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <charconv>
#include <fstream>

namespace redigel {

std::vector<std::string> decouperLignes(std::string_view octets) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (octets[i] != '\r' && octets[i] != '\n') continue;
        lignes.emplace_back(octets.substr(debut, i - debut));
        // The LF of a CR LF pair is skipped here, or it would end a second, empty line: "a\r\n\nb"
        // gives "a", "" and "b".
        if (octets[i] == '\r' && i + 1 < octets.size() && octets[i + 1] == '\n') ++i;
        debut = i + 1;
    }
    // Only a last line without a line end is left to add; a text that ends with one gets no empty
    // line after it.
    if (debut < octets.size()) lignes.emplace_back(octets.substr(debut));
    return lignes;
}

std::optional<std::vector<std::string>> lireLignes(const std::string& chemin, std::string* raison) {
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) {
        if (raison) *raison = lu.unreadable() ? fsx::read_fault_reason(lu) : std::string();
        return std::nullopt;
    }
    return decouperLignes(lu.bytes);
}

bool finitParUneFinDeLigne(const std::string& chemin) {
    if (!fsx::is_file(chemin)) return false;
    std::ifstream in(fsx::resolve(chemin), std::ios::binary | std::ios::ate);
    // Opened at its end, the file gives its size as the position; an empty one must stop here,
    // having no last byte to step back to.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char dernier = 0;
    return in.get(dernier) && (dernier == '\n' || dernier == '\r');
}

std::string_view colonnes(std::string_view ligne, std::size_t premiere, std::size_t derniere) {
    if (premiere < 1 || premiere > ligne.size() || derniere < premiere) return {};
    // substr stops at the end of the line, so only the first column needs a check: columns 2 to 4
    // of "abc" give "bc".
    return ligne.substr(premiere - 1, derniere - premiere + 1);
}

std::string_view colonnesDepuis(std::string_view ligne, std::size_t premiere) {
    if (premiere < 1 || premiere > ligne.size()) return {};
    return ligne.substr(premiere - 1);
}

std::string_view sansBlancs(std::string_view texte) {
    const std::size_t a = texte.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const std::size_t b = texte.find_last_not_of(" \t");
    return texte.substr(a, b - a + 1);
}

std::string sansBlancsFinaux(std::string_view texte) {
    std::size_t n = texte.size();
    while (n > 0 && static_cast<unsigned char>(texte[n - 1]) <= ' ') --n;
    return std::string(texte.substr(0, n));
}

std::string sansAucunBlanc(std::string_view texte) {
    std::string r;
    for (char c : texte)
        if (c != ' ') r += c;
    return r;
}

std::string blancsReduits(std::string_view texte) {
    std::string r;
    for (char c : texte)
        if (c != ' ' || r.empty() || r.back() != ' ') r += c;
    return r;
}

std::optional<long long> entier(std::string_view texte) {
    std::string_view t = sansBlancs(texte);
    if (t.empty()) return std::nullopt;
    // from_chars accepts a leading "-" but no "+".
    if (t.front() == '+') t.remove_prefix(1);
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Digits followed by anything else, as in "12a", are refused, as is a number too large for
    // long long.
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<long long> premierEntier(std::string_view texte) {
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // A "-" counts only right before a digit: "a - 5" gives 5, "a-5" gives -5.
        const bool signe = texte[i] == '-' && i + 1 < texte.size() && texte[i + 1] >= '0' && texte[i + 1] <= '9';
        if (!signe && (texte[i] < '0' || texte[i] > '9')) continue;
        long long v = 0;
        const auto [p, ec] = std::from_chars(texte.data() + i, texte.data() + texte.size(), v);
        if (ec == std::errc()) return v;
        // A first number that overflows ends the search; no later one is tried.
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view apresDeuxPoints(std::string_view ligne) {
    const std::size_t k = ligne.find(':');
    return k == std::string_view::npos ? std::string_view() : sansBlancs(ligne.substr(k + 1));
}

std::string chiffreApresDeuxPoints(const std::vector<std::string>& lignes, std::size_t index) {
    return index < lignes.size() ? std::string(apresDeuxPoints(lignes[index])) : std::string();
}

std::string nomAffiche(std::string_view octets) {
    return cp1252::looks_like_utf8(octets) ? cp1252::from_utf8(octets) : std::string(octets);
}

}  // namespace redigel
