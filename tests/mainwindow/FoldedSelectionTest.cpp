// The selection panel's texts matched by search forms ("ゆらぎを区別しない"),
// typed into the real widgets, and the forms kept as photos change.
#include "catalogue/SettingsKeys.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "mainwindow/RecordSelection.h"
#include "mainwindow/SelectionCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Titles stored before each test, one row per title. They mix hiragana, full-width and half-width
// letters and kana, kanji variants and the SQL wildcards % and _, so the folded and the exact
// searches give different answers for the same typed text.
const char16_t* const kStoredTitles[] = {
    u"えのしま", u"ＡＢＣ",  u"ジ",  u"カ",  u"は",     u"東京",         u"O'Brien",
    u"100%晴れ", u"100晴れ", u"x_y", u"xzy", u"江の島", u"ｳｫﾙﾄ･ﾃﾞｨｽﾞﾆｰ", u"由比ヶ浜",
};

// Counts rows of PHOTODIARY_FOLDED whose FOLDED column is still null. Tests wait for zero before
// they search by other spellings, because rows written by plain SQL get their search form only
// later, in the background.
int unfolded(const TempCatalogue& catalogue)
{
    return CatalogueRows::value(catalogue, QStringLiteral("select count(*) from "
                                                          "PHOTODIARY_FOLDED where FOLDED is null"))
        .toInt();
}

// Fills a temporary catalogue, logs in as SYSDBA through the scripted prompter and shows the real
// main window. Each test then types and clicks in the window's own widgets.
class FoldedSelectionTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    // Order matters here. The rows are inserted before the session opens so that the folding
    // started after the connection covers them. The window must also be exposed before clicks can
    // reach its widgets.
    void SetUp() override
    {
        // minute++ gives each of the fourteen titles its own time, from 10:00 to 10:13.
        int minute = 0;
        for (const char16_t* title : kStoredTitles)
            CatalogueRows::insert(catalogue, QDateTime(QDate(2024, 5, 1), QTime(10, minute++)),
                                  QStringLiteral("SYSDBA"), QString::fromUtf16(title));
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Rows added by plain SQL are folded in the background after the connection.
        ASSERT_TRUE(QTest::qWaitFor([this] { return unfolded(catalogue) == 0; }, 10000));
        // Clicking RadioSitei enables the condition panel. Ticking cxCheckBoxTitle then puts the
        // typed title into the selection.
        click(window->RadioSitei);
        click(window->cxCheckBoxTitle);
    }
    void TearDown() override
    {
        // Fails the test if any queued answer was left unused, and prints the prompter's collected
        // failures.
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    // Clicks the centre of the widget with the left button, as a user would, so the widget's own
    // enabled state and click handling apply.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // The titles the select button shows for a typed title; when none is
    // expected, the box that says so is answered.
    QStringList selectTitle(const QString& typed, bool noneExpected = false)
    {
        retypeText(window->EditTitle, typed);
        // The OK answer is queued before the click, because an empty result raises a message box
        // that must be answered before the click returns.
        if (noneExpected)
            prompter.answerOk();
        click(window->cxButtonSelectData);
        QStringList titles;
        DataSet& ds = session->photos();
        // Walks the found rows from first to eof and reads each title through DBEdit4, so the
        // titles are the ones the window actually shows.
        for (ds.first(); !ds.eof(); ds.next())
            titles << window->DBEdit4->text();
        // The count label must match the rows walked; three rows, for example, give 件数：3.
        EXPECT_EQ(window->LabelDataCount->text(),
                  QStringLiteral("件数：") + QString::number(titles.size()));
        if (noneExpected) {
            // The last prompt must be the nothing-found text, so an empty list caused by something
            // else still fails.
            EXPECT_EQ(prompter.calls().back().text, RecordSelection::nothingFound());
        }
        return titles;
    }
};

// One row of the table below. An empty expected list also means the nothing-found box is expected
// and answered.
struct Typed
{
    const char16_t* typed;
    QStringList folded; // found with the box ticked
    QStringList exact;  // found with it unticked, as before
};

