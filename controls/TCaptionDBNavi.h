#pragma once

#include "controls/NaviTypes.h"

#include "data/DataSource.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class DataSource;
class NaviButton;

// A record navigator bound to a data source whose ten buttons (first, prior,
// next, last, insert, delete, edit, post, cancel, refresh) carry a caption
// beside their glyph. The caption under the mouse pointer takes OnMoveColor.
// When flat, a background picture is tiled and an etched border drawn.
class TCaptionDBNavi : public QWidget
{
    Q_OBJECT

public:
    explicit TCaptionDBNavi(QWidget* parent = nullptr);
    ~TCaptionDBNavi() override;

    static QString defaultCaption(TNavigateBtn button);
    // "FIRST" to "REFRESH".
    static QString buttonName(TNavigateBtn button);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }

    // As in the base navigator.
    void setVisibleButtons(const QList<TNavigateBtn>& buttons);
    QList<TNavigateBtn> visibleButtons() const;
    void setHints(const QStringList& hints);
    QStringList hints() const { return m_hints; }
    void setShowHint(bool on);
    bool showHint() const { return m_showHint; }
    void setFlat(bool on);
    bool Flat() const { return m_flat; }

    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // The captions' normal colour (the font's colour).
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);

    QStringList Captions() const { return m_captions; }
    void setCaptions(const QStringList& captions);
    TCaptionLayout CaptionLayout() const { return m_captionLayout; }
    void setCaptionLayout(TCaptionLayout layout);
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    bool ShowGlyph() const { return m_showGlyph; }
    void setShowGlyph(bool on);
    QColor OnMoveColor() const { return m_onMoveColor; }
    void setOnMoveColor(const QColor& color) { m_onMoveColor = color; }
    TNaviBorders NaviBorders() const { return m_borders; }
    void setNaviBorders(TNaviBorders borders);
    QPixmap BackBitmap() const { return m_backBitmap; }
    void setBackBitmap(const QPixmap& bitmap);

    // The custom glyphs BMPFirst to BMPRefresh; a null pixmap means the default.
    QPixmap BMP(TNavigateBtn button) const { return m_bmp[size_t(button)]; }
    void setBMP(TNavigateBtn button, const QPixmap& bitmap);
    void setBMPFirst(const QPixmap& b) { setBMP(TNavigateBtn::nbFirst, b); }
    void setBMPPrior(const QPixmap& b) { setBMP(TNavigateBtn::nbPrior, b); }
    void setBMPNext(const QPixmap& b) { setBMP(TNavigateBtn::nbNext, b); }
    void setBMPLast(const QPixmap& b) { setBMP(TNavigateBtn::nbLast, b); }
    void setBMPInsert(const QPixmap& b) { setBMP(TNavigateBtn::nbInsert, b); }
    void setBMPDelete(const QPixmap& b) { setBMP(TNavigateBtn::nbDelete, b); }
    void setBMPEdit(const QPixmap& b) { setBMP(TNavigateBtn::nbEdit, b); }
    void setBMPPost(const QPixmap& b) { setBMP(TNavigateBtn::nbPost, b); }
    void setBMPCancel(const QPixmap& b) { setBMP(TNavigateBtn::nbCancel, b); }
    void setBMPRefresh(const QPixmap& b) { setBMP(TNavigateBtn::nbRefresh, b); }

    // Width of the first button after the last resize.
    int BtnWidth() const { return m_btnWidth; }
    NaviButton* button(TNavigateBtn button) const { return m_buttons[size_t(button)]; }
    // Performs a button's operation on the dataset (as a click does).
    void BtnClick(TNavigateBtn button);

signals:
    // Mouse movement over the navigator or its buttons: modifier keys and
    // mouse buttons held, position in the navigator, the button concerned.
    void OnMouseMove(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y,
                     TNavigateBtn button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshCaptions();
    void refreshCustomGlyphs();
    void layoutButtons();
    void updateEnabling();
    void hoverButton(NaviButton* hovered, const QPoint& pos, Qt::KeyboardModifiers modifiers,
                     Qt::MouseButtons buttons);

    QPointer<DataSource> m_source;
    QMetaObject::Connection m_connections[2];
    std::array<NaviButton*, NaviButtonCount> m_buttons{};
    std::array<QPixmap, NaviButtonCount> m_bmp;
    QStringList m_captions;
    QStringList m_hints;
    bool m_showHint = false;
    bool m_flat = false;
    QColor m_color;
    QColor m_fontColor;
    TCaptionLayout m_captionLayout = TCaptionLayout::cbTop;
    bool m_showCaption = true;
    bool m_showGlyph = true;
    QColor m_onMoveColor{0, 0, 255};
    TNaviBorders m_borders = TNaviBorders::nbFrame;
    QPixmap m_backBitmap;
    int m_btnWidth = 0;
};
