// The factor-map view on the real results: its opening from the main
// window, the drawing of a map (recorded and grabbed), the mouse commands
// (zoom, labels, superposed points), the filters and the axis choice, the
// forms list, the tables and the outputs (picture, print, archive, export).
#include "viewer_testing.h"
#include "rirazuz/windows/shell/progress_window.h"

#include "rirazuz/windows/factor_map/factor_map_dialogs.h"
#include "rirazuz/windows/factor_map/factor_map_view.h"
#include "recording_painter.h"
#include "widgets/window_text.h"
#include "widgets/testing/file_dialog_typing.h"
#include "widgets/testing/full_disk.h"

#include "platform/archive_document.h"
#include "platform/cp1252.h"
#include "platform/files.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QTableWidget>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include "tests/support/temp_folder.h"

namespace {

using namespace rirazuz::carte;
using Genre = TraceDessin::Genre;

std::string lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class CarteFactorielle : public Visionneuse {
protected:
    TAfc* ouvrirCarte(const std::string& id = "121", const std::string& code = "d") {
        init(id, code);
        demarrer();
        ouvrir();
        fenetre->AFC1Click();
        QApplication::processEvents();
        TAfc* v = findWindow<TAfc>("Afc");
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->donneesLues());
        return v;
    }

    // A shown point with no other shown point or class centre near it on
    // the map of coordinates.
    static int pointIsole(const TAfc* v, int cote, int marge = 8) {
        const ModeleCarte& m = v->modele();
        const int largeur = v->carte(0)->width();
        for (const PointCarte& p : m.points) {
            if (!p.visible || p.statut != Statut::Analyse) continue;
            if ((cote < 0) != (p.x[0] < largeur / 2) || p.x[0] < 20 || p.x[0] > largeur - 20) continue;
            bool seul = true;
            for (const PointCarte& q : m.points)
                if (&q != &p && q.visible && std::abs(q.x[0] - p.x[0]) <= marge && std::abs(q.y[0] - p.y[0]) <= marge)
                    seul = false;
            for (const PointCarte& c : m.centres)
                if (std::abs(c.x[0] - p.x[0]) <= marge && std::abs(c.y[0] - p.y[0]) <= marge) seul = false;
            if (seul) return p.numero;
        }
        return -1;
    }

    static void clic(QWidget* w, Qt::MouseButton b, QPoint p) {
        QTest::mousePress(w, b, {}, p);
        QTest::mouseRelease(w, b, {}, p);
        QApplication::processEvents();
    }
    static void glisser(QWidget* w, Qt::MouseButton b, QPoint de, QPoint a) {
        QTest::mousePress(w, b, {}, de);
        QTest::mouseMove(w, a);
        QTest::mouseRelease(w, b, {}, a);
        QApplication::processEvents();
    }
};

// ------------------------------------------------------------------ outputs

// No output of the map replaces a file of the program folder or of its
// dictionary set: "Enregistrer sous...", "Imprimer" (into a PDF file, no
// printer) and "Exporter les tableaux", each onto each such file, are
// refused with the reason while the dialog stays open; the next name is
// written and the program's files keep their bytes.
TEST_F(CarteFactorielle, NoOutputReplacesAFileOfTheProgramFolder) {
    TAfc* v = ouvrirCarte();
    ASSERT_TRUE(v);
    const std::vector<std::string> fichiers = {"Tvr_Debut", "enqa.pl", "TVR_t_enqa.pl", "Analyses.txt",
                                               "Tvr_np",    "Init.txt", "Tvr/Tvr_fo",   "Tvr/Tvr_type"};
    std::filesystem::create_directories(prog + "/Tvr");
    for (const std::string& f : fichiers)
        if (!std::filesystem::exists(prog + "/" + f)) std::ofstream(prog + "/" + f, std::ios::binary) << "programme";
    std::map<std::string, std::string> avant;
    for (const std::string& f : fichiers) avant[f] = lire(prog + "/" + f);
    QMenu* fichier = nullptr;
    for (QMenu* m : v->menuBar()->findChildren<QMenu*>())
        if (m->title() == u8("&Fichier")) fichier = m;
    ASSERT_TRUE(fichier);
    int refus = 0;
    for (const char* commande : {"Enregistrer &sous...", "&Imprimer", "E&xporter les tableaux"}) {
        SCOPED_TRACE(commande);
        QAction* action = nullptr;
        for (QAction* a : fichier->actions())
            if (a->text() == u8(commande)) action = a;
        ASSERT_TRUE(action);
        dialogues.effacer();
        for (const std::string& f : fichiers) dialogues.choisirFichier(QString::fromStdString(prog + "/" + f));
        const std::string autre = tmp.path(std::string("autre") + std::to_string(refus) + ".out");
        dialogues.choisirFichier(QString::fromStdString(autre));
        action->trigger();
        QApplication::processEvents();
        const QStringList messages = dialogues.messages();
        ASSERT_EQ(messages.size(), static_cast<int>(fichiers.size())) << messages.join('|').toStdString();
        // A name typed without extension is judged with the one the dialog
        // adds: a file not there yet, refused for its name.
        for (const QString& m : messages) {
            EXPECT_TRUE(m.contains(u8("ne peut pas être remplacé : c'est un fichier du dossier des programmes")) ||
                        m.contains(u8("ne peut pas être écrit dans ce dossier : c'est un nom de fichier du dossier "
                                      "des programmes")))
                << m.toStdString();
            ++refus;
        }
        EXPECT_TRUE(std::filesystem::exists(autre));
    }
    EXPECT_EQ(refus, 24);
    for (const std::string& f : fichiers) EXPECT_EQ(lire(prog + "/" + f), avant[f]) << f;
}

// ------------------------------------------------------------------ opening

TEST_F(CarteFactorielle, OpensOnTheRealListings) {
    struct Case {
        const char* id;
        const char* code;
        int classes;
        int axes;
    };
    for (const Case c : {Case{"121", "d", 7, 6}, Case{"111", "s", 4, 3}}) {
        SCOPED_TRACE(c.id);
        TAfc* v = ouvrirCarte(c.id, c.code);
        EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
        const ModeleCarte& m = v->modele();
        EXPECT_EQ(m.nbClasses, c.classes);
        EXPECT_EQ(m.nbAxes, c.axes);
        EXPECT_EQ(findControl<QTableWidget>(v, "formes")->rowCount(), static_cast<int>(m.points.size()));
        for (int f = 1; f <= 6; ++f) {
            EXPECT_EQ(findControl<QRadioButton>(v, ("a1" + std::to_string(f)).c_str())->isVisible(), f <= c.axes);
            EXPECT_EQ(findControl<QRadioButton>(v, ("a2" + std::to_string(f)).c_str())->isVisible(), f <= c.axes);
        }
        EXPECT_EQ(findControl<QTableWidget>(v, "Gin")->columnCount(), c.axes);
        // A square map flush with the right edge; the left column beside it.
        TGraphique* carte = v->carte(0);
        EXPECT_TRUE(carte->isVisible());
        EXPECT_FALSE(v->carte(1)->isVisible());
        EXPECT_EQ(carte->width(), carte->height());
        EXPECT_EQ(carte->y(), 20);
        EXPECT_EQ(carte->geometry().right() + 1, findControl<QWidget>(v, "Onglets")->width());
        EXPECT_EQ(v->width(), carte->width() + 230);
        // Supplementary forms are hidden at the opening; the others shown.
        for (const PointCarte& p : m.points) EXPECT_EQ(p.visible, p.statut != Statut::Supplementaire) << p.libelle;
        EXPECT_EQ(findControl<QLineEdit>(v, "Edit5")->text(), QStringLiteral("Axe 1"));
        EXPECT_EQ(findControl<QLineEdit>(v, "Edit6")->text(), QStringLiteral("Axe 2"));
        EXPECT_TRUE(v->windowTitle().startsWith(u8("Analyse factorielle des correspondances - ")));
        v->close();
        fenetre.reset();
        session.reset();
    }
}

