// The repeated segments view TForm15: the repeated segments of each class,
// of the units of no class and of the whole text, with their absolute
// count (the default) or the count the stage wrote; sorted, printed.
#pragma once

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/core/repeated_segments.h"

#include <QTableWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QPainter;
class QPushButton;
class QTabBar;
class QTableWidget;

class TForm15 : public TVue {
    Q_OBJECT

public:
    TForm15(Session& session, const DemandeVue& demande);

    int nbClassesProfil = 0;
    int sensEffectif = 0;
    int sensSegment = 0;

    QTabBar* onglets() const { return Onglets; }
    QTableWidget* grille() const { return Grille; }
    const std::vector<rirazuz::LigneSegment>& lignes() const { return lignes_; }
    QPushButton* entete(int c) const { return c == 0 ? BitBtn1 : BitBtn2; }
    bool absolu() const;

    void dessinerImpression(QPainter& p, int largeur, int hauteur, const std::function<void()>& nouvellePage);
    bool imprimerPdf(const QString& chemin);

public slots:
    void OngletsClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();
    void Button2Click();
    void Absolu1Click();
    void Segmentsrptsmaximaux1Click();
    void Imprimer1Click();
    // "Enregistrer sous...": the save dialog over the table shown.
    void Enregistrersous1Click();
    void Fermer1Click() { close(); }

protected:
    void FormShow() override;

private:
    void afficher();
    // A sort button: its sense (2 ascending next) turns over, the button
    // shows it, `trier` sorts the lines (true descending).
    void toggleSort(QPushButton* bouton, int& sens, void (*trier)(std::vector<rirazuz::LigneSegment>&, bool));
    void compter(bool absolu);

    QTabBar* Onglets = nullptr;
    QTableWidget* Grille = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QAction* Absolu1 = nullptr;
    QAction* Relatif1 = nullptr;
    std::vector<rirazuz::SegmentRepete> listeSegments;
    std::vector<rirazuz::SegmentRepete> listeSegmentsTexte;
    std::vector<rirazuz::LigneSegment> lignes_;
    int appuisEffectif_ = 0;
    int appuisSegment_ = 0;
    bool remplissage_ = false;
    // The copy of the table, title row first, that the save dialog reads.
    std::unique_ptr<QTableWidget> copieGrille_;
};

void enregistrerVueSegments(Session& session);
