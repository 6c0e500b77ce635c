#include "controls/TDBImage.h"

#include "data/DatabaseError.h"
#include "data/Field.h"

#include <QPainter>

TDBImage::TDBImage(QWidget* parent) : QWidget(parent)
{
    connect(&m_link, &FieldLink::refresh, this, &TDBImage::invalidate);
    connect(&m_loader, &PictureLoader::ready, this, &TDBImage::pictureReady);
}

void TDBImage::invalidate()
{
    // The old picture stays on screen until the new one is decided on.
    m_decoded = false;
    m_waitingFor = 0;
    m_loader.keepOnly({});
    update();
}

QSize TDBImage::box() const
{
    return size() * devicePixelRatio();
}

const QImage& TDBImage::picture()
{
    if (m_decoded)
        return m_picture;
    m_decoded = true;
    m_decodedFor = box();
    Field* field = m_link.field();
    if (!field) {
        m_picture = QImage();
        return m_picture;
    }
    BlobSource source;
    try {
        // A small picture is read here (and kept in the dataset's blob
        // cache); a larger one is left to the loader.
        source = field->blobSource(PictureLoader::SyncBytes);
    } catch (const DatabaseError& error) {
        // Painting never raises an error box (it would come back with
        // every paint); the command that meets the error tells it.
        qWarning("picture not read: %s", error.what());
        m_picture = QImage();
        return m_picture;
    }
    if (!source.isKnown() || source.size() > PictureLoader::SyncBytes) {
        // The picture shown stays until this one is ready.
        m_waitingFor = ++m_generation;
        m_loader.request(m_waitingFor, source, m_decodedFor);
        return m_picture;
    }
    if (source.size() == 0) {
        m_picture = QImage();
    } else {
        m_picture = PictureLoader::decodeToFit(source.read(), m_decodedFor);
        ++m_decodes;
    }
    return m_picture;
}

void TDBImage::pictureReady(const QVariant& key, const QImage& image)
{
    if (key.toULongLong() != m_waitingFor)
        return;
    m_waitingFor = 0;
    m_picture = image;
    ++m_decodes;
    update();
}

void TDBImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Decoded for a smaller box: decode again, sharp at the new size.
    const QSize now = box();
    if (m_decoded && (now.width() > m_decodedFor.width() || now.height() > m_decodedFor.height()))
        invalidate();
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
