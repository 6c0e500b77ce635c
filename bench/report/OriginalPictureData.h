#pragma once

#include "report/MemoryReportData.h"

// Records whose GAZOU is a camera original of several megabytes, copied out
// afresh on every read as a database read would be.
class OriginalPictureData : public MemoryReportData
{
public:
    OriginalPictureData(const MemoryReportData& texts, QByteArray original);

    QByteArray bytes(int row, const QString& field) const override;

    // A JPEG of width x height whose file is padded with application segments
    // to about fileBytes.
    static QByteArray original(int width, int height, qsizetype fileBytes);

private:
    QByteArray FOriginal;
};
