/*
 * Drives the main photo diary window through its real widgets against a temporary catalogue. The
 * tests check the caption and record counter, the toolbar's enabled states, a start-up whose
 * logins are cancelled, typing refused on another user's record, the keyword lists and contest
 * panel, the list's marks and clicks, and the version box and original-file button. Each test logs
 * in through the fixture, which builds a PhotoDiarySession on the shared catalogue and prompter
 * and hands its data module to a TFormPhotoDiary. Answers to dialogs are queued on the prompter
 * before the action that raises them, and each test ends by checking that the queue was used up.
 */
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBHyperLinkEdit.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserInput.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Holds a fresh catalogue and one scripted prompter per test, so answers queued in one test never
// reach another.
class MainWindowTest : public testing::Test
{
protected:
    TempCatalogue catalogue{true};
    ScriptedPrompter prompter;

    // The session takes the fixture's prompter and catalogue, so dialogs raised while logging in
    // and later in the window draw from the same queue of answers.
    std::unique_ptr<PhotoDiarySession> login(const QString& user)
    {
        return std::make_unique<PhotoDiarySession>(prompter, catalogue, user);
    }
    // Reports every collected prompter failure, one per line, when queued answers were left over
    // or a prompt came that had none.
    void expectFinished()
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }
};

TEST_F(MainWindowTest, CaptionCounterAndRegistrantFollowTheCurrentRecord)
{
    auto session = login(QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session->dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The caption ends in the running executable's base name, so the expected title is built from
    // it rather than written out.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ルクスノート - ") + exe);
    EXPECT_EQ(window.cxPageControl->currentWidget(), window.cxTabSheetCard);
    EXPECT_EQ(window.DestWidth, 1024);
    EXPECT_GE(window.minimumWidth(), 1024);

    // From the moment the window appears, not only after the first move.
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("%1 / 20").arg(session->photos().recNo()));
    EXPECT_EQ(window.LabelRegistrant->text(),
              QStringLiteral("登録者：") + session->field("REGISTRANT")->asString());

    // Moving to the first record must update both labels: "1 / 20" shows that the demo catalogue
    // holds 20 records, and that record belongs to SYSDBA.
    session->photos().first();
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("1 / 20"));
    EXPECT_EQ(window.LabelRegistrant->text(), QStringLiteral("登録者：SYSDBA"));
    EXPECT_EQ(window.DBEdit4->text(), QStringLiteral("初日の富士"));

    // A new record is counted while it is appended and once it is stored.
    QTest::mouseClick(window.SpBtnAppend, Qt::LeftButton);
    // While the appended record is still in the insert state, it already counts: 20 stored records
    // plus this one gives 21 / 21.
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("21 / 21"));
    // The appended record gets a shooting date before Post stores it.
    session->field("SATUEIBI")->setAsDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    QTest::mouseClick(window.SpBtnPost, Qt::LeftButton);
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("21 / 21"));
    // An append that is cancelled must leave the count at 21, since nothing was added.
    QTest::mouseClick(window.SpBtnAppend, Qt::LeftButton);
    QTest::mouseClick(window.SpBtnCancel, Qt::LeftButton);
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("21 / 21"));
    // Our own delete takes the record out of the count at once.
    prompter.answerYes();
    QTest::mouseClick(window.SpBtnDelete, Qt::LeftButton);
    // Only the total is checked, because which record becomes current after the delete is not
    // fixed here.
    EXPECT_TRUE(window.LabelRecNo->text().endsWith(QStringLiteral(" / 20")))
        << window.LabelRecNo->text().toStdString();
    expectFinished();
}

