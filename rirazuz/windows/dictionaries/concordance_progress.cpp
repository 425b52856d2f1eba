/*
 * Shows the running counts of a concordance search in a small non-modal dialog: units tested, the
 * total, and units found. A search first calls commencer to reset the counts and show the window,
 * then reports through the callback from suivi, which ends in mettreAJour. The three value labels
 * hold the counts, and the texte accessors read them back.
 */
#include "concordance_progress.h"

#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

QLabel* valeur(QWidget* parent, const char* nom, const QColor& couleur, int x, int y) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(policeVue(12, true));
    l->setAlignment(Qt::AlignCenter);
    couleurTexte(l, couleur);
    l->setGeometry(x, y, 65, 18);
    return l;
}

}  // namespace

TForm36::TForm36(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form36"));
    setWindowTitle(u8("Concordancier"));
    setFixedSize(238, 83);
    setModal(false);
    nbucetest = valeur(this, "nbucetest", Qt::blue, 8, 14);
    auto* sur = new QLabel(u8("uce testées sur"), this);
    sur->setFont(policeVue(11));
    sur->setGeometry(76, 14, 95, 18);
    nbucetot = valeur(this, "nbucetot", Qt::black, 168, 14);
    nbucetrouv = valeur(this, "nbucetrouv", Qt::red, 8, 48);
    auto* trouvees = new QLabel(u8("uce trouvées"), this);
    trouvees->setFont(policeVue(11));
    trouvees->setGeometry(76, 48, 95, 18);
}

void TForm36::commencer(const QString& total) {
    nbucetrouv->setText(QStringLiteral("0"));
    nbucetot->setText(total.trimmed());
    nbucetest->setText(QStringLiteral("0"));
    montrerDessinee(this);
}

// The search keeps the GUI thread busy, so the repaint is forced and pending events are run here.
// User input is held back, so a click cannot start another action in mid-search. While hidden,
// only the texts change.
void TForm36::mettreAJour(int testees, int trouvees) {
    nbucetest->setText(QString::number(testees));
    nbucetrouv->setText(QString::number(trouvees));
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The callback holds a bare pointer to this dialog and must not be called once it is destroyed.
std::function<void(int, int)> TForm36::suivi() {
    return [this](int testees, int trouvees) { mettreAJour(testees, trouvees); };
}

QString TForm36::texteTestees() const { return nbucetest->text(); }
QString TForm36::texteTotal() const { return nbucetot->text(); }
QString TForm36::texteTrouvees() const { return nbucetrouv->text(); }
