/*
 * Shows the catalogue's bin of deleted photo records in a tree and runs the restore, remove and
 * empty-old commands on it. reload reads the list and the keep days in one read-only transaction,
 * caches a thumbnail per bin row, and fills the tree. Each item carries its index into m_entries,
 * which current uses to map the selection back. Commands go through runCommand, which reports
 * failures and reloads. m_commandNote keeps the last command's message across reloads caused by
 * others' changes. updateInterface sets the controls from the choice, the user and whether the
 * catalogue keeps a bin.
 */
#include "recyclebin/TFormGomibako.h"

#include "catalogue/CataloguePrune.h"
#include "catalogue/KeepDays.h"
#include "catalogue/LiveChanges.h"
#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/ServerOwnership.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/DatabaseError.h"
#include "data/IntegerRow.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "prompt/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace {

const QString kDateTime = QStringLiteral("yyyy/MM/dd HH:mm");

QIcon thumbnailOf(const QByteArray& jpeg)
{
    // An empty picture and one the decoder rejects both give a null icon, so the row shows without
    // a thumbnail.
    if (jpeg.isEmpty())
        return {};
    try {
        return QIcon(
            QPixmap::fromImage(JpegDecoder::decodeForDisplay(jpeg, TFormGomibako::kThumbnail)));
    } catch (const EImageError&) {
        return {}; // a picture that is no readable JPEG has no thumbnail
    }
}

} // namespace

TFormGomibako::TFormGomibako(TDTMPhotoDiary& dataModule, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dataModule)
{
    setObjectName(QStringLiteral("FormGomibako"));
    setWindowTitle(QStringLiteral("ルクスノート　ごみ箱"));
    buildLayout();
    connectHandlers();
    // Runs after the layout exists, so the buttons start disabled while nothing is chosen.
    updateInterface();
}

TFormGomibako::~TFormGomibako() = default;

QString TFormGomibako::emptyQuestion(int days, qint64 count)
{
    // With days 30 and count 5, %1 becomes 30 and %2 becomes 5.
    return QStringLiteral("%1日より前に削除された %2 件のレコードを、ごみ箱から完全に削除しますか？"
                          "\r\n削除したレコードは元に戻せません。")
        .arg(days)
        .arg(count);
}

QString TFormGomibako::restoredNote(int oldId, int newId)
{
    // The server may hand back another number when the old one is taken. For example, 12 restored
    // as 57 gives the second message.
    if (oldId == newId)
        return QStringLiteral("レコードを元に戻しました（登録番号 %1）。").arg(newId);
    return QStringLiteral("登録番号 %1 はほかのレコードが使っているため、登録番号 %2 "
                          "として元に戻しました。")
        .arg(oldId)
        .arg(newId);
}

void TFormGomibako::buildLayout()
{
    TreeBin = new QTreeWidget(this);
    TreeBin->setColumnCount(ColumnCount);
    TreeBin->setHeaderLabels({QStringLiteral("削除日時"), QStringLiteral("削除した人"),
                              QStringLiteral("タイトル"), QStringLiteral("撮影日"),
                              QStringLiteral("登録者")});
    TreeBin->setRootIsDecorated(false);
    TreeBin->setIconSize(kThumbnail);
    TreeBin->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeBin->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    BtnRestore = new QPushButton(QStringLiteral("元に戻す"), this);
    BtnRemove = new QPushButton(QStringLiteral("完全に削除"), this);
    SpinOlderDays = new QSpinBox(this);
    // The upper bound is the same maximum that the keep days allow.
    SpinOlderDays->setRange(0, KeepDays::kMaximum);
    SpinOlderDays->setSuffix(QStringLiteral(" 日より前"));
    BtnEmptyOld = new QPushButton(QStringLiteral("古いものを空にする"), this);
    BtnEmptyOld->setToolTip(QStringLiteral("SYSDBA だけが使えます"));
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    LabelNote = new QLabel(this);
    LabelNote->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnRestore);
    buttons->addWidget(BtnRemove);
    buttons->addSpacing(24);
    LabelOlderDays = new QLabel(QStringLiteral("削除から"), this);
    buttons->addWidget(LabelOlderDays);
    buttons->addWidget(SpinOlderDays);
    buttons->addWidget(BtnEmptyOld);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(TreeBin, 1);
    column->addWidget(LabelNote);
    column->addLayout(buttons);
    resize(760, 480);
}

