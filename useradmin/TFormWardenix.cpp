/*
 * Drives the user administration window: a database tab to choose and test the catalogue, tabs to
 * add users, change passwords and delete users, and a backup button for SYSDBA. Every server call
 * goes through the shared data module, and every message goes through its prompter. Input checks
 * on the edits enable the buttons, and the user list is reloaded after each add or delete.
 */
#include "useradmin/TFormWardenix.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "data/DatabaseError.h"
#include "prompt/Prompter.h"
#include "useradmin/CatalogueBackupRun.h"
#include "useradmin/FileOpenEdit.h"
#include "useradmin/NewUserGrants.h"
#include "useradmin/TDTMWardenix.h"
#include "useradmin/UserAppend.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

const QString TFormWardenix::ConnectedMessage = QStringLiteral("接続に成功しました。");
const QString TFormWardenix::ConnectTestFailedWarning = QStringLiteral(
    "データベースへ接続できませんでした。\r\n再度、ユーザー管理プログラムを実行して、"
    "\r\n有効なユーザー名とパスワードを入力してください。");
const QString TFormWardenix::SysdbaDeleteWarning = QStringLiteral("SYSDBA は削除できません。");
const QString TFormWardenix::SysdbaPasswordReminder =
    QStringLiteral("SYSDBA のパスワードを変更したときは、\r\n絶対に忘れないようにしてください。");

namespace {

bool isSysdba(const QString& name)
{
    return name.toUpper() == QLatin1String("SYSDBA");
}

// A user name, a password and its confirmation are complete when none is
// blank and the two passwords agree once surrounding blanks are gone.
bool inputComplete(const QLineEdit* user, const QLineEdit* password, const QLineEdit* confirm)
{
    // Blanks around the passwords are ignored for the match: "abc " and "abc" agree, while "abc"
    // and "abd" do not.
    const QString p = password->text().trimmed();
    return !user->text().trimmed().isEmpty() && !p.isEmpty() &&
           !confirm->text().trimmed().isEmpty() && p == confirm->text().trimmed();
}

} // namespace

TFormWardenix::TFormWardenix(TDTMWardenix& dataModule, AbstractSettingsStore& settings,
                             QWidget* parent)
    : QWidget(parent), m_dataModule(dataModule), m_settings(settings)
{
    // The widgets must exist before their signals are connected, and FormCreate comes after the
    // connections, which is why it blocks the name box's signal while filling it.
    createLayout();
    connectControls();
    FormCreate();
}

void TFormWardenix::FormCreate()
{
    {
        auto session = m_settings.open();
        // Setting the text is not a change by the user.
        const QSignalBlocker blocker(LMDFileOpenDBFile);
        // Without the blocker this would reach LMDFileOpenDBFileChange and enable the test button
        // whatever the connection state.
        LMDFileOpenDBFile->setText(session->readString(SettingsKeys::databaseName()));
        session->close();
    }
    const bool connected = m_dataModule.IBDatabaseFB.isConnected();
    // A live connection opens on the add tab; otherwise the window opens on the database tab,
    // where the name can be tested.
    PageControlUserAdmin->setCurrentWidget(connected ? TabSheetAdd : TabSheetDatabase);
    // After a failed start-up the name shown is the one to test again (with
    // another login, or once the server runs), without editing it first.
    BitBtnConnectTest->setEnabled(!connected && !LMDFileOpenDBFile->text().isEmpty());
    showBackupState();
}

void TFormWardenix::showBackupState()
{
    // The button and the last-backup line show only for a connected SYSDBA login; otherwise the
    // text is cleared as well as hidden, and no database read is made.
    const bool shown = m_dataModule.IBDatabaseFB.isConnected() && m_dataModule.isSysdba();
    BitBtnBackup->setVisible(shown);
    LabelLastBackup->setVisible(shown);
    LabelLastBackup->setText(
        shown ? QStringLiteral("前回のバックアップ：") + m_dataModule.lastBackupText() : QString());
}

void TFormWardenix::BitBtnBackupClick()
{
    CatalogueBackupRun(m_dataModule).run();
    // Refreshed after every outcome, since a completed backup may have changed the recorded last
    // backup.
    showBackupState();
}

void TFormWardenix::showEvent(QShowEvent* event)
{
    // Runs on every show, not only the first, so the list is reloaded each time the window
    // appears.
    QWidget::showEvent(event);
    FormShow();
}

void TFormWardenix::FormShow()
{
    if (PageControlUserAdmin->currentWidget() == TabSheetAdd)
        EditAddUsername->setFocus();
    // The user list is read only while the catalogue connection is open.
    if (m_dataModule.IBDatabaseFB.isConnected())
        BitBtnDispUserClick();
}

void TFormWardenix::LMDFileOpenDBFileChange()
{
    // Any edit of the name allows a new test, whether the last one failed or succeeded.
    BitBtnConnectTest->setEnabled(true);
}

void TFormWardenix::BitBtnConnectTestClick()
{
    auto session = m_settings.open();
    const QString name = LMDFileOpenDBFile->text();
    if (m_dataModule.connectTo(name)) {
        m_dataModule.prompter().information(ConnectedMessage);
        // The name is stored only after a successful connection, under the key FormCreate reads at
        // the next start.
        session->writeString(SettingsKeys::databaseName(), LMDFileOpenDBFile->text());
        session->close();
        showBackupState();
        BitBtnDispUserClick();
        return;
    }
    m_dataModule.prompter().warning(ConnectTestFailedWarning);
    session->close();
    // The user is told to start the tool again: it ends here, as a normal end.
    close();
    QCoreApplication::exit(0);
}

