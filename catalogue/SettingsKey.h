#pragma once

#include <QString>

// How a settings value is read; every value is stored as text.
enum class SettingsKind
{
    Text,
    Integer,
    Boolean
};

// One value of the settings store: its section, its name, how it is read and
// its default (as text: integers in decimal, booleans "1" or "0").
struct SettingsKey
{
    QString section;
    QString name;
    SettingsKind kind;
    QString defaultText;
};
