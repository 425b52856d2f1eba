// The launch confirmation TForm8, shown before every run.

#include "run_confirmation.h"

#include "widgets/dialog_service.h"
#include "messages.h"
#include "open_plan.h"
#include "main/windows/rules/run_confirmation_texts.h"
#include "session.h"
#include "main/windows/rules/dictionaries.h"
#include "widgets/window_text.h"
#include "main/runner/replaced_treatments.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The parent owns the label, so nothing here deletes it. A true rempli gives the red monospaced
// style of the four values that FormActivate fills in; false gives the navy style of the captions
// and the question.
QLabel* etiquette(QWidget* parent, const char* nom, const char* texte, const QRect& place, bool rempli) {
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    l->setStyleSheet(rempli
                         ? QStringLiteral("color: red; font-weight: bold; font-family: 'DejaVu Sans Mono';")
                         : QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

}  // namespace

TForm8::TForm8(const Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QString::fromUtf8(kTitreTavelor));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 200);
    setModal(false);

    Label2 = etiquette(this, "Label2", "Corpus :", {24, 16, 120, 18}, false);
    Label4 = etiquette(this, "Label4", "LeCorpus", {150, 16, 260, 18}, true);
    Label1 = etiquette(this, "Label1", "Plan      : ", {24, 40, 120, 18}, false);
    Label3 = etiquette(this, "Label3", "Leplan", {150, 40, 260, 18}, true);
    Label9 = etiquette(this, "Label9", "Dictionnaires :", {24, 64, 120, 18}, false);
    Label6 = etiquette(this, "Label6", "LaLangue", {150, 64, 260, 18}, true);
    Label7 = etiquette(this, "Label7", "Traitement     :", {24, 88, 120, 18}, false);
    Label8 = etiquette(this, "Label8", "LeIndic", {150, 88, 260, 18}, true);
    Label5 = etiquette(this, "Label5", "Voulez-vous lancer l'analyse ?", {0, 120, 420, 20}, false);
    Label5->setAlignment(Qt::AlignCenter);
    // At its place, from 114 down to 162, this label overlaps the question at 120 and the buttons
    // at 156. It may therefore be shown only together with the shift that FormActivate applies.
    Remplaces = new QLabel(this);
    Remplaces->setObjectName(QStringLiteral("Remplaces"));
    Remplaces->setGeometry(24, 114, 372, 48);
    Remplaces->setWordWrap(true);
    Remplaces->setStyleSheet(QStringLiteral("color: red;"));
    Remplaces->hide();

    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(110, 156, 90, 28);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(220, 156, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
}

// The texts are read again whenever the window becomes active, not only when it is first shown, so
// a plan changed in between appears here. The event still goes on to QDialog.
bool TForm8::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TForm8::FormActivate() {
    const PlanAnalyse& plan = session_.PlanAnalyse;
    Button1->setFocus();
    Label3->setText(QString::fromStdString(plan.FichierPlan));
    Label4->setText(QString::fromStdString(plan.FichierCorpus));
    // The set that a run would use is the one active now: another window
    // of the program may have switched it since this one read it.
    Label6->setText(langueActive());
    // The caption depends on the kind of analysis as well: code "d" with "121" shows "1.2.1" after
    // "Traitement", while a cross-sort shows its identifier after "Croisement".
    const TexteTraitement t = IndicTraitement(plan.CodeTraitement, plan.C12);
    Label7->setText(QString::fromStdString(t.libelle));
    // The identifier is decoded from code page 1252, whereas fromStdString reads the names above
    // as UTF-8. Exchanging the two decodings would garble accented letters.
    Label8->setText(fromCp1252(t.valeur));
    // The results of other treatments that the run makes anew: the user may
    // still cancel it. The question and the buttons move below the text.
    const std::vector<std::string> remplaces = runner::treatmentsReplacedBy(
        SansBlancs(plan.DossierCorpus), session_.DossierProgrammes(), plan);
    const int decalage = remplaces.empty() ? 0 : 56;
    Remplaces->setVisible(!remplaces.empty());
    if (!remplaces.empty()) {
        const bool un = remplaces.size() == 1;
        Remplaces->setText(u8("Cette analyse refait les résultats des étapes A et B sur lesquels " +
                              std::string(un ? "repose " : "reposent ") + runner::treatmentsNamed(remplaces) +
                              (un ? " : si elle aboutit, ses résultats seront supprimés." : " : si elle aboutit, leurs résultats seront supprimés.")));
    }
    // The positions start from the constructor's numbers, not from the current ones, so repeated
    // activations do not add up. With replaced treatments the question goes to 176, the buttons to
    // 212 and the height to 256; with an empty list the form returns to its height of 200.
    Label5->move(0, 120 + decalage);
    Button2->move(110, 156 + decalage);
    Button1->move(220, 156 + decalage);
    setFixedSize(420, 200 + decalage);
}

// A reading whose state is not Ok falls back on the session's language. The label and the check in
// Button1Click both go through this method, so they compare values obtained in the same way.
QString TForm8::langueActive() const {
    const LangueLue lue = LireLangueActive(session_.DossierBase);
    return lue.etat == LangueLue::Ok ? lue.langue : session_.LangueDico;
}

void TForm8::Button1Click() {
    // Switched while the question was on the screen: the user confirms the
    // run with the set it will use.
    const QString langue = langueActive();
    // The label holds what the user has read, so it serves as the reference. On a difference the
    // form stays open with the new name, and a second "OK" passes unless the set has changed
    // again.
    if (langue != Label6->text()) {
        Label6->setText(langue);
        dialogs().information(this, u8(kTitreTavelor),
                              u8("Les dictionnaires actifs sont maintenant les dictionnaires ") + langue +
                                  u8(" (choisis depuis une autre fenêtre de Tavelor) : l'analyse les utilisera. "
                                     "Confirmez de nouveau le lancement, ou annulez-le."));
        return;
    }
    // The form closes before the plan is checked, so it disappears in both outcomes. The signal
    // comes last, and its receivers run with the question already off the screen.
    close();
    // A run needs the open plan's corpus folder: without it the stages would
    // write beside the programs.
    if (!PlanOuvert(session_.PlanAnalyse)) {
        dialogs().information(this, u8(kTitreTavelor), u8(kMessageLancementSansPlan));
        return;
    }
    emit runConfirmed();
}

void TForm8::Button2Click() { close(); }
