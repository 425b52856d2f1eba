/*
 * Two modeless dialogs on a common base ask a number of forms on behalf of a view. The view calls
 * ouvrir, which stores its callback and shows the dialog through montrer; the Ok click runs
 * verifier, closes the dialog and then uses the callback if the caller still exists. TImpdic
 * passes the number to the callback, while TExp gets a table from it and writes its first rows to
 * a file. Since the dialogs are reused, each ouvrir replaces the caller and callback of the one
 * before.
 */
#include "print_export_dialogs.h"

#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/session.h"
#include "rirazuz/core/table_export.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"

#include "platform/files.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// The label is sized at once, so that the caller can place the next one from its right edge.
QLabel* etiquette(QWidget* parent, const QString& texte, int x, int y) {
    auto* l = new QLabel(texte, parent);
    l->setFont(policeVue(11));
    l->move(x, y);
    l->adjustSize();
    return l;
}

}  // namespace

// ---------------------------------------------------------------- shared

DialogueNombre::DialogueNombre(const QString& titre, const QString& question, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(titre);
    setModal(false);
    // Wide enough for the caption ("Enregistrer sous...") beside the icon
    // and the buttons of a window manager's title bar.
    QFont gras = font();
    gras.setBold(true);
    // A caption 130 pixels wide in bold gives a width of 250; one of 90 would give 210 and is
    // brought up to 220.
    setFixedSize(std::max(220, QFontMetrics(gras).horizontalAdvance(titre) + 120), 134);
    etiquette(this, question, 10, 12);
    seuil = new QLineEdit(QStringLiteral("10"), this);
    seuil->setObjectName(QStringLiteral("seuil"));
    seuil->setGeometry(10, 32, 60, 22);
    seuil->setFont(policeVue(11));
    QLabel* total = etiquette(this, u8("Nombre total de formes :"), 10, 64);
    ouvrante_ = etiquette(this, u8("("), total->geometry().right() + 6, 64);
    // The zeros only hold the place: montrer writes the real total and moves the closing
    // parenthesis.
    nbtot = etiquette(this, u8("0000"), ouvrante_->geometry().right() + 1, 64);
    nbtot->setObjectName(QStringLiteral("nbtot"));
    fermante_ = etiquette(this, u8(")"), nbtot->geometry().right() + 1, 64);
    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(30, 96, 75, 26);
    Button1->setDefault(true);
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(115, 96, 75, 26);
    connect(Button1, &QPushButton::clicked, this, &DialogueNombre::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &DialogueNombre::Button2Click);
}

std::optional<int> DialogueNombre::nombre() const { return rirazuz::nombreDeFormes(seuil->text().toStdString()); }

void DialogueNombre::Button2Click() { close(); }

void DialogueNombre::montrer(QWidget* appelant, int total) {
    appelant_ = appelant;
    nbtot->setText(QString::number(total));
    // The label must take its new size before the parenthesis moves, because the new place is
    // computed from the label's right edge.
    nbtot->adjustSize();
    fermante_->move(nbtot->geometry().right() + 1, fermante_->y());
    show();
    // The dialog may already be open behind other windows, where show alone would change nothing.
    raise();
}

// An empty result tells the Ok handlers to return before they close the dialog or use their
// callback.
std::optional<int> DialogueNombre::verifier() {
    const std::optional<int> n = nombre();
    if (!n) {
        dialogs().message(this, QMessageBox::NoIcon, QApplication::applicationName(), u8("Erreur de saisie"),
                          QMessageBox::Ok, QMessageBox::Ok);
        seuil->setText(QStringLiteral("10"));
    }
    return n;
}

// ---------------------------------------------------------------- printing

TImpdic::TImpdic(QWidget* parent)
    : DialogueNombre(u8("Impression"), u8("Nombre de formes à imprimer :"), parent) {
    setObjectName(QStringLiteral("Impdic"));
    centreOnScreen(this);
}

void TImpdic::ouvrir(QWidget* appelant, int total, std::function<void(int)> imprimer) {
    // Stored until the next ouvrir, so what it captures must live as long as the calling view.
    imprimer_ = std::move(imprimer);
    montrer(appelant, total);
}

void TImpdic::Button1Click() {
    const std::optional<int> n = verifier();
    if (!n) return;
    close();
    // The view may have been closed and deleted since it opened the dialog.
    if (appelant_ && imprimer_) imprimer_(*n);
}

// ---------------------------------------------------------------- export

TExp::TExp(Session& session, QWidget* parent)
    : DialogueNombre(u8("Enregistrer sous..."), u8("Nombre de formes à enregistrer:"), parent),
      session_(session) {
    setObjectName(QStringLiteral("Exp"));
}

void TExp::ouvrir(QWidget* appelant, int total, std::function<const QTableWidget*()> table) {
    table_ = std::move(table);
    montrer(appelant, total);
}

void TExp::Button1Click() {
    const std::optional<int> n = verifier();
    if (!n) return;
    close();
    if (!appelant_ || !table_) return;
    const QTableWidget* grille = table_();
    // No table ends the command before a file name is asked for.
    if (!grille) return;
    const std::string dossier = session_.traitement ? session_.traitement->dossierAnalyse : std::string();
    const QString fichier = dialogs().fichierAEnregistrer(appelant_, u8("Enregistrer sous..."), u8(dossier),
                                                          u8("Fichier texte (*.txt);;Format Excel (*.xls)"));
    if (fichier.isEmpty()) return;

    // The rows under the title row, read now.
    std::vector<std::vector<std::string>> rangs;
    // Row 0 holds the titles and is skipped: n = 10 takes rows 1 to 10, or fewer when the table
    // ends first. With n = 0 the list stays empty and is still passed on to be written.
    for (int r = 1; r < grille->rowCount() && static_cast<int>(rangs.size()) < *n; ++r) {
        std::vector<std::string> rang;
        for (int c = 0; c < grille->columnCount(); ++c) {
            const QTableWidgetItem* it = grille->item(r, c);
            // A cell that was never set has no item; the empty string keeps the cells after it in
            // their columns.
            rang.push_back(it ? toCp1252(it->text()) : std::string());
        }
        rangs.push_back(std::move(rang));
    }
    ecrireSortie(appelant_, u8("Erreur fichier"), fichier, rirazuz::ExportTableau(rangs, rangs.size()));
}

// Grid row r goes to row r + 1 under the titles, the layout that TExp reads. Only the texts are
// copied, so later changes to the grid do not reach the copy. The pointer must be released before
// a non-null parent is destroyed, since Qt deletes a parent's children as well.
std::unique_ptr<QTableWidget> grilleAvecTitres(const QTableWidget& grille, const QStringList& titres, QWidget* parent) {
    auto copie = std::make_unique<QTableWidget>(grille.rowCount() + 1, grille.columnCount(), parent);
    // Hidden explicitly, or showing the parent later would show this child too.
    copie->hide();
    for (int c = 0; c < grille.columnCount() && c < titres.size(); ++c) copie->setItem(0, c, new QTableWidgetItem(titres[c]));
    for (int r = 0; r < grille.rowCount(); ++r)
        for (int c = 0; c < grille.columnCount(); ++c)
            if (const QTableWidgetItem* it = grille.item(r, c)) copie->setItem(r + 1, c, new QTableWidgetItem(it->text()));
    return copie;
}
