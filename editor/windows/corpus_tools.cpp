// The corpus tools of the main window: the verification of the corpus, its
// error list and the moves to errors and to starred words.
#include "main_window.h"

#include "corpus_check_box.h"
#include "dialog_service.h"
#include "messages.h"
#include "verification_window.h"
#include "window_text.h"

#include <QAction>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace texts = redigel::texts;

namespace {

// The hourglass while a command runs.
struct Sablier {
    Sablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

std::u16string_view vue(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

}  // namespace

void TMainForm::creerOutilsCorpus() {
    Form3 = new TForm3(this);
    Form4 = new TForm4(this);
    connect(Form3, &TForm3::fermee, this, [this] {
        std::vector<int> p;
        for (std::size_t x : positionsErreurs_) p.push_back(static_cast<int>(x) + 1);
        MarquerErreurs(p);
    });
    connect(Form3, &TForm3::atteindre, this, [this](int index) {
        std::vector<int> p;
        for (std::size_t x : positionsErreurs_) p.push_back(static_cast<int>(x) + 1);
        MarquerErreurs(p);
        AllerErreur(index);
        show();
        RichEdit1->setFocus();
    });
    connect(Vrificationdesdonnes1, &QAction::triggered, this, &TMainForm::VerificationClick);
    connect(Allerlaprochaineerreur1, &QAction::triggered, this, &TMainForm::ErreurSuivanteClick);
    connect(Allerauprochainmottoil1, &QAction::triggered, this, &TMainForm::SpeedButton4Click);
    connect(Alleraumottoilprcdent1, &QAction::triggered, this, &TMainForm::SpeedButton5Click);
}

redigel::TexteVerifie TMainForm::texteVerifie() const {
    return redigel::TexteVerifie(vue(RichEdit1->toPlainText()));
}

void TMainForm::VerifierCorpus() {
    const redigel::TexteVerifie texte = texteVerifie();
    listesCorpus_ = redigel::VerifierCorpus(texte.octets());
    positionsErreurs_.clear();
    positionsErreurs_.reserve(listesCorpus_.erreurs.size());
    for (const redigel::ErreurCorpus& e : listesCorpus_.erreurs) {
        positionsErreurs_.push_back(texte.positionDocument(e.position));
    }
    if (listesCorpus_.avertissementLignes) {
        message(u8("Attention! Tavelor est limité à 10000 lignes étoilées."));
    }
}

void TMainForm::RelireErreurs() {
    const redigel::TexteVerifie texte = texteVerifie();
    listesCorpus_.erreurs = redigel::RelireErreurs(texte.octets());
    positionsErreurs_.clear();
    for (const redigel::ErreurCorpus& e : listesCorpus_.erreurs) {
        positionsErreurs_.push_back(texte.positionDocument(e.position));
    }
}

void TMainForm::AfficherErreurs() {
    if (!listesCorpus_.erreurs.empty()) {
        const QString texte = fromCp1252(redigel::texteErreurs(listesCorpus_.erreurs));
        QStringList lignes = texte.split(QLatin1Char('\n'));
        lignes.removeLast();  // after the last line feed
        Form3->montrerErreurs(lignes);
        return;
    }
    if (session_.start().check) {
        // Started by the main program before a run: "&Retour" ends the
        // editor so that the run goes on.
        if (Form4->montrer()) close();
        return;
    }
    dialogs().message(this, QMessageBox::Information, u8("Vérification du corpus"),
                      u8("Il n'y a pas d'erreur de saisie"), QMessageBox::Ok, QMessageBox::Ok);
}

void TMainForm::VerificationClick() {
    {
        Sablier sablier;
        RichEdit1->moveCursor(QTextCursor::Start);
        VerifierCorpus();
    }
    AfficherErreurs();
    RichEdit1->setFocus();
}

void TMainForm::selectionner(const redigel::Selection& s) {
    QTextCursor c = RichEdit1->textCursor();
    const int fin = RichEdit1->document()->characterCount() - 1;
    c.setPosition(std::min(static_cast<int>(s.debut), fin));
    c.setPosition(std::min(static_cast<int>(s.debut + s.longueur), fin), QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(c);
}

void TMainForm::AllerErreur(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= positionsErreurs_.size()) return;
    selectionner({positionsErreurs_[static_cast<std::size_t>(index)], 1});
    RichEdit1->setFocus();
}

void TMainForm::AllerErreurSuivante() {
    {
        // The hourglass while the text is checked again, not over the message.
        Sablier sablier;
        RelireErreurs();
    }
    const auto caret = static_cast<std::size_t>(RichEdit1->textCursor().selectionStart());
    const int i = redigel::erreurSuivante(positionsErreurs_, caret);
    if (i < 0) {
        message(u8("Pas d'erreur sur les lignes qui suivent..."));
        return;
    }
    selectionner({positionsErreurs_[static_cast<std::size_t>(i)], 1});
    message(fromCp1252(listesCorpus_.erreurs[static_cast<std::size_t>(i)].message));
    RichEdit1->setFocus();
}

void TMainForm::ErreurSuivanteClick() { AllerErreurSuivante(); }

void TMainForm::MotEtoileSuivant() {
    const QString texte = RichEdit1->toPlainText();
    if (const auto s = redigel::motEtoileSuivant(vue(texte),
                                                 static_cast<std::size_t>(RichEdit1->textCursor().selectionEnd()))) {
        selectionner(*s);
    }
}

void TMainForm::MotEtoilePrecedent() {
    const QString texte = RichEdit1->toPlainText();
    if (const auto s = redigel::motEtoilePrecedent(
            vue(texte), static_cast<std::size_t>(RichEdit1->textCursor().selectionStart()))) {
        selectionner(*s);
        RichEdit1->setFocus();
    }
}

void TMainForm::SpeedButton4Click() {
    Sablier sablier;
    MotEtoileSuivant();
}

void TMainForm::SpeedButton5Click() {
    Sablier sablier;
    MotEtoilePrecedent();
    RichEdit1->setFocus();
}
