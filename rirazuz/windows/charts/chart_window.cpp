/*
 * Builds a framed window around one pie and carries out the commands of its menu. The rows live in
 * pie_: remplir replaces the whole pie, a paste replaces its rows alone, and both end in dessiner,
 * which rebuilds the chart and its legend from them. The saved, copied and archived pictures are
 * taken from the Zone widget, and printing renders that same widget, so the caption and the menu
 * stay out of them. Folders come from the treatment and the archive heading from a callback, both
 * set from outside; the commands allow for either being absent.
 */
#include "chart_window.h"

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/windows/output/archive_entry.h"
#include "widgets/dialog_service.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/archive_document.h"
#include "platform/files.h"
#include "rirazuz/windows/output/print_dialog.h"
#include "widgets/print_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <QLabel>

namespace {

// Slices of one pie must be told apart: as many colours as a pie may hold
// slices (24 modalities and the unmarked units).
const QColor kCouleursTranches[] = {
    QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),   QColor(214, 39, 40),
    QColor(148, 103, 189), QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127),
    QColor(188, 189, 34),  QColor(23, 190, 207),  QColor(0, 0, 128),     QColor(128, 0, 0),
    QColor(0, 128, 128),   QColor(128, 128, 0),   QColor(255, 215, 0),   QColor(75, 0, 130),
    QColor(0, 100, 0),     QColor(255, 105, 180), QColor(70, 130, 180),  QColor(210, 105, 30),
    QColor(154, 205, 50),  QColor(112, 128, 144), QColor(220, 20, 60),   QColor(64, 224, 208),
    QColor(205, 133, 63),
};

// Gives an empty array for a null image or a failed encoding, which is what the caller tests.
QByteArray octetsImage(const QImage& image, const char* format) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&tampon, format)) return {};
    return octets;
}

}  // namespace

