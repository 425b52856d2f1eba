// The offer to check the corpus TForm3, shown once after a plan is created.

#include "corpus_check_offer.h"

#include "messages.h"
#include "program_starts.h"
#include "session.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Asks whether to check the corpus before a new plan goes on to its launch confirmation. Each
// window activation re-arms the question through FormActivate, and both buttons then mark it
// answered, close the window and emit offerAnswered. OK also runs the check between closing and
// emitting. The flag repondu_ ties the buttons to closeEvent, so that one answer leads on once.
QLabel* etiquette(QWidget* parent, const char* nom, const char* texte, const QRect& place) {
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    return l;
}

}  // namespace

TForm3::TForm3(const Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QString::fromUtf8(kTitreTavelor));
    // Single border and no title-bar buttons; stays on top.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(380, 120);
    setModal(false);

    Label1 = etiquette(this, "Label1", "Plan d'analyse : ", {16, 8, 100, 16});
    Label2 = etiquette(this, "Label2", "( Corpus  :", {16, 24, 100, 16});
    Label3 = etiquette(this, "Label3", "", {120, 8, 200, 16});
    Label4 = etiquette(this, "Label4", "", {120, 24, 200, 16});
    Label6 = etiquette(this, "Label6", " )", {330, 24, 20, 16});
    for (QLabel* cache : {Label1, Label2, Label3, Label4, Label6}) cache->hide();
    // Shares its row with Label2, Label4 and Label6: it covers y 24 to 48 across the full width,
    // so showing those labels again would overlap the question.
    Label5 = etiquette(this, "Label5", "Vérifier le formatage de votre corpus ?", {0, 24, 380, 24});
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(90, 72, 90, 28);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(200, 72, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

bool TForm3::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TForm3::closeEvent(QCloseEvent* event) {
    // Accepted here without calling QDialog::closeEvent, which would call reject() and so
    // Button2Click by a second route.
    event->accept();
    // The close button and Alt+F4 answer as "Annuler": no check, the launch
    // confirmation follows.
    if (!repondu_) Button2Click();
}

void TForm3::FormActivate() {
    repondu_ = false;
    Button1->setFocus();
    Label3->setText(QString::fromStdString(session_.PlanAnalyse.FichierPlan));
    Label4->setText(QString::fromStdString(session_.PlanAnalyse.FichierCorpus));
}

void TForm3::Button1Click() {
    // Set before close(), which runs closeEvent at once: with the flag still false, that would
    // answer "Annuler" as well and emit offerAnswered twice.
    repondu_ = true;
    close();
    // The window is already closed here, so this stay-on-top dialog doesn't cover the check.
    RedigelStartEtAttendre(
        runner::RedigelStartCorpusCheck(session_.DossierBase, session_.PlanAnalyse.CheminCorpus));
    emit offerAnswered();
}

void TForm3::Button2Click() {
    repondu_ = true;
    close();
    emit offerAnswered();
}
