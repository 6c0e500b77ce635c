#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The original picture file of a record, from the folder and file name as the
// card shows them, opened with the system's default program. Only a file on
// this machine's file system is ever handed on.
class OriginalFile
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The path the two texts name; empty when either is empty.
    static QString path(const QString& folder, const QString& fileName);
    // BitBtnOpenPhotoFileClick: opens the file, or says "ファイルがありません。".
    static void open(const QString& folder, const QString& fileName, const Opener& opener);

    static QString missing() { return QStringLiteral("ファイルがありません。"); }
};
