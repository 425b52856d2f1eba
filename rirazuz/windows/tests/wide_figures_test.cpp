// The views of a large analysis, whose stages write asterisks in fields too
// narrow for their figures where the views do not look: the class trees
// (the last column of the node tables) and the factor map (the values of
// the columns, the quality of a row) are drawn whole, without a box.
#include "viewer_testing.h"

#include <QAction>
#include <QTabBar>
#include <QTest>

#include <fstream>
#include <string>
#include "tests/support/temp_folder.h"

namespace {

class GrandesAnalyses : public Visionneuse {
protected:
    static std::string lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        return tvr::testing::readAll(f);
    }
    static void ecrire(const std::string& chemin, const std::string& octets) {
        std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
    }
};

// The last column of a node line: columns 38 to 49 (F12.5), right after the
// index.
constexpr std::size_t kDerniereColonne = 37;
constexpr std::size_t kLargeur = 12;

TEST_F(GrandesAnalyses, ClassTreesWithAsterisksInTheLastColumnOfTheirNodes) {
    // Files changed here, not by a run: read without the seals.
    sansSceaux();
    init("121", "d");
    const std::string chemin = corpus + "&&_0/D3_CAHa.121";
    std::string t = lire(chemin);
    // The last seven merges of every class: the widest figures of that
    // column (W x the within-inertias, above 999,999.99999 on classes of
    // 1,500 u.c.e.).
    int changees = 0;
    for (std::size_t tete = t.find("NOEUD VARI."); tete != std::string::npos; tete = t.find("NOEUD VARI.", tete + 1)) {
        std::vector<std::size_t> lignes;
        std::size_t p = t.find("\r\n", t.find("\r\n", tete) + 2) + 2;  // past the blank line under the head
        for (std::size_t fin; (fin = t.find("\r\n", p)) != std::string::npos && fin - p >= kDerniereColonne + kLargeur;
             p = fin + 2)
            lignes.push_back(p);
        ASSERT_GE(lignes.size(), 7u);
        for (std::size_t k = lignes.size() - 7; k < lignes.size(); ++k, ++changees)
            t.replace(lignes[k] + kDerniereColonne, kLargeur, std::string(kLargeur, '*'));
    }
    ASSERT_GE(changees, 7 * 7);
    ecrire(chemin, t);
    demarrer();
    ouvrir();
    ASSERT_TRUE(session->ouvert);
    dialogues.effacer();

    findControl<QAction>(fenetre.get(), "CAH1")->trigger();
    QApplication::processEvents();
    auto* v = dynamic_cast<TcahForm1*>(fenetre->vue(rirazuz::Commande::CAH));
    ASSERT_TRUE(v);
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    EXPECT_FALSE(v->listingEndommage());
    ASSERT_EQ(v->onglets()->count(), 7);
    // Every class tab draws its tree, not "Cette classification ne peut pas
    // être lue".
    for (int k = 0; k < 7; ++k) {
        QTest::mouseClick(v->onglets(), Qt::LeftButton, {}, v->onglets()->tabRect(k).center());
        QApplication::processEvents();
        EXPECT_EQ(v->onglets()->currentIndex(), k);
        EXPECT_FALSE(v->messageNonCalculee()) << "class " << k + 1;
        ASSERT_TRUE(v->arbre()) << "class " << k + 1;
        EXPECT_GT(v->arbre()->nombreFeuilles, 2) << "class " << k + 1;
    }
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    saveScreenshot("rirazuz_cah_last_column_wide.png", v);
}

TEST_F(GrandesAnalyses, FactorMapWithAsterisksWhereItDoesNotLook) {
    sansSceaux();
    init("121", "d");
    const std::string chemin = corpus + "&&_0/C3_AFC.121";
    std::string t = lire(chemin);
    // A figure of `libelle`'s row in the table titled `titre`: field `a`
    // (from 1) of eight columns from column 22.
    auto etoiler = [&t](std::string_view titre, std::string_view libelle, int a) {
        const std::size_t table = t.find(titre);
        ASSERT_NE(table, std::string::npos) << titre;
        const std::size_t ligne = t.find(std::string("\n ") + std::string(libelle), table);
        ASSERT_NE(ligne, std::string::npos) << libelle;
        t.replace(ligne + 1 + 21 + 8 * static_cast<std::size_t>(a - 1), 8, "********");
    };
    etoiler(" Tableau des coordonnees des colonnes", "#04", 1);
    etoiler(" Tableau des contributions des colonnes", "#07", 2);
    etoiler(" Tableau des correlations des lignes", "*doc_faq", 7);  // its quality, after the six factors
    ecrire(chemin, t);
    demarrer();
    ouvrir();
    ASSERT_TRUE(session->ouvert);
    dialogues.effacer();

    // F3, as a user opens the map.
    QApplication::setActiveWindow(fenetre.get());
    QTest::keyClick(fenetre.get(), Qt::Key_F3);
    QApplication::processEvents();
    auto* v = dynamic_cast<TAfc*>(fenetre->vue(rirazuz::Commande::AFC));
    ASSERT_TRUE(v);
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    EXPECT_TRUE(v->donneesLues());
    bool faq = false;
    for (const auto& p : v->modele().points)
        if (p.libelle.rfind("*doc_faq", 0) == 0) {
            faq = true;
            ASSERT_EQ(p.valeurs[rirazuz::carte::Correlations].size(), 6u);
        }
    EXPECT_TRUE(faq);
    EXPECT_GT(v->modele().points.size(), 400u);
}

}  // namespace
