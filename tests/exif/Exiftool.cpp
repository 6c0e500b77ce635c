/*
 * Runs exiftool for the tests. Exec starts it and waits up to 60 seconds. A run counts as good
 * only on a normal exit with code 0; anything else adds a test failure that shows stderr. Run
 * keeps only that verdict, and Read parses the JSON output.
 */
#include "Exiftool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace Exiftool {

namespace {
QByteArray Exec(const QStringList& Args, bool* Ok)
{
    QProcess p;
    p.start("exiftool", Args);
    *Ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*Ok)
        ADD_FAILURE() << "exiftool " << Args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}
} // namespace

bool Run(const QStringList& Args)
{
    bool ok = false;
    Exec(Args, &ok);
    return ok;
}

QJsonObject Read(const QString& File)
{
    bool ok = false;
    const QByteArray json = Exec({"-j", "-n", File}, &ok);
    // A failed run has already failed the test. Output that is not a JSON array gives an empty
    // object, because at(0) out of range returns an undefined value.
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

} // namespace Exiftool
