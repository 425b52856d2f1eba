// Four older windows of the viewer, kept beside the treatment list and the
// views that replaced them: the choice of classifications (TForm11), the
// choice of cross-sorts on a form (TForm12), the export of the u.c.e. of
// some classes (TForm14) and an empty picture window (TFormClasse). The
// main window makes them at start; nothing in the viewer shows them.
#pragma once

#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class Session;
struct TUce;

// The choice of classifications: the profile files "C2_PROFP.12" + digit
// of the results folder named by "init.txt", with their dates.
class TForm11 : public QDialog {
    Q_OBJECT

public:
    explicit TForm11(Session& session, QWidget* parent = nullptr);

    QListWidget* liste() const { return Liste; }

    void FormShow();
    void ListeClick();
    void Button1Click();
    void Button2Click() { close(); }

signals:
    // A presence table asked for a profile file (its name, without folder).
    void presencesDemandees(const std::string& fichierProfils);

protected:
    TForm11(Session& session, const QString& titre, const QString& entete, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // The file of item i (1 to 9) looked for, and the file handed for a
    // checked item of digit c.
    virtual std::string fichierCherche(int i) const;
    virtual std::string fichierDonne(QChar chiffre) const;

    Session& session_;
    QListWidget* Liste = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

// The same window for the cross-sorts on a form; the file it looks for,
// "C2_PROFP.*" (a star, not a pattern), is never there.
class TForm12 : public TForm11 {
    Q_OBJECT

public:
    explicit TForm12(Session& session, QWidget* parent = nullptr);

protected:
    std::string fichierCherche(int i) const override;
    std::string fichierDonne(QChar chiffre) const override;
};

// The export of the u.c.e. of the checked classes as a corpus.
class TForm14 : public QDialog {
    Q_OBJECT

public:
    explicit TForm14(Session& session, QWidget* parent = nullptr);

    QListWidget* liste() const { return Liste; }
    // The order of the u.c.e. to walk: the characteristic-u.c.e. view's
    // list; by default every u.c.e. of the treatment by decreasing khi2.
    void setListeUce(std::vector<const TUce*> l) { listeUce_ = std::move(l); }

    void FormShow();
    void ListeClick();
    void Button1Click();
    void Button2Click() { close(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Session& session_;
    QListWidget* Liste = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    std::vector<const TUce*> listeUce_;
};

// A small window holding one picture, which nothing fills.
class TFormClasse : public QDialog {
    Q_OBJECT

public:
    explicit TFormClasse(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QLabel* Image = nullptr;
    QPoint prise_;
};
