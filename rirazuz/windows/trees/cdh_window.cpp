/*
 * Shows a descending classification as a horizontal tree or as a vertical one with a box of forms
 * under each class. Opening loads the class profiles, then reads the tree file, lays it out and
 * paints it into Image; the vertical drawing reads the file again and also builds labels, headings
 * and text boxes. These controls are found again by names holding the tree and class numbers,
 * which clicks, sorts and filters take apart. The forms shown are kept per class in
 * formesAffichees_, apart from the profiles in chaine_, so a filter can start again from the full
 * list.
 */
#include "cdh_window.h"

#include "rirazuz/windows/shell/view_window.h"

#include "rirazuz/windows/output/archive_entry.h"
#include "widgets/dialog_service.h"
#include "picture_surface.h"
#include "tree_picture_commands.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/shell/file_messages.h"

#include "platform/files.h"
#include "rirazuz/windows/output/print_dialog.h"

#include <algorithm>

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

using namespace rirazuz;

namespace {

// The places of the form are window places; the tool bar (41 high) is above
// the scrolled surface, whose origin is the window's y 40.
constexpr int kHautSurface = 40;

// Puts one character on each line, with a blank line between words and `blancsAvant` blank lines
// on top. The words "AB" and "C" with one blank before give "\nA\nB\n\nC\n".
QString lettresVerticales(const QStringList& mots, int blancsAvant) {
    QString t(blancsAvant, QLatin1Char('\n'));
    for (int i = 0; i < mots.size(); ++i) {
        if (i > 0) t += QLatin1Char('\n');
        for (QChar c : mots[i]) t += QString(c) + QLatin1Char('\n');
    }
    return t;
}

// The size is set in pixels, so the height of the letters does not follow the screen resolution.
// The parent widget owns the label.
QLabel* banniere(QWidget* parent, const char* nom, const QString& texte, const QColor& couleur) {
    auto* m = new QLabel(texte, parent);
    m->setObjectName(QString::fromLatin1(nom));
    m->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    f.setBold(true);
    m->setFont(f);
    fondUni(m, QColor(192, 192, 192));
    couleurTexte(m, couleur);
    return m;
}

// Makes the class lists for the archive. The form is converted from cp1252 to UTF-8, while the
// khi2 and the count are appended as they stand. Without profiles the text is a single line break.
std::string listeClasses(const ClassesProfil* chaine) {
    std::string t = "\n";
    if (!chaine) return t;
    for (const Cl& c : chaine->classes) {
        t += "\n\nClasse " + c.numero + "\n";
        t += "  Forme                 Khi2  Eff\n";
        for (const M& m : c.formes) t += cp1252::to_utf8(m.forme) + " " + m.khi2 + " " + m.effectif + "\n";
    }
    return t;
}

}  // namespace

TForm17::TForm17(Session& session, const DemandeVue& demande, QWidget* parent) : TVue(session, demande, parent) {
    setObjectName(u8("Form17"));
    setWindowTitle(u8("Form17"));
    // Mode 0 opens on the first classification. Another value is kept as it is; DessinerArbreCDH
    // brings back to 1 whatever lies outside 1 to 3.
    classifications_ = demande.modeAffichage == 0 ? 1 : demande.modeAffichage;
    resize(822, 639);
    creerMenus();
    creerControles();
    Form21 = new TForm21(this);
    Form22 = new TForm22(this);
    Form23 = new TForm23(this);
    // The three dialogs share one callback. It is not told which box is meant: appliquerFiltre
    // takes it from boiteChoisie_, set when the context menu opens.
    for (DialogueFiltre* d : {static_cast<DialogueFiltre*>(Form21), static_cast<DialogueFiltre*>(Form22),
                              static_cast<DialogueFiltre*>(Form23)})
        d->appliquer = [this](const ChoixFiltre& c) { appliquerFiltre(c); };
    // Imprimer1Click prints when this returns true. Without a treatment the dialog receives an
    // empty folder.
    demanderImpression = [this](QPrinter& imprimante) {
        QPrintDialog d(&imprimante, this);
        return executerDialogueImpression(d, traitement() ? traitement()->dossierAnalyse : std::string());
    };
}

TForm17::~TForm17() = default;