// The legend window: a tool window without border buttons, which also
// says that it is a tool bar so that window managers that keep their
// buttons on tool windows (openbox) leave off minimise and maximise.
TEST_F(CarteFactorielle, LegendWindowWithoutMinimiseAndMaximise) {
    TAfc* v = ouvrirCarte();
    auto* legende = findControl<QWidget>(v, "FLeg");
    ASSERT_TRUE(legende);
    EXPECT_TRUE(legende->isVisible());
    EXPECT_TRUE(legende->isWindow());
    EXPECT_EQ(legende->windowType(), Qt::Tool);
    EXPECT_FALSE(legende->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(legende->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar));
    EXPECT_EQ(legende->windowTitle(), u8("     Légende"));
}

// Whether the map window was on screen each time its legend was shown.
class MontreesDeLegende : public QObject {
public:
    std::vector<bool> carteExposee;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("FLeg")) {
            const auto* carte = qobject_cast<QWidget*>(o)->parentWidget();
            carteExposee.push_back(carte && carte->windowHandle() && carte->windowHandle()->isExposed());
        }
        return false;
    }
};

// Opened by F3, the legend window belongs to its map from the start: it
// goes on screen after its map, tied to it, so that the window system
// keeps it above the map (shown before the map was there, the first click
// on the map window put it behind); "Options > Légende" stays ticked while
// it shows.
TEST_F(CarteFactorielle, LegendBelongsToItsMapFromTheStart) {
    init("121", "d");
    demarrer();
    ouvrir();
    MontreesDeLegende montrees;
    qApp->installEventFilter(&montrees);
    findControl<QAction>(fenetre.get(), "AFC1")->trigger();
    QApplication::processEvents();
    qApp->removeEventFilter(&montrees);
    ASSERT_FALSE(montrees.carteExposee.empty());
    for (const bool exposee : montrees.carteExposee) EXPECT_TRUE(exposee);
    TAfc* v = findWindow<TAfc>("Afc");
    ASSERT_TRUE(v && v->isVisible());
    auto* legende = findControl<QWidget>(v, "FLeg");
    QAction* item = findControl<QAction>(v, "Lgende1");
    ASSERT_TRUE(legende->isVisible());
    ASSERT_TRUE(legende->windowHandle() && v->windowHandle());
    EXPECT_EQ(legende->windowHandle()->transientParent(), v->windowHandle());
    clic(v->carte(0), Qt::LeftButton, {5, 5});
    QTest::mouseClick(v->menuBar(), Qt::LeftButton, {}, QPoint(v->menuBar()->width() - 5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(legende->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(legende->windowHandle()->transientParent(), v->windowHandle());
    // The item then hides the legend the user sees.
    item->trigger();
    EXPECT_FALSE(legende->isVisible());
}

// Closed by its close box and shown again by "Options > Légende", each
// time, the legend window is the same tool window at the same place: the
// close box hides it, the window system keeps its window and its type.
TEST_F(CarteFactorielle, LegendClosedByItsBoxComesBackTheSame) {
    TAfc* v = ouvrirCarte();
    QApplication::processEvents();
    auto* legende = findControl<QWidget>(v, "FLeg");
    QAction* item = findControl<QAction>(v, "Lgende1");
    ASSERT_TRUE(legende && item);
    ASSERT_TRUE(legende->isVisible());
    const QPoint place = legende->pos();
    QWindow* fenetreSysteme = legende->windowHandle();
    ASSERT_TRUE(fenetreSysteme);
    const WId natif = legende->winId();
    for (int fois = 1; fois <= 2; ++fois) {
        SCOPED_TRACE(fois);
        // The close box: the window system's close request.
        fenetreSysteme->close();
        QApplication::processEvents();
        EXPECT_FALSE(legende->isVisible());
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(fenetreSysteme->handle());
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(legende->isVisible());
        EXPECT_EQ(legende->windowHandle(), fenetreSysteme);
        EXPECT_EQ(legende->winId(), natif);
        EXPECT_EQ(legende->pos(), place);
        EXPECT_EQ(legende->windowType(), Qt::Tool);
        EXPECT_FALSE(legende->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(legende->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar));
    }
}

// The legend window stands, its frame included, under the panel of the
// axes (its title bar over the row "Inertie %" hid it); the heads of the
// list of forms stand whole in their columns.
TEST_F(CarteFactorielle, LegendUnderTheAxisPanelAndWholeHeads) {
    TAfc* v = ouvrirCarte();
    QApplication::processEvents();
    auto* legende = findControl<QWidget>(v, "FLeg");
    auto* axes = findControl<QWidget>(v, "Panel1");
    ASSERT_TRUE(legende && axes && legende->isVisible());
    const int basAxes = axes->mapToGlobal(QPoint(0, axes->height())).y();
    EXPECT_GE(legende->frameGeometry().top(), basAxes);
    EXPECT_GE(legende->geometry().top(), basAxes);
    auto* liste = findControl<QTableWidget>(v, "formes");
    for (int c = 0; c < 4; ++c) {
        const QTableWidgetItem* tete = liste->horizontalHeaderItem(c);
        ASSERT_TRUE(tete);
        EXPECT_LE(QFontMetrics(tete->font()).horizontalAdvance(tete->text()), liste->columnWidth(c))
            << tete->text().toStdString();
    }
    EXPECT_EQ(liste->horizontalHeaderItem(0)->text(), u8(" Formes réduites"));
}

TEST_F(CarteFactorielle, MissingListing) {
    init("121", "d");
    std::filesystem::remove(corpus + "&&_0/C3_AFC.121");
    demarrer();
    ouvrir();
    // The main window does not offer the view without its listing: open it
    // through its maker as a stale menu would.
    auto v = std::unique_ptr<TVue>(session->fabriques[rirazuz::Commande::AFC](*session, {rirazuz::Commande::AFC}));
    v->show();
    QApplication::processEvents();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0], u8("Erreur à l'ouverture du fichier d'Afc"));
    EXPECT_EQ(dialogues.appels[0].titre, u8("Erreur fichier"));
    EXPECT_EQ(findControl<QTableWidget>(v.get(), "formes")->rowCount(), 0);
    EXPECT_FALSE(findControl<QRadioButton>(v.get(), "a11")->isVisible());
}

// ------------------------------------------------------------------ drawing

TEST_F(CarteFactorielle, DrawingOfTheMapOfCoordinates) {
    TAfc* v = ouvrirCarte();
    const ModeleCarte& m = v->modele();
    const DessinCarte d = v->dessinCarte(0);
    const int W = d.largeur, H = d.hauteur;
    EnregistreurDessin dev(QSize(W, H));
    {
        QPainter p(&dev);
        dessinerCarte(p, d);
    }
    // Axes in white on the black background.
    bool axeH = false, axeV = false;
    for (const TraceDessin& t : dev.de(Genre::Ligne)) {
        if (t.ligne == QLineF(40, H / 2, W - 40, H / 2) && t.stylo == QColor(Qt::white)) axeH = true;
        if (t.ligne == QLineF(W / 2, H - 30, W / 2, 30) && t.stylo == QColor(Qt::white)) axeV = true;
    }
    EXPECT_TRUE(axeH);
    EXPECT_TRUE(axeV);
    ASSERT_NE(dev.texte(QStringLiteral("26 %")), nullptr);  // factor 1: 25.64 % of the inertia

    // Every shown point of class 1 is a filled red square at its pixel.
    std::set<std::pair<int, int>> carres;
    for (const TraceDessin& t : dev.de(Genre::Rectangle))
        if (t.brosse == QColor(255, 0, 0) && t.rect.width() == 6) carres.insert({int(t.rect.x()) + 3, int(t.rect.y()) + 3});
    int classe1 = 0;
    for (const PointCarte& p : m.points)
        if (p.visible && p.categorie == 1) {
            ++classe1;
            EXPECT_TRUE(carres.count({p.x[0], p.y[0]})) << p.libelle;
            EXPECT_EQ(p.x[0], static_cast<int>(W / 2 + p.valeurs[0][0] * v->echelle(0)));
            EXPECT_EQ(p.y[0], static_cast<int>(H / 2 - p.valeurs[0][1] * v->echelle(0)));
        }
    EXPECT_GT(classe1, 10);
    // Starred words: asterisks of four strokes in white.
    const PointCarte* etoile = nullptr;
    for (const PointCarte& p : m.points)
        if (p.statut == Statut::Etoile) etoile = &p;
    ASSERT_NE(etoile, nullptr);
    const QLineF trait(etoile->x[0] - 3, etoile->y[0] - 3, etoile->x[0] + 3, etoile->y[0] + 3);
    EXPECT_TRUE(std::any_of(dev.traces.begin(), dev.traces.end(), [&](const TraceDessin& t) {
        return t.genre == Genre::Ligne && t.ligne == trait && t.stylo == QColor(Qt::white);
    }));
    // One envelope (the first 79 of its 80 points) and one centre marker per
    // class, in the class's colour, at the pixels of their values.
    int enveloppes = 0;
    for (const TraceDessin& t : dev.de(Genre::Polygone)) enveloppes += t.points.size() == 79;
    EXPECT_EQ(enveloppes, 7);
    ASSERT_EQ(d.enveloppes->size(), 7u);
    for (const EnveloppeClasse& e : *d.enveloppes) {
        ASSERT_EQ(e.xs.size(), 80u);
        QPolygonF attendu;
        for (int i = 0; i < 79; ++i)
            attendu << QPointF(pixelX(e.xs[i], d.echelle, W, 0), pixelY(e.ys[i], d.echelle, H, 0));
        const QColor couleur = QColor::fromRgb(couleursClasses()[e.classe - 1]);
        EXPECT_TRUE(std::any_of(dev.traces.begin(), dev.traces.end(), [&](const TraceDessin& t) {
            return t.genre == Genre::Polygone && t.points == attendu && t.stylo == couleur;
        })) << "class " << e.classe;
        // The centre of the class is the mean of its points.
        double sx = 0;
        int n = 0;
        for (const PointCarte& p : m.points)
            if (p.categorie == e.classe) {
                sx += p.valeurs[0][0];
                ++n;
            }
        EXPECT_NEAR(e.centreX, sx / n, 1e-4);
    }
    for (const PointCarte& c : m.centres) {
        const QRectF cible(c.x[0] - 5, c.y[0] - 5, 10, 10);
        EXPECT_TRUE(std::any_of(dev.traces.begin(), dev.traces.end(), [&](const TraceDessin& t) {
            return t.genre == Genre::Ellipse && t.rect == cible;
        })) << c.libelle;
    }

    // The grabbed map shows the red square of an isolated point of class 1.
    const QImage image = v->carte(0)->grab().toImage();
    for (const PointCarte& p : m.points) {
        if (!p.visible || p.categorie != 1) continue;
        bool seul = true;
        for (const PointCarte& q : m.points)
            if (&q != &p && q.visible && std::abs(q.x[0] - p.x[0]) < 8 && std::abs(q.y[0] - p.y[0]) < 8) seul = false;
        if (!seul || std::abs(p.x[0] - W / 2) < 6 || std::abs(p.y[0] - H / 2) < 6) continue;
        EXPECT_EQ(image.pixelColor(p.x[0], p.y[0]), QColor(255, 0, 0)) << p.libelle;
        break;
    }
}

TEST_F(CarteFactorielle, ClassPresentationAndSymbols) {
    TAfc* v = ouvrirCarte();
    auto enveloppes = [&] {
        EnregistreurDessin dev(v->carte(0)->size());
        QPainter p(&dev);
        dessinerCarte(p, v->dessinCarte(0));
        p.end();
        int n = 0;
        for (const TraceDessin& t : dev.de(Genre::Polygone)) n += t.points.size() == 79;
        return n;
    };
    TForm32* dlg = v->Form32;
    dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(dlg->height(), 7 * 25 + 125 - 29);
    auto* centre2 = findControl<QCheckBox>(dlg, "C_2");
    auto* enveloppe3 = findControl<QCheckBox>(dlg, "E_3");
    EXPECT_EQ(centre2->text(), u8("Visible"));
    centre2->click();
    enveloppe3->click();
    EXPECT_EQ(centre2->text(), u8("Masqué"));
    EXPECT_EQ(enveloppe3->text(), u8("Masquée"));
    dlg->Button1Click();
    EXPECT_FALSE(v->modele().centres[1].visible);
    EXPECT_FALSE(v->dessinCarte(0).montrerCentre[2]);
    EXPECT_EQ(enveloppes(), 6);
    // Cancelled changes are not kept.
    dlg->show();
    findControl<QCheckBox>(dlg, "F_1")->click();
    dlg->Button2Click();
    dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(findControl<QCheckBox>(dlg, "F_1")->text(), u8("Visibles"));
    EXPECT_EQ(findControl<QCheckBox>(dlg, "C_2")->text(), u8("Masqué"));
    dlg->close();

    // The third symbol for class 1: filled triangles, in the legend too.
    Tchoixsymboles* s = v->choixsymboles;
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->height(), 7 * 33 + 150 - 29);
    s->choisir(1, 3);
    s->Button1Click();
    for (const PointCarte& p : v->modele().points) {
        if (p.categorie == 1) { EXPECT_EQ(p.symbole, 3); }
    }
    EnregistreurDessin dev(v->carte(0)->size());
    {
        QPainter p(&dev);
        dessinerCarte(p, v->dessinCarte(0));
    }
    int triangles = 0;
    for (const TraceDessin& t : dev.de(Genre::Polygone))
        if (t.points.size() == 3 && t.brosse == QColor(255, 0, 0)) ++triangles;
    EXPECT_GT(triangles, 10);
}

