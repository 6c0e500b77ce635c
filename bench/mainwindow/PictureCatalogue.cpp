/*
 * Builds the benchmark's photo catalogue. picture paints a seeded landscape and encodes it as
 * JPEG. pictures wraps it in a per-record callback that paints 64 variants on its first call and
 * reuses them by record number. ensure hands that callback to LargeCatalogue::ensure under a fixed
 * file name in the given folder.
 */
#include "bench/mainwindow/PictureCatalogue.h"

#include "bench/support/LargeCatalogue.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Distinct pictures, used in turn; a record's picture only has to be a
// real one of the stored size, not a unique one.
constexpr int kVariants = 64;
constexpr int kQuality = 65;

} // namespace

QByteArray PictureCatalogue::picture(int seed)
{
    const int w = kPictureWidth;
    const int h = kPictureHeight;
    QImage image(w, h, QImage::Format_RGB32);
    // Seeded from seed alone, so one seed paints the same picture on every run.
    QRandomGenerator random(quint32(seed) * 2654435761u + 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // For a non-negative seed, light runs from 0 to 0.99 and shifts the sky colours and the sun's
    // place. Seed 3 gives 111 % 100 = 11, so light is 0.11 and the sun sits at x = 0.266 w.
    const double light = (seed * 37 % 100) / 100.0;
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(40 + int(40 * light), 90, 180 - int(60 * light)));
    sky.setColorAt(1, QColor(200 + int(50 * light), 220 - int(60 * light), 250 - int(150 * light)));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200, 220));
    p.drawEllipse(QPointF(w * (0.2 + 0.6 * light), h * 0.2), w * 0.05, w * 0.05);

    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        // Three ridges with bases at 0.5, 0.62 and 0.74 of the height, each point up to 0.15 h
        // higher, one point every 16 pixels: 65 points across 1024.
        const double base = h * (0.5 + 0.12 * layer);
        ridge.moveTo(0, h);
        ridge.lineTo(0, base);
        for (int x = 0; x <= w; x += 16)
            ridge.lineTo(x, base - h * 0.15 * random.generateDouble());
        ridge.lineTo(w, h);
        p.setBrush(QColor(60 + 30 * (2 - layer), 90 + 20 * layer, 70 + 25 * (2 - layer)));
        p.drawPath(ridge);
    }
    // Trees in the foreground give the picture the detail of a photograph.
    for (int i = 0; i < 260; ++i) {
        const double x = w * random.generateDouble();
        const double y = h * (0.7 + 0.3 * random.generateDouble());
        const double r = 4 + 14 * random.generateDouble();
        p.setBrush(
            QColor(20 + random.bounded(60), 70 + random.bounded(80), 20 + random.bounded(40)));
        p.drawEllipse(QPointF(x, y), r, r * 1.6);
    }
    p.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(kQuality);
    // A failed encode throws rather than storing an empty picture.
    if (!writer.write(image))
        throw std::runtime_error("cannot encode a picture: " + writer.errorString().toStdString());
    return bytes;
}

LargeCatalogue::PictureFor PictureCatalogue::pictures()
{
    // The cache lives in the mutable capture, so the 64 paints happen once per callback, on its
    // first call. Record 130 then takes variant 130 % 64 = 2.
    return [variants = std::vector<QByteArray>()](int record) mutable {
        if (variants.empty())
            for (int v = 0; v < kVariants; ++v)
                variants.push_back(picture(v));
        return variants[std::size_t(record % kVariants)];
    };
}

QString PictureCatalogue::ensure(const QString& folder)
{
    return LargeCatalogue::ensure(folder + QStringLiteral("/photos50k-jpeg.fdb"), pictures());
}
