#pragma once

#include "report/ReportPrompter.h"

#include <QStringList>
#include <gtest/gtest.h>

// Answers file dialogs from a queue and records every message; a dialog the
// test did not expect fails the test instead of blocking.
class ScriptedReportPrompter : public ReportPrompter
{
public:
    QStringList fileAnswers;
    QStringList messages;

    QString openFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return next(title);
    }
    QString saveFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return next(title);
    }
    void information(QWidget*, const QString& text) override { messages << "information:" + text; }
    void error(QWidget*, const QString& text) override { messages << "error:" + text; }
    bool confirm(QWidget*, const QString& text) override
    {
        messages << "confirm:" + text;
        return true;
    }

private:
    QString next(const QString& title)
    {
        if (fileAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
            return {};
        }
        return fileAnswers.takeFirst();
    }
};