TEST_F(CarteFactorielle, WhiteBackground) {
    TAfc* v = ouvrirCarte();
    v->Blanc1Click();
    const DessinCarte d = v->dessinCarte(0);
    EXPECT_EQ(d.fond, QColor(Qt::white));
    EnregistreurDessin dev(QSize(d.largeur, d.hauteur));
    {
        QPainter p(&dev);
        dessinerCarte(p, d);
    }
    const TraceDessin* axe = dev.texte(QStringLiteral("Axe"));
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->stylo, QColor(Qt::black));
    for (const PointCarte& p : v->modele().points)
        if (p.categorie <= 0) { EXPECT_EQ(p.couleur, kNoir); }
    saveScreenshot("afc_fond_blanc.png", v);
    // Choosing the background already chosen changes nothing: a zoom stays.
    glisser(v->carte(0), Qt::RightButton, {100, 100}, {200, 200});
    const int zoomee = v->carte(0)->height();
    v->Blanc1Click();
    EXPECT_EQ(v->carte(0)->height(), zoomee);
    EXPECT_TRUE(findControl<QAction>(v, "Blanc1")->isChecked());
    EXPECT_FALSE(findControl<QAction>(v, "Noir1")->isChecked());
}

// ------------------------------------------------------------------ mouse

TEST_F(CarteFactorielle, ZoomWithTheRightButton) {
    TAfc* v = ouvrirCarte();
    TGraphique* carte = v->carte(0);
    const int H = carte->height();
    glisser(carte, Qt::RightButton, {100, 100}, {200, 160});
    EXPECT_EQ(carte->height(), H * H / 100);
    EXPECT_EQ(carte->width(), carte->height());
    EXPECT_EQ(v->zoom().decalageX, 100 * H / 100);
    EXPECT_EQ(v->zoom().decalageY, 100 * H / 100);
    // The point at the rectangle's top-left corner stays under the mouse.
    EXPECT_FALSE(v->zoom().enCours);
    // A filter's refresh keeps the zoom.
    v->Filtreformes->Button1Click();
    EXPECT_EQ(carte->height(), H * H / 100);
    // A right click without drag returns to the whole map.
    clic(carte, Qt::RightButton, {50, 50});
    EXPECT_EQ(carte->height(), H);
    EXPECT_EQ(v->zoom().decalageX, 0);
    // Too narrow a rectangle does not zoom.
    glisser(carte, Qt::RightButton, {100, 100}, {109, 140});
    EXPECT_EQ(carte->height(), H);
    glisser(carte, Qt::RightButton, {100, 100}, {110, 110});
    EXPECT_EQ(carte->height(), H * H / 10);
}

