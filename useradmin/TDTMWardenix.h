#pragma once

#include "backup/CatalogueLogin.h"
#include "data/Database.h"
#include "data/SecurityService.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QObject>

class AbstractSettingsStore;
class Prompter;

// Wardenix's data module: the connection to the server's service manager,
// through which accounts are managed, and the connection to the catalogue,
// through which new users are granted its tables. Both are opened with the
// one user name and password given at the login prompt.
class TDTMWardenix : public QObject
{
    Q_OBJECT

public:
    static constexpr int ConnectAttempts = 3;
    static const QString StartupFailedWarning;

    // Runs DataModuleCreate, so the start-up connection is tried at once. The
    // prompter asks for the services login and tells every outcome.
    TDTMWardenix(AbstractSettingsStore& settings, Prompter& prompter, QObject* parent = nullptr);
    ~TDTMWardenix() override;

    // Start-up: connects to the stored catalogue, warning after three failures.
    void DataModuleCreate();

    // Tries the connection procedure up to three times; true once both
    // connections are open. Each attempt shows the login prompt again.
    bool connectTo(const QString& databaseName);

    // The server part of a connection string: the text before the first
    // colon, empty when there is none.
    static QString serverNameOf(const QString& databaseName);

    AbstractSettingsStore& settings() const { return m_settings; }
    Prompter& prompter() const { return m_prompter; }

    // Whether the user holds every right a new user receives on the catalogue.
    bool hasCatalogueRights(const QString& userName);
    // Runs the grant statements in IBTransaction1, starting it when needed;
    // the caller commits or rolls back.
    void grantCatalogueRights(const QString& userName);
    // Commits IBTransaction1 when an operation left it active with nothing
    // but reads; a failure is only logged, since nothing depends on it.
    void endTransaction() noexcept;

    // Whether the login is SYSDBA's, who alone may back up the catalogue.
    bool isSysdba() const;
    // The catalogue with the login the services connection confirmed.
    CatalogueLogin catalogueLogin() const;
    // The catalogue's last verified backup as Wardenix shows it: when and
    // by whom, that there is none, or that the catalogue is too old to say.
    QString lastBackupText();
    QString lastBackupFolder() const;
    void setLastBackupFolder(const QString& folder);

    Database IBDatabaseFB;
    Transaction IBTransaction1;
    SecurityService IBSecurityService1;
    SqlStatement IBSQL1;

private:
    void connectOnce(const QString& databaseName);

    AbstractSettingsStore& m_settings;
    Prompter& m_prompter;
};
