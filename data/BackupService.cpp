#include "data/BackupService.h"

#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "data/ParamBlock.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <ibase.h>
#include <memory>

namespace {

struct XpbDisposer
{
    void operator()(Firebird::IXpbBuilder* b) const { b->dispose(); }
};
using Xpb = std::unique_ptr<Firebird::IXpbBuilder, XpbDisposer>;

// A start request: the action, the database, the file ("stdout" or "stdin"
// for bytes over the connection) and the option flags.
std::vector<unsigned char> startRequest(unsigned char action, const QString& database,
                                        const char* file, unsigned options)
{
    return fbCall([&] {
        FbStatus st;
        const Xpb b(fbUtil()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
        b->insertTag(&st, action);
        b->insertString(&st, isc_spb_dbname, database.toUtf8().constData());
        if (file)
            b->insertString(&st, isc_spb_bkp_file, file);
        if (action != isc_action_svc_validate)
            b->insertInt(&st, isc_spb_options, static_cast<int>(options));
        const unsigned char* buf = b->getBuffer(&st);
        return std::vector<unsigned char>(buf, buf + b->getBufferLength(&st));
    });
}

[[noreturn]] void badReply()
{
    throw DatabaseError(QStringLiteral("Unreadable reply from the service manager"));
}

// Reads the two-byte length at `p` of the reply and checks that the bytes
// it announces are there.
std::size_t lengthAt(const std::vector<unsigned char>& reply, std::size_t p)
{
    if (p + 2 > reply.size())
        badReply();
    const auto len = static_cast<std::size_t>(isc_portable_integer(&reply[p], 2));
    if (p + 2 + len > reply.size())
        badReply();
    return len;
}

// A send block that waits at most a second for output, so that a stop asked
// for is seen soon even when the server has nothing to say for a while.
std::vector<unsigned char> withTimeout(std::vector<unsigned char> send = {})
{
    send.push_back(isc_info_svc_timeout);
    send.push_back(1);
    send.push_back(0);
    send.push_back(0);
    send.push_back(0);
    return send;
}

// The server takes at most this much of stdin in one send.
constexpr qsizetype kSendPiece = 32 * 1024;
// Measured on Firebird 3: replies of 16 KB bring about 13 MB/s, of 32000
// bytes about 20 MB/s; larger ones come far slower, and some malformed.
constexpr std::size_t kReplySize = 32000;

} // namespace

BackupService::Location BackupService::locate(const QString& connectionString)
{
    const qsizetype colon = connectionString.indexOf(u':');
    // A drive letter ("C:\...") is a local path, as is a name without a colon.
    if (colon < 0 || (colon == 1 && connectionString.size() > 2 &&
                      (connectionString[2] == u'\\' || connectionString[2] == u'/')))
        return {QStringLiteral("service_mgr"), connectionString};
    return {connectionString.left(colon) + QStringLiteral(":service_mgr"),
            connectionString.mid(colon + 1)};
}

BackupService::BackupService(const QString& serviceManager, const QString& user,
                             const QString& password)
    : m_serviceManager(serviceManager), m_user(user), m_password(password)
{
}

BackupService::~BackupService()
{
    close();
}

void BackupService::open()
{
    close();
    const std::vector<unsigned char> spb = ParamBlock::service(m_user, m_password);
    const QByteArray name = m_serviceManager.toUtf8();
    m_service = fbCall([&] {
        FbStatus st;
        FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        return provider->attachServiceManager(&st, name.constData(),
                                              static_cast<unsigned>(spb.size()), spb.data());
    });
}

void BackupService::close() noexcept
{
    if (!m_service)
        return;
    // Detaching ends an action still running on the server's side.
    try {
        detachOrRelease(std::exchange(m_service, nullptr));
    } catch (const DatabaseError& e) {
        qWarning("Detaching from the service manager failed: %s", e.what());
    }
}

void BackupService::start(const std::vector<unsigned char>& request)
{
    fbCall([&] {
        FbStatus st;
        m_service->start(&st, static_cast<unsigned>(request.size()), request.data());
    });
}

void BackupService::query(const std::vector<unsigned char>& send,
                          const std::vector<unsigned char>& items,
                          std::vector<unsigned char>& reply)
{
    reply.assign(kReplySize, isc_info_end);
    fbCall([&] {
        FbStatus st;
        m_service->query(&st, static_cast<unsigned>(send.size()), send.data(),
                         static_cast<unsigned>(items.size()), items.data(),
                         static_cast<unsigned>(reply.size()), reply.data());
    });
}

void BackupService::backup(const QString& database, const Sink& sink, const GoOn& goOn)
{
    open();
    const auto detach = qScopeGuard([this] { close(); });
    // Garbage collection is left to the engine's own sweep: a backup that
    // collects garbage competes with the members' work for no gain here.
    start(startRequest(isc_action_svc_backup, database, "stdout", isc_spb_bkp_no_garbage_collect));
    // No timeout here: with one the server holds every reply for its whole
    // length, while without it a reply comes as soon as it is full.
    const std::vector<unsigned char> send;
    const std::vector<unsigned char> items{isc_info_svc_to_eof};
    std::vector<unsigned char> reply;
    for (;;) {
        if (goOn && !goOn())
            throw AbortOperation();
        query(send, items, reply);
        // The output has ended with an empty piece that no flag of more to
        // come goes with, in whichever order the reply lists them.
        bool empty = false;
        bool more = false;
        for (std::size_t p = 0; p < reply.size() && reply[p] != isc_info_end;) {
            switch (reply[p]) {
            case isc_info_svc_to_eof: {
                const std::size_t len = lengthAt(reply, p + 1);
                if (len > 0)
                    sink(reinterpret_cast<const char*>(&reply[p + 3]), static_cast<qsizetype>(len));
                empty = len == 0;
                p += 3 + len;
                break;
            }
            case isc_info_truncated:
            case isc_info_svc_timeout:
            case isc_info_data_not_ready:
                more = true;
                p += 1;
                break;
            default:
                badReply();
            }
        }
        if (empty && !more)
            break;
    }
    waitUntilStopped();
}

void BackupService::restore(const QString& database, bool replace, const Source& source,
                            const GoOn& goOn)
{
    open();
    const auto detach = qScopeGuard([this] { close(); });
    start(startRequest(isc_action_svc_restore, database, "stdin",
                       replace ? isc_spb_res_replace : isc_spb_res_create));
    const std::vector<unsigned char> items{isc_info_svc_stdin, isc_info_svc_line};
    std::vector<unsigned char> reply;
    std::vector<unsigned char> send = withTimeout();
    QByteArray piece(kSendPiece, Qt::Uninitialized);
    bool sourceEnded = false;
    for (;;) {
        if (goOn && !goOn())
            throw AbortOperation();
        query(send, items, reply);
        send = withTimeout();
        qsizetype wanted = 0;
        bool outputEnded = false;
        bool more = false;
        for (std::size_t p = 0; p < reply.size() && reply[p] != isc_info_end;) {
            switch (reply[p]) {
            case isc_info_svc_stdin:
                if (p + 5 > reply.size())
                    badReply();
                wanted = static_cast<qsizetype>(isc_portable_integer(&reply[p + 1], 4));
                p += 5;
                break;
            case isc_info_svc_line: {
                const std::size_t len = lengthAt(reply, p + 1);
                outputEnded = len == 0;
                p += 3 + len;
                break;
            }
            case isc_info_truncated:
            case isc_info_svc_timeout:
            case isc_info_data_not_ready:
                more = true;
                p += 1;
                break;
            default:
                badReply();
            }
        }
        if (wanted > 0) {
            // The next query carries the bytes asked for; an empty piece
            // tells the server that the backup has ended.
            const qsizetype size =
                sourceEnded ? 0 : source(piece.data(), std::min(wanted, kSendPiece));
            sourceEnded = sourceEnded || size == 0;
            std::vector<unsigned char> data{isc_info_svc_line, static_cast<unsigned char>(size),
                                            static_cast<unsigned char>(size >> 8)};
            data.insert(data.end(), piece.constData(), piece.constData() + size);
            send = withTimeout(std::move(data));
        } else if (outputEnded && !more) {
            break;
        }
    }
    waitUntilStopped();
}

QStringList BackupService::validate(const QString& database)
{
    open();
    const auto detach = qScopeGuard([this] { close(); });
    start(startRequest(isc_action_svc_validate, database, nullptr, 0));
    return readLines();
}

QStringList BackupService::readLines()
{
    QStringList lines;
    const std::vector<unsigned char> items{isc_info_svc_line};
    std::vector<unsigned char> reply;
    for (;;) {
        query(withTimeout(), items, reply);
        bool empty = false;
        bool more = false;
        for (std::size_t p = 0; p < reply.size() && reply[p] != isc_info_end;) {
            if (reply[p] == isc_info_svc_line) {
                const std::size_t len = lengthAt(reply, p + 1);
                if (len > 0)
                    lines << QString::fromUtf8(reinterpret_cast<const char*>(&reply[p + 3]),
                                               static_cast<qsizetype>(len));
                empty = len == 0;
                p += 3 + len;
            } else if (reply[p] == isc_info_truncated || reply[p] == isc_info_svc_timeout ||
                       reply[p] == isc_info_data_not_ready) {
                more = true;
                p += 1;
            } else {
                badReply();
            }
        }
        if (empty && !more)
            break;
    }
    waitUntilStopped();
    return lines;
}

void BackupService::waitUntilStopped()
{
    // The end of the output comes before the action has ended, and a failed
    // action reports its error to a query only once it has.
    const std::vector<unsigned char> items{isc_info_svc_running};
    std::vector<unsigned char> reply;
    for (;;) {
        query({}, items, reply);
        if (reply[0] != isc_info_svc_running)
            badReply();
        if (isc_portable_integer(&reply[1], 4) == 0)
            return;
        QThread::msleep(2);
    }
}
