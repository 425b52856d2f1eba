// The categorical keys view TForm31: for each class, the label, signed
// khi2 and count of every categorical key, read from "C2_CATG." +
// identifier and the key list "Tvr_cle"; sorted by khi2 or count, printed.
#pragma once

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/core/category_keys.h"

#include <QTableWidget>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPushButton;
class QTabBar;
class QTableWidget;

class TForm31 : public TVue {
    Q_OBJECT

public:
    TForm31(Session& session, const DemandeVue& demande);

    int nbClassesProfil = 0;
    int ongletInitial = 0;

    QTabBar* onglets() const { return Onglets; }
    QTableWidget* grille() const { return Grille; }
    const std::vector<rirazuz::LigneCle>& lignes() const { return lignes_; }
    QPushButton* entete(int c) const { return BitBtn[static_cast<std::size_t>(c)]; }

    // Paints the table of the selected tab on pages of that size.
    void dessinerImpression(QPainter& p, int largeur, int hauteur, const std::function<void()>& nouvellePage);
    // Prints to a PDF file (the printer of tests and of a machine without
    // one); false when it cannot be written.
    bool imprimerPdf(const QString& chemin);

public slots:
    void OngletsClick();
    void BitBtn1Click();
    void BitBtn2Click() { trier(1); }
    void BitBtn3Click() { trier(2); }
    void Imprimer1Click();
    // "Enregistrer sous...": the save dialog over the table shown.
    void Enregistrersous1Click();
    void Quitter1Click() { close(); }

protected:
    void FormShow() override;

private:
    void remplir();
    void trier(int colonne);
    void afficher();

    QTabBar* Onglets = nullptr;
    QTableWidget* Grille = nullptr;
    std::array<QPushButton*, 3> BitBtn{};
    std::vector<rirazuz::Cle> cles_;
    std::vector<rirazuz::LigneCle> lignes_;
    std::array<bool, 3> decroissant_{true, true, true};  // the next sort of each button
    bool remplissage_ = false;
    // The copy of the table, title row first, that the save dialog reads.
    std::unique_ptr<QTableWidget> copieGrille_;
};

void enregistrerVueCles(Session& session);
