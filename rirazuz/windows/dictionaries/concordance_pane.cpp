/*
 * Shows a concordance kept as one string of cp1252 bytes, where a byte offset serves at once as
 * text position, caret and layout column, since each byte decodes to one UTF-16 unit. The view is
 * a first line and a row inside it (`haut_`, `rangHaut_`); painting, hit testing and scrolling all
 * start from that pair and fetch lines through `layout`, which builds them on demand and caches
 * them. Changes of text, wrapping or font empty the cache, and `updateScrollBars` then recomputes
 * the furthest scroll position and pulls the view back to it. Mouse, keys and search all change
 * the selection through `select`. Copies go through a clipboard object that shares the text and
 * converts it when a format is asked for.
 */
#include "concordance_pane.h"

#include "styled_text.h"

#include "platform/cp1252.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The room a rich-text pane leaves around its text.
constexpr int kMarge = 4;
// Lines kept laid out; the pane drops them all beyond it.
constexpr std::size_t kMisesGardees = 2000;

// Built once, on the first call, by passing each of the 256 byte values through the UTF-8
// conversion. Later decoding is then a plain lookup per byte, which matters on very long texts.
const std::array<char16_t, 256>& tableCp1252() {
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> r{};
        for (int b = 0; b < 256; ++b) {
            const QString c = QString::fromStdString(cp1252::to_utf8(std::string(1, static_cast<char>(b))));
            // A byte that converts to nothing becomes a blank, so that no byte disappears and the
            // decoded text keeps the length of the bytes. Positions would drift apart otherwise.
            r[static_cast<std::size_t>(b)] = c.isEmpty() ? u' ' : c.at(0).unicode();
        }
        return r;
    }();
    return t;
}

QString decoder(std::string_view octets) {
    const auto& t = tableCp1252();
    QString s(static_cast<qsizetype>(octets.size()), Qt::Uninitialized);
    QChar* d = s.data();
    for (const char c : octets) *d++ = QChar(t[static_cast<unsigned char>(c)]);
    return s;
}

// A rich-text pane's plain text: its non-breaking spaces read as blanks.
QString textePlain(std::string_view octets) {
    // The replacement swaps one character for another, so offsets into the result are still
    // offsets into the bytes.
    QString s = decoder(octets);
    s.replace(QChar::Nbsp, QLatin1Char(' '));
    return s;
}

// Judges the decoded character, so accented letters count as letters, and the underscore counts
// too. Whole-word search and double-click selection share this test and so agree on where a word
// ends.
bool lettreOuChiffre(char c) {
    return QChar(tableCp1252()[static_cast<unsigned char>(c)]).isLetterOrNumber() || c == '_';
}

// The clipboard's data of a part of a concordance, made when asked: the
// plain text at once, the HTML, the Markdown and the OpenDocument text of a
// rich-text document that holds the same runs (what a rich-text pane's copy
// gives).
class DonneesConcordance : public QMimeData {
public:
    DonneesConcordance(std::shared_ptr<const rirazuz::ConcordanceText> texte, std::size_t de, std::size_t a,
                       double taillePolice, QFont police)
        : texte_(std::move(texte)), de_(de), a_(a), taillePolice_(taillePolice), police_(std::move(police)) {}

