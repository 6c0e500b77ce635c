#pragma once

#include <QString>

class AbstractSettingsStore;
class Prompter;

// The first start of a new user, whose settings name no catalogue yet: the
// first-run window, and the work of the choice made in it. A catalogue made
// or opened here is stored in the settings, so the next start goes straight
// to it.
class FirstRun
{
public:
    enum class Outcome
    {
        CatalogueReady,    // the settings name a catalogue to connect to
        ConnectInSettings, // the user names a server's catalogue in the settings window
        Quit               // the window was closed without a choice
    };
    struct Folders
    {
        QString userData;    // where the user's own catalogues are made
        QString shippedDemo; // the demo catalogue shipped with the program
    };

    // The user's data folder (~/.local/share/LuxnoteV3) and the demo
    // catalogue among the program's shipped files.
    static Folders defaultFolders();
    // No catalogue is stored (or an empty name).
    static bool needed(AbstractSettingsStore& settings);

    // The prompter (not owned) shows the window and the error boxes.
    FirstRun(AbstractSettingsStore& settings, Prompter& prompter, Folders folders);

    // Shows the window until a choice has worked out or the user closes it.
    // A choice that fails says why, and the window comes again.
    Outcome run();

    // An empty catalogue at the newest version, made as the catalogue tool
    // makes one, under a name not taken yet; stored in the settings. Its
    // file name is returned; throws when it cannot be made.
    QString createCatalogue();
    // The user's copy of the shipped demo catalogue (made once, then kept
    // with the user's changes); stored in the settings. Throws when the
    // program has none or it cannot be copied.
    QString openDemo();

private:
    void store(const QString& databaseName);

    AbstractSettingsStore& m_settings;
    Prompter& m_prompter;
    Folders m_folders;
};
