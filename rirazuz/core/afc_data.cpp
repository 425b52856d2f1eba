#include "afc_data.h"

#include "text_lines.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rirazuz {

const char* texteStatut(StatutForme s) {
    switch (s) {
        case StatutForme::Analyse:
            return "analysé";
        case StatutForme::Supplementaire:
            return "supplémentaire";
        case StatutForme::Etoile:
            return "étoilé";
    }
    return "";
}

int categorieDeCode(char code, int nbClasses) {
    if (code >= 'A' && code <= 'Y') return code - 'A' + 1;
    if (code == 'Z') return nbClasses >= 26 ? 26 : 0;
    if (code >= 'a' && code <= 'z') return code - 'a' + 27;
    if (code >= '0' && code <= '9') return code - '0' + 53;
    return 0;
}

std::optional<float> lireReel(std::string_view champ) {
    champ = trimBlanks(champ);
    if (champ.empty()) return std::nullopt;
    if (champ.front() == '+') champ.remove_prefix(1);
    float v = 0;
    const auto [fin, erreur] = std::from_chars(champ.data(), champ.data() + champ.size(), v);
    if (erreur != std::errc() || fin != champ.data() + champ.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {

constexpr std::size_t kLibelle = 19;  // row labels of the listing
constexpr int kAxesMax = 6;

// A failure of the reading: where and what.
struct Echec {
    std::size_t ligne;  // 0-based
    std::string quoi;
};

class Listing {
public:
    explicit Listing(std::string_view octets) : lignes_(splitLines(octets)) {}

    std::size_t taille() const { return lignes_.size(); }
    const std::string& operator[](std::size_t i) const { return lignes_[i]; }

    // The first line at or after `depuis` that begins with `debut`.
    std::optional<std::size_t> chercher(std::string_view debut, std::size_t depuis = 0) const {
        for (std::size_t i = depuis; i < lignes_.size(); ++i)
            if (std::string_view(lignes_[i]).substr(0, debut.size()) == debut) return i;
        return std::nullopt;
    }

    static bool vide(std::string_view l) { return trimBlanks(l).empty(); }

private:
    std::vector<std::string> lignes_;
};

// The integer after the colon of a counts line.
std::optional<long long> compteApresDeuxPoints(std::string_view l) {
    const std::size_t p = l.find(':');
    if (p == std::string_view::npos) return std::nullopt;
    return parseInteger(l.substr(p + 1));
}

// The counts of the weight control: its three lines, from the one that
// names the rows analysed (compared from column 2, as every line of the
// block begins with a blank).
bool LireEnteteAfc(const Listing& l, DonneesAfc& d) {
    constexpr std::string_view kEntete = "Nombre de lignes analysees";
    for (std::size_t i = 0; i + 2 < l.taille(); ++i) {
        if (columns(l[i], 2, 1 + kEntete.size()) != kEntete) continue;
        const auto a = compteApresDeuxPoints(l[i]);
        const auto n = compteApresDeuxPoints(l[i + 1]);
        const auto k = compteApresDeuxPoints(l[i + 2]);
        if (!a || !n || !k || *a < 0 || *n < 0 || *k < 0) return false;
        d.nbLignesAnalysees = static_cast<int>(*a);
        d.nbFormes = static_cast<int>(*n);
        d.nbColonnes = static_cast<int>(*k);
        d.nbAxes = d.nbColonnes > 7 ? kAxesMax : std::max(d.nbColonnes - 1, 0);
        return true;
    }
    return false;
}

// The data table: every stored row with its label and counts. A row takes
// one line per twelve classes of the table head.
std::optional<Echec> LireFormesAfc(const Listing& l, DonneesAfc& d, std::vector<FormeAfc>& lignes) {
    const auto titre = l.chercher("Sortie du tableau des donnees :");
    if (!titre) return Echec{0, "tableau des données absent"};
    std::size_t i = *titre + 2;
    int colonnes = 0;
    for (; i < l.taille() && !Listing::vide(l[i]); ++i)
        for (char c : l[i]) colonnes += c == '#';
    const std::size_t parLigne = 12;
    const std::size_t suites = colonnes > 0 ? (static_cast<std::size_t>(colonnes) - 1) / parLigne : 0;
    ++i;  // the blank line under the head
    for (; i < l.taille() && !Listing::vide(l[i]); ++i) {
        const std::string& premiere = l[i];
        if (premiere.size() < 25) return Echec{i, "ligne du tableau des données trop courte"};
        FormeAfc f;
        f.ligne = std::string(columns(premiere, 7, 25));
        const char code = premiere[6];
        if (code == '*') {
            f.categorie = -1;
            f.statut = StatutForme::Etoile;
            f.libelle = f.ligne;
        } else {
            f.categorie = categorieDeCode(code, d.nbClasses);
            f.statut = premiere[7] == '9' ? StatutForme::Analyse : StatutForme::Supplementaire;
            f.libelle = std::string(columns(premiere, 10, 25)) + "  ";
        }
        // The counts: five characters each, from column 26 of the first
        // line, from column 1 of the lines that continue the row.
        // Only the counts of the treatment's classes are shown: those of
        // other columns may hold anything.
        std::vector<int> comptes;
        auto lireComptes = [&](std::string_view texte, std::size_t ligne) -> std::optional<Echec> {
            for (std::size_t p = 0; p + 5 <= texte.size() && comptes.size() < static_cast<std::size_t>(colonnes); p += 5) {
                const auto v = lireReel(texte.substr(p, 5));
                if (!v && comptes.size() < static_cast<std::size_t>(std::max(d.nbClasses, 0)))
                    return Echec{ligne, "effectif illisible"};
                comptes.push_back(v ? static_cast<int>(std::lround(*v)) : 0);
            }
            return std::nullopt;
        };
        if (auto e = lireComptes(columnsFrom(premiere, 26), i)) return e;
        for (std::size_t s = 0; s < suites; ++s) {
            if (++i >= l.taille()) return Echec{i, "tableau des données interrompu"};
            if (auto e = lireComptes(l[i], i)) return e;
        }
        comptes.resize(static_cast<std::size_t>(std::max(d.nbClasses, 0)), 0);
        f.effectifs = std::move(comptes);
        lignes.push_back(std::move(f));
    }
    return std::nullopt;
}

// The rows of the eigenvalue table, between its frames.
std::optional<Echec> LireValeursPropresAfc(const Listing& l, DonneesAfc& d, std::size_t& apres) {
    const auto tete = l.chercher(" * Num.*");
    if (!tete) return Echec{0, "table des valeurs propres absente"};
    std::size_t i = *tete + 2;
    std::size_t fin = i;
    while (fin < l.taille() && l[fin].rfind(" *", 0) == 0 && l[fin].rfind(" **", 0) != 0) ++fin;
    // The factors written in the tables: " Les   q premiers facteurs ...".
    const auto les = l.chercher(" Les", fin);
    if (!les) return Echec{fin, "nombre de facteurs absent"};
    const auto q = parseInteger(columns(l[*les], 5, 8));
    if (!q || *q < 1 || *q > kAxesMax) return Echec{*les, "nombre de facteurs illisible"};
    d.nbAxes = static_cast<int>(*q);
    // The axes show the eigenvalues of the factors kept; those of the
    // others are shown nowhere: 0 where they do not read.
    for (int f = 0; i < fin; ++i, ++f) {
        const auto v = lireReel(columns(l[i], 9, 22));
        const auto p = lireReel(columns(l[i], 25, 36));
        if ((!v || !p) && f < d.nbAxes) return Echec{i, "valeur propre illisible"};
        d.valeursPropres.push_back({v.value_or(0.0f), p.value_or(0.0f)});
    }
    apres = *les;
    return std::nullopt;
}

// One table " Tableau des" + titre: its rows (label, nbAxes values), up to
// the blank line that ends it.
struct LigneTable {
    std::string libelle;  // columns 2 to 20
    std::vector<float> valeurs;
    std::size_t ligne;
};

std::optional<Echec> LireTable(const Listing& l, std::string_view titre, int nbAxes, bool valeursUtiles,
                               std::size_t& depuis, std::vector<LigneTable>& rangs) {
    const std::string cherche = " Tableau des" + std::string(titre);
    const auto t = l.chercher(cherche, depuis);
    if (!t) return Echec{depuis, "table absente :" + std::string(titre)};
    // The head names the factors written: as many as the count of factors
    // kept, or the rows hold other values than those read.
    if (*t + 2 >= l.taille()) return Echec{*t, "table interrompue :" + std::string(titre)};
    int facteurs = 0;
    for (std::size_t p = 0; (p = l[*t + 2].find("Fact.", p)) != std::string::npos; p += 5) ++facteurs;
    if (facteurs != nbAxes) return Echec{*t + 2, "en-tête des facteurs illisible :" + std::string(titre)};
    std::size_t i = *t + 4;  // title, empty, factor head, blank
    for (; i < l.taille() && !Listing::vide(l[i]); ++i) {
        LigneTable r;
        r.ligne = i;
        r.libelle = std::string(columns(l[i], 2, 20));
        r.libelle.resize(kLibelle, ' ');
        for (int a = 0; a < nbAxes; ++a) {
            // The whole field of eight characters, sign included.
            const std::size_t debut = 22 + 8 * static_cast<std::size_t>(a);
            const auto v = lireReel(columns(l[i], debut, debut + 7));
            if (!v && valeursUtiles) return Echec{i, "valeur illisible :" + std::string(titre)};
            r.valeurs.push_back(v.value_or(0.0f));
        }
        rangs.push_back(std::move(r));
    }
    depuis = i;
    return std::nullopt;
}

void extremes(const std::vector<FormeAfc>& formes, std::vector<float> FormeAfc::*champ, int nbAxes,
              bool analyseesSeules, std::vector<float>& max, std::vector<float>& min) {
    max.assign(static_cast<std::size_t>(nbAxes), 0.0f);
    min.assign(static_cast<std::size_t>(nbAxes), 0.0f);
    for (const FormeAfc& f : formes) {
        if (analyseesSeules && f.statut != StatutForme::Analyse) continue;
        const std::vector<float>& v = f.*champ;
        for (std::size_t a = 0; a < v.size() && a < max.size(); ++a) {
            max[a] = std::max(max[a], v[a]);
            min[a] = std::min(min[a], v[a]);
        }
    }
}

// The tables are named in the message as in French, not as the listing
// writes their titles (without accents).
std::string texteEchec(const Echec& e) {
    std::string quoi = e.quoi;
    for (const auto& [listing, francais] : {std::pair<std::string_view, std::string_view>{"coordonnees", "coordonnées"},
                                           {"correlations", "corrélations"}})
        if (const std::size_t p = quoi.find(listing); p != std::string::npos) quoi.replace(p, listing.size(), francais);
    return "ligne " + std::to_string(e.ligne + 1) + " : " + quoi;
}

}  // namespace

LectureAfc LireAfcTexte(std::string_view octets, int nbClasses) {
    LectureAfc r;
    DonneesAfc& d = r.donnees;
    d.nbClasses = nbClasses;
    auto endommage = [&r, nbClasses](const char* quoi) {
        r.etat = EtatAfc::Illisible;
        r.erreur = quoi;
        r.donnees = DonneesAfc{};
        r.donnees.nbClasses = nbClasses;
        return r;
    };
    // The stage ends every line, the last one too: a file that stops
    // elsewhere was cut short.
    if (octets.empty()) return endommage("fichier vide");
    if (coupeAvantSaFin(octets)) return endommage("fichier coupé avant sa fin");
    const Listing l(octets);
    if (!LireEnteteAfc(l, d)) return endommage("ligne « Nombre de lignes analysees » absente ou illisible");
    auto echouer = [&r](const Echec& e) {
        r.etat = EtatAfc::Illisible;
        r.erreur = texteEchec(e);
        return r;
    };

    std::vector<FormeAfc> lignes;
    if (auto e = LireFormesAfc(l, d, lignes)) return echouer(*e);
    // A listing that stops after the weight control has no factor: the
    // stage stops there when fewer than three columns are left, and only
    // then.
    if (!l.chercher(" * Num.*")) {
        if (d.nbColonnes >= 3) return endommage("table des valeurs propres absente");
        r.etat = EtatAfc::SansFacteurs;
        d.nbAxes = 0;
        d.listeFormes = std::move(lignes);
        for (std::size_t k = 0; k < d.listeFormes.size(); ++k) d.listeFormes[k].numero = static_cast<int>(k);
        return r;
    }
    std::size_t position = 0;
    if (auto e = LireValeursPropresAfc(l, d, position)) return echouer(*e);
    const int q = d.nbAxes;

    // The columns, then the rows, of each kind of value.
    std::vector<LigneTable> colCoord, lignesCoord, colCorr, lignesCorr, colContr, lignesContr;
    // The maps place the rows (the points) by their values; the values of
    // the columns are kept but shown nowhere, so a figure there that does
    // not read (asterisks of a figure too wide for its field) is read as 0.
    const struct {
        const char* titre;
        std::vector<LigneTable>* rangs;
        bool valeursUtiles;
    } tables[] = {
        {" coordonnees des colonnes", &colCoord, false},
        {" coordonnees des lignes", &lignesCoord, true},
        {" correlations des colonnes (cosinus)", &colCorr, false},
        {" correlations des lignes (cosinus)", &lignesCorr, true},
        {" contributions des colonnes", &colContr, false},
        {" contributions des lignes", &lignesContr, true},
    };
    for (const auto& t : tables)
        if (auto e = LireTable(l, t.titre, q, t.valeursUtiles, position, *t.rangs)) return echouer(*e);
    // Every table of the columns has a row per column, every table of the
    // rows a row per row left by the weight control, in the same order.
    for (const auto& t : tables) {
        const bool colonnes = t.rangs == &colCoord || t.rangs == &colCorr || t.rangs == &colContr;
        const std::vector<LigneTable>& modele = colonnes ? colCoord : lignesCoord;
        const std::size_t attendu = static_cast<std::size_t>(colonnes ? d.nbColonnes : d.nbFormes);
        const std::vector<LigneTable>& rangs = *t.rangs;
        if (rangs.size() != attendu) {
            const std::size_t ligne = rangs.empty() ? position : rangs.back().ligne + 1;
            return echouer({ligne, "nombre de lignes incorrect :" + std::string(t.titre)});
        }
        for (std::size_t k = 0; k < rangs.size(); ++k)
            if (rangs[k].libelle != modele[k].libelle)
                return echouer({rangs[k].ligne, "libellé inattendu :" + std::string(t.titre)});
    }

    // The points are the rows of the data table that the tables show, in
    // order: rows of no weight left by the weight control are not written
    // there. Each table row takes the next data row of its label.
    {
        std::size_t k = 0;
        for (const LigneTable& t : lignesCoord) {
            while (k < lignes.size() && lignes[k].ligne != t.libelle) ++k;
            if (k == lignes.size()) return echouer({t.ligne, "ligne absente du tableau des données"});
            FormeAfc f = std::move(lignes[k]);
            f.numero = static_cast<int>(d.listeFormes.size());
            f.coordonnees = t.valeurs;
            f.correlations.assign(static_cast<std::size_t>(q), 0.0f);
            f.contributions.assign(static_cast<std::size_t>(q), 0.0f);
            d.listeFormes.push_back(std::move(f));
            ++k;
        }
    }
    // Correlations and contributions go to the point of the same label, in
    // order (the stage writes them for the same rows).
    auto attribuer = [&](const std::vector<LigneTable>& rangs, std::vector<float> FormeAfc::*champ) {
        std::size_t k = 0;
        for (const LigneTable& t : rangs) {
            std::size_t j = k;
            while (j < d.listeFormes.size() && d.listeFormes[j].ligne != t.libelle) ++j;
            if (j == d.listeFormes.size()) continue;  // a row without coordinates
            d.listeFormes[j].*champ = t.valeurs;
            k = j + 1;
        }
    };
    attribuer(lignesCorr, &FormeAfc::correlations);
    attribuer(lignesContr, &FormeAfc::contributions);

    for (std::size_t j = 0; j < colCoord.size(); ++j) {
        ClasseAfc c;
        c.libelle = std::string(trimBlanks(colCoord[j].libelle));
        if (c.libelle.size() > 1 && c.libelle[0] == '#')
            c.classe = static_cast<int>(parseInteger(c.libelle.substr(1)).value_or(0));
        c.coordonnees = colCoord[j].valeurs;
        c.correlations = j < colCorr.size() ? colCorr[j].valeurs : std::vector<float>(static_cast<std::size_t>(q));
        c.contributions =
            j < colContr.size() ? colContr[j].valeurs : std::vector<float>(static_cast<std::size_t>(q));
        d.classesAfc.push_back(std::move(c));
    }

    extremes(d.listeFormes, &FormeAfc::coordonnees, q, false, d.maxCoordonnees, d.minCoordonnees);
    extremes(d.listeFormes, &FormeAfc::correlations, q, false, d.maxCorrelations, d.minCorrelations);
    extremes(d.listeFormes, &FormeAfc::contributions, q, true, d.maxContributions, d.minContributions);
    return r;
}

LectureAfc LireAfc(const std::string& fichier, int nbClasses) {
    const std::optional<std::string> octets = readBytes(fichier);
    if (!octets) {
        LectureAfc r;
        r.etat = EtatAfc::Absent;
        r.donnees.nbClasses = nbClasses;
        return r;
    }
    return LireAfcTexte(*octets, nbClasses);
}

void ChargerKhi2Afc(DonneesAfc& donnees, const ClassesProfil& profils) {
    for (FormeAfc& f : donnees.listeFormes) {
        f.khi2 = 0;
        if (f.statut == StatutForme::Etoile) continue;
        const std::string_view cle = std::string_view(f.libelle).substr(0, 16);
        bool trouve = false;
        for (const Cl& c : profils.classes) {
            for (const M& m : c.formes) {
                // M::forme is a blank and the form's first 18 characters.
                if (std::string_view(m.forme).substr(1, 16) != cle) continue;
                f.khi2 = lireReel(m.khi2).value_or(0.0f);
                trouve = true;
                break;
            }
            if (trouve) break;
        }
    }
}

}  // namespace rirazuz
