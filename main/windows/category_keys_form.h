// The categorical keys editor TForm34 "Clés catégorielles".
//
// For each grammatical category of the open plan's corpus, whether its
// forms are analysed, supplementary or rejected. It edits the corpus
// folder's copy of the key list "Tvr_cle", which the next run reads. One
// row per category is built at run time: a panel with the category's label
// and a group of three radio buttons.
#pragma once

#include "activation_tracker.h"
#include "main/windows/rules/category_keys.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
struct Session;

// It edits the key list of the session's open plan.
class TForm34 : public QDialog {
    Q_OBJECT

public:
    explicit TForm34(const Session& session, QWidget* parent = nullptr);

    // Shows the window in the middle of the screen, in front, and runs
    // FormActivate, once.
    void showActivated();

    // The categories read last, in file order.
    const std::vector<Categorie>& categories() const { return categories_; }
    // The rows of the categories are built.
    bool EditeurClesPret() const { return editeurClesPret_; }

    void FormActivate();
    // Reads the corpus folder's "Tvr_cle"; false (after a message) when it
    // cannot be opened.
    bool LireCategories();

    // The radio group of row i (named "TRG_" + i), or null.
    QButtonGroup* groupe(int ligne) const;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    void construireLignes();
    void retirerLignes();

    const Session& session_;
    std::vector<Categorie> categories_;
    bool editeurClesPret_ = false;
    ActivationTracker activation_;

    QFrame* Panel1 = nullptr;        // frame of the rows
    QFrame* Panel2 = nullptr;        // header
    QLabel* Label1 = nullptr;        // "Rejetée"
    QLabel* Label2 = nullptr;        // "Analysée"
    QLabel* Label3 = nullptr;        // "Supplémentaire"
    QLabel* Label4 = nullptr;        // "Catégories grammaticales"
    QPushButton* Button1 = nullptr;  // "&Ok"
    QPushButton* Button2 = nullptr;  // "&Annuler"
    QPushButton* Button3 = nullptr;  // "Initialiser"
    QFrame* Panel3 = nullptr;        // covers the window while rows are built
};