    QStringList formats() const override {
        // An empty range offers no format of its own and falls back on what the base class holds;
        // `retrieveData` makes the same test, so the two stay in step.
        if (de_ >= a_) return QMimeData::formats();
        return {QStringLiteral("text/plain"), QStringLiteral("text/html"), QStringLiteral("text/markdown"),
                QStringLiteral("application/vnd.oasis.opendocument.text")};
    }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override {
        if (de_ >= a_) return QMimeData::retrieveData(mime, type);
        if (mime == QLatin1String("text/plain")) return textePlain(texte_->text().substr(de_, a_ - de_));
        if (mime == QLatin1String("text/html")) {
            if (html_.isNull()) html_ = fragment().toHtml().toUtf8();
            return html_;
        }
        if (mime == QLatin1String("text/markdown")) {
            if (markdown_.isNull()) markdown_ = fragment().toMarkdown().toUtf8();
            return markdown_;
        }
        if (mime == QLatin1String("application/vnd.oasis.opendocument.text")) {
            if (odf_.isNull()) {
                QBuffer tampon;
                QTextDocumentWriter ecrivain(&tampon, "ODF");
                ecrivain.write(fragment());
                tampon.close();
                odf_ = tampon.data();
                // An empty but non-null array marks the conversion as done. With a null one, each
                // further request would build the document again.
                if (odf_.isNull()) odf_ = QByteArray("");
            }
            return odf_;
        }
        return QMimeData::retrieveData(mime, type);
    }

private:
    // The selection as a rich-text pane holds it: the runs from the start
    // of its first line, after the line end before it (which gives that
    // line its format), in a document of the pane's font.
    const QTextDocumentFragment& fragment() const {
        if (!fragment_) fragment_ = faireFragment();
        return *fragment_;
    }
    QTextDocumentFragment faireFragment() const {
        const std::size_t ligne = texte_->lineOf(de_);
        const std::size_t debut = texte_->lineStart(ligne);
        rirazuz::TexteStyle runs;
        // The document starts with the line end before the first line, so positions in it are
        // shifted by one, except on the first line of the text. For a selection 105 to 112 in a
        // line starting at 100, the runs cover 99 to 112 and the cursor goes from 1 + 5 = 6 to 1 +
        // 12 = 13.
        if (ligne > 0) runs = texte_->slice(debut - 1, debut);
        const int avant = ligne > 0 ? 1 : 0;
        runs.ajouter(texte_->slice(debut, a_));
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setDefaultFont(police_);
        QTextCursor c(&doc);
        insererTexteStyle(c, runs, taillePolice_);
        c.setPosition(avant + static_cast<int>(de_ - debut));
        c.setPosition(avant + static_cast<int>(a_ - debut), QTextCursor::KeepAnchor);
        // The fragment holds its own copy of the selected content, so the local document can go
        // when the method returns.
        return QTextDocumentFragment(c);
    }

    // Shared ownership keeps the copied text alive when the pane moves on to another one. A later
    // `append` to the same text adds after the range, so `de_` and `a_` still mark the same
    // characters.
    std::shared_ptr<const rirazuz::ConcordanceText> texte_;
    std::size_t de_;
    std::size_t a_;
    double taillePolice_;
    QFont police_;
    // The caches are mutable because Qt asks for data through a const method. The fragment is
    // built once and serves the HTML, Markdown and OpenDocument conversions alike.
    mutable std::optional<QTextDocumentFragment> fragment_;
    mutable QByteArray html_;
    mutable QByteArray markdown_;
    mutable QByteArray odf_;
};

}  // namespace

ConcordancePane::ConcordancePane(QWidget* parent) : QAbstractScrollArea(parent) {
    // The pane begins with an empty text of its own, and `setText` puts an empty one in place of a
    // null pointer, so `texte_` can be dereferenced everywhere without a test.
    propre_ = std::make_shared<rirazuz::ConcordanceText>();
    texte_ = propre_;
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
}

ConcordancePane::~ConcordancePane() = default;

void ConcordancePane::setText(std::shared_ptr<const rirazuz::ConcordanceText> texte, double taillePolice) {
    // Giving up the owned text first means that a later `append` has to copy: the text received
    // here may be on show elsewhere.
    propre_.reset();
    texte_ = texte ? std::move(texte) : std::make_shared<rirazuz::ConcordanceText>();
    taillePolice_ = taillePolice;
    ++generation_;
    // Read before the caret and anchor are reset, because the signal must tell of a selection that
    // is about to vanish. It is emitted last, once the new text is laid out and the scroll bars
    // fit it.
    const bool selection = hasSelection();
    caret_ = anchor_ = 0;
    haut_ = 0;
    rangHaut_ = 0;
    contentChanged();
    if (selection) emit selectionChanged();
}

void ConcordancePane::setText(const rirazuz::TexteStyle& texte, double taillePolice) {
    auto t = std::make_shared<rirazuz::ConcordanceText>();
    t->append(texte);
    setText(std::shared_ptr<const rirazuz::ConcordanceText>(t), taillePolice);
    // Must follow the call above, which resets `propre_`. Setting it afterwards marks the text as
    // the pane's own, so `append` can extend it in place.
    propre_ = std::move(t);
}

