/*
 * Wraps an owned QSettings as a text store whose keys are "section/name". Reads and writes go
 * through settings(), which throws once close() has taken the store. close() syncs and reports a
 * failed write by throwing, while the destructor only syncs.
 */
#include "catalogue/QSettingsSession.h"

#include <QSettings>
#include <QStringList>
#include <stdexcept>

namespace {
QString keyOf(const QString& section, const QString& name)
{
    return section + u'/' + name;
}
} // namespace

QSettingsSession::QSettingsSession(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

QSettingsSession::~QSettingsSession()
{
    if (m_settings)
        m_settings->sync(); // a destructor reports nothing; close() does
}

QSettings& QSettingsSession::settings() const
{
    if (!m_settings)
        throw std::logic_error("The settings store is closed.");
    return *m_settings;
}

std::optional<QString> QSettingsSession::text(const QString& section, const QString& name) const
{
    // An absent key gives an invalid QVariant, which is reported as no value rather than as an
    // empty text.
    const QVariant value = settings().value(keyOf(section, name));
    if (!value.isValid())
        return std::nullopt;
    // A hand-edited INI line "a, b" comes back as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void QSettingsSession::setText(const QString& section, const QString& name, const QString& value)
{
    settings().setValue(keyOf(section, name), value);
}

void QSettingsSession::close()
{
    if (!m_settings)
        return;
    // The store is moved out first, so a throw below still leaves the session closed, and a second
    // close does nothing.
    const std::unique_ptr<QSettings> settings = std::move(m_settings);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("設定を保存できませんでした。\r\n%1")
                                     .arg(settings->fileName())
                                     .toStdString());
}
