// The settings window as a whole and its image-size page: the OK question,
// the guard on leaving a changed page, what each showing loads, and what
// OK stores for the picture width.
#include "catalogue/KeepDays.h"
#include "tests/settings/SetteiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class SetteiWindowTest : public SetteiTest
{
protected:
    void SetUp() override { start(); }
};

TEST_F(SetteiWindowTest, OpensOnTheImageSizePageWithItsPagesInOrder)
{
    show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ルクスノート　設定"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->width(), 575);
    QStringList tabs;
    for (int i = 0; i < window->cxPageControlSettei->count(); ++i)
        tabs << window->cxPageControlSettei->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"画像の保存時のサイズ", "データベースファイルの指定",
                                 "テーマの設定", "キーワードの設定", "撮影者の設定", "同義語"}));
    EXPECT_EQ(currentPage(), window->cxTabSGazouSize);
    EXPECT_FALSE(window->IsChanged);
}

TEST_F(SetteiWindowTest, OkWithNothingChangedStillAsksAndYesKeepsTheWindow)
{
    show();
    clickOk(true);
    EXPECT_TRUE(window->isVisible());
    clickOk(false);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    expectPrompts({TFormSettei::continueQuestion(), TFormSettei::continueQuestion()});
    // Nothing was saved.
    EXPECT_FALSE(stored(SettingsKeys::siteiSize()));
    EXPECT_FALSE(stored(SettingsKeys::destWidth()));
}

TEST_F(SetteiWindowTest, AChangedPageCannotBeLeftUntilOkOrCancel)
{
    show();
    clickTab(window->cxTabSTheme);
    ASSERT_EQ(currentPage(), window->cxTabSTheme);
    typeIntoCell(window->StringGridTheme, 0, QStringLiteral("A"));
    EXPECT_TRUE(window->IsChanged);

    prompter.answerOk();
    clickTab(window->cxTabSSatueisha);
    EXPECT_EQ(currentPage(), window->cxTabSTheme);
    // The keyboard's ways out are guarded too.
    prompter.answerOk();
    QTest::keyClick(window->StringGridTheme, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(currentPage(), window->cxTabSTheme);
    EXPECT_EQ(window->StringGridTheme->textAt(0), QStringLiteral("A")) << "the edit stays";

    clickOk(true);
    clickTab(window->cxTabSSatueisha);
    EXPECT_EQ(currentPage(), window->cxTabSSatueisha);
    expectPrompts({TFormSettei::pageSwitchRefusal(), TFormSettei::pageSwitchRefusal(),
                   TFormSettei::continueQuestion()});

    // After Cancel the switch works as well, and the window reopens on the
    // page it was closed on.
    typeIntoCell(window->StringGridSatueisha, 0, QStringLiteral("B"));
    click(window->BitBtnCancel);
    EXPECT_FALSE(window->isVisible());
    show();
    EXPECT_EQ(currentPage(), window->cxTabSSatueisha);
    clickTab(window->cxTabSGazouSize);
    EXPECT_EQ(currentPage(), window->cxTabSGazouSize);
}

// A width typed after moving into the box with Tab, without a click on it:
// it is an edit like any other, and OK stores it.
TEST_F(SetteiWindowTest, AWidthTypedAfterTabIsSavedByOk)
{
    show();
    window->RadioButtonResize->setFocus();
    QTest::keyClick(window->RadioButtonResize, Qt::Key_Tab);
    ASSERT_TRUE(window->SpinEditDestWidth->hasFocus());
    QTest::keyClick(window->SpinEditDestWidth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->SpinEditDestWidth, QStringLiteral("800"));
    EXPECT_TRUE(window->IsChanged);

    prompter.answerOk(); // the changed page cannot be left
    clickTab(window->cxTabSTheme);
    clickOk(false);
    EXPECT_EQ(destWidth, 800);
    EXPECT_EQ(stored(SettingsKeys::destWidth()), QStringLiteral("800"));
    EXPECT_EQ(stored(SettingsKeys::siteiSize()), QStringLiteral("1"));
}

TEST_F(SetteiWindowTest, ARadioChoiceAloneStoresSiteiSizeButNotTheWidth)
{
    show();
    click(window->RadioButtonOriginalSize);
    EXPECT_TRUE(window->IsChanged);
    clickOk(false);
    EXPECT_EQ(stored(SettingsKeys::siteiSize()), QStringLiteral("0"));
    EXPECT_FALSE(stored(SettingsKeys::destWidth()));
    EXPECT_EQ(destWidth, 1024);
}

TEST_F(SetteiWindowTest, EveryShowingLoadsTheStoredValuesNotTheAbandonedEdits)
{
    runSql(catalogue, {"insert into THEME (DISPORDER, THEME) values (0, '風景')"});
    session->dm->IBTableTheme.close();
    session->dm->IBTableTheme.open();
    {
        auto s = dm().settings().open();
        s->writeBool(SettingsKeys::siteiSize(), false);
        s->writeString(SettingsKeys::databaseName(), QStringLiteral("srv:/data/a.fdb"));
        s->close();
    }
    destWidth = 640; // as the image-size window of an import left it
    show();
    EXPECT_EQ(window->SpinEditDestWidth->value(), 640);
    EXPECT_TRUE(window->RadioButtonOriginalSize->isChecked());
    EXPECT_EQ(window->LMDFileOpenDBFile->text(), QStringLiteral("srv:/data/a.fdb"));
    EXPECT_EQ(gridTexts(window->StringGridTheme), QStringList{"風景"});
    EXPECT_FALSE(window->IsChanged);

    click(window->RadioButtonResize);
    QTest::keyClick(window->SpinEditDestWidth, Qt::Key_Up);
    click(window->BitBtnCancel);
    show();
    clickTab(window->cxTabSTheme);
    click(window->BitBtnThemeAppend);
    typeText(window->StringGridTheme->indexWidget(window->StringGridTheme->currentIndex()),
             QStringLiteral("花"));
    click(window->BitBtnCancel);

    show();
    EXPECT_EQ(window->SpinEditDestWidth->value(), 640);
    EXPECT_TRUE(window->RadioButtonOriginalSize->isChecked());
    EXPECT_EQ(gridTexts(window->StringGridTheme), QStringList{"風景"});
    EXPECT_FALSE(stored(SettingsKeys::destWidth()));
    EXPECT_EQ(storedThemes(catalogue), QStringList{"0|風景"});
    expectPrompts({});
}

TEST_F(SetteiWindowTest, TheFileBoxMarksThePageAndOkStoresItsTextUntested)
{
    show();
    clickTab(window->cxTabSDatabaseFile);
    EXPECT_TRUE(window->BitBtnConnectTest->isEnabled());
    prompter.answerFile(QStringLiteral("/data/photos/other.fdb"));
    click(window->LMDFileOpenDBFileBrowse);
    EXPECT_EQ(window->LMDFileOpenDBFile->text(), QStringLiteral("/data/photos/other.fdb"));
    EXPECT_TRUE(window->IsChanged);
    // A server name typed in front of the path is kept as typed.
    window->LMDFileOpenDBFile->setFocus();
    QTest::keyClick(window->LMDFileOpenDBFile, Qt::Key_Home);
    QTest::keyClicks(window->LMDFileOpenDBFile, QStringLiteral("srv:"));
    clickOk(false);
    EXPECT_EQ(stored(SettingsKeys::databaseName()), QStringLiteral("srv:/data/photos/other.fdb"));
    // The catalogue in use is still the one of start-up.
    EXPECT_EQ(dm().IBDbPhotoDiary.databaseName(), catalogue.path());
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::OpenFile);
}

