/*
 * Shows the catalogue's contest entries as a tree: one bold row per contest, with the entries
 * under it and their state, dates, theme, photographer and registrant. reload() reads every entry
 * into m_entries. fill() filters them into m_shown and rebuilds the tree, the id-to-item and
 * id-to-entry maps, and the count line. Thumbnails are requested only for rows in view and arrive
 * through PictureLoader::ready. Posts, deletions and new selections on the photo dataset start a
 * zero-delay timer that calls reload(). The same-work search pairs entries by their fingerprints
 * and needs a catalogue version that keeps them.
 */
#include "contests/ContestBoard.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/SameWork.h"
#include "contests/SameWorkGuard.h"
#include "controls/PictureLoader.h"
#include "data/DatabaseError.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString dateText(const QDate& date)
{
    // An invalid (unset) date shows as an empty cell rather than a text for an invalid date.
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString contestName(const ContestEntry& e)
{
    // Names are trimmed, so "A" and " A " fall into one group, and a blank name goes under the
    // placeholder label.
    const QString name = e.contest.trimmed();
    return name.isEmpty() ? QStringLiteral("（応募先なし）") : name;
}

} // namespace

ContestBoard::ContestBoard(TDTMPhotoDiary& dataModule, Today today, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dataModule), m_today(std::move(today))
{
    setWindowTitle(QStringLiteral("応募管理"));
    m_loader = new PictureLoader(this);
    m_reloadTimer = new QTimer(this);
    // Single-shot, so each start(0) in scheduleReload replaces a pending timeout instead of adding
    // another.
    m_reloadTimer->setSingleShot(true);
    build();
    connectHandlers();
    resize(980, 600);
}

ContestBoard::~ContestBoard() = default;

void ContestBoard::build()
{
    RadioMine = new QRadioButton(QStringLiteral("自分の応募"), this);
    RadioAll = new QRadioButton(QStringLiteral("すべて"), this);
    // The two radio buttons share a parent and are auto-exclusive, so only one toggled handler is
    // needed.
    RadioAll->setChecked(true);
    CheckBeforeClosing = new QCheckBox(QStringLiteral("締切前だけ"), this);
    BtnSameWork = new QPushButton(QStringLiteral("同じ作品を探す"), this);
    BtnLabels = new QPushButton(QStringLiteral("応募票を印刷"), this);
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(RadioMine);
    top->addWidget(RadioAll);
    top->addSpacing(16);
    top->addWidget(CheckBeforeClosing);
    top->addStretch(1);
    top->addWidget(BtnSameWork);
    top->addWidget(BtnLabels);
    top->addWidget(BtnClose);

    Tree = new QTreeWidget(this);
    Tree->setColumnCount(ColumnCount);
    Tree->setHeaderLabels({QStringLiteral("応募先／応募タイトル"), QStringLiteral("状態"),
                           QStringLiteral("締切日"), QStringLiteral("応募日"),
                           QStringLiteral("応募テーマ"), QStringLiteral("撮影者"),
                           QStringLiteral("登録者")});
    Tree->setIconSize(kThumbnail);
    Tree->setUniformRowHeights(true);
    Tree->setRootIsDecorated(true);
    Tree->header()->setSectionResizeMode(ColumnEntry, QHeaderView::Stretch);
    Tree->header()->setStretchLastSection(false);
    LabelCounts = new QLabel(this);
    LabelCounts->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(Tree, 1);
    column->addWidget(LabelCounts);
}

void ContestBoard::connectHandlers()
{
    // Switching to RadioAll unchecks RadioMine, which emits toggled(false), so this handler covers
    // both directions.
    connect(RadioMine, &QRadioButton::toggled, this, &ContestBoard::fill);
    connect(CheckBeforeClosing, &QCheckBox::toggled, this, &ContestBoard::fill);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnLabels, &QPushButton::clicked, this, &ContestBoard::labelsRequested);
    connect(BtnSameWork, &QPushButton::clicked, this, &ContestBoard::BtnSameWorkClick);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only entry rows carry an id in this role, so double clicks on group rows do nothing.
        const QVariant id = item->data(ColumnEntry, Qt::UserRole);
        if (id.isValid())
            emit recordChosen(id.toInt());
    });
    connect(Tree->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ContestBoard::requestVisibleThumbnails);
    connect(Tree, &QTreeWidget::itemExpanded, this, &ContestBoard::requestVisibleThumbnails);
    connect(m_loader, &PictureLoader::ready, this,
            [this](const QVariant& key, const QImage& image) {
                // A late image is dropped if fill() has since cleared m_items or the image is
                // null.
                if (QTreeWidgetItem* item = m_items.value(key.toInt()); item && !image.isNull())
                    item->setIcon(ColumnEntry,
                                  QPixmap::fromImage(image.scaled(kThumbnail, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)));
            });
    // Posts on the card, deletions and new selections: read again once the
    // event loop is back, so a burst of them costs one reading.
    connect(m_reloadTimer, &QTimer::timeout, this, &ContestBoard::reload);
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    connect(&photos, &DataSet::afterPost, this, &ContestBoard::scheduleReload);
    connect(&photos, &DataSet::afterDelete, this, &ContestBoard::scheduleReload);
    connect(&photos, &DataSet::rowsReset, this, &ContestBoard::scheduleReload);
}

