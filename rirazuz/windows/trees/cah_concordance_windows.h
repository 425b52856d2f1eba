// The two concordance windows of the ascending tree window: TForm35, the
// list of the forms under a branch with the choice "ET" / "OU", and TForm24,
// the read-only concordance of the chosen forms.
#pragma once

#include "rirazuz/windows/dictionaries/concordance_pane.h"

#include <QDialog>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;

class TForm24 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm24(QWidget* parent = nullptr);
    ConcordancePane* texte() const { return RichEdit1; }

public slots:
    void Fermer1Click();
    void RichEdit1SelectionChange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ConcordancePane* RichEdit1 = nullptr;
};

class TForm35 : public QDialog {
    Q_OBJECT

public:
    explicit TForm35(QWidget* parent = nullptr);

    // Empties the list, then adds one line per form: a blank, the form,
    // blanks up to 19 characters.
    void viderListe();
    void ajouterForme(const QString& forme);
    QListWidget* liste() const { return liste_; }
    // 0 "ET", 1 "OU".
    int type() const;
    void choisirType(int t);
    bool annule() const { return annule_; }

    // Runs the concordance of the ticked lines (in list order) with the
    // chosen link; set by the window that shows the dialog.
    std::function<void(const QStringList&, bool et)> concordance;

public slots:
    void FormShow();
    void Button1Click();  // "&Annuler"
    void Button2Click();  // "&Ok"

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* groupe_ = nullptr;
    QListWidget* liste_ = nullptr;
    QGroupBox* type_ = nullptr;
    QButtonGroup* choix_ = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // A dialog closed by its frame counts as cancelled.
    bool annule_ = true;
};
