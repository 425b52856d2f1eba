#include "synthesis_page.h"

#include "class_colours.h"
#include "widgets/dialog_service.h"
#include "file_messages.h"
#include "platform/files.h"
#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/shares.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "viewer_style.h"
#include "widgets/window_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

using namespace rirazuz;

namespace {

constexpr int kHauteurImage = 137;
const QColor kFondEntete(235, 231, 226);  // 14870507

bool croisement(Genre g) { return g == Genre::Formes || g == Genre::Variable; }

// Ctrl+C in a class table copies what is selected (after Ctrl+A, the whole
// table), not the current cell alone: a line a row, its cells apart by a
// tab; the table's empty rows are left out.
class CopieSelection : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) return false;
        auto* g = qobject_cast<QTableWidget*>(objet);
        if (!g) return false;
        QModelIndexList choix = g->selectionModel()->selectedIndexes();
        if (choix.isEmpty()) return false;
        std::sort(choix.begin(), choix.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
        });
        QStringList lignes;
        QStringList cellules;
        const auto finir = [&] {
            if (std::any_of(cellules.begin(), cellules.end(), [](const QString& c) { return !c.isEmpty(); }))
                lignes << cellules.join(QLatin1Char('\t'));
            cellules.clear();
        };
        for (qsizetype i = 0; i < choix.size(); ++i) {
            if (i > 0 && choix[i].row() != choix[i - 1].row()) finir();
            cellules << choix[i].data().toString().trimmed();
        }
        finir();
        QApplication::clipboard()->setText(lignes.isEmpty() ? QString() : lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return true;
    }
};

}  // namespace

PageSynthese::PageSynthese(const Controles& controles, QWidget* fenetre)
    : QObject(fenetre), c_(controles), fenetre_(fenetre) {
    feuille_ = c_.ScrollBox1->widget();
    Image1_ = new QLabel(feuille_);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(0, 0, 654, kHauteurImage);
    Image1_->hide();
    copie_ = new CopieSelection(this);
}

// ---------------------------------------------------------------- reading and drawing

void PageSynthese::effacerControles() {
    for (QWidget* w : feuille_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString n = w->objectName();
        for (const char* debut : {"pres", "cle", "uce", "clasc", "ents", "lab"})
            if (n.startsWith(QLatin1String(debut))) {
                delete w;
                break;
            }
    }
}

namespace {

// Past eight classes the class lines scroll in a list: its letters close up
// until the longest line stands whole beside the scroll bar, so that no
// share is cut (a one-digit share makes the longest lines).
void ajusterListeClasses(QListWidget* liste) {
    liste->setTextElideMode(Qt::ElideNone);
    const int barre = 8;   // the narrow scroll bar of the list's style
    const int marges = 6;  // around the text of an item
    const int place = liste->width() - 2 * liste->frameWidth() - barre - marges;
    QFont f = liste->font();
    for (int espacement = 85; espacement >= 60; espacement -= 5) {
        f.setLetterSpacing(QFont::PercentageSpacing, espacement);
        const QFontMetrics m(f);
        int plusLongue = 0;
        for (int i = 0; i < liste->count(); ++i)
            plusLongue = std::max(plusLongue, m.horizontalAdvance(liste->item(i)->text()));
        if (plusLongue <= place) break;
    }
    liste->setFont(f);
}

// The first eight class lines stand in labels of the column's width: their
// letters close up until the longest line stands whole (a one-digit share
// makes the longest lines, "8%" would lose its sign).
void ajusterLignesClasses(QLabel* (&lignes)[8]) {
    QFont f = lignes[0]->font();
    const int place = lignes[0]->width() - 1;
    for (int espacement = 90; espacement >= 60; espacement -= 5) {
        f.setLetterSpacing(QFont::PercentageSpacing, espacement);
        const QFontMetrics m(f);
        int plusLongue = 0;
        for (QLabel* l : lignes) plusLongue = std::max(plusLongue, m.horizontalAdvance(l->text()));
        if (plusLongue <= place) break;
    }
    for (QLabel* l : lignes) l->setFont(f);
}

}  // namespace

