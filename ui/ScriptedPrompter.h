#pragma once

#include "prompt/Prompter.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

// What a prompt was, as the scripted prompter records it.
enum class PromptKind
{
    Warning,
    Error,
    Information,
    Confirmation,
    OpenFile,
    SaveFile,
    Folder,
    Login,
    Modal,
    Choice
};

// Thrown by the scripted prompter when a prompt comes that the script did not
// expect (no answer left, or an answer that does not fit the prompt).
class UnexpectedPrompt : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A prompter for tests: records every prompt in order and answers each from a
// queue of scripted answers. It never shows a window and never blocks; a
// prompt without a fitting answer is recorded in failures() and throws
// UnexpectedPrompt. Progress windows ask nothing: they are recorded apart
// from the prompts and run to the end unless a test presses キャンセル.
class ScriptedPrompter : public Prompter
{
public:
    struct Call
    {
        PromptKind kind;
        QString title; // as the caller gave it; the dialog's window title for Modal
        QString text;  // message text; database name for Login; class name for Modal
        MessageButtons buttons = MessageButtons::Ok; // message boxes
        FileDialogOptions file;                      // file dialogs
        QString userName;                            // Login: the user name offered
        QStringList choices{};                       // Choice: the buttons offered
    };
    using DialogAction = std::function<void(QDialog&)>;
    // A progress window as the work drove it.
    struct ProgressRecord
    {
        ProgressRequest request;
        int value = 0;        // the last value told
        QStringList labels{}; // label texts told after the first, in order
        bool cancelled = false;
    };

    ScriptedPrompter() = default;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Answers, taken in the order given.
    ScriptedPrompter& answerOk();
    ScriptedPrompter& answerYes();
    ScriptedPrompter& answerNo();
    // A file dialog's or a folder dialog's answer.
    ScriptedPrompter& answerFile(const QString& path);
    // A dialog for several files: these are chosen.
    ScriptedPrompter& answerFiles(const QStringList& paths);
    ScriptedPrompter& answerLogin(const QString& userName, const QString& password);
    // Cancels a file dialog or the login dialog, or rejects a modal dialog.
    ScriptedPrompter& answerCancel();
    // A choice box: the button with this text is clicked (it must be offered).
    ScriptedPrompter& answerChoice(const QString& choice);
    // A modal dialog: it is shown (not modally), the action may work on it,
    // and it is then closed with the given result (unless the action already
    // closed it, in which case the dialog's own result stands).
    ScriptedPrompter& answerModal(int result, DialogAction action = {});
    // A modal dialog that the action must close itself (e.g. by clicking its OK
    // button); the result is whatever the dialog's own code set.
    ScriptedPrompter& answerModal(DialogAction action);
    // The next progress window's キャンセル is pressed once the work has told
    // a value of at least atValue (0: before the work's first check).
    ScriptedPrompter& cancelProgress(int atValue = 0);

    const std::vector<Call>& calls() const { return m_calls; }
    // The texts of the recorded prompts, in order.
    QStringList texts() const;
    const QStringList& failures() const { return m_failures; }
    const std::vector<ProgressRecord>& progressWindows() const { return m_progress; }
    std::size_t pendingAnswers() const { return m_answers.size(); }
    // Every answer used and nothing unexpected happened.
    bool finished() const
    {
        return m_answers.empty() && m_cancelAt.empty() && m_failures.isEmpty();
    }

    MessageResult message(MessageKind kind, const QString& title, const QString& text,
                          MessageButtons buttons) override;
    int choose(MessageKind kind, const QString& title, const QString& text,
               const QStringList& choices) override;
    std::optional<QString> openFileName(const FileDialogOptions& options) override;
    std::optional<QStringList> openFileNames(const FileDialogOptions& options) override;
    std::optional<QString> saveFileName(const FileDialogOptions& options) override;
    std::optional<QString> folderName(const FileDialogOptions& options) override;
    std::optional<LoginAnswer> login(const LoginRequest& request) override;
    int showModal(QDialog& dialog) override;
    std::unique_ptr<Progress> progress(const ProgressRequest& request) override;

private:
    class ScriptedProgress;

    enum class AnswerKind
    {
        Ok,
        Yes,
        No,
        File,
        Login,
        Cancel,
        Modal,
        Choice
    };
    struct Answer
    {
        AnswerKind kind;
        QString text;
        QString password;
        std::optional<int> modalResult;
        DialogAction action;
    };

    ScriptedPrompter& push(Answer answer);
    Answer take(const Call& call, std::initializer_list<AnswerKind> fitting);
    std::optional<QString> fileName(Call call);
    [[noreturn]] void fail(const QString& why);

    std::deque<Answer> m_answers;
    std::vector<Call> m_calls;
    QStringList m_failures;
    std::deque<int> m_cancelAt;
    std::vector<ProgressRecord> m_progress;
};
