#include "class_profiles.h"

#include "text_lines.h"

#include "platform/files.h"

namespace rirazuz {

const char* couleurClasse(int k) {
    if (k < 1) k = 1;
    return kCouleursClasses[(k - 1) % 15];
}

std::vector<int> ClassesProfil::classesDecrites() const {
    std::vector<int> r;
    for (std::size_t k = 0; k < classes.size(); ++k)
        if (!classes[k].nombreUce.empty()) r.push_back(static_cast<int>(k) + 1);
    return r;
}

const Cl* ClassesProfil::classe(int numero) const {
    const std::string n = std::to_string(numero);
    for (const Cl& c : classes)
        if (c.numero == n) return &c;
    return nullptr;
}

std::string alignerDroite(const std::string& digits, std::size_t width) {
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

namespace {

// The whole number of a field, as text without blanks; "" when none.
std::string nombreTexte(std::string_view field) {
    field = trimBlanks(field);
    if (!field.empty() && field.back() == '.') field.remove_suffix(1);
    if (!parseInteger(field)) return {};
    return std::string(trimBlanks(field));
}

// A count or a khi2 of a form line: digits with an optional point, within
// blanks ("  13." or " 104.89").
bool nombreLu(std::string_view texte) {
    texte = trimBlanks(texte);
    if (texte.empty()) return false;
    const std::size_t point = texte.find('.');
    const std::string_view entier = texte.substr(0, point);
    const std::string_view decimales = point == std::string_view::npos ? std::string_view() : texte.substr(point + 1);
    const auto chiffres = [](std::string_view t) {
        return t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !entier.empty() && chiffres(entier) && chiffres(decimales);
}

// The count is the highest class number that a u.c.e. holds, so its last
// class holds at least one u.c.e.: kept, it has a block; not kept (too few
// u.c.e.), its u.c.e. are among the classified ones that the blocks do not
// count. A count with no class, or whose last class has neither, is not the
// stage's.
std::string defautDerniereClasse(long long n, const ClassesProfil& profil) {
    if (n < 1) return "aucune classe annoncée";
    if (!profil.classes.back().nombreUce.empty()) return {};
    const auto classees = parseInteger(trimBlanks(profil.texteUceClassees));
    if (!classees) return {};
    long long dansLesBlocs = 0;
    for (const Cl& c : profil.classes) dansLesBlocs += parseInteger(trimBlanks(c.nombreUce)).value_or(0);
    if (dansLesBlocs < *classees) return {};
    return std::to_string(n) + " classes annoncées, la dernière sans bloc ni u.c.e.";
}

}  // namespace

ChargementProfils ChargerProfilsClasses(const std::string& fichierProfils) {
    ChargementProfils r;
    if (!fsx::is_file(fichierProfils)) {
        r.etat = EtatProfils::Absent;
        return r;
    }
    const std::optional<std::string> bytes = readBytes(fichierProfils);
    if (!bytes) {
        r.etat = EtatProfils::Illisible;
        return r;
    }
    if (bytes->empty()) {
        r.etat = EtatProfils::Vide;
        return r;
    }
    const std::vector<std::string> lines = splitLines(*bytes);
    // Line 4: the class count after the label's colon.
    std::optional<long long> n;
    if (lines.size() > 3) {
        const std::size_t colon = lines[3].find(':');
        if (colon != std::string::npos) n = parseInteger(lines[3].substr(colon + 1));
    }
    if (!n || *n < 0 || *n > 999) {
        r.etat = EtatProfils::Illisible;
        return r;
    }
    auto profil = std::make_shared<ClassesProfil>();
    for (int k = 1; k <= *n; ++k) profil->classes.push_back(Cl{std::to_string(k), "", couleurClasse(k), {}});
    // Line 5: the classified u.c.e., the first number of the line.
    if (lines.size() > 4) {
        const std::string& l5 = lines[4];
        const std::size_t d = l5.find_first_of("0123456789");
        if (d != std::string::npos) {
            const std::size_t e = l5.find_first_not_of("0123456789", d);
            profil->texteUceClassees =
                alignerDroite(l5.substr(d, e == std::string::npos ? std::string::npos : e - d));
        }
    }
    // The class blocks: a title " Classe n°" + I3 + " => " + name, then the
    // dash line, the u.c.e. count line, four more lines and the form lines,
    // closed by a line shorter than three characters.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].size() < 2 || lines[i][1] != '-') continue;
        // The class its title names; a block without one belongs to none
        // (counting blocks would give it to the wrong class when a class
        // has no block).
        Cl* c = nullptr;
        if (const auto titre = parseInteger(columns(lines[i - 1], 11, 13));
            titre && lines[i - 1].rfind(" Classe", 0) == 0) {
            if (*titre >= 1 && *titre <= *n)
                c = &profil->classes[static_cast<std::size_t>(*titre - 1)];
            else if (*titre > *n && r.defautNombreClasses.empty())
                r.defautNombreClasses = "classe " + std::to_string(*titre) + " au-delà des " + std::to_string(*n) +
                                        " classes annoncées";
        } else if (lines[i - 1].rfind(" Classe", 0) == 0 && r.defautTitre.empty()) {
            // The stage writes the number in its columns: a title whose
            // number is elsewhere (a file written again in another
            // encoding, where "n°" takes two bytes) is not its line.
            r.defautTitre = "ligne " + std::to_string(i) + " : titre de classe illisible";
        }
        if (i + 1 < lines.size() && c)
            c->nombreUce = alignerDroite(nombreTexte(columns(lines[i + 1], 35, 42)));
        std::size_t f = i + 7;
        for (; f < lines.size() && lines[f].size() >= 3; ++f) {
            if (lines[f].size() >= 2 && lines[f][1] == '-') break;  // the next block: this list ended early
            if (!c) continue;
            const std::string& l = lines[f];
            M m;
            m.effectif = std::string(columns(l, 8, 11));
            m.khi2 = std::string(columns(l, 26, 33));
            if (!nombreLu(m.effectif) || !nombreLu(m.khi2)) ++r.lignesIllisibles;
            const std::string_view marque = columns(l, 35, 35);
            m.marque = marque.empty() ? ' ' : marque[0];
            std::string forme = " " + std::string(columns(l, 42, 59));
            forme.resize(19, ' ');
            m.forme = forme;
            c->formes.push_back(std::move(m));
        }
        // The summary line after the blank that closes the list counts
        // the forms ("Nombre de mots sélectionnés   :        113; ...").
        if (c && f + 1 < lines.size() && lines[f + 1].find("Nombre de mots s") != std::string::npos &&
            r.formesManquantes.empty()) {
            const std::string& l = lines[f + 1];
            const std::size_t colon = l.find(':');
            const std::size_t fin = l.find(';', colon);
            const auto annoncees = colon == std::string::npos
                                       ? std::nullopt
                                       : parseInteger(std::string_view(l).substr(colon + 1, fin - colon - 1));
            if (annoncees && *annoncees != static_cast<long long>(c->formes.size()))
                r.formesManquantes = "classe " + c->numero + " : " + std::to_string(c->formes.size()) +
                                     " formes sur " + std::to_string(*annoncees);
        }
        i = f > i ? f - 1 : i;
    }
    // Every block ends with its summary line ("Nombre de mots ... Chi2
    // moy."): a file cut short ends anywhere else.
    std::size_t dernier = lines.size();
    while (dernier > 0 && trimBlanks(lines[dernier - 1]).empty()) --dernier;
    r.incomplet = (*n > 0 && (dernier == 0 || lines[dernier - 1].find("Chi2 moy.") == std::string::npos)) ||
                  coupeAvantSaFin(*bytes);
    if (r.defautNombreClasses.empty() && !r.incomplet) r.defautNombreClasses = defautDerniereClasse(*n, *profil);
    r.classes = std::move(profil);
    return r;
}

}  // namespace rirazuz
