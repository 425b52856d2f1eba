// Where the summaries write their styled text: the editor's text area
// through a cursor adapter, or a recorder that keeps the text and its
// attributes for the tests. An attribute, once set, holds for every later
// insertion until it is set again; the alignment is that of the paragraph
// in which the caret stands.
#pragma once

#include <string>
#include <vector>

namespace redigel {

enum class Couleur { Noir, Bleu, Rouge, Gris, Vert, EspaceTravail };
enum class Alignement { Gauche, Centre };

class RichSink {
public:
    virtual ~RichSink() = default;
    virtual void vider() = 0;  // clears the whole text
    virtual void police(const std::string& nom) = 0;
    virtual void taille(double points) = 0;
    virtual void couleur(Couleur c) = 0;
    virtual void gras(bool actif) = 0;
    virtual void souligne(bool actif) = 0;
    virtual void alignement(Alignement a) = 0;
    virtual void inserer(const std::string& utf8) = 0;  // "\n" ends a paragraph
    virtual void debut() = 0;                           // the caret to the start of the text
};

// The character attributes of a piece of text.
struct Style {
    std::string police = "Times New Roman";
    double taille = 10;
    Couleur couleur = Couleur::Noir;
    bool gras = false;
    bool souligne = false;
    bool operator==(const Style&) const = default;
};

// A sink that records what is written: the pieces of text, each with the
// attributes and the alignment in force when it was inserted (consecutive
// insertions of the same attributes make one piece).
class EnregistreurStyles : public RichSink {
public:
    struct Morceau {
        std::string texte;
        Style style;
        Alignement alignement = Alignement::Gauche;
    };

    void vider() override {
        morceaux.clear();
        ++effacements;
    }
    void police(const std::string& nom) override { courant.police = nom; }
    void taille(double points) override { courant.taille = points; }
    void couleur(Couleur c) override { courant.couleur = c; }
    void gras(bool actif) override { courant.gras = actif; }
    void souligne(bool actif) override { courant.souligne = actif; }
    void alignement(Alignement a) override { aligne = a; }
    void inserer(const std::string& utf8) override {
        if (utf8.empty()) return;
        if (!morceaux.empty() && morceaux.back().style == courant && morceaux.back().alignement == aligne)
            morceaux.back().texte += utf8;
        else
            morceaux.push_back({utf8, courant, aligne});
    }
    void debut() override { caretAuDebut = true; }

    // The whole text.
    std::string texte() const {
        std::string t;
        for (const Morceau& m : morceaux) t += m.texte;
        return t;
    }

    std::vector<Morceau> morceaux;
    Style courant;
    Alignement aligne = Alignement::Gauche;
    int effacements = 0;
    bool caretAuDebut = false;
};

}  // namespace redigel
