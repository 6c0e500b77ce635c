/*
 * Runs end-to-end tests of the backup button in the user-admin window, on the WardenixTest fixture
 * with a scripted prompter and a live server. Each test stores the catalogue name, starts the
 * window as some user and queues the prompter's answers before clicking, because the click runs
 * the whole backup at once. The tests check the files left in a temporary folder, the prompts and
 * progress windows recorded, and the backup note read from the catalogue. They also check the
 * label that shows the note, cancelling through the progress window, and that a non-SYSDBA member
 * never sees the button.
 */
#include "backup/BackupDigest.h"
#include "catalogue/BackupRecord.h"
#include "tests/useradmin/WardenixFixture.h"
#include "useradmin/CatalogueBackupRun.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using WardenixBackupTest = WardenixTest;

QStringList filesIn(const QString& folder)
{
    // Hidden entries are included so no written file is missed, and sorting by name makes the
    // order of the list fixed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void clickBackup(TFormWardenix& form)
{
    // A failing ASSERT in this void helper only returns from the helper, not from the calling
    // test.
    ASSERT_TRUE(form.BitBtnBackup->isVisible());
    QTest::mouseClick(form.BitBtnBackup, Qt::LeftButton);
}

// SYSDBA clicks バックアップ, picks a folder and is told the file once it
// has been read back; the catalogue then notes the backup, and the window
// shows it.
TEST_F(WardenixBackupTest, SysdbaBacksUpIntoTheChosenFolderAndSeesWhenItWasMade)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.LabelLastBackup->text(), QStringLiteral("前回のバックアップ：まだありません"));

    QTemporaryDir folder;
    // One answer for the folder dialog and one OK for the completion message.
    prompter.answerFile(folder.path()).answerOk();
    // Taken a second before the click, which gives the madeAt check below a margin.
    const QDateTime clicked = QDateTime::currentDateTimeUtc().addSecs(-1);
    clickBackup(form);

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    const auto& calls = prompter.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].kind, PromptKind::Folder);
    EXPECT_EQ(calls.back().kind, PromptKind::Information);
    const QStringList made = filesIn(folder.path());
    // Two files are expected; the first by name is taken as the backup, and its path is looked for
    // in the message and checked with verify().
    ASSERT_EQ(made.size(), 2) << made.join(u' ').toStdString();
    const QString file = folder.filePath(made[0]);
    EXPECT_TRUE(calls.back().text.startsWith(QStringLiteral("バックアップが完了しました。")))
        << calls.back().text.toStdString();
    EXPECT_TRUE(calls.back().text.contains(QDir::toNativeSeparators(file)));
    EXPECT_NO_THROW(BackupDigest::verify(file));

    ASSERT_EQ(prompter.progressWindows().size(), 1u);
    EXPECT_EQ(prompter.progressWindows()[0].request.cancelText, QStringLiteral("中止"));
    EXPECT_FALSE(prompter.progressWindows()[0].cancelled);

    const auto db = openAsSysdba();
    const std::optional<BackupRecord::Entry> noted = BackupRecord::read(*db);
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->madeBy, QStringLiteral("SYSDBA"));
    EXPECT_GE(noted->madeAt, clicked);
    EXPECT_EQ(form.LabelLastBackup->text(),
              QStringLiteral("前回のバックアップ：") + BackupRecord::describe(noted));
    // The next backup starts in the folder chosen last.
    EXPECT_EQ(start.dataModule->lastBackupFolder(), folder.path());
}

TEST_F(WardenixBackupTest, ChuushiLeavesNoFileAndNoNote)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir folder;
    // Queues the folder, then a cancel of the progress window, then an OK for the message saying
    // the backup was cancelled.
    prompter.answerFile(folder.path()).cancelProgress(1).answerOk();
    clickBackup(form);

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().text, CatalogueBackupRun::CancelledMessage);
    EXPECT_TRUE(filesIn(folder.path()).isEmpty())
        << filesIn(folder.path()).join(u' ').toStdString();
    const auto db = openAsSysdba();
    EXPECT_FALSE(BackupRecord::read(*db));

    // Closing the folder dialog does nothing at all.
    const std::size_t before = prompter.calls().size();
    prompter.answerCancel();
    clickBackup(form);
    // A cancelled folder dialog adds just that one call and needs no further answers.
    EXPECT_EQ(prompter.calls().size(), before + 1);
    EXPECT_TRUE(prompter.finished());
}

// A member who may manage nothing but their own account sees no backup.
TEST_F(WardenixBackupTest, OnlySysdbaSeesTheButton)
{
    const QString member = uniqueUserName();
    createUser(member, QStringLiteral("pw1"));
    grantCatalogue(member);
    storeDatabaseName(catalogue);
    const WardenixStart start = startAs(member, QStringLiteral("pw1"));
    // The connection did succeed, so the hidden button comes from the member's rights and not from
    // a failed start.
    ASSERT_TRUE(start.dataModule->IBDatabaseFB.isConnected());
    TFormWardenix& form = *start.form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.BitBtnBackup->isVisible());
    EXPECT_FALSE(form.LabelLastBackup->isVisible());
}

} // namespace
