#pragma once

#include <QString>

class QWidget;

// The file dialogs and message boxes of the preview and the designer, behind
// an interface so that tests answer them without a modal window.
class ReportPrompter
{
public:
    virtual ~ReportPrompter() = default;

    // An empty result means the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                                 const QString& filter) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Yes/No; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
};