TEST_F(CarteFactorielle, MouseReadings) {
    TAfc* v = ouvrirCarte();
    TGraphique* carte = v->carte(0);
    auto bouger = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), carte->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(carte, &e);
    };
    bouger(QPoint(carte->width() / 2, carte->height() / 2));
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit1")->text(), QStringLiteral("0.000"));
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit2")->text(), QStringLiteral("0.000"));
    bouger(QPoint(carte->width() / 2, carte->height() / 2 - 100));
    EXPECT_GT(findControl<QLineEdit>(v, "Edit2")->text().toDouble(), 0);
}

TEST_F(CarteFactorielle, LabelsByClicks) {
    TAfc* v = ouvrirCarte();
    TGraphique* carte = v->carte(0);
    for (int cote : {-1, 1}) {
        SCOPED_TRACE(cote);
        const int n = pointIsole(v, cote);
        ASSERT_GE(n, 0);
        const PointCarte& p = v->modele().points[n];
        clic(carte, Qt::LeftButton, {p.x[0] + 2, p.y[0] - 1});
        ASSERT_TRUE(p.etiquetee);
        const auto labels = v->etiquettes(n);
        ASSERT_NE(labels[0], nullptr);
        const QLabel* e = labels[0];
        EXPECT_EQ(e->text(), fromCp1252(p.libelle).trimmed());
        EXPECT_EQ(e->y(), p.y[0] - 1);
        EXPECT_EQ(e->x(), cote < 0 ? 10 : carte->width() - e->width() - 10);
        EXPECT_EQ(findControl<QLineEdit>(v, "Edit3")->text(), fromCp1252(p.libelle));
        // Its leader line goes from the point to the label's centre.
        const DessinCarte d = v->dessinCarte(0);
        ASSERT_EQ(d.lignes.size(), 1u);
        EXPECT_EQ(d.lignes[0].de, QPoint(p.x[0], p.y[0]));
        EXPECT_EQ(d.lignes[0].a, e->geometry().center());
        // Dragging the label keeps the mouse 5 pixels inside its corner; the
        // map's line follows it.
        QLabel* l = labels[0];
        const QPoint debut = l->pos();
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(3, 3));
        QMouseEvent bouge(QEvent::MouseMove, QPointF(40, 8), l->mapToGlobal(QPointF(40, 8)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l, &bouge);
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(40, 8));
        EXPECT_EQ(l->pos(), debut + QPoint(40, 8) - QPoint(5, 5));
        carte->repaint();
        ASSERT_EQ(carte->dessin.lignes.size(), 1u);
        EXPECT_EQ(carte->dessin.lignes[0].a, l->geometry().center());
        // A second click removes the labels and their line.
        clic(carte, Qt::LeftButton, {p.x[0], p.y[0]});
        EXPECT_FALSE(p.etiquetee);
        EXPECT_EQ(v->etiquettes(n)[0], nullptr);
        EXPECT_TRUE(v->dessinCarte(0).lignes.empty());
    }
    // A click on empty space changes nothing.
    clic(carte, Qt::LeftButton, {2, 2});
    for (const PointCarte& p : v->modele().points) EXPECT_FALSE(p.etiquetee);
}

TEST_F(CarteFactorielle, SuperposedPoints) {
    TAfc* v = ouvrirCarte();
    const ModeleCarte& m = v->modele();
    // Two shown points within 3 pixels of one place.
    QPoint ici;
    bool trouve = false;
    for (const PointCarte& p : m.points) {
        if (!p.visible) continue;
        if (pointsTouches(m, Coordonnees, p.x[0], p.y[0]).size() == 2) {
            ici = QPoint(p.x[0], p.y[0]);
            trouve = true;
            break;
        }
    }
    ASSERT_TRUE(trouve);
    const auto touches = pointsTouches(m, Coordonnees, ici.x(), ici.y());
    clic(v->carte(0), Qt::LeftButton, ici);
    TPointsup* d = v->Pointsup;
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), u8("Points superposés"));
    ASSERT_EQ(d->liste->count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d->liste->item(i)->checkState(), Qt::Checked);
        EXPECT_EQ(d->listetag->item(i)->text().toInt(), touches[i]);
    }
    // Ok with both checked shows both labels.
    d->Button1Click();
    EXPECT_TRUE(m.points[touches[0]].etiquetee);
    EXPECT_TRUE(m.points[touches[1]].etiquetee);
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit3")->text(), fromCp1252(m.points[touches[1]].libelle));
    // "Tous" unchecked then Ok hides them.
    clic(v->carte(0), Qt::LeftButton, ici);
    d->Tous->click();
    EXPECT_EQ(d->listetag->item(0)->checkState(), Qt::Unchecked);
    d->Button1Click();
    EXPECT_FALSE(m.points[touches[0]].etiquetee);
    EXPECT_FALSE(m.points[touches[1]].etiquetee);

    // "Visualiser toutes les formes" lists every shown form.
    v->Visualisertouteslesformes1Click();
    int visibles = 0;
    for (const PointCarte& p : m.points) visibles += p.visible;
    EXPECT_EQ(d->liste->count(), visibles);
}

// ------------------------------------------------------------------ filters and axes

