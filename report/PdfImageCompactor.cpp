/*
 * Decodes JPEG bytes into an image and encodes it again at the given quality into an in-memory
 * buffer; an empty result on either failure tells the caller to keep the original.
 */
#include "report/PdfImageCompactor.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray PdfImageCompactor::reencode(QByteArrayView jpeg, int quality)
{
    QImage image;
    if (!image.loadFromData(jpeg, "JPG"))
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true); // optimal Huffman tables: smaller, same pixels
    if (!writer.write(image))
        return {};
    return out;
}
