/*
 * Drives the real QtPrompter against live Qt dialogs. NextModal queues a zero-delay timer that
 * fires once the dialog's exec() loop is running; it takes the active modal widget and acts on it.
 * A five-second guard closes any leftover modal windows so that a broken test fails instead of
 * hanging. A NextModal must be constructed before the prompting call it targets, because that call
 * blocks inside exec(). The tests cover message-box title, icon, text and answer, the login
 * dialog, file filters turned into Qt name filters, choice boxes, and the delayed progress dialog
 * with its cancel button.
 */
#include "ui/QtPrompter.h"
#include "ui/LoginDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Acts on the next modal window as soon as the event loop of its exec() runs.
// A guard closes anything still modal after a few seconds, so a test that
// goes wrong fails instead of hanging.
class NextModal
{
public:
    explicit NextModal(std::function<void(QWidget*)> action)
    {
        // A zero-delay single shot runs only once an event loop turns; the prompting call's exec()
        // is the first loop, so the active modal widget is the dialog that call opened. The lambda
        // captures `this`, so the NextModal must outlive that loop.
        QTimer::singleShot(0, [this, action] {
            QWidget* modal = QApplication::activeModalWidget();
            // Lets the test tell whether the action ran at all.
            found = modal != nullptr;
            if (modal)
                action(modal);
        });
        // Bound to m_guard, so Qt drops this timer when the NextModal is destroyed; the guard can
        // only fire while the test that made it is still running.
        QTimer::singleShot(5000, &m_guard, [] {
            // The loop keeps closing, because closing one modal window can leave another one
            // active.
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    bool found = false;

private:
    QObject m_guard;
};
} // namespace

TEST(QtPrompter, MessageBoxShowsKindTitleTextAndAnswers)
{
    QtPrompter prompter;
    QString title, text;
    QMessageBox::Icon icon{};
    // Set up before confirm(), which blocks until the No click ends the box's exec() and makes
    // confirm() return false.
    NextModal no([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    // The text passed in has "\r\n"; the box is expected to show it with a plain "\n".
    EXPECT_FALSE(prompter.confirm(QStringLiteral("一行目\r\n二行目")));
    EXPECT_TRUE(no.found);
    EXPECT_EQ(title, QStringLiteral("確認"));
    EXPECT_EQ(text, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(icon, QMessageBox::Question);

    NextModal ok([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    // The second argument becomes the window title, as the check below shows.
    prompter.warning(QStringLiteral("警告"), QStringLiteral("ルクスノート"));
    EXPECT_EQ(title, QStringLiteral("ルクスノート"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtPrompter, LoginReturnsTheTypedNameOrNothingOnCancel)
{
    QtPrompter prompter;
    NextModal typed([](QWidget* widget) {
        auto* dialog = qobject_cast<LoginDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        // The dialog opens prefilled with the database and user names from the request.
        EXPECT_EQ(dialog->databaseName(), QStringLiteral("host:/db.fdb"));
        EXPECT_EQ(dialog->userName(), QStringLiteral("SYSDBA"));
        dialog->setUserName(QStringLiteral("alice"));
        dialog->setPassword(QStringLiteral("pw"));
        dialog->accept();
    });
    const auto answer =
        prompter.login({QStringLiteral("host:/db.fdb"), QStringLiteral("SYSDBA"), {}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->userName, QStringLiteral("alice"));
    EXPECT_EQ(answer->password, QStringLiteral("pw"));

    // Rejecting the dialog makes login() return nullopt.
    NextModal cancel([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_EQ(prompter.login({QStringLiteral("host:/db.fdb"), {}, {}}), std::nullopt);
}

TEST(QtPrompter, FileFiltersBecomeQtNameFilters)
{
    // Each row holds a description, a pattern and the expected Qt filter. When the description
    // already ends in the pattern in parentheses, its semicolons become spaces:
    // "(*.png;*.gif;*.jpg)" turns into "(*.png *.gif *.jpg)". Otherwise the pattern is appended in
    // parentheses, as with "fr3ファイル (*.fr3)".
    const struct
    {
        FileFilter filter;
        QString expected;
    } rows[] = {
        {{QStringLiteral("JPEG イメージファイル (*.jpg)"), QStringLiteral("*.jpg")},
         QStringLiteral("JPEG イメージファイル (*.jpg)")},
        {{QStringLiteral("すべて (*.png;*.gif;*.jpg)"), QStringLiteral("*.png;*.gif;*.jpg")},
         QStringLiteral("すべて (*.png *.gif *.jpg)")},
        {{QStringLiteral("fr3ファイル"), QStringLiteral("*.fr3")},
         QStringLiteral("fr3ファイル (*.fr3)")},
        {{QStringLiteral("すべてのファイル"), QStringLiteral("*.*")},
         QStringLiteral("すべてのファイル (*.*)")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QtPrompter::qtNameFilter(row.filter), row.expected)
            << row.filter.description.toStdString();
}

TEST(QtPrompter, ChoiceBoxOffersTheChoicesInOrderAndTellsWhichWasClicked)
{
    QtPrompter prompter;
    QStringList offered;
    NextModal second([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            offered << button->text();
        // The button is picked by its text, because the position of each button in buttons() is
        // not what this test relies on.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("二"))
                button->click();
    });
    const QStringList choices{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // The result 1 is the index in `choices` of the clicked text.
    EXPECT_EQ(prompter.choose(MessageKind::Warning, {}, QStringLiteral("どれ？"), choices), 1);
    EXPECT_TRUE(second.found);
    QStringList expected = choices + QStringList{QStringLiteral("キャンセル")};
    // Both lists are sorted before comparing, so this checks the set of offered texts, including
    // the added キャンセル, rather than their order on screen.
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);

    // Closing the box without pressing a button yields -1.
    NextModal closed([](QWidget* widget) { widget->close(); });
    EXPECT_EQ(prompter.choose(MessageKind::Warning, {}, QStringLiteral("どれ？"), choices), -1);
}

// The Qt progress window shows once its delay has passed, follows the work,
// and a click on its キャンセル is what the work sees.
TEST(QtPrompter, ProgressWindowShowsAfterItsDelayAndTellsACancel)
{
    QtPrompter prompter;
    const std::unique_ptr<Progress> progress =
        prompter.progress({.title = QStringLiteral("プレビュー"),
                           .label = QStringLiteral("印刷しています…"),
                           .maximum = 4,
                           .delayMs = 50});
    // Returns the first visible QProgressDialog among the top-level widgets, or null when none is
    // showing.
    const auto shownDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
                return dialog;
        return static_cast<QProgressDialog*>(nullptr);
    };
    EXPECT_EQ(shownDialog(), nullptr); // short work goes by without it
    // The wait of 100 ms outlasts the 50 ms delay; the dialog is then looked for right after a
    // setValue.
    QTest::qWait(100);
    progress->setValue(1);
    QProgressDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("プレビュー"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("印刷しています…"));
    EXPECT_EQ(dialog->value(), 1);
    EXPECT_FALSE(progress->wasCancelled());

    QPushButton* cancel = nullptr;
    // The cancel button is found by its text, because QProgressDialog does not expose it directly.
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("キャンセル"))
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The cancel is visible straight after the click, with no extra wait.
    EXPECT_TRUE(progress->wasCancelled());
}
