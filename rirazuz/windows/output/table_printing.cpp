/*
 * Lays out the first rows of a table and draws them page by page. ImprimerTableauVue limits the
 * row count, has a printer chosen and runs ImprimerTableau, which opens a painter and calls
 * DessinerTableau. Before drawing, placerColonnes measures the texts, has ajusterColonnes move the
 * columns, and reduces the font while the table is too wide. Texts are measured in device pixels,
 * turned into design units for the layout and scaled back when drawn.
 */
#include "table_printing.h"

#include "widgets/dialog_service.h"
#include "widgets/print_dialog.h"
#include "widgets/window_text.h"
#include "print_dialog.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

MiseEnPageImpression dictionnaire(const QString& titre, std::vector<int> x, std::vector<int> cadre) {
    MiseEnPageImpression m;
    m.titre = titre;
    // Copied here and moved on the next line, so these two lines cannot be swapped.
    m.xCellules = x;
    m.xEntetes = std::move(x);
    m.xCadre = std::move(cadre);
    m.taille = 8;
    return m;
}

MiseEnPageImpression classe(const QString& titre) {
    MiseEnPageImpression m;
    m.titre = titre;
    m.xCellules = {400, 900, 1100, 1300, 1500, 1800};
    m.xEntetes = m.xCellules;
    // Seven lines for six columns: one to the left of each, plus the right edge.
    m.xCadre = {380, 900, 1100, 1300, 1500, 1800, 2500};
    m.taille = 9;
    return m;
}

}  // namespace

// Works from left to right and carries one shift. With lines at 380 and 900 and a cell 600 wide
// starting at 400, the text and its margin end at 1020, so the next line moves from 900 to 1020
// and the shift becomes 120.
ColonnesImpression ajusterColonnes(const ColonnesImpression& colonnes, const std::vector<LargeurColonne>& largeurs) {
    ColonnesImpression r = colonnes;
    int decalage = 0;  // how far the columns from here on have moved
    for (std::size_t c = 0; c < r.xCellules.size() && c + 1 < r.xCadre.size(); ++c) {
        r.xCadre[c] = colonnes.xCadre[c] + decalage;
        const int gauche = r.xCadre[c] + kMargeCadre;
        // The margin can win over the given place: a line and a cell both at 900 put the text at
        // 920.
        r.xCellules[c] = std::max(colonnes.xCellules[c] + decalage, gauche);
        r.xEntetes[c] = std::max(colonnes.xEntetes[c] + decalage, gauche);
        // A column without a measured width counts as empty.
        const LargeurColonne l = c < largeurs.size() ? largeurs[c] : LargeurColonne{};
        const int fin = std::max(r.xCellules[c] + l.cellule, r.xEntetes[c] + l.entete) + kMargeCadre;
        // The shift never shrinks, so a column with room to spare keeps its full width and moves
        // as a whole.
        decalage = std::max(decalage, fin - colonnes.xCadre[c + 1]);
    }
    // The lines after the last column, such as the right edge, take the final shift.
    for (std::size_t c = r.xCellules.size(); c < r.xCadre.size(); ++c) r.xCadre[c] = colonnes.xCadre[c] + decalage;
    return r;
}

ColonnesImpression placerColonnes(QPainter& peintre, QFont& police, double fx, int largeurPage,
                                  const ColonnesImpression& colonnes,
                                  const std::function<QString(int colonne, int ligne)>& cellule, int n) {
    const int nbColonnes = static_cast<int>(colonnes.xCellules.size());
    // Rounded up, so that a text is not taken for narrower than it is.
    const auto unites = [fx](int pixels) { return static_cast<int>(std::ceil(pixels / fx)); };
    ColonnesImpression r = colonnes;
    // A smaller font at each turn that does not fit; the sizes are whole pixels.
    for (int essai = 0; essai < 8; ++essai) {
        std::vector<LargeurColonne> largeurs(static_cast<std::size_t>(nbColonnes));
        QFont gras = police;
        gras.setBold(true);
        // Measured for the painter's device, as text widths at printer resolution differ from
        // those on screen.
        const QFontMetrics enGras(gras, peintre.device());
        const QFontMetrics normal(police, peintre.device());
        for (int c = 0; c < nbColonnes; ++c) {
            LargeurColonne& l = largeurs[static_cast<std::size_t>(c)];
            l.entete = unites(enGras.horizontalAdvance(cellule(c, 0)));
            for (int i = 1; i < n; ++i) l.cellule = std::max(l.cellule, unites(normal.horizontalAdvance(cellule(c, i))));
        }
        // Starts again from the original columns; starting from the last result would add up the
        // shifts made for larger fonts.
        r = ajusterColonnes(colonnes, largeurs);
        const int droite = r.xCadre.back();
        const int pixels = police.pixelSize();
        // At 4 pixels the font is not reduced further, even if the table still passes the page.
        if (droite <= largeurPage - kMargeCadre || pixels <= 4) break;
        // The share of the width available: with a page of 2880 and a right edge at 3480, 2480 /
        // 3100 = 0.8, so 21 pixels become 16. Taking at least one pixel off makes each turn
        // progress.
        const double part = static_cast<double>(largeurPage - kMargeCadre - colonnes.xCadre.front()) /
                            (droite - colonnes.xCadre.front());
        police.setPixelSize(std::max(4, std::min(pixels - 1, static_cast<int>(pixels * part))));
    }
    return r;
}

