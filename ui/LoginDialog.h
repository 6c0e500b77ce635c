#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QDialogButtonBox;

// The database login dialog: shows the database name and asks for a user name
// and a password (at most 31 characters each, the password masked).
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxLength = 31;

    explicit LoginDialog(QWidget* parent = nullptr);

    void setDatabaseName(const QString& name);
    QString databaseName() const;
    void setUserName(const QString& name);
    QString userName() const;
    void setPassword(const QString& password);
    QString password() const;

    QLineEdit* userNameEdit() const { return m_userName; }
    QLineEdit* passwordEdit() const { return m_password; }
    QDialogButtonBox* buttons() const { return m_buttons; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_databaseName;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QDialogButtonBox* m_buttons;
};