void TForm17::creerMenus() {
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    Enregistrersous1 = fichier->addAction(u8("&Enregistrer sous..."), this, &TForm17::Enregistrersous1Click);
    Imprimer1 = fichier->addAction(u8("&Imprimer"), this, &TForm17::Imprimer1Click);
    Exporterverslarchivegraphique1 = fichier->addAction(u8("&Envoyer vers l'archive graphique"), this,
                                                        &TForm17::Exporterverslarchivegraphique1Click);
    QAction* n1 = fichier->addSeparator();
    // These commands and their separator start hidden and disabled, which leaves "&Fermer" alone
    // in the menu at first.
    for (QAction* a : {Enregistrersous1, Imprimer1, Exporterverslarchivegraphique1, n1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    fichier->addAction(u8("&Fermer"), this, &TForm17::Fermer1Click)->setObjectName(u8("Fermer1"));
    Enregistrersous1->setObjectName(u8("Enregistrersous1"));
    Imprimer1->setObjectName(u8("Imprimer1"));
    Exporterverslarchivegraphique1->setObjectName(u8("Exporterverslarchivegraphique1"));

    Affichage1 = menuBar()->addMenu(u8("&Affichage"));
    Affichage1->setObjectName(u8("Affichage1"));
    Vertical1 = Affichage1->addAction(u8("&Horizontal"), this, &TForm17::Vertical1Click);
    Vertical1->setObjectName(u8("Vertical1"));
    Affichage1->addSeparator();
    CDH1 = Affichage1->addMenu(u8("C.D.H"));
    CDH1->setObjectName(u8("CDH1"));
    CDH1->addAction(u8("Numéro &1"), this, &TForm17::Numro11Click);
    CDH1->addAction(u8("Numéro &2"), this, &TForm17::Numro21Click);
    CDH1->addAction(u8("Numéro 1 &et 2"), this, &TForm17::Numro1et21Click);
    Affichage1->menuAction()->setVisible(false);
    Affichage1->menuAction()->setEnabled(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u8("PopupMenu1"));
    QMenu* filtrer = PopupMenu1->addMenu(u8("&Filtrer par"));
    Khi21 = filtrer->addAction(u8("&Khi2"), this, &TForm17::Khi21Click);
    Effectif1 = filtrer->addAction(u8("&Effectif"), this, &TForm17::Effectif1Click);
    Typedeforme1 = filtrer->addAction(u8("&Type de forme"), this, &TForm17::Typedeforme1Click);
    for (QAction* a : {Khi21, Effectif1, Typedeforme1}) a->setCheckable(true);
}

void TForm17::creerControles() {
    defilement_ = new QScrollArea(this);
    defilement_->setObjectName(u8("Defilement"));
    defilement_->setFrameShape(QFrame::NoFrame);
    // The scroll area does not stretch its content: the size of the surface is set by
    // ajusterSurface, to be called after controls are added, moved or hidden.
    defilement_->setWidgetResizable(false);
    // Created without a parent because setWidget below gives it to the scroll area, which then
    // owns it.
    surface_ = new QWidget;
    surface_->setObjectName(u8("Surface"));
    fondUni(surface_, Qt::white);
    surface_->resize(800, 600);
    defilement_->setWidget(surface_);
    setCentralWidget(defilement_);

    Image = new ToileImage(surface_);
    Image->setObjectName(u8("Image"));
    Image->dimensionner(730, 200);
    placer(Image, 24, 40);

    // Holds the class boxes of the vertical presentation. Its hidden state also tells which
    // presentation is on, see vertical(), so it must be shown and hidden together with the change
    // of presentation.
    SB = new QWidget(surface_);
    SB->setObjectName(u8("SB"));
    fondUni(SB, Qt::white);
    SB->setGeometry(0, 256 - kHautSurface, 2001, 313);
    SB->hide();

    Memo1 = banniere(surface_, "Memo1", lettresVerticales({u8("PREMIERE"), u8("CLASSIFICATION"), u8("DESCENDANTE")}, 1),
                     Qt::white);
    Memo2 = banniere(surface_, "Memo2", lettresVerticales({u8("DEUXIEME"), u8("CLASSIFICATION"), u8("DESCENDANTE")}, 1),
                     Qt::white);
    Memo3 = banniere(surface_, "Memo3", lettresVerticales({u8("CLASSIFICATIONS"), u8("DESCENDANTES")}, 3), Qt::white);
    // The three banners lie at the same place; the one raised last is the one seen.
    for (QLabel* m : {Memo2, Memo3, Memo1}) m->setGeometry(0, 41 - kHautSurface, 25, 2015);

    // The two pictures that the user drags over the tree: clear, empty, of
    // their size, at their place.
    auto imageMobile = [this](const char* nom, int largeur, int hauteur, int x, int y) {
        auto* t = new ToileImage(surface_);
        t->setObjectName(u8(nom));
        t->setTransparente(true);
        t->dimensionner(largeur, hauteur);
        t->effacer();
        placer(t, x, y);
        t->setCursor(Qt::PointingHandCursor);
        return t;
    };
    Image1 = imageMobile("Image1", 153, 137, 128, 88);
    legende = imageMobile("legende", 129, 137, 632, 64);
    for (ToileImage* t : {Image1, legende}) {
        t->hide();
        t->pression = [this, t](QMouseEvent* e) {
            Image1MouseDown();
            // The grip point is kept in the picture's own coordinates, for glisser to subtract.
            priseImage_ = e->position().toPoint();
            Q_UNUSED(t);
        };
        t->deplacement = [this, t](QMouseEvent* e) { glisser(t, e); };
        t->doubleClic = [this](QMouseEvent*) { Image1DblClick(); };
    }

    bout = new EtiquetteCliquable(surface_);
    bout->setObjectName(u8("bout"));
    bout->setGeometry(24, 25 - kHautSurface, 177, 90);
    bout->setAttribute(Qt::WA_TranslucentBackground);
    bout->clic = [this] { boutClick(); };
    bout->hide();
}

// Turns a window place into a surface place: 40 is taken off y, and the result is held at 0 or
// more. Thus y 64 gives 24, while y 25 gives 0 instead of -15. x is unchanged.
void TForm17::placer(QWidget* w, int x, int y) { w->move(x, std::max(0, y - kHautSurface)); }

// Fits the surface to its content. It starts from the size of the viewport, so the white ground
// fills the window even when the tree is small.
void TForm17::ajusterSurface() {
    int largeur = defilement_->viewport()->width();
    int hauteur = defilement_->viewport()->height();
    // Image is counted by name because isVisible is false for the children as long as the window
    // itself is not on screen.
    for (QWidget* w : surface_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() || w == Image) {
            // QRect::right() is the last column inside the rectangle, hence the + 1 to get a
            // width.
            largeur = std::max(largeur, w->geometry().right() + 1);
            // Labels other than bout count for the width alone: the banners are 2015 high and
            // would otherwise give a long empty scroll.
            if (!qobject_cast<QLabel*>(w) || w == bout) hauteur = std::max(hauteur, w->geometry().bottom() + 1);
        }
    surface_->resize(largeur, hauteur);
}

// isHidden is true when the widget itself was hidden, whereas isVisible would also be false while
// the window is not shown yet. The answer therefore holds before the opening too.
bool TForm17::vertical() const { return !SB->isHidden(); }

// Classes are numbered from 1, so class k is at index k - 1. An unknown class gives a shared empty
// list. The reference must not be kept across a new vertical drawing, which refills the lists.
const std::vector<M>& TForm17::formesAffichees(int classe) const {
    static const std::vector<M> vide;
    if (classe < 1 || classe > static_cast<int>(formesAffichees_.size())) return vide;
    return formesAffichees_[static_cast<std::size_t>(classe - 1)];
}

// Class 12 of tree 1 has the box "d1c12". A box waiting for its deletion has lost its name and is
// not found; the result is then null.
QTextEdit* TForm17::boite(int arbre, int classe) const {
    return SB->findChild<QTextEdit*>(u8("d%1c%2").arg(arbre).arg(classe), Qt::FindDirectChildrenOnly);
}

DialogueFiltre* TForm17::dialogueFiltre(Filtre f) const {
    return f == Filtre::Khi2 ? static_cast<DialogueFiltre*>(Form21)
           : f == Filtre::Effectif ? static_cast<DialogueFiltre*>(Form22)
                                   : static_cast<DialogueFiltre*>(Form23);
}

// ------------------------------------------------------------ opening

void TForm17::FormShow() {
    impression_ = false;
    if (const auto& t = traitement()) {
        if (t->genre == Genre::Double) CDH1->setEnabled(true);
        if (t->genre == Genre::Simple) CDH1->setEnabled(false);
    }
    // The profiles come before the tree: their classes serve to check the tree file and to colour
    // the drawing.
    ChargerProfilsClasses();
    DisposerArbreCDH();
    defilement_->verticalScrollBar()->setValue(0);
}

void TForm17::ChargerProfilsClasses() {
    // Emptied first, so that a refused file or a missing treatment leaves no profiles rather than
    // those of the previous loading.
    chaine_.reset();
    const auto& t = traitement();
    if (!t) return;
    const ChargementProfils r = rirazuz::ChargerProfilsClasses(t->fichierProfils);
    if (const QString refus = texteProfilsRefuses(r, t->fichierProfils); !refus.isEmpty()) {
        dialogs().message(this, QMessageBox::Critical, u8("Erreur de fichier "),
                          refus + u8("\nFichier : ") + u8(rirazuz::nomFichier(t->fichierProfils)), QMessageBox::Ok,
                          QMessageBox::Ok);
        return;
    }
    chaine_ = *r.classes;
    texteUceClassees_ = chaine_->texteUceClassees;
}

// Returns the fault found in the tree file, or an empty text. Missing bytes also give an empty
// text, so callers must test `bytes` as well before reading the trees.
std::string TForm17::defautArbre(const std::optional<std::string>& bytes) const {
    const auto& t = traitement();
    if (!bytes || !t) return {};
    // Its classes must be the profiles' ones: a tree of another analysis
    // would show its classes beside this one's u.c.e.
    const ClassesProfil* classes = chaine_ ? &*chaine_ : t->classes.get();
    return defautDendrogramme(*bytes, t->genre, classes, t->nombreClasses);
}

// Sets the title of the window; the picture of the legend is the member `legende`, without the
// underscore.
void TForm17::legende_(const QString& suffixe) {
    setWindowTitle(u8("Dendrogramme - C.D.H - ") + session().legende + suffixe);
}

// Draws the horizontal presentation. The file is read at each call, so coming back from the
// vertical presentation shows its present content.
void TForm17::DisposerArbreCDH() {
    const auto& t = traitement();
    if (!t) return;
    legende_(classifications_ == 1   ? u8(" - 1ère classification descendante")
             : classifications_ == 2 ? u8(" - 2ème classification descendante")
                                     : u8(" - classifications descendantes 1 et 2"));
    Memo3->raise();
    const std::string fichier = t->fichierResultat(noms::kDendrogramme);
    const auto bytes = readBytes(fichier);
    // A missing file is told here unless a print is running or signalerFichierIllisible has
    // returned true, which avoids a second message for the same file.
    if (!bytes && !impression_ && !signalerFichierIllisible(this, fichier))
        dialogs().message(this, QMessageBox::Warning, u8("Problème fichier"),
                          u8("Le dendrogramme est introuvable : ") + fromCp1252(fichier), QMessageBox::Ok,
                          QMessageBox::Ok);
    // A damaged file draws no tree: a missing join would go unseen.
    const std::string defaut = defautArbre(bytes);
    // dommageDit_ limits this message to the first time, since each change of presentation comes
    // through here again.
    if (!defaut.empty() && !impression_ && !dommageDit_) {
        dommageDit_ = true;
        messageFichierEndommage(
            this, u8("Le dendrogramme est endommagé (%1) : l'arbre n'est pas dessiné.").arg(u8(defaut)), fichier);
    }
    // Without usable bytes the list is empty, and the layout and the drawing still run on it, so
    // that no earlier tree is kept in arbres_.
    arbres_ = bytes && defaut.empty() ? LireArbresCDH(*bytes) : std::vector<ArbreCDH>{};
    horizontale_ = disposerHorizontal(arbres_, t->genre == Genre::Double);
    // Sized before the painter is opened: an image must not be replaced while a painter is working
    // on it.
    Image->dimensionner(730, horizontale_.hauteurImage);
    placer(Image, 60, horizontale_.hautImage);
    {
        // The block ends the painter before the picture is repainted on screen.
        QPainter p(&Image->image());
        p.setRenderHint(QPainter::Antialiasing, false);
        DessinerArbreHorizontal(p, horizontale_, chaineClasses(), texteUceClassees_,
                                partClassees(t->uceClassees, t->totalUce));
    }
    Image->update();
    ajusterSurface();
}

void TForm17::effacerImage() {
    Image->effacer();
}

// Removes the labels, headings and boxes made by DessinerArbreCDH. It runs before each new
// drawing, since the new controls take the same names.
void TForm17::supprimerControlesVerticaux() {
    for (QWidget* w : surface_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString n = w->objectName();
        // The name is the sole mark of these controls: L and a tree digit, as "L112", or P with at
        // least two more characters, as "Pf112". A lasting child of the surface must not have such
        // a name, or it would be deleted here.
        if (n.startsWith(u8("L1")) || n.startsWith(u8("L2")) || (n.startsWith(u8("P")) && n.size() > 2)) {
            w->hide();
            w->deleteLater();
            // deleteLater keeps the widget alive until the event loop runs again. Without its name
            // it can no longer be taken for the new control of the same name.
            w->setObjectName(QString());
        }
    }
    for (QTextEdit* b : SB->findChildren<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString n = b->objectName();
        if (n.size() > 2 && n[0] == QLatin1Char('d') && n[2] == QLatin1Char('c')) {
            // Forgotten along with the box, so a later filter does not reach a deleted widget.
            if (boiteChoisie_ == b) boiteChoisie_ = nullptr;
            b->hide();
            b->deleteLater();
            b->setObjectName(QString());
        }
    }
}

// ------------------------------------------------------------ vertical

void TForm17::Vertical1Click() {
    effacerImage();
    supprimerControlesVerticaux();
    // The caption of the command holds the state: "&Vertical" means that a click goes to the
    // vertical presentation. A change of this text must be made in both branches too.
    if (Vertical1->text() == u8("&Vertical")) {
        classifications_ = 1;
        // Shown before the drawing because ajusterSurface, at its end, counts the visible
        // children.
        Image1->show();
        legende->show();
        SB->show();
        Vertical1->setText(u8("&Horizontal"));
        defilement_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        CDH1->setEnabled(true);
        DessinerArbreCDH();
    } else {
        // Hidden before the horizontal drawing, so that ajusterSurface leaves them out of the
        // size.
        Image1->hide();
        legende->hide();
        SB->hide();
        bout->hide();
        defilement_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Vertical1->setText(u8("&Vertical"));
        CDH1->setEnabled(false);
        DisposerArbreCDH();
    }
}

void TForm17::choisirClassification(int c) {
    // A second tree exists only in a double treatment.
    const auto& t = traitement();
    // Choices 2 and 3 need two trees, in a double treatment; otherwise the first classification is
    // shown. arbres_ still holds the trees of the last drawing here.
    if (c != 1 && (!t || t->genre != Genre::Double || arbres_.size() < 2)) c = 1;
    classifications_ = c;
    effacerImage();
    supprimerControlesVerticaux();
    Image1->show();
    legende->show();
    SB->show();
    DessinerArbreCDH();
    // With both trees side by side the columns stay narrow: the khi2 and count headings are hidden
    // and the labels disabled. Button1Click ignores a disabled label, so the boxes keep the width
    // of the layout.
    if (c == 3)
        for (QWidget* w : surface_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString n = w->objectName();
            if (n.startsWith(u8("L1")) || n.startsWith(u8("L2"))) w->setEnabled(false);
            if (n.startsWith(u8("Pf"))) w->setFixedWidth(98);
            if (n.startsWith(u8("Pk")) || n.startsWith(u8("Pe"))) w->hide();
        }
}

void TForm17::Numro11Click() { choisirClassification(1); }
void TForm17::Numro21Click() { choisirClassification(2); }
void TForm17::Numro1et21Click() { choisirClassification(3); }

// Replaces the whole text of a box, one line per form. The colour goes to the text format and to
// the palette, and the cursor returns to the start so that the first forms are in view.
void TForm17::ecrireBoite(QTextEdit* b, int arbre, const std::vector<M>& formes, const QColor& couleur) {
    b->clear();
    QString texte;
    for (const M& m : formes) texte += fromCp1252(ligneBoite(m, arbre)) + u8("\n");
    b->setTextColor(couleur);
    b->setPlainText(texte);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Text, couleur);
    b->setPalette(pal);
    b->moveCursor(QTextCursor::Start);
}

void TForm17::DessinerArbreCDH() {
    const auto& t = traitement();
    if (!t) return;
    hauteurBoites_ = 0;
    cercles_.clear();
    supprimerControlesVerticaux();
    if (classifications_ < 1 || classifications_ > 3) classifications_ = 1;
    int classesMax = t->nombreClasses;
    if (chaine_) classesMax = std::max(classesMax, static_cast<int>(chaine_->classes.size()));
    for (const ArbreCDH& a : arbres_)
        for (int i = 0; i < a.n(); ++i) classesMax = std::max(classesMax, a.numeroClasse(i));
    // One list per class number, up to the highest number found in the treatment, the profiles or
    // the trees. With 4 classes in the treatment, 5 profiles and a class 6 in a tree, there are 6
    // lists and class 6 is at index 5.
    formesAffichees_.assign(static_cast<std::size_t>(classesMax), {});
    legende_(classifications_ == 1   ? u8(" - 1ère classification descendante")
             : classifications_ == 2 ? u8(" - 2ème classification descendante")
                                     : u8(" - classifications descendantes 1 et 2"));
    (classifications_ == 1 ? Memo1 : classifications_ == 2 ? Memo2 : Memo3)->raise();
    const auto bytes = readBytes(t->fichierResultat(noms::kDendrogramme));
    // A damaged tree is not drawn upright either (the horizontal drawing
    // said why).
    arbres_ = bytes && defautArbre(bytes).empty() ? LireArbresCDH(*bytes) : std::vector<ArbreCDH>{};
    // Outside a double treatment a second tree in the file is dropped before the layout.
    if (t->genre != Genre::Double && arbres_.size() > 1) arbres_.resize(1);
    verticale_ = disposerVertical(arbres_, classifications_);
    Image->dimensionner(verticale_.largeurImage, 500);
    placer(Image, 0, 40);

    // The legend of the classes.
    const QStringList lignes = lignesLegende(chaineClasses(), texteUceClassees_);
    // Twelve pixels per line plus 24 for the frame and margins: 5 lines give a height of 84.
    // DessinerLegendeCDH counts on this size.
    legende->dimensionner(130, 12 * static_cast<int>(lignes.size()) + 24);
    legende->effacer();
    {
        QPainter p(&legende->image());
        DessinerLegendeCDH(p, lignes, chaineClasses());
    }
    // Set from the right edge of the tree picture, which must therefore have its final width: 900
    // wide puts the legend at x 750.
    placer(legende, Image->width() - 130 - 20, 60);
    legende->show();

    const auto part = partClassees(t->uceClassees, t->totalUce);
    {
        QPainter p(&Image->image());
        cercles_ = DessinerArbreVertical(p, verticale_, chaineClasses(), texteUceClassees_, part);
    }
    Image->update();
    // The pie of the class shares, from the first tree's circles.
    std::vector<CercleCDH> premiers;
    // The circles of one tree are enough: with both classifications, a class present in each would
    // otherwise get two sectors. front() is reached when at least one circle was drawn, hence when
    // a tree was laid out.
    for (const CercleCDH& c : cercles_)
        if (c.arbre == verticale_.arbres.front().arbre) premiers.push_back(c);
    Image1->dimensionner(110, 105);
    Image1->effacer();
    {
        QPainter p(&Image1->image());
        DessinerCamembertCDH(p, premiers, chaineClasses(), texteUceClassees_);
    }
    placer(Image1, 25, 40);
    Image1->show();

    const QColor fondPanneau(235, 231, 226);
    for (const ArbreVertical& a : verticale_.arbres) {
        for (const ClasseVerticale& c : a.classes) {
            // The tree digit comes first, then the class: tree 1 and class 12 give "112". The
            // handlers cut the names at that place, so the tree number must stay a single digit.
            const QString suffixe = QString::number(a.arbre) + QString::number(c.classe);
            const QColor couleur = couleurDeClasse(chaineClasses(), c.classe);
            // A class without a circle has no label to click, but still gets its headings and its
            // box.
            if (c.cercle) {
                auto* l = new EtiquetteCliquable(surface_);
                l->setObjectName(u8("L") + suffixe);
                l->setGeometry(c.etiquette.x, c.etiquette.y - kHautSurface, c.etiquette.largeur, c.etiquette.hauteur);
                l->setAttribute(Qt::WA_TranslucentBackground);
                l->setCursor(Qt::PointingHandCursor);
                l->clic = [this, l] { Button1Click(l); };
                l->show();
            }
            auto panneau = [&](const char* prefixe, const Rect& r, const QString& titre, auto handler) {
                auto* pnl = new EtiquetteCliquable(titre, surface_);
                pnl->setObjectName(QString::fromLatin1(prefixe) + suffixe);
                pnl->setGeometry(r.x, r.y - kHautSurface, r.largeur, r.hauteur);
                fondUni(pnl, fondPanneau);
                couleurTexte(pnl, couleur);
                pnl->setFont(policeVue(10, true));
                // The click comes long after this turn of the loop, so the panel and the handler
                // are captured by value; the references of the outer lambda are used during the
                // call alone.
                pnl->clic = [this, pnl, handler] { (this->*handler)(pnl); };
                pnl->show();
            };
            panneau("Pf", c.panneauFormes, a.arbre == 1 ? u8("  Formes") : u8("Formes"), &TForm17::Croissant1Click);
            panneau("Pk", c.panneauKhi2, u8("Khi2"), &TForm17::Khi2dcroissant1Click);
            panneau("Pe", c.panneauEff, u8("Eff"), &TForm17::Effectifdcroissant1Click);

            // The class's forms by decreasing khi2, and its box.
            std::vector<M> liste;
            if (chaine_)
                if (Cl* cl = const_cast<Cl*>(chaine_->classe(c.classe))) {
                    // The sort changes the profiles themselves, hence the const_cast. The filters
                    // and the archive text then find the forms in this order.
                    trierParKhi2Decroissant(cl->formes);
                    liste = cl->formes;
                }
            auto* b = new QTextEdit(SB);
            b->setObjectName(u8("d%1c%2").arg(a.arbre).arg(c.classe));
            b->setReadOnly(true);
            b->setLineWrapMode(QTextEdit::NoWrap);
            b->setFocusPolicy(Qt::ClickFocus);
            QFont f(u8("DejaVu Sans Mono"));
            f.setPointSize(8);
            b->setFont(f);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QTextEdit::customContextMenuRequested, this, [this, b](const QPoint& pos) {
                // The box is noted before the menu opens, because the filter dialogs launched from
                // it act on boiteChoisie_.
                boiteChoisie_ = b;
                PopupMenu1->popup(b->mapToGlobal(pos));
            });
            ecrireBoite(b, a.arbre, liste, Qt::black);
            // The trees were read again after the lists were sized, so the number is checked
            // before it serves as an index.
            if (c.classe >= 1 && c.classe <= static_cast<int>(formesAffichees_.size()))
                formesAffichees_[static_cast<std::size_t>(c.classe - 1)] = liste;
            const int h = hauteurBoite(static_cast<int>(liste.size()));
            hauteurBoites_ = std::max(hauteurBoites_, h);
            b->setGeometry(c.gaucheBoite, 0, c.largeurBoite, h);
            b->show();
        }
        if (a.racine) bout->move(a.racine->x - 50, bout->y());
    }
    if (std::any_of(verticale_.arbres.begin(), verticale_.arbres.end(), [](const ArbreVertical& a) { return a.racine.has_value(); }))
        bout->show();
    // The common height is known once the last box is made, hence this second pass. Boxes without
    // a name are those waiting for deletion.
    for (QTextEdit* b : SB->findChildren<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->objectName().isEmpty()) b->setFixedHeight(hauteurBoites_);
    // Ten pixels are left under the tallest box, and the panel is at least 313 high even when
    // there are no boxes.
    SB->setGeometry(SB->x(), SB->y(), std::max(Image->width() - 10, 10), std::max(hauteurBoites_ + 10, 313));
    // A picture narrower than 750 gets a window 20 wider, so 600 gives 620; a larger one takes the
    // width of the session and is scrolled. The height comes from the session in both cases.
    resize(Image->width() < 750 ? Image->width() + 20 : session().largeurVues, session().hauteurVues);
    // New widgets are stacked above the older ones, so the movable pictures and bout are brought
    // back to the front after the labels and headings are made.
    Image1->raise();
    legende->raise();
    bout->raise();
    ajusterSurface();
}

