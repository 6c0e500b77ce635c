#include "data/SecurityService.h"

#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "data/ParamBlock.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <ibase.h>
#include <memory>

namespace {

struct XpbDisposer
{
    void operator()(Firebird::IXpbBuilder* b) const { b->dispose(); }
};
using Xpb = std::unique_ptr<Firebird::IXpbBuilder, XpbDisposer>;

// A start request: the action, then the user name and the password if given.
std::vector<unsigned char> userRequest(unsigned char action, const QString& userName = {},
                                       const QString& password = {})
{
    return fbCall([&] {
        FbStatus st;
        const Xpb b(fbUtil()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
        b->insertTag(&st, action);
        if (!userName.isNull())
            b->insertString(&st, isc_spb_sec_username, userName.toUtf8().constData());
        if (!password.isNull())
            b->insertString(&st, isc_spb_sec_password, password.toUtf8().constData());
        const unsigned char* buf = b->getBuffer(&st);
        return std::vector<unsigned char>(buf, buf + b->getBufferLength(&st));
    });
}

[[noreturn]] void badReply()
{
    throw DatabaseError(QStringLiteral("サービスマネージャーの応答を読み取れませんでした。"));
}

// Reads the user records of a display-users reply: a run of tagged items,
// strings with a two-byte length, ids and flags as four-byte integers.
QStringList parseUsers(const QByteArray& data)
{
    QStringList names;
    qsizetype p = 0;
    auto need = [&](qsizetype n) {
        if (p + n > data.size())
            badReply();
    };
    while (p < data.size()) {
        const unsigned char tag = static_cast<unsigned char>(data[p++]);
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname:
        case isc_spb_sec_groupname: {
            need(2);
            const auto len = static_cast<qsizetype>(
                isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(data.constData() + p), 2));
            p += 2;
            need(len);
            if (tag == isc_spb_sec_username)
                names << QString::fromUtf8(data.constData() + p, len);
            p += len;
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        case isc_spb_sec_admin:
            need(4);
            p += 4;
            break;
        default:
            badReply();
        }
    }
    return names;
}

[[noreturn]] void throwStillBusy()
{
    throw DatabaseError(
        QStringLiteral("サーバーが前の処理を終えません。しばらくしてからやり直してください。"),
        DatabaseError::Category::Other, {isc_svc_in_use});
}

} // namespace

SecurityService::SecurityService() = default;

SecurityService::~SecurityService()
{
    try {
        close();
    } catch (const DatabaseError& e) {
        qWarning("Detaching from the service manager failed: %s", e.what());
    }
}

QString SecurityService::serviceName() const
{
    return m_serverName + QStringLiteral(":service_mgr");
}

void SecurityService::open()
{
    if (isActive())
        return;
    if (m_loginPrompt && m_loginHandler) {
        QString user = ParamBlock::value(m_params, QStringLiteral("user_name"));
        QString password = ParamBlock::value(m_params, QStringLiteral("password"));
        if (!m_loginHandler(m_serverName, user, password))
            throw DatabaseError(QStringLiteral("ログインがキャンセルされました。"),
                                DatabaseError::Category::Connection);
        m_params = ParamBlock::withValue(m_params, QStringLiteral("user_name"), user);
        m_params = ParamBlock::withValue(m_params, QStringLiteral("password"), password);
    }
    // Over TCP/IP the service manager lives on a named host; without one the
    // client would fall back to a local engine instead of the server meant.
    if (m_serverName.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("サーバー名が指定されていません。"),
                            DatabaseError::Category::Connection);
    const std::vector<unsigned char> spb =
        ParamBlock::service(ParamBlock::value(m_params, QStringLiteral("user_name")),
                            ParamBlock::value(m_params, QStringLiteral("password")));
    const QByteArray name = serviceName().toUtf8();
    m_service = fbCall([&] {
        FbStatus st;
        FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        return provider->attachServiceManager(&st, name.constData(),
                                              static_cast<unsigned>(spb.size()), spb.data());
    });
}

