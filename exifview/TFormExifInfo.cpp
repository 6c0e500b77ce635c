/*
 * Builds the Exif information dialog in code: a ReportMemo above a panel of fixed height with a
 * close button and a copy-and-close button. The buttons are placed by hand in resizeEvent, not by
 * the layout. ExifDetailReport fills the memo through ClearLines and AppendLine; the memo's
 * textChanged and inputHandled both call EditorExifInfoChange, which enables the copy button only
 * while text is selected. The copy button puts the selection on the clipboard and closes.
 */
#include "exifview/TFormExifInfo.h"

#include "exifview/ReportMemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The design size of the client area; resizeEvent measures the buttons' distance from the right
// edge against this width.
constexpr int ClientWidth = 538;
constexpr int ClientHeight = 354;
constexpr int PanelHeight = 44;

enum class GlyphShape
{
    Close, // a cross
    Copy   // two sheets
};

// A small drawn glyph with its own disabled image.
QIcon Glyph(GlyphShape shape)
{
    QIcon icon;
    // Each glyph is drawn twice, coloured for Normal and grey for Disabled, so the disabled copy
    // button shows a grey image.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink =
            mode == QIcon::Normal
                ? (shape == GlyphShape::Copy ? QColor(0x1E, 0x5A, 0xA8) : QColor(0xB0, 0x30, 0x30))
                : QColor(0xA0, 0xA0, 0xA0);
        p.setPen(QPen(ink, 2));
        if (shape == GlyphShape::Copy) {
            p.drawRect(2, 4, 8, 10);
            p.drawRect(6, 1, 8, 10);
        } else {
            p.drawLine(3, 3, 13, 13);
            p.drawLine(13, 3, 3, 13);
        }
        // The painter is ended before addPixmap, so the pixmap is finished when the icon takes it.
        p.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

TFormExifInfo::TFormExifInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormExifInfo"));
    setWindowTitle(QStringLiteral("Exif情報"));
    QFont font(QStringLiteral("Meiryo UI"));
    font.setPixelSize(15);
    setFont(font);
    QPalette palette = this->palette();
    // The window takes the palette's tooltip background as its own background colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    EditorExifInfo = new ReportMemo(this);
    EditorExifInfo->setObjectName(QStringLiteral("EditorExifInfo"));
    QFont memoFont(QStringLiteral("メイリオ"));
    memoFont.setPixelSize(15);
    EditorExifInfo->setFont(memoFont);
    EditorExifInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditorExifInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Placeholder text until ClearLines; it is set before connectControls, so this textChanged
    // reaches no slot.
    EditorExifInfo->setPlainText(QStringLiteral("EditorExifInfo"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(PanelHeight);

    BitBtnClose = new QPushButton(Glyph(GlyphShape::Close), QStringLiteral("閉じる(&C)"), Panel1);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    // With autoDefault off, keyboard focus does not make either button the dialog's default for
    // the Enter key.
    BitBtnClose->setAutoDefault(false);
    cxButtonCopyAndClose =
        new QPushButton(Glyph(GlyphShape::Copy),
                        QStringLiteral("選択部分をクリップボードにコピーして閉じる"), Panel1);
    cxButtonCopyAndClose->setObjectName(QStringLiteral("cxButtonCopyAndClose"));
    cxButtonCopyAndClose->setAutoDefault(false);
    // Starts disabled; only EditorExifInfoChange enables it, once there is a selection.
    cxButtonCopyAndClose->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor of 1 gives the memo all the spare height; the panel keeps PanelHeight.
    layout->addWidget(EditorExifInfo, 1);
    layout->addWidget(Panel1);
    setTabOrder(BitBtnClose, cxButtonCopyAndClose);
    setTabOrder(cxButtonCopyAndClose, EditorExifInfo);
    resize(ClientWidth, ClientHeight);

    connectControls();
}

void TFormExifInfo::connectControls()
{
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormExifInfo::BitBtnCloseClick);
    connect(cxButtonCopyAndClose, &QPushButton::clicked, this,
            &TFormExifInfo::cxButtonCopyAndCloseClick);
    // textChanged covers ClearLines and AppendLine; inputHandled covers selection changes made
    // with keys or the mouse, which leave the text unchanged.
    connect(EditorExifInfo, &QPlainTextEdit::textChanged, this,
            &TFormExifInfo::EditorExifInfoChange);
    connect(EditorExifInfo, &ReportMemo::inputHandled, this, &TFormExifInfo::EditorExifInfoChange);
}

// The buttons keep their distance from the panel's right edge, as at the design size.
void TFormExifInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int right = width();
    // At the design width this puts the button at x = 538 - 113 = 425; a window 100 pixels wider
    // moves it to 525.
    BitBtnClose->setGeometry(right - (ClientWidth - 425), 7, 105, 35);
    // Its right edge stays put; where the Japanese font is wider than the
    // design's, the button grows to the left so its caption is never cut.
    const int copyWidth = std::max(297, cxButtonCopyAndClose->sizeHint().width());
    // At the design width and 297 pixels, x = 538 - 129 - 297 = 112, so the right edge lies at
    // 409, the same distance from the window's right edge at any width.
    cxButtonCopyAndClose->setGeometry(right - (ClientWidth - 409) - copyWidth, 6, copyWidth, 35);
}

void TFormExifInfo::ClearLines()
{
    EditorExifInfo->clear();
}

void TFormExifInfo::AppendLine(const QString& Line)
{
    EditorExifInfo->appendPlainText(Line);
}

QStringList TFormExifInfo::Lines() const
{
    // The lines come back without their line breaks; an empty memo gives a list of one empty
    // string.
    return EditorExifInfo->toPlainText().split(QLatin1Char('\n'));
}

void TFormExifInfo::BitBtnCloseClick()
{
    close();
}

void TFormExifInfo::cxButtonCopyAndCloseClick()
{
    // The fragment turns the selection's paragraph separators into line breaks.
    QGuiApplication::clipboard()->setText(EditorExifInfo->textCursor().selection().toPlainText());
    close();
}

void TFormExifInfo::EditorExifInfoChange()
{
    // Run after every text change and every handled input event, so the button follows the
    // selection as the user leaves it.
    cxButtonCopyAndClose->setEnabled(EditorExifInfo->textCursor().hasSelection());
}
