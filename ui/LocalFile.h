#pragma once

#include <QString>
#include <QUrl>

// Paths and addresses that name something on this machine's own disks. Texts
// that come from a shared catalogue or a drop are checked here before a file
// is read or handed to the system: a network path would make the system
// reach out to another machine (on Windows, with the user's credentials).
class LocalFile
{
public:
    // The local path of a "file:" address without a host; empty for every
    // other address, "file://server/share/..." included.
    static QString pathOf(const QUrl& url);
    // A path that names another machine: "//server/share" or "\\server\share".
    static bool isNetworkPath(const QString& path);
};
