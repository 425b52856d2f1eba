// The windows of the descending and ascending trees on the results of real
// analyses: opening, presentations, class boxes, ruler, concordance of a
// branch, zoom, print, save and the graphic archive.
#include "rirazuz/windows/trees/cah_concordance_windows.h"
#include "rirazuz/windows/dictionaries/concordance_progress.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/trees/picture_surface.h"
#include "rirazuz/windows/trees/proportional_dendrogram.h"
#include "viewer_testing.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/archive_document.h"
#include "platform/files.h"

#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QTabBar>
#include <QTextEdit>

#include "rirazuz/windows/dictionaries/concordance_pane.h"

#include <filesystem>
#include <fstream>
#include "tests/support/temp_folder.h"

namespace {

using rirazuz::Commande;

class Arbres : public Visionneuse {
protected:
    void ouvrirTraitement(const std::string& identifiant, const std::string& code) {
        init(identifiant, code);
        demarrer();
        ouvrir();
    }
    template <typename V>
    V* vue(Commande c) {
        QApplication::processEvents();
        return dynamic_cast<V*>(fenetre->vue(c));
    }
    TForm17* cdh() {
        fenetre->CDH1Click();
        return vue<TForm17>(Commande::CDH);
    }
    TcahForm1* cah() {
        fenetre->CAH1Click();
        return vue<TcahForm1>(Commande::CAH);
    }
    static std::string lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        return tvr::testing::readAll(f);
    }
};

