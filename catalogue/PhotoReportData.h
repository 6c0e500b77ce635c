#pragma once

#include "report/ReportData.h"

class DataSet;

// The photo dataset as reports see it, under the name "frxDBDataset1": the
// fields in the dataset's order, each printing its display text, GAZOU as a
// picture. The walk moves the dataset itself, so it ends on the last record;
// the dataset is never closed here. A dataset that is not open walks as empty.
class PhotoReportData : public ReportData
{
public:
    explicit PhotoReportData(DataSet& photos);

    QString name() const override;
    QStringList fieldNames() const override { return FFieldNames; }
    bool isPictureField(const QString& field) const override;

    void first() override;
    void next() override;
    bool eof() const override;

    QString displayText(const QString& field) const override;
    int row() const override;
    // Read through the dataset's blob cache, without moving the current record.
    QByteArray bytes(int row, const QString& field) const override;

private:
    DataSet& FPhotos;
    QStringList FFieldNames;
};
