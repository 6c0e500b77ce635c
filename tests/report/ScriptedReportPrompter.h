#pragma once

#include "report/ReportPrompter.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Answers file dialogs, questions and modal dialogs from queues and records
// every message; a prompt the test did not script fails the test instead of
// blocking.
class ScriptedReportPrompter : public ReportPrompter
{
public:
    using DialogAction = std::function<int(QDialog&)>;

    QStringList fileAnswers;
    QList<bool> confirmAnswers; // Yes is true
    QStringList choiceAnswers;  // the button's text, or "キャンセル"
    // Each works on the shown dialog and returns the dialog's result.
    QList<DialogAction> modalAnswers;
    QStringList messages;
    QStringList defaultExtensions; // of the save dialogs, in order

    QString openFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return next(title);
    }
    QString saveFileName(QWidget*, const QString& title, const QString&, const QString&,
                         const QString& defaultExtension) override
    {
        defaultExtensions << defaultExtension;
        return next(title);
    }
    void information(QWidget*, const QString& text) override { messages << "information:" + text; }
    void error(QWidget*, const QString& text) override { messages << "error:" + text; }
    bool confirm(QWidget*, const QString& text) override
    {
        messages << "confirm:" + text;
        if (confirmAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        return confirmAnswers.takeFirst();
    }
    int choose(QWidget*, const QString& text, const QStringList& choices) override
    {
        messages << "choose:" + text + " [" + choices.join('/') + "]";
        if (choiceAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return -1;
        }
        const QString answer = choiceAnswers.takeFirst();
        if (answer == QStringLiteral("キャンセル"))
            return -1;
        const int index = static_cast<int>(choices.indexOf(answer));
        EXPECT_GE(index, 0) << answer.toStdString() << " is not offered";
        return index;
    }
    int showModal(QDialog& dialog) override
    {
        messages << "modal:" + QString::fromLatin1(dialog.metaObject()->className());
        if (modalAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.metaObject()->className();
            return QDialog::Rejected;
        }
        dialog.setWindowModality(Qt::ApplicationModal); // as exec() shows it
        dialog.show();
        const int result = modalAnswers.takeFirst()(dialog);
        dialog.done(result);
        return result;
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
