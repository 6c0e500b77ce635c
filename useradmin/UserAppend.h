#pragma once

#include <QString>

class TDTMWardenix;

// The add command: a new account with its rights on the catalogue, or the
// missing rights of an account that already exists (one made before its grants
// failed, or one made by another tool). The grants run first, in the
// catalogue's transaction, and are committed only once the account exists: a
// refused grant leaves no account behind, and "追加しました" is said only
// when the account has its rights.
class UserAppend
{
public:
    enum class Outcome
    {
        Added,     // a new account with its rights
        Granted,   // an existing account given its missing rights
        Unchanged, // refused, declined or failed, with its message shown
    };

    explicit UserAppend(TDTMWardenix& dataModule) : m_dm(dataModule) {}

    // Tells the user every outcome through the prompter.
    Outcome run(const QString& userName, const QString& password);

    static const QString DuplicateUserWarning;
    static QString addedMessage(const QString& userName);
    static QString grantExistingQuestion(const QString& userName);
    static QString grantedMessage(const QString& userName);
    static QString grantsRefusedError(const QString& userName, const QString& reason);
    static QString commitFailedError(const QString& userName, const QString& reason);

private:
    Outcome addNew(const QString& userName, const QString& password);
    Outcome grantExisting(const QString& userName);
    // Rolls back the pending grants; a failure is added to the message.
    QString rolledBack(QString message);

    TDTMWardenix& m_dm;
};
