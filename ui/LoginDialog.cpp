/*
 * Builds the login dialog as a fixed-size form with database, user and password rows and OK and
 * Cancel buttons. The buttons are wired to accept and reject. Both text boxes share one maximum
 * length and the password is masked. The setters and getters go straight to the widgets, and
 * showEvent picks the focus from what was filled in before showing.
 */
#include "ui/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent), m_databaseName(new QLabel(this)), m_userName(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    // The title is the database components' own, as the programs have
    // always shown it.
    setWindowTitle(QStringLiteral("Database Login"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_databaseName->setObjectName(QStringLiteral("LabelDatabaseName"));
    // Plain text, so a database name that contains markup characters is shown literally.
    m_databaseName->setTextFormat(Qt::PlainText);
    m_userName->setObjectName(QStringLiteral("EditUserName"));
    m_userName->setMaxLength(MaxLength);
    m_password->setObjectName(QStringLiteral("EditPassword"));
    m_password->setMaxLength(MaxLength);
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("データベース:"), m_databaseName);
    form->addRow(QStringLiteral("ユーザー名:"), m_userName);
    form->addRow(QStringLiteral("パスワード:"), m_password);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    // The dialog keeps the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void LoginDialog::setDatabaseName(const QString& name)
{
    m_databaseName->setText(name);
}

QString LoginDialog::databaseName() const
{
    return m_databaseName->text();
}

void LoginDialog::setUserName(const QString& name)
{
    m_userName->setText(name);
}

QString LoginDialog::userName() const
{
    return m_userName->text();
}

void LoginDialog::setPassword(const QString& password)
{
    m_password->setText(password);
}

QString LoginDialog::password() const
{
    return m_password->text();
}

// Focus is set after the base class has shown the dialog. For example, setUserName("SYSDBA")
// before showing puts the cursor in the password box.
void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With a user name offered, the password is what is left to type.
    if (m_userName->text().isEmpty())
        m_userName->setFocus();
    else
        m_password->setFocus();
}
