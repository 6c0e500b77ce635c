/*
 * Returns a path only for host-less "file:" addresses and rejects any path that starts with two
 * slashes of either kind.
 */
#include "ui/LocalFile.h"

namespace {

bool isSlash(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

QString LocalFile::pathOf(const QUrl& url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return {};
    const QString path = url.toLocalFile();
    return isNetworkPath(path) ? QString() : path;
}

bool LocalFile::isNetworkPath(const QString& path)
{
    // "//srv" and "\\srv" qualify. A single leading slash, or any path shorter than two
    // characters, does not.
    return path.size() >= 2 && isSlash(path[0]) && isSlash(path[1]);
}
