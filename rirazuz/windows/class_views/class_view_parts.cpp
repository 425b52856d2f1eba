/*
 * Supplies the pieces that tabbed table views are built from: tab bars, header buttons, grids with
 * row-wise keyboard handling, file problem messages that close the view, and table printing. A
 * grid gets its keyboard filter when it is created, and a later call to clavierParLignes gives
 * that same filter new callbacks. For printing, imprimerTableau draws with a painter, a page size
 * and a page-break function, the same four arguments that imprimerEnPdf and imprimerAvecDialogue
 * hand to their drawing callback. The function held by dialogueImpressionVues is the one piece of
 * state that lasts between calls.
 */
#include "class_view_parts.h"

#include "widgets/dialog_service.h"
#include "platform/files.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/windows/output/print_dialog.h"
#include "rirazuz/windows/output/table_printing.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/view_window.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/print_dialog.h"
#include "widgets/window_text.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Draws the sort glyph on a transparent 11 by 11 pixmap. With haut the apex is at (5.5, 2) above a
// base at y = 9; otherwise the base is at y = 2 and the apex points down to y = 9.
QIcon triangle(bool haut) {
    QPixmap image(11, 11);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    QPainterPath t;
    if (haut) {
        t.moveTo(5.5, 2);
        t.lineTo(10, 9);
        t.lineTo(1, 9);
    } else {
        t.moveTo(1, 2);
        t.lineTo(10, 2);
        t.lineTo(5.5, 9);
    }
    t.closeSubpath();
    p.drawPath(t);
    return QIcon(image);
}

// Event filter that makes an item view react to keys by whole rows. It is a child of the view it
// watches, so the view owns it and deletes it.
class ClavierLignes : public QObject {
public:
    explicit ClavierLignes(QAbstractItemView* liste) : QObject(liste), liste_(liste) {
        setObjectName(QStringLiteral("ClavierLignes"));
        liste->installEventFilter(this);
    }
    // When true, Left and Right are swallowed, so the current cell stays in its column.
    bool colonnesFixes = false;
    // Called when a key has moved the current cell to another row; when empty, the arrow and page
    // keys are left to the view without any follow-up.
    std::function<void()> ligneChangee;
    // Called on Return or Enter with a current row; when empty, the view receives those keys as
    // usual.
    std::function<void()> entree;

protected:
    // Returning true consumes the key, returning false passes it on to the view. The row is read
    // before the view reacts, so it is the row being left, or -1 when there is no current cell.
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (objet != liste_ || e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl and the keypad flag are ignored, so Ctrl+Home acts as Home and the keypad's Enter
        // as Enter. With Shift, Alt or another modifier the view handles the key itself.
        const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
        if (m != Qt::NoModifier) return false;
        const QModelIndex courant = liste_->currentIndex();
        const int ligne = courant.isValid() ? courant.row() : -1;
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!entree) return false;
                // With no current row the key is still consumed, but nothing is called.
                if (ligne >= 0) entree();
                return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
                return colonnesFixes;
            // The move is made here in full, keeping the column, since a table view by itself
            // would take Home and End along the row. As the new row is set at once, ligneChangee
            // can be called directly; End on the last row moves nothing and calls nothing. An
            // empty list just consumes the key.
            case Qt::Key_Home:
            case Qt::Key_End: {
                const int n = liste_->model() ? liste_->model()->rowCount() : 0;
                if (n > 0) {
                    const int cible = k->key() == Qt::Key_Home ? 0 : n - 1;
                    const int colonne = courant.isValid() ? courant.column() : 0;
                    const QModelIndex i = liste_->model()->index(cible, colonne);
                    liste_->setCurrentIndex(i);
                    liste_->scrollTo(i);
                    if (cible != ligne && ligneChangee) ligneChangee();
                }
                return true;
            }
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                if (!ligneChangee) return false;
                // The list moves when the key reaches it, after this filter.
                QPointer<QAbstractItemView> l = liste_;
                // The check is queued so that it runs once the view has moved. Down on the last
                // row leaves the row equal to ligne, so no callback follows. With this as context,
                // the call is dropped if the filter is deleted first.
                QMetaObject::invokeMethod(
                    this,
                    [this, l, ligne] {
                        if (!l || !ligneChangee) return;
                        const QModelIndex i = l->currentIndex();
                        if (i.isValid() && i.row() != ligne) ligneChangee();
                    },
                    Qt::QueuedConnection);
                return false;
            }
            default:
                return false;
        }
    }