TEST_F(CarteFactorielle, Filters) {
    TAfc* v = ouvrirCarte();
    const ModeleCarte& m = v->modele();
    TFiltrekhi2eff* k = v->Filtrekhi2eff;
    for (const char* faux : {"", "1a", " 3"}) {
        dialogues.effacer();
        k->seuil->setText(u8(faux));
        k->Button1Click();
        ASSERT_EQ(dialogues.messages().size(), 1) << faux;
        EXPECT_EQ(dialogues.messages()[0], u8("Erreur de saisie"));
        EXPECT_EQ(k->seuil->text(), QString::number(m.points.size()));
    }
    k->seuil->setText(QStringLiteral("3"));
    k->Button1Click();
    std::map<int, std::vector<const PointCarte*>> parClasse;
    for (const PointCarte& p : m.points)
        if (p.visible) parClasse[p.categorie].push_back(&p);
    for (const auto& [c, pts] : parClasse) {
        EXPECT_LE(pts.size(), 3u) << "class " << c;
        // The shown ones have the highest khi2 of their class.
        for (const PointCarte& q : m.points)
            if (q.categorie == c && !q.visible && q.statut == Statut::Analyse) {
                for (const PointCarte* p : pts) EXPECT_GE(p->khi2, q.khi2);
            }
    }
    // A threshold that is not a number never reaches a refresh.
    k->seuil->setText(QStringLiteral("x"));
    v->RedessinerClick();
    EXPECT_EQ(parClasse.size(), [&] {
        std::set<int> c;
        for (const PointCarte& p : m.points)
            if (p.visible) c.insert(p.categorie);
        return c.size();
    }());

    // Unchecking class 1 hides its forms but not the starred words.
    k->seuil->setText(QString::number(m.points.size()));
    k->Button1Click();
    v->Filtreclasse->Listeclasses->item(1)->setCheckState(Qt::Unchecked);
    v->Filtreclasse->Button1Click();
    bool etoiles = false;
    for (const PointCarte& p : m.points) {
        if (p.categorie == 1) { EXPECT_FALSE(p.visible); }
        etoiles |= p.statut == Statut::Etoile && p.visible;
    }
    EXPECT_TRUE(etoiles);
    // "Annuler" checks every class again; the next refresh shows them.
    v->Filtreclasse->Listeclasses->item(2)->setCheckState(Qt::Unchecked);
    v->Filtreclasse->Button2Click();
    v->RedessinerClick();
    for (const PointCarte& p : m.points)
        if (p.statut == Statut::Analyse) { EXPECT_TRUE(p.visible); }

    // Supplementary forms on, starred words off.
    v->Filtreformes->supplementaires->setChecked(true);
    v->Filtreformes->etoiles->setChecked(false);
    v->Filtreformes->Button1Click();
    for (const PointCarte& p : m.points) EXPECT_EQ(p.visible, p.statut != Statut::Etoile);
}

TEST_F(CarteFactorielle, AxisChoice) {
    TAfc* v = ouvrirCarte();
    const ModeleCarte& m = v->modele();
    const PointCarte& p = m.points[0];
    findControl<QRadioButton>(v, "a21")->click();  // vertical factor 1 while 1 is horizontal
    EXPECT_EQ(v->axes().horizontal, 1);
    EXPECT_EQ(v->axes().vertical, 0);
    EXPECT_TRUE(findControl<QRadioButton>(v, "a12")->isChecked());
    EXPECT_TRUE(findControl<QRadioButton>(v, "a21")->isChecked());
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit5")->text(), QStringLiteral("Axe 2"));
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit6")->text(), QStringLiteral("Axe 1"));
    const int W = v->carte(0)->width();
    EXPECT_EQ(p.x[0], static_cast<int>(W / 2 + p.valeurs[0][1] * v->echelle(0)));
    EXPECT_EQ(p.y[0], static_cast<int>(W / 2 - p.valeurs[0][0] * v->echelle(0)));
    findControl<QRadioButton>(v, "a13")->click();
    EXPECT_EQ(v->axes().horizontal, 2);
    EXPECT_EQ(v->axes().vertical, 0);
    // Inertia and eigenvalues.
    EXPECT_EQ(findControl<QTableWidget>(v, "Gin")->item(0, 0)->text(), QStringLiteral("  26"));
    EXPECT_EQ(findControl<QTableWidget>(v, "Gvp")->item(0, 0)->text(), QStringLiteral("  0.38"));
}

// ------------------------------------------------------------------ forms list

TEST_F(CarteFactorielle, FormsListSortsAndSearch) {
    TAfc* v = ouvrirCarte();
    const ModeleCarte& m = v->modele();
    auto* liste = findControl<QTableWidget>(v, "formes");
    auto colonne0 = [&] {
        std::vector<std::string> r;
        for (int i = 0; i < liste->rowCount(); ++i) r.push_back(toCp1252(liste->item(i, 0)->text()));
        return r;
    };
    auto* bouton = findControl<QPushButton>(v, "triforme");
    bouton->click();
    std::vector<std::string> a = colonne0();
    const bool croissant = std::is_sorted(a.begin(), a.end(), avantOctets);
    bouton->click();
    std::vector<std::string> b = colonne0();
    EXPECT_EQ(std::vector<std::string>(b.rbegin(), b.rend()), a);
    EXPECT_NE(croissant, std::is_sorted(b.begin(), b.end(), avantOctets));
    EXPECT_FALSE(bouton->icon().isNull());
    EXPECT_TRUE(findControl<QPushButton>(v, "trikhi2")->icon().isNull());

    // By khi2: classes in order, khi2 decreasing within a class; the rows
    // that show no khi2 ("*", "-") last, in either direction.
    const auto sansKhi2 = [&](int i) {
        const QString k = liste->item(i, 2)->text();
        return k == QStringLiteral("*") || k == QStringLiteral("-");
    };
    for (int sens = 0; sens < 2; ++sens) {
        SCOPED_TRACE(sens);
        findControl<QPushButton>(v, "trikhi2")->click();
        int premiereSans = liste->rowCount();
        for (int i = 0; i < liste->rowCount() && premiereSans == liste->rowCount(); ++i)
            if (sansKhi2(i)) premiereSans = i;
        ASSERT_LT(premiereSans, liste->rowCount()) << "no row without a khi2 in the fixture";
        for (int i = premiereSans; i < liste->rowCount(); ++i) EXPECT_TRUE(sansKhi2(i)) << i;
        if (v->tris()->etat(Tri::Khi2) != 1) continue;
        int classePrec = -2;
        double khi2Prec = 1e30;
        for (int i = 0; i < premiereSans; ++i) {
            const PointCarte& p = m.points[liste->item(i, 4)->text().toInt()];
            if (p.categorie != classePrec) {
                EXPECT_GT(p.categorie, classePrec);
                classePrec = p.categorie;
                khi2Prec = 1e30;
            }
            EXPECT_LE(p.khi2, khi2Prec);
            khi2Prec = p.khi2;
        }
        for (int i = premiereSans; i < liste->rowCount(); ++i) {
            const PointCarte& p = m.points[liste->item(i, 4)->text().toInt()];
            if (p.categorie == -1) { EXPECT_EQ(liste->item(i, 1)->text(), QStringLiteral("*")); }
        }
    }

    // Type-ahead: the first label not before the text.
    auto* recherche = findControl<QLineEdit>(v, "Edit3");
    recherche->setText(QStringLiteral("fich"));
    ASSERT_GE(liste->currentRow(), 0);
    EXPECT_TRUE(liste->item(liste->currentRow(), 0)->text().startsWith(QStringLiteral("fichier")));
    recherche->setText(QStringLiteral("\u00ff\u00ff"));
    EXPECT_EQ(liste->currentRow(), liste->rowCount() - 1);

    // Enter in the search box shows the labels of the selected form.
    recherche->setText(QStringLiteral("fichier"));
    const int n = liste->item(liste->currentRow(), 4)->text().toInt();
    QTest::keyClick(recherche, Qt::Key_Return);
    EXPECT_EQ(m.points[n].etiquetee, m.points[n].visible);
    // A double-click outside the label column does nothing.
    liste->setCurrentCell(liste->currentRow(), 2);
    v->formesClick();
    EXPECT_EQ(m.points[n].etiquetee, m.points[n].visible);
}

