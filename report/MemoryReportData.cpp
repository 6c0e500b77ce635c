/*
 * Report data kept as rows in memory and walked by first and next; displayText reads the current
 * row, bytes reads any row by index, and picture fields are a fixed set of names.
 */
#include "report/MemoryReportData.h"

#include <utility>

MemoryReportData::MemoryReportData(QString name, QStringList fields, QSet<QString> pictureFields)
    : FName(std::move(name)), FFields(std::move(fields)), FPictureFields(std::move(pictureFields))
{
}

void MemoryReportData::appendRow(QHash<QString, QVariant> row)
{
    FRows.append(std::move(row));
}

bool MemoryReportData::isPictureField(const QString& field) const
{
    return FPictureFields.contains(field);
}

void MemoryReportData::first()
{
    FCurrent = 0;
    FEof = FRows.isEmpty();
}

void MemoryReportData::next()
{
    // At the end the walk stays on the last row and only sets eof, so the current row never passes
    // the list.
    if (FCurrent + 1 < FRows.size())
        ++FCurrent;
    else
        FEof = true;
}

bool MemoryReportData::eof() const
{
    return FEof;
}

QString MemoryReportData::displayText(const QString& field) const
{
    if (FRows.isEmpty())
        return {};
    const QVariant v = FRows[FCurrent].value(field);
    // Byte values show as empty text.
    return v.typeId() == QMetaType::QByteArray ? QString() : v.toString();
}

QByteArray MemoryReportData::bytes(int row, const QString& field) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    const QVariant v = FRows[row].value(field);
    // Text values come back as their UTF-8 bytes.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}
