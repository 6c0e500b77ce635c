#pragma once

#include <QString>
#include <exception>
#include <functional>

class DataSet;
class Field;
class RecordCommandsView;
class TDTMPhotoDiary;

// The main window's record commands (append, post, cancel, delete, refresh)
// and what closing the window does. They are the only places that commit or
// roll back the shared transaction explicitly.
//
// Post, cancel and delete commit retaining. A failure found before anything
// reaches the database (a required field left empty, the ownership rule's
// refusal) is told by its own warning and undoes nothing; any other failure
// rolls back retaining, shows the database's message and reads the photos
// again, so the window shows what the catalogue holds.
class RecordCommands
{
public:
    explicit RecordCommands(TDTMPhotoDiary& dataModule, RecordCommandsView* view = nullptr);

    void setView(RecordCommandsView* view) { m_view = view; }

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

    // FormCloseQuery: false keeps the window open (shooting date empty).
    bool closeQuery();
    // FormClose: posts the pending changes of the photos, the photographers
    // and the themes. The transaction's default action commits them when the
    // data module goes.
    void close();

    static QString deleteQuestion() { return QStringLiteral("レコードを削除しますか？"); }
    static QString closeRefusal();
    // "撮影日が入力されていません。" for SATUEIBI: the field's label and the rest.
    static QString missingValue(const Field& field);

private:
    DataSet& photos() const;
    bool warnMissingRequired();
    void commitRetainingAround(const std::function<void()>& operation);
    void failed(const std::exception& error);
    void reread();
    void reopenLists();

    TDTMPhotoDiary& m_dm;
    RecordCommandsView* m_view;
};