FenetreGraphique::FenetreGraphique(Genre genre, QWidget* parent) : QFrame(parent), genre_(genre) {
    setObjectName(genre == Genre::G3 ? QStringLiteral("Formg3") : QStringLiteral("Formg4"));
    // The object name serves as caption until remplir brings the pie's own.
    setWindowTitle(objectName());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    fondUni(this, Qt::white);
    resize(208, genre == Genre::G3 ? 246 : 244);

    // Inside the charts window the caption has no title bar of its own: a
    // strip above the menu shows it, as a tool window's title would.
    Legende = new QLabel(windowTitle(), this);
    Legende->setObjectName(QStringLiteral("Legende"));
    Legende->setFont(policeVue(10, true));
    Legende->setContentsMargins(4, 1, 4, 1);
    fondUni(Legende, QColor(0, 0, 128));
    couleurTexte(Legende, Qt::white);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setFont(policeVue(10));
    // Keeps the menu inside this frame on platforms that would otherwise move it to a bar shared
    // by the whole desktop.
    MainMenu1->setNativeMenuBar(false);
    QMenu* fichier = MainMenu1->addMenu(u8("&Fichier"));
    fichier->setObjectName(QStringLiteral("Fichier1"));
    const auto item = [this](QMenu* menu, const char* nom, const QString& texte, void (FenetreGraphique::*slot)()) {
        QAction* a = menu->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(fichier, "Enregistrersous1", u8("&Enregistrer sous..."), &FenetreGraphique::Enregistrersous1Click);
    item(fichier, "Imprimer1", u8("&Imprimer"), &FenetreGraphique::Imprimer1Click);
    // The two kinds give this item different object names but share one slot, so a lookup by name
    // has to know the kind.
    if (genre == Genre::G3)
        item(fichier, "Envoyerversachivegraphique1", u8("&Envoyer vers l'archive graphique"),
             &FenetreGraphique::Envoyerversarchivegraphique1Click);
    else
        item(fichier, "Envoyerversarchivegraphique1", u8("&Envoyer vers l'archive graphique"),
             &FenetreGraphique::Envoyerversarchivegraphique1Click);
    fichier->addSeparator();
    item(fichier, "Fermer1", u8("&Fermer"), &FenetreGraphique::Fermer1Click);
    QMenu* edition = MainMenu1->addMenu(u8("&Edition"));
    edition->setObjectName(QStringLiteral("Edition1"));
    item(edition, "Copier1", u8("&Copier"), &FenetreGraphique::Copier1Click);
    item(edition, "Coller1", u8("Co&ller"), &FenetreGraphique::Coller1Click);

    // The drawing: the title, the pie, and beside it a legend that names
    // every slice whole.
    Zone = new QWidget(this);
    Zone->setObjectName(QStringLiteral("Zone"));
    fondUni(Zone, Qt::white);
    Titre = new QLabel(Zone);
    Titre->setObjectName(QStringLiteral("Titre"));
    Titre->setFont(policeVue(11, true));
    Titre->setAlignment(Qt::AlignCenter);
    Titre->setWordWrap(true);
    chart_ = new QChart();
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(0, 0, 0, 0));
    chart_->setAnimationOptions(QChart::NoAnimation);
    // The chart's own legend gives way to the Tranches label, whose rows dessiner writes.
    chart_->legend()->hide();
    VtChart1 = new QChartView(chart_, Zone);
    VtChart1->setObjectName(QStringLiteral("VtChart1"));
    VtChart1->setRenderHint(QPainter::Antialiasing);
    VtChart1->setFrameStyle(QFrame::NoFrame);
    VtChart1->setMinimumSize(90, 90);
    Tranches = new QLabel(Zone);
    Tranches->setObjectName(QStringLiteral("Tranches"));
    // Since the text is read as HTML, labels must be escaped before they go in.
    Tranches->setTextFormat(Qt::RichText);
    auto* dessin = new QHBoxLayout();
    dessin->setContentsMargins(0, 0, 0, 0);
    // The stretch factors give spare width to the pie, while the legend keeps the width its text
    // needs.
    dessin->addWidget(VtChart1, 1);
    dessin->addWidget(Tranches, 0, Qt::AlignVCenter);
    auto* lz = new QVBoxLayout(Zone);
    lz->setContentsMargins(4, 4, 6, 4);
    lz->addWidget(Titre);
    lz->addLayout(dessin, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    l->addWidget(Legende);
    l->addWidget(MainMenu1);
    l->addWidget(Zone, 1);
}

void FenetreGraphique::remplir(const rirazuz::SpecPie& pie) {
    // A copy is kept because redrawing, copying and pasting all work from the rows after the
    // caller's pie is gone.
    pie_ = pie;
    setWindowTitle(u8(pie.legende));
    Legende->setText(windowTitle());
    dessiner();
}

void FenetreGraphique::dessiner() {
    // This also deletes the former series, so repeated fills and pastes do not pile up in the
    // chart.
    chart_->removeAllSeries();
    chart_->setTitle(QString());
    Titre->setText(u8(pie_.titre));
    auto* serie = new QPieSeries();
    serie->setPieSize(0.95);
    // The legend's rows: a smaller font when the slices are many.
    const std::size_t n = pie_.lignes.size();
    // Up to 10 slices use size 11, 11 to 16 use size 10, and 17 or more use size 9.
    const int taille = n <= 10 ? 11 : n <= 16 ? 10 : 9;
    QString legende = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (std::size_t i = 0; i < n; ++i) {
        // The table holds 25 colours; a 26th slice, at index 25, would take the first colour
        // again. The same colour goes to the slice and to its square in the legend, which is what
        // links the two.
        const QColor couleur = kCouleursTranches[i % std::size(kCouleursTranches)];
        QPieSlice* tranche = serie->append(u8(pie_.lignes[i].libelle), pie_.lignes[i].valeur);
        tranche->setColor(couleur);
        tranche->setBorderColor(Qt::white);
        // Both values are put in by one call, so a label that itself contains "%1" is not
        // substituted again. Escaping keeps "<" and "&" as plain characters, and white-space:pre
        // keeps runs of spaces and stops the row from wrapping.
        legende += QStringLiteral("<tr><td style=\"color:%1\">&#9632;</td><td style=\"white-space:pre\">%2</td></tr>")
                       .arg(couleur.name(), u8(pie_.lignes[i].libelle).toHtmlEscaped());
    }
    legende += QStringLiteral("</table>");
    // The chart owns the series from here on.
    chart_->addSeries(serie);
    Tranches->setFont(policeVue(taille));
    Tranches->setText(legende);
}

// The picture has the size of the widget on screen, so resizing the window changes what is saved.
QImage FenetreGraphique::image() const { return Zone->grab().toImage(); }

bool FenetreGraphique::imprimer(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The drawing of the screen, scaled to the width of the page; the pie
    // and the text stay drawings, not a picture of the screen.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio is taken so that neither side overflows: a page of 4000 by 6000 and a
    // drawing of 400 by 200 give 10 and 30, hence 10. The floor of 1 avoids a division by zero for
    // a widget without size.
    const double echelle = std::min(page.width() / double(std::max(Zone->width(), 1)),
                                    page.height() / double(std::max(Zone->height(), 1)));
    painter.scale(echelle, echelle);
    Zone->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void FenetreGraphique::erreurFichier(const QString& texte, const QString& fichier) {
    dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier"), texte + u8("\nFichier : ") + fichier,
                      QMessageBox::Ok, QMessageBox::Ok);
}

void FenetreGraphique::Enregistrersous1Click() {
    // A false answer ends the command before any dialog opens.
    if (!::resultatsAJour(this)) return;
    const QString dossier = traitement_ ? u8(traitement_->dossierResultats) : QString();
    const QString chemin = dialogs().fichierAEnregistrer(this, u8("Enregistrer sous"), dossier,
                                                         u8("Images Bitmap (*.bmp)"));
    // An empty path means the dialog was cancelled.
    if (chemin.isEmpty()) return;
    // A picture file whatever the name typed: the bitmap format.
    const QByteArray octets = octetsImage(image(), "BMP");
    // The image is encoded in memory first, so a failed encoding is reported without the chosen
    // file being written.
    if (octets.isEmpty())
        erreurFichier(u8("Impossible d'enregistrer l'image."), chemin);
    else
        ecrireSortie(this, u8("Erreur fichier"), chemin, octets.toStdString());
}

void FenetreGraphique::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer the page goes into a PDF document.
        const QString dossier = traitement_ ? u8(traitement_->dossierResultats) : QString();
        const QString chemin = dialogs().fichierAEnregistrer(this, u8("Imprimer dans un fichier PDF"), dossier,
                                                             u8("Documents PDF (*.pdf)"));
        if (chemin.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chemin);
    } else {
        // The dialog works on the same printer object that is drawn on below, so the choices made
        // in it apply to the page.
        QPrintDialog dialogue(&printer, this);
        if (!executerDialogueImpression(dialogue, traitement_ ? traitement_->dossierAnalyse : std::string()))
            return;
    }
    QString raison;
    // The drawing is passed as a function that returns false when the printer cannot be painted
    // on. On failure the message names the output file if there is one, else the printer.
    if (!imprimerEntier(printer, [&] { return imprimer(printer); }, &raison))
        erreurFichier(u8("Impossible d'imprimer le graphique : %1.").arg(raison),
                      printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
}

