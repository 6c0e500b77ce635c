#include "controls/PictureLoader.h"

#include "data/DatabaseError.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"

#include <QMutex>
#include <QMutexLocker>

struct PictureLoader::Queue
{
    mutable QMutex mutex;
    QVariantList wanted;
};

PictureLoader::PictureLoader(QObject* parent) : QObject(parent), m_queue(std::make_shared<Queue>())
{
    m_pool.setMaxThreadCount(2);
}

PictureLoader::~PictureLoader()
{
    keepOnly({});
    m_pool.waitForDone();
}

int PictureLoader::pending() const
{
    QMutexLocker lock(&m_queue->mutex);
    return int(m_queue->wanted.size());
}

void PictureLoader::request(const QVariant& key, const BlobSource& source, QSize box)
{
    {
        QMutexLocker lock(&m_queue->mutex);
        if (m_queue->wanted.contains(key))
            return; // already on its way
        m_queue->wanted.append(key);
    }
    m_pool.start([this, queue = m_queue, key, source, box] {
        {
            QMutexLocker lock(&queue->mutex);
            if (!queue->wanted.contains(key))
                return;
        }
        QImage image;
        try {
            image = decodeToFit(source.read(), box);
        } catch (const DatabaseError& error) {
            // The transaction or the connection ended meanwhile: nothing to show.
            qWarning("picture not read: %s", error.what());
        }
        {
            QMutexLocker lock(&queue->mutex);
            if (!queue->wanted.removeOne(key))
                return;
        }
        // The destructor waits for the pool, so `this` outlives the task; a
        // call still queued when the loader goes is discarded with it.
        QMetaObject::invokeMethod(
            this, [this, key, image] { emit ready(key, image); }, Qt::QueuedConnection);
    });
}

void PictureLoader::keepOnly(const QVariantList& keys)
{
    QMutexLocker lock(&m_queue->mutex);
    m_queue->wanted.removeIf([&keys](const QVariant& key) { return !keys.contains(key); });
}

QImage PictureLoader::decodeToFit(const QByteArray& bytes, QSize box)
{
    if (bytes.startsWith("\xFF\xD8")) {
        try {
            return JpegDecoder::decodeForDisplay(bytes, box.expandedTo(QSize(1, 1)));
        } catch (const EImageError& error) {
            qWarning("picture not shown: %s", error.what());
            return {};
        }
    }
    // A stored file of another format (the import keeps any file's bytes).
    return QImage::fromData(bytes);
}
