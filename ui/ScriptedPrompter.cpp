/*
 * Answers prompts from a queue filled by the answer…() builders. Each prompt becomes a Call, and
 * take() records it, checks the front answer's kind against the kinds that prompt accepts, and
 * pops it; fail() logs and throws when nothing fits. Progress windows take no answers: each one
 * takes the next cancelProgress() threshold, and ScriptedProgress writes what the work tells into
 * a ProgressRecord kept here for the test to read.
 */
#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <algorithm>

namespace {
// Maps message kinds onto the recorded kinds; Confirmation falls through to the final return.
PromptKind promptKind(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return PromptKind::Warning;
    case MessageKind::Error:
        return PromptKind::Error;
    case MessageKind::Information:
        return PromptKind::Information;
    case MessageKind::Confirmation:
        break;
    }
    return PromptKind::Confirmation;
}

// Names a prompt in failure messages, for example: Unexpected warning box "Disk full": no answer
// scripted.
QString kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning:
        return QStringLiteral("warning box");
    case PromptKind::Error:
        return QStringLiteral("error box");
    case PromptKind::Information:
        return QStringLiteral("information box");
    case PromptKind::Confirmation:
        return QStringLiteral("confirmation box");
    case PromptKind::OpenFile:
        return QStringLiteral("open-file dialog");
    case PromptKind::SaveFile:
        return QStringLiteral("save-file dialog");
    case PromptKind::Folder:
        return QStringLiteral("folder dialog");
    case PromptKind::Login:
        return QStringLiteral("login dialog");
    case PromptKind::Choice:
        return QStringLiteral("choice box");
    case PromptKind::Modal:
        break;
    }
    return QStringLiteral("modal dialog");
}
} // namespace