// Each click on a class label takes its box to the next width: 100 (forms), 170 (with khi2), 200
// (with khi2 and count), then 100 again. The shifts keep the centre in place: a box at x 300 goes
// to 265, then 250, then back to 300. The widths are the state, so a box of another width stays as
// it is.
void TForm17::Button1Click(QWidget* etiquette) {
    if (!etiquette || !etiquette->isEnabled()) return;
    const QString n = etiquette->objectName();
    if (n.size() < 3) return;
    const QString t = n.mid(1, 1);
    const QString k = n.mid(2);
    QTextEdit* b = SB->findChild<QTextEdit*>(u8("d") + t + u8("c") + k, Qt::FindDirectChildrenOnly);
    auto* pf = surface_->findChild<QWidget*>(u8("Pf") + t + k, Qt::FindDirectChildrenOnly);
    auto* pk = surface_->findChild<QWidget*>(u8("Pk") + t + k, Qt::FindDirectChildrenOnly);
    auto* pe = surface_->findChild<QWidget*>(u8("Pe") + t + k, Qt::FindDirectChildrenOnly);
    // The box and its three headings are handled together; if one is missing nothing is changed.
    if (!b || !pf || !pk || !pe) return;
    b->raise();
    switch (b->width()) {
        case 100:
            b->setGeometry(b->x() - 35, b->y(), 170, b->height());
            pf->setFixedWidth(140);
            pk->show();
            pe->hide();
            break;
        case 170:
            b->setGeometry(b->x() - 15, b->y(), 200, b->height());
            pf->setFixedWidth(140);
            pk->show();
            pe->show();
            break;
        case 200:
            b->setGeometry(b->x() + 50, b->y(), 100, b->height());
            pf->setFixedWidth(100);
            pk->hide();
            pe->hide();
            break;
        default:
            break;
    }
    // The headings lie on the surface and the box inside SB. SB is at x 0 of the surface, so the
    // same x serves for both.
    pf->move(b->x(), pf->y());
    pk->move(b->x() + pf->width(), pk->y());
    pe->move(b->x() + pf->width() + pk->width(), pe->y());
}