void ConcordancePane::append(const rirazuz::TexteStyle& texte) {
    if (texte.vide()) return;
    // Copy on first write: a text received from outside is duplicated once, and from then on
    // `texte_` and `propre_` point to the same object. The caret, selection and first line shown
    // stay as they are, since their offsets do not move.
    if (!propre_) {
        propre_ = std::make_shared<rirazuz::ConcordanceText>(*texte_);
        texte_ = propre_;
    }
    const std::size_t lignes = propre_->lineCount();
    propre_->append(texte);
    // The last line may have grown.
    mises_.erase(lignes - 1);
    updateScrollBars();
    viewport()->update();
}

void ConcordancePane::clear() { setText(rirazuz::TexteStyle{}, taillePolice_); }

void ConcordancePane::setLineWrapMode(LineWrapMode mode) {
    if (wrap_ == (mode == WidgetWidth)) return;
    wrap_ = mode == WidgetWidth;
    // A row number has a meaning only for one way of wrapping, so the view goes back to the first
    // row of its line before the layouts are rebuilt.
    rangHaut_ = 0;
    relayout();
}

void ConcordancePane::setSelectable(bool selectable) {
    selectable_ = selectable;
    if (!selectable_) moveCursorToStart();
}

QString ConcordancePane::toPlainText() const { return textePlain(texte_->text()); }

QString ConcordancePane::selectedText() const {
    return textePlain(texte_->text().substr(selectionStart(), selectionEnd() - selectionStart()));
}

void ConcordancePane::select(std::size_t anchor, std::size_t caret) {
    // Each change of selection after `setText` passes here, so forcing both ends to zero is enough
    // to keep an unselectable pane without a selection. Both ends are then cut to the text size,
    // which lets callers pass offsets beyond the end.
    if (!selectable_) anchor = caret = 0;
    anchor = std::min(anchor, texte_->size());
    caret = std::min(caret, texte_->size());
    if (anchor == anchor_ && caret == caret_) return;
    const bool avant = hasSelection();
    anchor_ = anchor;
    caret_ = caret;
    viewport()->update();
    // Moving a bare caret is not announced; the signal goes out when there was a selection before
    // or there is one now.
    if (avant || hasSelection()) emit selectionChanged();
}

void ConcordancePane::selectAll() {
    select(0, texte_->size());
    copyToSelectionClipboard();
}

void ConcordancePane::moveCursorToStart() {
    select(0, 0);
    verticalScrollBar()->setValue(0);
    // Needed when the bar already stands at 0: `setValue` then signals nothing, and a long first
    // line scrolled part of the way down would stay there.
    rangHaut_ = 0;
    viewport()->update();
}

QMimeData* ConcordancePane::mimeData(std::size_t from, std::size_t to) const {
    return new DonneesConcordance(texte_, from, to, taillePolice_, font());
}

void ConcordancePane::copy() {
    if (hasSelection()) QApplication::clipboard()->setMimeData(mimeData(selectionStart(), selectionEnd()));
}

void ConcordancePane::copyToSelectionClipboard() {
    QClipboard* c = QApplication::clipboard();
    // Does nothing on platforms without a separate mouse selection clipboard; there the ordinary
    // clipboard changes through `copy` alone.
    if (hasSelection() && c->supportsSelection())
        c->setMimeData(mimeData(selectionStart(), selectionEnd()), QClipboard::Selection);
}