// Every builder appends here, so answers are used in the order they were scripted, whatever prompt
// they were meant for.
ScriptedPrompter& ScriptedPrompter::push(Answer answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerOk()
{
    return push({AnswerKind::Ok, {}, {}, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerYes()
{
    return push({AnswerKind::Yes, {}, {}, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerNo()
{
    return push({AnswerKind::No, {}, {}, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& path)
{
    return push({AnswerKind::File, path, {}, {}, {}});
}

// Stored as one File answer, so a single-file dialog would also accept it and get the joined text.
ScriptedPrompter& ScriptedPrompter::answerFiles(const QStringList& paths)
{
    // File names hold no line feeds: one line a file.
    return push({AnswerKind::File, paths.join(u'\n'), {}, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerLogin(const QString& userName, const QString& password)
{
    return push({AnswerKind::Login, userName, password, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerCancel()
{
    return push({AnswerKind::Cancel, {}, {}, {}, {}});
}

ScriptedPrompter& ScriptedPrompter::answerChoice(const QString& choice)
{
    return push({AnswerKind::Choice, choice, {}, {}, {}});
}

// A result given here closes the dialog only if the action leaves it open.
ScriptedPrompter& ScriptedPrompter::answerModal(int result, DialogAction action)
{
    return push({AnswerKind::Modal, {}, {}, result, std::move(action)});
}

ScriptedPrompter& ScriptedPrompter::answerModal(DialogAction action)
{
    // With no result, showModal() fails when the action leaves the dialog open.
    return push({AnswerKind::Modal, {}, {}, std::nullopt, std::move(action)});
}

ScriptedPrompter& ScriptedPrompter::cancelProgress(int atValue)
{
    // Thresholds are queued like answers and go to progress windows in the order the windows open.
    m_cancelAt.push_back(atValue);
    return *this;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Call& call : m_calls)
        result << call.text;
    return result;
}

void ScriptedPrompter::fail(const QString& why)
{
    // Recorded before throwing, so finished() still reports the failure when the code under test
    // catches the exception.
    m_failures << why;
    throw UnexpectedPrompt(why.toStdString());
}

ScriptedPrompter::Answer ScriptedPrompter::take(const Call& call,
                                                std::initializer_list<AnswerKind> fitting)
{
    // The call is recorded even when it then fails, so calls() shows the prompt that broke the
    // script.
    m_calls.push_back(call);
    const QString what = kindName(call.kind) + QStringLiteral(" \"") + call.text + u'"';
    if (m_answers.empty())
        fail(QStringLiteral("Unexpected ") + what + QStringLiteral(": no answer scripted"));
    // A mismatch throws before popping, so the unfitting answer stays queued and pendingAnswers()
    // still counts it.
    if (std::find(fitting.begin(), fitting.end(), m_answers.front().kind) == fitting.end())
        fail(QStringLiteral("The scripted answer does not fit the ") + what);
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

MessageResult ScriptedPrompter::message(MessageKind kind, const QString& title, const QString& text,
                                        MessageButtons buttons)
{
    const Call call{promptKind(kind), title, text, buttons, {}, {}};
    if (buttons == MessageButtons::Ok) {
        // An OK box accepts only an Ok answer; a Yes/No box accepts only Yes or No.
        take(call, {AnswerKind::Ok});
        return MessageResult::Ok;
    }
    return take(call, {AnswerKind::Yes, AnswerKind::No}).kind == AnswerKind::Yes
               ? MessageResult::Yes
               : MessageResult::No;
}

int ScriptedPrompter::choose(MessageKind, const QString& title, const QString& text,
                             const QStringList& choices)
{
    Call call{PromptKind::Choice, title, text, MessageButtons::Ok, {}, {}};
    call.choices = choices;
    const Answer answer = take(call, {AnswerKind::Choice, AnswerKind::Cancel});
    if (answer.kind == AnswerKind::Cancel)
        return -1;
    // Matched by exact button text: with choices "Keep" and "Replace", answerChoice("Replace")
    // gives 1.
    const int index = int(choices.indexOf(answer.text));
    if (index < 0)
        fail(QStringLiteral("The scripted choice \"") + answer.text +
             QStringLiteral("\" is not offered by the choice box \"") + text + u'"');
    return index;
}

std::optional<QString> ScriptedPrompter::fileName(Call call)
{
    // Open, save and folder dialogs share this path, and only the recorded kind differs;
    // options.title doubles as the Call's text, so texts() lists it.
    const Answer answer = take(call, {AnswerKind::File, AnswerKind::Cancel});
    if (answer.kind == AnswerKind::Cancel)
        return std::nullopt;
    return answer.text;
}

std::optional<QString> ScriptedPrompter::openFileName(const FileDialogOptions& options)
{
    return fileName(
        {PromptKind::OpenFile, options.title, options.title, MessageButtons::Ok, options, {}});
}

std::optional<QStringList> ScriptedPrompter::openFileNames(const FileDialogOptions& options)
{
    const std::optional<QString> lines = fileName(
        {PromptKind::OpenFile, options.title, options.title, MessageButtons::Ok, options, {}});
    if (!lines)
        return std::nullopt;
    // Splits the lines that answerFiles() joined, giving back its list.
    return lines->split(u'\n');
}

std::optional<QString> ScriptedPrompter::saveFileName(const FileDialogOptions& options)
{
    return fileName(
        {PromptKind::SaveFile, options.title, options.title, MessageButtons::Ok, options, {}});
}

std::optional<QString> ScriptedPrompter::folderName(const FileDialogOptions& options)
{
    return fileName(
        {PromptKind::Folder, options.title, options.title, MessageButtons::Ok, options, {}});
}

// Recorded with a fixed title, the database name as text and the user name offered, so tests can
// check what the dialog was filled with.
std::optional<LoginAnswer> ScriptedPrompter::login(const LoginRequest& request)
{
    // The password offered is deliberately not recorded.
    const Answer answer = take({PromptKind::Login,
                                QStringLiteral("Database Login"),
                                request.databaseName,
                                MessageButtons::Ok,
                                {},
                                request.userName},
                               {AnswerKind::Login, AnswerKind::Cancel});
    if (answer.kind == AnswerKind::Cancel)
        return std::nullopt;
    return LoginAnswer{answer.text, answer.password};
}

int ScriptedPrompter::showModal(QDialog& dialog)
{
    Answer answer = take({PromptKind::Modal,
                          dialog.windowTitle(),
                          QString::fromLatin1(dialog.metaObject()->className()),
                          MessageButtons::Ok,
                          {},
                          {}},
                         {AnswerKind::Modal, AnswerKind::Cancel});
    // Cancel rejects without showing the dialog, so its show handlers and the action never run.
    if (answer.kind == AnswerKind::Cancel) {
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // As exec() does: result reset, dialog shown (its show handlers run), then closed.
    dialog.setResult(0);
    dialog.show();
    if (answer.action)
        answer.action(dialog);
    if (!dialog.isVisible())
        return dialog.result(); // the dialog closed itself: its own result stands
    // If the dialog is still open, the scripted result closes it; a modal answer without a result
    // is a script error, and the dialog is rejected first so that it is not left shown.
    if (answer.modalResult) {
        dialog.done(*answer.modalResult);
    } else {
        dialog.done(QDialog::Rejected);
        fail(QStringLiteral("The modal dialog \"") + dialog.windowTitle() +
             QStringLiteral("\" was left open by its scripted action"));
    }
    return dialog.result();
}

// Keeps an index into the owner's m_progress rather than a reference, because later progress
// windows push into that vector and may move its records; the owner must outlive this object.
class ScriptedPrompter::ScriptedProgress : public Progress
{
public:
    ScriptedProgress(ScriptedPrompter& owner, std::size_t index, std::optional<int> cancelAt)
        : m_owner(owner), m_index(index), m_cancelAt(cancelAt)
    {
        // Checks once at creation, so a threshold of 0 cancels before the work tells any value.
        press();
    }

    void setValue(int value) override
    {
        record().value = value;
        // With cancelProgress(50), telling 30 leaves it running and telling 60 cancels it; nothing
        // clears cancelled afterwards.
        press();
    }
    void setLabelText(const QString& text) override { record().labels << text; }
    bool wasCancelled() const override { return m_owner.m_progress[m_index].cancelled; }

private:
    ProgressRecord& record() { return m_owner.m_progress[m_index]; }
    void press()
    {
        if (m_cancelAt && record().value >= *m_cancelAt)
            record().cancelled = true;
    }

    ScriptedPrompter& m_owner;
    std::size_t m_index;
    std::optional<int> m_cancelAt;
};

std::unique_ptr<Progress> ScriptedPrompter::progress(const ProgressRequest& request)
{
    // The record is added before the progress object is made, so the object's index is the
    // vector's last position.
    m_progress.push_back({request});
    std::optional<int> cancelAt;
    if (!m_cancelAt.empty()) {
        cancelAt = m_cancelAt.front();
        m_cancelAt.pop_front();
    }
    return std::make_unique<ScriptedProgress>(*this, m_progress.size() - 1, cancelAt);
}
