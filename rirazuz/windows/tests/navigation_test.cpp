// Navigation between the views through their tool bars, on an open
// treatment: each step's view, the history, the state of "Suivante"; a view
// re-created from its own tool bar is never touched after its deletion (the
// sanitizers would say so).
#include "viewer_testing.h"

#include <QAction>

#include <filesystem>

namespace {

using rirazuz::Commande;

class Navigation : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        openTreatment121();
    }
    // The view of that command, shown.
    TVue* montree(Commande c) {
        QApplication::processEvents();  // the views replaced are deleted
        TVue* v = fenetre->vue(c);
        return v && v->isVisible() ? v : nullptr;
    }
    // Clicks a button of the view shown for `c`.
    void cliquer(Commande c, int bouton) {
        TVue* v = montree(c);
        ASSERT_TRUE(v) << "no view " << rirazuz::numeroBouton(c);
        QAction* a = v->barre()->bouton(bouton);
        ASSERT_TRUE(a) << "no button " << bouton;
        ASSERT_TRUE(a->isEnabled()) << "button " << bouton << " disabled";
        a->trigger();
        QApplication::processEvents();
    }
    int visibles() {
        int n = 0;
        for (Commande c : {Commande::CDH, Commande::AFC, Commande::Uce, Commande::Secteurs,
                           Commande::Presences, Commande::CAH, Commande::FormesCompletes,
                           Commande::FormesReduites, Commande::Segments, Commande::Absences, Commande::Cles})
            n += montree(c) != nullptr;
        return n;
    }
    bool suivante(Commande c) { return montree(c)->barre()->bouton(2)->isEnabled(); }
    const rirazuz::HistoriqueVues& h() const { return session->historique; }
};

// The worked example: the tree, the factor map from its tool bar, back and
// forth, back to the synthesis page.
TEST_F(Navigation, TreeAndFactorMap) {
    fenetre->CDH1Click();
    ASSERT_TRUE(montree(Commande::CDH));
    saveScreenshot("rirazuz_view.png", montree(Commande::CDH));
    EXPECT_EQ(h().texte(), "3 4");
    EXPECT_EQ(montree(Commande::CDH)->size(), QSize(800, 636));
    cliquer(Commande::CDH, 5);
    EXPECT_EQ(visibles(), 1);
    ASSERT_TRUE(montree(Commande::AFC));
    // The factor map's view keeps the height it is given and takes the
    // width of its square map plus its left column.
    EXPECT_EQ(montree(Commande::AFC)->height(), 636);
    EXPECT_EQ(h().texte(), "3 4 5");
    EXPECT_FALSE(suivante(Commande::AFC));
    cliquer(Commande::AFC, 1);  // "Précédente"
    ASSERT_TRUE(montree(Commande::CDH));
    EXPECT_EQ(h().texte(), "3 4 5 4");
    EXPECT_EQ(h().indexCourant, 1);
    EXPECT_TRUE(suivante(Commande::CDH));
    cliquer(Commande::CDH, 2);  // "Suivante"
    ASSERT_TRUE(montree(Commande::AFC));
    EXPECT_EQ(h().texte(), "3 4 5 4 5");
    EXPECT_TRUE(suivante(Commande::AFC));  // the factor map's own rule
    cliquer(Commande::AFC, 1);
    cliquer(Commande::CDH, 1);
    EXPECT_EQ(visibles(), 0);
    EXPECT_EQ(h().texte(), "3");
    EXPECT_EQ(h().indexCourant, 0);
}

// A view that records nothing (the categorical keys) after the u.c.e.,
// "Précédente" there, then "Suivante" re-creating the view of the same kind
// from its own tool bar.
TEST_F(Navigation, ViewMadeAgainFromItsOwnToolBar) {
    fenetre->UceCaractristiques1Click();
    fenetre->Clscatgorielles1Click();
    ASSERT_TRUE(montree(Commande::Cles));
    EXPECT_EQ(h().texte(), "3 6");
    EXPECT_EQ(h().indexCourant, 2);
    cliquer(Commande::Cles, 1);
    ASSERT_TRUE(montree(Commande::Uce));
    EXPECT_EQ(h().texte(), "3 6 6");
    TVue* ancienne = montree(Commande::Uce);
    cliquer(Commande::Uce, 2);
    ASSERT_TRUE(montree(Commande::Uce));
    EXPECT_NE(montree(Commande::Uce), ancienne);
    EXPECT_EQ(h().texte(), "3 6 6 6");
    EXPECT_EQ(visibles(), 1);
}

TEST_F(Navigation, SynthesisReportAndMenus) {
    // "Synthèse" of the absences view leaves it open behind the main window.
    fenetre->AbsencesSignificatives1Click();
    cliquer(Commande::Absences, 3);
    EXPECT_TRUE(montree(Commande::Absences));
    EXPECT_EQ(h().indexCourant, 0);
    // A menu item closes every view before it opens its own.
    fenetre->FormesComplte1Click();
    EXPECT_EQ(visibles(), 1);
    EXPECT_TRUE(montree(Commande::FormesCompletes));
    // "Rapport" starts the editor and closes the view, history untouched.
    const std::string avant = h().texte();
    cliquer(Commande::FormesCompletes, 10);
    EXPECT_EQ(visibles(), 0);
    EXPECT_EQ(h().texte(), avant);
    ASSERT_EQ(demarrages.size(), 1u);
    EXPECT_EQ(demarrages[0].arguments[0], "R");
    // A hot spot of the page opens a view beside the open one.
    fenetre->CDH1Click();
    fenetre->l1DblClick(3);
    EXPECT_EQ(visibles(), 2);
    EXPECT_EQ(fenetre->vue(Commande::Uce)->demande().ongletInitial, 2);
    fenetre->Label2Click();  // every class: the tab after the classes and "Non classés"
    EXPECT_EQ(fenetre->vue(Commande::Uce)->demande().ongletInitial, session->traitement->nombreClasses + 1);
}

// A view button follows its command's state: with the ascending trees'
// file missing, no view offers them.
class NavigationSansCah : public Navigation {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        std::filesystem::remove(corpus + "&&_0/D3_CAHa.121");
        openTreatment121();
    }
};

TEST_F(NavigationSansCah, DisabledCommandIsDisabledInTheViews) {
    fenetre->FormesComplte1Click();
    TVue* v = montree(Commande::FormesCompletes);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->barre()->bouton(9)->isEnabled());
    EXPECT_TRUE(v->barre()->bouton(4)->isEnabled());
    EXPECT_FALSE(v->barre()->bouton(11)->isEnabled());  // its own button, pressed
    EXPECT_TRUE(v->barre()->bouton(11)->isChecked());
    // The long tool bar of the reduced forms holds the four views without a
    // main-window button; each follows its files too.
    fenetre->FormesRduites1Click();
    TVue* r = montree(Commande::FormesReduites);
    ASSERT_TRUE(r);
    for (int b : {7, 13, 14, 15}) EXPECT_TRUE(r->barre()->bouton(b)->isEnabled()) << b;
    EXPECT_FALSE(r->barre()->bouton(9)->isEnabled());
}

}  // namespace
