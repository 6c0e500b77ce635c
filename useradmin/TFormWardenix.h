#pragma once

#include <QWidget>

class AbstractSettingsStore;
class FileOpenEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDTMWardenix;

// Wardenix's window: four pages (add a user, change a password, delete a
// user, choose the catalogue and test the connection), the sorted list of
// the server's users and the button that copies a name from it.
class TFormWardenix : public QWidget
{
    Q_OBJECT

public:
    static const QString ConnectedMessage;
    static const QString ConnectTestFailedWarning;
    static const QString SysdbaDeleteWarning;
    static const QString SysdbaPasswordReminder;

    // Runs FormCreate.
    TFormWardenix(TDTMWardenix& dataModule, AbstractSettingsStore& settings,
                  QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void LMDFileOpenDBFileChange();
    void BitBtnConnectTestClick();
    void BitBtnCloseClick();
    void SpeedButton1Click();

    void BitBtnDispUserClick();
    void ListBoxUserNameClick();
    void PageControlUserAdminClick();
    void BitBtnUserNameCopyClick();
    void NyuuryokuCheck();
    void PassNyuuryokuCheck();
    void EditDeleteUsernameChange();
    void BitBtnUserAppendClick();
    void BitBtnPassChangeClick();
    void BitBtnDeleteUserClick();
    void BitBtnBackupClick();
    // The backup button and the last backup's line: shown to SYSDBA while
    // the catalogue is connected.
    void showBackupState();

    // The controls, as the handlers and the tests reach them.
    QTabWidget* PageControlUserAdmin;
    QWidget* TabSheetAdd;
    QWidget* TabSheetPassChange;
    QWidget* TabSheetDelete;
    QWidget* TabSheetDatabase;
    QLineEdit* EditAddUsername;
    QLineEdit* EditAddPassword;
    QLineEdit* EditAddPasswordConfirm;
    QPushButton* BitBtnUserAppend;
    QLineEdit* EditChangePassUsername;
    QLineEdit* EditAChangePassword;
    QLineEdit* EditChangePasswordConfirm;
    QPushButton* BitBtnPassChange;
    QLineEdit* EditDeleteUsername;
    QPushButton* BitBtnDeleteUser;
    FileOpenEdit* LMDFileOpenDBFile;
    QPushButton* BitBtnConnectTest;
    QPushButton* BitBtnDispUser;
    QListWidget* ListBoxUserName;
    QToolButton* BitBtnUserNameCopy;
    QPushButton* BitBtnClose;
    QToolButton* SpeedButton1;
    QPushButton* BitBtnBackup;
    QLabel* LabelLastBackup;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createLayout();
    QWidget* createAddPage();
    QWidget* createPassChangePage();
    QWidget* createDeletePage();
    QWidget* createDatabasePage();
    void connectControls();
    // The selected entry of the user list, or an empty text.
    QString selectedUserName() const;
    void clearDeleteBox();

    TDTMWardenix& m_dataModule;
    AbstractSettingsStore& m_settings;
};