// The days the catalogue keeps its change log and bin: SYSDBA's to change,
// stored in the catalogue by OK; shown to others without a way to edit them.
TEST_F(SetteiWindowTest, SysdbaSetsTheDaysTheCatalogueKeepsItsLogAndBin)
{
    const auto storedDays = [this] {
        auto db = catalogue.open();
        Transaction tr(*db);
        const KeepDays::Days days = KeepDays::read(*db, tr);
        tr.commit();
        return days;
    };
    show();
    clickTab(window->cxTabSDatabaseFile);
    EXPECT_EQ(window->SpinEditLogDays->value(), 365);
    EXPECT_EQ(window->SpinEditBinDays->value(), 90);
    ASSERT_TRUE(window->SpinEditBinDays->isEnabled());
    QLineEdit* binBox = window->SpinEditBinDays->findChild<QLineEdit*>();
    QTest::mouseClick(binBox, Qt::LeftButton);
    QTest::keyClick(binBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(binBox, QStringLiteral("30"));
    EXPECT_TRUE(window->IsChanged);
    clickOk(false);
    EXPECT_EQ(storedDays(), (KeepDays::Days{365, 30}));

    window.reset();
    session.reset();
    start(QStringLiteral("yamada"));
    show();
    clickTab(window->cxTabSDatabaseFile);
    EXPECT_EQ(window->SpinEditBinDays->value(), 30);
    EXPECT_FALSE(window->SpinEditLogDays->isEnabled());
    EXPECT_FALSE(window->SpinEditBinDays->isEnabled());
    EXPECT_EQ(window->LabelKeepDaysNote->text(), TFormSettei::keepDaysNote(false));
    expectPrompts({TFormSettei::continueQuestion()});
}

} // namespace
