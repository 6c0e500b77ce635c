#include "report/SaveFileChooser.h"

#include "report/ReportPrompter.h"

#include <QDir>
#include <QFileInfo>

QString SaveFileChooser::choose(ReportPrompter& prompter, QWidget* parent, const QString& title,
                                const QString& fileName, const QString& filter,
                                const QString& extension)
{
    QString path = prompter.saveFileName(parent, title, fileName, filter, extension);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty() && !extension.isEmpty()) {
        path += u'.' + extension;
        if (QFileInfo::exists(path) && !prompter.confirm(parent, overwriteQuestion(path)))
            return {};
    }
    return path;
}

QString SaveFileChooser::overwriteQuestion(const QString& path)
{
    return QStringLiteral("%1 は既に存在します。\r\n上書きしますか？")
        .arg(QDir::toNativeSeparators(path));
}
