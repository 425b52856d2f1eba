// Draws the pictures of the viewer: the pictures of the tool buttons (28 x
// 28, by their index), the application icon and the start picture that
// covers the synthesis page. Run by hand when they change:
//   make_rirazuz_pictures <folder>
// The pictures are committed beside this file.

#include "widgets/text_texture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

// One palette serves the whole set, so a change to any of these colours alters several pictures at
// once.
const QColor kEncre(36, 58, 110);
const QColor kRouge(200, 40, 40);
const QColor kVert(40, 140, 70);
const QColor kOr(220, 160, 30);

QImage vide(int w = 28, int h = 28) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // The QImage constructor leaves its pixels uninitialised; without this fill, whatever the
    // drawing doesn't cover would hold random memory instead of transparency.
    img.fill(Qt::transparent);
    return img;
}

// Sets a round-ended pen and also drops the brush, so shapes drawn next are bare outlines. A
// caller that wants a filled shape has to set its brush after this call.
void stylo(QPainter& p, QColor c, double l = 2) {
    p.setPen(QPen(c, l, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// The left arrow is the right one mirrored about the middle, x becoming 28 - x: the tip goes from
// 24 to 4 and the tail from 5 to 23. Change both branches together to keep the pair symmetrical.
QImage fleche(bool droite) {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath f;
    if (droite) {
        f.moveTo(5, 11);
        f.lineTo(14, 11);
        f.lineTo(14, 5);
        f.lineTo(24, 14);
        f.lineTo(14, 23);
        f.lineTo(14, 17);
        f.lineTo(5, 17);
    } else {
        f.moveTo(23, 11);
        f.lineTo(14, 11);
        f.lineTo(14, 5);
        f.lineTo(4, 14);
        f.lineTo(14, 23);
        f.lineTo(14, 17);
        f.lineTo(23, 17);
    }
    f.closeSubpath();
    p.setPen(QPen(kEncre.darker(130), 1));
    p.setBrush(QColor(70, 120, 200));
    p.drawPath(f);
    return img;
}

QImage page(bool stylet = false) {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEncre, 1.2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(QRectF(6.5, 3.5, 15, 21));
    stylo(p, QColor(90, 110, 160), 1.2);
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(9, 8 + 3.5 * i), QPointF(19 - (i % 2) * 3, 8 + 3.5 * i));
    if (stylet) {
        p.setPen(QPen(kEncre, 1));
        p.setBrush(kOr);
        QPainterPath s;
        s.moveTo(24, 9);
        s.lineTo(27, 12);
        s.lineTo(17, 22);
        s.lineTo(13, 24);
        s.lineTo(15, 19);
        s.closeSubpath();
        p.drawPath(s);
    }
    return img;
}

QImage synthese() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEncre, 1.2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(QRectF(3.5, 4.5, 21, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kRouge);
    // Qt counts pie angles in sixteenths of a degree: this sector covers 130 degrees, and the next
    // starts there and covers the other 230.
    p.drawPie(QRectF(6, 7, 9, 9), 0, 16 * 130);
    p.setBrush(kVert);
    p.drawPie(QRectF(6, 7, 9, 9), 16 * 130, 16 * 230);
    stylo(p, QColor(90, 110, 160), 1.2);
    p.drawLine(QPointF(17, 9), QPointF(22, 9));
    p.drawLine(QPointF(17, 13), QPointF(22, 13));
    p.drawLine(QPointF(6, 19), QPointF(22, 19));
    return img;
}

// A tree of classes: descending (root at the top) or ascending (the leaves
// on the left, joined to the right).
QImage arbre(bool descendant) {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    stylo(p, kEncre, 1.6);
    if (descendant) {
        // The trunk splits at y = 9 into x = 7 and 21, and the right branch again at y = 14 into
        // 17 and 25. The discs stand at the x of those three ends, so a moved branch needs its
        // disc moved too.
        p.drawLine(QPointF(14, 4), QPointF(14, 9));
        p.drawLine(QPointF(7, 9), QPointF(21, 9));
        p.drawLine(QPointF(7, 9), QPointF(7, 15));
        p.drawLine(QPointF(21, 9), QPointF(21, 14));
        p.drawLine(QPointF(17, 14), QPointF(25, 14));
        p.drawLine(QPointF(17, 14), QPointF(17, 20));
        p.drawLine(QPointF(25, 14), QPointF(25, 20));
        p.setPen(Qt::NoPen);
        const QColor c[] = {kRouge, kVert, QColor(50, 90, 200)};
        const QPointF f[] = {{7, 19}, {17, 23}, {25, 23}};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(c[i]);
            p.drawEllipse(f[i], 3, 3);
        }
    } else {
        // The leaves join in pairs at the middle of each pair: 5 and 10 at 7.5, 16 and 22 at 19.
        // The two links then turn to y = 13, where one line leads out to the right.
        const double y[] = {5, 10, 16, 22};
        for (double v : y) p.drawLine(QPointF(4, v), QPointF(12, v));
        p.drawLine(QPointF(12, 5), QPointF(12, 10));
        p.drawLine(QPointF(12, 7.5), QPointF(18, 7.5));
        p.drawLine(QPointF(12, 16), QPointF(12, 22));
        p.drawLine(QPointF(12, 19), QPointF(16, 19));
        p.drawLine(QPointF(18, 7.5), QPointF(18, 13));
        p.drawLine(QPointF(16, 13), QPointF(16, 19));
        p.drawLine(QPointF(16, 13), QPointF(24, 13));
    }
    return img;
}

QImage carte() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    stylo(p, QColor(120, 120, 120), 1);
    p.drawLine(QPointF(3, 14), QPointF(25, 14));
    p.drawLine(QPointF(14, 3), QPointF(14, 25));
    // Without this the dots would be ringed by the grey pen of the axes.
    p.setPen(Qt::NoPen);
    const struct {
        double x, y;
        QColor c;
    } pts[] = {{7, 7, kRouge},
               {9, 10, kRouge},
               {6, 11, kRouge},
               {20, 8, kVert},
               {22, 11, kVert},
               {18, 20, QColor(50, 90, 200)},
               {21, 22, QColor(50, 90, 200)},
               {9, 20, kOr}};
    for (const auto& q : pts) {
        p.setBrush(q.c);
        p.drawEllipse(QPointF(q.x, q.y), 2.2, 2.2);
    }
    return img;
}

