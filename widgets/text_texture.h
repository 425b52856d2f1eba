// The texture of the programs' background pictures: soft lines of "text"
// that drift across the picture, like pages. Shared by the picture
// generators of the main program and of the viewer.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRandomGenerator>
#include <QRectF>

inline void lignes(QPainter& p, const QRectF& zone, QColor couleur, int nombre, quint32 graine) {
    QRandomGenerator hasard(graine);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < nombre; ++i) {
        const double y = zone.top() + hasard.bounded(zone.height());
        const double x = zone.left() + hasard.bounded(zone.width() * 0.8);
        const double l = 30 + hasard.bounded(zone.width() * 0.25);
        couleur.setAlphaF(0.05 + hasard.bounded(0.12));
        p.setBrush(couleur);
        p.drawRoundedRect(QRectF(x, y, l, 5), 2.5, 2.5);
    }
}
