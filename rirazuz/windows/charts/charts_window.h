// The charts window "Représentation graphique" (Formg1): the spread of the
// classified u.c.e. over the classes, of a variable's modalities over chosen
// classes or over the text, and of one starred word over the classes, as
// pies in chart windows placed inside it. Each show reloads the figures.
#pragma once

#include "rirazuz/core/chart_data.h"
#include "chart_window.h"
#include "rirazuz/windows/shell/view_window.h"

#include <QPointer>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QShortcut;
class QStackedWidget;

class TFormg1 : public TVue {
    Q_OBJECT

public:
    TFormg1(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TFormg1() override;

    TFormg3* formg3() const { return Formg3; }
    TFormg4* formg4() const { return Formg4; }
    // The chart windows made for single classes by the last "&Ok" of page 1.
    std::vector<TFormg3*> fenetresClasses() const;
    // The figures of the last load; null when it failed.
    const rirazuz::DonneesGraphiques* donnees() const { return donnees_.get(); }
    int page() const;

    // The heading of an archive entry of one of its chart windows.
    QString enteteArchive(const FenetreGraphique& f) const;

public slots:
    void Quitter1Click();
    void TabbedNotebook1Click();
    void Panel4Click();
    void Panel5Click();
    void Panel6Click();
    void variablesClick(QListWidgetItem* item);
    void listeclassesClick(QListWidgetItem* item);
    void listeclassesClickCheck();
    void repartClick();
    void lancerClick();
    void motetoilesClick(QListWidgetItem* item);
    void sansnonClick();
    void lancetClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void construire();
    QWidget* pageResultats();
    QWidget* pageVariables();
    QWidget* pageMotsEtoiles();
    void choisirPanneau(int page);
    void laisserPlaceAvis();
    void placerFixes();
    void detruireFenetresClasses();
    void montrer(FenetreGraphique* f);
    void erreur(const QString& legende, const QString& texte);
    void activerLancer();
    void activerLancet();
    static int cochees(const QListWidget* liste);
    static void garderUneCoche(QListWidget* liste, QListWidgetItem* item);

    std::unique_ptr<rirazuz::DonneesGraphiques> donnees_;
    std::shared_ptr<const TraitementOuvert> traitement_;
    bool clicTexte_ = true;  // a click on an item's text, not on its check box

    QWidget* Centre = nullptr;
    QLabel* Panel4 = nullptr;
    QLabel* Panel5 = nullptr;
    QLabel* Panel6 = nullptr;
    QStackedWidget* TabbedNotebook1 = nullptr;
    QLabel* titre = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QListWidget* variables = nullptr;
    QGroupBox* repart = nullptr;
    QButtonGroup* repartBoutons = nullptr;
    QRadioButton* repartClasses = nullptr;
    QRadioButton* repartTexte = nullptr;
    QGroupBox* GroupBoxClasses = nullptr;
    QListWidget* listeclasses = nullptr;
    QPushButton* lancer = nullptr;
    QListWidget* motetoiles = nullptr;
    QCheckBox* sansnon = nullptr;
    QCheckBox* avecnon = nullptr;
    QPushButton* lancet = nullptr;
    TFormg3* Formg3 = nullptr;
    TFormg4* Formg4 = nullptr;
    std::vector<QPointer<TFormg3>> fenetresClasses_;
    std::vector<QShortcut*> raccourcis_;  // Alt + the key letter of each panel
};

// Registers the charts window as the view of its command.
void enregistrerVueGraphiques(Session& session);
