#pragma once

#include "report/MemoryReportData.h"

#include <QByteArray>
#include <memory>

// Photo records whose pictures are large camera originals, made when they are
// read: every read hands out a fresh copy, as a database read would, so the
// bytes a report keeps show up in the process's memory. Counts the reads.
class LargePictureData : public MemoryReportData
{
public:
    // `picture` is handed out for every record's GAZOU.
    LargePictureData(int records, QByteArray picture);

    QByteArray bytes(int row, const QString& field) const override;
    int reads() const { return FReads; }

    // A JPEG of the given size whose file is padded with application
    // segments to about `fileBytes`, like an original with a large maker note.
    static QByteArray original(int width, int height, qsizetype fileBytes);

private:
    QByteArray FPicture;
    mutable int FReads = 0;
};
