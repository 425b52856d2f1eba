// The progress window TForm6 "Recherche en cours" that the long readings and
// searches of the viewer show while they work.
//
// A caller shows it (not modal), sets its caption and the bar's range, moves
// the bar as it works and closes it; closing puts the bar back to 0. The
// window is drawn whole before the caller's work starts: the work runs
// inside one event, where the window could draw nothing more.
// "&Annuler", Escape or the close box records a cancel request, cleared at
// each show, and hides the window.
#pragma once

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;

// Shows a window and draws it whole before returning: a window just shown
// is drawn only once the window system says it is on screen (on X11 after
// the window manager has framed it, a round trip away), so this waits for
// that, a second at most, then paints it at once. A window hidden a moment
// before is still said to be on screen until the window system has taken
// it away: only what the window system says after this showing counts.
void montrerDessinee(QWidget* fenetre);

class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);

    QProgressBar* barre() const { return ProgressBar1; }
    bool annulationDemandee() const { return annulationDemandee_; }

    // Shows the window in front with a caption and a bar from 0 to maximum.
    void commencer(const QString& legende, int maximum = 100);
    // Moves the bar and lets the window repaint.
    void avancer(int position);

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void reject() override;

private:
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    bool annulationDemandee_ = false;
};

// One step of work under the progress window, for the whole life of the
// object: the window is shown with `legende` and a bar from 0 to `total`
// when it is made, the bar filled and the window closed when it ends.
// Nothing is shown without a window.
class EtapeEnCours {
public:
    EtapeEnCours(TForm6* fenetre, const QString& legende, int total = 1);
    ~EtapeEnCours();
    EtapeEnCours(const EtapeEnCours&) = delete;
    EtapeEnCours& operator=(const EtapeEnCours&) = delete;

private:
    QPointer<TForm6> fenetre_;
    int total_;
};