void PageSynthese::remplirClasses(const TraitementOuvert& t) {
    classes_ = ClassesDessin{};
    classes_.totalUce = entierTexte(t.totalUce);
    classes_.uceClassees = entierTexte(t.uceClassees);
    const std::vector<long long> effectifs = effectifsClasses(t.classes.get(), t.nombreClasses);
    pourcentages_ = partsEntieres(effectifs, classes_.uceClassees);
    for (int k = 1; k <= t.nombreClasses; ++k) {
        ClasseDessin c;
        c.numero = k;
        c.effectif = effectifs[static_cast<std::size_t>(k - 1)];
        c.pourcentage = pourcentages_[static_cast<std::size_t>(k - 1)];
        const Cl* cl = t.classes ? t.classes->classe(k) : nullptr;
        c.couleur = couleurDeTexte(cl ? cl->couleur.c_str() : couleurClasse(k));
        if (cl) {
            // By decreasing khi2; the class records themselves stay in file
            // order for the other views.
            std::vector<const M*> tri;
            for (const M& m : cl->formes) tri.push_back(&m);
            std::stable_sort(tri.begin(), tri.end(), [](const M* a, const M* b) {
                return lireReel(a->khi2).value_or(0) > lireReel(b->khi2).value_or(0);
            });
            for (const M* m : tri)
                c.formes.emplace_back(fromCp1252(std::string(trimBlanks(m->forme))),
                                      fromCp1252(std::string(trimBlanks(m->khi2))));
        }
        classes_.classes.push_back(std::move(c));
    }

    // The class lines.
    c_.Listeclasses->clear();
    for (QLabel* l : c_.l) l->clear();
    for (std::size_t k = 0; k < classes_.classes.size(); ++k) {
        const ClasseDessin& c = classes_.classes[k];
        const QString ligne =
            u8(ligneClasse(std::to_string(c.numero), std::to_string(c.effectif), c.pourcentage));
        c_.Listeclasses->addItem(ligne);
        c_.Listeclasses->item(static_cast<int>(k))->setForeground(c.couleur);
        if (k < 8) {
            c_.l[k]->setText(ligne);
            couleurTexte(c_.l[k], c.couleur);
        }
    }
    ajusterListeClasses(c_.Listeclasses);
    ajusterLignesClasses(c_.l);
}