void TFormGomibako::connectHandlers()
{
    connect(TreeBin, &QTreeWidget::currentItemChanged, this, &TFormGomibako::updateInterface);
    connect(BtnRestore, &QPushButton::clicked, this, &TFormGomibako::BtnRestoreClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TFormGomibako::BtnRemoveClick);
    connect(BtnEmptyOld, &QPushButton::clicked, this, &TFormGomibako::BtnEmptyOldClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Others' deletes and restores come in while the window is open.
    connect(&m_dm.liveChanges, &LiveChanges::photosAddedOrDeleted, this, [this] {
        if (isVisible())
            reload();
    });
}

void TFormGomibako::showEvent(QShowEvent* event)
{
    // Cleared so that a reopened window shows no message left from an earlier command.
    m_commandNote.clear();
    reload();
    QWidget::showEvent(event);
}

bool TFormGomibako::keepsBin() const
{
    // Needs both a connection and a catalogue version of at least kPhotoBin. Otherwise reload
    // shows notKept and emptying is disabled.
    return m_dm.IBDbPhotoDiary.isConnected() &&
           m_dm.catalogueVersion() >= CatalogueVersion::kPhotoBin;
}

void TFormGomibako::reload()
{
    // The chosen bin id is saved before clear, because clearing the tree and the entries
    // invalidates current. 0 stands for none chosen.
    const PhotoBin::Entry* was = current();
    const int chosen = was ? was->binId : 0;
    TreeBin->clear();
    m_entries.clear();
    if (!keepsBin()) {
        LabelNote->setText(notKept());
        updateInterface();
        return;
    }
    // A bin row never changes, so a thumbnail made once is kept: a reload
    // for others' changes reads and decodes only the pictures new to it.
    std::map<int, QIcon> thumbnails;
    try {
        Transaction tr(m_dm.IBDbPhotoDiary);
        // nowait makes a lock conflict fail at once as a DatabaseError instead of waiting.
        tr.setParams({QStringLiteral("read"), QStringLiteral("read_committed"),
                      QStringLiteral("rec_version"), QStringLiteral("nowait")});
        m_entries = PhotoBin::list(m_dm.IBDbPhotoDiary, tr);
        for (const PhotoBin::Entry& entry : m_entries) {
            const auto kept = m_thumbnails.find(entry.binId);
            thumbnails[entry.binId] =
                kept != m_thumbnails.end() ? kept->second : thumbnailOf(entry.picture.read());
        }
        const KeepDays::Days days = KeepDays::read(m_dm.IBDbPhotoDiary, tr);
        SpinOlderDays->setValue(days.bin);
        tr.commit();
    } catch (const DatabaseError& e) {
        // The tree is already cleared, so after an error the window shows an empty list with the
        // buttons disabled.
        m_entries.clear();
        m_dm.prompter().error(QStringLiteral("ごみ箱を読み込めませんでした。\r\n") + e.message());
        updateInterface();
        return;
    }
    m_thumbnails = std::move(thumbnails);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const PhotoBin::Entry& entry = m_entries[i];
        auto* item = new QTreeWidgetItem(TreeBin);
        item->setText(ColumnDeletedAt, entry.deletedAt.toString(kDateTime));
        item->setText(ColumnDeletedBy, entry.deletedBy);
        item->setText(ColumnTitle, entry.title);
        item->setText(ColumnShot, entry.shot.toString(kDateTime));
        item->setText(ColumnRegistrant, entry.registrant);
        item->setIcon(ColumnTitle, m_thumbnails[entry.binId]);
        // The row's index into m_entries; it stays valid only until the next reload rebuilds both.
        item->setData(ColumnDeletedAt, Qt::UserRole, int(i));
    }
    // What the last command did stays told while others' changes come in.
    if (!m_commandNote.isEmpty())
        LabelNote->setText(m_commandNote);
    else
        LabelNote->setText(m_entries.empty() ? QStringLiteral("ごみ箱は空です。") : QString());
    // The entry chosen before stays chosen while it is in the bin.
    QTreeWidgetItem* next = TreeBin->topLevelItem(0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (chosen != 0 && m_entries[i].binId == chosen)
            next = TreeBin->topLevelItem(int(i));
    if (next)
        TreeBin->setCurrentItem(next);
    updateInterface();
}

const PhotoBin::Entry* TFormGomibako::current() const
{
    const QTreeWidgetItem* item = TreeBin->currentItem();
    if (!item)
        return nullptr;
    const int index = item->data(ColumnDeletedAt, Qt::UserRole).toInt();
    // An index outside m_entries gives null, as no selection does.
    return index >= 0 && std::size_t(index) < m_entries.size() ? &m_entries[std::size_t(index)]
                                                               : nullptr;
}

void TFormGomibako::updateInterface()
{
    const bool chosen = current() != nullptr;
    BtnRestore->setEnabled(chosen);
    BtnRemove->setEnabled(chosen);
    const bool administrator = m_dm.CurrentUserName == PhotoDiaryRules::administrator();
    // Emptying is offered only to the administrator, and enabled only where the catalogue keeps a
    // bin.
    BtnEmptyOld->setVisible(administrator);
    SpinOlderDays->setVisible(administrator);
    LabelOlderDays->setVisible(administrator);
    BtnEmptyOld->setEnabled(keepsBin());
}

bool TFormGomibako::runCommand(const QString& failure,
                               const std::function<void(Transaction&)>& command)
{
    // Cleared before the command, so a failure leaves no earlier success message for the reload to
    // show.
    m_commandNote.clear();
    try {
        Transaction tr(m_dm.IBDbPhotoDiary);
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                      QStringLiteral("nowait")});
        command(tr);
        tr.commit();
    } catch (const DatabaseError& e) {
        // A server refusal is reported first, then a row already gone from the bin, and only
        // otherwise the generic failure with the server's text.
        if (const QString refusal = ServerOwnership::warningFor(ServerOwnership::refusalOf(e));
            !refusal.isEmpty())
            m_dm.prompter().warning(refusal);
        else if (PhotoBin::isGone(e))
            m_dm.prompter().warning(gone());
        else
            m_dm.prompter().error(failure + QStringLiteral("\r\n") + e.message());
        // Read again after any failure, so the list reflects what the server now holds.
        reload();
        return false;
    }
    return true;
}

