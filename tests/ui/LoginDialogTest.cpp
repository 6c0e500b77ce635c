/*
 * Checks the login dialog through its public accessors and named child widgets. Typing is done
 * with QTest, so the length limits and button handling are exercised as a user meets them.
 */
#include "ui/LoginDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(LoginDialog, ShowsTheDatabaseAndLimitsAndMasksTheEntries)
{
    LoginDialog dialog;
    dialog.setDatabaseName(QStringLiteral("localhost:/var/lib/firebird/data/MilfolioV3.fdb"));
    dialog.setUserName(QStringLiteral("SYSDBA"));
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Login"));
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("LabelDatabaseName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("localhost:/var/lib/firebird/data/MilfolioV3.fdb"));
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.password().isEmpty());
    // The user name is preset, so focus is expected in the password field.
    EXPECT_EQ(dialog.focusWidget(), dialog.passwordEdit());

    // Forty key presses against a 31-character limit show that the extra nine are dropped.
    const QString typed(40, u'x');
    // The preset name is cleared first so the count starts from zero.
    dialog.userNameEdit()->clear();
    QTest::keyClicks(dialog.userNameEdit(), typed);
    QTest::keyClicks(dialog.passwordEdit(), typed);
    EXPECT_EQ(dialog.userName(), QString(31, u'x'));
    EXPECT_EQ(dialog.password(), QString(31, u'x'));
    // A program-set text obeys the same limit.
    dialog.setUserName(QString(32, u'y'));
    EXPECT_EQ(dialog.userName().size(), 31);
}

TEST(LoginDialog, OkAcceptsAndCancelRejects)
{
    // Each pass builds a fresh dialog, so the Ok case leaves no state behind for the Cancel case.
    for (const auto& [button, expected] :
         {std::pair{QDialogButtonBox::Ok, QDialog::Accepted},
          std::pair{QDialogButtonBox::Cancel, QDialog::Rejected}}) {
        LoginDialog dialog;
        dialog.show();
        QTest::keyClicks(dialog.userNameEdit(), QStringLiteral("alice"));
        dialog.buttons()->button(button)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), expected);
        // The typed name stays readable after the dialog closes, whichever button closed it.
        EXPECT_EQ(dialog.userName(), QStringLiteral("alice"));
    }
}
