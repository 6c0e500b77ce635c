#pragma once

#include <QString>
#include <QStringList>

// Statement text with ":NAME" parameters turned into the server's "?" form,
// and the name of each "?" in order (a name may stand several times).
struct NamedParams
{
    QString sql;
    QStringList names;

    static NamedParams parse(const QString& text);
};
