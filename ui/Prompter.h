#pragma once

#include "ui/PromptTypes.h"

#include <QStringList>
#include <memory>
#include <optional>

class QDialog;

// The one door through which the program shows message boxes, questions, file
// dialogs, the login dialog and modal windows. The program installs the Qt
// implementation; tests put a scripted one in place, so nothing ever blocks.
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
    virtual std::optional<QString> saveFileName(const FileDialogOptions& options) = 0;
    // The user name and password confirmed, or nothing when the user cancels.
    virtual std::optional<LoginAnswer> login(const LoginRequest& request) = 0;
    // Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or done()'s
    // code).
    virtual int showModal(QDialog& dialog) = 0;

    // Boxes with an OK button.
    void warning(const QString& text, const QString& title = {});
    void error(const QString& text, const QString& title = {});
    void information(const QString& text, const QString& title = {});
    // A box with Yes and No; true for Yes.
    bool askYesNo(MessageKind kind, const QString& text, const QString& title = {});
    bool confirm(const QString& text, const QString& title = {});

    // The title a box of this kind carries when the caller gives none.
    static QString defaultTitle(MessageKind kind);

    // The prompter in place; throws std::logic_error when none is.
    static Prompter& instance();
    static bool isInstalled();
    // Puts a prompter in place for the rest of the process (the program's main()).
    static void install(std::unique_ptr<Prompter> prompter);

private:
    friend class ScopedPrompter;
    static Prompter*& current();
};
