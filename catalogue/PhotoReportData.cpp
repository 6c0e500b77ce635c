/*
 * Adapts a photo DataSet to the ReportData interface. The report walks the dataset with first,
 * next and eof, reads each field's display text at the current record, and fetches picture bytes
 * by row. Every accessor checks isActive first, so a dataset that is not open reports eof at once,
 * row -1, and empty text and bytes.
 */
#include "catalogue/PhotoReportData.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/DataSet.h"

PhotoReportData::PhotoReportData(DataSet& photos)
    : FPhotos(photos), FFieldNames(TDTMPhotoDiary::photoFieldNames())
{
}

QString PhotoReportData::name() const
{
    return QStringLiteral("frxDBDataset1");
}

bool PhotoReportData::isPictureField(const QString& field) const
{
    return field == QLatin1String("GAZOU");
}

void PhotoReportData::first()
{
    if (FPhotos.isActive())
        FPhotos.first();
}

void PhotoReportData::next()
{
    if (FPhotos.isActive())
        FPhotos.next();
}

bool PhotoReportData::eof() const
{
    return !FPhotos.isActive() || FPhotos.eof();
}

QString PhotoReportData::displayText(const QString& field) const
{
    const Field* f = FPhotos.isActive() ? FPhotos.findField(field) : nullptr;
    return f ? f->displayText() : QString();
}

int PhotoReportData::row() const
{
    return FPhotos.isActive() ? FPhotos.currentRow() : -1;
}

QByteArray PhotoReportData::bytes(int row, const QString& field) const
{
    const Field* f = FPhotos.isActive() ? FPhotos.findField(field) : nullptr;
    // fetchRowsUntil must bring the row in before bytesAt reads it; a negative row, an unknown
    // field or a failed fetch gives empty bytes.
    if (!f || row < 0 || !FPhotos.fetchRowsUntil(row))
        return {};
    return f->bytesAt(row);
}