// The window is not shown here; the buttons' enabled states are read straight from the widgets.
TEST_F(MainWindowTest, ToolbarFollowsTheDatasetState)
{
    auto session = login(QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session->dm);
    // One flag per toolbar button, so a whole toolbar state can be compared in one line.
    struct Row
    {
        bool append, remove, post, cancel, refresh;
    };
    auto state = [&window] {
        return Row{window.SpBtnAppend->isEnabled(), window.SpBtnDelete->isEnabled(),
                   window.SpBtnPost->isEnabled(), window.SpBtnCancel->isEnabled(),
                   window.SpBtnDBRefresh->isEnabled()};
    };
    // Compares the rows field by field, because Row has no equality operator.
    auto same = [](Row a, Row b) {
        return a.append == b.append && a.remove == b.remove && a.post == b.post &&
               a.cancel == b.cancel && a.refresh == b.refresh;
    };
    // While browsing, Post and Cancel are off; an append turns them on and a cancel turns them off
    // again.
    EXPECT_TRUE(same(state(), {true, true, false, false, true}));
    window.SpBtnAppend->click();
    EXPECT_TRUE(same(state(), {true, true, true, true, true}));
    window.SpBtnCancel->click();
    EXPECT_TRUE(same(state(), {true, true, false, false, true}));
    expectFinished();
}

// After a failed start-up nothing that needs the catalogue is offered: the
// record commands, the import (button and drop) and the turn buttons are off,
// and a click or a drop on them does nothing and asks nothing. A connection
// made later turns them on.
TEST_F(MainWindowTest, AfterAFailedStartUpTheCommandsOnRecordsAreOff)
{
    // Settings go to a file in a temporary folder, so this test's start-up reads only what it
    // writes here.
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), catalogue.path());
        session->close();
    }
    // Three cancelled logins and then OK for the warning that follows, as the prompt count further
    // down expects.
    prompter.answerCancel().answerCancel().answerCancel().answerOk();
    TDTMPhotoDiary dm(store, prompter, dir.path());
    // Start-up runs with every login cancelled, so the data module stays without a connection.
    dm.DataModuleCreate();
    ASSERT_FALSE(dm.IBDbPhotoDiary.isConnected());
    TFormPhotoDiary window(dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Each button is paired with its caption, which names it in the failure trace.
    const std::pair<const char*, QWidget*> needCatalogue[] = {
        {"追加", window.SpBtnAppend},
        {"削除", window.SpBtnDelete},
        {"登録", window.SpBtnPost},
        {"取消", window.SpBtnCancel},
        {"再読込", window.SpBtnDBRefresh},
        {"写真を読み込む", window.BtnLoadImageFile},
        {"右に回転", window.cxButtonRotate90},
        {"左に回転", window.cxButtonRotate270}};
    for (const auto& [name, button] : needCatalogue) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(button->isEnabled());
        // A click on a disabled button must raise no prompt; the prompt count below proves that
        // nothing was asked.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QMimeData data;
    // Only a drag-enter is sent, so the file named in the drop data need not exist.
    data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.jpg")))});
    for (QWidget* target : {window.cxTabSheetCard, window.cxTabSheetList}) {
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted());
    }
    // Exactly four calls, the ones queued above; any further prompt from a click or a drop would
    // raise the count.
    EXPECT_EQ(prompter.calls().size(), 4u) << "the three logins and the warning only";

    // The login for the reconnect: SYSDBA with an empty password.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    ASSERT_TRUE(dm.reconnect());
    for (const auto& [name, button] : needCatalogue) {
        // After the reconnect the dataset is browsing, so only Post and Cancel stay off; every
        // other command comes back on.
        const bool pending = button == window.SpBtnPost || button == window.SpBtnCancel;
        EXPECT_EQ(button->isEnabled(), !pending) << name;
    }
    // Once the catalogue is connected, the card tab accepts the same drag it refused before.
    QDragEnterEvent enter(window.cxTabSheetCard->rect().center(), Qt::CopyAction, &data,
                          Qt::LeftButton, {});
    QCoreApplication::sendEvent(window.cxTabSheetCard, &enter);
    EXPECT_TRUE(enter.isAccepted());
    expectFinished();
}

