/*
 * Lays ten NaviButtons across the widget and maps each click to a call on the dataset behind the
 * DataSource. Every button's enabled state is worked out again from the dataset whenever the
 * source signals a change of state or data, and after each click. Captions, hints and custom
 * glyphs are per-button lists in TNavigateBtn order. Where a list is short or an entry empty, they
 * fall back to the built-in captions and NaviGlyphs. Mouse moves over a button recolour its
 * caption and are reported through OnMouseMove. The widget paints its own background, and when
 * flat a tiled bitmap and borders.
 */
#include "controls/TCaptionDBNavi.h"

#include "controls/NaviButton.h"
#include "controls/NaviGlyphs.h"
#include "data/AbortOperation.h"
#include "data/DataSource.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Indexed by TNavigateBtn; the ampersand marks the mnemonic letter, and button names and object
// names strip it.
const char* const kCaptions[NaviButtonCount] = {"&First",  "&Prior",  "&Next", "&Last",
                                                "&Insert", "&Delete", "&Edit", "&Post",
                                                "&Cancel", "&Refresh"};

// Relies on the buttons being numbered 0 to 9 in the enum's order.
TNavigateBtn btn(int i)
{
    return TNavigateBtn(i);
}

} // namespace

TCaptionDBNavi::TCaptionDBNavi(QWidget* parent)
    : QWidget(parent), m_color(palette().color(QPalette::Button)),
      m_fontColor(palette().color(QPalette::WindowText))
{
    setMouseTracking(true);
    for (int i = 0; i < NaviButtonCount; ++i) {
        auto* b = new NaviButton(btn(i), this);
        // The filter lets the navigator see mouse moves over each button; the index captured in
        // the lambda picks the dataset call.
        b->installEventFilter(this);
        connect(b, &NaviButton::clicked, this, [this, i] { BtnClick(btn(i)); });
        m_buttons[size_t(i)] = b;
    }
    // With all ten shown, 451 pixels split into one button of 46 and nine of 45.
    resize(451, 40);
    layoutButtons();
    // Set to something other than cbBottom so that setCaptionLayout below does not return early
    // and does push the layout to every button.
    m_captionLayout = TCaptionLayout::cbLeft;
    setShowGlyph(true);
    refreshCaptions();
    setCaptionLayout(TCaptionLayout::cbBottom);
    updateEnabling();
}

TCaptionDBNavi::~TCaptionDBNavi() = default;

QString TCaptionDBNavi::defaultCaption(TNavigateBtn button)
{
    return QString::fromLatin1(kCaptions[int(button)]);
}

QString TCaptionDBNavi::buttonName(TNavigateBtn button)
{
    // "&First" gives "FIRST", the name NaviGlyphs expects after its DB_ prefix.
    return defaultCaption(button).mid(1).toUpper();
}

void TCaptionDBNavi::setDataSource(DataSource* source)
{
    // Both connections to the previous source are dropped before new ones are made, so the old
    // source no longer drives the buttons.
    for (auto& c : m_connections)
        disconnect(c);
    m_source = source;
    if (m_source) {
        m_connections[0] =
            connect(m_source, &DataSource::stateChanged, this, &TCaptionDBNavi::updateEnabling);
        m_connections[1] =
            connect(m_source, &DataSource::dataChanged, this, &TCaptionDBNavi::updateEnabling);
    }
    updateEnabling();
}

void TCaptionDBNavi::setVisibleButtons(const QList<TNavigateBtn>& buttons)
{
    for (int i = 0; i < NaviButtonCount; ++i)
        m_buttons[size_t(i)]->setVisible(buttons.contains(btn(i)));
    layoutButtons();
}

QList<TNavigateBtn> TCaptionDBNavi::visibleButtons() const
{
    QList<TNavigateBtn> shown;
    for (int i = 0; i < NaviButtonCount; ++i)
        if (!m_buttons[size_t(i)]->isHidden())
            shown << btn(i);
    return shown;
}

void TCaptionDBNavi::setHints(const QStringList& hints)
{
    m_hints = hints;
    // Applies the tooltips again; a button beyond the list's length gets an empty hint.
    setShowHint(m_showHint);
}

void TCaptionDBNavi::setShowHint(bool on)
{
    m_showHint = on;
    for (int i = 0; i < NaviButtonCount; ++i)
        m_buttons[size_t(i)]->setToolTip(on ? m_hints.value(i) : QString());
}

void TCaptionDBNavi::setFlat(bool on)
{
    m_flat = on;
    for (auto* b : m_buttons)
        b->setFlat(on);
    update();
}

void TCaptionDBNavi::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TCaptionDBNavi::setFontColor(const QColor& color)
{
    m_fontColor = color;
    for (auto* b : m_buttons)
        b->setCaptionColor(color);
}

void TCaptionDBNavi::setCaptions(const QStringList& captions)
{
    m_captions = captions;
    refreshCaptions();
}

void TCaptionDBNavi::setShowCaption(bool on)
{
    m_showCaption = on;
    refreshCaptions();
}

