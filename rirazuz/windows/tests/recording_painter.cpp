/*
 * Turns the calls of a QPainter into TraceDessin records, appended in painting order to the
 * device's public list, which the queries further down read back. The engine keeps the current
 * pen, brush, font and transform as updateState reports them; a draw call then stamps them on a
 * new record and maps its geometry to device coordinates. The searches for crossed texts depend on
 * the painting order, as the first page ends at the first text that starts with "Page ".
 */
#include "recording_painter.h"

#include <QFontMetrics>

#include <algorithm>

#include <QPainterPath>
#include <QTextItem>
#include <QTransform>

namespace {

class MoteurEnregistreur : public QPaintEngine {
public:
    // With AllFeatures QPainter leaves transforms to the engine, so shapes arrive in logical
    // coordinates and are mapped here.
    explicit MoteurEnregistreur(std::vector<TraceDessin>& traces)
        : QPaintEngine(QPaintEngine::AllFeatures), traces_(traces) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the flagged parts of the state are read; the others keep their last value for the
    // traces that follow.
    void updateState(const QPaintEngineState& etat) override {
        const auto drapeaux = etat.state();
        if (drapeaux & DirtyPen) stylo_ = etat.pen();
        if (drapeaux & DirtyBrush) brosse_ = etat.brush();
        if (drapeaux & DirtyFont) police_ = etat.font();
        if (drapeaux & DirtyTransform) transformation_ = etat.transform();
    }