bool ConcordancePane::find(const QString& cherche, QTextDocument::FindFlags options) {
    if (cherche.isEmpty()) return false;
    const std::string aiguille = cp1252::from_utf8(cherche.toStdString());
    const std::string_view t = texte_->text();
    const bool casse = options.testFlag(QTextDocument::FindCaseSensitively);
    const bool mots = options.testFlag(QTextDocument::FindWholeWords);
    const bool arriere = options.testFlag(QTextDocument::FindBackward);
    const auto& table = tableCp1252();
    auto minuscule = [&table](char c) {
        return QChar(table[static_cast<unsigned char>(c)]).toLower().unicode();
    };
    // Compares bytes first and folds case only where they differ. With whole words, the bytes on
    // both sides must not be word characters: "mot" is found in "mot," but not in "mot_2". The
    // ends of the text count as word limits.
    auto egal = [&](std::size_t p) {
        for (std::size_t k = 0; k < aiguille.size(); ++k) {
            const char a = t[p + k];
            const char b = aiguille[k];
            if (a != b && (casse || minuscule(a) != minuscule(b))) return false;
        }
        if (!mots) return true;
        return (p == 0 || !lettreOuChiffre(t[p - 1])) &&
               (p + aiguille.size() >= t.size() || !lettreOuChiffre(t[p + aiguille.size()]));
    };
    // Without this test the unsigned subtraction below would wrap round and the loops would read
    // past the text.
    if (aiguille.size() > t.size()) return false;
    const std::size_t dernier = t.size() - aiguille.size();
    if (!arriere) {
        // Starting at the end of the selection makes a repeated search go on past the match it has
        // just selected.
        for (std::size_t p = selectionEnd(); p <= dernier; ++p)
            if (egal(p)) {
                select(p, p + aiguille.size());
                ensureVisible(p);
                return true;
            }
    } else {
        const std::size_t debut = selectionStart();
        if (debut == 0) return false;
        // Counts down to 0 included with an unsigned index: it starts one too high and the test
        // lowers it before use. With the selection at 10, a text of 50 and 4 bytes sought, the
        // starts tried are 9 down to 0.
        for (std::size_t p = std::min(debut - 1, dernier) + 1; p-- > 0;)
            if (egal(p)) {
                select(p + aiguille.size(), p);
                ensureVisible(p);
                return true;
            }
    }
    return false;
}

// ------------------------------------------------------------------ layout

