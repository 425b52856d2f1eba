#include "progress_window.h"

#include "widgets/window_text.h"
#include "viewer_style.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// Follows what the window system says of a window's exposure from the
// moment it is made: a window hidden a moment ago is still reported on
// screen until the window system has taken it away, so only what it says
// after a new showing tells that the window is there again.
class ExpositionSuivie : public QObject {
public:
    explicit ExpositionSuivie(QWindow* fenetre) : fenetre_(fenetre) { fenetre_->installEventFilter(this); }
    ~ExpositionSuivie() override {
        if (fenetre_) fenetre_->removeEventFilter(this);
    }
    ExpositionSuivie(const ExpositionSuivie&) = delete;
    ExpositionSuivie& operator=(const ExpositionSuivie&) = delete;
    bool exposee = false;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (objet == fenetre_ && e->type() == QEvent::Expose) exposee = fenetre_->isExposed();
        return false;
    }

private:
    QPointer<QWindow> fenetre_;
};

}  // namespace

void montrerDessinee(QWidget* fenetre) {
    // A window left on screen keeps its exposure; any other waits for the
    // window system to expose it anew.
    const bool surEcran = fenetre->isVisible() && fenetre->windowHandle() && fenetre->windowHandle()->isExposed();
    fenetre->winId();
    std::optional<ExpositionSuivie> suivie;
    if (!surEcran && fenetre->windowHandle()) suivie.emplace(fenetre->windowHandle());
    fenetre->show();
    fenetre->raise();
    const QDeadlineTimer limite(1000);
    const auto expose = [&] {
        return fenetre->windowHandle() && fenetre->windowHandle()->isExposed() && (!suivie || suivie->exposee);
    };
    // Only the window system's events: the user's input waits for the
    // work's end, as it does during the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (!expose() && !limite.hasExpired() && fenetre->isVisible()) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    fenetre->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(u8("Recherche en cours"));
    // A tool window without system menu, minimise or close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(459, 124);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(13, 20, 433, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(u8("&Annuler"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(192, 70, 75, 28);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
}

void TForm6::commencer(const QString& legende, int maximum) {
    annulationDemandee_ = false;
    setWindowTitle(legende);
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    montrerDessinee(this);
}

void TForm6::avancer(int position) {
    // The bar repaints itself at once when its drawing changes.
    ProgressBar1->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// "&Annuler", Escape and the window manager's close box all record the
// request and take the window away; a caller that reads the request stops,
// the others run to their end without the window in front.
void TForm6::Button1Click() {
    annulationDemandee_ = true;
    close();
}

void TForm6::reject() { Button1Click(); }

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) centreOnScreen(this);
}

void TForm6::closeEvent(QCloseEvent* event) {
    // A caller's close() always hides the window: the dialog's own close
    // would go through reject() and leave it up.
    if (event->spontaneous()) annulationDemandee_ = true;
    ProgressBar1->setValue(0);
    event->accept();
}

EtapeEnCours::EtapeEnCours(TForm6* fenetre, const QString& legende, int total)
    : fenetre_(fenetre), total_(std::max(1, total)) {
    if (fenetre_) fenetre_->commencer(legende, total_);
}

EtapeEnCours::~EtapeEnCours() {
    if (!fenetre_) return;
    fenetre_->avancer(total_);
    fenetre_->close();
}
