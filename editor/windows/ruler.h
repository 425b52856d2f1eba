// The ruler above the text area: a scale with a mark at every tab stop and
// three marks that the user drags, FirstInd (first-line indent), LeftInd
// (left indent) and RightInd (right indent). It only moves its marks; the
// main window turns a dropped mark into indents.
#pragma once

#include <QLabel>
#include <QWidget>

class RulerMark : public QLabel {
    Q_OBJECT

public:
    RulerMark(const QString& glyph, bool top, QWidget* parent);

    bool top() const { return top_; }

signals:
    void pressed(RulerMark* mark, int x);
    void moved(RulerMark* mark, int x);
    void released(RulerMark* mark);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool top_;
};

class RulerBar : public QWidget {
    Q_OBJECT

public:
    explicit RulerBar(QWidget* parent = nullptr);

    RulerMark* firstInd() const { return FirstInd; }
    RulerMark* leftInd() const { return LeftInd; }
    RulerMark* rightInd() const { return RightInd; }

    // The client width of the ruler, as the indent arithmetic uses it.
    int clientWidth() const { return width(); }
    // Places a mark by its left edge.
    void placeMark(RulerMark* mark, int left);
    // The distance between the tab stops the scale marks.
    void setTabStop(int pixels);

signals:
    // A mark was dropped: its left edge and half its width.
    void markDropped(RulerMark* mark, int left, int halfWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RulerItemMouseDown(RulerMark* mark, int x);
    void RulerItemMouseMove(RulerMark* mark, int x);
    void RulerItemMouseUp(RulerMark* mark);
    void RulerResize();

    RulerMark* FirstInd = nullptr;
    RulerMark* LeftInd = nullptr;
    RulerMark* RightInd = nullptr;
    QWidget* RulerLine = nullptr;
    int tabStop_ = 80;
    // The drag of a mark: half its width, and whether one is being dragged.
    int decalageRegle = 0;
    bool glissementRegle = false;
};
