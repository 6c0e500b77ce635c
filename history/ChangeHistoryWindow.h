#pragma once

#include "catalogue/ChangeLog.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class TDTMPhotoDiary;

// 変更履歴: the changes of the record on the card, newest first (when, who,
// which field, old → new), read from the catalogue's change log. It follows
// the card's record and others' changes. A field's old value can be put
// back into the record as an ordinary edit: the record rules decide whether
// the user may change it, and posting it meets the same conflict check as
// typing it would.
class ChangeHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ChangeHistoryWindow(TDTMPhotoDiary& dataModule, QWidget* parent = nullptr);

    QTreeWidget* Tree = nullptr;
    QLabel* LabelRecord = nullptr;
    QPushButton* BtnRestore = nullptr;
    QPushButton* BtnClose = nullptr;

    enum Column
    {
        ColumnWhen,
        ColumnWho,
        ColumnField,
        ColumnOld,
        ColumnNew,
        ColumnCount
    };

    // Reads the current record's history again.
    void reload();
    // What the log's text of a value of `field` is as a value of the field
    // (a timestamp, a date, a number or text); null for NULL.
    static QVariant valueOf(const QString& logged, bool isNull, const QString& field);
    // How a change's kind and a field's change read in the window.
    static QString kindText(QChar kind);
    static QString sizeText(const ChangeLog::FieldChange& change, bool old);

signals:
    void valuePutBack();

private:
    void restoreSelected();
    void updateButtons();

    TDTMPhotoDiary& m_dm;
    int m_record = -1;
    std::vector<ChangeLog::Entry> m_entries;
};
