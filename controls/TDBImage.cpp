#include "controls/TDBImage.h"

#include "data/Field.h"

#include <QPainter>

TDBImage::TDBImage(QWidget* parent) : QWidget(parent)
{
    connect(&m_link, &FieldLink::refresh, this, &TDBImage::invalidate);
}

void TDBImage::invalidate()
{
    m_decoded = false;
    m_picture = QImage();
    update();
}

const QImage& TDBImage::picture()
{
    if (!m_decoded) {
        m_decoded = true;
        const QByteArray bytes = m_link.field() ? m_link.field()->asBytes() : QByteArray();
        m_picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "JPEG");
        if (!bytes.isEmpty())
            ++m_decodes;
    }
    return m_picture;
}

QRect TDBImage::pictureRect()
{
    const QImage& image = picture();
    if (image.isNull())
        return {};
    const QSize size = image.size().scaled(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TDBImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}
