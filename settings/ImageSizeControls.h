#pragma once

class QHBoxLayout;
class QRadioButton;
class QSpinBox;
class QWidget;

// The reduce-or-keep choice with its width box, as both the image-size
// window and the settings window's first page show it: the two radio
// buttons in one group (reduce checked), and the row "幅：" box "ピクセル"
// (right-aligned, at least 1, 1024 at first) that goes between them.
struct ImageSizeControls
{
    QRadioButton* resize = nullptr;
    QRadioButton* originalSize = nullptr;
    QSpinBox* width = nullptr;
    QHBoxLayout* widthRow = nullptr;

    static ImageSizeControls create(QWidget* parent);
};
