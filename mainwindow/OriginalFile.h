#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class Prompter;

// The original picture file of a record, from the folder and file name as the
// card shows them, opened with the system's default program. Only a JPEG file
// (by its first bytes) on this machine's own disks is ever handed on.
class OriginalFile
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The path the two texts name; empty when either is empty.
    static QString path(const QString& folder, const QString& fileName);
    // BitBtnOpenPhotoFileClick: opens the file, or says why it does not.
    static void open(const QString& folder, const QString& fileName, const Opener& opener,
                     Prompter& prompter);
    // The file begins as a JPEG stream does.
    static bool startsAsJpeg(const QString& file);

    static QString missing() { return QStringLiteral("ファイルがありません。"); }
    static QString notJpeg() { return QStringLiteral("JPGファイルではありません。"); }
    static QString notLocal()
    {
        return QStringLiteral("このパソコンのファイルではないため、開けません。");
    }
};