void TCaptionDBNavi::refreshCaptions()
{
    for (int i = 0; i < NaviButtonCount; ++i) {
        NaviButton* b = m_buttons[size_t(i)];
        // Each button first gets its built-in caption, so a caption removed from the list reverts
        // to the default. The object name is the caption without its ampersand.
        b->setText(m_showCaption ? defaultCaption(btn(i)) : QString());
        b->setObjectName(defaultCaption(btn(i)).mid(1));
    }
    if (!m_showCaption)
        return;
    // Only the first ten entries count, and an empty entry keeps the built-in caption.
    for (int j = 0; j < std::min<int>(NaviButtonCount, int(m_captions.size())); ++j)
        if (!m_captions[j].isEmpty())
            m_buttons[size_t(j)]->setText(m_captions[j]);
}

void TCaptionDBNavi::setCaptionLayout(TCaptionLayout layout)
{
    if (layout == m_captionLayout)
        return;
    m_captionLayout = layout;
    for (auto* b : m_buttons)
        b->setLayout(layout);
    update();
}

void TCaptionDBNavi::setShowGlyph(bool on)
{
    m_showGlyph = on;
    for (int i = 0; i < NaviButtonCount; ++i)
        m_buttons[size_t(i)]->setGlyph(
            on ? NaviGlyphs::resource(QStringLiteral("db_") + buttonName(btn(i)),
                                      devicePixelRatio())
               : QPixmap());
    // Custom bitmaps set through setBMP replace the drawn defaults whenever glyphs are shown
    // again.
    refreshCustomGlyphs();
}

void TCaptionDBNavi::refreshCustomGlyphs()
{
    if (!m_showGlyph)
        return;
    for (int i = 0; i < NaviButtonCount; ++i)
        if (m_bmp[size_t(i)].height() > 0)
            m_buttons[size_t(i)]->setGlyph(m_bmp[size_t(i)]);
}

void TCaptionDBNavi::setBMP(TNavigateBtn button, const QPixmap& bitmap)
{
    const size_t i = size_t(button);
    // A bitmap with no height clears the custom glyph and brings back the drawn default.
    m_bmp[i] = bitmap.copy();
    if (!m_showGlyph)
        return;
    if (m_bmp[i].height() <= 0)
        m_buttons[i]->setGlyph(
            NaviGlyphs::resource(QStringLiteral("DB_") + buttonName(button), devicePixelRatio()));
    else
        m_buttons[i]->setGlyph(m_bmp[i]);
}

void TCaptionDBNavi::setNaviBorders(TNaviBorders borders)
{
    if (borders == m_borders)
        return;
    m_borders = borders;
    update();
}

void TCaptionDBNavi::setBackBitmap(const QPixmap& bitmap)
{
    m_backBitmap = bitmap.copy();
    // With a background bitmap, the plain colour goes back to the palette's button colour.
    if (!m_backBitmap.isNull())
        m_color = palette().color(QPalette::Button);
    update();
}

void TCaptionDBNavi::BtnClick(TNavigateBtn button)
{
    DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !ds->isActive())
        return;
    try {
        switch (button) {
        case TNavigateBtn::nbFirst:
            ds->first();
            break;
        case TNavigateBtn::nbPrior:
            ds->prior();
            break;
        case TNavigateBtn::nbNext:
            ds->next();
            break;
        case TNavigateBtn::nbLast:
            ds->last();
            break;
        case TNavigateBtn::nbInsert:
            ds->append();
            break;
        case TNavigateBtn::nbDelete:
            ds->deleteRecord();
            break;
        case TNavigateBtn::nbEdit:
            ds->edit();
            break;
        case TNavigateBtn::nbPost:
            ds->post();
            break;
        case TNavigateBtn::nbCancel:
            ds->cancel();
            break;
        case TNavigateBtn::nbRefresh: {
            // Refresh reopens the dataset and moves back to the record it was on; only a record
            // past the first is set again.
            const int recNo = ds->recNo();
            ds->close();
            ds->open();
            if (recNo > 1)
                ds->setRecNo(recNo);
            break;
        }
        }
    } catch (const AbortOperation&) {
        // A rule refused the operation and has said why.
    }
    // Runs after a refusal too, so the buttons match whatever state the dataset was left in.
    updateEnabling();
}

void TCaptionDBNavi::updateEnabling()
{
    DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const bool active = ds && ds->isActive();
    // A pending insert or edit counts as a record, so a dataset being inserted into is not treated
    // as empty.
    const bool editing = active && ds->hasPendingRecord();
    const bool empty = !active || (!editing && ds->recNo() < 1);
    // Up means there is a record before the current one: not at BOF and past record 1. Down only
    // needs the dataset not to be at EOF.
    const bool up = active && !empty && !ds->bof() && ds->recNo() > 1;
    const bool down = active && !empty && !ds->eof();
    // In TNavigateBtn order: first and prior move up, and next and last move down. Insert needs an
    // open dataset, delete needs a record, and edit a record not already being edited. Post and
    // cancel need a pending record, and refresh needs nothing pending.
    const bool enabled[NaviButtonCount] = {up,
                                           up,
                                           down,
                                           down,
                                           active,
                                           active && !empty,
                                           active && !editing && !empty,
                                           editing,
                                           editing,
                                           active && !editing};
    for (int i = 0; i < NaviButtonCount; ++i)
        m_buttons[size_t(i)]->setEnabled(enabled[i]);
}

