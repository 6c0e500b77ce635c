#pragma once

#include "catalogue/SettingsSession.h"

#include <memory>

class QSettings;

// A settings session over one QSettings object; every value is written as text.
class QSettingsSession : public SettingsSession
{
public:
    explicit QSettingsSession(std::unique_ptr<QSettings> settings);
    ~QSettingsSession() override;

    std::optional<QString> text(const QString& section, const QString& name) const override;
    void setText(const QString& section, const QString& name, const QString& value) override;
    void close() override;

private:
    QSettings& settings() const;

    std::unique_ptr<QSettings> m_settings;
};
