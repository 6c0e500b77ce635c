#pragma once

#include <QString>

class TDTMWardenix;

// バックアップ: a verified backup of the connected catalogue into a folder
// the administrator chooses, with a progress window whose 中止 stops it (no
// file is left then). Every outcome is told through the prompter in plain
// words; the catalogue notes a backup that was read back whole.
class CatalogueBackupRun
{
public:
    enum class Outcome
    {
        Done,
        Cancelled, // the folder dialog or the progress window
        Failed,
    };

    explicit CatalogueBackupRun(TDTMWardenix& dataModule) : m_dm(dataModule) {}

    Outcome run();

    static const QString FolderTitle;
    static const QString CancelledMessage;
    static QString doneMessage(const QString& file, qint64 photos, bool recorded);
    static QString failedMessage(const QString& reason);

private:
    TDTMWardenix& m_dm;
};
