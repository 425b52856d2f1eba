/*
 * Converts the bytes of a key list to categories and back, and serves the editor's rows. LireCles
 * loads the file and hands its bytes to AnalyserCles, whose fixed columns are the ones TexteCles
 * writes. ItemDeValeur and ValeurDItem are inverses for the three known values, and Disposition
 * computes the layout from the number of categories alone.
 */
#include "category_keys.h"

#include "platform/file_read.h"

#include <algorithm>

std::vector<Categorie> AnalyserCles(std::string_view contenu) {
    std::vector<Categorie> categories;
    while (!contenu.empty()) {
        const std::size_t fin = contenu.find('\n');
        std::string_view ligne = contenu.substr(0, fin);
        contenu.remove_prefix(fin == std::string_view::npos ? contenu.size() : fin + 1);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        // This also drops the closing "$" that TexteCles writes, so it does not come back as a
        // category.
        if (ligne.empty() || ligne.front() == '$') continue;
        // A line is read whole, however long its label.
        Categorie c;
        c.code = ligne.size() > 0 ? ligne[0] : ' ';
        // The separators at columns 1 and 3 are skipped unchecked. "N 1 Nom" gives 'N', '1' and
        // "Nom"; a lone "N" gets a blank value and an empty label.
        c.valeur = ligne.size() > 2 ? ligne[2] : ' ';
        c.libelle = ligne.size() > 4 ? std::string(ligne.substr(4)) : std::string();
        categories.push_back(std::move(c));
    }
    return categories;
}

std::optional<std::vector<Categorie>> LireCles(const std::string& chemin, std::string* raison) {
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) {
        // When the failure is not unreadable(), `raison` keeps what the caller put in it.
        if (raison && lu.unreadable()) *raison = fsx::read_fault_reason(lu);
        return std::nullopt;
    }
    return AnalyserCles(lu.bytes);
}

std::string TexteCles(const std::vector<Categorie>& categories, std::string_view finLigne) {
    std::string t;
    for (const Categorie& c : categories) {
        t += c.code;
        t += ' ';
        t += c.valeur;
        t += ' ';
        t += c.libelle;
        t += finLigne;
    }
    t += '$';
    return t;
}

int ItemDeValeur(char valeur) {
    switch (valeur) {
        case '1':
            return 0;
        case '2':
            return 1;
        case '0':
            return 2;
        default:
            return -1;
    }
}

char ValeurDItem(int item, char ancienne) {
    switch (item) {
        case 0:
            return '1';
        case 1:
            return '2';
        case 2:
            return '0';
        default:
            return ancienne;
    }
}

DispositionCles Disposition(int n) {
    // For 3 categories the buttons lie at 51 + 17 * 2 + 30 = 115, the frame is 52 high and the
    // window keeps its minimum of 595. The window first grows at 29 categories, to 557 + 40 = 597.
    DispositionCles d;
    // With no category the buttons stand where a first row would end.
    d.boutons = DispositionCles::hautPanneau(std::max(n - 1, 0)) + 30;
    d.hautPanel1 = d.boutons - 63;
    d.hautFenetre = std::max(595, d.boutons + 40);
    return d;
}
