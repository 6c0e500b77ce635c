#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;

// SQL run on an open attachment in a transaction of its own, committed once
// every statement has run: what another member's committed work looks like
// to the code under test. A failing statement throws and commits nothing.
void runInOwnTransaction(Database& db, const QStringList& statements);
// One statement with named parameters.
void runInOwnTransaction(Database& db, const QString& sql, const QVariantMap& params = {});
