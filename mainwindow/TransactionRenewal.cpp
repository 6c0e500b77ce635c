/*
 * Ends the photo transaction with a full commit while nothing is pending, then reopens the photo
 * dataset and the four lists and returns to the record that was current. renewWhenQuiet reports
 * true without doing anything when the photo dataset is closed or the connection is gone.
 */
#include "mainwindow/TransactionRenewal.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/RecordCommandsView.h"

#include <QScopeGuard>

bool TransactionRenewal::renewWhenQuiet()
{
    if (!m_dm.IBDataSetPhotoDiary.isActive() || !m_dm.IBDbPhotoDiary.isAlive())
        return true;
    return renew();
}

bool TransactionRenewal::renew()
{
    DataSet& ds = m_dm.IBDataSetPhotoDiary;
    if (ds.hasPendingRecord() || m_dm.IBTableSatueisha.hasPendingRecord() ||
        m_dm.IBTableTheme.hasPendingRecord())
        return false; // at the next command that leaves nothing pending
    // The key is read before the commit closes the dataset; a closed or empty dataset gives an
    // invalid value, and then no locate follows.
    const QVariant current = ds.isActive() && !ds.isEmpty()
                                 ? ds.fieldByName(QStringLiteral("TOUROKUID"))->value()
                                 : QVariant();
    const int height = m_view ? m_view->contestPanelHeight() : 0;
    // The guard puts the contest panel height back on leaving the function, after the reopening.
    const auto restoreHeight = qScopeGuard([this, height] {
        if (m_view)
            m_view->setContestPanelHeight(height);
    });
    // Ending the transaction closes every dataset bound to it.
    if (m_dm.IBTranPhotoDiary.inTransaction())
        m_dm.IBTranPhotoDiary.commit();
    m_commitsRetained = 0;
    ds.open();
    reopenLists();
    if (current.isValid())
        ds.locate(QStringLiteral("TOUROKUID"), current);
    return true;
}

void TransactionRenewal::reopenLists()
{
    m_dm.IBTableSatueisha.open();
    m_dm.IBTableTheme.open();
    m_dm.IBTableKeyword.open();
    m_dm.IBTableKeyword4SetteiSentaku.open();
}
