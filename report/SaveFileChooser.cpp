/*
 * Asks the prompter for the path of a file to write. A returned name with no suffix gets the given
 * extension, and the user is asked before an existing file under the completed name is
 * overwritten.
 */
#include "report/SaveFileChooser.h"

#include "prompt/Prompter.h"

#include <QDir>
#include <QFileInfo>

QString SaveFileChooser::choose(Prompter& prompter, const QString& title, const QString& fileName,
                                const std::vector<FileFilter>& filters, const QString& extension)
{
    FileDialogOptions options;
    options.title = title;
    // Only an absolute name gives the dialog a starting folder; a bare name leaves the folder to
    // the prompter.
    if (const QFileInfo info(fileName); info.isAbsolute())
        options.folder = info.absolutePath();
    options.fileName = fileName;
    options.filters = filters;
    options.defaultExtension = extension;
    QString path = prompter.saveFileName(options).value_or(QString());
    if (path.isEmpty())
        return {};
    // With the extension "pdf", "out" becomes "out.pdf"; a path that already has a suffix is
    // returned unchanged and is not asked about here.
    if (QFileInfo(path).suffix().isEmpty() && !extension.isEmpty()) {
        path += u'.' + extension;
        if (QFileInfo::exists(path) && !prompter.confirm(overwriteQuestion(path)))
            return {};
    }
    return path;
}

QString SaveFileChooser::overwriteQuestion(const QString& path)
{
    return QStringLiteral("%1 は既に存在します。\r\n上書きしますか？")
        .arg(QDir::toNativeSeparators(path));
}
