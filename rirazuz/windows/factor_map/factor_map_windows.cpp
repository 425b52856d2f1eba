#include "factor_map_windows.h"

#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

TFLeg::TFLeg(QWidget* vue) : QWidget(vue, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FLeg"));
    setWindowTitle(u8("     Légende"));
    // A tool window without minimise nor maximise buttons: the window
    // managers that keep those buttons on a tool window despite its hints
    // leave them off a tool bar's, which the type of its native window says.
    winId();
    setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    setFixedSize(188, 187);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    Legende = new QLabel(this);
    Legende->setObjectName(QStringLiteral("Legende"));
    Legende->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Legende->setGeometry(8, 4, 180, 183);
}

void TFLeg::afficher(const QPixmap& entrees, int hauteur) {
    Legende->setPixmap(entrees);
    setFixedSize(188, hauteur);
    Legende->setGeometry(8, 4, 180, std::max(hauteur - 4, 1));
}

void TFLeg::closeEvent(QCloseEvent* event) {
    // The close box only hides the window: a window closed by the window
    // system loses its native window, and the next one made for it would
    // come back as a plain window, placed anew, without its tool-bar type.
    event->ignore();
    hide();
    emit fermee();
}

TForm33::TForm33(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Form33"));
    resize(147, 152);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 147, 152);
    Image1->setScaledContents(true);
}
