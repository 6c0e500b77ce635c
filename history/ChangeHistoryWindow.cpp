/*
 * Shows the change log of the photo data set's current record as a flat list, one row per changed
 * field, or one row for an entry with no fields. reload rebuilds it while the window is visible,
 * whenever the data set scrolls, posts, or live changes catch up. Each row keeps in user-role data
 * the index of its entry in m_entries and of its field within that entry, so updateButtons and
 * restoreSelected find the FieldChange behind the current row. Restoring converts the old value
 * with valueOf and puts it into the record by an ordinary edit; nothing is posted here.
 */
#include "history/ChangeHistoryWindow.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "data/Field.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both roles sit on the ColumnWhen cell of each row.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;

} // namespace

ChangeHistoryWindow::ChangeHistoryWindow(TDTMPhotoDiary& dataModule, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dataModule)
{
    setWindowTitle(QStringLiteral("変更履歴"));
    resize(720, 420);
    auto* layout = new QVBoxLayout(this);
    LabelRecord = new QLabel(this);
    layout->addWidget(LabelRecord);
    Tree = new QTreeWidget(this);
    Tree->setColumnCount(ColumnCount);
    Tree->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("ユーザー"),
                           QStringLiteral("項目"), QStringLiteral("変更前"),
                           QStringLiteral("変更後")});
    Tree->setRootIsDecorated(false);
    Tree->setAllColumnsShowFocus(true);
    Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(Tree, 1);
    auto* buttons = new QHBoxLayout;
    BtnRestore = new QPushButton(QStringLiteral("変更前の値に戻す"), this);
    BtnRestore->setToolTip(
        QStringLiteral("選んだ項目の変更前の値をカードに入れます（[登録]で保存）"));
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    buttons->addWidget(BtnRestore);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);

    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnRestore, &QPushButton::clicked, this, &ChangeHistoryWindow::restoreSelected);
    connect(Tree, &QTreeWidget::currentItemChanged, this, &ChangeHistoryWindow::updateButtons);
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    // Each of these reloads only while the window is shown, so a hidden window makes no reads.
    connect(&photos, &DataSet::scrolled, this, [this] {
        if (isVisible())
            reload();
    });
    connect(&photos, &DataSet::afterPost, this, [this] {
        if (isVisible())
            reload();
    });
    connect(&m_dm.liveChanges, &LiveChanges::caughtUp, this, [this] {
        if (isVisible())
            reload();
    });
    updateButtons();
}

QString ChangeHistoryWindow::kindText(QChar kind)
{
    // Only 'I' and 'D' have labels of their own; any other kind reads as a change.
    if (kind == u'I')
        return QStringLiteral("（登録）");
    if (kind == u'D')
        return QStringLiteral("（削除）");
    return QStringLiteral("（変更）");
}

QString ChangeHistoryWindow::sizeText(const ChangeLog::FieldChange& change, bool old)
{
    const bool isNull = old ? change.oldIsNull : change.newIsNull;
    if (isNull)
        return QStringLiteral("（なし）");
    const QString bytes = old ? change.oldValue : change.newValue;
    return QStringLiteral("（%1 バイト）")
        .arg(QLocale(QLocale::Japanese).toString(bytes.toLongLong()));
}