TEST_F(Arbres, DescendingTreeOfADoubleClassification) {
    ouvrirTraitement("121", "d");
    TForm17* f = cdh();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle().toStdString(),
              "Dendrogramme - C.D.H - Traitement 121 - classifications descendantes 1 et 2");
    EXPECT_EQ(f->classifications(), 3);
    EXPECT_FALSE(f->vertical());
    const auto& d = f->dispositionHorizontale();
    ASSERT_EQ(d.arbres.size(), 2u);
    EXPECT_EQ(d.arbres[0].rangees.size(), 13u);
    EXPECT_EQ(d.hauteurImage, 40 * 13 + 230);
    EXPECT_EQ(d.hautImage, 40);
    ASSERT_TRUE(d.arbres[0].racine);
    EXPECT_EQ(f->image()->size(), QSize(730, 750));
    ASSERT_TRUE(f->chaineClasses());
    EXPECT_EQ(f->chaineClasses()->classes.size(), 7u);
    EXPECT_TRUE(dialogues.messages().isEmpty());
    saveScreenshot("rirazuz_cdh_horizontal.png", f);

    // The vertical presentation: a second click on the item (its caption
    // reads "&Vertical" after the first).
    f->Vertical1Click();
    EXPECT_FALSE(f->vertical());
    f->Vertical1Click();
    ASSERT_TRUE(f->vertical());
    EXPECT_EQ(f->classifications(), 1);
    const auto& v = f->dispositionVerticale();
    ASSERT_EQ(v.arbres.size(), 1u);
    EXPECT_EQ(v.arbres[0].classes.size(), 7u);
    QTextEdit* b1 = f->boite(1, 1);
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->width(), 200);
    const auto& formes = f->formesAffichees(1);
    ASSERT_FALSE(formes.empty());
    for (std::size_t i = 1; i < formes.size(); ++i) EXPECT_GE(formes[i - 1].khi2, formes[i].khi2);
    EXPECT_EQ(b1->toPlainText().count(QLatin1Char('\n')), static_cast<int>(formes.size()));
    EXPECT_EQ(f->cercles().size(), 7u);
    saveScreenshot("rirazuz_cdh_vertical.png", f);

    // The pie in place of the root's bar, and back.
    auto* pie = findControl<QWidget>(f, "Image1");
    auto* bout = findControl<QWidget>(f, "bout");
    f->boutClick();
    EXPECT_EQ(pie->pos(), QPoint(bout->x(), 0));
    f->Image1MouseDown();
    EXPECT_EQ(pie->pos(), QPoint(25, 0));

    // Three clicks on a class circle: 100, 170, 200 wide, back in place.
    auto* l1 = findControl<QWidget>(f, "L11");
    const int gauche = b1->x();
    f->Button1Click(l1);
    EXPECT_EQ(b1->width(), 100);
    EXPECT_EQ(b1->x(), gauche + 50);
    f->Button1Click(l1);
    EXPECT_EQ(b1->width(), 170);
    f->Button1Click(l1);
    EXPECT_EQ(b1->width(), 200);
    EXPECT_EQ(b1->x(), gauche);
    EXPECT_EQ(findControl<QWidget>(f, "Pf11")->x(), gauche);

    // Header sort by forms, then a khi2 filter through its dialog.
    f->Croissant1Click(findControl<QWidget>(f, "Pf11"));
    const auto& triees = f->formesAffichees(1);
    for (std::size_t i = 1; i < triees.size(); ++i) EXPECT_LE(triees[i - 1].forme, triees[i].forme);
    f->choisirBoite(b1);
    DialogueFiltre* dk = f->dialogueFiltre(rirazuz::Filtre::Khi2);
    dk->choisirItem(0);
    // What is typed is used: "5" is not completed to "50" from the list;
    // Enter confirms.
    dk->show();
    QApplication::setActiveWindow(dk);
    QLineEdit* saisie = dk->nombre()->lineEdit();
    QTest::mouseClick(saisie, Qt::LeftButton);
    ASSERT_TRUE(dk->nombre()->hasFocus());
    QTest::keyClick(saisie, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(saisie, QStringLiteral("5"));
    EXPECT_EQ(dk->nombre()->currentText(), QStringLiteral("5"));
    QTest::keyClick(saisie, Qt::Key_Return);
    EXPECT_FALSE(dk->isVisible());
    EXPECT_EQ(dk->nombre()->currentText(), QStringLiteral("  5"));
    EXPECT_EQ(f->formesAffichees(1).size(), 5u);
    dk->nombre()->setEditText(QStringLiteral("3"));
    dk->Button1Click();
    EXPECT_EQ(dk->nombre()->currentText(), QStringLiteral("  3"));
    EXPECT_EQ(f->formesAffichees(1).size(), 3u);
    EXPECT_EQ(b1->height(), f->hauteurBoites());
    dk->choisirItem(1);
    dk->seuil()->setEditText(QStringLiteral("2.718"));
    dk->Button1Click();
    EXPECT_EQ(dialogues.messages(), QStringList{QStringLiteral("La saisie est inccorrecte !")});
    EXPECT_EQ(f->formesAffichees(1).size(), 3u);

    // Both classifications side by side: boxes 100 wide, labels disabled.
    f->Numro1et21Click();
    EXPECT_EQ(f->dispositionVerticale().arbres.size(), 2u);
    ASSERT_TRUE(f->boite(2, 4));
    EXPECT_EQ(f->boite(1, 1)->width(), 100);
    EXPECT_FALSE(findControl<QWidget>(f, "L11")->isEnabled());
    EXPECT_EQ(findControl<QWidget>(f, "Pf23")->width(), 98);
    EXPECT_EQ(f->cercles().size(), 14u);
    saveScreenshot("rirazuz_cdh_vertical_deux.png", f);

    // Back to the horizontal presentation: the vertical controls go.
    f->Vertical1Click();
    QApplication::processEvents();
    EXPECT_FALSE(f->vertical());
    EXPECT_EQ(f->boite(1, 1), nullptr);
}

TEST_F(Arbres, DescendingTreeOfASimpleClassification) {
    ouvrirTraitement("111", "s");
    TForm17* f = cdh();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle().toStdString(), "Dendrogramme - C.D.H - Traitement 111 - 1ère classification descendante");
    const auto& d = f->dispositionHorizontale();
    ASSERT_EQ(d.arbres.size(), 1u);
    EXPECT_EQ(d.hauteurImage, (40 * 7 + 230) / 2);
    EXPECT_EQ(d.hautImage, (554 - 255) / 2);
    // A second classification does not exist here: the first is drawn.
    f->Numro21Click();
    EXPECT_EQ(f->classifications(), 1);
    ASSERT_EQ(f->dispositionVerticale().arbres.size(), 1u);
    EXPECT_EQ(f->dispositionVerticale().arbres[0].classes.size(), 4u);
    saveScreenshot("rirazuz_cdh_simple_vertical.png", f);
}

