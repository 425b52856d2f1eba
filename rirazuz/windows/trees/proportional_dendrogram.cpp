/*
 * Shows a hierarchical classification as coloured boxes placed on two scales of 0 to 100, with the
 * forms named at the left and a graduated scale beneath. The two chart windows share one base:
 * each derived constructor fills graphe_ from the tree, then has the chart widget made, which
 * reads graphe_ by reference and answers a press with the help notice. Saving and printing both
 * start from a grab of that widget; one window prints it in slices over several pages, the other
 * shrinks or enlarges it to a single page. Two small dialogs, a progress bar and an error notice,
 * stand apart from the charts.
 */
#include "proportional_dendrogram.h"

#include "cah_drawing.h"
#include "cdh_drawing.h"
#include "tree_picture_commands.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>

using namespace rirazuz;

namespace {

// The plot inside the chart: room on the left for the forms; its width is
// that of the fixed scale drawn under the chart, so that both agree.
QRectF zoneTrace(QSize t) { return QRectF(110, 2, std::min(581, t.width() - 120), t.height() - 2 - 8); }

}  // namespace

// Positions come in percent of the plot and v grows upwards while y grows downwards. On a 705 x
// 417 surface the plot runs from x = 110 to 691 and from y = 2 to 409, so u = 50 falls at x =
// 400.5 and v = 25 at y = 307.25. The painter's state is saved and restored, so the caller keeps
// its own pen, brush and font.
void DessinerDendrogrammeProportionnel(QPainter& p, QSize taille, const DendrogrammeProportionnel& d) {
    const QRectF z = zoneTrace(taille);
    auto X = [&](double u) { return z.left() + z.width() * u / 100.0; };
    auto Y = [&](double v) { return z.bottom() - z.height() * v / 100.0; };
    p.save();
    p.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    p.fillRect(z, QColor(192, 192, 192));
    // The left axis with its dotted minor ticks.
    p.setPen(Qt::black);
    p.drawLine(QPointF(z.left(), z.top()), QPointF(z.left(), z.bottom()));
    QFont f(u8("DejaVu Sans"));
    f.setPixelSize(9);
    p.setFont(f);
    // Each name is right-aligned against its tick in a band 14 pixels high centred on it, ending
    // at x = 104; names whose ticks are closer than that share part of their bands.
    for (const auto& [v, forme] : d.etiquettes) {
        const double y = Y(v);
        p.drawLine(QPointF(z.left() - 4, y), QPointF(z.left(), y));
        const QRectF r(0, y - 7, z.left() - 6, 14);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, fromCp1252(forme));
    }
    for (const BoiteProportionnelle& b : d.boites) {
        const QColor c = couleurRvb(b.couleur);
        // The corners of a box may come in either order. The greater y value gives the top edge,
        // because Y turns the axis over.
        const QRectF r(QPointF(X(std::min(b.x0, b.x1)), Y(std::max(b.y0, b.y1))),
                       QPointF(X(std::max(b.x0, b.x1)), Y(std::min(b.y0, b.y1))));
        p.setPen(QPen(c, 1));
        p.setBrush(c);
        p.drawRect(r);
        // The pen still has the colour of the box here, so the text would vanish into its own
        // background without the change to black.
        if (!b.texte.empty()) {
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, fromCp1252(b.texte));
        }
    }
    p.restore();
}

// The axis keeps 10 pixels free at both ends for the outer figures. On the 601-pixel picture it is
// 581 long: 0 stands at x = 10, 50 at 300.5 and 100 at 591, with ticks about 29 pixels apart,
// enough for number boxes 24 wide.
void DessinerEchelleProportionnelle(QPainter& p, QSize t) {
    p.save();
    p.fillRect(QRect(QPoint(0, 0), t), QColor(192, 192, 192));
    p.setPen(Qt::black);
    QFont f(u8("DejaVu Sans"));
    f.setPixelSize(9);
    p.setFont(f);
    const double gauche = 10;
    const double largeur = t.width() - 20;
    p.drawLine(QPointF(gauche, 2), QPointF(gauche + largeur, 2));
    for (int v = 0; v <= 100; v += 5) {
        const double x = gauche + largeur * v / 100.0;
        p.drawLine(QPointF(x, 2), QPointF(x, 7));
        p.drawText(QRectF(x - 12, 8, 24, 14), Qt::AlignCenter, QString::number(v));
    }
    p.restore();
}

