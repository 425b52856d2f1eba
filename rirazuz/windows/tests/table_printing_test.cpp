// The printed tables: every column as wide as its widest text, no frame
// line through a text, on the recorded drawing of each printed table.
#include "recording_painter.h"
#include "rirazuz/windows/class_views/class_view_parts.h"
#include "rirazuz/windows/output/table_printing.h"
#include "widgets/window_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The cases spell out the arithmetic of ajusterColonnes. Each pair in largeurs is a header width,
// then a cell width, and the larger one counts. The expected results keep 20 units between a text
// and the line on either side, and a line that has to move carries the later lines with it by the
// same amount.
TEST(ColonnesImprimees, EachColumnMovesAsLittleAsItsTextsNeed) {
    struct Cas {
        const char* nom;
        std::vector<LargeurColonne> largeurs;
        ColonnesImpression attendu;
    };
    // The class tables' layout: cells against their line.
    const ColonnesImpression base{{400, 900, 1100}, {400, 900, 1110}, {380, 900, 1100, 2500}};
    // In the second case, the middle text starts at 920, 20 past its line at 900. With a width of
    // 300 it ends at 1220, so the next line goes from 1100 to 1240 and the right edge from 2500 to
    // 2640, both 140 further. In the last case, the first column pushes by 420 (400 + 900 + 20 =
    // 1320 instead of 900) and the second by another 140, so the right edge lands at 2500 + 560 =
    // 3060.
    const Cas cas[] = {
        {"short texts keep their places, off the line", {{100, 100}, {50, 50}, {50, 50}},
         {{400, 920, 1120}, {400, 920, 1120}, {380, 900, 1100, 2500}}},
        {"a wide cell pushes the columns after it", {{100, 100}, {50, 300}, {50, 50}},
         {{400, 920, 1260}, {400, 920, 1260}, {380, 900, 1240, 2640}}},
        {"a wide header too", {{600, 100}, {50, 50}, {50, 50}},
         {{400, 1040, 1240}, {400, 1040, 1240}, {380, 1020, 1220, 2620}}},
        {"the last column moves the right edge", {{100, 100}, {50, 50}, {1500, 100}},
         {{400, 920, 1120}, {400, 920, 1120}, {380, 900, 1100, 2640}}},
        {"moves add up", {{900, 100}, {50, 300}, {50, 50}},
         {{400, 1340, 1680}, {400, 1340, 1680}, {380, 1320, 1660, 3060}}},
    };
    for (const Cas& c : cas) {
        const ColonnesImpression r = ajusterColonnes(base, c.largeurs);
        EXPECT_EQ(r.xCellules, c.attendu.xCellules) << c.nom;
        EXPECT_EQ(r.xEntetes, c.attendu.xEntetes) << c.nom;
        EXPECT_EQ(r.xCadre, c.attendu.xCadre) << c.nom;
    }
}

// The widest texts the class tables and dictionaries print: chi-squares of
// five digits with the grid's leading blanks, long categories and forms.
QString celluleLarge(int c, int r) {
    static const std::vector<QStringList> lignes = {
        {u8("Forme réduite"), u8("Khi2"), u8("Occ. cl."), u8("Occ. tot"), u8("Occ. cl.%"), u8("Catégorie")},
        {u8("appartiennent+"), u8("  -1151.35"), u8("   12"), u8(" 2295"), u8("  100.00"),
         u8("Mots commençant par une majuscule")},
        {u8("installation"), u8("    -44.62"), u8("  437"), u8("12437"), u8("    3.51"), u8("Noms communs")},
        {u8("*auteur_debian_documentation"), u8(" 12345.67"), u8("99999"), u8("99999"), u8("   99.99"),
         u8("Verbes")},
    };
    return lignes[static_cast<std::size_t>(r % 4 == 0 && r > 0 ? 1 : r % 4)].value(c);
}

