#include "viewer_testing.h"

#include <QTableWidget>

#include <map>

std::vector<std::string> Visionneuse::colonne(int c) const {
    std::vector<std::string> v;
    auto* grille = findControl<QTableWidget>(liste(), "Grille");
    for (int r = 0; r < grille->rowCount(); ++r) v.push_back(grille->item(r, c)->text().toStdString());
    return v;
}

void Visionneuse::scellerCommeRelance(const std::string& depuis, const std::string& vers) const {
    std::vector<std::string> lignes;
    {
        std::ifstream in(corpus + "Tvr_sceaux", std::ios::binary);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lignes.push_back(l);
        }
    }
    // A line: analysis, size, hash, writer, then the name (the rest).
    const auto nom = [](const std::string& l) {
        std::size_t p = 0;
        for (int i = 0; i < 4 && p != std::string::npos; ++i) p = l.find(' ', p + 1);
        return p == std::string::npos ? std::string() : l.substr(p + 1);
    };
    const auto actuelle = [](const std::string& l) { return l.rfind("avant ", 0) != 0; };
    std::map<std::string, std::string> champs;  // name -> its line without the name
    for (std::size_t i = 1; i < lignes.size(); ++i)
        if (actuelle(lignes[i])) champs[nom(lignes[i])] = lignes[i].substr(0, lignes[i].size() - nom(lignes[i]).size());
    std::ofstream out(corpus + "Tvr_sceaux", std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        std::string l = lignes[i];
        const std::string n = nom(l);
        if (i > 0 && actuelle(l) && n.size() > vers.size() && n.ends_with("." + vers)) {
            const auto source = champs.find(n.substr(0, n.size() - vers.size()) + depuis);
            if (source != champs.end()) l = source->second + n;
        }
        out << l << "\r\n";
    }
}
