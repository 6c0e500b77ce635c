/*
 * Carries the program from one catalogue to another on the data module's shared connection.
 * keepPendingWork posts pending records and commits retaining while the old catalogue is still
 * open. switchTo then reopens the connection under the new name, reads the version and reopens the
 * datasets. The current user name is set before the datasets open and put back if reading the
 * version or opening any dataset fails. switchTo does not post anything itself, so callers run
 * keepPendingWork first.
 */
#include "settings/CatalogueSwitch.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/DatabaseError.h"

namespace {

const QString kTheme = QStringLiteral("THEME");

void postPending(DataSet& dataSet)
{
    if (dataSet.hasPendingRecord())
        dataSet.post();
}

} // namespace

void CatalogueSwitch::keepPendingWork()
{
    // Without a connection nothing is posted and nothing is committed.
    if (!m_dm.IBDbPhotoDiary.isConnected())
        return;
    for (DataSet* dataSet : std::initializer_list<DataSet*>{
             &m_dm.IBDataSetPhotoDiary, &m_dm.IBTableTheme, &m_dm.IBTableSatueisha,
             &m_dm.IBTableKeyword, &m_dm.IBTableKeyword4SetteiSentaku})
        postPending(*dataSet);
    if (m_dm.IBTranPhotoDiary.inTransaction())
        m_dm.IBTranPhotoDiary.commitRetaining();
}

void CatalogueSwitch::switchTo(const QString& databaseName)
{
    Database& db = m_dm.IBDbPhotoDiary;
    db.close();
    db.setDatabaseName(databaseName);
    db.open();

    // Kept so that a failed switch leaves the old catalogue's user in place.
    const QString previousUser = m_dm.CurrentUserName;
    // The record rules read it as soon as the photos open.
    m_dm.CurrentUserName = db.userName().toUpper();
    try {
        m_dm.readCatalogueVersion();
        openDataSets();
    } catch (...) {
        // A catalogue without the lists is no catalogue to work on.
        m_dm.CurrentUserName = previousUser;
        try {
            db.close();
        } catch (const DatabaseError& e) {
            qWarning("Closing the catalogue failed: %s", e.what());
        }
        // Rethrown after the cleanup; a failure of the close itself is only logged, so the caller
        // sees the original exception.
        throw;
    }
    m_dm.announceConnection();
}

void CatalogueSwitch::openDataSets()
{
    m_dm.IBDataSetPhotoDiary.open();
    m_dm.IBTableTheme.open();
    m_dm.IBTableSatueisha.open();

    // Both keyword tables are filtered by the THEME of the theme record that is current after
    // opening, or by an empty theme when there are no themes.
    const QString theme =
        m_dm.IBTableTheme.isEmpty() ? QString() : m_dm.IBTableTheme.fieldByName(kTheme)->asString();
    Table& cardKeywords = m_dm.IBTableKeyword;
    cardKeywords.setFilter(kTheme, theme);
    // The card's keyword list is filtered at once.
    cardKeywords.setFiltered(true);
    cardKeywords.open();
    Table& listKeywords = m_dm.IBTableKeyword4SetteiSentaku;
    listKeywords.setFilter(kTheme, theme);
    // The settings list gets the same filter but opens unfiltered here; ListupKeyword in the
    // settings window turns the filter on.
    listKeywords.setFiltered(false);
    listKeywords.open();
}
