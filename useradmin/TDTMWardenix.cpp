/*
 * Holds the two connections the tool works through: the service manager, opened first under the
 * login prompt, and the catalogue database, opened next with the user name and password the
 * service connection ended up with. Connecting is retried a fixed number of times, and start-up
 * uses the catalogue name kept in the settings. The one transaction and statement serve both the
 * rights check and the grants.
 */
#include "useradmin/TDTMWardenix.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/BackupRecord.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/SettingsKeys.h"
#include "data/DatabaseError.h"
#include "data/ParamBlock.h"
#include "prompt/Prompter.h"
#include "useradmin/NewUserGrants.h"

#include <QDebug>
#include <QScopeGuard>

const QString TDTMWardenix::StartupFailedWarning =
    QStringLiteral("データベースへ接続できませんでした。\r\n正しいデータベースファイルを選択後、"
                   "\r\n有効なユーザー名とパスワードを入力してください。");

// The transaction and statement are bound to the database here; DataModuleCreate runs last in the
// body, after the login handler is set, because connecting may show the prompt.
TDTMWardenix::TDTMWardenix(AbstractSettingsStore& settings, Prompter& prompter, QObject* parent)
    : QObject(parent), IBTransaction1(IBDatabaseFB), IBSQL1(IBDatabaseFB, IBTransaction1),
      m_settings(settings), m_prompter(prompter)
{
    // The database connection never prompts: it takes what the services
    // login confirmed.
    IBDatabaseFB.setLoginPrompt(false);
    // Read committed with record versions, and nowait, so a lock conflict fails at once rather
    // than waiting.
    IBTransaction1.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                              QStringLiteral("nowait")});
    IBTransaction1.setDefaultAction(Transaction::EndAction::CommitRetaining);

    // The first prompt offers SYSDBA with the administrator password kept in
    // the settings (the server's factory default unless changed there).
    QString adminPassword;
    {
        auto session = m_settings.open();
        adminPassword = session->readString(SettingsKeys::wardenixAdminPassword());
        session->close();
    }
    IBSecurityService1.setParams(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + adminPassword});
    IBSecurityService1.setLoginPrompt(true);
    // Returns false when the prompt is cancelled; otherwise the answer replaces the user name and
    // password in place, and the service opens with them.
    IBSecurityService1.setLoginHandler(
        [this](const QString& serverName, QString& userName, QString& password) {
            const std::optional<LoginAnswer> answer =
                m_prompter.login({serverName, userName, password});
            if (!answer)
                return false;
            userName = answer->userName;
            password = answer->password;
            return true;
        });

    DataModuleCreate();
}

TDTMWardenix::~TDTMWardenix()
{
    // Closing applies the transaction's default action to open work.
    try {
        // A database error is only logged, since the destructor must not let it escape.
        IBDatabaseFB.close();
    } catch (const DatabaseError& e) {
        qWarning("Closing the catalogue failed: %s", e.what());
    }
}

void TDTMWardenix::DataModuleCreate()
{
    QString name;
    {
        auto session = m_settings.open();
        name = session->readString(SettingsKeys::wardenixDatabaseName());
        session->close();
    }
    if (!connectTo(name))
        m_prompter.warning(StartupFailedWarning);
}

// For example "dbhost:/data/cat.fdb" gives "dbhost", and "/data/cat.fdb" gives an empty name.
QString TDTMWardenix::serverNameOf(const QString& databaseName)
{
    const qsizetype colon = databaseName.indexOf(u':');
    return colon < 0 ? QString() : databaseName.left(colon);
}

bool TDTMWardenix::connectTo(const QString& databaseName)
{
    // Only DatabaseError is caught and retried; any other exception leaves at once. After
    // ConnectAttempts failures the result is false.
    for (int attempt = 1; attempt <= ConnectAttempts; ++attempt) {
        try {
            connectOnce(databaseName);
            return true;
        } catch (const DatabaseError& e) {
            // A failed attempt is followed by the next one; the caller tells
            // the user once all have failed.
            qDebug("Connection attempt %d failed: %s", attempt, e.what());
        }
    }
    return false;
}

