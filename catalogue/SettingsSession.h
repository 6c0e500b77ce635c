#pragma once

#include "catalogue/SettingsKey.h"

#include <optional>

// One opening of the settings store: text values by section and name, and the
// typed reading rules over them. Closing writes pending changes back; an
// object that ends without close() closes quietly.
class SettingsSession
{
public:
    virtual ~SettingsSession();

    // The stored text, or nothing when the value is missing.
    virtual std::optional<QString> text(const QString& section, const QString& name) const = 0;
    // Stores the text; the section is created when missing.
    virtual void setText(const QString& section, const QString& name, const QString& value) = 0;
    // Writes pending changes back; throws when that fails. Later calls do nothing.
    virtual void close() = 0;

    // A missing text gives the default; an existing empty text stays empty.
    QString readString(const QString& section, const QString& name,
                       const QString& defaultValue) const;
    // A missing value or one that is not a decimal number gives the default.
    int readInteger(const QString& section, const QString& name, int defaultValue) const;
    // Read as an integer (same rule); any non-zero number is true.
    bool readBool(const QString& section, const QString& name, bool defaultValue) const;
    void writeString(const QString& section, const QString& name, const QString& value);
    void writeInteger(const QString& section, const QString& name, int value);
    void writeBool(const QString& section, const QString& name, bool value);

    QString readString(const SettingsKey& key) const;
    int readInteger(const SettingsKey& key) const;
    bool readBool(const SettingsKey& key) const;
    void writeString(const SettingsKey& key, const QString& value);
    void writeInteger(const SettingsKey& key, int value);
    void writeBool(const SettingsKey& key, bool value);

    // An optionally signed run of ASCII digits that fits an int; nothing otherwise.
    static std::optional<int> parseInteger(const QString& text);
};