QImage uce() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEncre, 1.2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(QRectF(3.5, 5.5, 21, 17));
    stylo(p, QColor(90, 110, 160), 1.3);
    // The lines lie at y = 9, 12.5, 16 and 19.5; the red strokes reuse 12.5 and 19.5 to fall
    // exactly on the second and the fourth.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(6, 9 + 3.5 * i), QPointF(22, 9 + 3.5 * i));
    stylo(p, kRouge, 2.2);
    p.drawLine(QPointF(10, 12.5), QPointF(16, 12.5));
    p.drawLine(QPointF(14, 19.5), QPointF(20, 19.5));
    return img;
}

QImage secteurs() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    const QColor c[] = {kRouge, kVert, QColor(50, 90, 200), kOr};
    // Bounds in degrees, one more than there are colours: sector i runs from a[i] to a[i + 1].
    // Sector 2 starts at 200 and spans 290 - 200 = 90, or 1440 sixteenths.
    const int a[] = {0, 120, 200, 290, 360};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(c[i]);
        p.drawPie(QRectF(3, 3, 22, 22), a[i] * 16, (a[i + 1] - a[i]) * 16);
    }
    return img;
}

// A list of forms with their bars; `absences` draws minus signs.
QImage liste(bool absences) {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double l[] = {16, 12, 9, 6};
    for (int i = 0; i < 4; ++i) {
        const double y = 5 + 5.5 * i;
        // Set anew for each row, because the bar below switches the pen off; otherwise the later
        // rows would lose their dash.
        stylo(p, kEncre, 1.3);
        p.drawLine(QPointF(3, y + 1.5), QPointF(8, y + 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(absences ? QColor(120, 130, 150) : kRouge);
        p.drawRect(QRectF(10, y, l[i], 3.2));
    }
    if (absences) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRouge);
        p.drawEllipse(QPointF(21, 21), 6, 6);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(17.5, 20, 7, 2));
    }
    return img;
}

QImage livre(bool petit) {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything inside is measured from r, so both sizes share the code below. In the large book
    // the page starts at x = 8.5 and is 17 - 5 = 12 wide, leaving 3 units of cover on the left and
    // 2 on the right.
    const QRectF r = petit ? QRectF(7.5, 6.5, 13, 16) : QRectF(5.5, 3.5, 17, 21);
    p.setPen(QPen(kEncre.darker(120), 1.2));
    p.setBrush(petit ? QColor(60, 140, 110) : QColor(150, 40, 50));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(QColor(245, 240, 225));
    p.drawRect(QRectF(r.left() + 3, r.top() + 2, r.width() - 5, r.height() - 4));
    stylo(p, kOr, 1.2);
    p.drawLine(QPointF(r.left() + 5, r.top() + 5), QPointF(r.right() - 4, r.top() + 5));
    return img;
}

QImage segments() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    stylo(p, kEncre, 2);
    p.drawRoundedRect(QRectF(3, 9, 12, 8), 4, 4);
    p.drawRoundedRect(QRectF(13, 11, 12, 8), 4, 4);
    return img;
}

