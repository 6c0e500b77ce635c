/*
 * Builds the image-size dialog from the shared ImageSizeControls and two labels for the picture's
 * own size. showEvent loads the width from the referenced DestWidth and the reduce choice from the
 * settings store. done is reached by OK, Cancel or any other close, and it writes the box's width
 * back to that reference. The result code only tells the caller whether the choice was accepted.
 */
#include "settings/TFormGazouSize.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "settings/ImageSizeControls.h"
#include "settings/SettingsLook.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

TFormGazouSize::TFormGazouSize(AbstractSettingsStore& settings, int& destWidth, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_destWidth(destWidth)
{
    setObjectName(QStringLiteral("FormGazouSize"));
    setWindowTitle(QStringLiteral("画像の保存時のサイズ"));
    SettingsLook::apply(*this);

    const ImageSizeControls size = ImageSizeControls::create(this);
    RadioButtonResize = size.resize;
    RadioButtonOriginalSize = size.originalSize;
    SpinEditDestWidth = size.width;
    QHBoxLayout* widthRow = size.widthRow;

    // Placeholder texts until the caller sets the real size.
    LabelOriginalWidth = new QLabel(QStringLiteral("幅：0000 ピクセル"), this);
    LabelOriginalHeight = new QLabel(QStringLiteral("高さ：0000 ピクセル"), this);
    auto* original = new QHBoxLayout;
    original->addWidget(LabelOriginalWidth);
    original->addSpacing(24);
    original->addWidget(LabelOriginalHeight);
    original->addStretch();

    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Return in the window accepts it.
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->addLayout(original);
    column->addSpacing(8);
    column->addWidget(RadioButtonResize);
    column->addLayout(widthRow);
    column->addWidget(RadioButtonOriginalSize);
    column->addSpacing(8);
    column->addLayout(buttons);
    // The window takes the fixed size its contents need.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormGazouSize::showEvent(QShowEvent* event)
{
    // Loaded before the base class shows the window, so it never appears with old values.
    FormShow();
    QDialog::showEvent(event);
}

void TFormGazouSize::done(int result)
{
    // Every close passes through done, so the width is taken whether the user pressed OK or
    // Cancel.
    FormClose();
    QDialog::done(result);
}

void TFormGazouSize::FormShow()
{
    // Each showing starts from the reference, not from the box's last value.
    SpinEditDestWidth->setValue(m_destWidth);
    // Each showing reads the reduce choice from the store, not from the last showing.
    auto session = m_settings.open();
    const bool resize = session->readBool(SettingsKeys::siteiSize());
    RadioButtonResize->setChecked(resize);
    RadioButtonOriginalSize->setChecked(!resize);
}

void TFormGazouSize::FormClose()
{
    // A width typed but not yet confirmed with Return counts too.
    SpinEditDestWidth->interpretText();
    if (SpinEditDestWidth->value() != m_destWidth)
        m_destWidth = SpinEditDestWidth->value();
}
