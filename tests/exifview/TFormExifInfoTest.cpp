// The Exif information window: the copy button's rule over the user's mouse and key events,
// copy-and-close, close.
#include "ReportFixture.h"

#include "TiffBuilder.h"
#include "exifview/ExifDetailReport.h"
#include "exifview/ReportMemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using D = TiffBuilder;

namespace {

// The centre of a line's first character, in the viewport's coordinates.
QPoint LineStart(QPlainTextEdit* Memo, int Line)
{
    // The block's cursor rectangle locates the line; a point 2 pixels right of its left edge lands
    // on the first character, so a press there puts the cursor at the line's start.
    QTextCursor c(Memo->document()->findBlockByNumber(Line));
    const QRect r = Memo->cursorRect(c);
    return QPoint(r.left() + 2, r.center().y());
}

QPoint LineEnd(QPlainTextEdit* Memo, int Line)
{
    // With the cursor moved to the block's end, the point sits just after the last character.
    QTextCursor c(Memo->document()->findBlockByNumber(Line));
    c.movePosition(QTextCursor::EndOfBlock);
    const QRect r = Memo->cursorRect(c);
    return QPoint(r.left(), r.center().y());
}

} // namespace

class ExifWindow : public ReportFixture
{
protected:
    // Shows a report and lets Action work on the open window.
    void WithWindow(const std::function<void()>& Action)
    {
        // Action runs inside the modal answer, after the window is exposed, so the events QTest
        // sends reach a shown widget.
        Prompts.answerModal(QDialog::Rejected, [&](QDialog& dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            Action();
        });
        ExifDetailReport(ExifInfo1, FormExifInfo, Prompts).run(Dir.path(), "w.jpg");
        EXPECT_TRUE(Prompts.failures().isEmpty()) << Prompts.failures().join('\n').toStdString();
    }
    void SetUp() override
    {
        TiffBuilder b;
        b.Ascii(D::Ifd0, 0x10F, "Luxcam").Ascii(D::Ifd0, 0x110, "LX-1");
        Photo("w.jpg", b.Build());
        // A marker text: tests that must not copy check that it is still there.
        QGuiApplication::clipboard()->setText("untouched");
    }
    ReportMemo* Memo() const { return FormExifInfo.EditorExifInfo; }
    bool CopyEnabled() const { return FormExifInfo.cxButtonCopyAndClose->isEnabled(); }
};

// Before any report: the designed caption, size and box text, the copy button off and no maximize
// button.
TEST_F(ExifWindow, LayoutAndCaptions)
{
    EXPECT_EQ(FormExifInfo.windowTitle(), QString::fromUtf8("Exif情報"));
    EXPECT_EQ(FormExifInfo.size(), QSize(538, 354));
    EXPECT_EQ(FormExifInfo.BitBtnClose->text(), QString::fromUtf8("閉じる(&C)"));
    EXPECT_EQ(FormExifInfo.cxButtonCopyAndClose->text(),
              QString::fromUtf8("選択部分をクリップボードにコピーして閉じる"));
    EXPECT_FALSE(CopyEnabled());
    EXPECT_EQ(FormExifInfo.EditorExifInfo->toPlainText(), "EditorExifInfo");
    EXPECT_FALSE(FormExifInfo.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Mouse: a drag enables the button once released; a click that leaves no selection
// disables it. Keys: Shift+Right selects and enables.
TEST_F(ExifWindow, CopyButtonFollowsTheSelection)
{
    WithWindow([&] {
        EXPECT_FALSE(CopyEnabled()) << "filling the box leaves no selection";
        QWidget* view = Memo()->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, LineStart(Memo(), 1));
        QTest::mouseMove(view, LineEnd(Memo(), 1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, LineEnd(Memo(), 1));
        EXPECT_TRUE(Memo()->textCursor().hasSelection());
        EXPECT_TRUE(CopyEnabled());

        // A plain click collapses the selection, which has to turn the button off again.
        QTest::mouseClick(view, Qt::LeftButton, {}, LineStart(Memo(), 0));
        EXPECT_FALSE(Memo()->textCursor().hasSelection());
        EXPECT_FALSE(CopyEnabled());

        QTest::keyClick(Memo(), Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_TRUE(CopyEnabled());
        // Left without Shift collapses the one-character selection.
        QTest::keyClick(Memo(), Qt::Key_Left);
        EXPECT_FALSE(CopyEnabled());
    });
    // Nothing was copied, so the marker is unchanged.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}

// A selection over several lines, edited by the user first, is copied with its line breaks.
TEST_F(ExifWindow, CopyAndCloseTakesTheEditedSelection)
{
    WithWindow([&] {
        QWidget* view = Memo()->viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, LineEnd(Memo(), 1));
        QTest::keyClicks(Memo(), " X");
        QTest::mousePress(view, Qt::LeftButton, {}, LineStart(Memo(), 1));
        QTest::mouseMove(view, LineEnd(Memo(), 2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, LineEnd(Memo(), 2));
        ASSERT_TRUE(CopyEnabled());
        QTest::mouseClick(FormExifInfo.cxButtonCopyAndClose, Qt::LeftButton);
        // Copying also closes the window.
        EXPECT_FALSE(FormExifInfo.isVisible());
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("メーカー　 ：Luxcam X\nカメラ名　 ：LX-1"));
}

TEST_F(ExifWindow, CloseLeavesTheClipboard)
{
    WithWindow([&] {
        // A selection exists, so only the button that is pressed decides whether anything is
        // copied.
        QTest::keyClick(Memo(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::mouseClick(FormExifInfo.BitBtnClose, Qt::LeftButton);
        EXPECT_FALSE(FormExifInfo.isVisible());
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}
