#include "mainwindow/QuietRenewal.h"

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "data/Transaction.h"

#include <QApplication>
#include <QScopedValueRollback>

QuietRenewal::QuietRenewal(DataSet& photos, Transaction& transaction, std::function<bool()> renew,
                           QObject* parent)
    : QObject(parent), m_renew(std::move(renew))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kQuietPeriod);
    connect(&m_timer, &QTimer::timeout, this, &QuietRenewal::renewNow);
    connect(&photos, &DataSet::scrolled, this, &QuietRenewal::restart);
    connect(&photos, &DataSet::stateChanged, this, &QuietRenewal::restart);
    connect(&photos, &DataSet::rowChanged, this, &QuietRenewal::restart);
    connect(&transaction, &Transaction::ended, this, &QuietRenewal::restart);
    m_timer.start();
}

void QuietRenewal::setQuietPeriod(std::chrono::milliseconds period)
{
    m_timer.setInterval(period);
    m_timer.start();
}

void QuietRenewal::restart()
{
    if (!m_renewing)
        m_timer.start();
}

void QuietRenewal::renewNow()
{
    // A modal window (a preview, the settings, a message) may be reading the
    // photos; a popup may be a list the user is choosing from.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_timer.start();
        return;
    }
    {
        const QScopedValueRollback<bool> renewing(m_renewing, true);
        try {
            m_renew();
        } catch (const DatabaseError& e) {
            // The next command meets the same failure and tells it; a lost
            // connection is for 再読込.
            qWarning("The quiet renewal of the transaction failed: %s", e.what());
        }
    }
    m_timer.start();
}