// A khi2 of 1,000 and more, and every other figure of the list of forms,
// stands whole in its column; the sort buttons stay over their columns.
TEST_F(CarteFactorielle, FiguresOfTheFormsListAreNeverCut) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    // The form of highest khi2 of the first class (columns 26-33 of its
    // lines) gets a khi2 of four digits.
    const std::string profils = corpus + "&&_0/C2_PROFp.121";
    std::string texte = lire(profils);
    const std::size_t bloc = texte.find("\n ---");
    ASSERT_NE(bloc, std::string::npos);
    std::size_t ligne = bloc + 1;
    for (int i = 0; i < 7; ++i) ligne = texte.find('\n', ligne) + 1;
    std::size_t meilleure = std::string::npos;
    double plusFort = 0;
    for (; ligne < texte.size() && texte.find('\n', ligne) - ligne > 3; ligne = texte.find('\n', ligne) + 1) {
        const double k = std::atof(texte.substr(ligne + 25, 8).c_str());
        if (k > plusFort) plusFort = k, meilleure = ligne;
    }
    ASSERT_NE(meilleure, std::string::npos);
    ASSERT_LT(plusFort, 1000);
    texte.replace(meilleure + 25, 8, "1216.123");
    std::ofstream(profils, std::ios::binary) << texte;

    init("121", "d");
    demarrer();
    ouvrir();
    findControl<QAction>(fenetre.get(), "AFC1")->trigger();
    QApplication::processEvents();
    TAfc* v = findWindow<TAfc>("Afc");
    ASSERT_TRUE(v && v->donneesLues());
    auto* liste = findControl<QTableWidget>(v, "formes");
    const auto verifier = [&](const char* quand) {
        const QFontMetrics mesure(liste->font());
        bool millier = false;
        for (int r = 0; r < liste->rowCount(); ++r)
            for (int c = 1; c <= 3; ++c) {
                const QString t = liste->item(r, c)->text();
                if (c == 2 && t.toDouble() >= 1000) millier = true;
                EXPECT_LE(mesure.horizontalAdvance(t) + 8, liste->columnWidth(c)) << quand << " " << t.toStdString();
            }
        EXPECT_TRUE(millier) << quand;
        const char* boutons[4] = {"triforme", "triclasse", "trikhi2", "trieffectif"};
        for (int c = 0; c < 4; ++c) {
            const int bord = liste->x() + liste->frameWidth() + liste->columnViewportPosition(c);
            EXPECT_LE(std::abs(findControl<QPushButton>(v, boutons[c])->x() - bord), 6) << quand << " " << boutons[c];
        }
    };
    verifier("opened");
    QTest::mouseClick(findControl<QPushButton>(v, "trikhi2"), Qt::LeftButton);
    verifier("sorted by khi2");
}

// ------------------------------------------------------------------ tables and outputs

TEST_F(CarteFactorielle, KhiTwoLoadedUnderTheProgressWindow) {
    init("121", "d");
    demarrer();
    ouvrir();
    LegendesProgression progression(session->progression.data());
    PeinturesProgression peintures(session->progression.data());
    findControl<QAction>(fenetre.get(), "AFC1")->trigger();
    QApplication::processEvents();
    TAfc* v = findWindow<TAfc>("Afc");
    ASSERT_TRUE(v && v->donneesLues());
    EXPECT_TRUE(progression.legendes.contains(u8(" Chargement des khi2")));
    // Drawn whole before the reading, and before the first sort of the list.
    EXPECT_TRUE(peintures.dessineeAvant(u8(" Chargement des khi2")));
    EXPECT_TRUE(peintures.dessineeApres(u8(" Chargement des khi2")));
    EXPECT_FALSE(session->progression->isVisible());
    // The khi2 were looked up: forms of the profiles carry theirs.
    EXPECT_TRUE(std::any_of(v->modele().points.begin(), v->modele().points.end(),
                            [](const auto& p) { return p.khi2 > 0; }));
}

TEST_F(CarteFactorielle, TablesSortAndExport) {
    TAfc* v = ouvrirCarte();
    v->Tableaux1Click();
    auto* grille = findControl<QTableWidget>(v, "Grillecoord");
    EXPECT_TRUE(grille->isVisible());
    EXPECT_FALSE(v->carte(0)->isVisible());
    EXPECT_EQ(findControl<QAction>(v, "Tableaux1")->text(), u8("&Graphique"));
    EXPECT_EQ(grille->horizontalHeaderItem(1)->text(), u8(" Coordonnée axe 1"));
    EXPECT_EQ(grille->horizontalHeaderItem(7)->text(), u8(" Classe"));
    EXPECT_EQ(grille->rowCount(), static_cast<int>(v->modele().points.size()));
    // The first sort is descending, under the progress window " Tri".
    LegendesProgression progression(session->progression.data());
    PeinturesProgression peintures(session->progression.data());
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                      grille->visualRect(grille->model()->index(2, 1)).center());
    EXPECT_EQ(progression.legendes, QStringList{u8(" Tri")});
    EXPECT_TRUE(peintures.dessineeAvant(u8(" Tri")));
    EXPECT_TRUE(peintures.dessineeApres(u8(" Tri")));
    EXPECT_FALSE(session->progression->isVisible());
    EXPECT_GE(grille->item(0, 1)->text().toDouble(), grille->item(1, 1)->text().toDouble());
    v->TrierTableau(0, 1);
    EXPECT_LE(grille->item(0, 1)->text().toDouble(), grille->item(1, 1)->text().toDouble());

    const std::string chemin = tmp.path("tableau.txt");
    dialogues.choisirFichier(QString::fromStdString(chemin));
    v->Exporterlestableaux1Click();
    const std::string texte = lire(chemin);
    EXPECT_EQ(texte.rfind(cp1252::from_source(" Formes réduites\t Coordonnée axe 1\t"), 0), 0u);
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), grille->rowCount() + 1);
    EXPECT_NE(texte.find("\t\r\n"), std::string::npos);

    // The corpus of the analysis, and a result of it, are never replaced:
    // each name is refused with its reason, and the dialog stays open for
    // the next one.
    const std::string corpusLu = lire(corpus + v->traitement()->fichierCorpus);
    const std::string dictionnaire = lire(corpus + "A2_DICO");
    const std::string profils = lire(corpus + "&&_0/C2_PROFp.121");
    dialogues.effacer();
    dialogues.choisirFichier(QString::fromStdString(corpus + v->traitement()->fichierCorpus));
    // A name with its own extension, so that the dialog adds none.
    dialogues.choisirFichier(QString::fromStdString(corpus + "&&_0/c2_profp.121"));
    dialogues.choisirFichier(QString::fromStdString(tmp.path("autre.txt")));
    v->Exporterlestableaux1Click();
    ASSERT_EQ(dialogues.messages().size(), 2);
    EXPECT_TRUE(dialogues.messages()[0].contains(u8("ne peut pas être remplacé : c'est le corpus d'une analyse")))
        << dialogues.messages()[0].toStdString();
    EXPECT_TRUE(dialogues.messages()[1].contains(u8("ne peut pas être remplacé : c'est un fichier de l'analyse")))
        << dialogues.messages()[1].toStdString();
    EXPECT_EQ(lire(corpus + v->traitement()->fichierCorpus), corpusLu);
    EXPECT_EQ(lire(corpus + "A2_DICO"), dictionnaire);
    EXPECT_EQ(lire(corpus + "&&_0/C2_PROFp.121"), profils);
    EXPECT_EQ(lire(tmp.path("autre.txt")), texte);

    // A file that cannot be written is reported.
    dialogues.effacer();
    fsx::testing::fail_nth_replace(1);
    dialogues.choisirFichier(QString::fromStdString(chemin));
    v->Exporterlestableaux1Click();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.appels.back().titre, u8("Erreur fichier"));
    EXPECT_TRUE(dialogues.messages()[0].endsWith(u8(" n'a pas pu être écrit : plus de place sur le disque.")))
        << dialogues.messages()[0].toStdString();
    EXPECT_EQ(lire(chemin), texte);

    v->Tableaux1Click();
    EXPECT_TRUE(v->carte(0)->isVisible());
    EXPECT_FALSE(grille->isVisible());
}

