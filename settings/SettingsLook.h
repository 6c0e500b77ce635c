#pragma once

class QWidget;

// The look the settings windows share: the tooltip background, "Meiryo UI" at
// 15 pixels (a Japanese font where that one is missing), on top of the
// program's other windows, without title-bar buttons.
namespace SettingsLook {
void apply(QWidget& window);
}
