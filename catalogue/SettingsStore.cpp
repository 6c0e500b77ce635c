#include "catalogue/SettingsStore.h"

#include "catalogue/QSettingsSession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

SettingsStore::SettingsStore(const QString& exeName) : m_exeName(exeName) {}

SettingsStore::SettingsStore(const QString& exeName, const QString& filePath)
    : m_exeName(exeName), m_filePath(filePath)
{
}

SettingsStore SettingsStore::atFile(const QString& path)
{
    return SettingsStore(QFileInfo(path).completeBaseName(), path);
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

std::unique_ptr<SettingsSession> SettingsStore::open()
{
    return std::make_unique<QSettingsSession>(makeSettings());
}

QString SettingsStore::location() const
{
    return makeSettings()->fileName();
}