// The map's "Enregistrer sous..." named "Carte" where "carte.bmp" exists: the
// real dialog asks before that file is replaced, naming it; "Non" returns to
// the dialog, "Oui" writes the picture into that file.
TEST_F(CarteFactorielle, PictureSaveAsksBeforeReplacingAFileNamedInAnotherCase) {
    TAfc* v = ouvrirCarte();
    const std::string dossier = corpus + "&&_0/";
    std::ofstream(dossier + "carte.bmp", std::ios::binary) << "ancien";
    QAction* enregistrer = nullptr;
    for (QAction* a : v->findChildren<QAction*>())
        if (a->text() == u8("Enregistrer &sous...")) enregistrer = a;
    ASSERT_TRUE(enregistrer);
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    RefusDeRemplacement vu;
    refuserLeRemplacement(QStringLiteral("Carte"), vu);
    enregistrer->trigger();
    EXPECT_TRUE(vu.resteOuvert);
    EXPECT_TRUE(vu.question.contains(QString::fromUtf8("« carte.bmp »"))) << vu.question.toStdString();
    std::ifstream avant(dossier + "carte.bmp", std::ios::binary);
    EXPECT_EQ(tvr::testing::readAll(avant), "ancien");
    quandDialogueFichier([&](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("Carte"), [&] { cliquerDansLaBoite(QMessageBox::Yes); });
    });
    enregistrer->trigger();
    installerDialogs(scriptes);
    QImage lue;
    EXPECT_TRUE(lue.load(QString::fromStdString(dossier + "carte.bmp"), "BMP"));
    EXPECT_FALSE(std::filesystem::exists(dossier + "Carte.bmp"));
}

TEST_F(CarteFactorielle, PictureAndPrint) {
    TAfc* v = ouvrirCarte();
    const std::string image = tmp.path("carte.bmp");
    dialogues.choisirFichier(QString::fromStdString(image));
    v->Enregistrersous1Click();
    QImage lue;
    ASSERT_TRUE(lue.load(QString::fromStdString(image), "BMP"));
    EXPECT_EQ(lue.size(), QSize(2500, (7 + 2) * 60 + 2705));
    EXPECT_EQ(dialogues.appels.back().texte, u8(corpus + "&&_0/"));

    // The printable drawing: the title only during a print job, the legend.
    EnregistreurDessin dev(QSize(2480, 3508));
    {
        QPainter p(&dev);
        dessinerImpression(p, v->dessinImpression(2480, 3508, false));
    }
    EXPECT_EQ(dev.texte(v->windowTitle()), nullptr);
    for (const char* t : {"Légende : ", "Classe 1", "Classe 7", "Non classés", "Mots étoilés", "Centre classe"})
        EXPECT_NE(dev.texte(u8(t)), nullptr) << t;
    EXPECT_NE(dev.texte(QStringLiteral("Axe1")), nullptr);
    EnregistreurDessin dev2(QSize(2480, 3508));
    {
        QPainter p(&dev2);
        dessinerImpression(p, v->dessinImpression(2480, 3508, true));
    }
    EXPECT_NE(dev2.texte(v->windowTitle()), nullptr);

    // Printed to a PDF file when there is no printer; a name without
    // extension gets ".pdf".
    const std::string pdf = tmp.path("carte.pdf");
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogues.choisirFichier(QString::fromStdString(tmp.path("carte")));
        v->Imprimer1Click();
    } else {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(v->imprimerSur(imprimante));
    }
    const std::string octets = lire(pdf);
    EXPECT_EQ(octets.rfind("%PDF", 0), 0u);
    EXPECT_NE(octets.find("/Count 1"), std::string::npos);
}

// On paper the symbols of the points and of the legend keep the size they
// have on screen, relative to the map and to the legend's text: not a few
// printer dots.
TEST_F(CarteFactorielle, PrintedSymbolsKeepTheirScreenSize) {
    TAfc* v = ouvrirCarte();
    const QSize page(2480, 3508);  // A4 at 300 dpi
    EnregistreurDessin dev(page);
    {
        QPainter p(&dev);
        dessinerImpression(p, v->dessinImpression(page.width(), page.height(), false));
    }
    const double fh = page.height() / 3969.0, fv = page.width() / 2880.0;
    const int Wm = v->carte(0)->width();
    const double parPixel = 2000 * fh / Wm;
    // The traces drawn around a page point, no wider than a symbol can be.
    const auto symbole = [&](QPointF centre, double rayon) {
        QRectF r;
        for (const TraceDessin& t : dev.traces) {
            if (t.genre == Genre::Texte) continue;
            const QRectF b = t.genre == Genre::Ligne      ? QRectF(t.ligne.p1(), t.ligne.p2()).normalized()
                             : t.genre == Genre::Polygone ? t.points.boundingRect()
                                                          : t.rect;
            if (b.width() > 2 * rayon || b.height() > 2 * rayon) continue;
            if (QLineF(b.center(), centre).length() <= rayon) r = r.isNull() ? b : r.united(b);
        }
        return r;
    };
    // A point alone on the map: 6 pixels across on screen.
    const int n = pointIsole(v, 1, 16);
    ASSERT_GE(n, 0);
    const PointCarte& f = v->modele().points[static_cast<std::size_t>(n)];
    const QPointF point(static_cast<int>(static_cast<int>(500 * fh) + 2000 * fh * f.x[0] / Wm),
                        static_cast<int>(static_cast<int>(500 * fv) + 2000 * fv * f.y[0] / Wm));
    const QRectF s = symbole(point, 5 * parPixel);
    EXPECT_NEAR(s.width(), 6 * parPixel, 2) << parPixel;
    EXPECT_NEAR(s.height(), 6 * parPixel, 2);
    // The legend's box of class 1: 8 pixels beside a text of 9 on screen.
    const TraceDessin* classe1 = dev.texte(QStringLiteral("Classe 1"));
    ASSERT_NE(classe1, nullptr);
    const double parPixelLegende = classe1->police.pixelSize() / 9.0;
    const double xBoite = static_cast<int>(350 * fh), yLigne = static_cast<int>(2650 * fv);
    const QRectF b =
        symbole(QPointF(xBoite + 4 * parPixelLegende, yLigne + 7 * parPixelLegende), 6 * parPixelLegende);
    EXPECT_GE(b.width(), 7 * parPixelLegende - 1) << parPixelLegende;
    EXPECT_LE(b.width(), 8 * parPixelLegende + 1);
    EXPECT_GT(parPixelLegende, 2);
}