// The texts in one line, to read in a failure.
std::string liste(const std::vector<QString>& textes) {
    QStringList l;
    for (const QString& t : textes) l << t;
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Texts of the rows and header that stand outside the frame's first and
// last vertical lines.
std::vector<QString> textesHorsCadre(const EnregistreurDessin& d) {
    // The extremes start inverted, so that the first vertical line replaces both. A drawing with
    // no vertical line leaves gauche at 1e9, and the texts below the title are then all reported
    // instead of passing unnoticed.
    double gauche = 1e9, droite = -1e9;
    for (const TraceDessin& l : d.de(TraceDessin::Genre::Ligne))
        if (l.ligne.x1() == l.ligne.x2()) {
            gauche = std::min(gauche, l.ligne.x1());
            droite = std::max(droite, l.ligne.x1());
        }
    std::vector<QString> r;
    for (const TraceDessin& t : d.textes()) {
        // The footer stands outside the frame, so the scan ends there. Texts recorded after it are
        // not examined.
        if (t.texte.startsWith(QStringLiteral("Page "))) break;
        const double haut = hautTexte(t, &d).y();
        // The title limit is 280 units on a page 3969 high, scaled to the actual height: about 82
        // pixels on a page of 1169.
        if (haut < 280 * d.height() / 3969.0) continue;  // the title
        const double fin = t.rect.left() + QFontMetrics(t.police, &d).horizontalAdvance(t.texte);
        // Touching a frame line already counts as outside. The page width is tested as well,
        // because a frame that itself runs off the paper would still enclose its texts.
        if (t.rect.left() <= gauche || fin >= droite || fin > d.width()) r.push_back(t.texte);
    }
    return r;
}

TEST(ColonnesImprimees, NoTextCutInAnyPrintedTable) {
    struct Cas {
        const char* nom;
        std::function<void(QPainter&, QSize)> dessiner;
    };
    // The layout is captured by value, since the returned function is stored in the table of cases
    // and runs long after this call has ended.
    const auto tableau = [](MiseEnPageImpression m) {
        return [m](QPainter& p, QSize page) { DessinerTableau(p, page, m, celluleLarge, 12, {}); };
    };
    // The views' own layouts of the keys and the segments.
    const auto vue = [](std::vector<ColonneImprimee> colonnes, std::vector<int> traits) {
        return [colonnes, traits](QPainter& p, QSize page) {
            std::vector<QStringList> lignes;
            for (int r = 1; r < 12; ++r) {
                QStringList l;
                // Column 0 takes the category texts, which include the longest phrase of the
                // samples, whatever its heading says. The other columns take the sample column of
                // their own index. Rows start at 1 because the headings come from colonnes.
                for (int c = 0; c < static_cast<int>(colonnes.size()); ++c) l << celluleLarge(c == 0 ? 5 : c, r);
                lignes.push_back(l);
            }
            imprimerTableau(p, page.width(), page.height(), u8("Titre"), colonnes, traits, lignes, [] {});
        };
    };
    const Cas cas[] = {
        {"complete forms", tableau(miseEnPageFormesCompletes(false))},
        {"reduced forms", tableau(miseEnPageFormesReduites(true))},
        {"presences", tableau(miseEnPagePresences(u8("Présences")))},
        {"absences", tableau(miseEnPageAbsences(u8("Absences")))},
        {"keys", vue({{u8("Catégorie grammaticale"), 400, 400}, {u8("Khi2"), 1820, 1800}, {u8("Effectif"), 2170, 2150}},
                     {380, 1800, 2150, 2500})},
        {"segments", vue({{u8("     Effectif"), 400, 400}, {u8("     Segment répété"), 900, 900}}, {380, 900, 2500})},
    };
    // A4 at the printer's resolutions, and the design units' own page.
    for (const QSize page : {QSize(2880, 3969), QSize(4677, 6714), QSize(827, 1169)})
        for (const Cas& c : cas) {
            EnregistreurDessin d(page);
            {
                // The inner block ends the painter before the recording is read, and before the
                // recorder it paints on is destroyed.
                QPainter p(&d);
                c.dessiner(p, page);
            }
            // The three lists are compared as joined strings, so a failure shows the offending
            // texts themselves and not merely their number.
            EXPECT_EQ(liste(textesCoupes(d)), "") << c.nom << " " << page.width();
            EXPECT_EQ(liste(textesBarres(d)), "") << c.nom << " " << page.width();
            EXPECT_EQ(liste(textesHorsCadre(d)), "") << c.nom << " " << page.width();
        }
}

TEST(ColonnesImprimees, ATableWiderThanThePageGetsASmallerFont) {
    const QSize page(2880, 3969);
    // Draws a small table whose body cells all hold the same text, and returns the pixel size that
    // text was drawn with, or 0 if it was not recorded. The two lists are overwritten on each
    // call, so after both calls they describe the long table.
    const auto taillePolice = [&page](const QString& texte, std::vector<QString>* coupes,
                                      std::vector<QString>* horsCadre) {
        const auto cellule = [&texte](int c, int r) { return r == 0 ? QStringLiteral("T%1").arg(c) : texte; };
        EnregistreurDessin d(page);
        {
            QPainter p(&d);
            DessinerTableau(p, page, miseEnPagePresences(u8("P")), cellule, 3, {});
        }
        *coupes = textesCoupes(d);
        *horsCadre = textesHorsCadre(d);
        const TraceDessin* t = d.texte(texte);
        return t ? t->police.pixelSize() : 0;
    };
    std::vector<QString> coupes, horsCadre;
    const int courte = taillePolice(QStringLiteral("m"), &coupes, &horsCadre);
    const int longue = taillePolice(QString(60, QLatin1Char('m')), &coupes, &horsCadre);
    EXPECT_EQ(liste(coupes), "");
    EXPECT_EQ(liste(horsCadre), "");
    // A text that was not found gives 0, which would satisfy the comparison below, so that result
    // is excluded first.
    EXPECT_GT(longue, 0);
    EXPECT_LT(longue, courte);
}

}  // namespace

