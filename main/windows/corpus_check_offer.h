// The offer to check the corpus TForm3, shown once after a plan is created.
//
// It asks "Vérifier le formatage de votre corpus ?"; either button, Escape
// and the close button lead to the launch confirmation.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct Session;

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(const Session& session, QWidget* parent = nullptr);

    void FormActivate();

public slots:
    void Button1Click();
    void Button2Click();

signals:
    // Either button was pressed (after the check, for "OK"): the launch
    // confirmation follows.
    void offerAnswered();

protected:
    bool event(QEvent* event) override;
    // Escape answers as "Annuler", the offer's cancel button: no check,
    // the launch confirmation follows.
    void reject() override { Button2Click(); }
    // The close button of the title bar and Alt+F4 answer as "Annuler" too.
    void closeEvent(QCloseEvent* event) override;

private:
    const Session& session_;
    QLabel* Label1 = nullptr;        // hidden: "Plan d'analyse : "
    QLabel* Label2 = nullptr;        // hidden: "( Corpus  :"
    QLabel* Label3 = nullptr;        // hidden: the plan file
    QLabel* Label4 = nullptr;        // hidden: the corpus file
    QLabel* Label5 = nullptr;        // the question
    QLabel* Label6 = nullptr;        // hidden: " )"
    QPushButton* Button1 = nullptr;  // "OK"
    QPushButton* Button2 = nullptr;  // "Annuler"
    // The offer shown has had its answer: its closing leads on once.
    bool repondu_ = false;
};