// Brings the pie to the root and makes bout opaque white, which covers what lies under it.
// Image1MouseDown undoes both.
void TForm17::boutClick() {
    bout->setAttribute(Qt::WA_TranslucentBackground, false);
    fondUni(bout, Qt::white);
    placer(Image1, bout->x(), 40);
    Image1->raise();
}

void TForm17::Image1MouseDown() {
    placer(Image1, 25, 40);
    bout->setAutoFillBackground(false);
    bout->setAttribute(Qt::WA_TranslucentBackground);
}

void TForm17::Image1DblClick() { placer(Image1, 25, 40); }

void TForm17::glisser(QWidget* image, QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    Image1->raise();
    const QPoint ici = e->position().toPoint();
    // Moves the picture by the distance between the cursor and the grip point. Gripped at (10,
    // 10), with the cursor now at (18, 14) in the picture, a picture at (25, 0) goes to (33, 4).
    image->move(image->pos() + ici - priseImage_);
}

// -------------------------------------------------------- sorts, filters

void TForm17::trierBoite(QWidget* panneau, CleForme cle, bool croissant) {
    if (!panneau) return;
    const QString n = panneau->objectName();
    if (n.size() < 4) return;
    const QString t = n.mid(2, 1);
    const int k = n.mid(3).toInt();
    if (k < 1 || k > static_cast<int>(formesAffichees_.size())) return;
    QTextEdit* b = SB->findChild<QTextEdit*>(u8("d") + t + u8("c") + QString::number(k), Qt::FindDirectChildrenOnly);
    if (!b) return;
    std::vector<M>& liste = formesAffichees_[static_cast<std::size_t>(k - 1)];
    // Qualified because the method of the same name hides the free function.
    rirazuz::trierBoite(liste, cle, croissant);
    ecrireBoite(b, 1, liste, couleurDeClasse(chaineClasses(), k));
    b->raise();
}