void TFormWardenix::BitBtnCloseClick()
{
    close();
}

void TFormWardenix::SpeedButton1Click()
{
    m_dataModule.prompter().information(QStringList{
        QStringLiteral("ルクスノートV3 - ユーザー管理"), QStringLiteral("Version 3.0.0.2.20221205"),
        QStringLiteral("データベースサーバーのユーザーを管理します。"),
        QStringLiteral("Qt ") + QLatin1String(qVersion())}
                                            .join(QStringLiteral("\r\n")));
}

void TFormWardenix::BitBtnDispUserClick()
{
    // The copy button ends disabled on every exit, even when reading the users throws, because
    // clearing the list dropped any selection it depended on.
    ListBoxUserName->clear();
    struct DisableCopy
    {
        QToolButton* button;
        ~DisableCopy() { button->setEnabled(false); }
    } disableCopy{BitBtnUserNameCopy};
    ListBoxUserName->addItems(m_dataModule.IBSecurityService1.displayUsers());
}

void TFormWardenix::ListBoxUserNameClick()
{
    BitBtnUserNameCopy->setEnabled(!ListBoxUserName->selectedItems().isEmpty());
}

void TFormWardenix::PageControlUserAdminClick()
{
    QWidget* page = PageControlUserAdmin->currentWidget();
    // Only the password and delete tabs have a name box to copy into.
    BitBtnUserNameCopy->setVisible(page == TabSheetPassChange || page == TabSheetDelete);
}

QString TFormWardenix::selectedUserName() const
{
    const QList<QListWidgetItem*> selected = ListBoxUserName->selectedItems();
    // Only the first selected item counts; with nothing selected the name is empty.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TFormWardenix::clearDeleteBox()
{
    EditDeleteUsername->clear();
    BitBtnDeleteUser->setEnabled(false);
}

void TFormWardenix::BitBtnUserNameCopyClick()
{
    QWidget* page = PageControlUserAdmin->currentWidget();
    const QString selected = selectedUserName();
    // With nothing selected the box keeps its text, but the SYSDBA check still runs on it, so a
    // typed SYSDBA is also refused and cleared.
    if (page == TabSheetDelete) {
        if (!selected.isEmpty())
            EditDeleteUsername->setText(selected);
        if (isSysdba(EditDeleteUsername->text())) {
            m_dataModule.prompter().warning(SysdbaDeleteWarning);
            clearDeleteBox();
        }
    } else if (page == TabSheetPassChange) {
        if (!selected.isEmpty())
            EditChangePassUsername->setText(selected);
        // On the password tab SYSDBA is allowed: the name stays and only a reminder is shown.
        if (isSysdba(EditChangePassUsername->text()))
            m_dataModule.prompter().warning(SysdbaPasswordReminder);
    }
}

void TFormWardenix::NyuuryokuCheck()
{
    // Adding is enabled only while name, password and confirmation are complete and the passwords
    // agree.
    BitBtnUserAppend->setEnabled(
        inputComplete(EditAddUsername, EditAddPassword, EditAddPasswordConfirm));
}

void TFormWardenix::PassNyuuryokuCheck()
{
    BitBtnPassChange->setEnabled(
        inputComplete(EditChangePassUsername, EditAChangePassword, EditChangePasswordConfirm));
}

void TFormWardenix::EditDeleteUsernameChange()
{
    // Any edit enables deleting, even one that empties the box; clearDeleteBox disables it again.
    BitBtnDeleteUser->setEnabled(true);
}

void TFormWardenix::BitBtnUserAppendClick()
{
    const QString userName = EditAddUsername->text().trimmed();
    // The name goes into the grant statements: a name the server would not
    // take as a user name is refused before anything is sent.
    if (const QString refusal = NewUserGrants::refusal(userName); !refusal.isEmpty()) {
        m_dataModule.prompter().warning(refusal);
        return;
    }
    // Unchanged keeps the entries for another try; any other outcome clears them and reloads the
    // list.
    if (UserAppend(m_dataModule).run(userName, EditAddPassword->text().trimmed()) ==
        UserAppend::Outcome::Unchanged)
        return;
    EditAddUsername->clear();
    EditAddPassword->clear();
    EditAddPasswordConfirm->clear();
    BitBtnDispUserClick();
}

void TFormWardenix::BitBtnPassChangeClick()
{
    const QString userName = EditChangePassUsername->text().trimmed();
    // On a server error the message is shown and the entries are kept; the list is not reloaded,
    // since no name changes.
    try {
        m_dataModule.IBSecurityService1.modifyUser(userName, EditAChangePassword->text().trimmed());
    } catch (const DatabaseError& e) {
        m_dataModule.prompter().error(e.message());
        return;
    }
    m_dataModule.prompter().information(QStringLiteral("ユーザー：") + userName +
                                        QStringLiteral(" のパスワードを変更しました。"));
    EditChangePassUsername->clear();
    EditAChangePassword->clear();
    EditChangePasswordConfirm->clear();
}

void TFormWardenix::BitBtnDeleteUserClick()
{
    const QString userName = EditDeleteUsername->text().trimmed();
    // A refused confirmation sends nothing; a failed delete keeps the name in the box.
    if (!m_dataModule.prompter().confirm(userName +
                                         QStringLiteral(" さんを削除してよろしいですか")))
        return;
    try {
        m_dataModule.IBSecurityService1.deleteUser(userName);
        m_dataModule.prompter().information(QStringLiteral("ユーザー：") + userName +
                                            QStringLiteral(" を削除しました。"));
        clearDeleteBox();
        BitBtnDispUserClick();
    } catch (const DatabaseError& e) {
        m_dataModule.prompter().error(e.message());
    }
}