// On a full page (70 rows) the footer "Page 1" stands below the frame, whose
// bottom line then runs lowest, and within the page: never beside the last
// row inside the frame.
TEST(ColonnesImprimees, TheFooterStandsBelowTheFrameOfAFullPage) {
    struct Cas {
        const char* nom;
        std::function<void(QPainter&, QSize)> dessiner;
    };
    // Five rows more than a page takes, so that the first page is filled to its last row.
    const int n = kLignesParPage + 5;
    const auto tableau = [n](MiseEnPageImpression m) {
        return [m, n](QPainter& p, QSize page) { DessinerTableau(p, page, m, celluleLarge, n + 1, [] { return true; }); };
    };
    const auto vue = [n](std::vector<ColonneImprimee> colonnes, std::vector<int> traits) {
        return [colonnes, traits, n](QPainter& p, QSize page) {
            std::vector<QStringList> lignes;
            for (int r = 1; r <= n; ++r) lignes.push_back({celluleLarge(2, r), celluleLarge(0, r)});
            imprimerTableau(p, page.width(), page.height(), u8("Titre"), colonnes, traits, lignes, [] {});
        };
    };
    const Cas cas[] = {
        {"complete forms", tableau(miseEnPageFormesCompletes(false))},
        {"presences", tableau(miseEnPagePresences(u8("Présences")))},
        {"keys", vue({{u8("Catégorie grammaticale"), 400, 400}, {u8("Khi2"), 1820, 1800}}, {380, 1800, 2500})},
        {"segments", vue({{u8("     Effectif"), 400, 400}, {u8("     Segment répété"), 900, 900}}, {380, 900, 2500})},
    };
    for (const QSize page : {QSize(2880, 3969), QSize(4677, 6714), QSize(827, 1169)})
        for (const Cas& c : cas) {
            EnregistreurDessin d(page);
            {
                QPainter p(&d);
                c.dessiner(p, page);
            }
            const TraceDessin* pied = d.texte(QStringLiteral("Page 1"));
            // The checks below dereference pied, so a missing footer has to end the test here.
            ASSERT_TRUE(pied) << c.nom;
            double basCadre = 0;
            for (const TraceDessin& t : d.traces) {
                // The addresses are compared, which needs the loop to go by reference over the
                // recorder's own traces. Stopping at the footer leaves out lines drawn later, so
                // the frame has to be recorded before its footer to be measured.
                if (&t == pied) break;
                if (t.genre == TraceDessin::Genre::Ligne) basCadre = std::max({basCadre, t.ligne.y1(), t.ligne.y2()});
            }
            const QFontMetrics m(pied->police, &d);
            EXPECT_GT(hautTexte(*pied, &d).y(), basCadre) << c.nom << " " << page.width();
            // The recorded top of the text serves as its baseline here: adding the descent gives
            // the lowest point of the letters, such as the tail of the "g" in "Page", which must
            // still be on the paper.
            EXPECT_LE(pied->rect.top() + m.descent(), page.height()) << c.nom << " " << page.width();
        }
}
