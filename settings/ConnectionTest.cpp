#include "settings/ConnectionTest.h"

#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "settings/CatalogueSwitch.h"
#include "ui/Prompter.h"

QString ConnectionTest::failure()
{
    return QStringLiteral("データベースへ接続できませんでした。\r\n"
                          "再度、データベースファイルを指定して接続を試みてください。");
}

QString ConnectionTest::pendingWorkFailure()
{
    return QStringLiteral("編集中のデータを登録できませんでした。");
}

bool ConnectionTest::keepPendingWork()
{
    try {
        CatalogueSwitch(m_dm).keepPendingWork();
    } catch (const AbortOperation&) {
        return false; // a rule or a control refused the record and has said why
    } catch (const DatabaseError& e) {
        Prompter::instance().error(pendingWorkFailure() + QStringLiteral("\r\n") + e.message());
        // A connection that is already gone has taken its work with it;
        // refusing would leave no way to another catalogue but a restart.
        return e.category() == DatabaseError::Category::Connection;
    }
    return true;
}

bool ConnectionTest::run(const QString& databaseName)
{
    if (!keepPendingWork())
        return false;
    try {
        CatalogueSwitch(m_dm).switchTo(databaseName);
    } catch (const std::exception& e) {
        // Unreachable, a wrong password, a cancelled login, no lists: the
        // user is told the one thing to do about it.
        qInfo("Connection test failed: %s", e.what());
        Prompter::instance().warning(failure());
        return false;
    }
    Prompter::instance().information(success());
    return true;
}
