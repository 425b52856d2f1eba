#include "class_tables.h"

#include "text_lines.h"

#include "platform/cp1252.h"

#include <algorithm>

namespace rirazuz {

namespace {

bool estTitre(std::string_view ligne) { return ligne.substr(0, 9) == " Classe n"; }
bool estTirets(std::string_view ligne) { return ligne.size() >= 2 && ligne[1] == '-'; }
bool estBlanche(std::string_view ligne) { return trimBlanks(ligne).empty(); }
bool estTitresColonnes(std::string_view ligne) { return ligne.substr(0, 16) == " num   effectifs"; }

// A figure as the stages write it in a fixed field: digits, then a point
// and `decimales` digits (none after the point for a count), within blanks;
// with a minus sign before when `signe` allows one.
bool chiffreLu(std::string_view champ, std::size_t decimales, bool signe) {
    champ = trimBlanks(champ);
    if (signe && !champ.empty() && champ.front() == '-') champ.remove_prefix(1);
    const std::size_t point = champ.find('.');
    if (point == std::string_view::npos || point == 0 || champ.size() - point - 1 != decimales) return false;
    return champ.substr(0, point).find_first_not_of("0123456789") == std::string_view::npos &&
           champ.substr(point + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

// A count written with a point after the integer ("   123."), whole.
std::string entier(std::string_view champ) {
    std::string_view t = trimBlanks(champ);
    if (!t.empty() && t.back() == '.') t.remove_suffix(1);
    return std::string(t);
}

}  // namespace

LigneTable titresPresences() {
    return {"  Forme r\xe9" "duite", "   Khi2", " UCE cl", " UCE tot", " UCE cl%", "  Cat\xe9gorie"};
}

LigneTable titresAbsences() {
    return {"  Forme r\xe9" "duite", "   Khi2", " Occ. cl.", " Occ. tot.", "Occ. cl.%", "  Cat\xe9gorie"};
}

const TableClasse* RapportClasses::classe(int numero) const {
    for (const TableClasse& t : classes)
        if (t.numero == numero) return &t;
    return nullptr;
}

std::string doublerBlancs(std::string_view texte) {
    std::string r;
    r.reserve(texte.size() * 2);
    for (char c : texte) {
        r += c;
        if (c == ' ') r += ' ';
    }
    return r;
}

std::string classesAbsentes(const RapportClasses& r, const std::vector<int>& classes) {
    for (int k : classes)
        if (!r.classe(k)) return "classe " + std::to_string(k) + " absente";
    return {};
}

std::string defautAntiProfils(std::string_view octets) {
    const std::vector<std::string> lignes = splitLines(octets);
    auto dire = [](std::size_t i, const std::string& quoi) { return "ligne " + std::to_string(i + 1) + " : " + quoi; };
    // Each block: the title, the dash line, the counts of u.c.e., of "uns"
    // and of words per u.c.e., a blank line, the column titles, a blank
    // line, then the rows by increasing form number up to a blank line or
    // the end of the file. Between blocks, blank lines and a dash line.
    static const char* const kTete[] = {nullptr, nullptr, "Nombre d'u.c.e.", "Nombre de \"uns\"",
                                        "Nombre de mots analys", "", "num   effectifs", ""};
    int classePrecedente = 0;
    for (std::size_t i = 0; i < lignes.size();) {
        const std::string& l = lignes[i];
        if (estBlanche(l) || (estTirets(l) && !estTitre(l))) {
            ++i;
            continue;
        }
        if (!estTitre(l)) return dire(i, "ligne hors d'un bloc de classe");
        const auto numero = parseInteger(columns(l, 11, 13));
        if (!numero || *numero <= classePrecedente) return dire(i, "numéro de classe illisible ou hors de son ordre");
        classePrecedente = static_cast<int>(*numero);
        const std::string k = std::to_string(*numero);
        for (std::size_t h = 1; h < 8; ++h) {
            if (i + h >= lignes.size()) return "tête du bloc de la classe " + k + " coupée";
            const std::string& t = lignes[i + h];
            const bool bonne = h == 1 ? estTirets(t)
                                      : (*kTete[h] == 0 ? estBlanche(t) : t.find(kTete[h]) != std::string::npos);
            if (!bonne) return dire(i + h, "tête du bloc de la classe " + k + " incomplète");
        }
        long long formePrecedente = 0;
        std::size_t r = i + 8;
        for (; r < lignes.size() && !estBlanche(lignes[r]); ++r) {
            const std::string& t = lignes[r];
            const auto forme = parseInteger(columns(t, 2, 5));
            if (!forme || !chiffreLu(columns(t, 8, 12), 0, false) || !chiffreLu(columns(t, 13, 17), 0, false) ||
                !chiffreLu(columns(t, 18, 25), 2, false) || !chiffreLu(columns(t, 26, 33), 2, true) ||
                columns(t, 42, 42).empty())
                return dire(r, "ligne de formes illisible");
            // The stage writes the forms in the order of the dictionary.
            if (*forme <= formePrecedente) return dire(r, "ligne de formes hors de son ordre");
            formePrecedente = *forme;
        }
        i = r;
    }
    return {};
}

LigneTable cellulesLigne(std::string_view ligne) {
    LigneTable c;
    c[0] = " " + std::string(columns(ligne, 42, 41 + kLargeurForme));
    c[1] = "    " + doublerBlancs(columns(ligne, 26, 33));
    c[2] = "    " + doublerBlancs(columns(ligne, 8, 11));
    c[3] = "      " + doublerBlancs(columns(ligne, 13, 16));
    c[4] = "   " + doublerBlancs(columns(ligne, 18, 25)) + " %";
    const std::string_view cle = columns(ligne, 40, 40);
    c[5] = cle.empty() ? std::string(" ") : std::string(cle);
    return c;
}

std::optional<RapportClasses> lireRapportClasses(const std::string& chemin) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    const std::vector<std::string> lignes = splitLines(*octets);
    RapportClasses r;
    bool tete = false;
    if (lignes.size() >= 5 && lignes[3].find("Nombre des classes retenues") != std::string::npos) {
        tete = true;
        r.nombreClasses = static_cast<int>(parseInteger(columns(lignes[3], 32, 42)).value_or(0));
        r.uceClassees = entier(columns(lignes[4], 31, 41));
    }
    int plusHaute = 0;
    for (std::size_t i = 0; i + 1 < lignes.size(); ++i) {
        if (!estTitre(lignes[i]) || !estTirets(lignes[i + 1])) continue;
        TableClasse t;
        t.numero = static_cast<int>(parseInteger(columns(lignes[i], 11, 13)).value_or(0));
        if (i + 2 < lignes.size()) {
            t.effectif = entier(columns(lignes[i + 2], 35, 42));
            t.pourcentage = std::string(columns(lignes[i + 2], 51, 57));
        }
        // The rows follow the eight head lines, the last two the column
        // titles and a blank line, up to a blank line (the profile file's
        // line of two blanks, the anti-profile file's empty line) or the end
        // of the file. A head that lost a line still leads to its rows.
        std::size_t j = i + 8;
        for (std::size_t k = i + 2; k < i + 8 && k < lignes.size(); ++k)
            if (estTitresColonnes(lignes[k])) {
                j = k + 1 < lignes.size() && estBlanche(lignes[k + 1]) ? k + 2 : k + 1;
                break;
            }
        for (; j < lignes.size() && !estBlanche(lignes[j]) && !estTitre(lignes[j]); ++j)
            t.lignes.push_back(cellulesLigne(lignes[j]));
        plusHaute = std::max(plusHaute, t.numero);
        r.classes.push_back(std::move(t));
        i = std::max(i, j == 0 ? 0 : j - 1);
    }
    if (!tete) r.nombreClasses = plusHaute;
    return r;
}

std::optional<std::vector<CleTable>> lireClesCategories(const std::string& chemin) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    std::vector<CleTable> cles;
    for (const std::string& l : splitLines(*octets)) {
        if (!l.empty() && l[0] == '$') break;
        if (l.empty()) continue;
        CleTable c;
        c.lettre = l[0];
        std::string_view libelle = columnsFrom(l, 5);
        if (const auto p = libelle.find('('); p != std::string_view::npos) libelle = libelle.substr(0, p);
        c.libelle = std::string(libelle);
        cles.push_back(std::move(c));
    }
    return cles;
}

void etiqueterCategories(std::vector<LigneTable>& lignes, const std::vector<CleTable>* cles) {
    static const std::string motsEtoiles = cp1252::from_utf8(" Mots étoilés");
    for (LigneTable& l : lignes) {
        std::string& cellule = l[5];
        if (cellule == " " && l[0].size() > 1 && l[0][1] == '*') {
            cellule = motsEtoiles;
            continue;
        }
        if (!cles || cellule.size() != 1) continue;
        for (const CleTable& c : *cles)
            if (c.lettre == cellule[0]) {
                cellule = c.libelle;
                break;
            }
    }
}

void trierParEchange(std::vector<LigneTable>& lignes, int colonne, bool descendant) {
    // The exchanges are made on row numbers, then the rows are moved once.
    const std::size_t n = lignes.size();
    std::vector<std::size_t> ordre(n);
    for (std::size_t i = 0; i < n; ++i) ordre[i] = i;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const std::string& a = lignes[ordre[i]][colonne];
            const std::string& b = lignes[ordre[j]][colonne];
            if (descendant ? a > b : a < b) std::swap(ordre[i], ordre[j]);
        }
    std::vector<LigneTable> triees;
    triees.reserve(n);
    for (std::size_t i : ordre) triees.push_back(std::move(lignes[i]));
    lignes = std::move(triees);
}

int numeroOnglet(std::string_view legende) {
    const auto p = legende.find_first_of("0123456789");
    if (p == std::string_view::npos) return 0;
    return static_cast<int>(parseInteger(legende.substr(p)).value_or(0));
}

}  // namespace rirazuz
