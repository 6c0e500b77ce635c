/*
 * Implements the typed reading and writing rules on top of the text() and setText() pair that each
 * concrete session supplies. A value read as a number or boolean passes through parseInteger(). A
 * written integer passes through QString::number(), and a boolean becomes "1" or "0".
 */
#include "catalogue/SettingsSession.h"

SettingsSession::~SettingsSession() = default;

// Examples: "+12" gives 12. "-" has no digit, and " 7" and "1.5" hold a non-digit, so all three
// give nothing. "99999999999" has only digits but fails toInt(), so it gives nothing too.
std::optional<int> SettingsSession::parseInteger(const QString& text)
{
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString SettingsSession::readString(const QString& section, const QString& name,
                                    const QString& defaultValue) const
{
    return text(section, name).value_or(defaultValue);
}

int SettingsSession::readInteger(const QString& section, const QString& name,
                                 int defaultValue) const
{
    const std::optional<QString> stored = text(section, name);
    if (!stored)
        return defaultValue;
    return parseInteger(*stored).value_or(defaultValue);
}

bool SettingsSession::readBool(const QString& section, const QString& name, bool defaultValue) const
{
    // Example: a stored "2" is true and "0" is false. "true" is not a number, so it yields the
    // default.
    return readInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsSession::writeString(const QString& section, const QString& name, const QString& value)
{
    setText(section, name, value);
}

void SettingsSession::writeInteger(const QString& section, const QString& name, int value)
{
    setText(section, name, QString::number(value));
}

void SettingsSession::writeBool(const QString& section, const QString& name, bool value)
{
    // Writes exactly the texts that readBool() reads back as true and false.
    setText(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString SettingsSession::readString(const SettingsKey& key) const
{
    return readString(key.section, key.name, key.defaultText);
}

int SettingsSession::readInteger(const SettingsKey& key) const
{
    // A default text that is not a number, such as an empty one, counts as 0.
    return readInteger(key.section, key.name, parseInteger(key.defaultText).value_or(0));
}

bool SettingsSession::readBool(const SettingsKey& key) const
{
    return readBool(key.section, key.name, parseInteger(key.defaultText).value_or(0) != 0);
}

void SettingsSession::writeString(const SettingsKey& key, const QString& value)
{
    writeString(key.section, key.name, value);
}

void SettingsSession::writeInteger(const SettingsKey& key, int value)
{
    writeInteger(key.section, key.name, value);
}

void SettingsSession::writeBool(const SettingsKey& key, bool value)
{
    writeBool(key.section, key.name, value);
}
