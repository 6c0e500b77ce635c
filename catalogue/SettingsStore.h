#pragma once

#include "catalogue/AbstractSettingsStore.h"

#include <QString>

class Prompter;
class QSettings;

// The per-user settings store of the programs over QSettings: native format,
// user scope, organisation "Tavrin", application "LuxnoteV3/<exe name>" (the
// registry key Software\Tavrin\LuxnoteV3\<exe name> on Windows,
// ~/.config/Tavrin/LuxnoteV3/<exe name>.conf on Linux).
class SettingsStore : public AbstractSettingsStore
{
public:
    // The store of the program with this executable base name. The prompter
    // (not owned) shows the repair warning; without one it goes to the console.
    explicit SettingsStore(const QString& exeName = currentExeName(), Prompter* prompter = nullptr);
    // A store kept in the given INI file, for tests and tools.
    static SettingsStore atFile(const QString& path, Prompter* prompter = nullptr);

    // Before the first reading of the file, lines QSettings cannot read are
    // taken out of it and named in one warning.
    std::unique_ptr<SettingsSession> open() override;

    QString exeName() const { return m_exeName; }
    // Where the values live: the file, or the registry path on Windows.
    QString location() const;

    // The running program's file name without folder and extension.
    static QString currentExeName();

private:
    std::unique_ptr<QSettings> makeSettings() const;
    void repairFile();
    SettingsStore(const QString& exeName, const QString& filePath, Prompter* prompter);

    QString m_exeName;
    Prompter* m_prompter;
    QString m_filePath; // empty: the native per-user location
    bool m_repairWarned = false;
};
