/*
 * Drives the user-administration form end to end against the test server. Each test stores a
 * connection string in the settings, starts the tool logged in through the scripted prompter,
 * fills the add, change or delete boxes and clicks. It then checks the prompts shown, the state of
 * the boxes and buttons, and the server's accounts and grants, which the fixture reads back as
 * SYSDBA. The prompter's answers must be queued before each click that shows a prompt, and the
 * fixture's TearDown checks that the prompter is finished.
 */
#include "tests/useradmin/WardenixFixture.h"
#include "useradmin/NewUserGrants.h"
#include "useradmin/UserAppend.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using WardenixUserTest = WardenixTest;

// The privilege letters expected on each of the four catalogue tables, kept as a set so the order
// of rows in the system table does not matter.
const std::set<QChar> AllRights{u'S', u'I', u'U', u'D', u'R'};

// The tests read the add button's enabled state right after this, so that state has to follow the
// text set here.
void fillAdd(TFormWardenix& form, const QString& user, const QString& password,
             const QString& confirm)
{
    form.EditAddUsername->setText(user);
    form.EditAddPassword->setText(password);
    form.EditAddPasswordConfirm->setText(confirm);
}

// True when the user list holds an item whose text is exactly this name.
bool listed(const TFormWardenix& form, const QString& name)
{
    return !form.ListBoxUserName->findItems(name, Qt::MatchExactly).isEmpty();
}

// ASSERT_FALSE in a void helper only leaves this helper, so the calling test carries on after a
// failed lookup. The current item set here is what the copy button takes.
void select(TFormWardenix& form, const QString& name)
{
    const QList<QListWidgetItem*> items = form.ListBoxUserName->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << name.toStdString();
    form.ListBoxUserName->setCurrentItem(items.first());
}

TEST_F(WardenixUserTest, AddsAUserWithTheFourGrantsAndThePasswordWithoutBlanks)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;
    const QString name = uniqueUserName();
    // The account is later looked up under the upper-case name from uniqueUserName. So the add
    // must store the name in upper case, while the message quotes it trimmed as typed.
    const QString typed = name.toLower();

    fillAdd(form, QStringLiteral("  ") + typed + QStringLiteral(" "), QStringLiteral("  pw123 "),
            QStringLiteral("pw123"));
    ASSERT_TRUE(form.BitBtnUserAppend->isEnabled());
    // Queued before the click for the information message the add shows on success.
    prompter.answerOk();
    form.BitBtnUserAppend->click();

    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
    EXPECT_EQ(prompter.calls().back().text,
              QStringLiteral("ユーザー：") + typed + QStringLiteral(" を追加しました。"));
    EXPECT_TRUE(form.EditAddUsername->text().isEmpty());
    EXPECT_TRUE(form.EditAddPassword->text().isEmpty());
    EXPECT_TRUE(form.EditAddPasswordConfirm->text().isEmpty());
    EXPECT_FALSE(form.BitBtnUserAppend->isEnabled());
    EXPECT_TRUE(listed(form, name));
    EXPECT_FALSE(form.BitBtnUserNameCopy->isEnabled());

    const auto grants = grantsOf(name);
    // Only the tables and the four side objects are then checked by name; the other entries
    // counted here are not.
    EXPECT_EQ(grants.size(), 10u) << "the four tables, the generator, the bin and its "
                                     "procedures, the change log";
    for (const char* table : {"PHOTODIARY", "SATUEISHA", "THEME", "KEYWORD"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(grants.count(QLatin1String(table)));
        EXPECT_EQ(grants.at(QLatin1String(table)), AllRights);
    }
    // The bin of this catalogue is read, and written only through its procedures.
    const std::pair<const char*, std::set<QChar>> sideRights[] = {
        {"GEN_PHOTODIARY_ID", {u'G'}},
        {"PHOTODIARY_BIN", {u'S'}},
        {"PHOTODIARY_BIN_RESTORE", {u'X'}},
        {"PHOTODIARY_BIN_REMOVE", {u'X'}}};
    for (const auto& [object, rights] : sideRights) {
        SCOPED_TRACE(object);
        ASSERT_TRUE(grants.count(QLatin1String(object)));
        EXPECT_EQ(grants.at(QLatin1String(object)), rights);
    }
    // The password is trimmed before use: "pw123" logs in and the padded text does not.
    EXPECT_TRUE(canLogIn(name, QStringLiteral("pw123")));
    EXPECT_FALSE(canLogIn(name, QStringLiteral("  pw123 ")));
    // No transaction is left to hold the server's oldest snapshot.
    EXPECT_FALSE(start.dataModule->IBTransaction1.inTransaction());
}

