/*
 * Serves in-memory report records whose in-range GAZOU reads each return a fresh copy of one large
 * JPEG, and builds that JPEG by padding a small gradient image with filler segments.
 */
#include "OriginalPictureData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

OriginalPictureData::OriginalPictureData(const MemoryReportData& texts, QByteArray original)
    : MemoryReportData(texts), FOriginal(std::move(original))
{
}

QByteArray OriginalPictureData::bytes(int row, const QString& field) const
{
    if (field != QLatin1String("GAZOU") || row < 0 || row >= rowCount())
        return MemoryReportData::bytes(row, field);
    // Built from pointer and size, the array is a deep copy rather than a share of FOriginal, so
    // each read allocates the whole file.
    return QByteArray(FOriginal.constData(), FOriginal.size());
}

QByteArray OriginalPictureData::original(int width, int height, qsizetype fileBytes)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(40, 110, 190));
    g.setColorAt(1, QColor(230, 180, 70));
    p.fillRect(image.rect(), g);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    // APP15 segments after the start-of-image marker; decoders skip them.
    QByteArray padding;
    constexpr int Payload = 65000;
    // Each segment adds 65,004 bytes and the loop stops at or past fileBytes: a 100,000-byte image
    // padded to 8 MiB takes 128 segments, 8,420,512 bytes in all.
    while (jpeg.size() + padding.size() < fileBytes) {
        padding += QByteArray("\xFF\xEF", 2);
        padding += char((Payload + 2) >> 8);
        padding += char((Payload + 2) & 0xFF);
        padding += QByteArray(Payload, char(0x5A));
    }
    jpeg.insert(2, padding);
    return jpeg;
}
