// 応募管理 over a catalogue's entries: groups, states, counts, filters, the
// way to the card, following posts, and the labels printed from it.
#include "ContestFixture.h"

#include "contests/EntryLabels.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBReturnEdit.h"
#include "report/ReportPreviewDialog.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each field holds the id that insert returns. The first four rows each give the board a different
// state, and the last has no contest, so it is a photo but not an entry.
class ContestBoardTest : public ContestFixture
{
protected:
    int dueSoon = insert({QStringLiteral("朝霧"), QStringLiteral("風景写真展"), 3});
    int open_ = insert(
        {QStringLiteral("夕凪"), QStringLiteral("風景写真展"), 30, -1, QStringLiteral("SATO")});
    int missed = insert({QStringLiteral("初雪"), QStringLiteral("フォト大賞"), -1});
    int entered = insert(
        {QStringLiteral("紅葉"), QStringLiteral("フォト大賞"), 2, 1, QStringLiteral("SATO")});
    int notAnEntry = insert({QStringLiteral("散歩道"), QString()});

    // Each group's text with its entries' titles and states, in the order shown.
    QStringList shownTree(QTreeWidget& tree)
    {
        // Lists each group's text, then that group's children indented by two spaces as title and
        // state, so a whole tree compares as one list.
        QStringList out;
        for (int g = 0; g < tree.topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree.topLevelItem(g);
            out << group->text(ContestBoard::ColumnEntry);
            for (int c = 0; c < group->childCount(); ++c)
                out << QStringLiteral("  %1 %2").arg(
                    group->child(c)->text(ContestBoard::ColumnEntry),
                    group->child(c)->text(ContestBoard::ColumnState));
        }
        return out;
    }
    // Finds an item by the id kept under Qt::UserRole in the entry column, and returns nullptr
    // when no item has that id.
    QTreeWidgetItem* itemOf(QTreeWidget& tree, int id)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->data(ContestBoard::ColumnEntry, Qt::UserRole).toInt() == id)
                return *it;
        return nullptr;
    }
};

TEST_F(ContestBoardTest, GroupsEntriesByContestWithStatesCountsAndFilters)
{
    open();
    ContestBoard& board = openBoard();
    // The contest that closed first comes first; each group by closing date.
    EXPECT_EQ(shownTree(*board.Tree),
              (QStringList{QStringLiteral("フォト大賞（2件）"), QStringLiteral("  初雪 締切切れ"),
                           QStringLiteral("  紅葉 応募済"), QStringLiteral("風景写真展（2件）"),
                           QStringLiteral("  朝霧 締切間近"), QStringLiteral("  夕凪 締切前")}));
    // The photo with no contest is not counted, which leaves four entries.
    EXPECT_TRUE(board.LabelCounts->text().contains(QStringLiteral("応募 4件")));
    EXPECT_TRUE(board.LabelCounts->text().contains(QStringLiteral("山田 4件")));

    click(board.RadioMine);
    // Entries by SATO are filtered out, and each group's count drops to the rows still shown.
    EXPECT_EQ(
        shownTree(*board.Tree),
        (QStringList{QStringLiteral("フォト大賞（1件）"), QStringLiteral("  初雪 締切切れ"),
                     QStringLiteral("風景写真展（1件）"), QStringLiteral("  朝霧 締切間近")}));
    // Adding the before-closing filter removes the missed entry, and with it the whole フォト大賞
    // group.
    click(board.CheckBeforeClosing);
    EXPECT_EQ(shownTree(*board.Tree), (QStringList{QStringLiteral("風景写真展（1件）"),
                                                   QStringLiteral("  朝霧 締切間近")}));
    // Switching back to all entries while the before-closing filter stays on brings SATO's open
    // entry back, but not the closed ones.
    click(board.RadioAll);
    EXPECT_EQ(shownTree(*board.Tree),
              (QStringList{QStringLiteral("風景写真展（2件）"), QStringLiteral("  朝霧 締切間近"),
                           QStringLiteral("  夕凪 締切前")}));

    // A longer notice period makes the later closing date due as well.
    {
        // The notice period is read from the settings, so writing it and reloading is enough for
        // the board to change.
        auto s = session->dm->settings().open();
        s->writeInteger(SettingsKeys::contestNoticeDays(), 30);
        s->close();
    }
    board.reload();
    // The row inserted with 30 now falls within the notice period, so its state becomes 締切間近.
    EXPECT_EQ(shownTree(*board.Tree).last(), QStringLiteral("  夕凪 締切間近"));
}