TEST_F(Arbres, CrossSortAndMissingDendrogram) {
    // The dendrogram of a cross-sort has no descending tree: titles and
    // axis only.
    ouvrirTraitement("*doc_", "v");
    TForm17* f = cdh();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->dispositionHorizontale().arbres.size(), 1u);
    EXPECT_TRUE(f->dispositionHorizontale().arbres[0].rangees.empty());
    EXPECT_TRUE(dialogues.messages().isEmpty());
    TcahForm1* c = cah();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->arbre());
    // A missing dendrogram is reported, and the window shows its axis.
    std::filesystem::remove(corpus + "&&_0/C_Dendro.$doc_");
    f = cdh();
    ASSERT_TRUE(f);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].contains(QStringLiteral("C_Dendro.$doc_")));
}

TEST_F(Arbres, DescendingTreeSavePrintAndArchive) {
    ouvrirTraitement("121", "d");
    TForm17* f = cdh();
    ASSERT_TRUE(f);
    const std::string bmp = tmp.path("arbre.bmp");
    dialogues.choisirFichier(QString::fromStdString(bmp));
    f->Enregistrersous1Click();
    EXPECT_EQ(lire(bmp).substr(0, 2), "BM");
    // The archive: two uses give two entries, each with its heading.
    const std::string archive = corpus + "Archive/Archive graphique.doc";
    f->Exporterverslarchivegraphique1Click();
    f->Exporterverslarchivegraphique1Click();
    archive::Document doc(archive);
    ASSERT_TRUE(doc.open());
    int titres = 0;
    int classes = 0;
    for (const auto& par : doc.paragraphs()) {
        std::string texte;
        for (const auto& run : par.runs) texte += run.text;
        titres += texte == f->windowTitle().toStdString();
        classes += texte == "Classe 7";
    }
    EXPECT_EQ(titres, 2);
    EXPECT_EQ(classes, 2);
    EXPECT_TRUE(dialogues.messages().isEmpty());
    // A write that fails is reported, and the archive keeps its entries.
    fsx::testing::fail_nth_replace(1);
    f->Exporterverslarchivegraphique1Click();
    fsx::testing::fail_nth_replace(0);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].startsWith(QString::fromUtf8("Impossible d'écrire l'archive graphique")));
    // The print of the horizontal presentation, to a PDF; the window closes.
    const std::string pdf = tmp.path("cdh.pdf");
    f->demanderImpression = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    f->Imprimer1Click();
    EXPECT_EQ(lire(pdf).substr(0, 5), "%PDF-");
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Arbres, AscendingTreesOpenOnTheirTab) {
    ouvrirTraitement("121", "d");
    TcahForm1* f = cah();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle().toStdString(), "Dendrogramme - C.A.H - Traitement 121");
    EXPECT_EQ(f->onglets()->count(), 7);
    EXPECT_EQ(f->onglets()->currentIndex(), 0);
    EXPECT_EQ(f->classeCourante(), 1);
    ASSERT_TRUE(f->arbre());
    EXPECT_EQ(f->arbre()->classe, 1);
    EXPECT_EQ(f->dendro2()->width(), 780);
    EXPECT_EQ(f->dendro2()->height(), 27 * (25 + 4));
    EXPECT_EQ(f->xRegle(), 780 - 120);
    EXPECT_EQ(f->maxFeuilles(), f->listing()->maxFeuilles(7));
    EXPECT_EQ(lire(prog + "/dendro.txt"), corpus + "&&_0/D3_CAHa.121\r\n");
    saveScreenshot("rirazuz_cah.png", f);

    // Another tab: class 3, its colour, its tree.
    f->onglets()->setCurrentIndex(2);
    EXPECT_EQ(f->classeCourante(), 3);
    EXPECT_EQ(f->arbre()->classe, 3);
    EXPECT_FALSE(f->messageNonCalculee());

    // The wheel over the tree, where the scroll box would take it: 20 first,
    // stops at 5, back up to 25; the tree does not scroll.
    auto* defilement = findControl<QScrollArea>(f, "Defilement");
    const int haut = defilement->verticalScrollBar()->value();
    const auto tourner = [defilement](int pas) {
        QWidget* vue = defilement->viewport();
        const QPointF p(vue->width() / 2.0, vue->height() / 2.0);
        QWheelEvent e(p, vue->mapToGlobal(p), QPoint(), QPoint(0, 120 * pas), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &e);
    };
    tourner(-1);
    EXPECT_EQ(f->echelle().g, 20);
    for (int i = 0; i < 5; ++i) tourner(-1);
    EXPECT_EQ(f->echelle().g, 5);
    EXPECT_EQ(f->echelle().taillePolice, 5);
    EXPECT_EQ(defilement->verticalScrollBar()->value(), haut);
    for (int i = 0; i < 6; ++i) tourner(1);
    EXPECT_EQ(f->echelle().g, 25);
    // The zoom buttons.
    f->BitBtn1Click();
    EXPECT_EQ(f->dendro2()->width(), 563);
    f->BitBtn5Click();
    EXPECT_EQ(f->dendro2()->width(), 726);
    EXPECT_EQ(f->echelle().taillePolice, 8);
    f->Taillerelle1Click();
    EXPECT_EQ(f->dendro2()->width(), 780);
    // The hidden class buttons stay within the classes.
    for (int i = 0; i < 10; ++i) f->Button2Click();
    EXPECT_EQ(f->classeCourante(), 7);
    for (int i = 0; i < 10; ++i) f->Button1Click();
    EXPECT_EQ(f->classeCourante(), 1);
}

