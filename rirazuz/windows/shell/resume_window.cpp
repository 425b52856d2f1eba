/*
 * Lays out a fixed card of texts about one treatment. The constructor obtains every text in a
 * single call to textesResume and copies them into read-only fields, which nothing updates
 * afterwards, so another treatment needs another window.
 */
#include "resume_window.h"

#include "widgets/window_text.h"
#include "viewer_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A read-only line edit, unlike a plain label, lets the user select and copy the text, and scrolls
// one that is too long for its width.
QLineEdit* champ(QWidget* parent, const char* nom, const QString& texte, const QRect& r, bool gras = false) {
    auto* e = new QLineEdit(texte, parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(r);
    e->setFrame(false);
    e->setReadOnly(true);
    e->setFont(policeVue(14, gras));
    e->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    return e;
}

}  // namespace

// The pointer must not be null, since it is dereferenced at once. The body uses traitement_
// because the parameter has been moved from and is empty by then.
TResume::TResume(std::shared_ptr<const TraitementOuvert> traitement, QWidget* parent)
    : QDialog(parent), traitement_(std::move(traitement)) {
    setObjectName(QStringLiteral("Resume"));
    const rirazuz::TextesResume t = rirazuz::textesResume(*traitement_);
    setWindowTitle(u8(t.titre));
    setFixedSize(800, 600);
    fondUni(this, Qt::white);

    Label1 = new QLabel(u8("TRAITEMENT"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(40, 30, 150, 26);
    Label1->setFont(policeVue(16, true));
    Desc = champ(this, "Desc", u8(t.traitement), QRect(200, 30, 540, 26), true);
    // Replaces the size 14 font set by champ, to match the label on its left.
    Desc->setFont(policeVue(16, true));
    couleurTexte(Desc, Qt::red);
    Type = champ(this, "Type", u8(t.type), QRect(40, 76, 700, 24), true);
    Date = champ(this, "Date", u8(t.date), QRect(40, 106, 700, 24));
    nbClasses = champ(this, "nbClasses", u8(t.pourcentage), QRect(40, 136, 700, 24));

    Listeclasses = new QListWidget(this);
    Listeclasses->setObjectName(QStringLiteral("Listeclasses"));
    Listeclasses->setGeometry(40, 172, 300, 120);
    Listeclasses->setFrameShape(QFrame::NoFrame);
    QFont fixe(QStringLiteral("DejaVu Sans Mono"));
    fixe.setPixelSize(12);
    fixe.setBold(true);
    Listeclasses->setFont(fixe);

    // The picture area under the text lines, empty.
    SupportImage = new QLabel(this);
    SupportImage->setObjectName(QStringLiteral("SupportImage"));
    SupportImage->setGeometry(32, 300, 736, 248);

    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(690, 560, 80, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TResume::Button1Click);
}

// Closing hides the dialog without deleting it, as no delete-on-close attribute is set here; the
// treatment stays held until the window is destroyed.
void TResume::Button1Click() { close(); }
