// The two small dialogs that the table views share to print the first
// forms of a table ("Impression", TImpdic) and to save the first rows of a
// table as a tab-separated text file ("Enregistrer sous...", TExp).
//
// The main window makes one of each at start and leaves them in the
// session (`session.impdic`, `session.exp`); they are modeless and reused.
// A view opens one with itself as caller, the number of forms of its table
// and what to do on "&Ok":
//
//     session.impdic->ouvrir(this, nombreDeFormes, [this](int n) { ImprimerPresences(n); });
//     session.exp->ouvrir(this, nombreDeFormes, [this] { return Grille; });
//
// The caller is held weakly: when the view has been closed and deleted
// since, "&Ok" only closes the dialog. The number typed is the number of
// forms (rows of the table under its title row); it is checked before the
// dialog closes and before any file is made.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Session;

// What both dialogs share: the number typed and the caller.
class DialogueNombre : public QDialog {
    Q_OBJECT

public:
    // The number typed, when it is a whole number of 0 or more.
    std::optional<int> nombre() const;
    QLineEdit* champ() const { return seuil; }

public slots:
    virtual void Button1Click() = 0;
    void Button2Click();

protected:
    DialogueNombre(const QString& titre, const QString& question, QWidget* parent);
    void montrer(QWidget* appelant, int total);
    // Checks the number: a text that is not a whole number is refused with
    // "Erreur de saisie" and "10" put back; the dialog stays open.
    std::optional<int> verifier();

    QLineEdit* seuil = nullptr;
    QLabel* nbtot = nullptr;
    QLabel* ouvrante_ = nullptr;
    QLabel* fermante_ = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPointer<QWidget> appelant_;
};

class TImpdic : public DialogueNombre {
    Q_OBJECT

public:
    explicit TImpdic(QWidget* parent = nullptr);

    // Shown for `appelant`, whose table holds `total` forms; "&Ok" closes
    // the dialog and calls `imprimer` with the number typed.
    void ouvrir(QWidget* appelant, int total, std::function<void(int)> imprimer);

public slots:
    void Button1Click() override;

private:
    std::function<void(int)> imprimer_;
};

class TExp : public DialogueNombre {
    Q_OBJECT

public:
    explicit TExp(Session& session, QWidget* parent = nullptr);

    // Shown for `appelant`, whose table holds `total` forms; "&Ok" closes
    // the dialog, asks the table (read at that moment: the page shown then)
    // and a file name, and writes the first rows of the table.
    void ouvrir(QWidget* appelant, int total, std::function<const QTableWidget*()> table);

public slots:
    void Button1Click() override;

private:
    Session& session_;
    std::function<const QTableWidget*()> table_;
};

// A hidden copy of `grille` under a title row, for the save dialog of a view
// whose grid has its titles on buttons above it (the dialog writes the rows
// under the title row).
std::unique_ptr<QTableWidget> grilleAvecTitres(const QTableWidget& grille, const QStringList& titres, QWidget* parent);