void ContestBoard::scheduleReload()
{
    // A hidden board skips the reading, because showEvent reads again when it is shown.
    if (isVisible())
        m_reloadTimer->start(0);
}

void ContestBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

int ContestBoard::noticeDays() const
{
    auto session = m_dm.settings().open();
    return session->readInteger(SettingsKeys::contestNoticeDays());
}

void ContestBoard::reload()
{
    // Stops a pending timeout, so a direct call is not followed by a second, identical reading.
    m_reloadTimer->stop();
    try {
        // m_shown and m_byId point into m_entries, so replacing it leaves them dangling until
        // fill() below rebuilds them.
        m_entries = ContestEntries::read(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary);
    } catch (const DatabaseError& e) {
        // On failure the board shows no entries rather than the ones from the last reading.
        m_entries.clear();
        m_dm.prompter().error(QStringLiteral("応募データを読めませんでした。\r\n") + e.message());
    }
    fill();
}

void ContestBoard::fill()
{
    const QDate today = m_today();
    // Read from the settings on every fill, so a changed notice period takes effect the next time
    // the board is filled.
    const int notice = noticeDays();
    ContestEntries::Filter filter;
    if (RadioMine->isChecked())
        filter.registrant = m_dm.CurrentUserName;
    filter.beforeClosingOnly = CheckBeforeClosing->isChecked();
    m_shown = ContestEntries::filtered(m_entries, filter, today, notice);

    // Signals are blocked while rows are cleared and rebuilt, so expandAll's itemExpanded does not
    // request thumbnails for a half-built tree.
    const QSignalBlocker blocker(Tree);
    Tree->clear();
    // Clearing m_items means thumbnails still in flight for the old rows find no item and are
    // ignored.
    m_items.clear();
    m_byId.clear();
    m_loader->keepOnly({});
    // Groups in the order of their first closing date (the entries come so).
    QMap<QString, int> perPhotographer;
    QHash<QString, QTreeWidgetItem*> groups;
    QList<QTreeWidgetItem*> top;
    for (const ContestEntry* e : m_shown) {
        const QString contest = contestName(*e);
        // The first lookup of a contest inserts a null pointer through this reference, and it is
        // then replaced by the new group row.
        QTreeWidgetItem*& group = groups[contest];
        if (!group) {
            group = new QTreeWidgetItem(QStringList{contest});
            QFont bold = group->font(ColumnEntry);
            bold.setBold(true);
            group->setFont(ColumnEntry, bold);
            group->setFirstColumnSpanned(false);
            top << group;
        }
        // The state depends on today and the notice period, so the same entry can be shown as due
        // soon on one day and missed on a later one.
        const EntryState state = EntryStates::of(e->closing, e->entered, today, notice);
        auto* item = new QTreeWidgetItem(
            group, QStringList{e->title.isEmpty() ? e->photoTitle : e->title,
                               EntryStates::text(state), dateText(e->closing), dateText(e->entered),
                               e->theme, e->photographer, e->registrant});
        item->setData(ColumnEntry, Qt::UserRole, e->id);
        // The state is also stored as a number alongside its text.
        item->setData(ColumnState, Qt::UserRole, int(state));
        if (state == EntryState::DueSoon)
            item->setForeground(ColumnState, QColor(200, 60, 0));
        else if (state == EntryState::Missed)
            item->setForeground(ColumnState, Qt::gray);
        m_items.insert(e->id, item);
        m_byId.insert(e->id, e);
        // QMap keeps the photographers sorted by name in the count line. A blank photographer is
        // counted under a placeholder.
        ++perPhotographer[e->photographer.trimmed().isEmpty() ? QStringLiteral("（撮影者なし）")
                                                              : e->photographer.trimmed()];
    }
    for (QTreeWidgetItem* group : top) {
        // For example, a contest with three shown entries reads "Contest（3件）".
        group->setText(
            ColumnEntry,
            QStringLiteral("%1（%2件）").arg(group->text(ColumnEntry)).arg(group->childCount()));
        // Each group has at least one child, so child(0) exists, and the group row repeats its
        // first entry's closing date.
        group->setText(ColumnClosing, group->child(0)->text(ColumnClosing));
    }
    Tree->addTopLevelItems(top);
    Tree->expandAll();
    QStringList counts;
    for (auto it = perPhotographer.begin(); it != perPhotographer.end(); ++it)
        counts << QStringLiteral("%1 %2件").arg(it.key()).arg(it.value());
    LabelCounts->setText(
        QStringLiteral("応募 %1件（%2）　撮影者別：%3")
            .arg(m_shown.size())
            .arg(RadioMine->isChecked() ? QStringLiteral("自分の応募") : QStringLiteral("すべて"))
            .arg(counts.isEmpty() ? QStringLiteral("なし") : counts.join(QStringLiteral("、"))));
    // With nothing shown, there are no labels to print.
    BtnLabels->setEnabled(!m_shown.empty());
    // Deferred until the event loop runs again, after the blocker has gone, so the view can place
    // the new rows before their rectangles are read.
    QTimer::singleShot(0, this, &ContestBoard::requestVisibleThumbnails);
}

