// The grid of a dictionary view: a table over the view's list of entries,
// numbered as the views count rows (row 0 is the header row, entries fill
// rows 1 to N), with whole-row selection. The cell texts are made by the
// view's column functions, so that a sort or a mode change only refreshes.
#pragma once

#include "rirazuz/core/dictionaries.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

struct ColonneGrille {
    QString entete;
    int largeur = 100;
    std::function<std::string(const rirazuz::EntreeDictionnaire&)> cellule;  // Windows-1252
};

class ModeleGrille : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void definir(const std::vector<rirazuz::EntreeDictionnaire>* entrees, std::vector<ColonneGrille> colonnes);
    void rafraichir();
    const std::vector<ColonneGrille>& colonnes() const { return colonnes_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const std::vector<rirazuz::EntreeDictionnaire>* entrees_ = nullptr;
    std::vector<ColonneGrille> colonnes_;
};

class GrilleDictionnaire : public QTableView {
    Q_OBJECT

public:
    explicit GrilleDictionnaire(const QString& nom, QWidget* parent = nullptr);

    void definir(const std::vector<rirazuz::EntreeDictionnaire>* entrees, std::vector<ColonneGrille> colonnes);
    // After the list changed (a sort, a new mode of a column).
    void rafraichir();

    // Row count with the header row; the text of a cell (row 0: the header;
    // a row past the end: empty).
    int nombreLignes() const;
    QString cellule(int colonne, int ligne) const;
    int ligneCourante() const;    // 1..N, 0 when none
    int colonneCourante() const;  // 0 when none
    void choisir(int colonne, int ligne);

    // The x of a column's left edge and its width, in the grid.
    int gaucheColonne(int colonne) const;

signals:
    void celluleChoisie(int colonne, int ligne);  // the current cell changed
    void clic(int colonne, int ligne);
    void doubleClic(int colonne, int ligne);
    void entree(int colonne, int ligne);  // the Enter key

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModeleGrille* modele_ = nullptr;
    bool silence_ = false;
};
