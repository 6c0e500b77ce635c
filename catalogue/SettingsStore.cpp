#include "catalogue/SettingsStore.h"

#include "catalogue/QSettingsSession.h"
#include "catalogue/SettingsFileRepair.h"
#include "prompt/Prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

SettingsStore::SettingsStore(const QString& exeName, Prompter* prompter)
    : m_exeName(exeName), m_prompter(prompter)
{
}

SettingsStore::SettingsStore(const QString& exeName, const QString& filePath, Prompter* prompter)
    : m_exeName(exeName), m_prompter(prompter), m_filePath(filePath)
{
}

SettingsStore SettingsStore::atFile(const QString& path, Prompter* prompter)
{
    return SettingsStore(QFileInfo(path).completeBaseName(), path, prompter);
}

QString SettingsStore::currentExeName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

std::unique_ptr<QSettings> SettingsStore::makeSettings() const
{
    if (m_filePath.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Tavrin"),
                                           QStringLiteral("LuxnoteV3/") + m_exeName);
    return std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

void SettingsStore::repairFile()
{
#ifdef Q_OS_WIN
    if (m_filePath.isEmpty())
        return; // the registry has no lines
#endif
    const QString fileName = location();
    QFile file(fileName);
    // A missing file is an empty store; an unreadable one is QSettings' to report.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const SettingsFileRepair::Result result = SettingsFileRepair::repair(file.readAll());
    file.close();
    if (result.ignored.isEmpty())
        return;
    // The file is rewritten without those lines (QSettings would drop them at
    // its next save anyway), keeping its permissions: it may hold a password.
    QSaveFile out(fileName);
    const bool saved = out.open(QIODevice::WriteOnly) &&
                       out.write(result.kept) == result.kept.size() && out.commit();
    if (!saved)
        qWarning("The settings file %s could not be rewritten: %s", qPrintable(fileName),
                 qPrintable(out.errorString()));
    // Once per store: a file that could not be rewritten would warn at every use.
    if (m_repairWarned)
        return;
    m_repairWarned = true;
    const QString warning = SettingsFileRepair::warning(fileName, result.ignored);
    if (m_prompter)
        m_prompter->warning(warning);
    else
        qWarning("%s", qUtf8Printable(warning));
}

std::unique_ptr<SettingsSession> SettingsStore::open()
{
    repairFile();
    return std::make_unique<QSettingsSession>(makeSettings());
}

QString SettingsStore::location() const
{
    return makeSettings()->fileName();
}
