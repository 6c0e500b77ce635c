#pragma once

#include <QStringList>
#include <functional>
#include <vector>

namespace Firebird {
class IService;
}

// A connection to a server's service manager ("<server>:service_mgr" over
// TCP/IP) for the user accounts of its security database: list, add, change
// the password of and delete users. Parameters are text lines
// ("user_name=...", "password=..."); with the login prompt on, the prompt
// offers them and what it confirms replaces them.
class SecurityService
{
public:
    // Asked before each attach when the login prompt is on; false cancels.
    using LoginHandler =
        std::function<bool(const QString& serverName, QString& userName, QString& password)>;

    SecurityService();
    ~SecurityService();
    SecurityService(const SecurityService&) = delete;
    SecurityService& operator=(const SecurityService&) = delete;

    void setServerName(const QString& name) { m_serverName = name; }
    QString serverName() const { return m_serverName; }
    // The service manager's name as the client library is given it.
    QString serviceName() const;
    void setParams(const QStringList& lines) { m_params = lines; }
    QStringList params() const { return m_params; }
    void setLoginPrompt(bool on) { m_loginPrompt = on; }
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }

    void open();
    void close();
    bool isActive() const { return m_service != nullptr; }

    // Every account's user name, as the server keeps it.
    QStringList displayUsers();
    void addUser(const QString& userName, const QString& password);
    void modifyUser(const QString& userName, const QString& password);
    void deleteUser(const QString& userName);

private:
    Firebird::IService& service() const;
    void run(const std::vector<unsigned char>& request);
    void waitUntilDone();

    static constexpr qint64 kIdleTimeoutMs = 30000;

    QString m_serverName;
    QStringList m_params;
    bool m_loginPrompt = false;
    LoginHandler m_loginHandler;
    Firebird::IService* m_service = nullptr;
};