QVariant ChangeHistoryWindow::valueOf(const QString& logged, bool isNull, const QString& field)
{
    if (isNull)
        return {};
    // "2024-05-01 10:00:00.0000": the first 19 characters are parsed, then mid(20,3) gives "000",
    // adding 0 ms; "…10:00:00.5" gives "5", padded to "500", adding 500 ms.
    if (field == QLatin1String("SATUEIBI")) {
        // The server's text of a timestamp: "2024-05-01 10:00:00.0000".
        QDateTime at =
            QDateTime::fromString(logged.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (logged.size() > 20)
            at = at.addMSecs(logged.mid(20, 3).leftJustified(3, u'0').toInt());
        return at;
    }
    if (field == QLatin1String("HOZONBI") || field == QLatin1String("SIMEKIRIBI") ||
        field == QLatin1String("OUBOBI"))
        return QDate::fromString(logged, QStringLiteral("yyyy-MM-dd"));
    // Text that is not a number becomes 0.
    if (field == QLatin1String("OKINIIRI") || field == QLatin1String("JUUYOU") ||
        field == QLatin1String("OUBOSAKUHINKA"))
        return logged.toInt();
    return logged;
}

void ChangeHistoryWindow::reload()
{
    // State is cleared first, so an early return leaves no rows and m_record -1, which
    // restoreSelected refuses.
    Tree->clear();
    m_entries.clear();
    m_record = -1;
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    // An inserting record has no history yet, so it is treated like no record.
    if (!m_dm.keepsChangeLog() || !photos.isActive() || photos.isEmpty() ||
        photos.state() == DataSet::State::Insert) {
        LabelRecord->setText(m_dm.keepsChangeLog()
                                 ? QStringLiteral("レコードがありません。")
                                 : QStringLiteral("このカタログは変更履歴を記録していません。"));
        updateButtons();
        return;
    }
    // The record's TOUROKUID, read as its oldValue, keys the history query and the label.
    m_record = photos.fieldByName(QStringLiteral("TOUROKUID"))->oldValue().toInt();
    LabelRecord->setText(QStringLiteral("登録番号 %1 の変更履歴（新しい順）").arg(m_record));
    // The query runs inside the data module's transaction, started here when needed.
    m_dm.IBTranPhotoDiary.ensureStarted();
    m_entries = ChangeLog::history(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary,
                                   QStringLiteral("PHOTODIARY"), m_record);
    const QLocale locale(QLocale::Japanese);
    for (size_t e = 0; e < m_entries.size(); ++e) {
        const ChangeLog::Entry& entry = m_entries[e];
        const QString when = entry.changedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        // Each row stores the indices e and f, which is how later clicks map back to m_entries.
        auto addRow = [&](const QString& field, const QString& oldText, const QString& newText,
                          int fieldIndex) {
            auto* item = new QTreeWidgetItem(Tree);
            item->setText(ColumnWhen, when);
            item->setText(ColumnWho, entry.userName);
            item->setText(ColumnField, field);
            item->setText(ColumnOld, oldText);
            item->setText(ColumnNew, newText);
            item->setData(ColumnWhen, kEntryRole, int(e));
            item->setData(ColumnWhen, kFieldRole, fieldIndex);
        };
        if (entry.fields.empty()) {
            // Field index -1 marks this row as not restorable.
            addRow(kindText(entry.kind), {}, {}, -1);
            continue;
        }
        for (size_t f = 0; f < entry.fields.size(); ++f) {
            const ChangeLog::FieldChange& change = entry.fields[f];
            const Field* field = photos.findField(change.field);
            // Falls back to the log's own field name when the data set has no such field.
            const QString label = field ? field->displayLabel() : change.field;
            if (ChangeLog::isSizeOnly(change.field)) {
                addRow(label, sizeText(change, true), sizeText(change, false), int(f));
                continue;
            }
            addRow(label, change.oldIsNull ? QStringLiteral("（なし）") : change.oldValue,
                   change.newIsNull ? QStringLiteral("（なし）") : change.newValue, int(f));
        }
    }
    // Selecting the first row also drives updateButtons through currentItemChanged.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    updateButtons();
}

void ChangeHistoryWindow::updateButtons()
{
    const QTreeWidgetItem* item = Tree->currentItem();
    bool restorable = false;
    if (item) {
        const int e = item->data(ColumnWhen, kEntryRole).toInt();
        const int f = item->data(ColumnWhen, kFieldRole).toInt();
        // Only a field row (f ≥ 0) of a loaded entry can be restored, and never a size-only field
        // or REGISTRANT.
        restorable = f >= 0 && size_t(e) < m_entries.size() &&
                     !ChangeLog::isSizeOnly(m_entries[size_t(e)].fields[size_t(f)].field) &&
                     m_entries[size_t(e)].fields[size_t(f)].field != QLatin1String("REGISTRANT");
    }
    BtnRestore->setEnabled(restorable);
}

void ChangeHistoryWindow::restoreSelected()
{
    const QTreeWidgetItem* item = Tree->currentItem();
    // m_record is -1 when reload found no record to show.
    if (!item || m_record < 0)
        return;
    const int e = item->data(ColumnWhen, kEntryRole).toInt();
    const int f = item->data(ColumnWhen, kFieldRole).toInt();
    if (f < 0 || size_t(e) >= m_entries.size())
        return;
    const ChangeLog::FieldChange change = m_entries[size_t(e)].fields[size_t(f)];
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    Field* field = photos.findField(change.field);
    // A logged field the data set lacks cannot be put back.
    if (!field)
        return;
    try {
        // As typing it would: the edit asks the record rules first, and the
        // post later checks that nobody changed the record meanwhile.
        photos.edit();
    } catch (const AbortOperation&) {
        return; // the rule has told the user
    }
    // A null old value becomes an empty QVariant, clearing the field.
    field->setValue(valueOf(change.oldValue, change.oldIsNull, change.field));
    // The record is left in edit state for the user to post.
    emit valuePutBack();
}