void PageSynthese::creerGrilles(const TraitementOuvert& t) {
    const bool croise = croisement(t.genre);
    const int lignes = croise ? 16 : 23;
    const int hauteur = croise ? 245 : 350;
    for (const FeuilleDessin& f : feuilles_) {
        const ClasseDessin* c = classes_.classe(f.classe);
        const QString n = QString::number(f.classe);
        const QColor couleur = c ? c->couleur : QColor(Qt::black);
        const auto grille = [&](const QString& nom, int haut, int h, int rangs, int l0, int l1) {
            auto* g = new QTableWidget(rangs, 2, feuille_);
            g->setObjectName(nom);
            g->setProperty("classe", f.classe);
            g->setGeometry(f.x - 65, haut, 125, h);
            g->setFont(policeSynthese(Police::Times, 7));
            couleurTexte(g, couleur);
            g->horizontalHeader()->hide();
            g->verticalHeader()->hide();
            g->setShowGrid(false);
            g->setFrameShape(QFrame::Box);
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            g->setColumnWidth(0, l0);
            g->setColumnWidth(1, l1);
            g->verticalHeader()->setDefaultSectionSize(14);
            g->verticalHeader()->setMinimumSectionSize(14);
            g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return g;
        };
        const auto entete = [&](const QString& nom, const QString& texte, const QRect& place) {
            auto* e = new QLineEdit(texte, feuille_);
            e->setObjectName(nom);
            e->setReadOnly(true);
            e->setFrame(false);
            e->setGeometry(place.x(), place.y(), 125, 16);
            e->setFont(policeVue(10));
            e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: navy; }").arg(kFondEntete.name()));
            return e;
        };

        QTableWidget* formes = grille(u8("pres") + n, 125, hauteur, lignes, 80, 40);
        formes->setItem(0, 0, new QTableWidgetItem(u8("Formes")));
        formes->setItem(0, 1, new QTableWidgetItem(u8(" Khi2")));
        if (c)
            for (int r = 1; r < lignes && r - 1 < static_cast<int>(c->formes.size()); ++r) {
                formes->setItem(r, 0, new QTableWidgetItem(c->formes[static_cast<std::size_t>(r - 1)].first));
                auto* k = new QTableWidgetItem(c->formes[static_cast<std::size_t>(r - 1)].second);
                k->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                formes->setItem(r, 1, k);
            }
        for (int r = 0; r < lignes; ++r)
            for (int col = 0; col < 2; ++col)
                if (auto* it = formes->item(r, col)) it->setForeground(couleur);
        formes->installEventFilter(copie_);
        const int classe = f.classe;
        connect(formes, &QTableWidget::cellDoubleClicked, this, [this, classe] { emit formesDoubleClic(classe); });
        QLineEdit* e1 = entete(u8("ents1") + n, u8("  Formes               Khi2"), formes->geometry());
        formes->show();
        e1->show();

        // The categorical keys: no source fills them, so they stay hidden.
        QTableWidget* cles = grille(u8("cle") + n, 380, 95, 6, 95, 25);
        cles->setItem(0, 0, new QTableWidgetItem(u8("Clés catégorielles")));
        cles->setItem(0, 1, new QTableWidgetItem(u8("Khi2")));
        connect(cles, &QTableWidget::cellClicked, this, [this, classe] { emit clesClic(classe); });
        QLineEdit* e2 = entete(u8("ents2") + n, u8("  Catégories           Khi2"), cles->geometry());
        cles->hide();
        e2->hide();
    }

    // A cross-sort names what it crossed.
    if (croise) {
        auto* labcah = new QLabel(u8("Classification ascendante hiérarchique des modalités"), feuille_);
        labcah->setObjectName(QStringLiteral("labcah"));
        labcah->setFont(policeVue(11, true));
        labcah->move(8, 125 + hauteur + 8);
        labcah->adjustSize();
        labcah->show();
        const QString quoi = t.genre == Genre::Formes ? u8("Croisement de la forme ") : u8("Croisement de la variable ");
        auto* labdess = new QLabel(quoi + fromCp1252(t.identifiant) + u8(" avec le corpus"), feuille_);
        labdess->setObjectName(QStringLiteral("labdess"));
        labdess->setFont(policeVue(11));
        labdess->move(8, 125 + hauteur + 26);
        labdess->adjustSize();
        labdess->show();
    }
}

bool PageSynthese::arbreVide() const { return lignes_.empty() && fsx::is_file(dendrogramme_); }