// Both the existing name in lower case and "sysdba" meet the duplicate warning, so the existence
// check ignores letter case. The refusal keeps the typed name and leaves the account's password
// alone.
TEST_F(WardenixUserTest, RefusesAnExistingNameWithItsRightsInAnotherLetterCase)
{
    const QString name = uniqueUserName();
    createUser(name, QStringLiteral("pw"));
    grantCatalogue(name);
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    for (const QString& typed : {name.toLower(), QStringLiteral("sysdba")}) {
        SCOPED_TRACE(typed.toStdString());
        fillAdd(*start.form, typed, QStringLiteral("other"), QStringLiteral("other"));
        prompter.answerOk();
        start.form->BitBtnUserAppend->click();
        EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
        EXPECT_EQ(prompter.texts().last(), UserAppend::DuplicateUserWarning);
        EXPECT_EQ(start.form->EditAddUsername->text(), typed);
    }
    // Three prompts: the login from startAsSysdba plus one warning for each typed name.
    EXPECT_EQ(prompter.calls().size(), 3u);
    EXPECT_TRUE(canLogIn(name, QStringLiteral("pw")));
    EXPECT_FALSE(start.dataModule->IBTransaction1.inTransaction()) << "after the rights were read";
}

// An account without its rights (its grants failed, or another tool made it)
// is finished by adding it again, once the user says it is the one meant.
TEST_F(WardenixUserTest, AddingAnExistingAccountWithoutRightsGrantsThemAfterAsking)
{
    const QString name = uniqueUserName();
    createUser(name, QStringLiteral("pw"));
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();

    fillAdd(*start.form, name, QStringLiteral("other"), QStringLiteral("other"));
    // Answering No to the question leaves the account without grants and keeps the name in the
    // box.
    prompter.answerNo();
    start.form->BitBtnUserAppend->click();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Confirmation);
    EXPECT_EQ(prompter.texts().last(), UserAppend::grantExistingQuestion(name));
    EXPECT_TRUE(grantsOf(name).empty());
    EXPECT_EQ(start.form->EditAddUsername->text(), name);

    // Yes answers the second question and Ok the information that follows. The expected kinds
    // below are the login, both questions and that information.
    prompter.answerYes().answerOk();
    start.form->BitBtnUserAppend->click();
    EXPECT_EQ(promptKinds(), (std::vector{PromptKind::Login, PromptKind::Confirmation,
                                          PromptKind::Confirmation, PromptKind::Information}));
    EXPECT_EQ(prompter.texts().last(), UserAppend::grantedMessage(name));
    EXPECT_TRUE(start.form->EditAddUsername->text().isEmpty());
    const auto grants = grantsOf(name);
    EXPECT_EQ(grants.size(), 10u) << "the four tables, the generator, the bin and its "
                                     "procedures, the change log";
    // The count guard turns a missing table into an empty set, so the comparison fails instead of
    // at() throwing.
    for (const char* table : {"PHOTODIARY", "SATUEISHA", "THEME", "KEYWORD"})
        EXPECT_EQ(grants.count(QLatin1String(table)) ? grants.at(QLatin1String(table))
                                                     : std::set<QChar>{},
                  AllRights)
            << table;
    // The password typed for the add is not the account's.
    EXPECT_TRUE(canLogIn(name, QStringLiteral("pw")));

    // Now complete, it is a duplicate.
    fillAdd(*start.form, name, QStringLiteral("other"), QStringLiteral("other"));
    // Once its rights are granted, the account counts as a duplicate and meets the warning.
    prompter.answerOk();
    start.form->BitBtnUserAppend->click();
    EXPECT_EQ(prompter.texts().last(), UserAppend::DuplicateUserWarning);
}

