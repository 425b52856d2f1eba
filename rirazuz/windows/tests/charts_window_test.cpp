// The charts window and its chart windows on the fixture's real treatments:
// the pies of each page (slices, labels, places), the choices that enable
// "&Ok", and the chart windows' commands (picture, print, copy, paste,
// archive).
#include "viewer_testing.h"

#include "platform/file_read.h"
#include "widgets/testing/full_disk.h"

#include "platform/archive_document.h"
#include "platform/files.h"
#include "platform/rtf.h"
#include "rirazuz/core/shares.h"
#include "rirazuz/core/text_lines.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <filesystem>
#include <fstream>

namespace {

using rirazuz::Commande;

// The bytes of a picture or a document the window wrote (no result file:
// NUL bytes and all).
std::string lire(const std::string& chemin) { return fsx::read_file(chemin).bytes; }

// The slices of a chart window: label and value.
std::vector<std::pair<std::string, double>> tranches(const FenetreGraphique* f) {
    std::vector<std::pair<std::string, double>> v;
    const auto series = f->vue()->chart()->series();
    if (series.isEmpty()) return v;
    for (const QPieSlice* s : static_cast<QPieSeries*>(series[0])->slices())
        v.emplace_back(s->label().toStdString(), s->value());
    return v;
}

std::vector<double> valeurs(const FenetreGraphique* f) {
    std::vector<double> v;
    for (const auto& t : tranches(f)) v.push_back(t.second);
    return v;
}

class Graphiques : public Visionneuse {
protected:
    // Opens a treatment and its charts window.
    void ouvrirGraphiques(const std::string& identifiant = "121", const std::string& code = "d") {
        init(identifiant, code);
        demarrer();
        ouvrir();
        fenetre->Secteurs1Click();
        QApplication::processEvents();
        g1 = qobject_cast<TFormg1*>(fenetre->vue(Commande::Secteurs));
        ASSERT_TRUE(g1);
    }
    template <typename T>
    T* controle(const char* nom) {
        return findControl<T>(g1, nom);
    }
    QString texte(const char* label) { return controle<QLabel>(label)->text(); }
    // A click on the text of an item of a check list.
    void cliquerTexte(QListWidget* liste, int ligne, void (TFormg1::*clic)(QListWidgetItem*)) {
        liste->setCurrentRow(ligne);
        (g1->*clic)(liste->item(ligne));
    }
    int totalUce() const { return static_cast<int>(*rirazuz::parseInteger(session->traitement->totalUce)); }

