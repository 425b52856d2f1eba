// The editor's main window, TMainForm: the text area with its ruler, the
// standard and corpus tool bars, the menus and the status bar; the files in
// plain and rich mode, the edit menu, the formatting commands, find and
// replace, and the one-shot handling of the command line.
#pragma once

#include "editor/core/corpus_lists.h"
#include "editor/core/find_replace.h"
#include "editor/core/formatting.h"
#include "session.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <vector>

class FindReplaceDialog;
class TForm31;
class Tattente;
namespace redigel {
class TSynthese;
}
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QSpinBox;
class QTextEdit;
class QToolBar;
class QToolButton;
class RulerBar;
class RulerMark;
class TForm1;
class TForm5;
class TForm6;
class TFusiontexte;
class TForm7;
class TForm3;
class TForm4;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(RedigelSession& session, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Sets the document's name and the caption (the name part, " - ",
    // "Redigel").
    void ChangerNomFichier(const QString& nom);
    // The same, with the name of the file as the file system's bytes.
    void ChangerNomFichier(const QString& nom, const std::string& chemin);

    // Colours red the character at each position (counted from 1), then
    // puts the caret at the start; for the corpus check's errors.
    void MarquerErreurs(const std::vector<int>& positions);
    // Drops the error marks whose character is gone.
    void garderLesMarquesSurLeursCaracteres();
    // Caret movements by whole lines, for the corpus tools.
    void DebutDeLigne();
    void LigneSuivante();
    void LignePrecedente();

    // The print dialog: true when the user asks to print, the printer then
    // set up; its "print to file" proposes "print.pdf" in `dossier` (the
    // folder of the document on screen). A test answers it (a PDF file)
    // instead of a person.
    std::function<bool(QPrinter&, const QString& dossier)> demanderImpression;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // The command line, once, when the text area first gets the focus.
    void RichEdit1Enter();

    // Files, edit menu, status bar, about box.
    void FileNewClick();
    void FileOpenClick();
    void Rapporttxtbrut1Click();
    bool FileSaveClick();
    bool FileSaveAsClick();
    void FilePrintClick();
    void FileExitClick();
    void SpeedButton13Click();
    void EditMenuClick();
    void EditUndoClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void Toutslectionner1Click();
    void RichEdit1Change();
    void StatusBarClick();
    void HelpAboutClick();

    // Formatting, ruler, tool bars.
    void SelectionChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignClick(int tag);
    void FontNameChange(const QString& name);
    void FontSizeChange(const QString& text);
    void SelectFont();
    void Affichagedelargle2Click();
    void BarredestchesTavelor1Click();
    void RulerMarkDropped(RulerMark* mark, int left, int halfWidth);

    // The corpus check and the moves to errors and starred words
    // (corpus_tools.cpp).
    void VerificationClick();
    void ErreurSuivanteClick();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // The starred lines and words window.
    void RechercheClick();
    // The crossing of variables.
    void SpeedButton6Click();
    // The merging of texts.
    void Fusiontextes1Click();
    // The memo lists.
    void SpeedButton8Click();
    // Summaries of a report.
    void VisualiserunRapportdTavelor1Click();
    void ChangerdeSynthese1Click();
    void VisualiserlesDendrogrammes1Click();

    // Find and replace.
    void Rechercher1Click();
    void Remplacer1Click();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void ReplaceDialog1ReplaceAll();
    void ReplaceDialog1Close();

private:
    void FormCreate();
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void ListerPolices();
    void PreparerRegle();
    void AjusterZoneTexte();
    // A document just opened, made or shown afresh: unmodified, with
    // nothing to undo (its set-up steps are no edit of the user's).
    void documentFrais();
    // Before a save: a text holding NUL characters has them taken out once
    // the user agrees; false when the save must not go on.
    bool sansCaracteresNuls();
    // A command that starts an operation: the message that told of the
    // last one leaves the status bar.
    void nouvelleOperation();

    // Offers to save a modified text; false when the command that asked
    // must not go on (the save was asked for and did not happen).
    bool ProposerSauvegarde();
    // Opening of a chosen file by both open commands.
    void ouvrirFichierChoisi(const QString& nom);
    // Loads a file into the text area in a mode; false (reported) when it
    // cannot be read, the text area then unchanged.
    bool chargerFichier(const std::string& chemin, redigel::TextMode mode);
    // Writes the text area to a file in a mode; false (reported, or asked
    // and refused) when nothing was written.
    bool ecrireFichier(const QString& nom, redigel::TextMode mode);
    // True when the text may be written under `nom`: a file shown although
    // it is no text is never written; one the stages refuse for its
    // encoding or its line ends is converted, over its own file only when
    // the user agrees.
    bool ecritureDuDefautAccordee(const QString& nom);
    // True when the document's file may be written: it holds what this
    // window last read or wrote, or the user chose to replace what another
    // window or program saved there since.
    bool fichierInchangeOuEcrase(const QString& nom, const std::string& chemin);
    // True when the document's file may be written: it is no plan, or is
    // there still, or the user chose to write again the plan that another
    // window or program deleted since this window read or wrote it.
    bool planSupprimeReecrit(const QString& nom, const std::string& chemin);
    // The bytes of a plain text in `encoding`; a text holding characters
    // that it lacks asks first to be written in UTF-8 (`encoding` then says
    // so). Nullopt when the user declines.
    std::optional<redigel::EncodedText> octetsDuTexte(const QString& texte, redigel::Encoding& encoding,
                                                      bool bom, bool crlf = true);
    // Puts a plain text into the text area, the caret at its start.
    void montrerTextePlat(const QString& texte);
    // What the stages' reader says of the file last read (empty when
    // nothing), said once the window shows the file.
    void direAvisLecture();
    QString avisLecture_;

    redigel::ParagraphIndents indentsDuParagraphe() const;
    void appliquerIndents(const redigel::ParagraphIndents& indents);
    void FirstIndMouseUp(int left, int halfWidth);
    void LeftIndMouseUp(int left, int halfWidth);
    void RightIndMouseUp(int left, int halfWidth);
    void RichEdit1MouseWheelDown();
    void RichEdit1MouseWheelUp();
    void RechercherSuivant(FindReplaceDialog* dialog);

    // The corpus tools (corpus_tools.cpp).
    void creerOutilsCorpus();
    // The text area's text as the checker reads it.
    redigel::TexteVerifie texteVerifie() const;
    // Checks the text and rebuilds the lists of errors, starred lines and
    // starred words; with `taille`, judges the size of the text as the
    // segmentation stage does (it counts its segments: a check asked for,
    // not the lists that other tools read).
    void VerifierCorpus(bool taille = false);
    // The segmentation stage's character table for this document's corpus,
    // and its coding tables (by which it leaves out a segment).
    std::optional<a1::CharTable> tableDeSegmentation() const;
    std::optional<a1::CodingTables> tablesDeCodage() const;
    // The corpus folder of a saved document ("/" at its end), where the
    // stage looks for copies of its tables first; empty for a new text.
    std::string dossierDesTables() const;
    void AfficherErreurs();
    void RelireErreurs();
    void AllerErreurSuivante();
    void AllerErreur(int index);
    void MotEtoileSuivant();
    void MotEtoilePrecedent();
    void selectionner(const redigel::Selection& s);
    void AllerLigneEtoilee(int index);
    void rafraichirMotsEtoiles();
    void exporterMotsEtoiles(const QStringList& mots);
    // A derived corpus: the default name (caption and suffix, numbered
    // while a file of that name exists) in the folder of the document.
    QString nomCorpusDerive(const char* suffixe) const;
    // Writes a derived corpus chosen by the user; false (reported) when it
    // would replace the document's own file or cannot be written.
    bool ecrireCorpusDerive(const QString& chemin, const QString& texte, bool crlf);
    // The encoding and the fingerprint of the derived corpus last written.
    redigel::Encoding encodageDerive_ = redigel::Encoding::Utf8;
    redigel::EmpreinteFichier empreinteDerive_;
    // The variables and the starred words of the last verification, to the
    // crossing and memo windows that are shown.
    void EnvoyerVariables();
    void EnvoyerMotsEtoiles();
    void validerCroisements(const QStringList& croisements);
    void finFusion(const QString& chemin, const QStringList& laissesDeCote);
    void insererMemo(const QString& texte);

    // The summaries and the report that the menus start.
    void lancerResumeAnalyse();
    void lancerResumeRapport();
    void ouvrirRapport(const QString& chemin);
    // The run chosen in the run choice (shown when the report holds more
    // than one run, or always); -1 when the choice was cancelled.
    int choisirAnalyse(const redigel::TSynthese& synthese, bool toujours);
    void montrerResume(redigel::TSynthese& synthese, int analyse);
    // The box of a report without any run.
    void aucuneAnalyse(const QString& chemin);
    void rapportIllisible(const QString& chemin, const std::string& raison);
    // The text area now holds a summary: an unnamed, unmodified rich text.
    // `document`: the report summarised, or the corpus folder of the
    // analysis: where the document on screen lies.
    void devenirResume(const QString& document, const QString& titre);
    // The folder of the document on screen: its file's, a summary's report
    // or corpus folder, else the last folder of a file; empty when none.
    QString dossierDuDocument() const;

    void message(const QString& texte);
    // A command that failed: the same box with the warning icon.
    void echec(const QString& texte);

    RedigelSession& session_;
    // Where the summary on screen comes from (see devenirResume); emptied
    // when the text gets another name.
    QString documentResume_;
    // The lists of the last verification, and where each error stands in
    // the text area.
    redigel::ListesCorpus listesCorpus_;
    std::vector<std::size_t> positionsErreurs_;  // one per error of the list
    // Every character marked red, in the order of the text: each error's,
    // and the other characters its fault names (each "*" of its line).
    struct Marque {
        std::size_t position;  // in the text area
        std::size_t erreur;    // index in the list
    };
    std::vector<Marque> marques_;
    void placerErreurs(const redigel::TexteVerifie& texte);
    std::vector<int> positionsMarquees() const;
    TForm1* Form1 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TFusiontexte* Fusiontexte = nullptr;
    QString dossierDepart_;  // the current folder at the start
    TForm7* Form7 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    // The report last opened for a summary.
    QString cheminRapport;
    TForm31* Form31 = nullptr;
    Tattente* attente = nullptr;
    bool majEnCours = false;
    bool ligneCommandeATraiter = false;
    QString dossierDialogues_;

    QTextEdit* RichEdit1 = nullptr;
    RulerBar* Ruler = nullptr;
    QToolBar* SpeedBar = nullptr;
    QToolBar* Barre_Tavelor = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
    QLabel* panel3_ = nullptr;
    QComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* PopupMenu1 = nullptr;
    FindReplaceDialog* FindDialog1 = nullptr;
    FindReplaceDialog* ReplaceDialog1 = nullptr;

    // Menu items.
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* Rapporttxtbrut1 = nullptr;
    QAction* Fusiontextes1 = nullptr;
    QAction* FilePrint = nullptr;
    QAction* FileExit = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* Toutslectionner1 = nullptr;
    QAction* rechercher1 = nullptr;
    QAction* Suivant1 = nullptr;
    QAction* Remplacer1 = nullptr;
    QAction* EditFont = nullptr;
    QAction* Affichagedelargle2 = nullptr;
    QAction* Vrificationdesdonnes1 = nullptr;
    QAction* Allerlaprochaineerreur1 = nullptr;
    QAction* Alleraumottoilprcdent1 = nullptr;
    QAction* Allerauprochainmottoil1 = nullptr;
    QAction* Afficherledictionnaire1 = nullptr;
    QAction* Afficherlesmotstoils1 = nullptr;
    QAction* CroiserVariables1 = nullptr;
    QAction* VisualiserunRapportdTavelor1 = nullptr;
    QAction* ChangerdeSynthese1 = nullptr;
    QAction* VisualiserlesDendrogrammes1 = nullptr;
    QAction* VersTavelor1 = nullptr;
    QAction* BarredestchesTavelor1 = nullptr;
    QAction* Apropos1 = nullptr;
    // Pop-up menu items.
    QAction* Couper = nullptr;
    QAction* Copier = nullptr;
    QAction* Coller = nullptr;
    QAction* Rgle1 = nullptr;
    QAction* BarreTavelor1 = nullptr;
    // Tool bar buttons (they stay enabled when the edit menu's items are not).
    QAction* BoldButton = nullptr;
    QAction* ItalicButton = nullptr;
    QAction* UnderlineButton = nullptr;
    QAction* LeftAlign = nullptr;
    QAction* CenterAlign = nullptr;
    QAction* RightAlign = nullptr;
};
