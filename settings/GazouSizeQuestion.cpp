/*
 * Fills the image-size window's labels with the picture's own size and shows the window modally
 * through the prompter. OK becomes an Answer from the radio button and width box, and any other
 * result gives no answer.
 */
#include "settings/GazouSizeQuestion.h"

#include "prompt/Prompter.h"
#include "settings/TFormGazouSize.h"
#include "ui/BusyCursor.h"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

std::optional<ImageSizeQuestion::Answer> GazouSizeQuestion::ask(QSize original)
{
    m_window.LabelOriginalWidth->setText(QStringLiteral("幅：%1 ピクセル").arg(original.width()));
    m_window.LabelOriginalHeight->setText(
        QStringLiteral("高さ：%1 ピクセル").arg(original.height()));
    // Held for as long as the modal window is open.
    BusyCursor::Pause arrow;
    if (m_prompter.showModal(m_window) != QDialog::Accepted)
        return std::nullopt;
    // Closing the window has taken the width from its box.
    return Answer{m_window.RadioButtonResize->isChecked(), m_window.SpinEditDestWidth->value()};
}
