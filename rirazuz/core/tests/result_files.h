// Small result files of a treatment, written for the tests in the layouts
// of the stages (Windows-1252, CR LF): the class profile file "C2_PROFp.",
// the head of "C2_TUCE.", and the lists of cross-sorts.
#pragma once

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

// The head line of "C2_TUCE.": "(3i12)": highest key, u.c.e. recorded, total.
inline std::string tuce(int keys, long long units) {
    return format("%12d%12lld%12d\r\nABCD\r\n", keys, units, 999);
}

}  // namespace rirazuz::testdata