private:
    QAbstractItemView* liste_;
};

}  // namespace

// Installs the filter on the first call; later calls reuse it, so that one key press never
// triggers two filters. Each call replaces all three settings, so a caller that adds callbacks
// must pass colonnesFixes again.
void clavierParLignes(QAbstractItemView* liste, bool colonnesFixes, std::function<void()> ligneChangee,
                      std::function<void()> entree) {
    // ClavierLignes has no Q_OBJECT macro, so the object name is what identifies the filter: no
    // other direct child of the view may bear it.
    auto* c = liste->findChild<ClavierLignes*>(QStringLiteral("ClavierLignes"), Qt::FindDirectChildrenOnly);
    if (!c) c = new ClavierLignes(liste);
    c->colonnesFixes = colonnesFixes;
    c->ligneChangee = std::move(ligneChangee);
    c->entree = std::move(entree);
}

// The view is used again after the message, so it must still exist when the message returns.
void fermerSurProbleme(QWidget* vue, const QString& texte) {
    dialogs().message(vue, QMessageBox::Critical, u8("Problème fichier"), texte, QMessageBox::Ok,
                      QMessageBox::Ok);
    vue->close();
}

void fermerSurFichierManquant(QWidget* vue, const std::string& chemin, const QString& texte) {
    // A true result closes the view without showing texte, so the user gets one message and not
    // two.
    if (signalerFichierIllisible(vue, chemin)) {
        vue->close();
        return;
    }
    // The step to run, and the file it writes: a file taken away after the
    // run is named as the others are.
    QString dit = phraseFinie(texte);
    if (!chemin.empty() && !dit.contains(u8(chemin))) dit += ligneFichier(dit, chemin);
    fermerSurProbleme(vue, dit);
}

// Reads the class count from columns de to a of the fourth line of the profile file. On
// std::nullopt the message has been shown and the view told to close, so the caller has only to
// stop. A null t is treated as an unreadable file with an empty path.
std::optional<int> lireNbClassesProfil(QWidget* vue, const TraitementOuvert* t, int de, int a) {
    const auto octets = t ? rirazuz::readBytes(t->fichierProfils) : std::nullopt;
    if (!octets) {
        const std::string chemin = t ? t->fichierProfils : std::string();
        fermerSurFichierManquant(vue, chemin, u8("Le fichier ") + u8(chemin) + u8(" ne peut pas être lu."));
        return std::nullopt;
    }
    const auto l = rirazuz::splitLines(*octets);
    // Fewer than four lines gives the same empty result as a field that is not a number, so l[3]
    // is never read out of range.
    const auto n = l.size() >= 4 ? rirazuz::parseInteger(rirazuz::columns(l[3], de, a)) : std::nullopt;
    // Emptied or damaged since the opening: tables of no class would pass
    // for a result.
    if (!n || *n < 1) {
        fermerSurProbleme(vue, u8("Le fichier des profils des classes est vide ou n'annonce aucune classe : la vue "
                                  "ne peut pas être montrée.\nFichier : ") +
                                   u8(rirazuz::nomFichier(t->fichierProfils)));
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

QVBoxLayout* colonneCentrale(QWidget* centre, int espacement) {
    fondUni(centre, kCouleurMenu);
    auto* v = new QVBoxLayout(centre);
    v->setContentsMargins(6, 4, 6, 6);
    v->setSpacing(espacement);
    return v;
}

// The flag is captured by reference and read at each tab change, so it must outlive the tab bar.
// While it is true, changes are ignored: adding the first tab to an empty bar already emits
// currentChanged. clic is called unchecked and must not be empty.
QTabBar* ongletsDeClasses(QWidget* parent, int points, const bool& enRemplissage,
                          std::function<void()> clic) {
    auto* onglets = new QTabBar(parent);
    onglets->setObjectName(QStringLiteral("Onglets"));
    onglets->setExpanding(false);
    onglets->setUsesScrollButtons(true);
    onglets->setFont(policeVue(points));
    QObject::connect(onglets, &QTabBar::currentChanged, onglets,
                     [&enRemplissage, clic = std::move(clic)](int) {
                         if (!enRemplissage) clic();
                     });
    return onglets;
}

QIcon triangleHaut() { return triangle(true); }
QIcon triangleBas() { return triangle(false); }

QPushButton* boutonEntete(QWidget* parent, const char* nom, const QString& legende, int largeur) {
    auto* b = new QPushButton(legende, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setLayoutDirection(Qt::RightToLeft);  // the glyph at the right of the caption
    b->setFixedWidth(largeur);
    b->setFont(policeVue(11));
    return b;
}

// Text is white on dark colours and black on others: a lightness of 64, as for (0, 0, 128), gives
// white, and 192 gives black. The colour is also kept as a property, readable without parsing the
// style sheet.
void colorerOngletChoisi(QTabBar* onglets, const QColor& couleur) {
    const QColor texte = couleur.lightness() < 110 ? Qt::white : Qt::black;
    onglets->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 4px; }"
                       "QTabBar::tab:selected { background: %1; color: %2; }")
            .arg(couleur.name(), texte.name()));
    onglets->setProperty("couleurChoisie", couleur);
}

