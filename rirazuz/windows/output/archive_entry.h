// Pictures of the views into an archive document: the picture is embedded
// as PNG, at its own size.
#pragma once

#include "platform/archive_document.h"

#include <QBuffer>
#include <QImage>

// Appends `image` to the archive; false when it cannot be encoded.
inline bool ajouterImage(archive::Document& doc, const QImage& image) {
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&tampon, "PNG")) return false;
    doc.append_picture(png.toStdString(), image.width(), image.height());
    return true;
}