// The groups that the ruler cuts keep their colours when the tree is drawn
// again (a wheel turn, another tab and back).
TEST_F(Arbres, AscendingTreeColoursStayAtRedraw) {
    ouvrirTraitement("121", "d");
    TcahForm1* f = cah();
    ASSERT_TRUE(f);
    // The ruler through the middle of the tree, by a left click.
    const auto& pos = f->disposition().positions;
    const rirazuz::ArbreCAH& a = *f->arbre();
    const int racine = static_cast<int>(a.noeuds.size()) - 1;
    const int enfant = a.noeuds[static_cast<std::size_t>(racine)].aine - 1;
    const auto& e = f->echelle();
    const int X = static_cast<int>(
        (rirazuz::kOrigineArbre +
         (pos[static_cast<std::size_t>(enfant)].hauteur + pos[static_cast<std::size_t>(enfant)].hauteurParent) / 2) *
        e.p);
    f->appuiArbre(Qt::LeftButton, X, static_cast<int>(pos[static_cast<std::size_t>(enfant)].y + e.g));
    const auto couleurs = [f] {
        std::vector<std::uint32_t> c;
        for (const auto& p : f->disposition().positions) c.push_back(p.couleur);
        return c;
    };
    const auto avant = couleurs();
    EXPECT_GT(std::count_if(avant.begin(), avant.end(), [](std::uint32_t c) { return c != 0; }), 0);
    f->DessinerArbreCAH();
    EXPECT_EQ(couleurs(), avant);
    f->onglets()->setCurrentIndex(1);
    f->onglets()->setCurrentIndex(0);
    f->appuiArbre(Qt::LeftButton, X, static_cast<int>(pos[static_cast<std::size_t>(enfant)].y + e.g));
    EXPECT_EQ(couleurs(), avant);
}

TEST_F(Arbres, AscendingTreeFromTheSynthesisClassAndItsConcordance) {
    ouvrirTraitement("121", "d");
    fenetre->z1DblClick(3);
    TcahForm1* f = vue<TcahForm1>(Commande::CAH);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->onglets()->currentIndex(), 2);
    EXPECT_EQ(f->arbre()->classe, 3);
    // A right click on the root's first child lists its leaves; "Ok" with
    // "OU" gives the concordance of the class's units holding one of them.
    const rirazuz::ArbreCAH& a = *f->arbre();
    const auto& pos = f->disposition().positions;
    const int racine = static_cast<int>(a.noeuds.size()) - 1;
    const int enfant = a.noeuds[static_cast<std::size_t>(racine)].aine - 1;
    const auto& e = f->echelle();
    const int X = static_cast<int>((rirazuz::kOrigineArbre + (pos[static_cast<std::size_t>(enfant)].hauteur +
                                                               pos[static_cast<std::size_t>(enfant)].hauteurParent) /
                                                                  2) *
                                   e.p);
    const int Y = static_cast<int>(pos[static_cast<std::size_t>(enfant)].y + e.g);
    QStringList listees;
    f->montrerChoixFormes = [&](TForm35& d) {
        for (int i = 0; i < d.liste()->count(); ++i) listees << d.liste()->item(i)->text();
        d.choisirType(1);
        d.Button2Click();
    };
    f->appuiArbre(Qt::RightButton, X, Y);
    const auto feuilles = rirazuz::ListerFeuillesNoeud(a, enfant);
    ASSERT_EQ(listees.size(), static_cast<int>(feuilles.size()));
    EXPECT_EQ(listees[0].size(), 19);
    EXPECT_EQ(listees[0].trimmed().toStdString(), a.noeuds[static_cast<std::size_t>(feuilles[0])].forme);
    EXPECT_TRUE(f->concordancier()->isVisible());
    // The progress dialog counted every unit of the corpus, and closed.
    EXPECT_FALSE(f->progression()->isVisible());
    EXPECT_EQ(f->progression()->texteTotal().toStdString(), std::string(rirazuz::trimBlanks(f->traitement()->totalUce)));
    EXPECT_NE(f->progression()->texteTrouvees(), QStringLiteral("0"));
    const QString texte = f->concordancier()->texte()->toPlainText();
    EXPECT_TRUE(texte.contains(QStringLiteral("uce n°"))) << texte.left(200).toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Classe 3")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Classe 1 ")));
    saveScreenshot("rirazuz_cah_concordance.png", f->concordancier());
    // The hand within 3 pixels of a branch only.
    f->survolArbre(X, Y + 3);
    EXPECT_EQ(f->cursor().shape(), Qt::PointingHandCursor);
    f->survolArbre(X, Y + 4);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
    // Six pixels below a branch: nothing is hit, the concordance closes.
    f->appuiArbre(Qt::RightButton, X, Y + 6);
    EXPECT_FALSE(f->concordancier()->isVisible());
    // A left click moves the ruler there.
    f->appuiArbre(Qt::LeftButton, X, Y);
    EXPECT_EQ(f->xRegle(), X);
}

