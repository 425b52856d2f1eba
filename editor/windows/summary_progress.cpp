#include "summary_progress.h"

#include "widgets/window_text.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

Tattente::Tattente(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("attente"));
    setWindowTitle(u8("Edition en cours"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(300, 117);
    setCursor(Qt::WaitCursor);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    l->addWidget(ProgressBar1);
    l->addStretch();
}

void Tattente::montrer() {
    ProgressBar1->setValue(0);
    show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tattente::legende(const std::string& utf8) {
    setWindowTitle(QString::fromStdString(utf8));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tattente::avancer(int pas) {
    ProgressBar1->setValue(std::min(100, ProgressBar1->value() + pas));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tattente::cacher() {
    hide();
    // The keys go back to the window of the summary: a hidden window
    // would otherwise keep them, and no shortcut of the editor would work
    // until the user clicked elsewhere.
    if (QWidget* fenetre = parentWidget() ? parentWidget()->window() : nullptr) fenetre->activateWindow();
}
