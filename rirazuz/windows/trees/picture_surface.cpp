/*
 * The picture is kept in a QImage that owners paint on at any time, and a paint event only copies
 * it to the screen, so a drawing survives hiding and repainting. Mouse events pass to the
 * callbacks the owner has set; an unset one is skipped.
 */
#include "picture_surface.h"

#include <QMouseEvent>
#include <QPainter>

ToileImage::ToileImage(QWidget* parent) : QWidget(parent) {
    image_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
}

void ToileImage::dimensionner(int largeur, int hauteur) {
    // A QImage with a zero side is null and cannot be painted on, hence the floor of 1.
    largeur = std::max(largeur, 1);
    hauteur = std::max(hauteur, 1);
    if (image_.width() != largeur || image_.height() != hauteur) {
        // When the new size is smaller, whatever lies past its right or bottom edge is lost.
        QImage nouvelle(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
        nouvelle.fill(transparente_ ? QColor(Qt::transparent) : QColor(Qt::white));
        QPainter p(&nouvelle);
        p.drawImage(0, 0, image_);
        p.end();
        image_ = nouvelle;
    }
    resize(largeur, hauteur);
    update();
}

void ToileImage::effacer() {
    image_.fill(transparente_ ? QColor(Qt::transparent) : QColor(Qt::white));
    update();
}

void ToileImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void ToileImage::mousePressEvent(QMouseEvent* e) {
    if (pression) pression(e);
}
void ToileImage::mouseMoveEvent(QMouseEvent* e) {
    if (deplacement) deplacement(e);
}
void ToileImage::mouseReleaseEvent(QMouseEvent* e) {
    if (relachement) relachement(e);
}
void ToileImage::mouseDoubleClickEvent(QMouseEvent* e) {
    if (doubleClic) doubleClic(e);
}

void EtiquetteCliquable::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled() && clic) clic();
}
