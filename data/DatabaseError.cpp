/*
 * Builds a DatabaseError from a Firebird status. fromStatus formats the message, walks the status
 * vector to collect every gds code and the SQLSTATE, and categoryOf sorts the codes into a
 * category. The constructor puts the connection-lost line above the message in what() when a
 * lost-connection code is present, while message() keeps the client's text alone. connectionLost
 * uses that same short code list, which is narrower than the Connection category, since that
 * category also covers failures to connect.
 */
#include "data/DatabaseError.h"

#include "data/FbClient.h"

#include <algorithm>
#include <firebird/Interface.h>
#include <ibase.h>

namespace {
bool anyLostCode(const std::vector<long>& codes)
{
    // These codes are a subset of the Connection codes: only those for a working attachment that
    // was cut, not those for failing to connect.
    return std::any_of(codes.begin(), codes.end(), [](long code) {
        return code == isc_network_error || code == isc_net_read_err || code == isc_net_write_err ||
               code == isc_conn_lost || code == isc_shutdown || code == isc_att_shutdown;
    });
}

// What the default error box shows: a lost connection says so first, in
// the user's language, above the client's own message.
std::string whatOf(const QString& message, const std::vector<long>& codes)
{
    if (anyLostCode(codes))
        return (DatabaseError::connectionLostText() + QStringLiteral("\r\n") + message)
            .toStdString();
    return message.toStdString();
}
} // namespace

DatabaseError::DatabaseError(const QString& message, Category category, std::vector<long> codes,
                             QString sqlState)
    : std::runtime_error(whatOf(message, codes)), m_message(message), m_category(category),
      m_codes(std::move(codes)), m_sqlState(std::move(sqlState))
{
}

bool DatabaseError::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

DatabaseError::Category DatabaseError::categoryOf(const std::vector<long>& codes)
{
    // The first code is often a generic wrapper ("lock conflict on no wait
    // transaction", "violation of ..."), so the whole vector is scanned.
    auto any = [&codes](std::initializer_list<long> wanted) {
        return std::any_of(codes.begin(), codes.end(), [&wanted](long c) {
            return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
        });
    };
    // Categories are tried in this order, so a vector holding both isc_net_read_err and
    // isc_lock_conflict counts as Connection, not Conflict.
    if (any({isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_read_err,
             isc_net_write_err, isc_unavailable, isc_login, isc_io_error, isc_bad_db_format,
             isc_conn_lost, isc_shutdown, isc_att_shutdown}))
        return Category::Connection;
    if (any({isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_concurrent_transaction}))
        return Category::Conflict;
    if (any({isc_unique_key_violation, isc_no_dup, isc_foreign_key, isc_check_constraint,
             isc_not_valid}))
        return Category::Constraint;
    if (any({isc_no_priv}))
        return Category::Privilege;
    return Category::Other;
}

bool DatabaseError::cannotOpenFile() const
{
    return hasCode(isc_io_error);
}

bool DatabaseError::connectionLost() const
{
    return anyLostCode(m_codes);
}

DatabaseError DatabaseError::fromStatus(Firebird::IStatus* status)
{
    char text[2048];
    // The formatted text is limited to this 2048-byte buffer.
    fbUtil()->formatStatus(text, sizeof text, status);

    // The vector holds clusters: isc_arg_gds code, then arguments of several
    // kinds; isc_arg_sql_state carries the SQLSTATE as a string.
    std::vector<long> codes;
    QString sqlState;
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        // Each step reads the kind tag, then skips the arguments that kind carries: one for most
        // kinds, two for isc_arg_cstring (a length and a pointer).
        const intptr_t kind = *v++;
        switch (kind) {
        case isc_arg_gds:
            codes.push_back(static_cast<long>(*v++));
            break;
        case isc_arg_sql_state:
            // When a vector holds more than one SQLSTATE cluster, the last one wins.
            sqlState = QString::fromLatin1(reinterpret_cast<const char*>(*v++));
            break;
        case isc_arg_cstring:
            v += 2;
            break;
        default:
            ++v;
            break;
        }
    }
    QString message = QString::fromUtf8(text).trimmed();
    // An empty formatted text still gives a readable message.
    if (message.isEmpty())
        message = QStringLiteral("Database error");
    const Category category = categoryOf(codes);
    return DatabaseError(message, category, std::move(codes), std::move(sqlState));
}