void ContestBoard::requestVisibleThumbnails()
{
    const QRect area = Tree->viewport()->rect();
    // The (1,1) offset picks the row at the top edge of the viewport. The walk then goes down
    // through itemBelow until a row starts past the bottom edge.
    QTreeWidgetItem* item = Tree->itemAt(area.topLeft() + QPoint(1, 1));
    QVariantList keys;
    while (item && Tree->visualItemRect(item).top() < area.bottom()) {
        const QVariant id = item->data(ColumnEntry, Qt::UserRole);
        // Rows that already have an icon are skipped, so scrolling back does not load them again.
        if (id.isValid() && item->icon(ColumnEntry).isNull())
            keys << id;
        item = Tree->itemBelow(item);
    }
    // The loader is given only the rows now in view.
    m_loader->keepOnly(keys);
    for (const QVariant& key : keys)
        if (const ContestEntry* e = m_byId.value(key.toInt()); e && e->picture)
            m_loader->request(key, *e->picture, kThumbnail);
}

QStringList ContestBoard::sameWorkPairs()
{
    QHash<int, const ContestEntry*> byId;
    // The map covers all read entries, not only the filtered ones, so pairs are found whatever the
    // filters are.
    for (const ContestEntry& e : m_entries)
        byId.insert(e.id, &e);
    QStringList lines;
    for (const auto& [a, b] : SameWork::pairs(SameWork::entries(
             m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary, m_dm.catalogueVersion()))) {
        const ContestEntry* first = byId.value(a);
        const ContestEntry* second = byId.value(b);
        // A pair is left out when either id is not among the entries read.
        if (first && second)
            lines << SameWorkGuard::describe(*first) + QStringLiteral("\r\n　＝ ") +
                         SameWorkGuard::describe(*second);
    }
    return lines;
}

void ContestBoard::BtnSameWorkClick()
{
    // Fingerprints exist only from their catalogue version on, so older catalogues get advice
    // instead of a search.
    if (!m_dm.keepsFingerprints()) {
        m_dm.prompter().information(
            QStringLiteral("このカタログでは同じ作品を探せません。luxnote-catalogue --upgrade "
                           "で最新の形式に更新してください。"));
        return;
    }
    QStringList lines;
    try {
        // Reads again first, so m_entries matches the entries that SameWork::entries reads next.
        reload();
        lines = sameWorkPairs();
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(QStringLiteral("同じ作品を探せませんでした。\r\n") + e.message());
        return;
    }
    if (lines.isEmpty())
        m_dm.prompter().information(noSameWork());
    else
        m_dm.prompter().information(sameWorkFound() + QStringLiteral("\r\n\r\n") +
                                    lines.join(QStringLiteral("\r\n\r\n")));
}
