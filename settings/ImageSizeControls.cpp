/*
 * Builds the reduce-or-keep radio pair and the width row on a parent widget, and returns raw
 * pointers for the caller to place in its own layout.
 */
#include "settings/ImageSizeControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <climits>

ImageSizeControls ImageSizeControls::create(QWidget* parent)
{
    ImageSizeControls c;
    c.resize = new QRadioButton(QStringLiteral("画像読み込み時、指定サイズで保存する"), parent);
    c.originalSize =
        new QRadioButton(QStringLiteral("画像は読み込んだファイルの元の大きさで保存する"), parent);
    // The group is parented to the widget, so the two buttons exclude each other and the group
    // lives as long as the parent.
    auto* group = new QButtonGroup(parent);
    group->addButton(c.resize);
    group->addButton(c.originalSize);
    c.resize->setChecked(true);

    c.width = new QSpinBox(parent);
    c.width->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.width->setRange(1, INT_MAX);
    c.width->setValue(1024);
    c.width->setMinimumWidth(110);
    // Created without a parent; the layout the caller adds it to takes it over.
    c.widthRow = new QHBoxLayout;
    c.widthRow->setContentsMargins(24, 0, 0, 0);
    c.widthRow->addWidget(new QLabel(QStringLiteral("幅："), parent));
    c.widthRow->addWidget(c.width);
    c.widthRow->addWidget(new QLabel(QStringLiteral("ピクセル"), parent));
    c.widthRow->addStretch();
    return c;
}
