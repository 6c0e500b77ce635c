#pragma once

#include <QString>

// The compiled user guide as the help window reads it. The program ships
// Luxnote.qch and its collection Luxnote.qhc among its shipped files (the
// help folder of ProgramInfo::dataFolder()), which may be read-only; the help engine keeps its
// search index beside the collection, so both files are used from a copy in a writable folder.
class HelpCollection
{
public:
    static QString qchName() { return QStringLiteral("Luxnote.qch"); }
    static QString qhcName() { return QStringLiteral("Luxnote.qhc"); }

    // The folder of the shipped guide.
    static QString defaultShippedFolder();
    // The user's cache folder for the working copy.
    static QString defaultWorkFolder();

    // The working collection file, copied afresh (with the guide, and
    // without a stale search index) when the shipped guide is newer than the
    // copy. Empty when no guide is shipped or the copy cannot be made.
    static QString prepare(const QString& shippedFolder, const QString& workFolder);
};
