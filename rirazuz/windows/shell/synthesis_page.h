// The synthesis page of the main window: the tree of the classes with a pie
// and a list of forms per class, the bar of classified u.c.e., the class
// lines, the pie of the classes and the small factor map of the open
// treatment, drawn into the page's controls; and the same page printed.
//
// The main window gives it its controls once and asks it to fill them at
// each opening; the page keeps what it read (the synthesis fields) until
// the next opening, and printing reads the page's data, never the screen,
// which it leaves as it is.
#pragma once

#include "rirazuz/core/synthesis_data.h"
#include "synthesis_drawing.h"
#include "rirazuz/core/treatment.h"

#include <QObject>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;
class QPrinter;
class QScrollArea;
class QWidget;

class PageSynthese : public QObject {
    Q_OBJECT

public:
    struct Controles {
        QLabel* graph = nullptr;  // the bar of classified u.c.e. (118 x 95)
        QLabel* l[8] = {};        // the first eight class lines
        QListWidget* Listeclasses = nullptr;
        QLabel* VtChart1 = nullptr;  // the pie of the classes
        QLabel* afc = nullptr;       // the small factor map (81 x 76)
        QScrollArea* ScrollBox1 = nullptr;
    };

    PageSynthese(const Controles& controles, QWidget* fenetre);

    // Reads the dendrogram of the open treatment and draws the page: the
    // tree, the forms of each class, the class lines, the bar and the pie.
    void LireDendrogrammeCDH(const TraitementOuvert& t);
    // The dendrogram file read held no row of the tree (empty or damaged).
    bool arbreVide() const;
    // What is wrong with the dendrogram's file; empty when it is whole.
    const std::string& defautArbre() const { return defautArbre_; }
    // Reads the correspondence-analysis listing and draws the small map;
    // a listing that cannot be opened or read is reported.
    void MiniatureAfc(const TraitementOuvert& t);
    // The page printed on `imprimante`, landscape; false when the printer
    // (or its file) cannot be written.
    bool DessinerSynthese(QPrinter& imprimante, const QString& traitement, const QString& entete) const;

    // --- The synthesis fields, for the main window and the tests.
    const std::vector<rirazuz::LigneArbre>& lignesArbre() const { return lignes_; }
    const rirazuz::GeometrieArbre& geometrie() const { return geometrie_; }
    const std::vector<FeuilleDessin>& feuilles() const { return feuilles_; }
    const std::vector<int>& pourcentagesClasses() const { return pourcentages_; }
    const rirazuz::MiniatureDonnees& miniature() const { return miniature_; }
    const ClassesDessin& classes() const { return classes_; }
    int pasArbre() const { return echelle_.B; }
    QString texteClassees() const { return texteClassees_; }
    QLabel* Image1() const { return Image1_; }
    // The classes that the tree does not place, shown beside it.
    const std::vector<int>& classesHorsArbre() const { return manquantes_; }

signals:
    // A double click on the forms of a class; a click on its categories.
    void formesDoubleClic(int classe);
    void clesClic(int classe);

private:
    void effacerControles();
    void remplirClasses(const TraitementOuvert& t);
    void creerGrilles(const TraitementOuvert& t);

    Controles c_;
    QWidget* fenetre_;
    QWidget* feuille_ = nullptr;  // the scroll box's sheet
    QLabel* Image1_ = nullptr;
    QObject* copie_ = nullptr;  // the copy of a class table's selection

    rirazuz::Genre genre_ = rirazuz::Genre::Double;
    std::string dendrogramme_;  // the file, read again for printing
    std::vector<rirazuz::LigneArbre> lignes_;
    std::string defautArbre_;
    rirazuz::EchelleArbre echelle_;
    rirazuz::GeometrieArbre geometrie_;
    std::vector<FeuilleDessin> feuilles_;
    std::vector<int> manquantes_;
    std::vector<int> pourcentages_;
    ClassesDessin classes_;
    QString texteClassees_;
    rirazuz::MiniatureDonnees miniature_;
};