TEST_F(FoldedSelectionTest, TypedTitlesFindTheirOtherSpellingsOnlyWhenTicked)
{
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    // Traced rows: エノシマ and ｴﾉｼﾏ find えのしま only when folding is on. ガ finds nothing either way,
    // since the stored カ lacks the sound mark. With folding, 0%晴 treats % as a character and finds
    // only 100%晴れ; without it, % is a wildcard and 100晴れ matches too.
    const Typed table[] = {
        {u"エノシマ", {s(u"えのしま")}, {}},
        {u"ｴﾉｼﾏ", {s(u"えのしま")}, {}},
        {u"えのしま", {s(u"えのしま")}, {s(u"えのしま")}},
        {u"abc", {s(u"ＡＢＣ")}, {}},
        {u"Abc", {s(u"ＡＢＣ")}, {}},
        {u"シ\u3099", {s(u"ジ")}, {}},
        {u"ｼﾞ", {s(u"ジ")}, {}},
        {u"江ノ島", {s(u"江の島")}, {}},
        {u"ウォルトディズニー", {s(u"ｳｫﾙﾄ･ﾃﾞｨｽﾞﾆｰ")}, {}},
        {u"ガ", {}, {}},
        {u"ば", {}, {}},
        {u"京都", {}, {}},
        {u"o'brien", {s(u"O'Brien")}, {}},
        {u"O'Brien", {s(u"O'Brien")}, {s(u"O'Brien")}},
        // Literal when folded; wildcards as before when not.
        {u"0%晴", {s(u"100%晴れ")}, {s(u"100%晴れ"), s(u"100晴れ")}},
        {u"x_y", {s(u"x_y")}, {s(u"x_y"), s(u"xzy")}},
    };
    ASSERT_TRUE(window->cxCheckBoxYuragi->isEnabled());
    // The folded pass runs first because the box starts ticked, and the first loop relies on that
    // default.
    ASSERT_TRUE(window->cxCheckBoxYuragi->isChecked()); // on by default
    for (const Typed& row : table) {
        SCOPED_TRACE(QString::fromUtf16(row.typed).toStdString());
        EXPECT_EQ(selectTitle(QString::fromUtf16(row.typed), row.folded.isEmpty()), row.folded);
    }
    // Unticking switches to the exact search, so the second pass checks the same typed texts
    // against the exact lists.
    click(window->cxCheckBoxYuragi);
    ASSERT_FALSE(window->cxCheckBoxYuragi->isChecked());
    for (const Typed& row : table) {
        SCOPED_TRACE(QString::fromUtf16(row.typed).toStdString());
        EXPECT_EQ(selectTitle(QString::fromUtf16(row.typed), row.exact.isEmpty()), row.exact);
    }
}

// Spellings SYSDBA counts as one find each other, in the panel and the search
// box, from the next search on; without the list they are different words.
TEST_F(FoldedSelectionTest, SynonymsFindEachOtherFromTheNextSearchOn)
{
    const QString ga = QStringLiteral("ゆいガはま");
    // Before the synonym row exists, ゆいガはま matches no title, so the nothing-found box is answered.
    EXPECT_EQ(selectTitle(ga, true), QStringList{});
    // The row joins spellings with =, and it must take effect on the next search without reopening
    // the window.
    CatalogueRows::execute(catalogue,
                           QStringLiteral("insert into SEARCHSYNONYM (DISPORDER, "
                                          "SYNONYMS) values (0, '由比ヶ浜=由比ガ浜=ゆいがはま')"));
    EXPECT_EQ(selectTitle(ga), QStringList{QStringLiteral("由比ヶ浜")});
    // 由比 is part of the stored title, so it finds 由比ヶ浜 with or without synonyms.
    EXPECT_EQ(selectTitle(QStringLiteral("由比")), QStringList{QStringLiteral("由比ヶ浜")});
    // ガ alone still finds nothing, because synonyms replace only a whole listed spelling.
    EXPECT_EQ(selectTitle(QStringLiteral("ガ"), true), QStringList{}) << "only whole spellings";

    window->EditKensaku->setFocus();
    // The search box takes the same path. Half-width ﾕｲｶﾞﾊﾏ followed by Return finds the single
    // 由比ヶ浜 record through folding plus the synonym list.
    retypeText(window->EditKensaku, QStringLiteral("ﾕｲｶﾞﾊﾏ"));
    QTest::keyClick(window->EditKensaku, Qt::Key_Return);
    EXPECT_EQ(window->LabelDataCount->text(), QStringLiteral("件数：1"));
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("由比ヶ浜"));
}

