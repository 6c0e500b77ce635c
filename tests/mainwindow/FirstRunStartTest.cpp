// How the program starts when the user said where the catalogue is: a
// catalogue named on the command line for one run, and the new user who chose
// a server's catalogue in the first-run window.

#include "catalogue/CatalogueForRun.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "settings/TFormSettei.h"
#include "tests/support/TempCatalogue.h"
#include "ui/ScriptedPrompter.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartChoices : public testing::Test
{
protected:
    QString stored(AbstractSettingsStore& from)
    {
        auto session = from.open();
        const SettingsKey key = SettingsKeys::databaseName();
        return session->text(key.section, key.name).value_or(QStringLiteral("<missing>"));
    }
    void storeCatalogue(AbstractSettingsStore& in, const QString& name)
    {
        auto session = in.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
    }

    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    ScriptedPrompter prompter;
};

TEST_F(StartChoices, CatalogueForOneRunIsOpenedAndNeverStored)
{
    const TempCatalogue usual;
    const TempCatalogue forTheRun(true);
    storeCatalogue(store, usual.path());
    CatalogueForRun run(store, forTheRun.path());

    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    LuxnoteProgram program = startLuxnote(run, prompter, dir.path());
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().front().text, forTheRun.path());
    EXPECT_EQ(program.dataModule->IBDbPhotoDiary.databaseName(), forTheRun.path());
    EXPECT_GT(program.dataModule->IBDataSetPhotoDiary.recordCount(), 0);
    // The program's own writes (the user name) reach the store; the catalogue does not.
    EXPECT_EQ(stored(store), usual.path());
    EXPECT_EQ(stored(run), forTheRun.path());

    // Once the user stores a catalogue (the settings window's OK), that one is in force.
    storeCatalogue(run, QStringLiteral("dbserver:/club.fdb"));
    EXPECT_EQ(stored(store), QStringLiteral("dbserver:/club.fdb"));
    EXPECT_EQ(stored(run), QStringLiteral("dbserver:/club.fdb"));
}

TEST_F(StartChoices, ServerChoiceOpensTheSettingsAtTheCataloguePageWithoutALogin)
{
    LuxnoteProgram program = startLuxnote(store, prompter, dir.path(), StartConnection::InSettings);
    EXPECT_FALSE(program.dataModule->IBDbPhotoDiary.isConnected());
    ASSERT_TRUE(prompter.calls().empty()) << prompter.texts().join(u'\n').toStdString();

    bool onCataloguePage = false;
    prompter.answerModal(QDialog::Rejected, [&onCataloguePage](QDialog& dialog) {
        auto& settings = dynamic_cast<TFormSettei&>(dialog);
        onCataloguePage =
            settings.cxPageControlSettei->currentWidget() == settings.cxTabSDatabaseFile;
    });
    program.mainWindow->show();
    program.mainWindow->openCatalogueSettings();
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(onCataloguePage);
}

} // namespace
