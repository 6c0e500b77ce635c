#pragma once

#include "controls/NaviTypes.h"

#include <QAbstractButton>
#include <QPixmap>

// One button of the captioned navigator: a glyph pair (normal and disabled
// side by side) and a caption placed around it, drawn raised or flat.
class NaviButton : public QAbstractButton
{
    Q_OBJECT

public:
    NaviButton(TNavigateBtn kind, QWidget* parent = nullptr);

    TNavigateBtn kind() const { return m_kind; }
    int index() const { return int(m_kind); }
    // Two images side by side; null for none.
    void setGlyph(const QPixmap& pair);
    QPixmap glyph() const { return m_glyph; }
    // The glyph's position relative to the caption.
    void setLayout(TCaptionLayout layout);
    TCaptionLayout captionLayout() const { return m_layout; }
    void setCaptionColor(const QColor& color);
    QColor captionColor() const { return m_captionColor; }
    void setFlat(bool on);
    // Shown glyph for the enabled state (left half) or disabled (right half).
    QPixmap shownGlyph() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TNavigateBtn m_kind;
    QPixmap m_glyph;
    TCaptionLayout m_layout = TCaptionLayout::cbBottom;
    QColor m_captionColor;
    bool m_flat = false;
    bool m_hovered = false;
};