void TDTMWardenix::connectOnce(const QString& databaseName)
{
    // Both connections are closed first so a new name or login starts clean; the service opens
    // first, and the database then takes the credentials read back from the service's parameters.
    IBSecurityService1.close();
    IBSecurityService1.setServerName(serverNameOf(databaseName));
    IBSecurityService1.open();

    IBDatabaseFB.close();
    IBDatabaseFB.setDatabaseName(databaseName);
    const QStringList service = IBSecurityService1.params();
    IBDatabaseFB.setParams(
        {QStringLiteral("user_name=") + ParamBlock::value(service, QStringLiteral("user_name")),
         QStringLiteral("password=") + ParamBlock::value(service, QStringLiteral("Password")),
         QStringLiteral("lc_ctype=UNICODE_FSS")});
    IBDatabaseFB.open();
}

// Counts the held rights with the name upper-cased, the form the server stores it in. The result
// is true only when the count equals NeededRights exactly, and false when no row comes back.
bool TDTMWardenix::hasCatalogueRights(const QString& userName)
{
    IBTransaction1.ensureStarted();
    IBSQL1.setSql(NewUserGrants::heldRightsSql());
    IBSQL1.setParam(QStringLiteral("USER_NAME"), userName.toUpper());
    // The statement is closed on every exit, including when execute or next throws.
    const auto closeStatement = qScopeGuard([this] { IBSQL1.close(); });
    IBSQL1.execute();
    return IBSQL1.next() && IBSQL1.field(0).toInt() == NewUserGrants::NeededRights;
}

// Which side tables exist is read in the same transaction before any grant is built. An exception
// from one grant stops the rest, with each statement still closed, and the transaction stays open
// for the caller.
void TDTMWardenix::grantCatalogueRights(const QString& userName)
{
    IBTransaction1.ensureStarted();
    const NewUserGrants::SideTables present =
        NewUserGrants::sideTablesOf(IBDatabaseFB.schemaFacts(IBTransaction1));
    for (const QString& grant : NewUserGrants::statements(userName, present)) {
        IBSQL1.setSql(grant);
        const auto closeStatement = qScopeGuard([this] { IBSQL1.close(); });
        IBSQL1.execute();
    }
}

void TDTMWardenix::endTransaction() noexcept
{
    if (!IBTransaction1.inTransaction())
        return;
    try {
        IBTransaction1.commit();
    } catch (const DatabaseError& e) {
        qWarning("Ending the transaction failed: %s", e.what());
    }
}

bool TDTMWardenix::isSysdba() const
{
    // The comparison ignores case, so "sysdba" also counts.
    return ParamBlock::value(IBSecurityService1.params(), QStringLiteral("user_name")).toUpper() ==
           QLatin1String("SYSDBA");
}

CatalogueLogin TDTMWardenix::catalogueLogin() const
{
    const QStringList service = IBSecurityService1.params();
    return {IBDatabaseFB.databaseName(), ParamBlock::value(service, QStringLiteral("user_name")),
            ParamBlock::value(service, QStringLiteral("password"))};
}

// Empty while disconnected. An older catalogue gets a note instead of a read, and a read error is
// logged and shown as a short failure text.
QString TDTMWardenix::lastBackupText()
{
    if (!IBDatabaseFB.isConnected())
        return {};
    try {
        if (CatalogueVersion::read(IBDatabaseFB) < CatalogueVersion::kBackupRecord)
            return QStringLiteral("記録なし（古い形式のカタログです）");
        return BackupRecord::describe(BackupRecord::read(IBDatabaseFB));
    } catch (const DatabaseError& e) {
        qWarning("Reading the last backup failed: %s", e.what());
        return QStringLiteral("読み取れませんでした");
    }
}

QString TDTMWardenix::lastBackupFolder() const
{
    auto session = m_settings.open();
    return session->readString(SettingsKeys::wardenixBackupFolder());
}

void TDTMWardenix::setLastBackupFolder(const QString& folder)
{
    auto session = m_settings.open();
    session->writeString(SettingsKeys::wardenixBackupFolder(), folder);
    session->close();
}