MiseEnPageImpression miseEnPageFormesCompletes(bool motsOutils) {
    return dictionnaire(motsOutils ? u8("Dictionnaire des formes complètes (mots outils)")
                                   : u8("Dictionnaire des formes complètes (mots pleins)"),
                        {400, 900, 1200, 2000}, {380, 900, 1200, 2000, 2500});
}

MiseEnPageImpression miseEnPageFormesReduites(bool motsOutils) {
    return dictionnaire(motsOutils ? u8("Dictionnaire des formes réduites (mots outils)")
                                   : u8("Dictionnaire des formes réduites (mots pleins)"),
                        {400, 920, 1220}, {380, 900, 1200, 2000});
}

MiseEnPageImpression miseEnPagePresences(const QString& titre) { return classe(titre); }

MiseEnPageImpression miseEnPageAbsences(const QString& titre) {
    MiseEnPageImpression m = classe(titre);
    m.xEntetes[4] = 1510;
    return m;
}

int DessinerTableau(QPainter& peintre, QSize page, const MiseEnPageImpression& mise, const CelluleImpression& cellule,
                    int n, const std::function<bool()>& nouvellePage) {
    if (n < 1) return 0;
    // x follows the page width and y its height, whatever the orientation.
    const float fx = static_cast<float>(page.width()) / 2880.0f;
    const float fy = static_cast<float>(page.height()) / 3969.0f;
    const auto X = [fx](int x) { return static_cast<int>(static_cast<float>(x) * fx); };
    const auto Y = [fy](int y) { return static_cast<int>(static_cast<float>(y) * fy); };
    // The size in points of an A4 page (842 points high), in device pixels.
    const int pixels = std::max(1, static_cast<int>(static_cast<float>(mise.taille) * static_cast<float>(page.height()) / 842.0f));
    QFont police = peintre.font();
    police.setPixelSize(pixels);
    // The call may reduce police, so the font is given to the painter only afterwards.
    const ColonnesImpression colonnes =
        placerColonnes(peintre, police, fx, static_cast<int>(static_cast<float>(page.width()) / fx),
                       {mise.xCellules, mise.xEntetes, mise.xCadre}, cellule, n);
    police.setBold(true);
    peintre.setFont(police);
    peintre.setPen(Qt::red);

    // The layout's y is the top of a text; drawText takes its baseline.
    const auto ecrire = [&peintre](int x, int y, const QString& texte) {
        peintre.drawText(x, y + peintre.fontMetrics().ascent(), texte);
    };
    int pages = 0;
    // r is the first row of the current page and i the next row to draw; row 0 is the header.
    int r = 1;
    int i = 1;
    for (int p = 1;; ++p) {
        ++pages;
        ecrire(X(1000), Y(180), mise.titre);
        // With n = 100, the first page takes 70 rows and the second min(70, 100 - 71) = 29, rows
        // 71 to 99. With n = 1 there are none, and the header is drawn alone.
        const int e = std::min(kLignesParPage, n - r);
        police.setBold(false);
        peintre.setFont(police);
        peintre.setPen(Qt::black);
        police.setBold(true);
        peintre.setFont(police);
        for (std::size_t c = 0; c < colonnes.xEntetes.size(); ++c)
            ecrire(X(colonnes.xEntetes[c]), Y(290), cellule(static_cast<int>(c), 0));
        police.setBold(false);
        peintre.setFont(police);
        for (int k = 1; k <= e; ++k, ++i)
            for (std::size_t c = 0; c < colonnes.xCellules.size(); ++c)
                ecrire(X(colonnes.xCellules[c]), Y(320 + 50 * k), cellule(static_cast<int>(c), i));
        // The frame closes under the last row drawn: 29 rows put its bottom at 1850.
        const int bas = 400 + 50 * e;
        const int droite = colonnes.xCadre.back();
        // 380 is the first frame line of the layouts above, and ajusterColonnes leaves the first
        // line in place.
        for (int y : {270, 350, bas}) peintre.drawLine(X(380), Y(y), X(droite), Y(y));
        for (int x : colonnes.xCadre) peintre.drawLine(X(x), Y(270), X(x), Y(bas));
        ecrire(X(1500), Y(kHautPiedDePage), QStringLiteral("Page %1").arg(p));
        // Tested before a page is started, so a full last page is not followed by an empty one: n
        // = 71 stops after one page.
        if (i >= n) break;
        if (nouvellePage && !nouvellePage()) break;
        r += kLignesParPage;
    }
    return pages;
}

bool ImprimerTableau(QPrinter& imprimante, const MiseEnPageImpression& mise, const CelluleImpression& cellule, int n) {
    QPainter peintre;
    if (!peintre.begin(&imprimante)) return false;
    // The printable area without the margins, in pixels at the printer's resolution.
    const QSize page = imprimante.pageLayout().paintRectPixels(imprimante.resolution()).size();
    DessinerTableau(peintre, page, mise, cellule, n, [&imprimante] { return imprimante.newPage(); });
    return peintre.end();
}

void ImprimerTableauVue(QWidget* parent, const MiseEnPageImpression& mise, const CelluleImpression& cellule, int n,
                        int lignes, const QString& dossier) {
    // Rows past the end of the table would print empty pages.
    n = std::min(n, lignes);
    // Leaves before any dialog opens; n = 1 still prints the header.
    if (n == 0) return;
    QPrinter imprimante(QPrinter::HighResolution);
    if (!choisirImprimante(imprimante, parent, dossier)) return;
    QString raison;
    if (!imprimerEntier(imprimante, [&] { return ImprimerTableau(imprimante, mise, cellule, n); }, &raison))
        signalerImpressionEchouee(parent, imprimante, raison);
}
