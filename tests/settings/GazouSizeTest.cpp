// The image-size window: what it shows on each showing, and the width it
// leaves in DestWidth whichever button closes it, typed or clicked.
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsStore.h"
#include "settings/TFormGazouSize.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GazouSizeTest : public testing::Test
{
protected:
    // The members are built in order: dir before the store that uses its path, and destWidth
    // before the window that takes it.
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    int destWidth = 1024;
    // The window reads destWidth when shown and writes it back when closed, so the test sets it
    // between showings and checks it afterwards.
    TFormGazouSize window{store, destWidth};

    void storeSiteiSize(bool value)
    {
        auto session = store.open();
        // Closing the session writes the value, so the window's next showing reads it.
        session->writeBool(SettingsKeys::siteiSize(), value);
        session->close();
    }
    std::optional<QString> stored(const SettingsKey& key)
    {
        // Gives an empty optional for a key that was never written.
        return store.open()->text(key.section, key.name);
    }
    void typeWidth(const QString& text)
    {
        window.SpinEditDestWidth->setFocus();
        // Ctrl+A selects the box's text, so the typed digits replace it.
        QTest::keyClick(window.SpinEditDestWidth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.SpinEditDestWidth, text);
    }
};

TEST_F(GazouSizeTest, ShowingLoadsWidthAndStoredChoice)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("画像の保存時のサイズ"));
    EXPECT_EQ(window.LabelOriginalWidth->text(), QStringLiteral("幅：0000 ピクセル"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    for (const bool resize : {false, true}) {
        storeSiteiSize(resize);
        // Set before show, because each showing loads destWidth into the box.
        destWidth = resize ? 640 : 2048;
        window.show();
        EXPECT_EQ(window.SpinEditDestWidth->value(), destWidth);
        EXPECT_EQ(window.RadioButtonResize->isChecked(), resize);
        EXPECT_EQ(window.RadioButtonOriginalSize->isChecked(), !resize);
        QTest::mouseClick(window.BitBtnCancel, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(GazouSizeTest, ClosingTakesTheTypedWidthWhicheverButtonButStoresNothing)
{
    for (QPushButton* button : {window.BitBtnOK, window.BitBtnCancel}) {
        window.show();
        typeWidth(QStringLiteral("800"));
        // Choosing the original size does not stop the typed width from being taken back.
        QTest::mouseClick(window.RadioButtonOriginalSize, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(button, Qt::LeftButton);
        // Cancel writes the typed 800 back just as OK does.
        EXPECT_EQ(destWidth, 800);
        EXPECT_EQ(window.result(),
                  button == window.BitBtnOK ? QDialog::Accepted : QDialog::Rejected);
        // Reset for the next button.
        destWidth = 1024;
    }
    EXPECT_FALSE(stored(SettingsKeys::destWidth()));
    EXPECT_FALSE(stored(SettingsKeys::siteiSize()));
    // The choice held for that import only: the next showing reads the store.
    window.show();
    // With nothing stored, the choice shows Resize.
    EXPECT_TRUE(window.RadioButtonResize->isChecked());
    window.reject();
}

TEST_F(GazouSizeTest, WidthBelowOneIsRefusedByTheBox)
{
    window.show();
    typeWidth(QStringLiteral("0"));
    QTest::mouseClick(window.BitBtnOK, Qt::LeftButton);
    // The box's lower limit keeps destWidth at 1 or more, so a typed 0 cannot bring it lower.
    EXPECT_GE(destWidth, 1);
}

} // namespace