QFont ConcordancePane::police(const rirazuz::Segment& style) const {
    QFont f = font();
    // The faces of the runs of a concordance (styled_text.cpp).
    f.setFamilies(QStringList{QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                              QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    if (taillePolice_ > 0) f.setPointSizeF(taillePolice_);
    f.setBold(style.gras);
    f.setUnderline(style.souligne);
    return f;
}

// The reference lasts until a later call empties the cache, so callers finish with one line before
// asking for the next. The cache also has to be emptied whenever wrapping, width or font changes,
// as an entry found here is returned unchecked.
QTextLayout& ConcordancePane::layout(std::size_t ligne) {
    auto& place = mises_[ligne];
    if (place) return *place;
    const std::size_t debut = texte_->lineStart(ligne);
    const std::size_t fin = texte_->lineEnd(ligne);
    QList<QTextLayout::FormatRange> formats;
    rirazuz::Segment dernier;
    texte_->forEachRun(debut, fin, [&](std::string_view s, const rirazuz::Segment& style) {
        QTextLayout::FormatRange r;
        // A run's place in the line comes from its address in the text: in a line starting at 100,
        // a run at offset 112 starts at column 12.
        r.start = static_cast<int>(s.data() - texte_->text().data() - static_cast<std::ptrdiff_t>(debut));
        r.length = static_cast<int>(s.size());
        r.format.setFont(police(style));
        r.format.setForeground(couleurConcordance(style.couleur));
        formats.push_back(r);
        dernier = style;
    });
    // An empty line takes the height of the line end that makes it.
    if (formats.isEmpty() && fin < texte_->size())
        texte_->forEachRun(fin, fin + 1, [&dernier](std::string_view, const rirazuz::Segment& s) { dernier = s; });
    place = std::make_unique<QTextLayout>(decoder(texte_->line(ligne)), police(dernier), viewport());
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    place->setTextOption(option);
    place->setFormats(formats);
    const qreal largeur = std::max(1, viewport()->width() - 2 * kMarge);
    qreal y = 0;
    place->beginLayout();
    for (QTextLine l = place->createLine(); l.isValid(); l = place->createLine()) {
        if (wrap_) l.setLineWidth(largeur);
        else l.setNumColumns(std::numeric_limits<int>::max() / 2);
        // Rows are stacked from the top of the line, so a row's `y()` is the height of the rows
        // above it. Painting and hit testing subtract it to start in the middle of a wrapped line.
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    place->endLayout();
    if (mises_.size() > kMisesGardees) {
        // Keep the one just made, drop the others.
        auto garde = std::move(place);
        mises_.clear();
        return *(mises_[ligne] = std::move(garde));
    }
    return *place;
}

void ConcordancePane::contentChanged() { relayout(); }

void ConcordancePane::relayout() {
    mises_.clear();
    updateScrollBars();
    viewport()->update();
}

int ConcordancePane::visibleRows() const {
    // An estimate from the height of a regular row. Both floors matter: a font height of zero
    // would divide by zero, and a very low pane must still scroll by one row.
    return std::max(1, viewport()->height() / std::max(1, QFontMetrics(police({})).height()));
}

void ConcordancePane::updateScrollBars() {
    // The end of the text at the bottom of the pane: the last lines that
    // fit, under the last rows of the line before them.
    const std::size_t n = texte_->lineCount();
    const qreal place = viewport()->height() - kMarge;
    qreal hauteur = kMarge;
    hautMax_ = 0;
    rangMax_ = 0;
    for (std::size_t l = n; l-- > 0;) {
        QTextLayout& m = layout(l);
        const qreal h = m.boundingRect().height();
        if (hauteur + h > place) {
            int r = m.lineCount();
            while (r > 0 && hauteur + m.lineAt(r - 1).height() <= place) hauteur += m.lineAt(--r).height();
            hautMax_ = r < m.lineCount() ? l : std::min(n - 1, l + 1);
            rangMax_ = r < m.lineCount() ? r : 0;
            break;
        }
        hauteur += h;
    }
    {
        const QSignalBlocker b(verticalScrollBar());
        verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(hautMax_, INT_MAX)));
        verticalScrollBar()->setPageStep(visibleRows());
        verticalScrollBar()->setSingleStep(1);
        // A shorter text or a taller pane can leave the view beyond the new end; it is brought
        // back before its line is written to the bar.
        if (haut_ > hautMax_ || (haut_ == hautMax_ && rangHaut_ > rangMax_)) {
            haut_ = hautMax_;
            rangHaut_ = rangMax_;
        }
        verticalScrollBar()->setValue(static_cast<int>(haut_));
    }
    if (wrap_) {
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    // Lines of fixed-pitch runs: the longest in characters is the widest.
    std::size_t plusLongue = 0;
    // Reads line lengths without laying anything out, so it stays cheap even though it visits
    // every line. The width of a bold M is used so that bold runs have room too.
    for (std::size_t l = 0; l < n; ++l)
        plusLongue = std::max(plusLongue, texte_->lineEnd(l) - texte_->lineStart(l));
    QFont gras = police({});
    gras.setBold(true);
    const int largeur =
        static_cast<int>(std::ceil(QFontMetricsF(gras).horizontalAdvance(QLatin1Char('M')) * static_cast<qreal>(plusLongue))) +
        2 * kMarge;
    horizontalScrollBar()->setRange(0, std::max(0, largeur - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void ConcordancePane::scrollRows(int rows) {
    while (rows > 0) {
        if (rangHaut_ + 1 < layout(haut_).lineCount() && (haut_ < hautMax_ || rangHaut_ < rangMax_)) {
            ++rangHaut_;
        } else if (haut_ < hautMax_) {
            ++haut_;
            rangHaut_ = 0;
        } else {
            break;
        }
        --rows;
    }
    while (rows < 0) {
        if (rangHaut_ > 0) {
            --rangHaut_;
        } else if (haut_ > 0) {
            --haut_;
            rangHaut_ = std::max(0, layout(haut_).lineCount() - 1);
        } else {
            break;
        }
        ++rows;
    }
    const QSignalBlocker b(verticalScrollBar());
    verticalScrollBar()->setValue(static_cast<int>(haut_));
    viewport()->update();
}

void ConcordancePane::ensureVisible(std::size_t position) {
    const std::size_t ligne = texte_->lineOf(position);
    // Already on screen: stays where it is.
    if (ligne > haut_ && ligne < haut_ + static_cast<std::size_t>(visibleRows()) / 2) return;
    haut_ = std::min(ligne, hautMax_);
    rangHaut_ = 0;
    if (haut_ == ligne) {
        // In a wrapped line the match may lie many rows down, so the view starts at the row that
        // holds it rather than at the top of the line.
        const QTextLine l = layout(ligne).lineForTextPosition(static_cast<int>(position - texte_->lineStart(ligne)));
        if (l.isValid()) rangHaut_ = l.lineNumber();
    }
    if (haut_ == hautMax_) rangHaut_ = std::min(rangHaut_, rangMax_);
    const QSignalBlocker b(verticalScrollBar());
    verticalScrollBar()->setValue(static_cast<int>(haut_));
    viewport()->update();
}

void ConcordancePane::scrollContentsBy(int, int) {
    const auto v = static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
    // The horizontal bar leads here too. The line is then unchanged and the row must be kept, or a
    // sideways move would jump to the top of a wrapped line.
    if (v != haut_) {
        haut_ = v;
        // The end of the bar shows the end of the text.
        rangHaut_ = haut_ == hautMax_ ? rangMax_ : 0;
    }
    viewport()->update();
}

// ------------------------------------------------------------------ paint

void ConcordancePane::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const std::size_t de = selectionStart();
    const std::size_t a = selectionEnd();
    const qreal x = kMarge - horizontalScrollBar()->value();
    qreal y = kMarge;
    for (std::size_t l = haut_; l < texte_->lineCount() && y < viewport()->height(); ++l) {
        QTextLayout& m = layout(l);
        // Moves the line up by the rows scrolled past, so that they fall above the pane and the
        // first shown row lands on the margin.
        if (l == haut_ && rangHaut_ > 0 && rangHaut_ < m.lineCount()) y -= m.lineAt(rangHaut_).y();
        QList<QTextLayout::FormatRange> selection;
        const std::size_t debut = texte_->lineStart(l);
        const std::size_t fin = texte_->lineEnd(l);
        if (de < a && de <= fin && a > debut) {
            QTextLayout::FormatRange r;
            r.start = static_cast<int>(std::max(de, debut) - debut);
            r.length = static_cast<int>(std::min(a, fin) - debut) - r.start;
            r.format.setBackground(palette().brush(QPalette::Highlight));
            r.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection.push_back(r);
        }
        m.draw(&p, QPointF(x, y), selection);
        if (hasFocus() && selectable_ && caret_ >= debut && caret_ <= fin && !hasSelection())
            m.drawCursor(&p, QPointF(x, y), static_cast<int>(caret_ - debut));
        y += m.boundingRect().height();
    }
}

void ConcordancePane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapped layouts depend on the width and must be made again. Unwrapped ones stay valid, and
    // only the scroll limits change.
    if (wrap_) {
        rangHaut_ = 0;
        relayout();
    } else {
        updateScrollBars();
    }
}

void ConcordancePane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) relayout();
}

// ------------------------------------------------------------------ input

std::size_t ConcordancePane::positionAt(QPoint point) {
    const qreal x = point.x() - kMarge + horizontalScrollBar()->value();
    qreal y = kMarge;
    for (std::size_t l = haut_; l < texte_->lineCount(); ++l) {
        QTextLayout& m = layout(l);
        if (l == haut_ && rangHaut_ > 0 && rangHaut_ < m.lineCount()) y -= m.lineAt(rangHaut_).y();
        const qreal h = m.boundingRect().height();
        // The last line takes every point below it, and the last row of a line likewise, so a
        // click in the empty space under the text lands on the final row.
        if (point.y() < y + h || l + 1 == texte_->lineCount()) {
            for (int r = 0; r < m.lineCount(); ++r) {
                const QTextLine ligne = m.lineAt(r);
                if (point.y() < y + ligne.y() + ligne.height() || r + 1 == m.lineCount())
                    return texte_->lineStart(l) + static_cast<std::size_t>(std::max(0, ligne.xToCursor(x)));
            }
            return texte_->lineStart(l);
        }
        y += h;
        // Keeps a point far below the pane from laying out the rest of a long text; such a point
        // gives the end of the text.
        if (y > viewport()->height() + 10000) break;
    }
    return texte_->size();
}

void ConcordancePane::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::MoveToNextPage) {
        scrollRows(visibleRows());
    } else if (event == QKeySequence::MoveToPreviousPage) {
        scrollRows(-visibleRows());
    } else if (event == QKeySequence::MoveToNextLine) {
        scrollRows(1);
    } else if (event == QKeySequence::MoveToPreviousLine) {
        scrollRows(-1);
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->setValue(0);
        rangHaut_ = 0;
        viewport()->update();
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        // Set directly because the bar signals nothing when it is already at its maximum, while
        // the view may still be some rows short of the end inside that last line.
        haut_ = hautMax_;
        rangHaut_ = rangMax_;
        viewport()->update();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ConcordancePane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const std::size_t p = positionAt(event->position().toPoint());
    // With Shift the old anchor stays and the selection stretches to the click; otherwise both
    // ends meet there. The drag that follows moves the caret and leaves this anchor alone.
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : p, p);
    glisse_ = true;
    viewport()->update();
}