void TCaptionDBNavi::layoutButtons()
{
    QList<NaviButton*> shown;
    for (auto* b : m_buttons)
        if (!b->isHidden())
            shown << b;
    if (shown.isEmpty())
        return;
    const int n = int(shown.size());
    // Hidden buttons take no space, and leftover pixels go one each to the leftmost buttons. With
    // 212 pixels and four buttons, each gets 53 and none are left over.
    const int w = width() / n;
    int extra = width() - w * n;
    int x = 0;
    for (NaviButton* b : shown) {
        const int bw = w + (extra-- > 0 ? 1 : 0);
        b->setGeometry(x, 0, bw, height());
        x += bw;
    }
    m_btnWidth = m_buttons[0]->width();
}

void TCaptionDBNavi::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TCaptionDBNavi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // Only a flat navigator paints the bitmap and borders; otherwise the fill alone shows.
    if (!m_flat)
        return;
    const int W = width();
    const int H = height();
    if (!m_backBitmap.isNull()) {
        const int bw = m_backBitmap.width();
        const int bh = m_backBitmap.height();
        // Tiles from the top-left corner, one tile past each edge so a partial tile covers the
        // rest; a 100-pixel tile on a 451-pixel width is drawn five times across.
        for (int c = 1; c <= W / bw + 1; ++c)
            for (int r = 1; r <= H / bh + 1; ++r)
                p.drawPixmap(QRect((c - 1) * bw, (r - 1) * bh, bw, bh), m_backBitmap);
    }
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    auto line = [&p](const QColor& colour, QPoint a, QPoint b) {
        p.setPen(QPen(colour, 1));
        p.drawLine(a, b);
    };
    auto frame = [&p](const QColor& colour, int x0, int y0, int x1, int y1) {
        p.setPen(QPen(colour, 1));
        p.drawPolyline(QPolygon({QPoint(x0, y1), QPoint(x0, y0), QPoint(x1, y0)}));
        p.drawPolyline(QPolygon({QPoint(x1, y0), QPoint(x1, y1), QPoint(x0, y1)}));
    };
    switch (m_borders) {
    case TNaviBorders::nbNone:
        break;
    case TNaviBorders::nbFrame:
        // The light frame sits one pixel right and down from the dark one, giving an etched edge.
        frame(highlight, 1, 1, W - 1, H - 1);
        frame(shadow, 0, 0, W - 2, H - 2);
        break;
    case TNaviBorders::nbTopBottom:
        line(shadow, {0, 0}, {W, 0});
        line(highlight, {0, 1}, {W, 1});
        line(shadow, {0, H - 2}, {W, H - 2});
        line(highlight, {0, H - 1}, {W, H - 1});
        break;
    case TNaviBorders::nbLeftRight:
        line(shadow, {0, 0}, {0, H});
        line(highlight, {1, 0}, {1, H});
        line(shadow, {W - 2, 0}, {W - 2, H});
        line(highlight, {W - 1, 0}, {W - 1, H});
        break;
    }
}

void TCaptionDBNavi::hoverButton(NaviButton* hovered, const QPoint& pos,
                                 Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    for (auto* b : m_buttons)
        b->setCaptionColor(b == hovered ? m_onMoveColor : m_fontColor);
    emit OnMouseMove(modifiers, buttons, pos.x(), pos.y(), hovered->kind());
}

bool TCaptionDBNavi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (auto* b : m_buttons) {
            if (b != watched)
                continue;
            auto* e = static_cast<QMouseEvent*>(event);
            // The button-local position is mapped into the navigator's coordinates before it is
            // reported.
            hoverButton(b, b->mapToParent(e->position().toPoint()), e->modifiers(), e->buttons());
            break;
        }
    }
    // The event is not consumed, so the button still receives its own mouse move.
    return QWidget::eventFilter(watched, event);
}

void TCaptionDBNavi::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    for (auto* b : m_buttons) {
        // A move on the navigator itself reports the visible button under the point, without
        // recolouring any caption.
        if (!b->isHidden() && b->geometry().contains(pos)) {
            emit OnMouseMove(event->modifiers(), event->buttons(), pos.x(), pos.y(), b->kind());
            return;
        }
    }
}

void TCaptionDBNavi::leaveEvent(QEvent* event)
{
    // Leaving the navigator puts every caption back to the normal font colour.
    for (auto* b : m_buttons)
        if (b->captionColor() != m_fontColor)
            b->setCaptionColor(m_fontColor);
    QWidget::leaveEvent(event);
}
