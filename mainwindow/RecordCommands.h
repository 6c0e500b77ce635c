#pragma once

#include "mainwindow/TransactionRenewal.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>

class DataSet;
class DatabaseError;
class QDateTime;
class RecordCommandsView;
class TDTMPhotoDiary;

// The main window's record commands (append, post, cancel, delete, refresh)
// and what closing the window does. They are the only places that commit or
// roll back the shared transaction explicitly.
//
// Post, cancel and delete commit retaining; so does every post that a move
// makes, through the dataset's write hook. A failure found before anything
// reaches the database (a required field left empty, a text too long, the
// ownership rule's refusal) is told by its own warning and undoes nothing.
// A failure in the database is shown with a Japanese first line above the
// database's message; nothing is rolled back, so work posted earlier stays
// and the record keeps what the user typed, still in its edit or insert
// state. Every command first has the controls write their typed text into
// the record.
class RecordCommands
{
public:
    // Commits every write of the photo dataset as it is made (see commitWrite).
    explicit RecordCommands(TDTMPhotoDiary& dataModule, RecordCommandsView* view = nullptr);
    ~RecordCommands();
    RecordCommands(const RecordCommands&) = delete;
    RecordCommands& operator=(const RecordCommands&) = delete;

    void setView(RecordCommandsView* view)
    {
        m_view = view;
        m_renewal.setView(view);
    }

    // SpBtnAppendClick.
    void append();
    // SpBtnPostClick.
    void post();
    // SpBtnCancelClick.
    void cancel();
    // SpBtnDeleteClick: asks first.
    void remove();
    // SpBtnDBRefreshClick: commits everything, reopens the photos with the
    // select in force and the four lists, and lands on the remembered date.
    void refresh();

    // Writes the controls' typed text and posts and commits a pending change
    // (before the selection changes, a print, an import); false, after the
    // message, when a control refused its text or the record could not be
    // stored and is still pending.
    bool postTypedRecord();

    // After a quiet period: see TransactionRenewal::renewWhenQuiet.
    bool renewWhenQuiet();

    // FormCloseQuery: false keeps the window open (shooting date empty).
    bool closeQuery();
    // FormClose: posts the pending changes of the photos, the photographers
    // and the themes and commits. False, after the message, when that
    // failed: the window stays open and nothing is lost.
    bool close();

    static QString deleteQuestion() { return QStringLiteral("レコードを削除しますか？"); }
    static QString closeRefusal();
    static QString postFailure() { return QStringLiteral("レコードを登録できませんでした。"); }
    // The first line of every failure because the connection went away, and
    // what the user can do about it.
    static QString connectionLost();
    static QString connectionLostAdvice()
    {
        return QStringLiteral("入力した内容は画面に残っています。[再読込]で接続し直してください。");
    }
    // 再読込 did not re-read because the record on screen could not be stored.
    static QString refreshStopped()
    {
        return QStringLiteral("入力した内容は画面に残っています。再読込は行いませんでした。");
    }
    static QString closeWithoutStoring()
    {
        return QStringLiteral("入力中の内容は登録できません。登録せずに終了しますか？");
    }
    // An error box: a Japanese first line, then the database's message.
    void tellFailure(const QString& firstLine, const QString& message) const;

private:
    DataSet& photos() const;
    // Has the controls write their typed text into the record; false when
    // one refused (it has told the user why).
    bool writeTypedText();
    // Writes the controls' typed text into the record, then warns of the
    // first required field left empty or text too long; true when warned.
    bool warnUnfitValues();
    bool commitRetainingAround(const QString& failure, const std::function<void()>& operation,
                               const std::function<void()>& onConflict = {});
    // Asks what to do with a post refused because another user changed or
    // deleted the record meanwhile (PostConflict), and does it.
    void resolvePostConflict();
    // 再読込 after the connection was lost: attach again with the login
    // dialog, re-read, land on the date and give back the typed record.
    void reconnectAfterLoss(const std::optional<QDateTime>& remembered);
    // The photo dataset's write hook: a post or delete, whichever command or
    // move made it, is committed (retaining) before the record counts as
    // stored. A failed commit is undone, so the record stays as typed and can
    // be posted again, and the error reaches whoever wrote.
    void commitWrite();
    // Every write is committed as it is made, so what the transaction holds
    // uncommitted after a failed post or delete is that attempt alone (part
    // of a write, a row locked by the lost-update check): rolled back
    // (retaining), it keeps no row locked from other users, and the record
    // stays as typed to be posted again.
    void undoFailedWrite();
    // The failure box for an error; a lost connection gets its own first lines.
    void tellDatabaseFailure(const QString& firstLine, const DatabaseError& error) const;
    // Shows the warning of an ownership rule that the server refused the
    // write by; false for any other error.
    bool tellServerRefusal(const DatabaseError& error) const;
    // Whether the error came from (or after) losing the connection.
    bool connectionGone(const DatabaseError& error) const;

    TDTMPhotoDiary& m_dm;
    RecordCommandsView* m_view;
    // Counts the commits retaining, and ends the transaction every so often.
    TransactionRenewal m_renewal;
};