TEST_F(Arbres, AscendingTreePrintArchiveAndProportionalDendrogram) {
    ouvrirTraitement("121", "d");
    TcahForm1* f = cah();
    ASSERT_TRUE(f);
    const std::string pdf = tmp.path("cah.pdf");
    f->demanderImpression = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    f->BitBtn5Click();
    f->Imprimer1Click();
    const std::string octets = lire(pdf);
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    EXPECT_FALSE(f->zoomDemande());
    // A cancelled print prints nothing.
    std::filesystem::remove(pdf);
    f->demanderImpression = [](QPrinter&) { return false; };
    f->Imprimer1Click();
    EXPECT_FALSE(std::filesystem::exists(pdf));

    f->Envoyerverslarchivegraphique1Click();
    f->Envoyerverslarchivegraphique1Click();
    archive::Document doc(corpus + "Archive/Archive graphique.doc");
    ASSERT_TRUE(doc.open());
    int titres = 0;
    for (const auto& par : doc.paragraphs()) {
        std::string texte;
        for (const auto& run : par.runs) texte += run.text;
        titres += texte == "Dendrogramme - C.A.H - Traitement 121";
    }
    EXPECT_EQ(titres, 2);

    f->dendro_proportClick();
    Tcahdendroepais* p = f->dernierDendrogramme();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->graphe().boites.size(), f->arbre()->noeuds.size());
    EXPECT_EQ(p->graphe().hauteurGraphe, static_cast<int>(f->arbre()->nombreFeuilles * 295 * 0.125));
    saveScreenshot("rirazuz_cah_proportionnel.png", p);
    p->dendro1ClickSeries();
    EXPECT_TRUE(p->information()->isVisible());
    p->information()->Button1Click();
    p->close();
}

TEST_F(Arbres, AscendingTreeWithoutComputedClass) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    init("121", "d");
    // A listing whose classes all had too few units.
    std::string t = " Nombre de classes analys\xE9" "es             :           0\r\n";
    for (char c : std::string("ABCDEFG")) t += "   \r\n C.A.H. du contexte lexical " + std::string(1, c) + "\r\n  \r\n";
    ASSERT_TRUE(fsx::replace_file(corpus + "&&_0/D3_CAHa.121", t));
    demarrer();
    ouvrir();
    TcahForm1* f = cah();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->messageNonCalculee());
    EXPECT_EQ(f->arbre(), nullptr);
    EXPECT_TRUE(dialogues.messages().isEmpty());
    f->onglets()->setCurrentIndex(4);
    EXPECT_TRUE(f->messageNonCalculee());
    f->appuiArbre(Qt::RightButton, 500, 50);
    f->dendro_proportClick();
    EXPECT_EQ(f->dernierDendrogramme(), nullptr);
    saveScreenshot("rirazuz_cah_non_calculee.png", f);
}

}  // namespace
