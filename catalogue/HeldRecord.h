#pragma once

#include "catalogue/PendingRecord.h"

#include <QString>

class DataSet;
class Prompter;

// The typing of a photo record that could not be stored because the
// connection was lost, held by the data module from the loss until a
// connection succeeds again, however many tries that takes.
class HeldRecord
{
public:
    // Takes the record's typing when the dataset has one pending; what is
    // held already stays when nothing is pending now.
    void hold(DataSet& photos);
    bool isEmpty() const { return m_record.isEmpty(); }
    // What was typed, one "label：text" a line.
    QString text() const { return m_record.text(); }
    // After a connection succeeded: gives the typing back into the record,
    // or says plainly why it cannot be, and lets it go.
    void giveBack(DataSet& photos, Prompter& prompter);

    static QString restored()
    {
        return QStringLiteral(
            "カタログに接続し直しました。\r\n登録されていなかった入力内容を元に戻し"
            "ました。[登録]で登録してください。");
    }
    static QString gone()
    {
        return QStringLiteral("変更していたレコードは、その間に他のユーザーが削除しました。");
    }
    // The typing belonged to another catalogue than the one now open.
    static QString notStored(const QString& typed);
    static QString keptUntilConnected()
    {
        return QStringLiteral("登録されていない入力内容は保持しています。接続できたときに元に戻し"
                              "ます。");
    }

private:
    PendingRecord m_record;
};
