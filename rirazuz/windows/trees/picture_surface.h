// The picture controls of the tree windows: a widget that shows a picture
// kept in memory (drawn through a QPainter on it, saved, printed, copied),
// and that tells its owner of the mouse on it.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QWheelEvent;

class ToileImage : public QWidget {
    Q_OBJECT

public:
    explicit ToileImage(QWidget* parent = nullptr);

    // Resizes the control and its picture; what was drawn is kept, the new
    // part is white (or transparent for a transparent picture).
    void dimensionner(int largeur, int hauteur);
    void setTransparente(bool t) { transparente_ = t; }
    // Empties the picture (white, or transparent).
    void effacer();
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    std::function<void(QMouseEvent*)> pression;
    std::function<void(QMouseEvent*)> deplacement;
    std::function<void(QMouseEvent*)> relachement;
    std::function<void(QMouseEvent*)> doubleClic;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
    bool transparente_ = false;
};

// A label or panel that answers a click.
class EtiquetteCliquable : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    std::function<void()> clic;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