TEST_F(ContestBoardTest, ADoubleClickShowsTheRecordOnTheCardAndAPostOnTheCardIsFollowed)
{
    open();
    // The test starts on the list tab, so the switch to the card can be seen.
    window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
    ContestBoard& board = openBoard();
    QTreeWidgetItem* item = itemOf(*board.Tree, missed);
    ASSERT_TRUE(item);
    board.Tree->scrollToItem(item);
    const QPoint at = board.Tree->visualItemRect(item).center();
    // A double click: the first press, then the second as Qt delivers it.
    QTest::mouseClick(board.Tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(board.Tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(currentId(), missed);
    EXPECT_EQ(window->cxPageControl->currentWidget(), window->cxTabSheetCard);

    // The photo not entered yet becomes an entry on the card.
    ASSERT_TRUE(session->photos().locate(QStringLiteral("TOUROKUID"), notAnEntry));
    // Ticking the checkbox and naming a contest turns the plain photo into an entry.
    click(window->cxDBCheckBoxOubosakuhin);
    retypeText(window->DBEdit5, QStringLiteral("新人賞"));
    click(window->SpBtnPost);
    ASSERT_EQ(session->photos().state(), DataSet::State::Browse);
    // Pending events are run so that the board's reaction to the post takes effect before it is
    // checked.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(itemOf(*board.Tree, notAnEntry));
    // The newly named contest appears as the last group, with one entry.
    EXPECT_EQ(board.Tree->topLevelItem(board.Tree->topLevelItemCount() - 1)->text(0),
              QStringLiteral("新人賞（1件）"));
}

// Runs an external program, waits up to 30 seconds, expects exit code 0, and returns its standard
// output decoded as UTF-8.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Ten entries: two A4 pages of two by four labels, each title on its label.
TEST_F(ContestBoardTest, LabelsOfTheEntriesShownPrintTwoByFourOnA4)
{
    QStringList titles;
    // These six entries and the fixture's four give ten. The photo with no contest is not on the
    // board.
    for (int i = 0; i < 6; ++i) {
        titles << QStringLiteral("作品%1号").arg(i + 1);
        insert({titles.last(), QStringLiteral("県写真展"), 10 + i, -1, QStringLiteral("SYSDBA"),
                ScenePictures::jpeg(
                    ScenePictures::scene(ScenePictures::Kind::Portrait, i, 320, 240))});
    }
    titles << QStringLiteral("朝霧") << QStringLiteral("夕凪") << QStringLiteral("初雪")
           << QStringLiteral("紅葉");
    open();
    ContestBoard& board = openBoard();
    ASSERT_EQ(board.shown().size(), 10u);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    const QString offered =
        QDir::toNativeSeparators(session->dm->DocumentsFolder + u'/' + EntryLabels::fileName());
    int pages = 0;
    // The script answers, in order: the template file, the preview (counting pages and exporting a
    // PDF before accepting), and the PDF's save path.
    prompter.answerFile(offered)
        .answerModal(QDialog::Accepted,
                     [&](QDialog& dialog) {
                         auto& preview = dynamic_cast<ReportPreviewDialog&>(dialog);
                         pages = preview.pageCount();
                         preview.exportPdf();
                     })
        .answerFile(pdf);
    click(board.BtnLabels);
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    ASSERT_GE(prompter.calls().size(), 2u);
    // The template choice offered the labels, written to the documents folder.
    EXPECT_EQ(prompter.calls()[1].file.fileName, offered);
    EXPECT_TRUE(QFileInfo::exists(session->dm->DocumentsFolder + u'/' + EntryLabels::fileName()));
    EXPECT_EQ(pages, 2);

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    // pdftotext ends each page with a form feed, so two pages give two of them.
    EXPECT_EQ(text.count(u'\f'), 2);
    // Each label carries 応募票 once, so ten labels give ten, and each title must appear exactly
    // once.
    EXPECT_EQ(text.count(QStringLiteral("応募票")), 10);
    for (const QString& title : titles)
        EXPECT_EQ(text.count(title), 1) << title.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("応募先：県写真展")));
    EXPECT_TRUE(text.contains(QStringLiteral("撮影地：鎌倉")));
}

} // namespace