TEST_F(MainWindowTest, AnotherUsersRecordRefusesTypingAndKeepsTheTitle)
{
    // The user "sato" is neither the registrant of the current record nor SYSDBA.
    auto session = login(QStringLiteral("sato"));
    TFormPhotoDiary window(*session->dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString before = window.DBEdit4->text();
    // Queued for the refusal message that the key press brings.
    prompter.answerOk();

    window.DBEdit4->setFocus();
    QTest::keyClick(window.DBEdit4, Qt::Key_X);

    // Both the text and the Browse state stay unchanged: the key is refused before the record
    // enters edit.
    EXPECT_EQ(window.DBEdit4->text(), before);
    EXPECT_EQ(session->photos().state(), DataSet::State::Browse);
    ASSERT_FALSE(prompter.calls().empty());
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("登録者とSYSDBA以外は修正できません。"));
    expectFinished();
}

TEST_F(MainWindowTest, ThemeNarrowsTheCardKeywordsAndTheContestBoxShowsItsPanel)
{
    auto session = login(QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session->dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The record titled 丹頂の朝 has a theme whose keywords are exactly these three.
    session->photos().locate(QStringLiteral("TITLE"), QStringLiteral("丹頂の朝"));
    EXPECT_EQ(
        window.cxDBLookupComboKeyword->listTexts(),
        (QStringList{QStringLiteral("カワセミ"), QStringLiteral("白鳥"), QStringLiteral("鶴")}));
    // The contest panel stays hidden until the contest check box is ticked.
    EXPECT_FALSE(window.PanelOubosaki->isVisible());

    // At the window's smallest size every field keeps its height with the
    // contest fields shown: the column scrolls them into view instead.
    window.resize(window.minimumSize());
    // Clicked near the left edge at mid-height, where the check box itself sits. The click also
    // starts an edit, which the Cancel further down undoes.
    QTest::mouseClick(window.cxDBCheckBoxOubosakuhin, Qt::LeftButton, {},
                      QPoint(8, window.cxDBCheckBoxOubosakuhin->height() / 2));
    EXPECT_TRUE(window.PanelOubosaki->isVisible());
    // A short wait lets the layout settle once the contest panel is shown.
    QTest::qWait(50);
    const QWidget* fields[] = {window.DBEdit4, window.DBEditFilename, window.DBEdit5,
                               window.DBEdit9};
    for (const QWidget* field : fields)
        EXPECT_GE(field->height(), field->sizeHint().height());
    // The last contest field must be at least partly on screen at the smallest size.
    EXPECT_FALSE(window.DBEdit9->visibleRegion().isEmpty());
    // The column never grows wider than its room, which would cut its fields off.
    EXPECT_LE(window.CardFieldsScroll->widget()->width(),
              window.CardFieldsScroll->viewport()->width());
    // Nor does anything on the toolbar overlap there.
    QLayout* toolbar = window.SpBtnAppend->parentWidget()->layout();
    int right = -1;
    // Walks the toolbar from left to right; each widget must start past the right edge of the one
    // before. Layout items that are not widgets, such as spacers, are skipped.
    for (int i = 0; i < toolbar->count(); ++i)
        if (const QWidget* w = toolbar->itemAt(i)->widget()) {
            EXPECT_GT(w->geometry().left(), right) << i;
            right = w->geometry().right();
        }
    window.cxDBCheckBoxOubosakuhin->click();
    EXPECT_FALSE(window.PanelOubosaki->isVisible());
    // Cancel drops the edit that the check box clicks began.
    window.SpBtnCancel->click();

    // The selection panel's keywords follow its own theme box.
    window.LookupComboEditTheme->setEditText(QStringLiteral("祭り"));
    EXPECT_EQ(window.LookupComboEditKeyword->count(), 3);
    window.LookupComboEditTheme->setEditText(QStringLiteral("未知のテーマ"));
    EXPECT_EQ(window.LookupComboEditKeyword->count(), 0);
    expectFinished();
}

TEST_F(MainWindowTest, ListShowsMarksAndAPictureClickOpensTheCard)
{
    auto session = login(QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session->dm);
    // Set to 1024 wide, so every column checked below has room on screen.
    window.resize(1024, 728);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.cxPageControl->setCurrentWidget(window.cxTabSheetList);
    session->photos().first();
    BandedGrid* grid = window.cxGridDBTPhoto;

    // The first record (初日の富士) is a favourite and not important.
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("❤"));
    EXPECT_EQ(grid->cellText(0, 2), QString());

    // The title cell keeps the list; the picture cell switches to the card on that record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 9).center());
    EXPECT_EQ(window.cxPageControl->currentWidget(), window.cxTabSheetList);
    // Row 2 is the third record, so the card opens on record number 3.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 0).center());
    EXPECT_EQ(window.cxPageControl->currentWidget(), window.cxTabSheetCard);
    EXPECT_EQ(session->photos().recNo(), 3);
    expectFinished();
}

} // namespace

