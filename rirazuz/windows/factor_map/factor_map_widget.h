// One factor map of the correspondence analysis (`TGraphique`): a widget
// that paints the axes, the class envelopes and centres, the symbols of the
// shown points and the leader lines to their labels. The drawing itself is
// a routine on a QPainter, so that the screen, the printer, a picture and
// the tests' recording device get the same primitives.
#pragma once

#include "rirazuz/core/factor_map.h"

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

// Everything one drawing of a map reads.
struct DessinCarte {
    const rirazuz::carte::ModeleCarte* modele = nullptr;
    rirazuz::carte::Carte carte = rirazuz::carte::Coordonnees;
    int largeur = 0;
    int hauteur = 0;
    QColor fond = Qt::black;
    int h = 0;  // factor - 1 of each axis
    int v = 1;
    int decalageX = 0;
    int decalageY = 0;
    double echelle = 1;
    const std::vector<rirazuz::carte::EnveloppeClasse>* enveloppes = nullptr;
    // By class number (entry 0: the forms of no class).
    std::vector<bool> montrerCentre, montrerEnveloppe, montrerFormes;

    struct Ligne {
        QPoint de, a;
        QColor couleur;
    };
    // The leader lines from points to their labels.
    std::vector<Ligne> lignes;
};

// The screen picture of a map.
void dessinerCarte(QPainter& p, const DessinCarte& d);

// A symbol of the map (0 asterisk, 1 filled square, 2 filled circle, 3 and
// 4 filled triangles up and down, 5 to 8 the same hollow) around (x, y).
void dessinerSymbole(QPainter& p, int symbole, int x, int y, const QColor& couleur, const QColor& fond);

// The symbol of a legend entry in the 8 x 8 box at (gauche, haut).
void dessinerSymboleLegende(QPainter& p, int symbole, int gauche, int haut, const QColor& couleur);

// The fixed legend entries ("Non classés", "Mots étoilés", "Centre classe")
// at rows r, r + 1, r + 2 of a legend whose row r has its text at (xTexte,
// yTexte(r)) and its box at (xBoite, yBoite(r)); the boxes drawn `echelle`
// times their screen size.
void dessinerEntreesFixes(QPainter& p, int xTexte, int xBoite, const std::function<int(int)>& yTexte,
                          const std::function<int(int)>& yBoite, int premiere, double echelle = 1);

// The marker of a class centre around (x, y): 10 pixels across.
void dessinerCentre(QPainter& p, int x, int y, const QColor& couleur, const QColor& fond);

// While it lives, the painter draws from `origine` at `echelle` times: a
// symbol drawn around (0, 0) comes out there, that many times its size.
class AEchelle {
public:
    AEchelle(QPainter& p, const QPoint& origine, double echelle);
    ~AEchelle();
    AEchelle(const AEchelle&) = delete;
    AEchelle& operator=(const AEchelle&) = delete;

private:
    QPainter& p_;
};

// The printable picture of one map.
struct DessinImpression {
    DessinCarte carte;             // the map as on screen (its size, offsets, scale)
    double pageLargeur = 0;        // the printer's page in its pixels
    double pageHauteur = 0;
    QString titre;                 // drawn only during a print job
    bool impressionEnCours = false;
    std::vector<int> symbolesClasses;  // entry c for class c
    // The shown labels of the map: their text, position and size on screen.
    struct Etiquette {
        int point = 0;
        QString texte;
        QRect rect;
    };
    std::vector<Etiquette> etiquettes;
};
void dessinerImpression(QPainter& p, const DessinImpression& d);

class TGraphique : public QWidget {
    Q_OBJECT

public:
    explicit TGraphique(QWidget* parent = nullptr);

    // What the map draws; the view fills it before each repaint.
    DessinCarte dessin;

    // Brings the drawing up to date before each paint (the leader lines
    // follow the labels as they are dragged).
    std::function<void(DessinCarte&)> preparer;

    // The map's mouse commands go to the view.
    std::function<void(TGraphique*, QMouseEvent*)> appui, relache, deplacement;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A point's label on a map: dragged with the left button, it keeps the
// mouse 5 pixels right of and below its top-left corner; the map then
// redraws its leader line.
class EtiquetteCarte : public QLabel {
    Q_OBJECT

public:
    EtiquetteCarte(const QString& texte, QWidget* carte);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool glisse_ = false;
};
