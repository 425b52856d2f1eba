/*
 * Runs a concordance search for a dictionary view and supplies the small widgets and messages
 * around it. `lancerConcordance` checks the dictionary file, then the corpus in memory, and only
 * then opens the progress dialog, searches and writes the pane. The other functions build
 * captions, sort glyphs, file paths and a table copy, and keep no state between calls.
 */
#include "dictionary_common.h"

#include "concordance_progress.h"
#include "dialog_service.h"
#include "dictionary_grid.h"
#include "result_names.h"
#include "styled_text.h"
#include "window_text.h"

#include "platform/files.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTextEdit>

QFont courierGras(int pixels) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    // A font sized in pixels reports -1 as its point size, which is why `placerLegende` asks for
    // the pixel size first.
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

QLineEdit* etiquetteConcordance(QWidget* parent, const char* nom, const QColor& couleur) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFont(courierGras(12));
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(240, 240, 240));
    p.setColor(QPalette::Text, couleur);
    e->setPalette(p);
    return e;
}

QIcon glypheTri(const std::string& dossierDemarrage, bool haut) {
    const std::string fichier =
        fsx::resolve(dossierDemarrage + "/tvr/images/" + (haut ? "trianglehaut.bmp" : "trianglebas.bmp"));
    QPixmap image;
    // A picture that exists but does not load falls through to the drawn triangle, so the button
    // gets a glyph in either case.
    if (fsx::is_file(fichier) && image.load(QString::fromStdString(fichier))) return QIcon(image);
    QPixmap p(11, 11);
    // A new pixmap has undefined content; it must be filled before the triangle is drawn.
    p.fill(Qt::transparent);
    QPainter peintre(&p);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(QColor(64, 64, 64));
    const QPolygonF triangle = haut ? QPolygonF({QPointF(1, 9), QPointF(10, 9), QPointF(5.5, 2)})
                                    : QPolygonF({QPointF(1, 2), QPointF(10, 2), QPointF(5.5, 9)});
    peintre.drawPolygon(triangle);
    return QIcon(p);
}

void placerLegende(QLineEdit* mots, QLineEdit* forme, int largeurFenetre) {
    const int taille = forme->font().pixelSize() > 0 ? forme->font().pixelSize() : forme->font().pointSize();
    // The width is set first because the centring below reads it. Eight characters at 12 pixels
    // give 96; with `mots` 200 wide in a window of 600, the pair starts at 300 - 148 = 152 and
    // `forme` stands at 352. In a window of 300 the result would be 2, so 50 is used.
    forme->setFixedWidth(std::max(10, static_cast<int>(forme->text().size()) * taille));
    const int gauche = std::max(50, largeurFenetre / 2 - (forme->width() + mots->width()) / 2);
    mots->move(gauche, mots->y());
    forme->move(gauche + mots->width(), forme->y());
    // With the cursor at 0, a text longer than its field shows its beginning.
    mots->setCursorPosition(0);
    forme->setCursorPosition(0);
}

void messageFichierIllisible(QWidget* parent, const std::string& chemin) {
    dialogs().message(parent, QMessageBox::Critical, u8("Problème fichier"),
                      u8("Le fichier ne peut pas être lu.\nFichier : ") + u8(chemin), QMessageBox::Ok,
                      QMessageBox::Ok);
}

void messageUnitesAbsentes(QWidget* parent) {
    dialogs().message(parent, QMessageBox::Critical, u8("Problème fichier"), u8(rirazuz::kMessageUniteAbsente),
                      QMessageBox::Ok, QMessageBox::Ok);
}

// The caller owns the copy and must drop it while `parent` still lives, since a Qt parent deletes
// its remaining children. The items belong to the table. Note the argument order: `cellule` takes
// the column first, `setItem` the row.
std::unique_ptr<QTableWidget> copierGrille(const GrilleDictionnaire& grille, QWidget* parent) {
    const int colonnes = grille.model()->columnCount();
    auto copie = std::make_unique<QTableWidget>(grille.nombreLignes(), colonnes, parent);
    copie->hide();
    for (int r = 0; r < grille.nombreLignes(); ++r)
        for (int c = 0; c < colonnes; ++c) copie->setItem(r, c, new QTableWidgetItem(grille.cellule(c, r)));
    return copie;
}

std::string fichierUnites(const TraitementOuvert& t) { return t.fichierResultat(rirazuz::noms::kUce); }

std::string fichierDictionnaire(const TraitementOuvert& t) {
    // The two strings are joined as they are, so no separator is added here.
    return t.dossierAnalyse + std::string(rirazuz::noms::kDictionnaire);
}

std::optional<rirazuz::ResultatConcordance> lancerConcordance(QWidget* vue, const TraitementOuvert& t,
                                                              TForm36& progres, QTextEdit* pane,
                                                              const std::vector<std::string>& textes,
                                                              rirazuz::Liaison liaison, int classe,
                                                              rirazuz::Disposition disposition) {
    const std::string dico = fichierDictionnaire(t);
    // Checked before anything is opened: on this path the pane keeps its old text and no progress
    // dialog appears.
    if (!fsx::is_file(fsx::resolve(dico))) {
        messageFichierIllisible(vue, dico);
        return std::nullopt;
    }
    // A treatment whose unit file was missing has no corpus in memory.
    if (!t.corpus) {
        messageUnitesAbsentes(vue);
        pane->clear();
        return rirazuz::ResultatConcordance{};
    }
    progres.commencer(u8(t.totalUce));
    auto r = rirazuz::ConstruireConcordance(dico, t.corpus.get(), textes, liaison, classe, disposition,
                                            progres.suivi());
    // Closed before the result is looked at, so that the error message does not come up beside a
    // progress dialog still open.
    progres.close();
    if (!r) {
        messageFichierIllisible(vue, dico);
        return std::nullopt;
    }
    ecrireTexteStyle(pane, r->texte, 10);
    return r;
}
