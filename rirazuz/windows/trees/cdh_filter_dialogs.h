// The three filter dialogs of the class boxes of the descending tree
// window: "Filtre sur le Khi2", "Filtre sur l'effectif" and "Filtre sur le
// type de forme". Each applies its choice to the box whose menu was used.
#pragma once

#include "rirazuz/core/cdh_filters.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class DialogueFiltre : public QDialog {
    Q_OBJECT

public:
    DialogueFiltre(rirazuz::Filtre filtre, QWidget* parent = nullptr);

    rirazuz::Filtre filtre() const { return filtre_; }
    int item() const;
    void choisirItem(int item);
    QComboBox* nombre() const { return ComboBox1; }
    QComboBox* seuil() const { return ComboBox2; }

    // Applies a checked choice; set by the window that shows the dialog.
    std::function<void(const rirazuz::ChoixFiltre&)> appliquer;

public slots:
    void FormShow();
    void RadioGroup1Click();
    void Button1Click();  // "&Ok"
    void Button2Click();  // "&Annuler"

protected:
    void showEvent(QShowEvent* event) override;

private:
    rirazuz::Filtre filtre_;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* choix_ = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

// The dialogs by their names in the forms.
class TForm21 : public DialogueFiltre {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr) : DialogueFiltre(rirazuz::Filtre::Khi2, parent) {}
};
class TForm22 : public DialogueFiltre {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr) : DialogueFiltre(rirazuz::Filtre::Effectif, parent) {}
};
class TForm23 : public DialogueFiltre {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr) : DialogueFiltre(rirazuz::Filtre::Type, parent) {}
};
