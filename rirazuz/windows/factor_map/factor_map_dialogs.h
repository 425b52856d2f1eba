// The small dialogs of the factor map: the filters on the kinds of forms,
// on the khi2 or count and on the classes, the choice among superposed
// points, the presentation of the classes and the choice of symbols. Each
// is shown not modally by the view, which owns it; an Ok runs the view's
// refresh through `valider`.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QButtonGroup;
class QPushButton;
class QLabel;
class QRect;
class QShowEvent;

class TFiltreformes : public QDialog {
    Q_OBJECT
public:
    explicit TFiltreformes(QWidget* parent = nullptr);
    QCheckBox* analyses;
    QCheckBox* etoiles;
    QCheckBox* supplementaires;
    std::function<void()> valider;
    void Button1Click();
    void Button2Click();
};

class TFiltrekhi2eff : public QDialog {
    Q_OBJECT
public:
    explicit TFiltrekhi2eff(QWidget* parent = nullptr);
    QLineEdit* seuil;
    QRadioButton* khi2;
    QRadioButton* effectif;
    int nbFormes = 0;
    // The threshold last accepted (the refreshes use it).
    int seuilValide = 0;
    std::function<void()> valider;
    void Button1Click();
    void Button2Click();
};

class TFiltreclasse : public QDialog {
    Q_OBJECT
public:
    explicit TFiltreclasse(QWidget* parent = nullptr);
    QListWidget* Listeclasses;
    int nbClasses = 0;
    std::function<void()> valider;
    void RemplirFiltreClasses();
    // Entry 0 the forms of no class, entry c class c.
    std::vector<bool> coches() const;
    void Button1Click();
    void Button2Click();
};

class TPointsup : public QDialog {
    Q_OBJECT
public:
    explicit TPointsup(QWidget* parent = nullptr);
    QListWidget* liste;
    QListWidget* listetag;
    QCheckBox* Tous;
    void vider();
    void ajouter(const QString& libelle, int numero);
    // Ok: the numbers and check states of the listed points.
    std::function<void(const std::vector<std::pair<int, bool>>&)> valider;
    void listeClickCheck();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
};

// A dialog with one row per class, built when it is first shown (the
// number of classes is known by then), its buttons "&Ok" and "&Annuler"
// under the rows.
class DialogRowPerClass : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    int nbClasses = 0;
    std::function<void()> valider;
    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent* e) override;
    // The label "Classe c" in the class's colour, at r.
    void addClassLabel(int c, const QRect& r);
    // The rows are built: the dialog takes its width and the height h less
    // its caption, the buttons move under the rows.
    void fitRows(int largeur, int h);

    bool lignesAConstruire = true;
    QPushButton* ok_ = nullptr;
    QPushButton* annuler_ = nullptr;
};

class TForm32 : public DialogRowPerClass {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);
    // The view's flags, by class number.
    std::vector<bool>* montrerCentre = nullptr;
    std::vector<bool>* montrerEnveloppe = nullptr;
    std::vector<bool>* montrerFormes = nullptr;
    void FormShow() override;
    void CaseClasseClick(QCheckBox* c);
    void Button1Click();
    void Button2Click();

private:
    bool clicsActifs = true;
    std::vector<QCheckBox*> cases_;
};

class Tchoixsymboles : public DialogRowPerClass {
    Q_OBJECT
public:
    explicit Tchoixsymboles(QWidget* parent = nullptr);
    // Entry c the symbol kind of class c (1 to 8); entry 0 the number of
    // classes.
    std::vector<int> symbolesClasses;
    void FormShow() override;
    // Selects symbol s (1 to 8) for class c in the rows.
    void choisir(int classe, int symbole);
    void Button1Click();
    void Button2Click();

private:
    std::vector<QButtonGroup*> groupes_;  // index c - 1
};