void ConcordancePane::mouseMoveEvent(QMouseEvent* event) {
    if (!glisse_) return QAbstractScrollArea::mouseMoveEvent(event);
    // Remembered because a mouse held still outside the pane sends no more events; the timer goes
    // on scrolling from this last place.
    souris_ = event->position().toPoint();
    defiler();
}

void ConcordancePane::defiler() {
    const int dessus = -souris_.y();
    const int dessous = souris_.y() - viewport()->height();
    if (dessus <= 0 && dessous <= 0) {
        defilement_.stop();
        select(anchor_, positionAt(souris_));
        return;
    }
    // Scrolls before selecting, so that the position is read from the rows now shown and the
    // selection grows with each step.
    scrollRows(dessus > 0 ? -1 : 1);
    select(anchor_, positionAt(souris_));
    // A row every 100 ms just outside the pane, quicker further off.
    const int ecart = std::max(7, std::max(dessus, dessous));
    // The delay falls with the square of the distance: up to 7 pixels away it is 4900 / 49 = 100
    // ms, at 14 pixels 4900 / 196 = 25 ms, and it never goes below 5 ms. Each call restarts the
    // same timer with the new delay.
    defilement_.start(std::max(5, 4900 / (ecart * ecart)), this);
}

void ConcordancePane::timerEvent(QTimerEvent* event) {
    if (event->timerId() != defilement_.timerId()) return QAbstractScrollArea::timerEvent(event);
    // A pane hidden in the middle of a drag may not see the button let go, so the timer stops
    // itself here too.
    if (!glisse_ || !isVisible()) {
        defilement_.stop();
        return;
    }
    defiler();
}