void SecurityService::close()
{
    if (!isActive())
        return;
    detachOrRelease(std::exchange(m_service, nullptr));
}

Firebird::IService& SecurityService::service() const
{
    if (!m_service)
        throw DatabaseError(QStringLiteral("サービスマネージャーに接続していません。"),
                            DatabaseError::Category::Connection);
    return *m_service;
}

void SecurityService::run(const std::vector<unsigned char>& request)
{
    Firebird::IService& svc = service();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            fbCall([&] {
                FbStatus st;
                svc.start(&st, static_cast<unsigned>(request.size()), request.data());
            });
            return;
        } catch (const DatabaseError& e) {
            // The server may still be winding down the previous action of
            // this attachment after its output ended: wait and start again.
            if (!e.hasCode(isc_svc_in_use))
                throw;
            if (waited.elapsed() > kIdleTimeoutMs)
                throwStillBusy();
            QThread::msleep(5);
        }
    }
}

void SecurityService::waitUntilDone()
{
    // The action runs on in the server after start() returns. Its output is
    // read until an empty line ends it, and the server is asked until it says
    // the action no longer runs: the end of the output comes before that, and
    // a refusal arrives as the error of a query only once the action has
    // ended. Another start() before then would be refused as busy.
    Firebird::IService& svc = service();
    const unsigned char items[] = {isc_info_svc_line, isc_info_svc_running};
    std::vector<unsigned char> buffer(4096);
    QElapsedTimer waited;
    waited.start();
    bool outputEnded = false;
    for (;;) {
        fbCall([&] {
            FbStatus st;
            svc.query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                      buffer.data());
        });
        bool running = true;
        std::size_t p = 0;
        while (p < buffer.size() && buffer[p] != isc_info_end) {
            if (buffer[p] == isc_info_svc_line) {
                if (p + 3 > buffer.size())
                    badReply();
                const auto len = static_cast<std::size_t>(isc_portable_integer(&buffer[p + 1], 2));
                outputEnded = outputEnded || len == 0;
                p += 3 + len;
            } else if (buffer[p] == isc_info_svc_running) {
                if (p + 5 > buffer.size())
                    badReply();
                running = isc_portable_integer(&buffer[p + 1], 4) != 0;
                p += 5;
            } else {
                badReply();
            }
        }
        if (outputEnded && !running)
            return;
        if (waited.elapsed() > kIdleTimeoutMs)
            throwStillBusy();
        if (outputEnded)
            QThread::msleep(2);
    }
}

QStringList SecurityService::displayUsers()
{
    run(userRequest(isc_action_svc_display_user));
    Firebird::IService& svc = service();
    // The records come in pieces; a piece of length zero ends them. A record
    // may be split between two pieces, so the pieces are joined first.
    QByteArray data;
    const unsigned char items[] = {isc_info_svc_get_users};
    std::vector<unsigned char> buffer(32 * 1024);
    for (;;) {
        fbCall([&] {
            FbStatus st;
            svc.query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                      buffer.data());
        });
        if (buffer[0] != isc_info_svc_get_users)
            badReply();
        const auto len = static_cast<std::size_t>(isc_portable_integer(buffer.data() + 1, 2));
        if (len + 3 >= buffer.size())
            badReply();
        if (len == 0)
            break;
        data.append(reinterpret_cast<const char*>(buffer.data() + 3), static_cast<qsizetype>(len));
    }
    waitUntilDone();
    return parseUsers(data);
}

void SecurityService::addUser(const QString& userName, const QString& password)
{
    run(userRequest(isc_action_svc_add_user, userName, password));
    waitUntilDone();
}

void SecurityService::modifyUser(const QString& userName, const QString& password)
{
    run(userRequest(isc_action_svc_modify_user, userName, password));
    waitUntilDone();
}

void SecurityService::deleteUser(const QString& userName)
{
    run(userRequest(isc_action_svc_delete_user, userName));
    waitUntilDone();
}