void TForm17::Croissant1Click(QWidget* p) { trierBoite(p, CleForme::Forme, true); }
void TForm17::Khi2dcroissant1Click(QWidget* p) { trierBoite(p, CleForme::Khi2, false); }
void TForm17::Effectifdcroissant1Click(QWidget* p) { trierBoite(p, CleForme::Effectif, false); }

void TForm17::Khi21Click() { Form21->exec(); }
void TForm17::Effectif1Click() { Form22->exec(); }
void TForm17::Typedeforme1Click() {
    Typedeforme1->setChecked(true);
    Khi21->setChecked(false);
    Effectif1->setChecked(false);
    Form23->exec();
}

void TForm17::appliquerFiltre(const ChoixFiltre& choix) {
    // A filter acts on a class box only.
    QTextEdit* b = boiteChoisie_;
    if (!b || !chaine_) return;
    const QString n = b->objectName();
    if (n.size() < 4) return;
    const int arbre = n.mid(1, 1).toInt();
    const int k = n.mid(3).toInt();
    Cl* c = const_cast<Cl*>(chaine_->classe(k));
    if (!c || k > static_cast<int>(formesAffichees_.size())) return;
    std::vector<M>& liste = formesAffichees_[static_cast<std::size_t>(k - 1)];
    // The filter starts from the class's full list, not from the forms shown: a new filter
    // replaces the previous one instead of narrowing it, and an earlier sort of the box is lost.
    liste = filtrerFormes(c->formes, choix);
    ecrireBoite(b, 1, liste, Qt::black);
    Q_UNUSED(arbre);
    b->setFixedHeight(hauteurBoites_);
}