    TFormg1* g1 = nullptr;
};

TEST_F(Graphiques, GeneralResultsOfADoubleClassification) {
    ouvrirGraphiques();
    ASSERT_TRUE(g1->isVisible());
    const int total = totalUce();
    EXPECT_EQ(g1->windowTitle(), QString::fromUtf8("Représentation graphique - Traitement 121"));
    EXPECT_EQ(texte("titre"), QString::fromUtf8("Traitement 121"));
    EXPECT_TRUE(controle<QLineEdit>("Edit2")->text().startsWith(QString::fromUtf8("fait le ")));
    EXPECT_EQ(texte("Label17"), "7");
    EXPECT_EQ(texte("Label15"), "491");
    EXPECT_EQ(texte("Label14"), QString::number(total));
    // The share of classified u.c.e., as an integer beside the rest.
    EXPECT_EQ(texte("Label16"), QString::number(rirazuz::partEntiere(491, total)) + " %");
    EXPECT_EQ(g1->page(), 0);

    TFormg3* g3 = g1->formg3();
    TFormg4* g4 = g1->formg4();
    ASSERT_TRUE(g3->isVisible());
    ASSERT_TRUE(g4->isVisible());
    EXPECT_EQ(g3->parentWidget()->window(), g1);  // placed inside the charts window
    EXPECT_EQ(g3->geometry(), QRect(8, 278, 388, 272));
    EXPECT_EQ(g4->geometry(), QRect(404, 278, 388, 272));
    EXPECT_EQ(g3->legende(), QString::fromUtf8("u.c.e. par classe"));
    EXPECT_EQ(g3->titre(), QString::fromUtf8("Répartition u.c.e. / classe"));
    EXPECT_EQ(g4->legende(), QString::fromUtf8("u.c.e. par classe y compris les éliminées"));
    EXPECT_EQ(valeurs(g3), (std::vector<double>{65, 54, 87, 75, 54, 120, 36}));
    ASSERT_EQ(tranches(g4).size(), 8u);
    EXPECT_EQ(tranches(g3)[0].first, "Cl1 13% 65uce");
    EXPECT_EQ(tranches(g4).back().second, total - 491);
    EXPECT_EQ(tranches(g4).back().first.rfind("NCl ", 0), 0u);
    saveScreenshot("rirazuz_charts.png", g1);
    saveScreenshot("rirazuz_chart_window.png", g4);
    EXPECT_TRUE(dialogues.appels.empty());

    // Closing the window closes its charts; showing it again reloads them.
    g1->Quitter1Click();
    EXPECT_FALSE(g1->isVisible());
    EXPECT_EQ(g1->donnees(), nullptr);
    fenetre->Secteurs1Click();
    QApplication::processEvents();
    EXPECT_EQ(fenetre->vue(Commande::Secteurs), g1);  // made once, shown again
    EXPECT_TRUE(g3->isVisible());
    EXPECT_EQ(valeurs(g3).size(), 7u);
}

// After a run stopped in step D the window says so under the pies, which
// stay whole above the notice.
TEST_F(Graphiques, TheInterruptedRunNoticeLeavesThePiesWhole) {
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << "Tvr_D3\r\n";
    init("121", "d");
    demarrer();
    ouvrir();
    findControl<QAction>(fenetre.get(), "Secteurs1")->trigger();
    QApplication::processEvents();
    g1 = qobject_cast<TFormg1*>(fenetre->vue(Commande::Secteurs));
    ASSERT_TRUE(g1 && g1->isVisible());
    auto* avis = g1->findChild<QLabel*>(QStringLiteral("AvisInterruption"));
    ASSERT_TRUE(avis && avis->isVisible());
    const QRect rectAvis(avis->mapTo(g1, QPoint()), avis->size());
    // The whole notice is in the window, every line of it.
    EXPECT_LE(rectAvis.bottom(), g1->height());
    EXPECT_GE(avis->height(), avis->heightForWidth(avis->width()));
    for (FenetreGraphique* f : {static_cast<FenetreGraphique*>(g1->formg3()), static_cast<FenetreGraphique*>(g1->formg4())}) {
        ASSERT_TRUE(f->isVisible());
        const QRect r(f->mapTo(g1, QPoint()), f->size());
        EXPECT_LT(r.bottom(), rectAvis.top()) << f->objectName().toStdString();
        EXPECT_FALSE(r.intersects(g1->statusBar()->geometry())) << f->objectName().toStdString();
    }
    saveScreenshot("rirazuz_charts_interrupted.png", g1);
}

TEST_F(Graphiques, AVariableOverClassesAndOverTheText) {
    ouvrirGraphiques();
    g1->Panel6Click();
    EXPECT_EQ(g1->page(), 1);
    EXPECT_FALSE(g1->formg3()->isVisible());
    auto* variables = controle<QListWidget>("variables");
    auto* classes = controle<QListWidget>("listeclasses");
    auto* lancer = controle<QPushButton>("lancer");
    ASSERT_EQ(variables->count(), 1);
    EXPECT_EQ(variables->item(0)->text(), "doc");
    ASSERT_EQ(classes->count(), 8);
    EXPECT_EQ(classes->item(7)->text(), QString::fromUtf8("Non classées"));
    EXPECT_FALSE(lancer->isEnabled());

    cliquerTexte(variables, 0, &TFormg1::variablesClick);
    EXPECT_EQ(variables->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(lancer->isEnabled());  // no class yet
    cliquerTexte(classes, 1, &TFormg1::listeclassesClick);
    cliquerTexte(classes, 7, &TFormg1::listeclassesClick);
    EXPECT_EQ(classes->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(lancer->isEnabled());
    // A click on the check box itself is not a second toggle.
    classes->item(3)->setCheckState(Qt::Checked);
    g1->listeclassesClick(classes->item(3));
    EXPECT_EQ(classes->item(3)->checkState(), Qt::Checked);
    classes->item(3)->setCheckState(Qt::Unchecked);
    g1->listeclassesClick(classes->item(3));

    g1->lancerClick();
    const std::vector<TFormg3*> fenetres = g1->fenetresClasses();
    ASSERT_EQ(fenetres.size(), 2u);
    EXPECT_EQ(fenetres[0]->geometry(), QRect(8, 278, 340, 272));
    EXPECT_EQ(fenetres[1]->geometry(), QRect(48, 283, 340, 272));
    EXPECT_EQ(fenetres[0]->legende(), QString::fromUtf8("doc / classe 2"));
    EXPECT_EQ(fenetres[1]->legende(), QString::fromUtf8("doc / u.c.e. éliminées"));
    EXPECT_TRUE(fenetres[0]->isVisible());
    // Class 2 is made of "*doc_devref" alone; outside the classes 192 of them.
    ASSERT_EQ(tranches(fenetres[0]).size(), 6u);
    EXPECT_EQ(tranches(fenetres[0])[1].first, "*doc_devref 100% 54uce");
    EXPECT_EQ(tranches(fenetres[1])[1].second, 192);
    EXPECT_EQ(tranches(fenetres[0]).back().first, "Non marquées  0% 0uce");
    saveScreenshot("rirazuz_charts_classes.png", g1);

    // Over the whole text: one pie in Formg3, the class windows gone.
    controle<QRadioButton>("repart1")->click();
    EXPECT_FALSE(controle<QWidget>("GroupBoxClasses")->isVisible());
    EXPECT_TRUE(lancer->isEnabled());
    g1->lancerClick();
    EXPECT_TRUE(g1->fenetresClasses().empty());
    ASSERT_TRUE(g1->formg3()->isVisible());
    EXPECT_EQ(g1->formg3()->legende(), QString::fromUtf8("doc / texte (u.c.i.)"));
    const auto texte = tranches(g1->formg3());
    ASSERT_EQ(texte.size(), 6u);
    double uci = 0;
    for (std::size_t i = 0; i + 1 < texte.size(); ++i) uci += texte[i].second;
    EXPECT_EQ(uci, 91);  // every u.c.i. carries one modality
    EXPECT_EQ(texte.back().first, QString::fromUtf8("Non marquées 0% 0uci").toStdString());

    // Another page destroys the windows of single classes.
    controle<QRadioButton>("repart0")->click();
    g1->lancerClick();
    EXPECT_EQ(g1->fenetresClasses().size(), 2u);
    g1->Panel4Click();
    QApplication::processEvents();
    EXPECT_TRUE(g1->fenetresClasses().empty());
}

TEST_F(Graphiques, AStarredWordOverTheClasses) {
    ouvrirGraphiques();
    g1->Panel5Click();
    auto* mots = controle<QListWidget>("motetoiles");
    auto* lancet = controle<QPushButton>("lancet");
    ASSERT_EQ(mots->count(), 5);
    EXPECT_EQ(mots->item(1)->text(), "*doc_devref");
    EXPECT_FALSE(lancet->isEnabled());
    cliquerTexte(mots, 0, &TFormg1::motetoilesClick);
    cliquerTexte(mots, 1, &TFormg1::motetoilesClick);  // one modality at a time
    EXPECT_EQ(mots->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(mots->item(1)->checkState(), Qt::Checked);
    ASSERT_TRUE(lancet->isEnabled());

    g1->lancetClick();
    EXPECT_EQ(valeurs(g1->formg3()), (std::vector<double>{50, 54, 79, 4, 54, 75, 36}));
    EXPECT_EQ(tranches(g1->formg4()).back().first, "NCl 35% 192uce");
    EXPECT_TRUE(g1->formg3()->isVisible());
    EXPECT_TRUE(g1->formg4()->isVisible());
    saveScreenshot("rirazuz_charts_word.png", g1);

    // Without the eliminated u.c.e. only; then neither window (both filled).
    controle<QCheckBox>("avecnon")->setChecked(false);
    g1->lancetClick();
    EXPECT_TRUE(g1->formg3()->isVisible());
    EXPECT_FALSE(g1->formg4()->isVisible());
    controle<QCheckBox>("sansnon")->setChecked(false);
    g1->lancetClick();
    EXPECT_FALSE(g1->formg3()->isVisible());
    EXPECT_FALSE(g1->formg4()->isVisible());
    EXPECT_EQ(tranches(g1->formg4()).size(), 8u);
    g1->sansnonClick();
    EXPECT_FALSE(lancet->isEnabled());
}

TEST_F(Graphiques, CrossSortOnAVariable) {
    ouvrirGraphiques("*doc_", "v");
    EXPECT_EQ(texte("Label17"), "5");
    EXPECT_EQ(valeurs(g1->formg3()), (std::vector<double>{25, 544, 33, 36, 74}));
    EXPECT_EQ(tranches(g1->formg4()).back().second, totalUce() - 712);
}

TEST_F(Graphiques, ChartWindowCommands) {
    ouvrirGraphiques();
    TFormg4* g4 = g1->formg4();
    const std::string dossier = corpus + "&&_0/";

    // The picture, a bitmap whatever the name typed.
    dialogues.choisirFichier(QString::fromStdString(dossier + "secteurs.png"));
    g4->Enregistrersous1Click();
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].texte, QString::fromStdString(dossier));
    const std::string bmp = lire(dossier + "secteurs.png");
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_TRUE(QImage::fromData(QByteArray::fromStdString(bmp)).size() == g4->image().size());
    // A cancelled dialog writes nothing; a failed write is told.
    dialogues.effacer();
    g4->Enregistrersous1Click();
    EXPECT_TRUE(dialogues.messages().isEmpty());
    dialogues.choisirFichier(QString::fromStdString(dossier + "secteurs.png"));
    fsx::testing::fail_nth_replace(1);
    g4->Enregistrersous1Click();
    fsx::testing::fail_nth_replace(0);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.appels.back().titre, QString::fromUtf8("Erreur fichier"));
    EXPECT_EQ(dialogues.messages()[0],
              QString::fromUtf8(
                  "Le fichier « secteurs.png » n'a pas pu être écrit : plus de place sur le disque."));
    EXPECT_EQ(lire(dossier + "secteurs.png"), bmp);

    // Printing without a printer: a PDF page.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogues.effacer();
        dialogues.choisirFichier(QString::fromStdString(tmp.path("secteurs.pdf")));
        g4->Imprimer1Click();
        EXPECT_TRUE(dialogues.messages().isEmpty());
        const std::string pdf = lire(tmp.path("secteurs.pdf"));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tmp.path("direct.pdf")));
    EXPECT_TRUE(g4->imprimer(printer));
    EXPECT_EQ(lire(tmp.path("direct.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(tranches(g4).size(), 8u);  // printing leaves the screen alone

    // Copy gives the picture and the rows; a paste takes rows of
    // "label<TAB>value" and nothing else.
    g4->Copier1Click();
    QClipboard* presse = QApplication::clipboard();
    EXPECT_FALSE(presse->image().isNull());
    EXPECT_TRUE(presse->text().startsWith(QString::fromUtf8("Cl1 ")));
    g1->formg3()->Coller1Click();
    EXPECT_EQ(tranches(g1->formg3()), tranches(g4));
    presse->setText(QString::fromUtf8("oui\t3\r\nnon\t1\r\n"));
    g4->Coller1Click();
    EXPECT_EQ(tranches(g4), (std::vector<std::pair<std::string, double>>{{"oui", 3}, {"non", 1}}));
    EXPECT_EQ(g4->titre(), QString::fromUtf8("Répartition avec les éliminées"));
    presse->setText(QString::fromUtf8("du texte ordinaire"));
    g4->Coller1Click();
    EXPECT_EQ(tranches(g4).size(), 2u);
    saveScreenshot("rirazuz_chart_pasted.png", g4);
}

TEST_F(Graphiques, ArchiveEntries) {
    ouvrirGraphiques();
    const std::string chemin = corpus + "Archive/Archive graphique.doc";
    g1->formg3()->Envoyerversarchivegraphique1Click();
    g1->Panel5Click();
    cliquerTexte(controle<QListWidget>("motetoiles"), 2, &TFormg1::motetoilesClick);
    g1->lancetClick();
    g1->formg4()->Envoyerversarchivegraphique1Click();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();

    const std::optional<rtf::Document> doc = rtf::read(lire(chemin));
    ASSERT_TRUE(doc);
    int images = 0;
    for (const rtf::Paragraph& p : doc->paragraphs)
        for (const rtf::Run& r : p.runs) images += r.picture.has_value();
    EXPECT_EQ(images, 2);  // two sendings, two entries, each its own picture
    const std::string texte = rtf::plain_text(*doc);
    const std::string premiere = "Représentation graphique - Traitement 121\nu.c.e. par classe\n";
    const std::string seconde =
        "Représentation graphique - Traitement 121\nu.c.e. par classe y compris les éliminées\n"
        "Mot étoilé *doc_faq\n";
    const std::size_t p1 = texte.find(premiere), p2 = texte.find(seconde);
    ASSERT_NE(p1, std::string::npos) << texte;
    ASSERT_NE(p2, std::string::npos) << texte;
    EXPECT_LT(p1, p2);
    // Only the entry sent from the starred-word page names the word.
    EXPECT_EQ(texte.find("Mot étoilé"), p2 + seconde.find("Mot étoilé"));
    EXPECT_FALSE(fsx::exists(corpus + "graph.bmp"));

    // A failed save is told and keeps the earlier entries.
    const std::string avant = lire(chemin);
    fsx::testing::fail_nth_replace(1);
    g1->formg4()->Envoyerversarchivegraphique1Click();
    fsx::testing::fail_nth_replace(0);
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].titre, QString::fromUtf8("Erreur fichier"));
    EXPECT_EQ(lire(chemin), avant);
}