TEST_F(MainWindowTest, VersionBoxAndOriginalFileFromTheirButtons)
{
    auto session = login(QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session->dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QList<QUrl> opened;
    // Opening a file is replaced by recording its address, so the test can see what would be
    // started and nothing is launched.
    window.setFileOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });

    prompter.answerOk();
    QTest::mouseClick(window.SButtonVersion, Qt::LeftButton);
    ASSERT_EQ(prompter.calls().back().kind, PromptKind::Information);
    // The version text has five lines joined by CR LF; the second line holds the product name and
    // the fourth the version.
    const QStringList lines = prompter.calls().back().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("“ルクスノートV3”"));
    EXPECT_EQ(lines[3], QStringLiteral("Version 3.1.0.2.20221204"));

    // The demo record's file is not on this machine; then a file that is,
    // typed into the card and not posted; then an empty folder.
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        return writeTestFile(dir.filePath(name), bytes);
    };
    // An 8 by 8 blue picture encoded as JPEG in memory gives a real JPEG to open.
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    const QString photo = write(QStringLiteral("写真.JPG"), jpeg);
    // Queued for the warning about the demo record's file, which is not on this machine.
    prompter.answerOk();
    QTest::mouseClick(window.BitBtnOpenPhotoFile, Qt::LeftButton);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("ファイルがありません。"));
    // Typing the folder and the file name puts the record into edit. The open button uses these
    // typed values without posting them, as the Edit state below shows.
    retypeText(window.cxDBHyperLinkEditDir, dir.path());
    retypeText(window.DBEditFilename, QStringLiteral("写真.JPG"));
    QTest::mouseClick(window.BitBtnOpenPhotoFile, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(photo));
    EXPECT_EQ(session->photos().state(), DataSet::State::Edit); // nothing posted by it

    // What the shared catalogue names is started only when it is a JPEG of
    // this machine, whatever its name says.
    write(QStringLiteral("run.JPG"), "#!/bin/sh\nexit 0\n");
    write(QStringLiteral("empty.jpg"), {});
    write(QStringLiteral("two.jpg"), jpeg.left(2));
    // Each row gives a folder, a file name and the warning expected. Both UNC spellings name
    // another machine, and an empty folder counts as a missing file.
    const struct
    {
        QString folder;
        QString file;
        QString warning;
    } refused[] = {
        {dir.path(), QStringLiteral("run.JPG"), QStringLiteral("JPGファイルではありません。")},
        {dir.path(), QStringLiteral("empty.jpg"), QStringLiteral("JPGファイルではありません。")},
        {dir.path(), QStringLiteral("two.jpg"), QStringLiteral("JPGファイルではありません。")},
        {QStringLiteral("//server/share"), QStringLiteral("写真.JPG"),
         QStringLiteral("このパソコンのファイルではないため、開けません。")},
        {QStringLiteral("\\\\server\\share"), QStringLiteral("写真.JPG"),
         QStringLiteral("このパソコンのファイルではないため、開けません。")},
        {QString(), QStringLiteral("写真.JPG"), QStringLiteral("ファイルがありません。")},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.folder.toStdString() + "/" + row.file.toStdString());
        retypeText(window.cxDBHyperLinkEditDir, row.folder);
        retypeText(window.DBEditFilename, row.file);
        prompter.answerOk();
        QTest::mouseClick(window.BitBtnOpenPhotoFile, Qt::LeftButton);
        EXPECT_EQ(prompter.calls().back().text, row.warning);
    }
    // Only the one real local JPEG reached the opener; every refused row left it untouched.
    EXPECT_EQ(opened.size(), 1);
    expectFinished();
}
