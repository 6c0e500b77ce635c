/*
 * A combo box with one item per named colour, each holding its QColor as item data. At most one
 * extra item sits at index FNamedCount for a colour outside the list. showColour selects the
 * matching named item and drops the extra one; otherwise it adds or reuses the extra item and
 * fills in that colour's swatch, data and hex tooltip. colourPicked is emitted only when the user
 * activates an item and carries that item's data.
 */
#include "report/DesignerColourBox.h"

#include <QPainter>
#include <QPixmap>

namespace {
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(110, 110, 110));
    // An invalid colour, meaning none, is drawn as a white box crossed by a diagonal.
    if (colour.isValid()) {
        p.setBrush(colour);
        p.drawRect(0, 0, 13, 13);
    } else {
        p.setBrush(Qt::white);
        p.drawRect(0, 0, 13, 13);
        p.drawLine(1, 12, 12, 1);
    }
    return QIcon(pixmap);
}

// Colours read from files may be held in another colour model than the listed ones.
bool sameColour(const QColor& a, const QColor& b)
{
    // Two invalid colours match; valid ones match by RGBA value, so the same colour held as HSV
    // still finds its listed entry.
    return a.isValid() == b.isValid() && (!a.isValid() || a.rgba() == b.rgba());
}
} // namespace

DesignerColourBox::DesignerColourBox(const QList<NamedColour>& colours, QWidget* parent)
    : QComboBox(parent), FNamedCount(static_cast<int>(colours.size()))
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    for (const auto& [name, colour] : colours)
        addItem(swatch(colour), name, colour);
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit colourPicked(itemData(index).value<QColor>()); });
}

void DesignerColourBox::showColour(const QColor& colour)
{
    // Blocks signals so that showing a colour is not taken as the user picking it.
    const QSignalBlocker block(this);
    for (int i = 0; i < FNamedCount; ++i)
        if (sameColour(itemData(i).value<QColor>(), colour)) {
            // A listed colour needs no extra item, so a leftover one is removed.
            if (count() > FNamedCount)
                removeItem(FNamedCount);
            setCurrentIndex(i);
            return;
        }
    if (count() == FNamedCount)
        addItem(otherText());
    setItemIcon(FNamedCount, swatch(colour));
    setItemData(FNamedCount, colour);
    // The tooltip gives the hex value, e.g. #ff0000 when opaque and #80ff0000 with alpha 128.
    setItemData(FNamedCount, colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb),
                Qt::ToolTipRole);
    setCurrentIndex(FNamedCount);
}

QColor DesignerColourBox::colour() const
{
    return currentData().value<QColor>();
}