void PageSynthese::LireDendrogrammeCDH(const TraitementOuvert& t) {
    genre_ = t.genre;
    dendrogramme_ = t.fichierResultat(noms::kDendrogramme);
    const Dendrogramme d = LireDendrogrammeFichier(dendrogramme_, t.genre, RegleArbre::Ecran);
    lignes_ = d.lignes;
    // A damaged tree is not drawn: its missing joins would go unseen.
    const auto octets = readBytes(dendrogramme_);
    // A tree whose classes are not the profiles' (another analysis's file)
    // is damage too: its leaves would stand for classes the page has not.
    defautArbre_ = octets ? defautDendrogramme(*octets, t.genre, t.classes.get(), t.nombreClasses) : std::string();
    if (!defautArbre_.empty()) lignes_.clear();
    remplirClasses(t);

    // The tree.
    effacerControles();
    c_.ScrollBox1->horizontalScrollBar()->setValue(0);
    c_.ScrollBox1->verticalScrollBar()->setValue(0);
    echelle_ = echelleEcran(t.nombreClasses, static_cast<int>(lignes_.size()), pairesFeuilles(lignes_));
    geometrie_ = placerArbre(lignes_, echelle_);
    // Without a tree to draw, the classes and their forms, which the
    // profiles give, still stand in class order where a whole tree's leaves
    // would: each with its pie and name, without branches.
    std::vector<LigneArbre> lignesDessin = lignes_;
    GeometrieArbre geometrieDessin = geometrie_;
    if (lignes_.empty() && t.nombreClasses > 0) {
        echelle_ = echelleEcran(t.nombreClasses, 2 * t.nombreClasses - 1);
        for (int k = 1; k <= t.nombreClasses; ++k) {
            lignesDessin.push_back({"   Cl. " + std::to_string(k), 0, 0, true});
            GeometrieArbre::Rang r;
            r.x = (2 * k - 1) * echelle_.B + echelle_.A;
            r.y = echelle_.base - 19 * echelle_.parCaractere;
            r.feuille = true;
            r.classe = k;
            geometrieDessin.rangs.push_back(r);
        }
    }
    // Classes that the tree does not place (a cross-sort's default tree has
    // two leaves): each still stands, with its pie, name and forms, to the
    // right of the tree, without a branch; the page says why.
    manquantes_.clear();
    int largeur = echelle_.largeur;
    if (!lignes_.empty()) {
        std::vector<bool> placee(static_cast<std::size_t>(std::max(t.nombreClasses, 0)) + 1, false);
        int droite = echelle_.A, bas = echelle_.base - 19 * echelle_.parCaractere;
        for (const GeometrieArbre::Rang& r : geometrie_.rangs) {
            droite = std::max(droite, r.x);
            if (!r.feuille || !r.classe) continue;
            bas = r.y;
            if (*r.classe >= 1 && *r.classe <= t.nombreClasses) placee[static_cast<std::size_t>(*r.classe)] = true;
        }
        for (int k = 1; k <= t.nombreClasses; ++k) {
            if (placee[static_cast<std::size_t>(k)]) continue;
            manquantes_.push_back(k);
            droite += 2 * echelle_.B;
            lignesDessin.push_back({"   Cl. " + std::to_string(k), 0, 0, true});
            GeometrieArbre::Rang r;
            r.x = droite;
            r.y = bas;
            r.feuille = true;
            r.classe = k;
            geometrieDessin.rangs.push_back(r);
        }
        if (!manquantes_.empty()) largeur = std::max(largeur, droite + echelle_.B);
    }
    QPixmap image(largeur, kHauteurImage);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        feuilles_ = dessinerArbre(p, lignesDessin, geometrieDessin, classes_);
    }
    Image1_->setPixmap(image);
    Image1_->setGeometry(0, 0, largeur, kHauteurImage);
    Image1_->setVisible(!lignesDessin.empty());
    creerGrilles(t);
    if (!manquantes_.empty()) {
        QStringList classes;
        for (int k : manquantes_) classes << QString::number(k);
        const bool parDefaut = octets && *octets == texteDendroParDefaut();
        const QString pourquoi =
            parDefaut ? u8("le tri croisé n'a pas de dendrogramme et l'arbre par défaut n'a que deux classes")
                      : u8("le dendrogramme ne la place pas");
        auto* note = new QLabel(
            (manquantes_.size() == 1 ? u8("Classe %1 hors de l'arbre (%2) : elle est montrée à droite, sans branche.")
                                     : u8("Classes %1 hors de l'arbre (%2) : elles sont montrées à droite, sans "
                                          "branche."))
                .arg(classes.join(u8(", ")), pourquoi),
            feuille_);
        note->setObjectName(QStringLiteral("labhors"));
        note->setFont(policeVue(11));
        couleurTexte(note, QColor(Qt::red));
        note->setWordWrap(true);
        note->setFixedWidth(640);
        note->move(8, 125 + (croisement(t.genre) ? 245 + 44 : 350 + 8));
        note->adjustSize();
        note->show();
    }
    const int bas = 125 + (croisement(t.genre) ? 245 + 50 : 350) + 4;
    // The class boxes reach past the tree's own width with many classes:
    // the page holds them all, and the scroll box scrolls to them.
    const QRect contenu = feuille_->childrenRect();
    feuille_->setMinimumSize(std::max({largeur, 654, contenu.right() + 9}), std::max(bas, contenu.bottom() + 5));

    // The bar of classified u.c.e.
    QPixmap barre(118, 95);
    barre.fill(Qt::white);
    {
        QPainter p(&barre);
        texteClassees_ = dessinerClassees(p, classes_);
    }
    c_.graph->setPixmap(barre);

    // The pie of the classes.
    QPixmap secteurs(c_.VtChart1->width(), c_.VtChart1->height());
    secteurs.fill(Qt::transparent);
    {
        QPainter p(&secteurs);
        p.setRenderHint(QPainter::Antialiasing);
        const int cote = std::min(secteurs.width(), secteurs.height()) - 4;
        dessinerSecteurs(p, QRect((secteurs.width() - cote) / 2, 2, cote, cote), classes_);
    }
    c_.VtChart1->setPixmap(secteurs);
}

