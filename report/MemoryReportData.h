#pragma once

#include "report/ReportData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

// Report data held in memory: rows of display texts and picture bytes.
class MemoryReportData : public ReportData
{
public:
    MemoryReportData(QString name, QStringList fields, QSet<QString> pictureFields = {});

    // A row maps field names to QString display texts or QByteArray bytes.
    void appendRow(QHash<QString, QVariant> row);
    int rowCount() const { return static_cast<int>(FRows.size()); }
    // The row the walk stands on (the last row after a full walk), -1 when empty.
    int currentRow() const { return FRows.isEmpty() ? -1 : FCurrent; }

    QString name() const override { return FName; }
    QStringList fieldNames() const override { return FFields; }
    bool isPictureField(const QString& field) const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString& field) const override;
    int row() const override { return currentRow(); }
    QByteArray bytes(int row, const QString& field) const override;

private:
    QString FName;
    QStringList FFields;
    QSet<QString> FPictureFields;
    QList<QHash<QString, QVariant>> FRows;
    int FCurrent = 0;
    bool FEof = true;
};
