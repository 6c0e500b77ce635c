/*
 * Draws one navigator button by hand: an optional bevel, then a glyph and a caption centred
 * together as one block and arranged by the caption layout. The glyph pixmap holds two images side
 * by side, and shownGlyph picks the half that matches the enabled state. Hover is tracked through
 * enter and leave events, so a flat button shows its bevel only under the mouse.
 */
#include "controls/NaviButton.h"

#include <QPainter>
#include <QStyleOptionButton>

NaviButton::NaviButton(TNavigateBtn kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
{
    setMouseTracking(true);
    // The button never takes keyboard focus, so clicking it leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    m_captionColor = palette().color(QPalette::ButtonText);
}

void NaviButton::setGlyph(const QPixmap& pair)
{
    m_glyph = pair;
    update();
}

void NaviButton::setLayout(TCaptionLayout layout)
{
    m_layout = layout;
    update();
}

void NaviButton::setCaptionColor(const QColor& color)
{
    if (color == m_captionColor)
        return;
    m_captionColor = color;
    update();
}

void NaviButton::setFlat(bool on)
{
    m_flat = on;
    update();
}

QPixmap NaviButton::shownGlyph() const
{
    if (m_glyph.isNull())
        return {};
    // Two images side by side: normal, then disabled.
    const int w = std::max(1, m_glyph.width() / 2);
    return m_glyph.copy(isEnabled() ? 0 : w, 0, w, m_glyph.height());
}

QSize NaviButton::sizeHint() const
{
    return QSize(45, 40);
}

void NaviButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NaviButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void NaviButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    // A flat button shows its bevel only while hovered and enabled, or while pressed; pressing
    // swaps light and dark so the edge looks sunken.
    if (!m_flat || (m_hovered && isEnabled()) || down) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        p.setPen(down ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    const QPixmap glyph = shownGlyph();
    // Laid out in logical pixels; a glyph drawn for a higher pixel density is as large.
    const QSize glyphSize = glyph.deviceIndependentSize().toSize();
    const QString caption = text();
    const QFontMetrics fm(font());
    const QSize textSize = caption.isEmpty() ? QSize() : fm.size(Qt::TextShowMnemonic, caption);
    const int gap = (!glyph.isNull() && !caption.isEmpty()) ? 2 : 0;
    const bool vertical = m_layout == TCaptionLayout::cbTop || m_layout == TCaptionLayout::cbBottom;
    const QSize total = vertical ? QSize(std::max(glyphSize.width(), textSize.width()),
                                         glyphSize.height() + gap + textSize.height())
                                 : QSize(glyphSize.width() + gap + textSize.width(),
                                         std::max(glyphSize.height(), textSize.height()));
    // Glyph and caption are centred as one block. For example, a 14 x 13 glyph and a 30 x 15
    // caption under cbBottom make a 30 x 30 block at (7, 5) in a 45 x 40 button. The caption then
    // goes at (7, 5) and the glyph at (15, 22).
    QPoint origin((r.width() - total.width()) / 2, (r.height() - total.height()) / 2);
    // While pressed, the content moves one pixel right and down to follow the sunken bevel.
    if (down)
        origin += QPoint(1, 1);
    QPoint glyphAt, textAt;
    switch (m_layout) {
    case TCaptionLayout::cbLeft: // glyph left of the caption
        glyphAt = origin + QPoint(0, (total.height() - glyphSize.height()) / 2);
        textAt = origin + QPoint(glyphSize.width() + gap, (total.height() - textSize.height()) / 2);
        break;
    case TCaptionLayout::cbRight:
        textAt = origin + QPoint(0, (total.height() - textSize.height()) / 2);
        glyphAt =
            origin + QPoint(textSize.width() + gap, (total.height() - glyphSize.height()) / 2);
        break;
    case TCaptionLayout::cbTop: // glyph above the caption
        glyphAt = origin + QPoint((total.width() - glyphSize.width()) / 2, 0);
        textAt = origin + QPoint((total.width() - textSize.width()) / 2, glyphSize.height() + gap);
        break;
    case TCaptionLayout::cbBottom: // caption above the glyph
        textAt = origin + QPoint((total.width() - textSize.width()) / 2, 0);
        glyphAt = origin + QPoint((total.width() - glyphSize.width()) / 2, textSize.height() + gap);
        break;
    }
    if (!glyph.isNull())
        p.drawPixmap(glyphAt, glyph);
    if (!caption.isEmpty()) {
        // A disabled button uses the palette's disabled text colour instead of the caption colour
        // set from outside.
        p.setPen(isEnabled() ? m_captionColor
                             : palette().color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(textAt, textSize), Qt::TextShowMnemonic | Qt::AlignCenter, caption);
    }
}