// Names with spaces, PUBLIC in either case, a quote, a leading digit or non-ASCII letters are each
// refused with NewUserGrants::refusal. Because the button is enabled, the refusal comes from the
// click and not from the input check.
TEST_F(WardenixUserTest, RefusesCraftedNamesBeforeAnythingIsSent)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    // A snapshot of PUBLIC's grants, compared at the end to show that nothing reached PUBLIC.
    const auto publicBefore = grantsOf(QStringLiteral("PUBLIC"));
    for (const QString& name :
         {QStringLiteral("X WITH GRANT OPTION"), QStringLiteral("PUBLIC"), QStringLiteral("public"),
          QStringLiteral("X\" TO PUBLIC --"), QStringLiteral("1ABC"), QStringLiteral("名前")}) {
        SCOPED_TRACE(name.toStdString());
        prompter.answerOk();
        fillAdd(*start.form, name, QStringLiteral("pw"), QStringLiteral("pw"));
        ASSERT_TRUE(start.form->BitBtnUserAppend->isEnabled());
        start.form->BitBtnUserAppend->click();
        EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
        EXPECT_EQ(prompter.texts().last(), NewUserGrants::refusal(name));
        // The boxes keep the name so it can be corrected.
        EXPECT_EQ(start.form->EditAddUsername->text(), name);
    }
    // Other suites add and delete their own users on the shared server at the
    // same time, so only the names these inputs could have made are checked.
    const QStringList after = serverUsers();
    // "X" is included because the first input, cut at its first word, would have made that
    // account.
    for (const QString& made :
         {QStringLiteral("X"), QStringLiteral("X WITH GRANT OPTION"), QStringLiteral("PUBLIC"),
          QStringLiteral("X\" TO PUBLIC --"), QStringLiteral("1ABC"), QStringLiteral("名前")})
        EXPECT_FALSE(after.contains(made)) << made.toStdString();
    EXPECT_EQ(grantsOf(QStringLiteral("PUBLIC")), publicBefore);
}

// A logged-in user without administrator rights gets a single error prompt with some text. No
// account or grant is left and the name stays in the box.
TEST_F(WardenixUserTest, ANonAdministratorsAddIsRefusedWithoutMessageOrGrants)
{
    const QString clerk = uniqueUserName();
    createUser(clerk, QStringLiteral("clerkpw"));
    storeDatabaseName(catalogue);
    const WardenixStart start = startAs(clerk, QStringLiteral("clerkpw"));
    // Makes sure the login itself worked, so the error below comes from the add.
    ASSERT_TRUE(start.dataModule->IBDatabaseFB.isConnected());

    const QString name = uniqueUserName();
    fillAdd(*start.form, name, QStringLiteral("pw"), QStringLiteral("pw"));
    prompter.answerOk();
    start.form->BitBtnUserAppend->click();

    EXPECT_EQ(promptKinds(), (std::vector{PromptKind::Login, PromptKind::Error}));
    EXPECT_FALSE(prompter.texts().last().isEmpty());
    EXPECT_FALSE(serverUsers().contains(name));
    EXPECT_TRUE(grantsOf(name).empty());
    EXPECT_EQ(start.form->EditAddUsername->text(), name);
}

