// The corpus tools of the main window: the verification of the corpus, its
// error list and the moves to errors and to starred words.
#include "main_window.h"

#include "corpus_check_box.h"
#include "crossing_windows.h"
#include "widgets/dialog_service.h"
#include "memo_window.h"
#include "merge_window.h"
#include "rich_text.h"
#include "messages.h"
#include "editor/core/starred_tools.h"
#include "starred_words_window.h"
#include "verification_window.h"

#include <cstdio>
#include "widgets/window_text.h"

#include "platform/files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace texts = redigel::texts;

namespace {

// The hourglass while a command runs.
struct Sablier {
    // The override cursors form a stack in Qt, so each push here needs the pop in the destructor.
    // Tying both to a scope restores the cursor on an early return too, and lets one Sablier run
    // inside another.
    Sablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single push, so copying is ruled out.
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

// Views the UTF-16 units of s without copying them. The string must outlive the view and stay
// unchanged meanwhile, which is why the callers keep the text in a named local first.
std::u16string_view vue(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

}  // namespace

// Makes the tool windows and wires their signals to the main window. Nearly all the methods below
// use these pointers without a test, so this has to run before any of those commands can be
// reached.
void TMainForm::creerOutilsCorpus() {
    Form1 = new TForm1(this);
    connect(Form1, &TForm1::allerLigne, this, &TMainForm::AllerLigneEtoilee);
    connect(Form1, &TForm1::remplacer, this, &TMainForm::Remplacer1Click);
    connect(Form1, &TForm1::exporter, this, &TMainForm::exporterMotsEtoiles);
    connect(Afficherlesmotstoils1, &QAction::triggered, this, &TMainForm::RechercheClick);
    // Form6 comes first because the constructor of Form5 takes it. The pointer back can only be
    // set once both exist.
    Form6 = new TForm6(this);
    Form5 = new TForm5(Form6, this);
    Form6->setFenetreVariables(Form5);
    // The crossing's marker: an empty file "croisement" in the current
    // folder, made when none is there (its content is never written).
    if (std::FILE* marqueur = std::fopen("croisement", "ab")) {
        // Append mode creates the file when it is missing and leaves an existing one untouched, so
        // closing it at once is enough.
        std::fclose(marqueur);
    } else {
        echec(u8("Problème lors de l'ouverture du fichier 'croisement'."));
    }
    connect(Form6, &TForm6::valider, this, &TMainForm::validerCroisements);
    connect(CroiserVariables1, &QAction::triggered, this, &TMainForm::SpeedButton6Click);
    // The merge's file lists start on the folder current at the start; the
    // window, which watches the file system, is made when first asked for.
    dossierDepart_ = QDir::currentPath();
    connect(Fusiontextes1, &QAction::triggered, this, &TMainForm::Fusiontextes1Click);
    // The memo files lie in the folder current at the start.
    Form7 = new TForm7(dossierDepart_, this);
    connect(Form7, &TForm7::inserer, this, &TMainForm::insererMemo);
    connect(Form7, &TForm7::fermee, this, [this] { RichEdit1->setTextColor(Qt::black); });
    connect(Afficherledictionnaire1, &QAction::triggered, this, &TMainForm::SpeedButton8Click);
    Form3 = new TForm3(this);
    Form4 = new TForm4(this);
    // Both handlers colour the marks from marques_ as it stands, without a new check. The index
    // sent by atteindre is a row of the error list, which AllerErreur looks up in
    // positionsErreurs_ and not in marques_.
    connect(Form3, &TForm3::fermee, this, [this] { MarquerErreurs(positionsMarquees()); });
    connect(Form3, &TForm3::atteindre, this, [this](int index) {
        MarquerErreurs(positionsMarquees());
        AllerErreur(index);
        show();
        RichEdit1->setFocus();
    });
    connect(Vrificationdesdonnes1, &QAction::triggered, this, &TMainForm::VerificationClick);
    connect(Allerlaprochaineerreur1, &QAction::triggered, this, &TMainForm::ErreurSuivanteClick);
    connect(Allerauprochainmottoil1, &QAction::triggered, this, &TMainForm::SpeedButton4Click);
    connect(Alleraumottoilprcdent1, &QAction::triggered, this, &TMainForm::SpeedButton5Click);
}

// Gives the checks their view of the document: they read octets() and ajoutees(), and
// placerErreurs later turns the positions they report into cursor positions with
// positionDocument(). The same object must serve both steps, since an edit in between would shift
// the positions.
redigel::TexteVerifie TMainForm::texteVerifie() const {
    // The text as it will be saved, which the stages read: no-break spaces
    // and the characters kept as read are themselves.
    std::vector<std::size_t> sautes;
    const QString texte = documentPlainText(*RichEdit1->document(), &sautes);
    return redigel::TexteVerifie(vue(texte), sautes);
}

// The folder of the open document with a final slash, as "/textes/" for "/textes/corpus.txt". A
// document that still has the untitled name, or has no path, gives an empty string.
std::string TMainForm::dossierDesTables() const {
    if (session_.nomFichier != u8(texts::kSansTitre) && !session_.cheminFichier.empty())
        return fsx::parent(session_.cheminFichier) + "/";
    return {};
}

// Passes two folders, that of the document and that of the program, the latter converted to the
// bytes the system uses for file names. The result may be empty, and the callers then hand a null
// pointer to the check.
std::optional<a1::CharTable> TMainForm::tableDeSegmentation() const {
    return redigel::tableDesCaracteres(dossierDesTables(),
                                       QFile::encodeName(session_.dossierProgramme()).toStdString() + "/");
}

// Takes the same two folders as tableDeSegmentation. The checks ask for these tables only when the
// character table was obtained.
std::optional<a1::CodingTables> TMainForm::tablesDeCodage() const {
    return redigel::tablesDeCodage(dossierDesTables(),
                                   QFile::encodeName(session_.dossierProgramme()).toStdString() + "/");
}

// Rebuilds both position lists from listesCorpus_.erreurs, and must run after every change of that
// list because the marks hold indexes into it. positionsErreurs_ has one entry for each error, in
// list order; marques_ has one for each marked character, in text order. With error 0 at 40 and
// also at 12, and error 1 at 20, the first is 40, 20 and the second is 12 (error 0), 20 (error 1),
// 40 (error 0).
void TMainForm::placerErreurs(const redigel::TexteVerifie& texte) {
    positionsErreurs_.clear();
    positionsErreurs_.reserve(listesCorpus_.erreurs.size());
    marques_.clear();
    for (std::size_t i = 0; i < listesCorpus_.erreurs.size(); ++i) {
        const redigel::ErreurCorpus& e = listesCorpus_.erreurs[i];
        positionsErreurs_.push_back(texte.positionDocument(e.position));
        marques_.push_back({positionsErreurs_.back(), i});
        for (int autre : e.autresPositions) marques_.push_back({texte.positionDocument(autre), i});
    }
    // AllerErreurSuivante walks the marks down the text, so they are sorted by position. The
    // stable sort leaves marks that share a position in the order of the error list.
    std::stable_sort(marques_.begin(), marques_.end(),
                     [](const Marque& a, const Marque& b) { return a.position < b.position; });
}

std::vector<int> TMainForm::positionsMarquees() const {
    std::vector<int> p;
    p.reserve(marques_.size());
    // The marks count from 0 and the list returned counts from 1, so a mark on the first character
    // of the document gives 1.
    for (const Marque& m : marques_) p.push_back(static_cast<int>(m.position) + 1);
    return p;
}

// Checks the whole text and replaces all of listesCorpus_: errors, warnings, starred lines and
// starred words. With taille false no table is loaded and the check receives two null pointers;
// the starred-word commands below call it that way, while VerificationClick passes true.
void TMainForm::VerifierCorpus(bool taille) {
    const redigel::TexteVerifie texte = texteVerifie();
    const std::optional<a1::CharTable> table = taille ? tableDeSegmentation() : std::nullopt;
    const std::optional<a1::CodingTables> codage = table ? tablesDeCodage() : std::nullopt;
    // The check gets plain pointers into table and codage, so both optionals have to stay alive
    // until it returns.
    listesCorpus_ =
        redigel::VerifierCorpus(texte.octets(), table ? &*table : nullptr, codage ? &*codage : nullptr,
                                texte.ajoutees());
    // The fault kept from the reading of the file joins the list before placerErreurs runs. Added
    // later, it would have no entry in positionsErreurs_ and no mark.
    redigel::ajouterDefautFichier(listesCorpus_.erreurs, session_.defautFichier);
    placerErreurs(texte);
    if (listesCorpus_.avertissementLignes) {
        message(u8("Attention! Tavelor est limité à 10000 lignes étoilées."));
    }
}

// Refreshes the errors and their marks only. The starred lines, starred words and warnings in
// listesCorpus_ stay those of the last VerifierCorpus and may be older than the text. The tables
// are always asked for here, as in the full check.
void TMainForm::RelireErreurs() {
    const redigel::TexteVerifie texte = texteVerifie();
    const std::optional<a1::CharTable> table = tableDeSegmentation();
    const std::optional<a1::CodingTables> codage = table ? tablesDeCodage() : std::nullopt;
    listesCorpus_.erreurs =
        redigel::RelireErreurs(texte.octets(), table ? &*table : nullptr, codage ? &*codage : nullptr,
                               texte.ajoutees());
    redigel::ajouterDefautFichier(listesCorpus_.erreurs, session_.defautFichier);
    placerErreurs(texte);
}

// Shows the outcome of the last VerifierCorpus in one of four ways, and the order of the tests
// matters. Errors come first, so a check asked on the command line cannot offer "&Retour" while
// some remain. Without errors, that check gets its two-button box, then warnings get the box with
// "OK", and a corpus with neither gets the plain message.
void TMainForm::AfficherErreurs() {
    // Lines the analysis takes but reads otherwise than they look: said
    // with the errors or with the good news, so that the user may still
    // mend them.
    QString avertissements;
    if (!listesCorpus_.avertissements.empty()) {
        QStringList lignes;
        for (const redigel::ErreurCorpus& a : listesCorpus_.avertissements) {
            // The reading on a line of its own, where it is not cut.
            QString m = fromCp1252(a.message);
            // The cut is found by the French wording of the message. If that wording changes where
            // the messages are built, nothing is replaced and the line simply stays whole.
            m.replace(u8(" : l'analyse lira "), u8(" ;\n        l'analyse lira "));
            m.replace(u8(" : l'analyse laisse "), u8(" ;\n        l'analyse laisse "));
            // What to do, after the last sentence, on a line of its own too.
            if (const qsizetype fin = m.lastIndexOf(u8(". ")); fin > 0 && fin + 2 < m.size() && m[fin + 2].isUpper())
                m = m.left(fin + 1) + u8("\n        ") + m.mid(fin + 2);
            lignes << u8("ligne %1 : ").arg(a.ligne) + m;
        }
        avertissements = u8("Attention, l'analyse ne lira pas ces lignes comme elles paraissent :\n") +
                         lignes.join(QLatin1Char('\n'));
    }
    if (!listesCorpus_.erreurs.empty()) {
        const QString texte = fromCp1252(redigel::texteErreurs(listesCorpus_.erreurs));
        QStringList lignes = texte.split(QLatin1Char('\n'));
        lignes.removeLast();  // after the last line feed
        Form3->montrerErreurs(lignes, avertissements);
        return;
    }
    if (session_.start().check) {
        // Started by the main program before a run: "&Retour" ends the
        // editor so that the run goes on.
        if (Form4->montrer(avertissements)) close();
        return;
    }
    // Warnings, however many, in the box whose list scrolls.
    if (!avertissements.isEmpty()) {
        Form4->montrer(avertissements, false);
        return;
    }
    dialogs().message(this, QMessageBox::Information, u8(texts::kVerificationDuCorpus), u8(texts::kPasDErreur),
                      QMessageBox::Ok, QMessageBox::Ok);
}

void TMainForm::VerificationClick() {
    nouvelleOperation();
    {
        // The inner block ends the hourglass before AfficherErreurs opens a window, which would
        // otherwise wait for the user under a busy cursor.
        Sablier sablier;
        RichEdit1->moveCursor(QTextCursor::Start);
        VerifierCorpus(true);
    }
    AfficherErreurs();
    RichEdit1->setFocus();
}

// Selects a stretch of the document given in cursor positions. Both ends are held to the last
// valid position, as setPosition refuses one beyond the end and leaves the cursor where it was.
void TMainForm::selectionner(const redigel::Selection& s) {
    QTextCursor c = RichEdit1->textCursor();
    // characterCount also counts the closing paragraph mark. A text of 10 characters counts 11, so
    // fin is 10, and a selection starting at 9 with length 5 ends at 10.
    const int fin = RichEdit1->document()->characterCount() - 1;
    c.setPosition(std::min(static_cast<int>(s.debut), fin));
    c.setPosition(std::min(static_cast<int>(s.debut + s.longueur), fin), QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(c);
}

// Goes to the first position of the error in that row of the list, not to its other marks. An
// index out of range, as after a new check that found fewer errors, does nothing.
void TMainForm::AllerErreur(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= positionsErreurs_.size()) return;
    selectionner({positionsErreurs_[static_cast<std::size_t>(index)], 1});
    RichEdit1->setFocus();
}

void TMainForm::AllerErreurSuivante() {
    {
        // The hourglass while the text is checked again, not over the message.
        Sablier sablier;
        // The text may have been edited since the last check, so errors and marks are computed
        // again before the caret is compared with them.
        RelireErreurs();
    }
    const auto caret = static_cast<std::size_t>(RichEdit1->textCursor().selectionStart());
    // Every marked character in turn, each "*" of a line included.
    std::vector<std::size_t> positions;
    positions.reserve(marques_.size());
    // Copied in the order of marques_, so that the index given by erreurSuivante can be used on
    // marques_ directly.
    for (const Marque& m : marques_) positions.push_back(m.position);
    const int i = redigel::erreurSuivante(positions, caret);
    if (i < 0) {
        message(u8("Pas d'erreur sur les lignes qui suivent..."));
        return;
    }
    // Several marks may belong to one error: m.position says where to go and m.erreur which
    // message to show, so two "*" of the same error bring the same text. The character is selected
    // before the message opens and is thus already visible behind it.
    const Marque& m = marques_[static_cast<std::size_t>(i)];
    selectionner({m.position, 1});
    message(fromCp1252(listesCorpus_.erreurs[m.erreur].message));
    RichEdit1->setFocus();
}

void TMainForm::ErreurSuivanteClick() { AllerErreurSuivante(); }

// Searches from the end of the selection, so the starred word just selected is not found again;
// MotEtoilePrecedent starts from its beginning for the same reason. toPlainText swaps special
// characters one for one, which lets the offsets found serve as cursor positions. When no word is
// found the selection stays as it was.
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

// ------------------------------------------------------------------ starred lines and words

void TMainForm::RechercheClick() {
    nouvelleOperation();
    Sablier sablier;
    VerifierCorpus();
    const QString texte = RichEdit1->toPlainText();
    Form1->RemplirLignesEtoilees(listesCorpus_.lignesEtoilees);
    // The counts of starred words and lines come from the check just made, those of lines, words
    // and characters from the plain text read after it. Both describe the same state of the
    // document.
    Form1->RafraichirStatistiques(listesCorpus_.motsEtoiles.size(), listesCorpus_.lignesEtoilees.size(),
                                  redigel::compterLignes(vue(texte)), redigel::CompterMots(vue(texte)),
                                  static_cast<std::size_t>(texte.size()));
    RichEdit1->moveCursor(QTextCursor::Start);
    Form1->RemplirMotsEtoiles(listesCorpus_.motsEtoiles);
}

// Does the work of RechercheClick again for a window already open, but leaves the caret where it
// is. A hidden window costs no check, and the null test covers a call made before
// creerOutilsCorpus.
void TMainForm::rafraichirMotsEtoiles() {
    if (!Form1 || !Form1->isVisible()) return;
    VerifierCorpus();
    const QString texte = RichEdit1->toPlainText();
    Form1->RemplirLignesEtoilees(listesCorpus_.lignesEtoilees);
    Form1->RemplirMotsEtoiles(listesCorpus_.motsEtoiles);
    Form1->RafraichirStatistiques(listesCorpus_.motsEtoiles.size(), listesCorpus_.lignesEtoilees.size(),
                                  redigel::compterLignes(vue(texte)), redigel::CompterMots(vue(texte)),
                                  static_cast<std::size_t>(texte.size()));
}

void TMainForm::AllerLigneEtoilee(int index) {
    // The check is run again because lines may have been added or removed since the list was
    // shown. The index is therefore tested against the new list, which may be shorter.
    VerifierCorpus();
    if (index < 0 || static_cast<std::size_t>(index) >= listesCorpus_.lignesEtoilees.size()) return;
    // The line of that starred line (two equal starred lines each keep
    // their own), selected without its line end.
    const redigel::LigneEtoilee& l = listesCorpus_.lignesEtoilees[static_cast<std::size_t>(index)];
    // l.ligne is used as a block number, which counts from 0, so the first line of the document is
    // 0.
    const QTextBlock bloc = RichEdit1->document()->findBlockByNumber(l.ligne);
    if (!bloc.isValid()) return;
    // The length of a block includes its paragraph mark. The line "**** *a" has 7 characters and
    // length 8, so 7 are selected.
    selectionner({static_cast<std::size_t>(bloc.position()), static_cast<std::size_t>(bloc.length() - 1)});
    show();
    RichEdit1->setFocus();
}

// Builds the path proposed in the save dialogs; it creates no file. The folder is that of the
// document when its name is an absolute path, otherwise the one kept for the dialogs. NumeroterNom
// receives the test for an existing file, with which it can look for a free name.
QString TMainForm::nomCorpusDerive(const char* suffixe) const {
    const QFileInfo document(session_.nomFichier);
    const QString dossier = document.isAbsolute() ? document.absolutePath() : dossierDialogues_;
    const std::string nom = redigel::nomParDefaut(windowTitle().toStdString(), suffixe);
    const std::string chemin = redigel::NumeroterNom(
        QDir(dossier).filePath(QString::fromStdString(nom)).toStdString(),
        [](const std::string& n) { return fsx::exists(n); });
    return QString::fromStdString(chemin);
}

// Writes a corpus made from the open one and returns false when nothing usable was written. On
// success it leaves the encoding and the fingerprint in encodageDerive_ and empreinteDerive_,
// which validerCroisements copies into the session; after a failure these two keep their earlier
// values.
bool TMainForm::ecrireCorpusDerive(const QString& chemin, const QString& texte, bool crlf) {
    const QFileInfo choisi(chemin);
    const QFileInfo document(session_.nomFichier);
    // Canonical paths resolve links and "..", so another spelling of the same file is recognised.
    // They are empty for a missing file, hence the exists() test: two missing files would
    // otherwise compare as equal.
    if (document.isAbsolute() && choisi.exists() &&
        choisi.canonicalFilePath() == document.canonicalFilePath()) {
        echec(u8("Le texte ouvert dans l'éditeur ne peut pas être remplacé par un corpus dérivé : "
                   "choisissez un autre nom."));
        return false;
    }
    if (texte.contains(QChar(0))) {
        echec(u8("Le texte contient des caractères nuls (NUL), qu'aucun fichier de texte ne porte : le corpus "
                 "dérivé n'est pas écrit.\n« Enregistrer » le texte les ôte d'abord, si vous l'acceptez."));
        return false;
    }
    // In the encoding of the document, as the corpus was read, unless it
    // lacks characters of the text: then, asked, in UTF-8.
    redigel::Encoding encodage = session_.encoding;
    const std::optional<redigel::EncodedText> octets = octetsDuTexte(texte, encodage, false, crlf);
    if (!octets) return false;
    if (!fsx::replace_file(chemin.toStdString(), octets->bytes)) {
        echec(u8("Le fichier « %1 » n'a pas pu être écrit.").arg(chemin));
        return false;
    }
    encodageDerive_ = encodage;
    // Taken from the bytes handed to the disk, so the file need not be read back.
    empreinteDerive_ = redigel::empreinte(octets->bytes);
    return true;
}

// Exports the text for the starred words chosen in Form1, then offers to save the result. The open
// document and the session are not changed, apart from the caret going to the start.
void TMainForm::exporterMotsEtoiles(const QStringList& mots) {
    panel2_->clear();
    std::vector<std::u16string> choisis;
    for (const QString& m : mots) choisis.push_back(m.toStdU16String());
    std::u16string sortie;
    {
        Sablier sablier;
        const QString texte = RichEdit1->toPlainText();
        QProgressBar* barre = Form1->barreProgression();
        sortie = redigel::exporterUci(vue(texte), choisis, [barre](std::size_t lignes) {
            // Range and value receive the same number, so each call shows a full bar: 250 lines
            // give 250 out of 250.
            barre->setRange(0, static_cast<int>(lignes));
            barre->setValue(static_cast<int>(lignes));
        });
        barre->setVisible(false);
        RichEdit1->moveCursor(QTextCursor::Start);
    }
    // With no output there is no dialog, and the method goes straight to the closing status.
    if (!sortie.empty()) {
        const QString nom = dialogs().fichierAEnregistrer(Form1, u8("Enregistrer le fichier d'exportation"),
                                                          nomCorpusDerive("_EXP1"),
                                                          u8("Fichiers texte seulement (*.txt)"));
        const QString chemin = fichierEcrit(Form1, nom, QStringLiteral("txt"));
        if (!chemin.isEmpty()) {
            if (!ecrireCorpusDerive(chemin, QString::fromStdU16String(sortie), false)) {
                panel2_->setText(u8("Problème lors de l'écriture du fichier d'exportation."));
                return;
            }
        }
    }
    panel2_->setText(u8("Fin de l'exportation des données."));
}

// ------------------------------------------------------------------ crossing of variables

void TMainForm::EnvoyerVariables() {
    const std::vector<std::string> variables = redigel::ConstruireVariables(listesCorpus_.motsEtoiles);
    if (variables.empty()) return;
    QStringList lignes;
    for (const std::string& v : variables) lignes << fromCp1252(v);
    if (Form5->isVisible()) Form5->remplirVariables(lignes);
    if (Form7->isVisible()) Form7->MemoriserMotsEtoiles(lignes);
}

// Does the same with the starred words themselves. Form7 takes both lists through the one method
// MemoriserMotsEtoiles, while Form5 has a separate method for each.
void TMainForm::EnvoyerMotsEtoiles() {
    if (listesCorpus_.motsEtoiles.empty()) return;
    QStringList lignes;
    for (const redigel::MotEtoile& m : listesCorpus_.motsEtoiles) lignes << fromCp1252(m.texte);
    if (Form7->isVisible()) Form7->MemoriserMotsEtoiles(lignes);
    if (Form5->isVisible()) Form5->remplirMotsEtoiles(lignes);
}

void TMainForm::SpeedButton6Click() {
    nouvelleOperation();
    Sablier sablier;
    // Form5 has to be visible before the two sending calls below, which pass over hidden windows.
    if (!Form5->isVisible()) Form5->show();
    VerifierCorpus();
    EnvoyerVariables();
    EnvoyerMotsEtoiles();
    // Form6 keeps its crossings when it closes, so those of an earlier operation are removed here.
    Form6->viderCroisements();
}

// Receives the list from Form6 while that window is still open. Its steps go from the least to the
// most lasting: refuse duplicates, offer to save the original, choose a file, compute, write, and
// only then replace the text on screen. Every way out passes through terminer, which closes Form6.
void TMainForm::validerCroisements(const QStringList& croisements) {
    panel2_->clear();
    const auto terminer = [this](const QString& statut) {
        Form6->close();
        panel2_->setText(statut);
        RichEdit1->moveCursor(QTextCursor::Start);
    };
    for (int i = 0; i < croisements.size(); ++i) {
        // Each text is looked for among those after it and compared whole, name included. In A, B,
        // A the search from 1 finds the third, so row 0 is selected. The same variables under two
        // different names are not duplicates here.
        if (croisements.indexOf(croisements[i], i + 1) < 0) continue;
        Form6->selectionner(i);
        message(u8("Une même variable de croisement a été créée plusieurs fois"));
        // Nothing written: the text keeps its modified mark.
        terminer(u8("L'opération de croisement des variables est terminée."));
        return;
    }
    // The crossed corpus replaces the text on screen: the text typed in
    // the original and not saved is offered to be saved there first.
    if (!ProposerSauvegarde()) {
        terminer(QString());
        return;
    }
    panel2_->setText(u8("Création d'un fichier de croisement"));
    const QString proposition = nomCorpusDerive("_CR1");
    panel2_->setText(u8("Affectations des variables de croisement"));
    const QString nom = dialogs().fichierAEnregistrer(Form6, u8("Enregistrer le fichier de croisement"),
                                                      proposition, u8("Fichiers texte seulement (*.txt)"));
    if (nom.isEmpty()) {
        // Cancelled: nothing written, the text as it was.
        terminer(QString());
        return;
    }
    const QString chemin = fichierEcrit(Form6, nom, QStringLiteral("txt"));
    if (chemin.isEmpty()) {
        terminer(QString());
        return;
    }

    std::string texte;
    {
        Sablier sablier;
        // Checked again after the dialogs, so that the starred line numbers fit the text taken
        // from the document just below.
        VerifierCorpus();
        std::vector<int> etoilees;
        // The modalities as the analysis reads them.
        std::vector<std::string> motsLus;
        for (const redigel::LigneEtoilee& l : listesCorpus_.lignesEtoilees) {
            // etoilees and motsLus grow together: entry k of both describes the same starred line,
            // and they must keep the same length and order.
            etoilees.push_back(l.ligne);
            std::string mots;
            // Every word is followed by a blank, the last one too, so two words give "*a_1 *b_2 ".
            for (const std::string& m : l.mots) mots += cp1252::to_utf8(m) + " ";
            motsLus.push_back(std::move(mots));
        }
        std::vector<redigel::Croisement> liste;
        for (const QString& c : croisements) liste.push_back(redigel::lireCroisement(c.toStdString()));
        // The text as it is, every character kept.
        texte = documentPlainText(*RichEdit1->document()).toStdString();
        // Changes texte in place; what is written and shown afterwards is this result.
        redigel::AffecterCroisements(texte, etoilees, liste, motsLus);
    }
    const QString croise = QString::fromStdString(texte);
    // A failed write ends here, before the editor has changed anything: the original stays on
    // screen under its own name.
    if (!ecrireCorpusDerive(chemin, croise, true)) {
        terminer(QString());
        return;
    }
    // The editor shows the crossed corpus, under its own name, as written.
    montrerTextePlat(croise);
    // From here the session describes the new file. Mode, encoding, BOM, reading fault and
    // fingerprint must change together with the name, or a later save or check would treat the
    // crossed corpus with the properties of the original.
    ChangerNomFichier(chemin);
    session_.mode = redigel::TextMode::Plain;
    session_.encoding = encodageDerive_;
    session_.bom = false;
    session_.defautFichier = cp1252::TextFault::None;
    session_.empreinteDisque = empreinteDerive_;
    documentFrais();
    RichEdit1->setFocus();
    terminer(u8("L'opération de croisement des variables est terminée."));
}

// ------------------------------------------------------------------ merging of texts

void TMainForm::Fusiontextes1Click() {
    nouvelleOperation();
    if (!ProposerSauvegarde()) return;
    // Made once and kept, so the connections are made once too; repeating them would run finFusion
    // several times for one merge.
    if (!Fusiontexte) {
        Fusiontexte = new TFusiontexte(dossierDepart_, this);
        connect(Fusiontexte, &TFusiontexte::statut, panel2_, &QLabel::setText);
        connect(Fusiontexte, &TFusiontexte::fusionFaite, this, &TMainForm::finFusion);
        // The merged file replaces the text on screen: nothing is typed
        // there while the window is open.
        Fusiontexte->setWindowModality(Qt::ApplicationModal);
    }
    // show returns at once, even for a modal window. The result arrives later through the signal
    // fusionFaite.
    Fusiontexte->show();
    Fusiontexte->raise();
}

// Opens the merged file in the editor. When it cannot be loaded, the method stops before the file
// name and the status are changed.
void TMainForm::finFusion(const QString& chemin, const QStringList& laissesDeCote) {
    // The merged corpus is plain text.
    if (!chargerFichier(chemin.toStdString(), redigel::TextMode::Plain)) return;
    ChangerNomFichier(chemin);
    RichEdit1->setFocus();
    // A merge without some of its files is never called done.
    panel2_->setText(laissesDeCote.isEmpty()
                         ? u8("L'opération de fusion des fichiers est terminée.")
                         : u8("Fusion incomplète : %1 fichier(s) laissé(s) de côté (%2).")
                               .arg(laissesDeCote.size())
                               .arg(laissesDeCote.join(u8(", "))));
    RichEdit1->moveCursor(QTextCursor::Start);
    documentFrais();
    direAvisLecture();
}

// ------------------------------------------------------------------ memo lists

void TMainForm::SpeedButton8Click() {
    // Does nothing when the memo window is already open. Otherwise the order counts: the window
    // must be visible before the lists are sent, and ChargerMemo comes last, once the words have
    // been handed over.
    Sablier sablier;
    if (Form7->isVisible()) return;
    Form7->show();
    Form7->OuvrirMemo();
    VerifierCorpus();
    EnvoyerVariables();
    EnvoyerMotsEtoiles();
    Form7->ChargerMemo(TForm7::Mots);
}

void TMainForm::insererMemo(const QString& texte) {
    // The inserted text is blue; typing goes on in black.
    RichEdit1->setTextColor(Qt::blue);
    RichEdit1->insertPlainText(texte);
    RichEdit1->setTextColor(Qt::black);
}
