#include "viewer_testing.h"

#include <QTableWidget>

std::vector<std::string> Visionneuse::colonne(int c) const {
    std::vector<std::string> v;
    auto* grille = findControl<QTableWidget>(liste(), "Grille");
    for (int r = 0; r < grille->rowCount(); ++r) v.push_back(grille->item(r, c)->text().toStdString());
    return v;
}