TEST_F(Graphiques, ACorpusWithoutStarredWords) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    // The table without its starred lines, as a corpus without starred
    // words gives it.
    const std::string dicb = corpus + "&&_0/C2_DICB.121";
    std::string garde;
    for (const std::string& l : rirazuz::splitLines(lire(dicb)))
        if (l.size() < 15 || l[14] != '*') garde += l + "\r\n";
    std::ofstream(dicb, std::ios::binary) << garde;
    ouvrirGraphiques();
    ASSERT_TRUE(g1->isVisible());
    EXPECT_EQ(texte("Panel6"), QString::fromUtf8("Pas de variables dans ce corpus"));
    EXPECT_EQ(texte("Panel5"), QString::fromUtf8("Pas de mots étoilés dans ce corpus"));
    EXPECT_FALSE(controle<QWidget>("PageVariables")->isEnabled());
    EXPECT_FALSE(controle<QWidget>("PageMotsEtoiles")->isEnabled());
    g1->Panel6Click();
    EXPECT_EQ(controle<QListWidget>("variables")->count(), 0);
    EXPECT_FALSE(g1->formg3()->isVisible());
    g1->Panel4Click();
    EXPECT_EQ(texte("Label17"), "7");
    EXPECT_EQ(valeurs(g1->formg3()).size(), 7u);
    saveScreenshot("rirazuz_charts_no_words.png", g1);
}

