// The first start of a new user: the window's three choices clicked, what each
// leaves in the settings and on disk, and a choice that fails.

#include "firstrun/FirstRun.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsStore.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "firstrun/FirstRunWindow.h"
#include "tests/support/TempCatalogue.h"
#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory holding the settings file and both folders, so no
// test sees another's settings or catalogues, and the scripted prompter starts with no answers
// queued.
class FirstRunTest : public testing::Test
{
protected:
    // Opens its own session so the value is read back from the store, and gives "<missing>" when
    // the key is absent, so a failed comparison shows that case plainly instead of an empty
    // string.
    QString stored()
    {
        auto session = store.open();
        const SettingsKey key = SettingsKeys::databaseName();
        return session->text(key.section, key.name).value_or(QStringLiteral("<missing>"));
    }
    // A click on the window's button, as the user makes it.
    static ScriptedPrompter::DialogAction click(QPushButton* FirstRunWindow::*button)
    {
        // The action runs on whatever modal dialog the prompter is asked to show; dynamic_cast on
        // a reference throws std::bad_cast if that dialog is not a FirstRunWindow. The pointer to
        // member lets one helper press any of the window's buttons.
        return [button](QDialog& dialog) {
            auto& window = dynamic_cast<FirstRunWindow&>(dialog);
            QTest::mouseClick(window.*button, Qt::LeftButton);
        };
    }
    // Opens the catalogue file with the test connection parameters and counts PHOTODIARY rows
    // inside a transaction; zero marks a new empty catalogue, and a matching non-zero count marks
    // a copied demo.
    static int photoCount(const QString& path)
    {
        Database db;
        db.setDatabaseName(path);
        db.setParams(TempCatalogue::params());
        db.open();
        Transaction tr(db);
        SqlStatement count(db, tr);
        count.setSql(QStringLiteral("SELECT COUNT(*) FROM PHOTODIARY"));
        count.execute();
        count.next();
        const int n = count.field(0).toInt();
        count.close();
        return n;
    }

    // Declared before store and folders, which are built from its paths; members are initialised
    // in declaration order, so moving it below them would use the directory before it exists.
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    ScriptedPrompter prompter;
    // userData is where run() places the catalogues it makes; shippedDemo is where it looks for
    // the demo, and nothing is there unless a test puts a file there.
    FirstRun::Folders folders{dir.filePath(QStringLiteral("data/LuxnoteV3")),
                              dir.filePath(QStringLiteral("shipped/demo/demo.fdb"))};
};

// A name of only spaces still counts as a first run. Any non-blank name ends it, here a server
// path that the test never creates.
TEST_F(FirstRunTest, OnlyASettingsStoreWithoutCatalogueIsAFirstRun)
{
    EXPECT_TRUE(FirstRun::needed(store));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), QStringLiteral("  "));
        session->close();
    }
    EXPECT_TRUE(FirstRun::needed(store));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), QStringLiteral("dbserver:/x.fdb"));
        session->close();
    }
    EXPECT_FALSE(FirstRun::needed(store));
}

TEST_F(FirstRunTest, NewCatalogueIsMadeEmptyAtTheNewestVersionAndNeverOverAnother)
{
    // The only queued answer: the first modal dialog gets a click on the new-catalogue button.
    prompter.answerModal(click(&FirstRunWindow::BtnNewCatalogue));
    EXPECT_EQ(FirstRun(store, prompter, folders).run(), FirstRun::Outcome::CatalogueReady);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // The first prompt must be the first-run window itself, recognised by its title.
    EXPECT_EQ(prompter.calls().front().title, QStringLiteral("ルクスノート　はじめに"));
    // With userData empty, the new catalogue is named catalogue.fdb.
    const QString first = folders.userData + QStringLiteral("/catalogue.fdb");
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(photoCount(first), 0);
    {
        Database db;
        db.setDatabaseName(first);
        db.setParams(TempCatalogue::params());
        db.open();
        // A new catalogue is stamped with the newest version, so no upgrade step runs on it later.
        EXPECT_EQ(CatalogueVersion::read(db), CatalogueVersion::kNewest);
    }

    // Settings lost, the file kept: the next one gets a name of its own.
    const QString second = FirstRun(store, prompter, folders).createCatalogue();
    // catalogue.fdb already exists, so the next name is catalogue2.fdb; the first file is left
    // untouched, as the last check shows.
    EXPECT_EQ(second, folders.userData + QStringLiteral("/catalogue2.fdb"));
    EXPECT_EQ(stored(), second);
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(FirstRunTest, DemoIsTheUsersOwnWritableCopyOfTheShippedOne)
{
    // The program's shipped demo, read-only as a package installs it.
    const TempCatalogue demo(true);
    // The shipped demo's row count is the reference that the copy must match. It must be above
    // zero, or an empty new catalogue would pass as a copy.
    const int shippedPhotos = photoCount(demo.path());
    ASSERT_GT(shippedPhotos, 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folders.shippedDemo).path()));
    ASSERT_TRUE(QFile::copy(demo.path(), folders.shippedDemo));
    // Read-only for owner and group, so the writable check below passes only if the copy run()
    // makes is writable, not if it keeps the shipped file's permissions or points the settings at
    // the shipped file.
    QFile::setPermissions(folders.shippedDemo, QFile::ReadOwner | QFile::ReadGroup);

    prompter.answerModal(click(&FirstRunWindow::BtnDemoCatalogue));
    EXPECT_EQ(FirstRun(store, prompter, folders).run(), FirstRun::Outcome::CatalogueReady);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // The copy keeps the shipped file name, demo.fdb, and goes under userData.
    const QString copy = folders.userData + QStringLiteral("/demo.fdb");
    EXPECT_EQ(stored(), copy);
    EXPECT_TRUE(QFileInfo(copy).isWritable());
    EXPECT_EQ(photoCount(copy), shippedPhotos);
}

TEST_F(FirstRunTest, MissingDemoSaysSoAndTheWindowComesBackUntilClosed)
{
    // No file exists at shippedDemo in this test. The three answers, in order: click the demo
    // button, acknowledge the error with OK, then close the window that reappears; closing it is
    // what makes run() return Quit.
    prompter.answerModal(click(&FirstRunWindow::BtnDemoCatalogue))
        .answerOk()
        .answerModal(QDialog::Rejected);
    EXPECT_EQ(FirstRun(store, prompter, folders).run(), FirstRun::Outcome::Quit);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // Exactly three prompts: the window, the error, and the window again.
    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Error);
    EXPECT_TRUE(
        prompter.calls()[1].text.startsWith(QStringLiteral("デモカタログが見つかりません。")));
    // Nothing was stored: the next start asks again.
    EXPECT_TRUE(FirstRun::needed(store));
}

TEST_F(FirstRunTest, ServerCatalogueIsLeftToTheSettingsWindow)
{
    // Choosing the server stores nothing, so needed() is still true after run() returns
    // ConnectInSettings.
    prompter.answerModal(click(&FirstRunWindow::BtnServerCatalogue));
    EXPECT_EQ(FirstRun(store, prompter, folders).run(), FirstRun::Outcome::ConnectInSettings);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(FirstRun::needed(store));
}

} // namespace
