// Small result files of a treatment, written for the tests in the layouts
// of the stages (Windows-1252, CR LF): the class profile file "C2_PROFp.",
// the head of "C2_TUCE.", the lists of cross-sorts, and text dendrograms.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace rirazuz::testdata {

struct FormeProfil {
    int numero;
    int effectif;
    double khi2;
    bool supplementaire;
    std::string forme;
};

struct BlocClasse {
    int classe;
    int nombreUce;
    std::vector<FormeProfil> formes;
};

inline std::string format(const char* f, auto... v) {
    char b[512];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// "C2_PROFp." + identifier: five head lines, then one block per class.
inline std::string profil(int classes, long long classees, const std::vector<BlocClasse>& blocs) {
    std::string t = " Profil pour les formes caract\xE9ristiques.\r\n  \r\n";
    t += " Suffixe de l'analyse   : 121                             \r\n";
    t += " Nombre des classes retenues  :" + format("%11d", classes) + "\r\n";
    t += " Statistique effectu\xE9"
         "e sur les" +
         format("%11lld", classees) + " u.c.e. classees\r\n";
    for (const BlocClasse& b : blocs) {
        std::string titre = format(" Classe n\xB0%3d => Contexte %c", b.classe, 'A' + b.classe - 1);
        titre.resize(32, ' ');
        t += titre + "\r\n";
        t += " " + std::string(26, '-') + "\r\n";
        t += format(" Nombre d'u.c.e.                 :%7d. soit : %5.2f %% \r\n", b.nombreUce, 33.33);
        t += format(" Nombre de \"uns\" (a+r)           :%7d. soit : %5.2f %% \r\n", 10 * b.nombreUce, 33.33);
        t += " Nombre de mots analys\xE9s par uce :   5.00\r\n\r\n";
        t += " num   effectifs   pourc.    chi2 identification\r\n\r\n";
        for (const FormeProfil& f : b.formes) {
            const char* mark = f.supplementaire ? " *" : "  ";
            t += format(" %4d%s%4d.%4d.%8.2f%8.2f%s %-4s %s\r\n", f.numero, mark, f.effectif, f.effectif + 3,
                        75.0, f.khi2, mark, "a91", f.forme.c_str());
        }
        t += "  \r\n";
        t += format(" Nombre de mots s\xE9lectionn\xE9s   :%11d; Chi2 moy. :%15.4f\r\n",
                    static_cast<int>(b.formes.size()), 12.5);
    }
    return t;
}

// A whole profile file: one block of one form per class, the classified
// u.c.e. shared among them (the last takes what the others leave).
inline std::string profilEntier(int classes, long long classees) {
    std::vector<BlocClasse> blocs;
    const int part = classes > 0 ? static_cast<int>(classees / classes) : 0;
    for (int c = 1; c <= classes; ++c)
        blocs.push_back({c, c == classes ? static_cast<int>(classees - part * (classes - 1)) : part,
                         {{c, 5, 10.0 + c, false, "forme" + std::to_string(c)}}});
    return profil(classes, classees, blocs);
}

// The head line of "C2_TUCE.": "(3i12)": highest key, u.c.e. recorded, total.
inline std::string tuce(int keys, long long units) {
    return format("%12d%12lld%12d\r\nABCD\r\n", keys, units, 999);
}

// A row of a text dendrogram: a blank, the label (15), a blank and the 50
// columns of the drawing, CR LF.
inline std::string rangArbre(std::string libelle, std::string dessin) {
    libelle.resize(15, ' ');
    dessin.resize(50, ' ');
    return " " + libelle + " " + dessin + "\r\n";
}

// 17 blanks and the scale of the drawing, CR LF.
inline std::string echelleArbre() {
    std::string e(17, ' ');
    for (int i = 0; i < 10; ++i) e += "----|";
    return e + "\r\n";
}

// "C_Dendro." of the cross-sort of a variable of 5 modalities (`noms`, in
// the tree's order) whose second and third are joined at height zero: each
// drawn as a lone "+", their join in the leaves' column under a blank
// label, then joined to the first; the fourth and fifth joined apart.
inline std::string dendrogrammeHauteurZero(const std::string& suffixe,
                                           const std::array<std::string, 5>& noms) {
    const auto blancs = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    return " $C2: Classification Ascendante de C2_DICB" + suffixe + "\r\n\r\n" + echelleArbre() + " \r\n" +
           rangArbre(noms[0], "|-------+") +                                 //
           rangArbre("", blancs(8) + "|" + std::string(40, '-') + "+") +     //
           rangArbre(noms[1], "+       |" + blancs(40) + "|") +              //
           rangArbre("", "|-------+" + blancs(40) + "|") +                   //
           rangArbre(noms[2], "+" + blancs(48) + "|") +                      //
           rangArbre("", blancs(49) + "+") +                                 //
           rangArbre(noms[3], "|-------------------+" + blancs(28) + "|") +  //
           rangArbre("", blancs(20) + "|" + std::string(28, '-') + "+") +    //
           rangArbre(noms[4], "|-------------------+") + " \r\n";
}

}  // namespace rirazuz::testdata
