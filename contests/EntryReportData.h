#pragma once

#include "contests/ContestEntries.h"
#include "report/ReportData.h"

#include <vector>

// Contest entries as a report reads them, under the photo data's name and
// field names, so the entry labels print from 応募管理 what they print from
// the photo list. The entries must outlive the report's painting.
class EntryReportData : public ReportData
{
public:
    explicit EntryReportData(std::vector<const ContestEntry*> entries)
        : m_entries(std::move(entries))
    {
    }

    QString name() const override { return QStringLiteral("frxDBDataset1"); }
    QStringList fieldNames() const override;
    bool isPictureField(const QString& field) const override;
    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= int(m_entries.size()) || m_eof; }
    QString displayText(const QString& field) const override;
    int row() const override { return m_row; }
    QByteArray bytes(int row, const QString& field) const override;

private:
    std::vector<const ContestEntry*> m_entries;
    int m_row = 0;
    bool m_eof = false;
};