namespace {

// focusWidget() gives null when nothing has the focus, and the callers pass it on untested.
void elargir(QWidget* w, int largeur) {
    if (!w) return;
    w->resize(largeur, w->height());
    w->raise();
}

}  // namespace

void TForm17::Voirkhi21Click(QWidget* emetteur) { elargir(emetteur, 170); }
void TForm17::Voireffectif1Click() { elargir(focusWidget(), 200); }
void TForm17::Voirforme1Click() { elargir(focusWidget(), 100); }

void TForm17::Dcroissant1Click() {
    auto* b = qobject_cast<QTextEdit*>(focusWidget());
    // The widget with the focus can be any control of the window; just the direct children of SB
    // are class boxes.
    if (!b || b->parentWidget() != SB) return;
    const int k = b->objectName().mid(3).toInt();
    if (k < 1 || k > static_cast<int>(formesAffichees_.size())) return;
    std::vector<M>& liste = formesAffichees_[static_cast<std::size_t>(k - 1)];
    rirazuz::trierBoite(liste, CleForme::Forme, false);
    b->clear();
    QTextCursor c(b->document());
    QTextCharFormat f;
    // The class number is written in white ahead of the title, unseen on a white ground.
    // Masquer1Click reads it back from there, so it must stay before the F of "Forme".
    f.setForeground(Qt::white);
    c.insertText(QString::number(k), f);
    f.setForeground(couleurDeClasse(chaineClasses(), k));
    f.setFontWeight(QFont::Bold);
    c.insertText(u8("Forme                Khi2  Eff\n"), f);
    f.setForeground(Qt::black);
    f.setFontWeight(QFont::Normal);
    QString lignes;
    for (const M& m : liste) lignes += fromCp1252(m.forme + m.khi2 + " " + m.effectif) + u8("\n");
    c.insertText(lignes, f);
    b->moveCursor(QTextCursor::Start);
    b->raise();
}

