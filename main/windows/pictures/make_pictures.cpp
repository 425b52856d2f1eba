// Draws the pictures of the main program: the two backgrounds of the main
// window and the picture of the about box. Run by hand when they change:
//   make_pictures <folder>
// The pictures are committed beside this file.

#include "widgets/text_texture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

QImage fondSansPlan() {
    QImage img(768, 541, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 768, 541);
    g.setColorAt(0, QColor(18, 34, 74));
    g.setColorAt(0.55, QColor(33, 64, 120));
    g.setColorAt(1, QColor(58, 104, 150));
    // The pixels of a new QImage are undefined, so this opaque fill of the whole rectangle has to
    // come before the layers drawn over it.
    p.fillRect(img.rect(), g);
    QRadialGradient halo(QPointF(384, 200), 360);
    halo.setColorAt(0, QColor(255, 236, 190, 70));
    // Same colour with alpha 0 at the rim: a gradient keeps its last colour past its radius, so
    // filling the whole image leaves no visible edge.
    halo.setColorAt(1, QColor(255, 236, 190, 0));
    p.fillRect(img.rect(), halo);
    lignes(p, QRectF(0, 0, 768, 541), QColor(230, 238, 255), 140, 7);
    // A thin rule under the title.
    p.setPen(QPen(QColor(240, 220, 170, 180), 1.5));
    // From 214 to 554 the middle is 384, half the width of 768 and the centre of the halo.
    p.drawLine(QPointF(214, 262), QPointF(554, 262));
    return img;
}

QImage fondPlan() {
    QImage img(768, 541, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 541);
    g.setColorAt(0, QColor(244, 241, 232));
    g.setColorAt(1, QColor(214, 224, 236));
    p.fillRect(img.rect(), g);
    lignes(p, QRectF(0, 0, 768, 541), QColor(30, 60, 120), 70, 11);
    // A faint tree of classes on the right: the picture of a classification.
    // Each merge joins two nodes (x, height) into a new node.
    struct Noeud {
        double x, y;
    };
    const double sol = 470;
    Noeud n[13];
    for (int i = 0; i < 7; ++i) n[i] = {470.0 + 40 * i, sol};
    // Nodes 0 to 6 are the leaves and merge k makes node 7 + k, so a merge may name only nodes
    // below 7 + k; a higher one would be read before it is set. y grows downwards: each height
    // must be smaller than the y of both nodes it joins.
    const int fusions[][2] = {{0, 1}, {7, 2}, {4, 5}, {3, 9}, {10, 6}, {8, 11}};
    const double hauteurs[] = {410, 370, 425, 395, 360, 300};
    p.setPen(QPen(QColor(40, 70, 130, 110), 2, Qt::SolidLine, Qt::FlatCap));
    for (int k = 0; k < 6; ++k) {
        const Noeud a = n[fusions[k][0]];
        const Noeud b = n[fusions[k][1]];
        const double h = hauteurs[k];
        p.drawLine(QPointF(a.x, a.y), QPointF(a.x, h));
        p.drawLine(QPointF(b.x, b.y), QPointF(b.x, h));
        p.drawLine(QPointF(a.x, h), QPointF(b.x, h));
        // The new node stands midway between its two: merge 0 joins x 470 and 510 into node 7 at
        // 490, which merge 1 joins with 550 into node 8 at 520.
        n[7 + k] = {(a.x + b.x) / 2, h};
    }
    // 300 repeats the last of hauteurs: change both together, or the stem no longer meets the
    // root.
    p.drawLine(QPointF(n[12].x, 300), QPointF(n[12].x, 270));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 70, 130, 130));
    for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(n[i].x, sol), 4, 4);
    return img;
}

QImage apropos() {
    QImage img(281, 373, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 281, 373);
    g.setColorAt(0, QColor(26, 44, 90));
    g.setColorAt(1, QColor(60, 100, 150));
    p.fillRect(img.rect(), g);
    // An open book of lines.
    QPainterPath page;
    page.moveTo(140, 110);
    page.cubicTo(110, 95, 60, 95, 36, 108);
    page.lineTo(36, 268);
    page.cubicTo(60, 255, 110, 255, 140, 270);
    page.cubicTo(170, 255, 220, 255, 245, 268);
    page.lineTo(245, 108);
    page.cubicTo(220, 95, 170, 95, 140, 110);
    p.setPen(QPen(QColor(240, 230, 205), 2));
    p.setBrush(QColor(247, 243, 232));
    p.drawPath(page);
    p.drawLine(QPointF(140, 110), QPointF(140, 270));
    p.setPen(QPen(QColor(70, 90, 140, 160), 2));
    for (int i = 0; i < 8; ++i) {
        const double y = 128 + 16 * i;
        // The remainder by 3 makes the right ends ragged: 124, 114, 104 and again on this page,
        // 217, 205, 229 on the other.
        p.drawLine(QPointF(52, y), QPointF(124 - (i % 3) * 10, y));
        p.drawLine(QPointF(156, y), QPointF(229 - ((i + 1) % 3) * 12, y));
    }
    QFont f(QStringLiteral("DejaVu Serif"), 26, QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(244, 236, 214));
    p.drawText(QRectF(0, 296, 281, 50), Qt::AlignCenter, QStringLiteral("TAVELOR"));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text with a QFont needs a QGuiApplication, even though no window opens.
    QGuiApplication app(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = fondSansPlan().save(dossier + "/fond_sans_plan.jpg", "JPEG", 88);
    // The save stands before && so that one failed picture does not keep the next from being
    // written; a single failure still gives exit code 1.
    ok = fondPlan().save(dossier + "/fond_plan.jpg", "JPEG", 88) && ok;
    ok = apropos().save(dossier + "/apropos.png", "PNG") && ok;
    return ok ? 0 : 1;
}
