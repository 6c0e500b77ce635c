#pragma once

#include <QByteArray>

// Qt's PDF writer stores every picture as a JPEG of quality 94, which makes a
// page of photos large. This pass re-encodes those image streams at a lower
// quality and rewrites the cross-reference table. It only touches files in
// the simple layout the writer produces; anything unexpected leaves the PDF
// as it was.
class PdfImageCompactor
{
public:
    static QByteArray compact(const QByteArray& pdf, int quality);
};
