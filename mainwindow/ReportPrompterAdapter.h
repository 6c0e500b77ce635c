#pragma once

#include "report/ReportPrompter.h"
#include "ui/PromptTypes.h"

#include <vector>

class Prompter;

// Lets the report preview and designer ask their questions through the
// program's prompter, so they show the program's boxes and tests can answer
// them from a script.
class ReportPrompterAdapter : public ReportPrompter
{
public:
    explicit ReportPrompterAdapter(Prompter& prompter) : m_prompter(prompter) {}

    QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                         const QString& filter, const QString& defaultExtension) override;
    void information(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    int showModal(QDialog& dialog) override;

    // A Qt filter such as "fr3ファイル (*.fr3);;すべてのファイル (*.*)" as a type list.
    static std::vector<FileFilter> filtersOf(const QString& filter);

private:
    Prompter& m_prompter;
};
