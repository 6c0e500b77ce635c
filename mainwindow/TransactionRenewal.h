#pragma once

class RecordCommandsView;
class TDTMPhotoDiary;

// A transaction kept open by commits retaining holds the server's oldest
// snapshot where it began, so no record version made since can be
// garbage-collected. The renewal counts the commits retaining of the photo
// transaction; once kFullCommitEvery have been made, the next command that
// leaves nothing pending ends the transaction with a full commit instead, and
// the datasets are reopened on the record the user was on. A quiet window
// does the same whatever the count.
class TransactionRenewal
{
public:
    // Commits retaining between two full commits.
    static constexpr int kFullCommitEvery = 100;

    explicit TransactionRenewal(TDTMPhotoDiary& dataModule) : m_dm(dataModule) {}

    // The contest panel keeps its height across the reopening.
    void setView(RecordCommandsView* view) { m_view = view; }

    void committedRetaining() { ++m_commitsRetained; }
    int commitsRetained() const { return m_commitsRetained; }
    bool due() const { return m_commitsRetained >= kFullCommitEvery; }
    // The transaction ended with a full commit some other way (再読込, a
    // new connection).
    void restart() { m_commitsRetained = 0; }

    // The full commit and reopening; false, and nothing done, while a record
    // of the photos, the photographers or the themes is pending.
    bool renew();
    // After a quiet period: renew, unless a record is pending (false: try
    // again later) or the connection is gone (left for 再読込: ending its
    // transaction would only close the datasets under the user).
    bool renewWhenQuiet();
    // The four lists, opened again after their transaction ended; the
    // keyword lists keep their filter and its switch while closed.
    void reopenLists();

private:
    TDTMPhotoDiary& m_dm;
    RecordCommandsView* m_view = nullptr;
    int m_commitsRetained = 0;
};
