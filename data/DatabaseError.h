#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IStatus;
}

// Every failure reported by the database client: the server's message text,
// the error codes of the whole status vector, the SQLSTATE and a category.
// what() is the message, below a Japanese first line when the connection was
// lost; message() is the client's text alone.
class DatabaseError : public std::runtime_error
{
public:
    enum class Category
    {
        Connection,
        Conflict,
        Constraint,
        Privilege,
        Other
    };

    DatabaseError(const QString& message, Category category = Category::Other,
                  std::vector<long> codes = {}, QString sqlState = {});
    static DatabaseError fromStatus(Firebird::IStatus* status);

    QString message() const { return m_message; }
    Category category() const { return m_category; }
    const std::vector<long>& codes() const { return m_codes; }
    QString sqlState() const { return m_sqlState; }
    bool hasCode(long code) const;
    // The connection went away under a working attachment (a server restart,
    // a network cut, an administrator): distinct from failing to connect.
    bool connectionLost() const;
    // An attach failed because the database file cannot be opened (most
    // often: there is none of that name).
    bool cannotOpenFile() const;
    // The first line of what() for such an error.
    static QString connectionLostText()
    {
        return QStringLiteral("データベースとの接続が切れました。");
    }

    static Category categoryOf(const std::vector<long>& codes);

private:
    QString m_message;
    Category m_category;
    std::vector<long> m_codes;
    QString m_sqlState;
};