QTableWidget* nouvelleGrille(QWidget* parent, const std::vector<int>& largeurs) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QStringLiteral("Grille"));
    g->setColumnCount(static_cast<int>(largeurs.size()));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->setFont(policeVue(11));
    g->setWordWrap(false);
    for (std::size_t c = 0; c < largeurs.size(); ++c) {
        g->setColumnWidth(static_cast<int>(c), largeurs[c]);
        // A width of 0 hides the column but keeps its number, so the row data needs no shifting.
        if (largeurs[c] == 0) g->setColumnHidden(static_cast<int>(c), true);
    }
    // Tab leaves the list, as in the other lists of the views.
    g->setTabKeyNavigation(false);
    clavierParLignes(g, true);
    return g;
}

// Values beyond the grid's columns are dropped, and a short row leaves cells without an item, for
// which item() returns null. The grid takes ownership of the items.
void remplirGrille(QTableWidget* grille, const std::vector<QStringList>& lignes,
                   const std::vector<int>& colonnesNombres) {
    grille->setTextElideMode(Qt::ElideNone);
    grille->clearContents();
    grille->setRowCount(static_cast<int>(lignes.size()));
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r)
        for (int c = 0; c < lignes[static_cast<std::size_t>(r)].size() && c < grille->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(lignes[static_cast<std::size_t>(r)][c]);
            if (std::find(colonnesNombres.begin(), colonnesNombres.end(), c) != colonnesNombres.end())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grille->setItem(r, c, item);
        }
}

