/*
 * Sets the font, background colour and title-bar flags that the settings windows share.
 */
#include "settings/SettingsLook.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

void SettingsLook::apply(QWidget& window)
{
    QFont font(QStringLiteral("Meiryo UI"));
    font.setFamilies({QStringLiteral("Meiryo UI"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(15);
    window.setFont(font);
    QPalette pal = window.palette();
    // The tooltip base colour is painted because autoFillBackground is set below.
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    // A title only: the window is left through its own buttons.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint);
}
