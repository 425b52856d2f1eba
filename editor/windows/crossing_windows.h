// The two windows of the crossing of variables: TForm5 "Croisement des
// variables", where the variables to cross are ticked, and TForm6
// "Validation du croisement", where the crossings are named, listed and
// then applied.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TForm6;

class TForm5 : public QDialog {
    Q_OBJECT

public:
    TForm5(TForm6* form6, QWidget* parent = nullptr);

    void remplirVariables(const QStringList& variables);
    void remplirMotsEtoiles(const QStringList& mots);

public slots:
    void CheckListBox1ClickCheck();
    void PageControl1Change(int page);
    void OKClick();
    void CroiserClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm6* form6_;
    bool dejaMontree_ = false;
    QTabWidget* PageControl1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Croiser = nullptr;
};

class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);

    // A new crossing at the end of the list, its name in the edit field.
    void ajouterCroisement(const QString& croisement, const QString& nom);
    void viderCroisements();
    QStringList croisements() const;
    // Selects a crossing of the list.
    void selectionner(int index);
    // Where "&Nouveau croisement" and "Annuler" go back to.
    void setFenetreVariables(QWidget* form5) { form5_ = form5; }

public slots:
    void ListBox1Click();
    void ModifierClick();
    void SupprimerClick();
    void NouveauClick();
    void AnnulerClick();
    void OKClick();

signals:
    // "OK" with at least one crossing: the main window applies them.
    void valider(const QStringList& croisements);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* form5_ = nullptr;
    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Supprimer = nullptr;
};
