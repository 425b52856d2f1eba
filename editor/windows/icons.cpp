/*
 * Draws the tool button pictures with a QPainter on a small transparent pixmap and returns each as
 * an icon. icon() sets up the painter, and its switch draws the chosen picture with plain shapes
 * or with the helpers above it. The helpers share that painter and do not restore it: page()
 * leaves its brush, glyph() its font and pen, alignment() its pen, so the order of calls within a
 * case matters. As pixmaps need a running QGuiApplication, icon() cannot serve a static
 * initialiser.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace redigel::icons {

namespace {

// Only the pixmap, glyph() and alignment() follow this value; the shapes in icon() use literal
// coordinates made for 20.
constexpr int kSize = 20;

// A sheet with its top right corner cut by 4 pixels: for New, the cut runs from (11.5, 2.5) to
// (15.5, 6.5). The outline takes the painter's current pen.
void page(QPainter& p, const QRectF& r, const QColor& fill = Qt::white) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

// Uses the current pen; for Memo, top 7.5 and count 4 give lines at 7.5, 10.5, 13.5 and 16.5.
void lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 3) {
    for (int k = 0; k < count; ++k) p.drawLine(QPointF(left, top + k * step), QPointF(right, top + k * step));
}

void glyph(QPainter& p, const QString& text, bool bold, bool italic, bool underline, const QColor& colour,
           int pixels = 15) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, keeps the character the same size in the pixmap whatever the
    // screen's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Here 0 is left, 1 centre and 2 right, unlike the main window's AlignClick(), where 1 is right
// and 2 is centre.
void alignment(QPainter& p, int which) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    const qreal widths[] = {14, 9, 14, 9, 14};
    for (int k = 0; k < 5; ++k) {
        const qreal w = widths[k];
        // The long lines of 14 start at 3 in each of the three cases, as (20 - 14) / 2 and 20 - 3
        // - 14 both give 3. Only the short ones of 9 move: to 3, 5.5 or 8.
        const qreal left = which == 0 ? 3 : which == 1 ? (kSize - w) / 2 : kSize - 3 - w;
        p.drawLine(QPointF(left, 4 + k * 3), QPointF(left + w, 4 + k * 3));
    }
}

}  // namespace

QIcon icon(Picture picture) {
    QPixmap pix(kSize, kSize);
    // A new pixmap's content is undefined until it is filled.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(50, 50, 50);
    const QColor blue(30, 70, 160);
    // A pen of width 1 centred on a half coordinate covers one whole pixel, 2.5 covering 2 to 3,
    // so straight edges stay sharp under antialiasing.
    p.setPen(QPen(ink, 1));
    // Without a default, a Picture added with no case here would give an empty icon.
    switch (picture) {
        case Picture::New:
            page(p, QRectF(4.5, 2.5, 11, 15));
            break;
        case Picture::Open: {
            p.setBrush(QColor(230, 190, 80));
            p.drawRect(QRectF(2.5, 6.5, 15, 10));
            p.drawRect(QRectF(2.5, 4.5, 6, 2));
            break;
        }
        case Picture::Save:
            p.setBrush(blue);
            p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(6.5, 12.5, 7, 5));
            break;
        case Picture::Print:
            page(p, QRectF(5.5, 1.5, 9, 7));
            p.setBrush(QColor(180, 180, 180));
            p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
            // Drawn after the printer's body, so the sheet coming out covers its lower edge.
            page(p, QRectF(5.5, 13.5, 9, 5));
            break;
        case Picture::Merge:
            page(p, QRectF(2.5, 2.5, 8, 10));
            page(p, QRectF(9.5, 7.5, 8, 10));
            lines(p, 11.5, 15.5, 11.5, 3);
            break;
        case Picture::Undo:
            glyph(p, QString(QChar(0x21B6)), true, false, false, blue, 17);
            break;
        case Picture::Cut:
            glyph(p, QString(QChar(0x2702)), false, false, false, ink, 16);
            break;
        case Picture::Copy:
            page(p, QRectF(2.5, 2.5, 9, 11));
            page(p, QRectF(8.5, 6.5, 9, 11));
            lines(p, 10.5, 15.5, 10.5, 3);
            break;
        case Picture::Paste:
            p.setBrush(QColor(200, 160, 90));
            p.drawRoundedRect(QRectF(3.5, 3.5, 11, 14), 1.5, 1.5);
            p.setBrush(QColor(120, 120, 120));
            p.drawRect(QRectF(6.5, 2.5, 5, 3));
            page(p, QRectF(9.5, 8.5, 8, 10));
            break;
        case Picture::Font:
            glyph(p, QStringLiteral("A"), true, false, false, blue, 16);
            // Replaces the blue pen that glyph() left, so the bar under the letter is red.
            p.setPen(QPen(QColor(200, 40, 40), 2));
            p.drawLine(QPointF(3, 18), QPointF(17, 18));
            break;
        case Picture::Bold:
            // The letters of the three style buttons follow their French hints: Gras, Italique,
            // Souligné.
            glyph(p, QStringLiteral("G"), true, false, false, ink);
            break;
        case Picture::Italic:
            glyph(p, QStringLiteral("I"), true, true, false, ink);
            break;
        case Picture::Underline:
            glyph(p, QStringLiteral("S"), true, false, true, ink);
            break;
        case Picture::AlignLeft:
            alignment(p, 0);
            break;
        case Picture::AlignCentre:
            alignment(p, 1);
            break;
        case Picture::AlignRight:
            alignment(p, 2);
            break;
        case Picture::Check:
            glyph(p, QString(QChar(0x2714)), false, false, false, QColor(30, 130, 40), 16);
            break;
        case Picture::NextError:
            glyph(p, QStringLiteral("!"), true, false, false, QColor(200, 30, 30), 16);
            break;
        case Picture::PreviousStar:
            glyph(p, QString::fromUtf8("\u2190*"), true, false, false, blue, 12);
            break;
        case Picture::NextStar:
            glyph(p, QString::fromUtf8("*\u2192"), true, false, false, blue, 12);
            break;
        case Picture::Memo:
            page(p, QRectF(4.5, 2.5, 11, 15), QColor(255, 250, 200));
            lines(p, 6.5, 13.5, 7.5, 4);
            break;
        case Picture::StarredWords:
            glyph(p, QStringLiteral("**"), true, false, false, blue, 14);
            break;
        case Picture::Cross:
            glyph(p, QString(QChar(0x00D7)), true, false, false, blue, 18);
            break;
        case Picture::FindReplace:
            p.setPen(QPen(ink, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 3, 9, 9));
            // The circle has its centre at 7.5 and a radius of 4.5, so its edge on the diagonal is
            // near 10.7 and the handle starts just outside it.
            p.drawLine(QPointF(11, 11), QPointF(17, 17));
            break;
        case Picture::Report:
            page(p, QRectF(4.5, 2.5, 11, 15), QColor(225, 235, 255));
            // Set after page(), so the sheet keeps its dark outline and only the lines are blue.
            p.setPen(QPen(blue, 1));
            lines(p, 6.5, 13.5, 7.5, 4);
            break;
        case Picture::Back:
            glyph(p, QString(QChar(0x21B5)), true, false, false, QColor(30, 130, 40), 17);
            break;
    }
    // The painter must release the pixmap before the icon takes it; p itself lives until the
    // function returns.
    p.end();
    return QIcon(pix);
}

}  // namespace redigel::icons
