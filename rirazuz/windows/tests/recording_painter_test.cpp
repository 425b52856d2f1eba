// The recording paint device keeps positions in device coordinates.
#include "recording_painter.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(EnregistreurDessin, RecordsPrimitivesWithTheirTransformAndColours) {
    EnregistreurDessin dev(QSize(200, 100));
    {
        // The inner scope ends the painter before the traces are read.
        QPainter p(&dev);
        p.setPen(Qt::red);
        p.drawLine(0, 0, 10, 0);
        // Moves what follows by (20, 30), but not the line already recorded: the rectangle's
        // corner goes from (0, 0) to (20, 30), the ellipse's from (1, 1) to (21, 31).
        p.translate(20, 30);
        p.setBrush(Qt::blue);
        p.drawRect(0, 0, 5, 5);
        p.drawEllipse(QRectF(1, 1, 2, 2));
        p.drawText(QPointF(4, 6), QStringLiteral("Classe 1"));
    }
    ASSERT_EQ(dev.de(TraceDessin::Genre::Ligne).size(), 1u);
    EXPECT_EQ(dev.de(TraceDessin::Genre::Ligne)[0].stylo, QColor(Qt::red));
    const auto rects = dev.de(TraceDessin::Genre::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, QRectF(20, 30, 5, 5));
    EXPECT_EQ(rects[0].brosse, QColor(Qt::blue));
    EXPECT_EQ(dev.de(TraceDessin::Genre::Ellipse).at(0).rect, QRectF(21, 31, 2, 2));
    const TraceDessin* t = dev.texte(QStringLiteral("Classe 1"));
    ASSERT_NE(t, nullptr);
    // The base point, not the top of the letters: 4 + 20 = 24 and 6 + 30 = 36.
    EXPECT_EQ(t->rect.topLeft(), QPointF(24, 36));
}
