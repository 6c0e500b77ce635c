#pragma once

#include <QString>
#include <QStringList>

// A catalogue and the login that works on it: the connection string (a
// local path for the embedded engine, or host[/port]:path), the user name
// and the password (empty for the embedded engine). The password only ever
// goes to the client library.
struct CatalogueLogin
{
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;

    // Connection parameters for this login.
    QStringList params() const;
    // The same login on another database of the same server.
    CatalogueLogin on(const QString& otherDatabase) const;
};