void PageSynthese::MiniatureAfc(const TraitementOuvert& t) {
    const LectureAfc r = LireAfc(t.fichierResultat(noms::kAfc), t.nombreClasses);
    switch (r.etat) {
        case EtatAfc::Absent:
            if (!signalerFichierIllisible(fenetre_, t.fichierResultat(noms::kAfc)))
                dialogs().message(fenetre_, QMessageBox::Critical, u8("Erreur fichier"),
                                  u8("Erreur à l'ouverture du fichier d'Afc"), QMessageBox::Ok, QMessageBox::Ok);
            return;
        case EtatAfc::Illisible:
            messageFichierEndommage(fenetre_, texteAfcEndommage(r.erreur), t.fichierResultat(noms::kAfc));
            // No thumbnail rather than points where the analysis did not
            // put them, nor that of the treatment shown before.
            miniature_ = {};
            c_.afc->clear();
            return;
        case EtatAfc::SansFacteurs:
        case EtatAfc::Ok:
            break;
    }
    miniature_ = rirazuz::MiniatureAfc(r.donnees, t.nombreClasses);
    const int W = c_.afc->width(), H = c_.afc->height();
    QPixmap image(W, H);
    {
        QPainter p(&image);
        dessinerMiniature(p, W, H, miniature_);
    }
    c_.afc->setPixmap(image);
}

// ---------------------------------------------------------------- printing

bool PageSynthese::DessinerSynthese(QPrinter& imprimante, const QString& traitement, const QString& entete) const {
    PageImprimee d;
    if (defautArbre_.empty()) d.lignes = LireDendrogrammeFichier(dendrogramme_, genre_, RegleArbre::Impression).lignes;
    // The classes the tree does not place stand after its last row, as on
    // the screen: leaves joined to nothing (a column of their own).
    if (!d.lignes.empty())
        for (int k : manquantes_) d.lignes.push_back({"   Cl. " + std::to_string(k), 0, -k, true});
    d.classes = classes_;
    d.miniature = miniature_;
    d.texteClassees = texteClassees_;
    d.traitement = traitement;
    d.entete = entete;
    imprimante.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&imprimante)) return false;
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    ::DessinerSynthese(p, page.size(), imprimante.resolution(), d);
    return p.end();
}
