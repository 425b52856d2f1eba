// The starred lines and words window TForm1: the starred lines with their
// line numbers, the distinct starred words with their counts (ticked to be
// exported), and a few statistics of the text.
#pragma once

#include "editor/core/corpus_lists.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Each leaves the list as it was when the verification found nothing.
    void RemplirLignesEtoilees(const std::vector<redigel::LigneEtoilee>& lignes);
    // Shows the window when it is hidden.
    void RemplirMotsEtoiles(const std::vector<redigel::MotEtoile>& mots);
    void RafraichirStatistiques(std::size_t motsEtoiles, std::size_t lignesEtoilees, std::size_t lignes,
                                std::size_t mots, std::size_t caracteres);
    QProgressBar* barreProgression() const { return ProgressBar1; }

public slots:
    void PageControl1Change(int page);
    void ListBox1DblClick();
    void RemplacerClick();
    void ExporterClick();
    void OKClick();

signals:
    // "Atteindre..." on a starred line (its index in the list).
    void allerLigne(int index);
    void remplacer();
    // "Exporter" with the chosen words (a star and the word).
    void exporter(const QStringList& mots);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* PageControl1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Atteindre = nullptr;
    QPushButton* Exporter = nullptr;
    QPushButton* Remplacer = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
