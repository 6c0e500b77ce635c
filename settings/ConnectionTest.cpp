#include "settings/ConnectionTest.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "prompt/Prompter.h"
#include "settings/CatalogueSwitch.h"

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
        // A connection that is already gone cannot store the record, but
        // refusing would leave no way to another catalogue but a restart:
        // its typing is held and given back once connected.
        const bool gone = e.category() == DatabaseError::Category::Connection ||
                          e.connectionLost() || !m_dm.IBDbPhotoDiary.isAlive();
        if (gone)
            m_dm.heldRecord.hold(m_dm.IBDataSetPhotoDiary);
        QString text = pendingWorkFailure() + QStringLiteral("\r\n") + e.message();
        if (!m_dm.heldRecord.isEmpty())
            text += QStringLiteral("\r\n\r\n") + HeldRecord::keptUntilConnected();
        m_dm.prompter().error(text);
        return gone;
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
        m_dm.prompter().warning(failure());
        return false;
    }
    m_dm.prompter().information(success());
    m_dm.heldRecord.giveBack(m_dm.IBDataSetPhotoDiary, m_dm.prompter());
    return true;
}
