#pragma once

#include <QString>
#include <QStringList>

class QDialog;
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
    // A name typed without an extension gets defaultExtension (no dot)
    // before the dialog asks whether to overwrite an existing file.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                                 const QString& filter, const QString& defaultExtension) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Yes/No; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // A question whose buttons are the choices, in order, and "キャンセル";
    // the index of the choice, or -1 for "キャンセル" or a closed box.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // Shows a dialog modally (the print dialog, page setup, a preview) and
    // returns its result.
    virtual int showModal(QDialog& dialog) = 0;
};
