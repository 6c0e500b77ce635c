/*
 * Declares the Qt-backed overrides of ReportPrompter; the class has no fields, so each call opens
 * its own dialog and keeps nothing between calls.
 */
#pragma once

#include "report/ReportPrompter.h"

// The prompter of the running program: Qt's file dialogs and message boxes.
class QtReportPrompter : public ReportPrompter
{
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                         const QString& filter, const QString& defaultExtension) override;
    void information(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    // Returns the index of the chosen entry, or -1 when the user cancels.
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    int showModal(QDialog& dialog) override;
};
