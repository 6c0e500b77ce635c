/*
 * Tests the ScriptedPrompter double. Answers are queued with chained answer… calls, and each
 * prompt takes the next answer and is recorded in calls() in order. A prompt with no fitting
 * answer throws UnexpectedPrompt and is recorded as a failure, and the queued answer stays in
 * place; finished() is true once every queued answer has been used. Modal dialogs get a scripted
 * action that runs while the dialog is visible; the dialog is then closed with the given result or
 * by its own code. Choice boxes are answered by the text of one of the offered choices.
 */
#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ScriptedPrompter, AnswersFromTheQueueAndRecordsEveryPromptInOrder)
{
    ScriptedPrompter prompter;
    // Seven answers for the seven prompts below, in the same order; each answer must suit the kind
    // of prompt that takes it.
    prompter.answerOk()
        .answerYes()
        .answerNo()
        .answerFile(QStringLiteral("/tmp/a.jpg"))
        .answerCancel()
        .answerLogin(QStringLiteral("alice"), QStringLiteral("secret"))
        .answerCancel();

    // Recorded exactly as given, with the "\r\n" kept.
    prompter.warning(QStringLiteral("警告です。\r\n二行目"));
    EXPECT_TRUE(prompter.confirm(QStringLiteral("続けますか？"), QStringLiteral("題")));
    // The No answer makes askYesNo return false; the recorded kind follows the MessageKind
    // argument.
    EXPECT_FALSE(prompter.askYesNo(MessageKind::Information, QStringLiteral("削除しますか？")));
    const FileDialogOptions open{.title = QStringLiteral("開く"),
                                 .filters = {{QStringLiteral("JPEG"), QStringLiteral("*.jpg")}},
                                 .defaultExtension = QStringLiteral("jpg")};
    EXPECT_EQ(prompter.openFileName(open), QStringLiteral("/tmp/a.jpg"));
    // A cancel answer to a save dialog yields nullopt.
    EXPECT_EQ(prompter.saveFileName({.title = QStringLiteral("保存")}), std::nullopt);
    const auto login =
        prompter.login({QStringLiteral("localhost:/db.fdb"), QStringLiteral("SYSDBA"), {}});
    ASSERT_TRUE(login);
    EXPECT_EQ(login->userName, QStringLiteral("alice"));
    EXPECT_EQ(login->password, QStringLiteral("secret"));
    EXPECT_EQ(prompter.login({QStringLiteral("db"), {}, {}}), std::nullopt);

    EXPECT_TRUE(prompter.finished());
    const auto& calls = prompter.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, PromptKind::Warning);
    EXPECT_EQ(calls[0].text, QStringLiteral("警告です。\r\n二行目"));
    EXPECT_EQ(calls[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(calls[1].kind, PromptKind::Confirmation);
    EXPECT_EQ(calls[1].title, QStringLiteral("題"));
    EXPECT_EQ(calls[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(calls[2].kind, PromptKind::Information);
    EXPECT_EQ(calls[3].kind, PromptKind::OpenFile);
    EXPECT_EQ(calls[3].file.defaultExtension, QStringLiteral("jpg"));
    EXPECT_EQ(calls[4].kind, PromptKind::SaveFile);
    EXPECT_EQ(calls[5].kind, PromptKind::Login);
    // For a login prompt the database name is recorded as the call's text.
    EXPECT_EQ(calls[5].text, QStringLiteral("localhost:/db.fdb"));
    EXPECT_EQ(calls[5].userName, QStringLiteral("SYSDBA"));
}

TEST(ScriptedPrompter, AnUnexpectedPromptThrowsAndIsRecorded)
{
    ScriptedPrompter prompter;
    // With an empty queue even error() throws; the prompt is still recorded as a call, and the
    // failure text quotes the message.
    EXPECT_THROW(prompter.error(QStringLiteral("想定外")), UnexpectedPrompt);
    ASSERT_EQ(prompter.failures().size(), 1);
    EXPECT_TRUE(prompter.failures()[0].contains(QStringLiteral("想定外")));
    EXPECT_EQ(prompter.calls().size(), 1u);

    // An answer of the wrong sort is as unexpected as none, and stays queued.
    prompter.answerYes();
    // A Yes answer fits neither an OK-only box nor a file dialog. Each miss adds a failure, 1 + 2
    // = 3, while the Yes answer stays queued.
    EXPECT_THROW(prompter.information(QStringLiteral("OKだけ")), UnexpectedPrompt);
    EXPECT_THROW(prompter.openFileName({}), UnexpectedPrompt);
    EXPECT_EQ(prompter.failures().size(), 3);
    EXPECT_EQ(prompter.pendingAnswers(), 1u);
    EXPECT_FALSE(prompter.finished());
}

namespace {
// A dialog with an edit and an OK button that accepts only with text in the edit.
class NameDialog : public QDialog
{
public:
    // Built on the stack by the test, with its edit and button parented to the dialog so the
    // dialog deletes them.
    NameDialog()
    {
        setWindowTitle(QStringLiteral("名前"));
        edit = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (!edit->text().isEmpty())
                accept();
        });
    }
    // Counts show events, so the test can tell whether a prompt actually showed the dialog.
    void showEvent(QShowEvent*) override { ++shown; }
    QLineEdit* edit;
    QPushButton* ok;
    int shown = 0;
};
} // namespace

TEST(ScriptedPrompter, ModalDialogsAreShownActedOnAndClosed)
{
    ScriptedPrompter prompter;
    NameDialog dialog;
    bool visibleInAction = false;
    // There are four scripted entries. The first acts and then closes with an explicit Accepted,
    // and the second lets the dialog's own OK handler close it. The third is a cancel that shows
    // nothing. The fourth leaves the dialog open, because the edit is empty.
    prompter
        .answerModal(QDialog::Accepted,
                     [&](QDialog&) {
                         visibleInAction = dialog.isVisible();
                         dialog.edit->setText(QStringLiteral("花子"));
                     })
        .answerModal([&](QDialog&) {
            dialog.edit->setText(QStringLiteral("太郎"));
            dialog.ok->click(); // the dialog's own code closes it
        })
        .answerCancel()
        .answerModal([&](QDialog&) {
            dialog.edit->clear();
            dialog.ok->click(); // refused: the dialog stays open
        });

    // The action saw the dialog visible, and afterwards the prompter had closed it while keeping
    // the edited text.
    EXPECT_EQ(prompter.showModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(visibleInAction);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("花子"));
    EXPECT_EQ(prompter.showModal(dialog), QDialog::Accepted);
    // Two shows for two modal answers so far.
    EXPECT_EQ(dialog.shown, 2);
    // The cancel answer returns Rejected without showing the dialog, so `shown` stays at 2.
    EXPECT_EQ(prompter.showModal(dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.shown, 2);
    // The dialog is still open after the fourth action, which counts as unexpected; the prompter
    // closes it as rejected before throwing.
    EXPECT_THROW(prompter.showModal(dialog), UnexpectedPrompt);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.failures().size(), 1);
    EXPECT_EQ(prompter.calls()[0].kind, PromptKind::Modal);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("名前"));
}

TEST(ScriptedPrompter, ChoiceBoxesAreAnsweredByTheTextOfAnOfferedChoice)
{
    ScriptedPrompter prompter;
    const QStringList choices{QStringLiteral("上書き"), QStringLiteral("破棄")};
    prompter.answerChoice(QStringLiteral("破棄"))
        .answerCancel()
        .answerChoice(QStringLiteral("無い"));
    // "破棄" is at index 1 of `choices`.
    EXPECT_EQ(prompter.choose(MessageKind::Warning, {}, QStringLiteral("競合"), choices), 1);
    EXPECT_EQ(prompter.choose(MessageKind::Warning, {}, QStringLiteral("競合"), choices), -1);
    // The text "無い" is not among the offered choices, so this third prompt throws and adds the
    // only failure.
    EXPECT_THROW(prompter.choose(MessageKind::Warning, {}, QStringLiteral("競合"), choices),
                 UnexpectedPrompt);
    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_EQ(prompter.calls()[0].kind, PromptKind::Choice);
    EXPECT_EQ(prompter.calls()[0].choices, choices);
    EXPECT_EQ(prompter.failures().size(), 1);
}