QImage cle() {
    QImage img = vide();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    stylo(p, kOr.darker(130), 2.2);
    p.drawEllipse(QPointF(9, 14), 5, 5);
    p.drawLine(QPointF(14, 14), QPointF(25, 14));
    p.drawLine(QPointF(21, 14), QPointF(21, 18));
    p.drawLine(QPointF(24, 14), QPointF(24, 17));
    return img;
}

// The application icon: a page of text with a loupe.
QImage icone() {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEncre, 2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(8, 4, 38, 50), 3, 3);
    stylo(p, QColor(90, 110, 160), 2.5);
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(14, 13 + 6.5 * i), QPointF(40 - (i % 3) * 5, 13 + 6.5 * i));
    p.setPen(QPen(kEncre, 4, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at the rim: on the diagonal, a radius of 12 round (40, 40) ends at about
    // 48.5. The lens is painted afterwards and overlaps the end of the stroke.
    p.drawLine(QPointF(49, 49), QPointF(59, 59));
    p.setPen(QPen(kEncre, 3));
    QRadialGradient verre(QPointF(40, 40), 13);
    verre.setColorAt(0, QColor(255, 255, 255, 210));
    verre.setColorAt(1, QColor(150, 190, 240, 210));
    p.setBrush(verre);
    p.drawEllipse(QPointF(40, 40), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kRouge);
    p.drawEllipse(QPointF(36, 38), 3, 3);
    p.setBrush(kVert);
    p.drawEllipse(QPointF(44, 43), 3, 3);
    return img;
}

// The picture over the synthesis page until a treatment is opened.
QImage logo() {
    // An opaque format with no initial fill: fillRect covers the whole image with the gradient
    // before anything else is drawn.
    QImage img(795, 549, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 795, 549);
    g.setColorAt(0, QColor(20, 40, 80));
    g.setColorAt(0.6, QColor(36, 72, 122));
    g.setColorAt(1, QColor(70, 112, 150));
    p.fillRect(img.rect(), g);
    lignes(p, QRectF(0, 0, 795, 549), QColor(230, 238, 255), 150, 5);
    // The fixed seed keeps the dots from being shuffled when the program is run again.
    QRandomGenerator hasard(5);
    // A factor map's cloud of three classes with their envelopes.
    const QColor c[] = {QColor(235, 90, 80, 200), QColor(90, 200, 120, 200), QColor(250, 200, 80, 200)};
    const QPointF centres[] = {{560, 250}, {660, 330}, {590, 400}};
    for (int k = 0; k < 3; ++k) {
        QColor e = c[k];
        e.setAlpha(50);
        p.setBrush(e);
        p.drawEllipse(centres[k], 60, 42);
        p.setBrush(c[k]);
        // The offsets run from -40 to 40 and from -28 to 28. Even a corner of that box is inside
        // the envelope of radii 60 and 42: 0.44 + 0.44 is below 1.
        for (int i = 0; i < 14; ++i)
            p.drawEllipse(centres[k] + QPointF(hasard.bounded(80.0) - 40, hasard.bounded(56.0) - 28), 4, 4);
    }
    p.setPen(QPen(QColor(240, 235, 220, 120), 1.5));
    p.drawLine(QPointF(470, 325), QPointF(760, 325));
    p.drawLine(QPointF(615, 200), QPointF(615, 470));
    QFont f(QStringLiteral("DejaVu Serif"), 30, QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(244, 236, 214));
    p.drawText(QRectF(40, 150, 420, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rirazuz"));
    QFont s(QStringLiteral("DejaVu Sans"), 14);
    p.setFont(s);
    p.setPen(QColor(225, 230, 240));
    p.drawText(QRectF(42, 210, 420, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Module de rirazuzation"));
    p.setPen(QPen(QColor(240, 220, 170, 180), 1.5));
    p.drawLine(QPointF(42, 250), QPointF(380, 250));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before logo draws its text, since Qt's fonts need the application object.
    QGuiApplication app(argc, argv);
    // The folder must already exist, as QImage::save creates no directory.
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The place in this array becomes the number in the file name, so inserting or moving an entry
    // renumbers the pictures.
    const QImage boutons[] = {fleche(false), fleche(true), synthese(),   arbre(true),  carte(),
                              uce(),         secteurs(),   liste(false), arbre(false), page(true),
                              livre(false),  livre(true),  segments(),   cle(),        liste(true)};
    bool ok = true;
    // The save stands before the test of ok, so one failure doesn't stop the later files from
    // being written, yet ok stays false. Names are padded to two digits, bouton00.png to
    // bouton14.png. The bound must follow the length of the array.
    for (int i = 0; i < 15; ++i)
        ok = boutons[i].save(dossier + QStringLiteral("/bouton%1.png").arg(i, 2, 10, QLatin1Char('0'))) && ok;
    ok = icone().save(dossier + "/rirazuz.png") && ok;
    ok = logo().save(dossier + "/logo.png") && ok;
    return ok ? 0 : 1;
}