TEST_F(WardenixUserTest, AGrantFailingLeavesNoAccountAndSaysWhy)
{
    // A database without the catalogue tables: every grant fails.
    storeDatabaseName(emptyDatabase());
    const WardenixStart start = startAsSysdba();
    const QString name = uniqueUserName();
    fillAdd(*start.form, name, QStringLiteral("pw"), QStringLiteral("pw"));
    prompter.answerOk();
    start.form->BitBtnUserAppend->click();

    EXPECT_EQ(promptKinds(), (std::vector{PromptKind::Login, PromptKind::Error}));
    const QString error = prompter.texts().last();
    // An empty detail yields the fixed part of the message. startsWith checks that the server's
    // reason, which must name PHOTODIARY, follows it.
    EXPECT_TRUE(error.startsWith(UserAppend::grantsRefusedError(name, QString())))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("PHOTODIARY"))) << error.toStdString();
    // The account created before the failed grants is gone again.
    EXPECT_FALSE(serverUsers().contains(name));
    EXPECT_EQ(start.form->EditAddUsername->text(), name);
    // Rolled back fully: no transaction is left to hold the oldest snapshot.
    EXPECT_FALSE(start.dataModule->IBTransaction1.inTransaction());
}

TEST_F(WardenixUserTest, ChangesAPasswordAndTheUserLogsInWithTheNewOne)
{
    const QString name = uniqueUserName();
    createUser(name, QStringLiteral("old1"));
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;

    // The copy button only acts on the change and delete pages, so the page is chosen first.
    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetPassChange);
    select(form, name);
    form.BitBtnUserNameCopy->click();
    EXPECT_EQ(form.EditChangePassUsername->text(), name);
    // The padded new password is trimmed: "new2" logs in afterwards and the old one fails.
    form.EditAChangePassword->setText(QStringLiteral(" new2 "));
    form.EditChangePasswordConfirm->setText(QStringLiteral("new2"));
    ASSERT_TRUE(form.BitBtnPassChange->isEnabled());
    prompter.answerOk();
    form.BitBtnPassChange->click();

    EXPECT_EQ(prompter.texts().last(), QStringLiteral("ユーザー：") + name +
                                           QStringLiteral(" のパスワードを変更しました。"));
    EXPECT_TRUE(form.EditChangePassUsername->text().isEmpty());
    EXPECT_TRUE(form.EditAChangePassword->text().isEmpty());
    EXPECT_FALSE(form.BitBtnPassChange->isEnabled());
    EXPECT_TRUE(canLogIn(name, QStringLiteral("new2")));
    EXPECT_FALSE(canLogIn(name, QStringLiteral("old1")));

    // A refusal (the account went away meanwhile) keeps the boxes.
    select(form, name);
    form.BitBtnUserNameCopy->click();
    form.EditAChangePassword->setText(QStringLiteral("new3"));
    form.EditChangePasswordConfirm->setText(QStringLiteral("new3"));
    // Removing the account behind the form's back makes the change fail with an error prompt, and
    // the boxes keep their text.
    start.dataModule->IBSecurityService1.deleteUser(name);
    prompter.answerOk();
    form.BitBtnPassChange->click();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Error);
    EXPECT_EQ(form.EditChangePassUsername->text(), name);
    EXPECT_EQ(form.EditAChangePassword->text(), QStringLiteral("new3"));
}

// Answering No keeps both the account and the box. Answering Yes then Ok deletes the account,
// drops it from the list, clears the box and disables the button.
TEST_F(WardenixUserTest, DeletesAUserAfterItsQuestion)
{
    const QString name = uniqueUserName();
    createUser(name, QStringLiteral("pw"));
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;

    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetDelete);
    select(form, name);
    form.BitBtnUserNameCopy->click();
    EXPECT_EQ(form.EditDeleteUsername->text(), name);
    ASSERT_TRUE(form.BitBtnDeleteUser->isEnabled());

    prompter.answerNo();
    form.BitBtnDeleteUser->click();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Confirmation);
    EXPECT_EQ(prompter.texts().last(), name + QStringLiteral(" さんを削除してよろしいですか"));
    EXPECT_TRUE(serverUsers().contains(name));
    EXPECT_EQ(form.EditDeleteUsername->text(), name);

    prompter.answerYes().answerOk();
    form.BitBtnDeleteUser->click();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("ユーザー：") + name + QStringLiteral(" を削除しました。"));
    EXPECT_FALSE(serverUsers().contains(name));
    EXPECT_FALSE(listed(form, name));
    EXPECT_TRUE(form.EditDeleteUsername->text().isEmpty());
    EXPECT_FALSE(form.BitBtnDeleteUser->isEnabled());
}

