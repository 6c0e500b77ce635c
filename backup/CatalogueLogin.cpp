/*
 * Builds connection parameters for a login, and copies it onto another database of the same
 * server.
 */
#include "backup/CatalogueLogin.h"

QStringList CatalogueLogin::params() const
{
    QStringList lines{QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=") + user};
    // With an empty password, as for the embedded engine, no password line is sent at all.
    if (!password.isEmpty())
        lines << QStringLiteral("password=") + password;
    return lines;
}

CatalogueLogin CatalogueLogin::on(const QString& otherDatabase) const
{
    CatalogueLogin other = *this;
    other.database = otherDatabase;
    return other;
}
