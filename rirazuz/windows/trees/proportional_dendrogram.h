// The proportional dendrogram of a class ("Dendrogramme proportionnel"):
// one box per node of the class's ascending tree, from the level where it
// forms to the level where it is absorbed, as thick as the weight of its
// forms; the forms on the left axis at the middle of their bands, and the
// box of the whole class on the right. Also its help notice "Information".
#pragma once

#include "rirazuz/core/cah_model.h"

#include <QDialog>
#include <QMainWindow>
#include <QPainter>

#include <functional>

class QPrinter;
class QScrollArea;
class QLabel;

// The chart: boxes in the 0-100 x 0-100 units of the level and band scales,
// drawn into `taille`.
void DessinerDendrogrammeProportionnel(QPainter& p, QSize taille, const rirazuz::DendrogrammeProportionnel& d);
// The fixed scale under the chart: 0 to 100, labelled every 5, on silver.
void DessinerEchelleProportionnelle(QPainter& p, QSize taille);

// The notice TcahInfo "Information": what the proportional dendrogram shows.
class TcahInfo : public QDialog {
    Q_OBJECT
public:
    explicit TcahInfo(QWidget* parent = nullptr);
public slots:
    void Button1Click();
};

class GrapheProportionnel;
class QProgressBar;
class QPainter;

// What the two windows of the proportional chart share: the chart of a
// class tree, its help notice, its save, print and quit commands.
class FenetreProportionnelle : public QMainWindow {
    Q_OBJECT

public:
    const rirazuz::DendrogrammeProportionnel& graphe() const { return graphe_; }
    QWidget* dendro1() const;
    TcahInfo* information() const { return info_; }
    std::function<bool(QPrinter&)> demanderImpression;

public slots:
    void Sauver1Click();
    void Quitter1Click();
    void dendro1ClickSeries();

protected:
    FenetreProportionnelle(rirazuz::ArbreCAH arbre, QWidget* parent);
    // The chart's widget, `largeur` wide; a click on it shows the notice.
    void creerGraphe(int largeur, int hauteurMinimale);
    // Asks for the printer and opens `p` on it; says so when it cannot.
    bool commencerImpression(QPrinter& imprimante, QPainter& p);

    rirazuz::ArbreCAH arbre_;
    rirazuz::DendrogrammeProportionnel graphe_;
    GrapheProportionnel* graphe1_ = nullptr;
    TcahInfo* info_ = nullptr;
};

class Tcahdendroepais : public FenetreProportionnelle {
    Q_OBJECT

public:
    // Builds the chart of the class tree (whose node colours it sets).
    Tcahdendroepais(rirazuz::ArbreCAH arbre, QWidget* parent = nullptr);

    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;

public slots:
    void Imprimer1Click();
};

// The second proportional chart window Tdendroepais: the same chart over
// the tree it is given (none: an empty chart), laid out smaller, with an
// "&Ok" button; its print puts the whole chart on one page.
class Tdendroepais : public FenetreProportionnelle {
    Q_OBJECT

public:
    explicit Tdendroepais(rirazuz::ArbreCAH arbre = {}, QWidget* parent = nullptr);

public slots:
    void Imprimer1Click();
    void Button1Click();
};

// The progress window Tcahbarre "En cours ..." of a chart being built.
class Tcahbarre : public QDialog {
    Q_OBJECT
public:
    explicit Tcahbarre(QWidget* parent = nullptr);
    QProgressBar* barre() const { return ProgressBar1; }

private:
    QProgressBar* ProgressBar1 = nullptr;
};

// The notice Tcahnon_calculee "Erreur": a class without classification.
class Tcahnon_calculee : public QDialog {
    Q_OBJECT
public:
    explicit Tcahnon_calculee(QWidget* parent = nullptr);
public slots:
    void Button1Click();
};
