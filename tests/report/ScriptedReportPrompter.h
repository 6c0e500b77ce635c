#pragma once

#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// The scripted prompter as the preview and designer tests drive it: answers
// file dialogs, questions and modal dialogs from lists and records every
// message as "kind:text"; a prompt the test did not script fails the test
// instead of blocking. Progress windows are the scripted prompter's own.
class ScriptedReportPrompter : public ScriptedPrompter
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

    std::optional<QString> openFileName(const FileDialogOptions& options) override
    {
        return next(options.title);
    }
    std::optional<QString> folderName(const FileDialogOptions& options) override
    {
        return next(options.title);
    }
    std::optional<QString> saveFileName(const FileDialogOptions& options) override
    {
        defaultExtensions << options.defaultExtension;
        return next(options.title);
    }
    MessageResult message(MessageKind kind, const QString&, const QString& text,
                          MessageButtons buttons) override
    {
        if (buttons == MessageButtons::Ok) {
            messages << (kind == MessageKind::Error ? "error:" : "information:") + text;
            return MessageResult::Ok;
        }
        messages << "confirm:" + text;
        if (confirmAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return MessageResult::No;
        }
        return confirmAnswers.takeFirst() ? MessageResult::Yes : MessageResult::No;
    }
    int choose(MessageKind, const QString&, const QString& text,
               const QStringList& choices) override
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
    std::optional<QString> next(const QString& title)
    {
        if (fileAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
            return std::nullopt;
        }
        const QString answer = fileAnswers.takeFirst();
        if (answer.isEmpty())
            return std::nullopt; // cancelled
        return answer;
    }
};
