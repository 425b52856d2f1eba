// The small chart windows "Formg3" and "Formg4": one titled pie that fills
// the window, and the menus to save it as a picture, print it, send it to
// the graphic archive, copy it and paste rows into it. They are placed
// inside the charts window, which fills them and gives them the heading of
// their archive entries; they draw nothing themselves.
#pragma once

#include "rirazuz/core/chart_pies.h"

#include <QFrame>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QChart;
class QChartView;
class QLabel;
class QMenuBar;
class QPrinter;
struct TraitementOuvert;

class FenetreGraphique : public QFrame {
    Q_OBJECT

public:
    // The two kinds differ by their archive item's text and name.
    enum class Genre { G3, G4 };
    FenetreGraphique(Genre genre, QWidget* parent);

    // The treatment whose folders the commands use.
    void fixerTraitement(std::shared_ptr<const TraitementOuvert> t) { traitement_ = std::move(t); }
    // The heading of an archive entry (its text block before the picture).
    void fixerEnteteArchive(std::function<QString(const FenetreGraphique&)> f) { enteteArchive_ = std::move(f); }

    // Writes a pie into the chart: its title, the window's caption and the
    // rows.
    void remplir(const rirazuz::SpecPie& pie);
    const rirazuz::SpecPie& pie() const { return pie_; }
    QString legende() const { return windowTitle(); }

    // The picture of the chart as shown.
    QImage image() const;
    // Draws the chart on a printer's page (the same drawing as the screen,
    // scaled to the page). False when the printer cannot be painted on.
    bool imprimer(QPrinter& printer) const;

    QChartView* vue() const { return VtChart1; }
    QString titre() const;

public slots:
    void Enregistrersous1Click();
    void Imprimer1Click();
    void Copier1Click();
    void Coller1Click();
    void Fermer1Click();
    void Envoyerversarchivegraphique1Click();

private:
    void dessiner();
    void erreurFichier(const QString& texte, const QString& fichier);

    Genre genre_;
    rirazuz::SpecPie pie_;
    std::shared_ptr<const TraitementOuvert> traitement_;
    std::function<QString(const FenetreGraphique&)> enteteArchive_;

    QLabel* Legende = nullptr;  // the caption
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Zone = nullptr;  // what is saved, printed and copied
    QLabel* Titre = nullptr;
    QChart* chart_ = nullptr;
    QChartView* VtChart1 = nullptr;
    QLabel* Tranches = nullptr;  // the legend of the slices
};

// "Formg3": the window of the first fixed pie and of the per-class pies.
class TFormg3 : public FenetreGraphique {
    Q_OBJECT
public:
    explicit TFormg3(QWidget* parent) : FenetreGraphique(Genre::G3, parent) {}
};

// "Formg4": the window of the second fixed pie.
class TFormg4 : public FenetreGraphique {
    Q_OBJECT
public:
    explicit TFormg4(QWidget* parent) : FenetreGraphique(Genre::G4, parent) {}
};