void imprimerTableau(QPainter& p, int largeurPage, int hauteurPage, const QString& titre,
                     const std::vector<ColonneImprimee>& colonnes, const std::vector<int>& traits,
                     const std::vector<QStringList>& lignes, const std::function<void()>& nouvellePage) {
    const double fh = hauteurPage / 3969.0;
    const double fw = largeurPage / 2880.0;
    auto X = [&](int x) { return static_cast<int>(x * fh); };
    auto Y = [&](int y) { return static_cast<int>(y * fw); };
    // The size 9 of the page units' scale, a page of 300 points an inch:
    // the rows, 50 units apart, always hold their text.
    QFont police(QStringLiteral("DejaVu Sans"));
    // For a page 2880 pixels wide, fw is 1 and the size is 37 pixels, below the row step of 50.
    // The minimum of 1 is there because Qt refuses a pixel size of 0.
    police.setPixelSize(std::max(1, static_cast<int>(9 * fw * 300 / 72)));
    ColonnesImpression cadre;
    for (const ColonneImprimee& c : colonnes) {
        cadre.xCellules.push_back(c.xCellule);
        cadre.xEntetes.push_back(c.xEntete);
    }
    cadre.xCadre = traits;
    // Row 0 is the header and row r is lignes[r - 1], hence the row count plus one given to
    // placerColonnes. value() yields an empty text for a row that is too short.
    const auto cellule = [&](int c, int r) {
        if (r == 0) return colonnes[static_cast<std::size_t>(c)].entete;
        return lignes[static_cast<std::size_t>(r - 1)].value(c);
    };
    cadre = placerColonnes(p, police, fh, static_cast<int>(largeurPage / fh), cadre, cellule,
                           static_cast<int>(lignes.size()) + 1);
    const int parPage = 70;
    // The layout's y is the top of a text; drawText takes its baseline.
    const auto ecrire = [&p](int x, int y, const QString& texte) {
        p.drawText(x, y + p.fontMetrics().ascent(), texte);
    };
    std::size_t premier = 0;
    int page = 1;
    // The body runs at least once, so an empty table still prints a page with its title and
    // headers. With 71 rows, the first page takes 70 and the second 1; a new page is asked for
    // only while rows remain.
    do {
        const std::size_t n = std::min<std::size_t>(parPage, lignes.size() - premier);
        police.setBold(true);
        p.setFont(police);
        p.setPen(Qt::red);
        ecrire(X(1000), Y(180), titre);
        p.setPen(Qt::black);
        for (std::size_t c = 0; c < colonnes.size(); ++c) ecrire(X(cadre.xEntetes[c]), Y(290), colonnes[c].entete);
        police.setBold(false);
        // The painter keeps its own copy of the font, so each change to police must be set again
        // to take effect.
        p.setFont(police);
        for (std::size_t j = 1; j <= n; ++j) {
            const QStringList& l = lignes[premier + j - 1];
            for (int c = 0; c < static_cast<int>(colonnes.size()) && c < l.size(); ++c)
                ecrire(X(cadre.xCellules[static_cast<std::size_t>(c)]), Y(320 + 50 * static_cast<int>(j)), l[c]);
        }
        // With two rows, their tops are at 370 and 420 and the frame closes at 500. The frame
        // needs at least one vertical line, since back() is taken from it.
        const int bas = 400 + 50 * static_cast<int>(n);
        for (int y : {270, 350, bas}) p.drawLine(X(380), Y(y), X(cadre.xCadre.back()), Y(y));
        for (int x : cadre.xCadre) p.drawLine(X(x), Y(270), X(x), Y(bas));
        // Below the frame, which a full page draws down to 3900.
        ecrire(X(1500), Y(kHautPiedDePage), QStringLiteral("Page %1").arg(page));
        premier += n;
        ++page;
        if (premier < lignes.size()) nouvellePage();
    } while (premier < lignes.size());
}

// Returns false when the painter cannot start on the file. The page-break function refers to the
// local printer, so dessiner must not keep it after returning.
bool imprimerEnPdf(const QString& chemin, const PagesImprimees& dessiner) {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(chemin);
    QPainter p;
    if (!p.begin(&imprimante)) return false;
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    dessiner(p, page.width(), page.height(), [&] { imprimante.newPage(); });
    return p.end();
}

// Returns a reference to the stored function, so assigning to it changes the dialog for later
// calls of imprimerAvecDialogue. A parent that is not a TVue, or has no analysis open, gives an
// empty folder.
std::function<bool(QPrinter& imprimante, QWidget* parent)>& dialogueImpressionVues() {
    // The printer as the other views choose it, a file proposed in the
    // analysis folder.
    static std::function<bool(QPrinter&, QWidget*)> dialogue = [](QPrinter& imprimante, QWidget* parent) {
        const auto* vue = qobject_cast<const TVue*>(parent);
        return choisirImprimante(imprimante, parent,
                                 vue && vue->traitement() ? u8(vue->traitement()->dossierAnalyse) : QString());
    };
    return dialogue;
}

void imprimerAvecDialogue(QWidget* parent, const PagesImprimees& dessiner) {
    QPrinter imprimante(QPrinter::HighResolution);
    // A false result ends the call without printing or message.
    if (!dialogueImpressionVues()(imprimante, parent)) return;
    QString raison;
    const bool imprime = imprimerEntier(
        imprimante,
        [&] {
            QPainter p;
            if (!p.begin(&imprimante)) return false;
            // The page size is read after the dialog, which may have changed the paper or the
            // resolution.
            const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
            dessiner(p, page.width(), page.height(), [&] { imprimante.newPage(); });
            return p.end();
        },
        &raison);
    if (!imprime) signalerImpressionEchouee(parent, imprimante, raison);
}