void TForm17::Masquer1Click(QWidget* emetteur) {
    QWidget* focus = focusWidget();
    auto* b = qobject_cast<QTextEdit*>(focus);
    if (!b || !emetteur) return;
    const QString texte = b->toPlainText();
    // A text starting with "12Forme" gives 12. A text whose start is not a number gives 0, and the
    // search below then finds no circle unless one has that number.
    const int k = texte.left(texte.indexOf(QLatin1Char('F'))).trimmed().toInt();
    const auto cercle = std::find_if(cercles_.begin(), cercles_.end(), [k](const CercleCDH& c) { return c.numero == k; });
    if (cercle == cercles_.end()) return;
    // The emitter and the picture may have different parents, so both places are taken in window
    // coordinates; their difference is the corner as the picture sees it.
    const QPoint coin = emetteur->mapTo(this, QPoint(0, 0)) - Image->mapTo(this, QPoint(0, 0));
    {
        QPainter p(&Image->image());
        p.setPen(Qt::white);
        // Painted into the picture itself: the line stays, in a saved or printed image too, until
        // the tree is drawn again.
        p.drawLine(QPoint(cercle->x, cercle->y), coin);
    }
    Image->update();
}

// -------------------------------------------------------- file commands

void TForm17::Fermer1Click() { close(); }
void TForm17::Quitter1Click() { close(); }

