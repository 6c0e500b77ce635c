/*
 * Lists the picture files of a folder by their suffix alone, going into subfolders on request,
 * sorted by path so the import goes through them in the same order on every run.
 */
#include "importing/FolderScan.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace FolderScan {

bool looksLikePicture(const QString& path)
{
    static const QStringList suffixes{QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("jpe"),  QStringLiteral("png"),
                                      QStringLiteral("gif"),  QStringLiteral("bmp"),
                                      QStringLiteral("tif"),  QStringLiteral("tiff"),
                                      QStringLiteral("heic"), QStringLiteral("webp")};
    // The case is ignored, so "IMG.JPG" counts; a name without a dot has an empty suffix and is
    // passed over.
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QStringList files(const QString& folder, bool recursive)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (looksLikePicture(path))
            out << path;
    }
    // Case-sensitive comparison of UTF-16 code units, whatever order the file system gave.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace FolderScan