void ConcordancePane::mouseReleaseEvent(QMouseEvent* event) {
    if (!glisse_) return QAbstractScrollArea::mouseReleaseEvent(event);
    glisse_ = false;
    defilement_.stop();
    // Done once, when the drag ends, and not at each move, so that one clipboard object is made
    // for the whole gesture.
    copyToSelectionClipboard();
}

void ConcordancePane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const std::size_t p = positionAt(event->position().toPoint());
    const std::string_view t = texte_->text();
    // Both ends start at the click and move apart over word characters. Between two separators
    // neither moves, which leaves an empty selection, and the copy below then does nothing.
    std::size_t debut = p;
    std::size_t fin = p;
    while (debut > 0 && lettreOuChiffre(t[debut - 1])) --debut;
    while (fin < t.size() && lettreOuChiffre(t[fin])) ++fin;
    select(debut, fin);
    copyToSelectionClipboard();
}

void ConcordancePane::wheelEvent(QWheelEvent* event) {
    // Qt gives 120 units for one notch of an ordinary wheel, positive when turned away from the
    // user. Two notches towards the user give -240, so -2, and with three lines per notch the view
    // goes down 6 rows.
    const int crans = event->angleDelta().y() / 120;
    if (crans == 0 && event->angleDelta().x() != 0 && !wrap_) return QAbstractScrollArea::wheelEvent(event);
    scrollRows(-crans * QApplication::wheelScrollLines());
    event->accept();
}
