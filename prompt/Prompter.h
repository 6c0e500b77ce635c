#pragma once

#include "prompt/PromptTypes.h"

#include <QStringList>
#include <memory>
#include <optional>

class QDialog;

// A progress window with キャンセル, open while its owner lives. Work that is
// done before the window's delay has passed never shows it.
class Progress
{
public:
    virtual ~Progress();
    // How far the work has come, of the maximum asked for (a busy bar ignores it).
    virtual void setValue(int value) = 0;
    virtual void setLabelText(const QString& text) = 0;
    // The user pressed キャンセル.
    virtual bool wasCancelled() const = 0;
};

// The one door through which the program shows message boxes, questions, file
// dialogs, the login dialog, progress windows and modal windows. Each
// program's main() makes the Qt implementation and hands it to the objects
// that ask; tests hand in a scripted one, so nothing ever blocks.
class Prompter
{
public:
    virtual ~Prompter();

    // A message box of the given kind; an empty title takes the kind's own title.
    virtual MessageResult message(MessageKind kind, const QString& title, const QString& text,
                                  MessageButtons buttons) = 0;
    // A message box whose buttons are the given choices, in order, and
    // "キャンセル"; the index of the choice clicked, or -1 for "キャンセル" or
    // when the box is closed.
    virtual int choose(MessageKind kind, const QString& title, const QString& text,
                       const QStringList& choices) = 0;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFileName(const FileDialogOptions& options) = 0;
    // Several existing files chosen at once, or nothing when the user cancels.
    virtual std::optional<QStringList> openFileNames(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogOptions& options) = 0;
    // The chosen existing folder (options.folder is where the dialog starts),
    // or nothing when the user cancels.
    virtual std::optional<QString> folderName(const FileDialogOptions& options) = 0;
    // The user name and password confirmed, or nothing when the user cancels.
    virtual std::optional<LoginAnswer> login(const LoginRequest& request) = 0;
    // Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or done()'s
    // code).
    virtual int showModal(QDialog& dialog) = 0;
    // A modal progress window, shown once the work has taken longer than its delay.
    virtual std::unique_ptr<Progress> progress(const ProgressRequest& request) = 0;

    // Boxes with an OK button.
    void warning(const QString& text, const QString& title = {});
    void error(const QString& text, const QString& title = {});
    void information(const QString& text, const QString& title = {});
    // A box with Yes and No; true for Yes.
    bool askYesNo(MessageKind kind, const QString& text, const QString& title = {});
    bool confirm(const QString& text, const QString& title = {});

    // The title a box of this kind carries when the caller gives none.
    static QString defaultTitle(MessageKind kind);
};
