/*
 * Serves contest entries to the report engine row by row under the photo data's field names.
 * displayText formats dates as year, month and day, and bytes reads a row's picture on demand.
 * m_row is the cursor, and m_eof marks a step past the last row.
 */
#include "contests/EntryReportData.h"

#include "data/DatabaseError.h"

namespace {

const QString kPicture = QStringLiteral("GAZOU");

// An invalid date, such as an entry not yet entered, prints as an empty string.
QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy年M月d日")) : QString();
}

} // namespace

QStringList EntryReportData::fieldNames() const
{
    return {
        QStringLiteral("TOUROKUID"),  QStringLiteral("SATUEIBI"),  QStringLiteral("SATUEITI"),
        QStringLiteral("SATUEISHA"),  QStringLiteral("TITLE"),     kPicture,
        QStringLiteral("OUBOSAKI"),   QStringLiteral("OUBOTHEME"), QStringLiteral("OUBOTITLE"),
        QStringLiteral("SIMEKIRIBI"), QStringLiteral("OUBOBI"),    QStringLiteral("REGISTRANT")};
}

bool EntryReportData::isPictureField(const QString& field) const
{
    return field == kPicture;
}

void EntryReportData::next()
{
    // Like a cursor: past the last row eof() holds and the row stays.
    if (m_row + 1 < int(m_entries.size()))
        ++m_row;
    else
        m_eof = true;
}

QString EntryReportData::displayText(const QString& field) const
{
    // An out-of-range row, including any row of an empty list, and an unknown field name give
    // empty text.
    if (m_row < 0 || m_row >= int(m_entries.size()))
        return {};
    const ContestEntry& e = *m_entries[size_t(m_row)];
    if (field == QLatin1String("TOUROKUID"))
        return QString::number(e.id);
    if (field == QLatin1String("SATUEIBI"))
        return date(e.shot);
    if (field == QLatin1String("SATUEITI"))
        return e.place;
    if (field == QLatin1String("SATUEISHA"))
        return e.photographer;
    if (field == QLatin1String("TITLE"))
        return e.photoTitle;
    if (field == QLatin1String("OUBOSAKI"))
        return e.contest;
    if (field == QLatin1String("OUBOTHEME"))
        return e.theme;
    if (field == QLatin1String("OUBOTITLE"))
        return e.title;
    if (field == QLatin1String("SIMEKIRIBI"))
        return date(e.closing);
    if (field == QLatin1String("OUBOBI"))
        return date(e.entered);
    if (field == QLatin1String("REGISTRANT"))
        return e.registrant;
    return {};
}

QByteArray EntryReportData::bytes(int row, const QString& field) const
{
    // Uses the row it is given rather than the cursor's; any field but GAZOU gives no bytes.
    if (field != kPicture || row < 0 || row >= int(m_entries.size()))
        return {};
    const ContestEntry& e = *m_entries[size_t(row)];
    if (!e.picture)
        return {};
    try {
        return e.picture->read();
    } catch (const DatabaseError& error) {
        // The label prints without its picture.
        qWarning("An entry's picture could not be read: %s", error.what());
        return {};
    }
}