TcahInfo::TcahInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(u8("cahInfo"));
    setWindowTitle(u8("Information"));
    setFixedSize(486, 206);
    setFont(policeVue(11));
    const char* lignes[] = {"La classe se découpe de droite à gauche en unités de plus en plus petites,",
                            "jusqu'à que ces unités se réduisent aux mots formant la classe.",
                            "L'épaisseur de chaque branche donne un ordre de grandeur du poids de ",
                            "l'unité, à gauche nous trouvons donc le poids de chaque mot."};
    auto* titre = new QLabel(u8("Dendrogramme de la classification hiérarchique ascendante."), this);
    QFont f = policeVue(15, true);
    f.setUnderline(true);
    titre->setFont(f);
    titre->setGeometry(16, 12, 460, 22);
    // The bound repeats the number of strings in lignes, so both change together. The tops fall at
    // 48, 70, 92 and 114; a fifth line would end at 154, just above the button at 160.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(u8(lignes[i]), this);
        l->setGeometry(16, 48 + 22 * i, 460, 18);
    }
    auto* ok = new QPushButton(u8("&Ok"), this);
    ok->setObjectName(u8("Button1"));
    ok->setGeometry((486 - 129) / 2, 160, 129, 25);
    connect(ok, &QPushButton::clicked, this, &TcahInfo::Button1Click);
}

void TcahInfo::Button1Click() { close(); }

// The chart widget has no picture of its own: each paint event draws the whole dendrogram again at
// the current size.
class GrapheProportionnel : public QWidget {
public:
    GrapheProportionnel(const DendrogrammeProportionnel& d, QWidget* parent) : QWidget(parent), d_(d) {}
    std::function<void()> clic;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DessinerDendrogrammeProportionnel(p, size(), d_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Every box and every form label answers with the help notice.
        if (zoneTrace(size()).contains(e->position()) || e->position().x() < zoneTrace(size()).left())
            if (clic) clic();
    }

private:
    // A reference, not a copy: the data must outlive the painting, and a change to it shows at the
    // next repaint.
    const DendrogrammeProportionnel& d_;
};

namespace {

// The chart saved as a bitmap file under the name the user chooses.
void enregistrerGraphe(QWidget* fenetre, QWidget* graphe) {
    // grab() renders the widget whole, including the part scrolled out of view.
    enregistrerImageSous(fenetre, nullptr, graphe->grab().toImage());
}

// The fixed scale picture under a chart.
QPixmap echelleProportionnelle() {
    // 601 is the greatest plot width, 581, plus the two margins of 10 that the scale keeps.
    QImage echelle(601, 25, QImage::Format_RGB32);
    QPainter p(&echelle);
    DessinerEchelleProportionnelle(p, echelle.size());
    p.end();
    return QPixmap::fromImage(echelle);
}

}  // namespace

// Menus, chart, help notice and window size are left to the derived constructors. The print
// question is a replaceable function, so a caller can choose the printer without showing a dialog.
FenetreProportionnelle::FenetreProportionnelle(ArbreCAH arbre, QWidget* parent)
    : QMainWindow(parent), arbre_(std::move(arbre)) {
    setWindowTitle(u8("Dendrogramme proportionnel"));
    setFont(policeVue(11));
    demanderImpression = [this](QPrinter& imprimante) {
        QPrintDialog d(&imprimante, this);
        return d.exec() == QDialog::Accepted;
    };
}

// graphe_ must be filled before this call, since the height is taken from it; hauteurMinimale only
// matters for a shorter chart. The widget is made without a parent and belongs to the scroll area
// once the caller passes it to setWidget().
void FenetreProportionnelle::creerGraphe(int largeur, int hauteurMinimale) {
    graphe1_ = new GrapheProportionnel(graphe_, nullptr);
    graphe1_->setObjectName(u8("dendro1"));
    graphe1_->setFixedSize(largeur, std::max(graphe_.hauteurGraphe, hauteurMinimale));
    graphe1_->clic = [this] { dendro1ClickSeries(); };
}