    // The integer overload of QPaintEngine converts its lines and calls this one, so both kinds
    // are recorded.
    void drawLines(const QLineF* lignes, int n) override {
        for (int i = 0; i < n; ++i) {
            TraceDessin t = trace(TraceDessin::Genre::Ligne);
            t.ligne = transformation_.map(lignes[i]);
            traces_.push_back(t);
        }
    }
    void drawRects(const QRectF* rects, int n) override {
        for (int i = 0; i < n; ++i) {
            TraceDessin t = trace(TraceDessin::Genre::Rectangle);
            // Under a rotation this is the upright box around the turned rectangle, not the
            // rectangle itself.
            t.rect = transformation_.mapRect(rects[i]);
            traces_.push_back(t);
        }
    }
    void drawEllipse(const QRectF& r) override {
        TraceDessin t = trace(TraceDessin::Genre::Ellipse);
        t.rect = transformation_.mapRect(r);
        traces_.push_back(t);
    }
    // The mode is dropped: an open polyline and a closed polygon leave the same kind of trace.
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override {
        TraceDessin t = trace(TraceDessin::Genre::Polygone);
        for (int i = 0; i < n; ++i) t.points << transformation_.map(points[i]);
        traces_.push_back(t);
    }
    void drawPath(const QPainterPath& chemin) override {
        TraceDessin t = trace(TraceDessin::Genre::Chemin);
        // Mapped before its bounds are taken: under a rotation, mapping the box instead could give
        // a larger one.
        t.rect = transformation_.map(chemin).boundingRect();
        traces_.push_back(t);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        TraceDessin t = trace(TraceDessin::Genre::Texte);
        // QSizeF() is an invalid size, so only topLeft has a meaning in this rectangle.
        t.rect = QRectF(transformation_.map(p), QSizeF());
        t.texte = item.text();
        t.police = item.font();
        traces_.push_back(t);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { image(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        image(r);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { image(r); }

private:
    TraceDessin trace(TraceDessin::Genre genre) const {
        TraceDessin t;
        t.genre = genre;
        // An invalid colour tells a shape without outline from one drawn with a black pen.
        t.stylo = stylo_.style() == Qt::NoPen ? QColor() : stylo_.color();
        t.brosse = brosse_.style() == Qt::NoBrush ? QColor() : brosse_.color();
        t.police = police_;
        return t;
    }
    void image(const QRectF& r) {
        TraceDessin t = trace(TraceDessin::Genre::Image);
        t.rect = transformation_.mapRect(r);
        traces_.push_back(t);
    }

    std::vector<TraceDessin>& traces_;
    QPen stylo_;
    QBrush brosse_;
    QFont police_;
    QTransform transformation_;
};

}  // namespace

// The engine keeps a reference to traces, which is declared before moteur_ and so outlives it.
EnregistreurDessin::EnregistreurDessin(QSize taille)
    : taille_(taille), moteur_(std::make_unique<MoteurEnregistreur>(traces)) {}

EnregistreurDessin::~EnregistreurDessin() = default;

QPaintEngine* EnregistreurDessin::paintEngine() const { return moteur_.get(); }

int EnregistreurDessin::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return taille_.width();
        case PdmHeight: return taille_.height();
        // 25.4 mm to the inch at 96 dpi, multiplied before the integer division: 200 pixels give
        // 50800 / 960 = 52.
        case PdmWidthMM: return taille_.width() * 254 / 960;
        case PdmHeightMM: return taille_.height() * 254 / 960;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio times this scale, so the scale alone means a ratio of 1, as above.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
    }
}

std::vector<TraceDessin> EnregistreurDessin::de(TraceDessin::Genre genre) const {
    std::vector<TraceDessin> r;
    for (const auto& t : traces)
        if (t.genre == genre) r.push_back(t);
    return r;
}

// The pointer leads into traces: painting more on the device may move the records and leave it
// dangling.
const TraceDessin* EnregistreurDessin::texte(const QString& texte) const {
    for (const auto& t : traces)
        if (t.genre == TraceDessin::Genre::Texte && t.texte == texte) return &t;
    return nullptr;
}

QPointF hautTexte(const TraceDessin& t, const QPaintDevice* d) {
    return t.rect.topLeft() - QPointF(0, QFontMetrics(t.police, d).ascent());
}

namespace {

// The texts and lines of the first page: the traces up to its number.
void premierePage(const EnregistreurDessin& d, std::vector<TraceDessin>& textes, std::vector<TraceDessin>& lignes) {
    for (const TraceDessin& t : d.traces) {
        if (t.genre == TraceDessin::Genre::Ligne) lignes.push_back(t);
        if (t.genre != TraceDessin::Genre::Texte) continue;
        textes.push_back(t);
        // Tested after the push, so the page number is among the texts. Lines painted after it are
        // not seen, and without such a text the whole recording counts as one page.
        if (t.texte.startsWith(QStringLiteral("Page "))) break;
    }
}

// The texts that a line crosses, horizontal or vertical ones.
std::vector<QString> textesTraverses(const EnregistreurDessin& d, bool verticales) {
    std::vector<TraceDessin> textes, lignes;
    premierePage(d, textes, lignes);
    std::vector<QString> r;
    for (const TraceDessin& t : textes) {
        const QFontMetrics m(t.police, &d);
        const double haut = t.rect.top() - m.ascent();
        const double bas = t.rect.top() + m.descent();
        const double gauche = t.rect.left();
        const double droite = gauche + m.horizontalAdvance(t.texte);
        for (const TraceDessin& l : lignes) {
            const QLineF& s = l.ligne;
            // Slanted lines never count, and the strict comparisons leave out a line that only
            // touches an edge. With a base at y 36, an ascent of 12 and a descent of 3, a
            // horizontal line at y 30 crosses the text, one at y 39 does not.
            const bool coupe =
                verticales ? s.x1() == s.x2() && s.x1() > gauche && s.x1() < droite &&
                                 std::max(s.y1(), s.y2()) > haut && std::min(s.y1(), s.y2()) < bas
                           : s.y1() == s.y2() && s.y1() > haut && s.y1() < bas &&
                                 std::max(s.x1(), s.x2()) > gauche && std::min(s.x1(), s.x2()) < droite;
            if (!coupe) continue;
            r.push_back(t.texte);
            // One crossing is enough: a text is listed once however many lines cross it.
            break;
        }
    }
    return r;
}

}  // namespace

std::vector<QString> textesBarres(const EnregistreurDessin& d) { return textesTraverses(d, false); }

std::vector<QString> textesCoupes(const EnregistreurDessin& d) { return textesTraverses(d, true); }
