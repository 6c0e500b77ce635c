/*
 * Tests for the line edits that act on the Return key, both the plain one and the data-aware one.
 * Each key case builds a three-field form with the edit in the middle, presses one key in it, and
 * checks which field has focus afterwards. The same cases run against both edit types through one
 * template. Separate tests check the defaults, that Return wraps around the tab chain, and where
 * the cursor lands when the edit is tabbed into.
 */
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form with fields A, B (a Return-key edit) and C, in tab order.
template <class Edit> struct Form
{
    // The window owns the three edits through the Qt parent, so they are deleted with it.
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    Edit* b = new Edit(&window);
    QLineEdit* c = new QLineEdit(&window);

    // The window has to be shown and active before key clicks can move the focus; the wait fails
    // the test if activation never happens.
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Names the field that has focus, or "?" when focus is somewhere else.
    QString focused() const
    {
        QWidget* f = QApplication::focusWidget();
        return f == a ? "A" : f == b ? "B" : f == c ? "C" : "?";
    }
};

// One key scenario: the key and modifiers pressed in the middle edit, the ReturnNext setting, and
// the field expected to have focus afterwards.
struct KeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool returnNext;
    const char* focusAfter;
};

void PrintTo(const KeyCase& k, std::ostream* os)
{
    *os << k.name;
}

template <class Edit> void runKeyCase(const KeyCase& k)
{
    Form<Edit> form;
    form.b->setReturnNext(k.returnNext);
    form.b->setText("xyz");
    form.b->setFocus();
    // The cursor is placed inside the text so that a plain arrow key that stays in the edit can be
    // seen to leave the cursor where it was.
    form.b->setCursorPosition(1);
    QTest::keyClick(form.b, k.key, k.modifiers);
    EXPECT_EQ(form.focused(), k.focusAfter);
    // A plain Up arrow is passed on to the base line edit, which leaves the cursor at 1 here.
    if (QString(k.focusAfter) == "B" && k.key == Qt::Key_Up) {
        EXPECT_EQ(form.b->cursorPosition(), 1); // the base edit had it
    }
}

class ReturnKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(ReturnKeys, PlainEdit)
{
    runKeyCase<TReturnEdit>(GetParam());
}

TEST_P(ReturnKeys, DataAwareEdit)
{
    runKeyCase<TDBReturnEdit>(GetParam());
}

// Return moves forward and Shift+Return moves back only when ReturnNext is on. Shift+Down and
// Shift+Up move forward or back whatever ReturnNext is. Plain arrow keys keep focus in the edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true, "C"},
                    KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, true, "A"},
                    KeyCase{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, true, "C"},
                    KeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, true, "A"},
                    KeyCase{"PlainDown", Qt::Key_Down, Qt::NoModifier, true, "B"},
                    KeyCase{"PlainUp", Qt::Key_Up, Qt::NoModifier, true, "B"},
                    KeyCase{"ReturnWithoutReturnNext", Qt::Key_Return, Qt::NoModifier, false, "B"},
                    KeyCase{"ShiftDownWithoutReturnNext", Qt::Key_Down, Qt::ShiftModifier, false,
                            "C"},
                    KeyCase{"ShiftUpWithoutReturnNext", Qt::Key_Up, Qt::ShiftModifier, false, "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the focus on the last edit, Return moves it to the first, the same way Tab wraps.
// Shift+Return from the first wraps back to the last.
TEST(ReturnEdit, DefaultsAndReturnWrapsLikeTab)
{
    TReturnEdit plain;
    EXPECT_TRUE(plain.ReturnNext());
    EXPECT_FALSE(plain.CarretEnd());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TReturnEdit(&window);
    auto* last = new TReturnEdit(&window);
    layout->addWidget(first);
    layout->addWidget(last);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), last);
}

// Tabbing in puts the cursor at the end of the three characters in both modes. Without CarretEnd
// the whole text is also selected; with it nothing is selected.
TEST(ReturnEdit, CarretEndOnTabbingIn)
{
    for (bool carretEnd : {false, true}) {
        Form<TDBReturnEdit> form;
        form.b->setText("ABC");
        form.b->setCarretEnd(carretEnd);
        form.a->setFocus();
        QTest::keyClick(form.a, Qt::Key_Tab);
        ASSERT_EQ(form.focused(), "B");
        EXPECT_EQ(form.b->cursorPosition(), 3);
        EXPECT_EQ(form.b->hasSelectedText(), !carretEnd) << carretEnd;
    }
}

} // namespace
