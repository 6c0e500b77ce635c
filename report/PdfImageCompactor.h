#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Qt's PDF writer stores every picture as a JPEG of quality 94, which makes a
// page of photos large. PdfPostPass re-encodes those image streams through
// this at a lower quality.
class PdfImageCompactor
{
public:
    // The picture's JPEG encoded again at the quality with optimal Huffman
    // tables; empty when it cannot be read or written.
    static QByteArray reencode(QByteArrayView jpeg, int quality);
};