TEST_F(Graphiques, TooManyClassesOrAMissingFile) {
    struct Case {
        const char* nom;
        void (*changer)(const std::string& resultats);
        const char* legende;
        const char* texte;
    };
    const Case cases[] = {
        {"25 classes",
         [](const std::string& r) {
             std::string t = lire(r + "C2_PROFp.121");
             const std::size_t p = t.find(" Nombre des classes retenues  :          7");
             t.replace(p + 41, 1, "25");
             t.erase(p + 40, 1);
             // Class 25, not kept, holds a u.c.e. that no block counts, as
             // the stage writes such a count.
             const std::size_t les = t.find(" les", p) + 4, fin = t.find(" u.c.e.", les);
             const std::string classees = std::to_string(std::stol(t.substr(les, fin - les)) + 1);
             t.replace(les, fin - les, std::string(fin - les - classees.size(), ' ') + classees);
             std::ofstream(r + "C2_PROFp.121", std::ios::binary) << t;
         },
         "Trop de classes", "Trop de classes pour les calculs graphiques"},
        {"no D1_let.", [](const std::string& r) { std::filesystem::remove(r + "D1_let.121"); }, "Problème fichier",
         "Impossible de lire le fichier des graphiques (dossier ou fichier introuvable)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, std::string("copie ") + c.nom);
        sansSceaux();
        c.changer(corpus + "&&_0/");
        openTreatment121();
        // What the opening says of the changed profiles (a tree of 7 classes
        // beside 25) is not the charts' concern.
        dialogues.effacer();
        fenetre->Secteurs1Click();
        QApplication::processEvents();
        TVue* v = fenetre->vue(Commande::Secteurs);
        ASSERT_TRUE(v);
        EXPECT_FALSE(v->isVisible());
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        EXPECT_EQ(dialogues.appels[0].titre, QString::fromUtf8(c.legende));
        EXPECT_TRUE(dialogues.appels[0].texte.startsWith(QString::fromUtf8(c.texte)))
            << dialogues.appels[0].texte.toStdString();
        EXPECT_FALSE(static_cast<TFormg1*>(v)->formg3()->isVisible());
    }
}

// On a full disk (the printer's own writes cut at 4,096 bytes, or the
// file's replacement refused), the pie chart's "Imprimer" over "old.pdf"
// or into a new name says why and leaves no file other than the old one,
// as it was.
TEST_F(Graphiques, APrintOnAFullDiskIsSaidAndKeepsTheOldFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    ouvrirGraphiques();
    QAction* imprimer = findControl<QAction>(g1->formg4(), "Imprimer1");
    for (const auto disque : {DisquePlein::Genre::EcrituresCoupees, DisquePlein::Genre::RemplacementRefuse}) {
        for (const char* nom : {"old.pdf", "neuf.pdf"}) {
            SCOPED_TRACE(nom);
            tvr::testing::TempFolder dossier;
            std::ofstream(dossier.path("old.pdf"), std::ios::binary) << "%PDF-1.4 ancien";
            dialogues.effacer();
            dialogues.choisirFichier(QString::fromStdString(dossier.path(nom)));
            {
                DisquePlein plein(disque);
                imprimer->trigger();
            }
            ASSERT_EQ(dialogues.messages().size(), 1);
            EXPECT_TRUE(dialogues.messages()[0].startsWith(QString::fromUtf8("Impossible d'imprimer le graphique : ")))
                << dialogues.messages()[0].toStdString();
            EXPECT_TRUE(dialogues.messages()[0].endsWith(QString::fromStdString(dossier.path(nom))));
            EXPECT_EQ(lire(dossier.path("old.pdf")), "%PDF-1.4 ancien");
            std::vector<std::string> fichiers;
            for (const auto& f : std::filesystem::directory_iterator(dossier.root())) fichiers.push_back(f.path().filename());
            EXPECT_EQ(fichiers, std::vector<std::string>{"old.pdf"});
        }
    }
}

}  // namespace