// The copy button is hidden on the add and database pages and shown on the delete and change
// pages. It is enabled only while a user is selected. On the delete page SYSDBA gets a warning and
// is not copied; on the change page it gets a reminder and is copied.
TEST_F(WardenixUserTest, SysdbaNeverReachesTheDeleteBoxAndTheCopyButtonFollowsPageAndList)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;
    QToolButton* copy = form.BitBtnUserNameCopy;

    EXPECT_TRUE(copy->isHidden());
    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetDelete);
    EXPECT_FALSE(copy->isHidden());
    EXPECT_FALSE(copy->isEnabled());
    select(form, QStringLiteral("SYSDBA"));
    EXPECT_TRUE(copy->isEnabled());

    prompter.answerOk();
    copy->click();
    EXPECT_EQ(prompter.texts().last(), TFormWardenix::SysdbaDeleteWarning);
    EXPECT_TRUE(form.EditDeleteUsername->text().isEmpty());
    EXPECT_FALSE(form.BitBtnDeleteUser->isEnabled());

    // On the change page SYSDBA only earns a reminder.
    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetPassChange);
    EXPECT_FALSE(copy->isHidden());
    prompter.answerOk();
    copy->click();
    EXPECT_EQ(prompter.texts().last(), TFormWardenix::SysdbaPasswordReminder);
    EXPECT_EQ(form.EditChangePassUsername->text(), QStringLiteral("SYSDBA"));

    // After the list is shown again the copy button is expected to be off.
    form.BitBtnDispUser->click();
    EXPECT_FALSE(copy->isEnabled());
    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetDatabase);
    EXPECT_TRUE(copy->isHidden());
    form.PageControlUserAdmin->setCurrentWidget(form.TabSheetAdd);
    EXPECT_TRUE(copy->isHidden());
}

// The same table drives both pages. The password is trimmed before it is compared with the
// confirmation, so " pw  " matches "pw". The comparison keeps letter case, so "PW" does not. A
// blank user, a blank password or an empty confirmation leaves the button off.
TEST_F(WardenixUserTest, InputChecksEnableAddAndChangeOnlyForCompleteMatchingInput)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startAsSysdba();
    TFormWardenix& form = *start.form;
    struct Case
    {
        const char* user;
        const char* password;
        const char* confirm;
        bool enabled;
    };
    const Case cases[] = {
        {"TARO", "pw", "pw", true}, {"TARO", " pw  ", "pw", true}, {"TARO", "pw", "PW", false},
        {"TARO", "pw", "", false},  {"   ", "pw", "pw", false},    {"TARO", "   ", "   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.confirm);
        fillAdd(form, QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                QString::fromUtf8(c.confirm));
        EXPECT_EQ(form.BitBtnUserAppend->isEnabled(), c.enabled);
        form.EditChangePassUsername->setText(QString::fromUtf8(c.user));
        form.EditAChangePassword->setText(QString::fromUtf8(c.password));
        form.EditChangePasswordConfirm->setText(QString::fromUtf8(c.confirm));
        EXPECT_EQ(form.BitBtnPassChange->isEnabled(), c.enabled);
    }
    // The add page takes at most 31 characters; the change page any length.
    for (QLineEdit* box : {form.EditAddUsername, form.EditAddPassword, form.EditAddPasswordConfirm})
        EXPECT_EQ(box->maxLength(), 31);
    // Forty characters survive, which shows the change page's password box has no 31-character
    // cap.
    form.EditAChangePassword->setText(QString(40, u'p'));
    EXPECT_EQ(form.EditAChangePassword->text().size(), 40);
    EXPECT_EQ(form.EditAddPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EditAChangePassword->echoMode(), QLineEdit::Password);
}

} // namespace