void TFormGomibako::BtnRestoreClick()
{
    const PhotoBin::Entry* entry = current();
    if (!entry)
        return;
    // Told before anything is sent; the server holds the same rule.
    if (!m_dm.rules().mayChange(entry->registrant)) {
        m_dm.prompter().warning(ServerOwnership::warningFor(ServerOwnership::Refusal::Restore));
        return;
    }
    // Copied out because the reload that follows a failure clears m_entries and leaves entry
    // dangling.
    const int binId = entry->binId;
    const int oldId = entry->recordId;
    int newId = 0;
    if (!runCommand(QStringLiteral("レコードを元に戻せませんでした。"), [&](Transaction& tr) {
            newId = PhotoBin::restore(m_dm.IBDbPhotoDiary, tr, binId);
        }))
        return;
    // The note is set before reload so the reload shows it. The signal comes after, once the list
    // is current.
    m_commandNote = restoredNote(oldId, newId);
    reload();
    emit restored(newId);
}

void TFormGomibako::BtnRemoveClick()
{
    const PhotoBin::Entry* entry = current();
    if (!entry)
        return;
    if (!m_dm.rules().mayChange(entry->registrant)) {
        m_dm.prompter().warning(ServerOwnership::warningFor(ServerOwnership::Refusal::Delete));
        return;
    }
    if (!m_dm.prompter().askYesNo(MessageKind::Confirmation, removeQuestion()))
        return;
    const int binId = entry->binId;
    // Only success reloads here; a failure has already reloaded inside runCommand.
    if (runCommand(QStringLiteral("レコードを削除できませんでした。"),
                   [&](Transaction& tr) { PhotoBin::remove(m_dm.IBDbPhotoDiary, tr, binId); }))
        reload();
}

void TFormGomibako::BtnEmptyOldClick()
{
    // Checked again here, not only through the hidden button.
    if (m_dm.CurrentUserName != PhotoDiaryRules::administrator()) {
        m_dm.prompter().warning(sysdbaOnly());
        return;
    }
    // Takes a value still being typed in the spin box, so the number the user sees is the one
    // used.
    SpinOlderDays->interpretText();
    const int days = SpinOlderDays->value();
    qint64 count = 0;
    // The count is read in a transaction of its own before the user is asked. A count of 0 ends
    // the command with a note.
    if (!runCommand(QStringLiteral("ごみ箱を読み込めませんでした。"), [&](Transaction& tr) {
            count = CataloguePrune::binCount(m_dm.IBDbPhotoDiary, tr, days);
        }))
        return;
    if (count == 0) {
        m_dm.prompter().information(
            QStringLiteral("%1日より前に削除されたレコードはありません。").arg(days));
        return;
    }
    if (!m_dm.prompter().askYesNo(MessageKind::Confirmation, emptyQuestion(days, count)))
        return;
    try {
        // pruneBin is handed only the database and no transaction of this window, so its failure
        // is caught here rather than in runCommand.
        CataloguePrune::pruneBin(m_dm.IBDbPhotoDiary, days);
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(QStringLiteral("ごみ箱を空にできませんでした。\r\n") + e.message());
    }
    // Reloads whether the prune succeeded or failed.
    reload();
}
