#pragma once

#include <QStringList>

// The files a folder import looks at: those named like pictures (a JPEG is
// imported; another picture is listed as not a JPEG), other files passed over.
namespace FolderScan {

// The picture files in the folder (and its subfolders with `recursive`), by path.
QStringList files(const QString& folder, bool recursive);
// Whether the name looks like a picture's.
bool looksLikePicture(const QString& path);

} // namespace FolderScan
