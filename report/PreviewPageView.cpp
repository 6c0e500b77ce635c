/*
 * Paints one rendered page on a grey background with a dark offset shadow. The widget fixes its
 * own size to the image's logical size plus a margin on every side.
 */
#include "report/PreviewPageView.h"

#include <QPainter>

namespace {
// The margin, in logical pixels, around the page on each side.
constexpr int Border = 12;
}

PreviewPageView::PreviewPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

void PreviewPageView::setPageImage(const QImage& image)
{
    FImage = image;
    // An image made at the screen's device-pixel ratio takes its logical size.
    setFixedSize(image.deviceIndependentSize().toSize() + QSize(2 * Border, 2 * Border));
    update();
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect page(QPoint(Border, Border), FImage.deviceIndependentSize().toSize());
    // The shadow is filled first, offset by 3 pixels, so the page covers all of it except a strip
    // along its right and bottom edges.
    p.fillRect(page.translated(3, 3), QColor(60, 60, 60));
    p.drawImage(page.topLeft(), FImage);
}