void FenetreGraphique::Copier1Click() {
    // The picture for other programs, the rows for a paste into a chart.
    auto* donnees = new QMimeData();
    donnees->setImageData(image());
    donnees->setText(u8(rirazuz::texteLignes(pie_.lignes)));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(donnees);
}

void FenetreGraphique::Coller1Click() {
    const QString texte = QApplication::clipboard()->text();
    const auto lignes = rirazuz::lignesCollees(texte.toStdString());
    // Text that does not parse as rows leaves the chart as it is.
    if (!lignes) return;
    // Title and caption stay; the pasted rows last until the next remplir.
    pie_.lignes = *lignes;
    dessiner();
}

void FenetreGraphique::Fermer1Click() { close(); }

// Adds one entry to the archive document in a fixed order: heading, picture, blank lines. The
// document is saved only at the end, and each failure before that returns early, so a heading is
// not saved without its picture.
void FenetreGraphique::Envoyerversarchivegraphique1Click() {
    if (!::resultatsAJour(this)) return;
    if (!traitement_) return;
    const std::string chemin =
        traitement_->dossierAnalyse + std::string(rirazuz::noms::kArchive) + "/Archive graphique.doc";
    // The folder may not exist yet, so it is made before the document is opened.
    if (!fsx::make_directories(fsx::parent(chemin))) {
        erreurFichier(u8("Impossible de créer le dossier de l'archive."), u8(fsx::parent(chemin)));
        return;
    }
    archive::Document doc(chemin);
    if (!doc.open()) {
        erreurFichier(u8("L'archive graphique ne peut pas être lue%1.").arg(u8(doc.read_fault())), u8(chemin));
        return;
    }
    // Without a callback the heading is just the window's caption between line breaks.
    const QString entete = enteteArchive_ ? enteteArchive_(*this) : u8("\n") + windowTitle() + u8("\n");
    doc.append_text(entete.toStdString());
    if (!ajouterImage(doc, image())) {
        erreurFichier(u8("Impossible de préparer l'image du graphique."), u8(chemin));
        return;
    }
    doc.append_text("\n\n\n\n");
    if (!doc.save()) erreurFichier(u8("Impossible d'écrire dans l'archive graphique."), u8(chemin));
}

QString FenetreGraphique::titre() const { return Titre->text(); }
