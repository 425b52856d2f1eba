// A paint device that records what is painted on it, for the tests of the
// drawings: each drawing routine takes a QPainter, so the same routine
// paints the screen, the printer and this device, and a test compares the
// recorded primitives (positions in device coordinates, texts, colours)
// instead of pixels.
//
//     EnregistreurDessin dev(QSize(800, 600));
//     { QPainter p(&dev); dessiner(p, ...); }
//     EXPECT_EQ(dev.textes().at(0).texte, "Classe 1");
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

struct TraceDessin {
    enum class Genre { Ligne, Rectangle, Ellipse, Texte, Polygone, Image, Chemin };
    Genre genre = Genre::Ligne;
    QLineF ligne;      // Ligne
    QRectF rect;       // Rectangle, Ellipse, Image, Chemin (bounds); Texte: its base point in topLeft
    QPolygonF points;  // Polygone
    QString texte;     // Texte
    QColor stylo;      // the pen's colour
    QColor brosse;     // the brush's colour (invalid when no brush)
    QFont police;
};

class EnregistreurDessin : public QPaintDevice {
public:
    explicit EnregistreurDessin(QSize taille);
    ~EnregistreurDessin() override;

    QPaintEngine* paintEngine() const override;

    std::vector<TraceDessin> traces;

    // The traces of one kind, in painting order.
    std::vector<TraceDessin> de(TraceDessin::Genre genre) const;
    std::vector<TraceDessin> textes() const { return de(TraceDessin::Genre::Texte); }
    // The first text trace equal to `texte`; null when none.
    const TraceDessin* texte(const QString& texte) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize taille_;
    std::unique_ptr<QPaintEngine> moteur_;
};

// A text's top left: its base point less the ascent of its font on the
// device (the layouts place texts by their top).
QPointF hautTexte(const TraceDessin& t, const QPaintDevice* d);
// The texts of the first page that a horizontal line of that page crosses
// (between their top and bottom, within their width): texts struck through
// by a frame. A page ends with its number "Page n".
std::vector<QString> textesBarres(const EnregistreurDessin& d);
// The texts of the first page that a vertical line of that page crosses
// (between their left and right, within their height): texts cut by the
// line of a column.
std::vector<QString> textesCoupes(const EnregistreurDessin& d);
