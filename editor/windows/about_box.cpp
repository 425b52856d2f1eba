/*
 * Builds a dialog of fixed size from labels and fills in its two memory figures on each show
 * event. The constructor makes the widgets and leaves both figure labels empty; showEvent has
 * FormShow write them, then centres the window. Nothing refreshes the figures while the box stays
 * open.
 */
#include "about_box.h"

#include "editor/core/memory_status.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The parent owns the label, so callers keep the pointer only to restyle it or change its text.
// `name` is read as Latin-1: keep it ASCII.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(u8("A propos de Redigel"));
    // A fixed border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Reaches the labels inside the dialog, whose own fonts then only decide what the sheet leaves
    // open, such as family, size and slant.
    setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    auto* Label1 = label(this, "Label1", u8("Redigel "));
    QFont titleFont(QStringLiteral("DejaVu Serif"));
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    Label1->setFont(titleFont);
    // A widget's own sheet wins over its parent's: the title is navy while the other labels stay
    // blue.
    Label1->setStyleSheet(QStringLiteral("color: navy;"));

    auto* Label3 = label(this, "Label3", u8("Mémoire physique disponible :"));
    PhysMem = label(this, "PhysMem", {});
    auto* Label4 = label(this, "Label4", u8("Mémoire utilisée :"));
    FreeRes = label(this, "FreeRes", {});

    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addSpacing(12);
    head->addWidget(Label1);
    head->addStretch();
    auto* figures = new QGridLayout;
    figures->addWidget(Label3, 0, 0);
    figures->addWidget(PhysMem, 0, 1);
    figures->addWidget(Label4, 1, 0);
    figures->addWidget(FreeRes, 1, 1);
    // Column 2 holds nothing and takes the spare width, which keeps the captions and their figures
    // together on the left.
    figures->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(figures);
    layout->addWidget(separator(this));
    layout->addWidget(separator(this));
    // Each row is an object name and one line of text. Adjacent literals join, so Label9, Label10
    // and Label12 are each a single line.
    const char* const lines[][2] = {
        {"Label2", "Vous  êtes  sous  l'éditeur  Redigel."},
        {"Label5",
         "Redigel  est  un  éditeur  de  texte  conçu  pour   TAVELOR   et  le   travail   de  préparation,"},
        {"Label6", "formatage  et  toilettage  du corpus à analyser."},
        {"Label7",
         "Redigel  vous  permet  aussi  de visualiser,  modifier  et  imprimer  les  rapports  d'analyse."},
        {"Label9",
         "Vous  noterez  la  présence  de  deux  barres  d'outils,  la  première  destinée  à  la  mise  en "
         " "},
        {"Label10",
         "forme  du  corpus,  fonctions  standards  d'un  traitement  de  texte,  et  la  seconde,  munie  "
         "de  "},
        {"Label11", "bulles  d'aide,  pour les  fonctions  spécifiques  relatives à  TAVELOR.  "},
        {"Label12",
         "Vous  pouvez  à  tout  moment  quitter  Redigel  pour  revenir  sur  l'application  initiale  en "
         " "},
        {"Label13", "cliquant  sur  le  bouton  \" Retour \"."},
    };
    for (const auto& l : lines) {
        layout->addWidget(label(this, l[0], u8(l[1])));
        // Compared as string_view, since == on two char pointers would compare addresses. The gaps
        // part the text into four blocks: Label2, Label5 to Label7, Label9 to Label11, then
        // Label12 and Label13.
        if (std::string_view(l[0]) == "Label2" || std::string_view(l[0]) == "Label7" ||
            std::string_view(l[0]) == "Label11") {
            layout->addSpacing(8);
        }
    }

    auto* OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, and so follows the figures when FormShow
    // changes their text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The figures are written before the centring, since their text can change the width of the box.
void TForm2::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void TForm2::FormShow() {
    // When no status can be read, the labels keep what they held: nothing at first, or the figures
    // of the previous showing.
    if (const auto status = redigel::readMemoryStatus()) {
        PhysMem->setText(u8(redigel::formatKilobytes(status->totalBytes)));
        FreeRes->setText(u8(redigel::formatLoad(status->loadPercent)));
    }
}
