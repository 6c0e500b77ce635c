#pragma once

#include "data/BlobSource.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QVariant>
#include <memory>

// Reads and decodes pictures for display on worker threads, at the DCT scale
// that fits the box they are drawn in. Each request carries a key; a request whose key
// is no longer wanted when its turn comes (the user moved on) is dropped
// without decoding. Results arrive on the loader's thread through ready().
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    // Pictures up to this size (a reduced stored picture) are read and
    // decoded where they are drawn: they decode in a few milliseconds and
    // over a slow link come in about the round trips that asking a picture's
    // length would cost. Larger ones are read and decoded here.
    static constexpr qsizetype SyncBytes = 64 * 1024;

    explicit PictureLoader(QObject* parent = nullptr);
    ~PictureLoader() override;

    // Reads (unless known) and decodes the picture on a worker thread.
    void request(const QVariant& key, const BlobSource& source, QSize box);
    // Drops every queued request whose key is not among these.
    void keepOnly(const QVariantList& keys);
    // Blocks until the running and queued decodes are done (tests, benchmarks).
    void waitForDone() { m_pool.waitForDone(); }
    int pending() const;

    // The picture decoded at the scale that fits box (JPEG), or whatever Qt
    // makes of other formats; a null image when the bytes are no picture.
    static QImage decodeToFit(const QByteArray& bytes, QSize box);

signals:
    void ready(const QVariant& key, const QImage& image);

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    QThreadPool m_pool;
};