// False means there is nothing to print: a refusal is silent, a printer that cannot be started is
// reported first. After true the painter is active on the printer, and the caller draws and then
// ends it.
bool FenetreProportionnelle::commencerImpression(QPrinter& imprimante, QPainter& p) {
    if (!demanderImpression || !demanderImpression(imprimante)) return false;
    if (p.begin(&imprimante)) return true;
    dialogs().message(this, QMessageBox::Critical, u8("Erreur fichier "), u8("L'impression a échoué."),
                      QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

QWidget* FenetreProportionnelle::dendro1() const { return graphe1_; }

void FenetreProportionnelle::dendro1ClickSeries() {
    // Modality has to be set before show() to take effect. Unlike exec(), show() returns at once,
    // so the press handler is not held up.
    info_->setModal(true);
    info_->show();
    info_->raise();
}

void FenetreProportionnelle::Quitter1Click() { close(); }

void FenetreProportionnelle::Sauver1Click() { enregistrerGraphe(this, graphe1_); }

Tcahdendroepais::Tcahdendroepais(ArbreCAH arbre, QWidget* parent)
    : FenetreProportionnelle(std::move(arbre), parent) {
    setObjectName(u8("cahdendroepais"));
    // Closing also deletes the window, so it has to be created with new, and pointers to it are
    // dead after Quitter1Click has taken effect.
    setAttribute(Qt::WA_DeleteOnClose);
    // The tree is read from arbre_, because the parameter was moved from when the base was built.
    graphe_ = ConstruireDendrogrammeProportionnel(arbre_);
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->addAction(u8("&Enregistrer sous..."), this, &Tcahdendroepais::Sauver1Click)->setObjectName(u8("Sauver1"));
    fichier->addAction(u8("&Imprimer"), this, &Tcahdendroepais::Imprimer1Click)->setObjectName(u8("Imprimer1"));
    fichier->addSeparator();
    fichier->addAction(u8("&Quitter"), this, &Tcahdendroepais::Quitter1Click);

    auto* centre = new QWidget(this);
    fondUni(centre, Qt::white);
    setCentralWidget(centre);
    ScrollBox1 = new QScrollArea(centre);
    ScrollBox1->setObjectName(u8("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 766 in an area of 790 leaves 24 pixels for the vertical scroll bar. The horizontal bar is
    // off, so a wider chart would be cut at the right with no bar to reach it.
    creerGraphe(786 - 20, 1);
    ScrollBox1->setWidget(graphe1_);
    ScrollBox1->setGeometry(0, 0, 790, graphe_.hauteurDefilement);
    // The scale's zero lies 10 pixels inside its picture; placing the picture at 110 - 10 brings
    // that zero under the plot's left edge at x = 110.
    Image1 = new QLabel(centre);
    Image1->setObjectName(u8("Image1"));
    Image1->setPixmap(echelleProportionnelle());
    // The scale stands under the plot of the chart.
    Image1->setGeometry(110 - 10, ScrollBox1->y() + ScrollBox1->height(), 601, 25);
    resize(800, graphe_.hauteurFenetre);
    // The controls have fixed pixel positions, so the width is locked at 800 and only the height
    // can vary, up to 600.
    setMinimumWidth(800);
    setMaximumWidth(800);
    setMaximumHeight(600);
    info_ = new TcahInfo(this);
}

void Tcahdendroepais::Imprimer1Click() {
    QPrinter imprimante(QPrinter::HighResolution);
    // Declared after the printer so that it is destroyed before it: a painter must not outlive its
    // device.
    QPainter p;
    if (!commencerImpression(imprimante, p)) return;
    const QImage image = graphe1_->grab().toImage();
    // One page per 580 pixels of chart, each showing its own slice.
    const int pages = static_cast<int>(std::ceil(image.height() / 580.0));
    const QRect page = p.viewport();
    // One scale, taken from the width, serves every slice, so the branches keep their thickness
    // from page to page.
    const double echelle = page.width() / static_cast<double>(image.width());
    for (int i = 0; i < pages; ++i) {
        // The printer already stands on its first page; calling newPage() there too would leave a
        // blank sheet in front.
        if (i > 0) imprimante.newPage();
        // The last slice is only as high as what remains: an image 1300 high gives slices of 580,
        // 580 and 140. Asking copy() for rows past the bottom would add empty pixels.
        const QImage tranche = image.copy(0, i * 580, image.width(), std::min(580, image.height() - i * 580));
        p.drawImage(QRectF(0, 0, tranche.width() * echelle, tranche.height() * echelle), tranche);
    }
    p.end();
}

// ------------------------------------------------------------ Tdendroepais

Tdendroepais::Tdendroepais(ArbreCAH arbre, QWidget* parent) : FenetreProportionnelle(std::move(arbre), parent) {
    setObjectName(u8("dendroepais"));
    // With an empty tree graphe_ stays as it was constructed, and the minimum height given below
    // still yields a chart of at least 417 pixels.
    if (!arbre_.noeuds.empty()) graphe_ = ConstruireDendrogrammeProportionnel(arbre_);
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    QAction* sauver = fichier->addAction(u8("&Sauver"), this, &Tdendroepais::Sauver1Click);
    sauver->setObjectName(u8("Sauver1"));
    sauver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* imprimer = fichier->addAction(u8("&Imprimer"), this, &Tdendroepais::Imprimer1Click);
    imprimer->setObjectName(u8("Imprimer1"));
    imprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    fichier->addAction(u8("&Quitter"), this, &Tdendroepais::Quitter1Click)->setObjectName(u8("Quitter1"));

    auto* centre = new QWidget(this);
    fondUni(centre, Qt::white);
    setCentralWidget(centre);
    auto* defilement = new QScrollArea(centre);
    defilement->setObjectName(u8("ScrollBox1"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setGeometry(0, 16, 745, 417);
    // The minimum equals the height of the scroll area, so a short chart fills it instead of
    // leaving a gap above the scale.
    creerGraphe(725 - 20, 417);
    defilement->setWidget(graphe1_);
    auto* image = new QLabel(centre);
    image->setObjectName(u8("Image1"));
    image->setPixmap(echelleProportionnelle());
    image->setGeometry(104, 432, 601, 25);
    auto* ok = new QPushButton(u8("&Ok"), centre);
    ok->setObjectName(u8("Button1"));
    // 488 is counted from the top of the window, but the central widget starts below the menu bar:
    // with a bar 22 high the button goes to y = 466.
    ok->setGeometry(296, 488 - menuBar()->sizeHint().height(), 145, 25);
    connect(ok, &QPushButton::clicked, this, &Tdendroepais::Button1Click);
    resize(755, 569);
    move(41, 122);
    // Made last: the window's own controls come first among its children.
    info_ = new TcahInfo(this);
}

void Tdendroepais::Button1Click() { close(); }

void Tdendroepais::Imprimer1Click() {
    QPrinter imprimante(QPrinter::HighResolution);
    QPainter p;
    if (!commencerImpression(imprimante, p)) return;
    // The whole chart on one page, at the page's width or height.
    const QImage image = graphe1_->grab().toImage();
    const QRect page = p.viewport();
    // The smaller ratio wins so that neither side overflows. For an image of 705 x 2115 on a page
    // of 4000 x 6000 the ratios are about 5.67 and 2.84; the height decides and the chart is 2000
    // wide.
    const double echelle = std::min(page.width() / static_cast<double>(image.width()),
                                    page.height() / static_cast<double>(image.height()));
    p.drawImage(QRectF(0, 0, image.width() * echelle, image.height() * echelle), image);
    p.end();
}

// ------------------------------------------------------------ notices

Tcahbarre::Tcahbarre(QWidget* parent) : QDialog(parent) {
    setObjectName(u8("cahbarre"));
    setWindowTitle(u8("En cours ..."));
    setFixedSize(490, 95);
    setFont(policeVue(11));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u8("ProgressBar1"));
    ProgressBar1->setGeometry(16, 24, 449, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
}

// A notice with a single way on: the button, centred at x = 161, just closes it and no choice is
// passed back.
Tcahnon_calculee::Tcahnon_calculee(QWidget* parent) : QDialog(parent) {
    setObjectName(u8("cahnon_calculee"));
    setWindowTitle(u8("Erreur"));
    setFixedSize(475, 161);
    setFont(policeVue(11));
    auto* l = new QLabel(u8("La classification n'a pas été calculée pour cette classe !"), this);
    l->setObjectName(u8("Label1"));
    QFont times(u8("Liberation Serif"));
    times.setPixelSize(19);
    times.setBold(true);
    l->setFont(times);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(8, 32, 459, 30);
    auto* ok = new QPushButton(u8("&Ok"), this);
    ok->setObjectName(u8("Button1"));
    ok->setGeometry((475 - 153) / 2, 100, 153, 33);
    connect(ok, &QPushButton::clicked, this, &Tcahnon_calculee::Button1Click);
}

void Tcahnon_calculee::Button1Click() { close(); }
