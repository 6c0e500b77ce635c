/*
 * Adapts the report dialogs' prompter interface to the program's Prompter. The parent widgets are
 * dropped, Qt filter strings become FileFilter lists, and a cancelled file dialog comes back as an
 * empty string.
 */
#include "mainwindow/ReportPrompterAdapter.h"

#include "ui/Prompter.h"

#include <QFileInfo>
#include <QRegularExpression>

std::vector<FileFilter> ReportPrompterAdapter::filtersOf(const QString& filter)
{
    // Takes the label before a final parenthesised group without inner parentheses, and the
    // patterns inside it: "fr3ファイル (*.fr3 *.fr)" gives the label "fr3ファイル" and the patterns
    // "*.fr3;*.fr".
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    std::vector<FileFilter> filters;
    // Empty parts, such as the one after a trailing ";;", are skipped.
    for (const QString& part : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = entry.match(part);
        if (!m.hasMatch()) {
            // A part with no trailing group, such as "*.txt", is used trimmed as both its label
            // and its pattern.
            filters.push_back({part.trimmed(), part.trimmed()});
            continue;
        }
        const QStringList patterns = m.captured(2).split(u' ', Qt::SkipEmptyParts);
        filters.push_back({m.captured(1), patterns.join(u';')});
    }
    return filters;
}

QString ReportPrompterAdapter::openFileName(QWidget*, const QString& title,
                                            const QString& directory, const QString& filter)
{
    FileDialogOptions options;
    options.title = title;
    options.folder = directory;
    options.filters = filtersOf(filter);
    // A cancelled dialog gives an empty string.
    return m_prompter.openFileName(options).value_or(QString());
}

QString ReportPrompterAdapter::saveFileName(QWidget*, const QString& title, const QString& fileName,
                                            const QString& filter, const QString& defaultExtension)
{
    FileDialogOptions options;
    options.title = title;
    const QFileInfo info(fileName);
    // Only an absolute name gives a starting folder; a bare name is still offered as the file
    // name.
    if (info.isAbsolute())
        options.folder = info.absolutePath();
    options.fileName = fileName;
    options.filters = filtersOf(filter);
    options.defaultExtension = defaultExtension;
    return m_prompter.saveFileName(options).value_or(QString());
}

void ReportPrompterAdapter::information(QWidget*, const QString& text)
{
    m_prompter.information(text);
}

void ReportPrompterAdapter::error(QWidget*, const QString& text)
{
    m_prompter.error(text);
}

bool ReportPrompterAdapter::confirm(QWidget*, const QString& text)
{
    return m_prompter.confirm(text);
}

int ReportPrompterAdapter::showModal(QDialog& dialog)
{
    return m_prompter.showModal(dialog);
}

int ReportPrompterAdapter::choose(QWidget*, const QString& text, const QStringList& choices)
{
    // Always asked as a confirmation with an empty title; the chosen index is returned as the
    // prompter gives it.
    return m_prompter.choose(MessageKind::Confirmation, {}, text, choices);
}
