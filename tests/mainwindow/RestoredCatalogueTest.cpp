// A catalogue backed up on the private server and restored under a new name
// opens in Luxnote like any other: the photos are there, and nothing is said
// but the login.
#include "backup/CatalogueBackup.h"
#include "backup/CatalogueRestore.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/Database.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"
#include "tests/support/TestServer.h"
#include "ui/ScriptedPrompter.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

TEST(RestoredCatalogue, OpensInLuxnoteWithEveryPhoto)
{
    const TestServer server = TestServer::get();
    // Each call gives a connection string to a new database file under the server's data folder,
    // named by a fresh UUID, so runs do not collide.
    auto newName = [&server] {
        return server.connectionString(server.root + QStringLiteral("/data/") +
                                       QUuid::createUuid().toString(QUuid::Id128) +
                                       QStringLiteral(".fdb"));
    };
    const CatalogueLogin original{newName(), QStringLiteral("SYSDBA"), server.sysdbaPassword};
    CatalogueCreator::create({original.database, original.user, original.password});
    {
        Database db;
        db.setDatabaseName(original.database);
        db.setParams(original.params());
        db.open();
        DemoCatalogue::fill(db);
    }
    QTemporaryDir dir;
    const CatalogueBackup::Result backup = CatalogueBackup::run(original, dir.path());
    // The same credentials on another new database file.
    const CatalogueLogin restored = original.on(newName());
    const CatalogueRestore::Result restore = CatalogueRestore::run(restored, backup.file, false);
    // When the check is not ok, its findings are joined into the failure message.
    ASSERT_TRUE(restore.check.ok()) << restore.check.findings.join(u'\n').toStdString();
    EXPECT_EQ(restore.counts.photos, 20);

    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), restored.database);
        session->close();
    }
    ScriptedPrompter prompter;
    // Only the login is answered, so any other prompt would leave the prompter unfinished or the
    // calls above one.
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    LuxnoteProgram program = startLuxnote(store, prompter, dir.path());
    ASSERT_TRUE(prompter.finished()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(prompter.calls().size(), 1u) << prompter.texts().join(u'|').toStdString();
    ASSERT_TRUE(program.dataModule->IBDataSetPhotoDiary.isActive());
    EXPECT_EQ(program.dataModule->catalogueVersion(), CatalogueVersion::kNewest);
    program.mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.mainWindow.get()));
    // The record label ends with "/ 20", the total of the restored photos.
    EXPECT_TRUE(program.mainWindow->LabelRecNo->text().endsWith(QStringLiteral("/ 20")))
        << program.mainWindow->LabelRecNo->text().toStdString();
}

} // namespace
