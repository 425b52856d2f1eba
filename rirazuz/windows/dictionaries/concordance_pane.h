// The pane that shows a concordance: its text is a `ConcordanceText` (the
// runs of the concordance engine with their colours and marks) and only the
// lines on screen are laid out and painted, so that scrolling, selecting
// all, copying and finding stay immediate on a text of hundreds of
// megabytes. It reads as a read-only rich-text pane does: lines wrapped at
// the pane's width or not at all, a selection made with the mouse or Ctrl+A,
// and a copy (Ctrl+C) that puts on the clipboard the plain text, the HTML
// and the OpenDocument text that a rich-text pane holding the same runs
// would put there.
#pragma once

#include "rirazuz/core/concordance_text.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextDocument>

#include <cstddef>
#include <memory>
#include <unordered_map>

class QMimeData;
class QTextLayout;

class ConcordancePane : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum LineWrapMode { NoWrap, WidgetWidth };

    explicit ConcordancePane(QWidget* parent = nullptr);
    ~ConcordancePane() override;

    // Replaces the text (font size in points of the runs; 0 keeps the
    // pane's), caret at the start, nothing selected.
    void setText(std::shared_ptr<const rirazuz::ConcordanceText> texte, double taillePolice);
    void setText(const rirazuz::TexteStyle& texte, double taillePolice);
    // Appends runs to the text shown (the filling of a long concordance).
    void append(const rirazuz::TexteStyle& texte);
    void clear();

    const rirazuz::ConcordanceText& text() const { return *texte_; }
    std::shared_ptr<const rirazuz::ConcordanceText> sharedText() const { return texte_; }
    double fontPointSize() const { return taillePolice_; }
    // Changes with each new text (a filling ends when another writing takes
    // the pane).
    unsigned generation() const { return generation_; }

    void setLineWrapMode(LineWrapMode mode);
    LineWrapMode lineWrapMode() const { return wrap_ ? WidgetWidth : NoWrap; }
    // A pane whose text cannot be selected keeps its caret at the start.
    void setSelectable(bool selectable);

    QString toPlainText() const;
    // The caret and the selection, as positions in the text.
    std::size_t position() const { return caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return std::min(caret_, anchor_); }
    std::size_t selectionEnd() const { return std::max(caret_, anchor_); }
    QString selectedText() const;
    void selectAll();
    void moveCursorToStart();
    // The selection to the clipboard.
    void copy();
    // The data a copy of [from, to) gives.
    QMimeData* mimeData(std::size_t from, std::size_t to) const;
    // Looks for the text from the caret (backward: before the selection),
    // selects the match and brings it into view; false when there is none.
    bool find(const QString& texte, QTextDocument::FindFlags options = {});

    // The first line shown (the vertical scroll bar's value).
    std::size_t firstVisibleLine() const { return haut_; }
    // The text position under a point of the viewport.
    std::size_t positionAt(QPoint point);

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    QTextLayout& layout(std::size_t ligne);
    QFont police(const rirazuz::Segment& style) const;
    void contentChanged();
    void relayout();
    void updateScrollBars();
    void scrollRows(int rows);
    void ensureVisible(std::size_t position);
    void select(std::size_t anchor, std::size_t caret);
    void copyToSelectionClipboard();
    // A drag held above or below the pane scrolls it on a timer, faster the
    // further the mouse is, until the mouse comes back or the button is let go.
    void defiler();
    int visibleRows() const;

    std::shared_ptr<const rirazuz::ConcordanceText> texte_;
    // The text this pane made, which it may append to (a text given whole
    // may be another pane's too).
    std::shared_ptr<rirazuz::ConcordanceText> propre_;
    double taillePolice_ = 0;
    bool wrap_ = true;
    bool selectable_ = true;
    unsigned generation_ = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t haut_ = 0;   // first line shown
    int rangHaut_ = 0;       // its first row shown (a line wraps to several rows)
    std::size_t hautMax_ = 0;  // the first line shown at the end of the text
    int rangMax_ = 0;          // and its first row shown
    bool glisse_ = false;
    QBasicTimer defilement_;
    QPoint souris_;  // where the drag's mouse last was, in the viewport
    std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> mises_;
};
