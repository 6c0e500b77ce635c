/*
 * Checks that an exception leaving a Qt event handler under the running application class is
 * reported once as an error prompt. The event can be sent, posted, forwarded into a nested
 * delivery or raised from a button's clicked slot. ThrowingObject raises through its `thrower`
 * callback, and each Delivery is one named way of driving it; the parameterised suite runs the
 * same checks for each delivery. Further tests check that AbortOperation shows nothing and that a
 * prompter which itself fails does not let the exception out of sendEvent. The last test checks
 * the text of Qt's standard message-box buttons.
 */
#include "data/AbortOperation.h"
#include "tests/support/AppPrompter.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// Both types are offset from QEvent::User so they cannot clash with Qt's own event types:
// ThrowEvent calls `thrower`, ForwardEvent starts the nested send.
const QEvent::Type ThrowEvent = QEvent::Type(QEvent::User + 1);
const QEvent::Type ForwardEvent = QEvent::Type(QEvent::User + 2);

// Throws from its event handler; forwards ForwardEvent to `inner` first, so
// the exception leaves a nested delivery.
class ThrowingObject : public QObject
{
public:
    std::function<void()> thrower;
    // Target of the nested send; it must be set before a ForwardEvent is delivered.
    QObject* inner = nullptr;
    // Raised only if sendEvent to `inner` returns normally, so a value of 1 shows the exception
    // was stopped inside the inner delivery and did not reach this handler.
    int handledAfterForward = 0;

    bool event(QEvent* event) override
    {
        if (event->type() == ThrowEvent)
            thrower();
        if (event->type() == ForwardEvent) {
            // A stack event is enough here because sendEvent delivers synchronously and does not
            // take ownership of it.
            QEvent nested(ThrowEvent);
            QCoreApplication::sendEvent(inner, &nested);
            ++handledAfterForward;
            return true;
        }
        return QObject::event(event);
    }
};

struct Delivery
{
    const char* name;
    // Gets both objects so a case can reach either one; `name` becomes the test-name suffix
    // through the generator below.
    std::function<void(ThrowingObject&, ThrowingObject&)> deliver;
};

// Lets gtest print the parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Delivery& delivery, std::ostream* out)
{
    *out << delivery.name;
}

class DefaultErrorBox : public testing::TestWithParam<Delivery>
{
};
} // namespace

TEST_P(DefaultErrorBox, ShowsTheMessageOnceAsAnErrorBox)
{
    ScriptedPrompter prompter;
    AppPrompter use(prompter);
    // Exactly one answer is queued, so finished() below also shows that the box was shown and
    // answered once.
    prompter.answerOk();
    ThrowingObject outer, inner;
    outer.inner = &inner;
    // Both objects throw the same text, so the assertions hold whichever object actually raised.
    outer.thrower = inner.thrower = [] { throw std::runtime_error("画像を読めません。"); };

    GetParam().deliver(outer, inner);

    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("画像を読めません。"));
    EXPECT_TRUE(prompter.finished());
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, DefaultErrorBox,
    testing::Values(Delivery{"Sent",
                             [](ThrowingObject& outer, ThrowingObject&) {
                                 QEvent event(ThrowEvent);
                                 QCoreApplication::sendEvent(&outer, &event);
                             }},
                    Delivery{"Posted",
                             [](ThrowingObject& outer, ThrowingObject&) {
                                 // postEvent takes ownership of the heap event; sendPostedEvents
                                 // delivers it now for `outer` alone, without running the whole
                                 // event loop.
                                 QCoreApplication::postEvent(&outer, new QEvent(ThrowEvent));
                                 QCoreApplication::sendPostedEvents(&outer);
                             }},
                    Delivery{"Nested",
                             [](ThrowingObject& outer, ThrowingObject&) {
                                 QEvent event(ForwardEvent);
                                 QCoreApplication::sendEvent(&outer, &event);
                                 // The outer handler went on after the inner one failed.
                                 EXPECT_EQ(outer.handledAfterForward, 1);
                             }},
                    Delivery{"ButtonClick",
                             [](ThrowingObject&, ThrowingObject&) {
#if defined(__SANITIZE_ADDRESS__)
                                 // Qt Widgets is built without exceptions, so unwinding
                                 // through QApplication::notify skips its clean-up of the
                                 // pointer device's state: a few bytes that Qt never frees.
                                 __lsan::ScopedDisabler knownQtLeak;
#endif
                                 // The button lives only inside the lambda; mouseClick emits
                                 // clicked synchronously, so the slot throws while
                                 // QApplication::notify is delivering the mouse event.
                                 QPushButton button(QStringLiteral("実行"));
                                 QObject::connect(&button, &QPushButton::clicked, &button, [] {
                                     throw std::runtime_error("画像を読めません。");
                                 });
                                 // Shown so that the simulated click lands on a visible widget.
                                 button.show();
                                 QTest::mouseClick(&button, Qt::LeftButton);
                             }}),
    [](const testing::TestParamInfo<Delivery>& info) { return std::string(info.param.name); });

TEST(DefaultErrorBoxSilence, AbortOperationShowsNothing)
{
    ScriptedPrompter prompter;
    AppPrompter use(prompter);
    ThrowingObject object;
    // No answers are queued, so an empty call list means the prompter was never even asked to show
    // a box.
    object.thrower = [] { throw AbortOperation(); };
    QEvent event(ThrowEvent);
    QCoreApplication::sendEvent(&object, &event);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST(DefaultErrorBoxSilence, AFailingBoxDoesNotEscapeTheEventLoop)
{
    ScriptedPrompter prompter; // no answer: showing the error itself fails
    AppPrompter use(prompter);
    ThrowingObject object;
    object.thrower = [] { throw std::runtime_error("first"); };
    QEvent event(ThrowEvent);
    // The exception thrown by the prompter while reporting "first" must be swallowed as well, and
    // it shows up as one recorded failure.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&object, &event));
    EXPECT_EQ(prompter.failures().size(), 1);
}

TEST(LuxApplication, QtsOwnButtonsSpeakJapanese)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // startsWith allows any text after the word, such as an accelerator marker.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));
}
