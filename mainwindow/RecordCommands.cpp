#include "mainwindow/RecordCommands.h"

#include "catalogue/ServerOwnership.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "mainwindow/PostConflict.h"
#include "mainwindow/RecordCommandsView.h"
#include "prompt/Prompter.h"

#include "data/RowCheck.h"

#include <QScopeGuard>

namespace {

const QString kShootingDate = QStringLiteral("SATUEIBI");
const QString kId = QStringLiteral("TOUROKUID");

void postPending(DataSet& dataSet)
{
    if (dataSet.hasPendingRecord())
        dataSet.post();
}

QString messageOf(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const DatabaseError*>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

} // namespace

RecordCommands::RecordCommands(TDTMPhotoDiary& dataModule, RecordCommandsView* view)
    : m_dm(dataModule), m_view(view), m_renewal(dataModule)
{
    m_renewal.setView(view);
    photos().setAfterWrite([this](DataSet&) { commitWrite(); });
}

RecordCommands::~RecordCommands()
{
    photos().setAfterWrite({});
}

void RecordCommands::commitWrite()
{
    try {
        m_dm.storeSearchForm();
        m_dm.storeFingerprint();
        m_dm.IBTranPhotoDiary.commitRetaining();
    } catch (const DatabaseError&) {
        undoFailedWrite();
        throw;
    }
    m_renewal.committedRetaining();
}

void RecordCommands::undoFailedWrite()
{
    Transaction& transaction = m_dm.IBTranPhotoDiary;
    // A lost connection has taken the attempt with it.
    if (!transaction.inTransaction() || !m_dm.IBDbPhotoDiary.isAlive())
        return;
    try {
        transaction.rollbackRetaining();
    } catch (const DatabaseError& e) {
        qWarning("Undoing a failed write failed: %s", e.what());
    }
}

QString RecordCommands::closeRefusal()
{
    return QStringLiteral("撮影日が入力されていません。\r\n撮影日を入力するか\r\n登録を取り消す"
                          "ときは [取消] ボタンをクリックしてください。");
}

DataSet& RecordCommands::photos() const
{
    return m_dm.IBDataSetPhotoDiary;
}

void RecordCommands::tellFailure(const QString& firstLine, const QString& message) const
{
    m_dm.prompter().error(firstLine + QStringLiteral("\r\n") + message);
}

QString RecordCommands::connectionLost()
{
    return DatabaseError::connectionLostText();
}

bool RecordCommands::connectionGone(const DatabaseError& error) const
{
    return error.connectionLost() || !m_dm.IBDbPhotoDiary.isAlive();
}

bool RecordCommands::tellServerRefusal(const DatabaseError& error) const
{
    const QString warning = ServerOwnership::warningFor(ServerOwnership::refusalOf(error));
    if (warning.isEmpty())
        return false;
    // The server held a rule the program could not see (the record changed
    // hands meanwhile): the user hears it as the program's own rule.
    m_dm.prompter().warning(warning);
    return true;
}

void RecordCommands::tellDatabaseFailure(const QString& firstLine, const DatabaseError& error) const
{
    if (tellServerRefusal(error))
        return;
    if (connectionGone(error))
        tellFailure(connectionLost() + QStringLiteral("\r\n") + connectionLostAdvice(),
                    error.message());
    else
        tellFailure(firstLine, error.message());
}

bool RecordCommands::postTypedRecord()
{
    DataSet& ds = photos();
    if (!ds.isActive())
        return true;
    if (!writeTypedText())
        return false;
    if (!ds.hasPendingRecord())
        return true;
    try {
        ds.post(); // committed by the write hook
    } catch (const AbortOperation&) {
        return false;
    } catch (const DatabaseError& e) {
        undoFailedWrite();
        if (e.category() == DatabaseError::Category::Conflict) {
            resolvePostConflict();
            return !ds.hasPendingRecord();
        }
        tellDatabaseFailure(postFailure(), e);
        return false;
    }
    return true;
}

bool RecordCommands::writeTypedText()
{
    try {
        photos().updateRecord();
    } catch (const AbortOperation&) {
        return false; // a control's text is no value, and it has said so
    }
    return true;
}

bool RecordCommands::warnUnfitValues()
{
    DataSet& ds = photos();
    if (!writeTypedText())
        return true;
    if (!ds.hasPendingRecord())
        return false;
    const QString refusal = ds.unfitValue();
    if (refusal.isEmpty())
        return false;
    m_dm.prompter().warning(refusal);
    return true;
}

void RecordCommands::append()
{
    if (photos().isActive())
        photos().append();
}

bool RecordCommands::commitRetainingAround(const QString& failure,
                                           const std::function<void()>& operation,
                                           const std::function<void()>& onConflict)
{
    Transaction& transaction = m_dm.IBTranPhotoDiary;
    try {
        transaction.ensureStarted();
        const int commitsBefore = m_renewal.commitsRetained();
        operation();
        // Nothing written, so no write committed.
        if (m_renewal.commitsRetained() == commitsBefore) {
            transaction.commitRetaining();
            m_renewal.committedRetaining();
        }
    } catch (const AbortOperation&) {
        // The ownership rule refused before anything was written and has
        // said so; rolling back would only undo the user's earlier work.
        return false;
    } catch (const DatabaseError& e) {
        // Work posted earlier is committed and stays; so does the record as
        // the user typed it, in its edit or insert state.
        undoFailedWrite();
        if (e.category() == DatabaseError::Category::Conflict && onConflict)
            onConflict();
        else
            tellDatabaseFailure(failure, e);
        return false;
    } catch (const std::exception& e) {
        tellFailure(failure, messageOf(e));
        return false;
    }
    // The command itself is stored; a failing renewal is told as its own.
    if (m_renewal.due()) {
        try {
            m_renewal.renew();
        } catch (const DatabaseError& e) {
            tellDatabaseFailure(QStringLiteral("データベースを読み直せませんでした。"), e);
        }
    }
    return true;
}

void RecordCommands::post()
{
    DataSet& ds = photos();
    if (!ds.isActive() || warnUnfitValues())
        return;
    commitRetainingAround(
        postFailure(), [&ds] { ds.post(); }, [this] { resolvePostConflict(); });
}

void RecordCommands::resolvePostConflict()
{
    if (PostConflict(photos(), m_dm.prompter()).resolve() != PostConflict::Outcome::PostAgain)
        return;
    commitRetainingAround(
        postFailure(), [this] { photos().post(); }, [this] { resolvePostConflict(); });
}

void RecordCommands::cancel()
{
    DataSet& ds = photos();
    if (!ds.isActive())
        return;
    commitRetainingAround(QStringLiteral("取り消しを確定できませんでした。"),
                          [&ds] { ds.cancel(); });
}

void RecordCommands::remove()
{
    DataSet& ds = photos();
    if (!ds.isActive() || ds.isEmpty())
        return;
    if (!m_dm.prompter().askYesNo(MessageKind::Information, deleteQuestion()))
        return;
    const QString failure = QStringLiteral("レコードを削除できませんでした。");
    commitRetainingAround(
        failure, [&ds] { ds.deleteRecord(); },
        [this, &ds, failure] {
            // Another user changed or deleted it meanwhile: say so and show
            // what the catalogue holds now.
            tellFailure(failure, RowCheck::conflictMessage());
            ds.revertToStored(ds.storedRecord());
        });
}

bool RecordCommands::renewWhenQuiet()
{
    return m_renewal.renewWhenQuiet();
}

void RecordCommands::refresh()
{
    DataSet& ds = photos();
    if (!ds.isActive()) {
        // A reconnect failed earlier: this is the next try.
        if (m_dm.IBDbPhotoDiary.isConnected() || !m_dm.heldRecord.isEmpty())
            reconnectAfterLoss(std::nullopt);
        return;
    }
    if (warnUnfitValues())
        return;

    const int height = m_view ? m_view->contestPanelHeight() : 0;
    if (m_view)
        m_view->setContestPanelHeight(0);
    const auto restoreHeight = qScopeGuard([this, height] {
        if (m_view)
            m_view->setContestPanelHeight(height);
    });

    // An empty shooting date reads as date-time 0.
    const Field* shot = ds.fieldByName(kShootingDate);
    const QDateTime remembered =
        shot->isNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : shot->asDateTime();

    // The record on screen is stored first, as 登録 stores it; when it cannot
    // be, nothing is rolled back or re-read: the failure is told and the
    // record stays as typed.
    Transaction& transaction = m_dm.IBTranPhotoDiary;
    try {
        transaction.ensureStarted();
        if (ds.hasPendingRecord()) {
            ds.post(); // committed by the write hook
        }
    } catch (const AbortOperation&) {
        return; // the ownership rule refused and has said so
    } catch (const DatabaseError& e) {
        if (connectionGone(e)) {
            reconnectAfterLoss(remembered);
            return;
        }
        undoFailedWrite();
        if (e.category() == DatabaseError::Category::Conflict)
            resolvePostConflict();
        else if (!tellServerRefusal(e))
            tellFailure(postFailure() + QStringLiteral("\r\n") + refreshStopped(), e.message());
        if (ds.hasPendingRecord())
            return;
    }

    // Ending the transaction closes every dataset bound to it, lists included.
    try {
        transaction.commit();
    } catch (const DatabaseError& e) {
        if (connectionGone(e)) {
            reconnectAfterLoss(remembered);
            return;
        }
        // Everything posted has been committed already: nothing is lost by
        // starting afresh.
        if (transaction.inTransaction())
            transaction.rollback();
        tellDatabaseFailure(QStringLiteral("データベースを読み直せませんでした。"), e);
    }
    m_renewal.restart();

    ds.close();
    ds.open();
    m_renewal.reopenLists();
    m_dm.foldPendingSearchForms();
    m_dm.makePendingFingerprints();
    ds.locate(kShootingDate, remembered); // stays on the first record when none matches
}

void RecordCommands::reconnectAfterLoss(const std::optional<QDateTime>& remembered)
{
    DataSet& ds = photos();
    // Taken from memory only: nothing can be read over the dead connection.
    // It stays held, and the record on screen, until a connection succeeds.
    m_dm.heldRecord.hold(ds);
    if (!m_dm.reconnect())
        return;
    m_renewal.restart();
    if (remembered)
        ds.locate(kShootingDate, *remembered);
    m_dm.heldRecord.giveBack(ds, m_dm.prompter());
}

bool RecordCommands::closeQuery()
{
    DataSet& ds = photos();
    if (!writeTypedText())
        return false;
    if (ds.isActive() && !ds.isEmpty() && ds.fieldByName(kShootingDate)->isNull()) {
        m_dm.prompter().warning(closeRefusal());
        return false;
    }
    return true;
}

bool RecordCommands::close()
{
    if (warnUnfitValues())
        return false;
    // Typing held since a lost connection, with no connection since to give
    // it back to: the user decides, having seen it.
    if (!m_dm.heldRecord.isEmpty() && !photos().hasPendingRecord() &&
        !m_dm.prompter().askYesNo(MessageKind::Warning,
                                  HeldRecord::notStored(m_dm.heldRecord.text()) +
                                      QStringLiteral("\r\n\r\n") + closeWithoutStoring()))
        return false;
    try {
        postPending(photos());
        postPending(m_dm.IBTableSatueisha);
        postPending(m_dm.IBTableTheme);
        // Committed here, where a failure can still be shown and the window
        // kept open, rather than silently as the program ends.
        if (m_dm.IBTranPhotoDiary.inTransaction())
            m_dm.IBTranPhotoDiary.commit();
    } catch (const AbortOperation&) {
        return false;
    } catch (const DatabaseError& e) {
        if (connectionGone(e)) {
            // Nothing more can be stored; the user may still end the program.
            return m_dm.prompter().askYesNo(MessageKind::Warning,
                                            connectionLost() + QStringLiteral("\r\n") +
                                                closeWithoutStoring() + QStringLiteral("\r\n\r\n") +
                                                e.message());
        }
        tellDatabaseFailure(postFailure(), e);
        return false;
    } catch (const std::exception& e) {
        tellFailure(postFailure(), messageOf(e));
        return false;
    }
    return true;
}
