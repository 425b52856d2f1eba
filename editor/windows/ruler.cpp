/*
 * Draws a tab scale and lets the user drag three marks along it. A mark reports mouse events in
 * its own coordinates; the bar turns them into its own, moves the mark, and on release emits
 * markDropped with the final place. decalageRegle and glissementRegle hold the state of the drag
 * between press and release, so only one mark is dragged at a time.
 */
#include "ruler.h"

#include <QMouseEvent>

#include <algorithm>
#include <QPainter>

namespace {

constexpr int kRulerHeight = 26;
constexpr int kMarkWidth = 11;
constexpr int kMarkHeight = 10;
constexpr int kLineLeft = 4;

}  // namespace

RulerMark::RulerMark(const QString& glyph, bool top, QWidget* parent) : QLabel(glyph, parent), top_(top) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setFixedSize(kMarkWidth, kMarkHeight);
    setCursor(Qt::SizeHorCursor);
}

void RulerMark::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed(this, event->position().toPoint().x());
}

// Moves arrive with any button held; the bar ignores those that do not follow a left press.
void RulerMark::mouseMoveEvent(QMouseEvent* event) { emit moved(this, event->position().toPoint().x()); }

void RulerMark::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit released(this);
}

RulerBar::RulerBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(kRulerHeight);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(p);

    RulerLine = new QWidget(this);
    RulerLine->setObjectName(QStringLiteral("RulerLine"));
    RulerLine->setAutoFillBackground(true);
    QPalette lp = RulerLine->palette();
    lp.setColor(QPalette::Window, QColor(128, 128, 128));
    RulerLine->setPalette(lp);
    RulerLine->setGeometry(kLineLeft, kRulerHeight / 2, 100, 1);

    FirstInd = new RulerMark(QString(QChar(0x25BC)), true, this);  // ▼
    FirstInd->setObjectName(QStringLiteral("FirstInd"));
    LeftInd = new RulerMark(QString(QChar(0x25B2)), false, this);  // ▲
    LeftInd->setObjectName(QStringLiteral("LeftInd"));
    RightInd = new RulerMark(QString(QChar(0x25B2)), false, this);  // ▲
    RightInd->setObjectName(QStringLiteral("RightInd"));
    for (RulerMark* m : {FirstInd, LeftInd, RightInd}) {
        m->setToolTip(m == FirstInd  ? QString::fromUtf8("Retrait de première ligne")
                      : m == LeftInd ? QString::fromUtf8("Retrait à gauche")
                                     : QString::fromUtf8("Retrait à droite"));
        connect(m, &RulerMark::pressed, this, &RulerBar::RulerItemMouseDown);
        connect(m, &RulerMark::moved, this, &RulerBar::RulerItemMouseMove);
        connect(m, &RulerMark::released, this, &RulerBar::RulerItemMouseUp);
        placeMark(m, 0);
    }
}

// Upper marks sit at 1, lower ones at 26 - 10 - 1 = 15, which leaves free the bottom row where
// paintEvent draws the border.
void RulerBar::placeMark(RulerMark* mark, int left) {
    mark->move(left, mark->top() ? 1 : kRulerHeight - kMarkHeight - 1);
}

void RulerBar::setTabStop(int pixels) {
    // paintEvent steps by an eighth of this distance; below 8 the step would be 0 and its loop
    // would not end.
    tabStop_ = std::max(8, pixels);
    update();
}

// Centres the mark on the pointer: x counts from the mark's left edge, so adding mark->x() gives
// the place on the bar. A mark of width 11 at 100, pressed at 8, goes to 100 + 8 - 5 = 103.
void RulerBar::RulerItemMouseDown(RulerMark* mark, int x) {
    decalageRegle = mark->width() / 2;
    placeMark(mark, x + mark->x() - decalageRegle);
    glissementRegle = true;
}

void RulerBar::RulerItemMouseMove(RulerMark* mark, int x) {
    if (glissementRegle) placeMark(mark, x + mark->x() - decalageRegle);
}

void RulerBar::RulerItemMouseUp(RulerMark* mark) {
    glissementRegle = false;
    emit markDropped(mark, mark->x(), decalageRegle);
}

void RulerBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RulerResize();
}

void RulerBar::RulerResize() {
    RulerLine->setGeometry(kLineLeft, kRulerHeight / 2, width() - 2 * kLineLeft, 1);
}

void RulerBar::paintEvent(QPaintEvent*) {
    // A mark at every tab stop from the text's left edge, small ones between.
    QPainter p(this);
    p.setPen(QColor(90, 90, 90));
    const int origin = 6;
    const int mid = kRulerHeight / 2;
    // With a tab stop of 80 the step is 10: long strokes at 6, 86 and 166, middle ones halfway at
    // 46 and 126, short ones elsewhere.
    for (int x = origin, k = 0; x < width(); x += tabStop_ / 8, ++k) {
        const int h = k % 8 == 0 ? 5 : k % 4 == 0 ? 3 : 1;
        p.drawLine(x, mid - h, x, mid + h);
    }
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 1, width(), height() - 1);
}