// More photos found than are read by their keys: they are read along the
// order, and counted from the search forms.
TEST_F(FoldedSelectionTest, ManyPhotosFoundAreCountedAndShownInTheirOrder)
{
    // kFewHits + 20 guarantees more hits than are read by their keys, which forces the read along
    // the order.
    const int many = SelectionCommands::kFewHits + 20;
    // Each added photo is one minute later than the one before and earlier than the fixture's
    // rows, titled はなび 1 up to はなび kFewHits + 20.
    for (int i = 1; i <= many; ++i)
        CatalogueRows::insert(catalogue, QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(60 * i),
                              QStringLiteral("SYSDBA"), QStringLiteral("はなび %1").arg(i));
    // The refresh lets the new rows be folded, and the wait allows up to 30 seconds for that many
    // rows.
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(QTest::qWaitFor([this] { return unfolded(catalogue) == 0; }, 30000));
    // Half-width ﾊﾅﾋﾞ matches these titles only through their search forms. No fixture title
    // contains it, so every hit is a new row.
    retypeText(window->EditTitle, QStringLiteral("ﾊﾅﾋﾞ"));
    click(window->cxButtonSelectData);
    EXPECT_EQ(window->LabelDataCount->text(), QStringLiteral("件数：%1").arg(many));
    DataSet& ds = session->photos();
    EXPECT_EQ(ds.recordCount(), many);
    // The first record is the earliest, はなび 1, and last() reaches the newest, so the rows come in
    // time order.
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("はなび 1"));
    ds.last();
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("はなび %1").arg(many));
}

TEST_F(FoldedSelectionTest, AnEmptyTextIsRefusedAndTheChoiceIsRemembered)
{
    // Two spaces count as no title. An information box with the given text is answered, and no
    // search is made.
    retypeText(window->EditTitle, QStringLiteral("  "));
    prompter.answerOk();
    click(window->cxButtonSelectData);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("タイトルが入力されていません。"));

    // Unticking writes false under SettingsKeys::foldSearch at once, and a second window built on
    // the same data module starts unticked; ticking again writes true.
    click(window->cxCheckBoxYuragi);
    EXPECT_FALSE(session->dm->settings().open()->readBool(SettingsKeys::foldSearch()));
    TFormPhotoDiary second(*session->dm);
    EXPECT_FALSE(second.cxCheckBoxYuragi->isChecked());
    click(window->cxCheckBoxYuragi);
    EXPECT_TRUE(session->dm->settings().open()->readBool(SettingsKeys::foldSearch()));
}

// A title typed on the card is folded as it is posted; one changed by plain
// SQL is found as written at once, and by its other spellings after a refresh.
TEST_F(FoldedSelectionTest, FormsFollowTheTextsWhoeverChangesThem)
{
    session->photos().first();
    // A title typed on the card and posted with SpBtnPost is folded at posting time, so ｶﾏｸﾗ finds
    // かまくら with no wait.
    retypeText(window->DBEdit4, QStringLiteral("かまくら"));
    click(window->SpBtnPost);
    EXPECT_EQ(selectTitle(QStringLiteral("ｶﾏｸﾗ")), QStringList{QStringLiteral("かまくら")});

    CatalogueRows::execute(catalogue, QStringLiteral("update PHOTODIARY set TITLE = 'ﾌｼﾞｻﾝ' "
                                                     "where TITLE = 'かまくら'"));
    // An update by plain SQL leaves exactly that row without a search form.
    EXPECT_EQ(unfolded(catalogue), 1);
    click(window->SpBtnDBRefresh);
    // After the refresh, the text as written is found even before folding catches up; ふじさん finds
    // it only once the background folding has run.
    EXPECT_EQ(selectTitle(QStringLiteral("ﾌｼﾞｻﾝ")), QStringList{QStringLiteral("ﾌｼﾞｻﾝ")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return unfolded(catalogue) == 0; }, 10000));
    EXPECT_EQ(selectTitle(QStringLiteral("ふじさん")), QStringList{QStringLiteral("ﾌｼﾞｻﾝ")});

    CatalogueRows::execute(catalogue,
                           QStringLiteral("delete from PHOTODIARY where TITLE = 'ﾌｼﾞｻﾝ'"));
    // Deleting by SQL also removes the folded row, leaving one folded row per remaining fixture
    // title, 13 of the 14.
    EXPECT_EQ(
        CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY_FOLDED"))
            .toInt(),
        int(std::size(kStoredTitles)) - 1);
}

} // namespace