void TForm17::FormClose() {
    supprimerControlesVerticaux();
    arbres_.clear();
}

void TForm17::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    // The saved image is the tree picture; the boxes, the pie and the legend are separate widgets
    // and are not in it.
    enregistrerImageSous(this, traitement().get(), Image->image());
}

void TForm17::Sauver1Click() { Enregistrersous1Click(); }

void TForm17::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    QPrinter imprimante(QPrinter::HighResolution);
    // A refusal in the dialog leaves the window open and nothing printed.
    if (!demanderImpression || !demanderImpression(imprimante)) return;
    const auto& t = traitement();
    QPainter p;
    if (!p.begin(&imprimante)) {
        signalerImpressionImpossible(this);
        return;
    }
    impression_ = true;
    if (!SB->isVisible() && t) {
        // The horizontal presentation, four times larger, on the printer.
        const DispositionHorizontale d = disposerHorizontal(arbres_, t->genre == Genre::Double, 4);
        const QRect page = p.viewport();
        // Reduces a layout wider than the page but does not enlarge a smaller one. The layout is
        // 2920 wide: a page of 2190 gives 0.75, a page of 4380 gives 1.
        const double echelle = std::min(1.0, page.width() / (730.0 * 4));
        p.scale(echelle, echelle);
        DessinerArbreHorizontal(p, d, chaineClasses(), texteUceClassees_, partClassees(t->uceClassees, t->totalUce));
    } else {
        // The vertical presentation: its picture, fitted to the page.
        const QRect page = p.viewport();
        const QImage img = Image->image();
        // The smaller ratio makes the picture fit in both directions without distortion, enlarging
        // it if need be. A picture of 1000 x 500 on a page of 4000 x 3000 has ratios 4 and 6, and
        // is drawn 4000 x 2000.
        const double echelle = std::min(page.width() / double(img.width()), page.height() / double(img.height()));
        p.drawImage(QRectF(0, 0, img.width() * echelle, img.height() * echelle), img);
    }
    p.end();
    impression_ = false;
    // The window closes once the page is done; the earlier returns leave it open.
    close();
}

void TForm17::Exporter1Click() { exporterImage(this, Image->image()); }

void TForm17::Exporterverslarchivegraphique1Click() {
    if (!::resultatsAJour(this)) return;
    const auto& t = traitement();
    if (!t) return;
    ecrireArchiveGraphique(this, t->dossierAnalyse, [this](archive::Document& doc) {
        // The archive receives the pie, then the top 200 rows of the tree, then the class lists.
        // After a failed pie the tree is not tried; the text is added in any case, and the result
        // speaks for the pictures alone.
        bool ok = ajouterImage(doc, Image1->image());
        const QImage haut = Image->image().copy(0, 0, Image->image().width(), 200);
        ok = ok && ajouterImage(doc, haut);
        doc.append_text(listeClasses(chaineClasses()));
        return ok;
    });
}

void enregistrerVueCDH(Session& session) {
    // The session comes in as an argument at each call instead of being captured, so the stored
    // function holds no reference to it. Registering again replaces the earlier entry.
    session.fabriques[Commande::CDH] = [](Session& s, const DemandeVue& d) -> TVue* { return new TForm17(s, d); };
}
