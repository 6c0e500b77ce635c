#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class DataSet;
class Transaction;

// Ends the shared transaction fully once the program has been quiet for a
// while, and again after each further quiet period. A transaction kept open
// by commits retaining holds the server's oldest snapshot where it began, so
// a window left open would keep every record version made since, by any
// user, from garbage collection. Any move, edit or end of the transaction
// starts the quiet period again; while a modal window is open or a record is
// pending, the renewal waits for the next period.
class QuietRenewal : public QObject
{
    Q_OBJECT

public:
    // renew: does the full commit and reopens on the user's place; false
    // when it had to wait (a record pending).
    QuietRenewal(DataSet& photos, Transaction& transaction, std::function<bool()> renew,
                 QObject* parent = nullptr);

    static constexpr std::chrono::minutes kQuietPeriod{5};
    void setQuietPeriod(std::chrono::milliseconds period);

private:
    void restart();
    void renewNow();

    std::function<bool()> m_renew;
    QTimer m_timer;
    bool m_renewing = false;
};