TEST_F(CarteFactorielle, GraphicArchive) {
    TAfc* v = ouvrirCarte();
    v->Exporterverslarchivegraphique1Click();
    v->Exporterverslarchivegraphique1Click();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    archive::Document doc(corpus + "Archive/Archive graphique.doc");
    ASSERT_TRUE(doc.open());
    int titres = 0;
    for (const auto& par : doc.paragraphs()) {
        std::string texte;
        for (const auto& r : par.runs) texte += r.text;
        titres += texte == v->windowTitle().toStdString();
    }
    EXPECT_EQ(titres, 2);
    EXPECT_FALSE(std::filesystem::exists(corpus + "graph.bmp"));
}

// ------------------------------------------------------------------ screenshots

TEST_F(CarteFactorielle, Screenshots) {
    TAfc* v = ouvrirCarte();
    // A few labels, as a researcher shows them.
    for (int cote : {-1, 1}) {
        const int n = pointIsole(v, cote, 12);
        if (n < 0) continue;
        const PointCarte& p = v->modele().points[n];
        clic(v->carte(0), Qt::LeftButton, {p.x[0], p.y[0]});
    }
    saveScreenshot("afc_plan_1_2.png", v);
    findControl<QRadioButton>(v, "a23")->click();
    saveScreenshot("afc_plan_1_3.png", v);
    v->Form32->show();
    saveScreenshot("afc_presentation_classes.png", v->Form32);
    v->choixsymboles->show();
    saveScreenshot("afc_choix_symboles.png", v->choixsymboles);
    v->Filtrekhi2eff->show();
    saveScreenshot("afc_filtre_khi2.png", v->Filtrekhi2eff);
    v->Filtreclasse->show();
    saveScreenshot("afc_filtre_classes.png", v->Filtreclasse);
    v->Filtreformes->show();
    saveScreenshot("afc_filtre_formes.png", v->Filtreformes);
    v->Visualisertouteslesformes1Click();
    saveScreenshot("afc_points_superposes.png", v->Pointsup);
    v->Tableaux1Click();
    saveScreenshot("afc_tableaux.png", v);
}

// The map's action of the "Fichier" menu whose text is `texte`.
QAction* actionCarte(TAfc* v, const char* texte) {
    for (QAction* a : v->findChildren<QAction*>())
        if (a->text() == u8(texte)) return a;
    return nullptr;
}

// "x." typed in the real save dialog where "x..bmp", "x..pdf" or "x..txt"
// exists: "Enregistrer sous...", "Imprimer" (without a printer) and
// "Exporter les tableaux" write that file, so they ask about it; "Non"
// leaves it as it was, "Oui" replaces it.
TEST_F(CarteFactorielle, ANameEndingInADotIsAskedAboutWithItsExtension) {
    TAfc* v = ouvrirCarte();
    struct Cas {
        const char* action;
        std::string dossier;
        const char* fichier;
        const char* debut;  // of the file written
    };
    std::vector<Cas> cas = {
        {"Enregistrer &sous...", v->traitement()->dossierResultats, "x..bmp", "BM"},
        {"E&xporter les tableaux", v->traitement()->dossierAnalyse, "x..txt", " Formes"},
    };
    if (QPrinterInfo::availablePrinters().isEmpty())
        cas.push_back({"&Imprimer", v->traitement()->dossierAnalyse, "x..pdf", "%PDF-"});
    DialogService* scriptes = installerDialogs(nullptr);  // the real dialogs
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.action);
        QAction* action = actionCarte(v, c.action);
        ASSERT_TRUE(action);
        const std::string chemin = c.dossier + c.fichier;
        std::ofstream(chemin, std::ios::binary) << "ancien";
        for (const auto reponse : {QMessageBox::No, QMessageBox::Yes}) {
            QString question;
            quandDialogueFichier([&](QFileDialog* d) {
                taperDansDialogueFichier(d, QStringLiteral("x."), [&] {
                    cliquerDansLaProchaineBoite(reponse, [&](QMessageBox* boite) {
                        question = boite->text();
                        if (reponse == QMessageBox::No && std::string(c.fichier) == "x..pdf")
                            saveScreenshot("afc_print_question.png", boite);
                    });
                });
            });
            action->trigger();
            EXPECT_TRUE(question.contains(u8("« ") + u8(c.fichier) + u8(" » existe déjà"))) << question.toStdString();
            if (reponse == QMessageBox::No) {
                EXPECT_EQ(lire(chemin), "ancien");
            }
        }
        EXPECT_EQ(lire(chemin).rfind(c.debut, 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(c.dossier + "x."));
    }
    installerDialogs(scriptes);
}

// On a full disk (the printer's own writes cut at 4,096 bytes, or the
// file's replacement refused), "Imprimer" over "old.pdf" or into a new
// name says "Impossible d'imprimer la carte." and why, and leaves no file
// other than the old one, as it was.
TEST_F(CarteFactorielle, APrintOnAFullDiskIsSaidAndKeepsTheOldFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TAfc* v = ouvrirCarte();
    QAction* imprimer = actionCarte(v, "&Imprimer");
    ASSERT_TRUE(imprimer);
    for (const auto disque : {DisquePlein::Genre::EcrituresCoupees, DisquePlein::Genre::RemplacementRefuse}) {
        for (const char* nom : {"old.pdf", "neuf.pdf"}) {
            SCOPED_TRACE(nom);
            tvr::testing::TempFolder dossier;
            std::ofstream(dossier.path("old.pdf"), std::ios::binary) << "%PDF-1.4 ancien";
            dialogues.effacer();
            dialogues.choisirFichier(u8(dossier.path(nom)));
            {
                DisquePlein plein(disque);
                imprimer->trigger();
            }
            ASSERT_EQ(dialogues.messages().size(), 1);
            EXPECT_TRUE(dialogues.messages()[0].startsWith(u8("Impossible d'imprimer la carte.\n") +
                                                           u8(dossier.path(nom)) + u8(" : ")))
                << dialogues.messages()[0].toStdString();
            if (disque == DisquePlein::Genre::RemplacementRefuse) {
                EXPECT_TRUE(dialogues.messages()[0].endsWith(u8(" : plus de place sur le disque.")));
            }
            EXPECT_EQ(lire(dossier.path("old.pdf")), "%PDF-1.4 ancien");
            std::vector<std::string> fichiers;
            for (const auto& f : std::filesystem::directory_iterator(dossier.root())) fichiers.push_back(f.path().filename());
            EXPECT_EQ(fichiers, std::vector<std::string>{"old.pdf"});
        }
    }
}

}  // namespace
