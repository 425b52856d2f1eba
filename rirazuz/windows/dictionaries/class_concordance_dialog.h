// The dialog "Affichage des concordances" TForm13 of the presences view:
// the class concordance of all the forms of the table, of those whose khi2
// reaches a threshold, or of the n forms of highest khi2, written one form
// after the other into the view's concordance pane.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QPushButton;
class QRadioButton;
class TForm7;

class TForm13 : public QDialog {
    Q_OBJECT

public:
    explicit TForm13(TForm7& vue);

    QComboBox* seuil() const { return ComboBox1; }
    QComboBox* nombre() const { return ComboBox2; }
    // The chosen option: 0 every form, 1 a khi2 threshold, 2 a number of forms.
    int option() const;
    void choisirOption(int index);

    // The number of rows of the table that the options choose; 0 after the
    // message of a wrong value.
    int formesChoisies();

public slots:
    void RadioGroup1Click();
    void Button1Click() { close(); }
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;  // FormShow

private:
    QPointer<TForm7> vue_;
    QRadioButton* options_[3] = {};
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
