#include "catalogue/PhotoDiaryRules.h"

#include "catalogue/PhotoDiaryView.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "data/KeptCount.h"
#include "data/SqlStatement.h"
#include "prompt/Prompter.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace {

const QString kRegistrant = QStringLiteral("REGISTRANT");

// The first column of the statement's first row; the statement is closed
// afterwards whatever happens.
QVariant firstValue(SqlStatement& statement, const QString& column)
{
    const auto closer = qScopeGuard([&statement] { statement.close(); });
    statement.execute();
    if (!statement.next())
        throw DatabaseError(QStringLiteral("%1 が読めませんでした。").arg(column));
    return statement.field(column);
}

} // namespace

PhotoDiaryRules::PhotoDiaryRules(TDTMPhotoDiary& dataModule) : m_dm(dataModule)
{
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    photos.setOnNewRecord([this](DataSet& ds) { IBDataSetPhotoDiaryNewRecord(ds); });
    photos.setBeforeEdit([this](DataSet& ds) { IBDataSetPhotoDiaryBeforeEdit(ds); });
    photos.setBeforeDelete([this](DataSet& ds) { IBDataSetPhotoDiaryBeforeDelete(ds); });
    photos.setAfterScroll([this](DataSet& ds) { IBDataSetPhotoDiaryAfterScroll(ds); });
    connect(&m_dm.DsrPhotoLibrary, &DataSource::stateChanged, this,
            &PhotoDiaryRules::DsrPhotoLibraryStateChange);
    // Our own records come and go without a new count of the table.
    connect(&photos, &DataSet::afterPost, this, [this](bool inserted) {
        if (inserted && m_count >= 0)
            ++m_count;
    });
    connect(&photos, &DataSet::afterDelete, this, [this] {
        if (m_count > 0)
            --m_count;
    });
    // A new selection leaves the table as it was: the count kept is shown
    // again at once. A full end of the transaction (a refresh) counts anew.
    connect(&photos, &DataSet::rowsReset, this, [this] {
        m_keptCountWillDo = true;
        // A dataset over every record has just counted the table.
        DataSet& ds = m_dm.IBDataSetPhotoDiary;
        if (ds.isActive() && ds.countsWholeTable()) {
            m_count = ds.recordCount();
            m_countAge.start();
        }
    });
    // Others' records came or went: the counter counts the table again.
    connect(&m_dm.liveChanges, &LiveChanges::caughtUp, this, [this] {
        forgetCount();
        DataSet& ds = m_dm.IBDataSetPhotoDiary;
        if (ds.isActive() && ds.state() == DataSet::State::Browse)
            IBDataSetPhotoDiaryAfterScroll(ds);
    });
    connect(&m_dm.IBTranPhotoDiary, &Transaction::ended, this, [this](Transaction::EndAction a) {
        if (a == Transaction::EndAction::Commit || a == Transaction::EndAction::Rollback)
            forgetCount();
    });
}

PhotoDiaryRules::~PhotoDiaryRules()
{
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    photos.setOnNewRecord({});
    photos.setBeforeEdit({});
    photos.setBeforeDelete({});
    photos.setAfterScroll({});
}

void PhotoDiaryRules::IBDataSetPhotoDiaryNewRecord(DataSet& dataSet)
{
    dataSet.fieldByName(kRegistrant)->setAsString(m_dm.CurrentUserName);
    // The generator value is used up even if the record is cancelled later.
    const QVariant id = firstValue(m_dm.IBSQLGetID, QStringLiteral("TOUROKUID"));
    dataSet.fieldByName(QStringLiteral("TOUROKUID"))->setAsInteger(id.toInt());
}

bool PhotoDiaryRules::mayChange(const QString& registrant) const
{
    return registrant == m_dm.CurrentUserName || m_dm.CurrentUserName == administrator();
}

void PhotoDiaryRules::checkOwner(DataSet& dataSet, const QString& refusal)
{
    if (mayChange(dataSet.fieldByName(kRegistrant)->asString()))
        return;
    m_dm.prompter().warning(refusal);
    throw AbortOperation();
}

void PhotoDiaryRules::IBDataSetPhotoDiaryBeforeEdit(DataSet& dataSet)
{
    checkOwner(dataSet, editRefusal());
}

void PhotoDiaryRules::IBDataSetPhotoDiaryBeforeDelete(DataSet& dataSet)
{
    checkOwner(dataSet, deleteRefusal());
}

int PhotoDiaryRules::tableRecordCount(CountReuse kept)
{
    // Our own posts and deletes keep the count right; other users' changes
    // show at the first move after the reuse period.
    constexpr qint64 reuseMs = 500;
    if (m_count >= 0 && m_countAge.isValid() &&
        (kept == CountReuse::AtAnyAge || m_countAge.elapsed() < reuseMs))
        return m_count;
    SqlStatement& count = m_dm.IBSQLGetRecNum;
    count.setSql(m_dm.keepsPhotoCount() ? ::KeptCount::sumSql(QStringLiteral("PHOTODIARY"))
                                        : QStringLiteral("SELECT COUNT(*) FROM PHOTODIARY"));
    m_count = firstValue(count, QStringLiteral("COUNT")).toInt();
    m_countAge.start();
    return m_count;
}

void PhotoDiaryRules::setView(PhotoDiaryView* view)
{
    m_view = view;
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    if (!m_view)
        return;
    DsrPhotoLibraryStateChange(photos.state());
    if (photos.hasPendingRecord())
        showRecord(photos, CountReuse::AtAnyAge);
}

void PhotoDiaryRules::IBDataSetPhotoDiaryAfterScroll(DataSet& dataSet)
{
    showRecord(dataSet, std::exchange(m_keptCountWillDo, false) ? CountReuse::AtAnyAge
                                                                : CountReuse::IfFresh);
}

void PhotoDiaryRules::showRecord(DataSet& dataSet, CountReuse kept)
{
    if (!m_view || !dataSet.isActive())
        return;
    // Counted first, so that a failure leaves every caption as it was. The
    // count is of the whole table, whatever selection the dataset shows; a
    // record being appended counts before it is stored.
    const int total = std::max(tableRecordCount(kept), dataSet.recNo());
    m_view->setRecordCounter(QStringLiteral("%1 / %2").arg(dataSet.recNo()).arg(total));
    m_view->setContestPanelVisible(
        dataSet.fieldByName(QStringLiteral("OUBOSAKUHINKA"))->asInteger() == 1);
    m_view->setRegistrant(QStringLiteral("登録者：") +
                          dataSet.fieldByName(kRegistrant)->asString());
}

void PhotoDiaryRules::DsrPhotoLibraryStateChange(DataSet::State state)
{
    if (!m_view)
        return;
    switch (state) {
    case DataSet::State::Inactive:
        // No catalogue to work on (a failed start-up, a transaction ending):
        // nothing that would do nothing stays offered.
        m_view->setCommandsEnabled({});
        break;
    case DataSet::State::Browse:
        m_view->setCommandsEnabled(
            {.append = true, .remove = true, .refresh = true, .pictures = true});
        break;
    case DataSet::State::Edit:
    case DataSet::State::Insert:
        m_view->setCommandsEnabled({.append = true,
                                    .remove = true,
                                    .post = true,
                                    .cancel = true,
                                    .refresh = true,
                                    .pictures = true});
        break;
    }
    // A post or cancel changes the counter without a scroll.
    if (state == DataSet::State::Browse)
        showRecord(m_dm.IBDataSetPhotoDiary, CountReuse::AtAnyAge);
}
