#include "useradmin/UserAppend.h"

#include "data/DatabaseError.h"
#include "prompt/Prompter.h"
#include "useradmin/TDTMWardenix.h"

#include <QScopeGuard>

const QString UserAppend::DuplicateUserWarning =
    QStringLiteral("登録済みのユーザー名は追加できません。");

QString UserAppend::addedMessage(const QString& userName)
{
    return QStringLiteral("ユーザー：") + userName + QStringLiteral(" を追加しました。");
}

QString UserAppend::grantExistingQuestion(const QString& userName)
{
    return QStringLiteral("ユーザー：") + userName +
           QStringLiteral(" は登録済みですが、このデータベースの権限がありません。\r\n"
                          "権限を付与しますか？（パスワードは変更しません。）");
}

QString UserAppend::grantedMessage(const QString& userName)
{
    return QStringLiteral("ユーザー：") + userName + QStringLiteral(" に権限を付与しました。");
}

QString UserAppend::grantsRefusedError(const QString& userName, const QString& reason)
{
    return QStringLiteral("ユーザー：") + userName +
           QStringLiteral(" に権限を付与できなかったため、追加しませんでした。\r\n") + reason;
}

QString UserAppend::commitFailedError(const QString& userName, const QString& reason)
{
    return QStringLiteral("ユーザー：") + userName +
           QStringLiteral(" は作成されましたが、権限を付与できませんでした。\r\n"
                          "もう一度追加すると、権限だけを付与します。\r\n") +
           reason;
}

namespace {

bool isSysdba(const QString& name)
{
    return name.toUpper() == QLatin1String("SYSDBA");
}

} // namespace

UserAppend::Outcome UserAppend::run(const QString& userName, const QString& password)
{
    // Each operation ends its transaction fully: one kept open by commits
    // retaining would hold the server's oldest snapshot for as long as the
    // window stays open, keeping every user's old record versions.
    const auto endReads = qScopeGuard([this] { m_dm.endTransaction(); });
    // Listing fails with the general error display when there is no
    // services connection; the add does not start then.
    const QStringList existing = m_dm.IBSecurityService1.displayUsers();
    for (const QString& name : existing) {
        if (name.toUpper() == userName.toUpper())
            return grantExisting(userName);
    }
    return addNew(userName, password);
}

UserAppend::Outcome UserAppend::addNew(const QString& userName, const QString& password)
{
    try {
        m_dm.grantCatalogueRights(userName);
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(grantsRefusedError(userName, rolledBack(e.message())));
        return Outcome::Unchanged;
    }
    try {
        m_dm.IBSecurityService1.addUser(userName, password);
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(rolledBack(e.message()));
        return Outcome::Unchanged;
    }
    try {
        m_dm.IBTransaction1.commit();
    } catch (const DatabaseError& e) {
        // The account exists without its rights: a second add finishes it.
        m_dm.prompter().error(commitFailedError(userName, rolledBack(e.message())));
        return Outcome::Unchanged;
    }
    m_dm.prompter().information(addedMessage(userName));
    return Outcome::Added;
}

UserAppend::Outcome UserAppend::grantExisting(const QString& userName)
{
    try {
        // SYSDBA holds every right without grants.
        if (isSysdba(userName) || m_dm.hasCatalogueRights(userName)) {
            m_dm.prompter().warning(DuplicateUserWarning);
            return Outcome::Unchanged;
        }
        // The typed password is not the account's: the user decides whether
        // this account is the one meant.
        if (!m_dm.prompter().confirm(grantExistingQuestion(userName)))
            return Outcome::Unchanged;
        m_dm.grantCatalogueRights(userName);
        m_dm.IBTransaction1.commit();
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(rolledBack(e.message()));
        return Outcome::Unchanged;
    }
    m_dm.prompter().information(grantedMessage(userName));
    return Outcome::Granted;
}

QString UserAppend::rolledBack(QString message)
{
    Transaction& transaction = m_dm.IBTransaction1;
    if (transaction.inTransaction()) {
        try {
            transaction.rollback();
        } catch (const DatabaseError& rollbackError) {
            message += QStringLiteral("\r\n") + rollbackError.message();
        }
    }
    return message;
}
