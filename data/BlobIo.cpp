/*
 * Reads and writes blob contents through the Firebird client inside a transaction. Each call runs
 * in fbCall and opens the blob in a BlobHandle, which keeps an unclosed blob from leaking when the
 * body returns early or an error unwinds. Contents move in segments of 32768 bytes. A null BlobId
 * reads as empty without touching the database.
 */
#include "data/BlobIo.h"

#include "data/Database.h"
#include "data/FbClient.h"
#include "data/Transaction.h"

#include <ibase.h>

namespace {

ISC_QUAD toQuad(const BlobId& id)
{
    // The BlobId halves are copied into the quad that the client library uses to address a blob.
    ISC_QUAD q;
    q.gds_quad_high = id.high;
    q.gds_quad_low = id.low;
    return q;
}

// Closes a blob on success; cancels it when an error unwinds past it.
class BlobHandle
{
public:
    explicit BlobHandle(Firebird::IBlob* blob) : m_blob(blob) {}
    ~BlobHandle()
    {
        // A handle that was closed has already been set to null, so only early exits cancel.
        if (!m_blob)
            return;
        try {
            FbStatus st;
            m_blob->cancel(&st);
        } catch (const Firebird::FbException&) {
            // If cancelling throws, the reference is still released so the interface does not
            // leak.
            m_blob->release(); // the blob is gone with the error already
        }
    }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;
    Firebird::IBlob* operator->() const { return m_blob; }
    void close()
    {
        FbStatus st;
        m_blob->close(&st);
        // Clearing after close stops the destructor from cancelling a blob that was closed
        // normally.
        m_blob = nullptr;
    }

private:
    Firebird::IBlob* m_blob;
};

} // namespace

QByteArray BlobIo::read(Transaction& transaction, const BlobId& id)
{
    return read(transaction.database().attachment(), transaction.handle(), id);
}

std::optional<QByteArray> BlobIo::readAtMost(Transaction& transaction, const BlobId& id,
                                             qint64 limit)
{
    // A null id gives an empty array inside the optional, not nullopt.
    if (id.isNull())
        return QByteArray();
    return fbCall([&]() -> std::optional<QByteArray> {
        FbStatus st;
        ISC_QUAD quad = toQuad(id);
        BlobHandle blob(transaction.database().attachment()->openBlob(&st, transaction.handle(),
                                                                      &quad, 0, nullptr));
        QByteArray out;
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof buffer, buffer, &got);
            // A result other than a whole or partial segment ends the loop; that is how the end of
            // the blob shows.
            if (rc != Firebird::IStatus::RESULT_OK && rc != Firebird::IStatus::RESULT_SEGMENT)
                break;
            out.append(buffer, static_cast<qsizetype>(got));
            // The check runs after each append, so up to one extra segment is read past limit;
            // with limit 100 and a 40000-byte blob, 32768 bytes arrive and nullopt is returned.
            if (out.size() > limit)
                return std::nullopt; // the handle cancels the rest
        }
        blob.close();
        return out;
    });
}

QByteArray BlobIo::read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                        const BlobId& id)
{
    if (id.isNull())
        return {};
    return fbCall([&] {
        FbStatus st;
        ISC_QUAD quad = toQuad(id);
        BlobHandle blob(attachment->openBlob(&st, transaction, &quad, 0, nullptr));
        QByteArray out;
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof buffer, buffer, &got);
            // RESULT_SEGMENT means the buffer held only part of a longer segment, and the rest
            // comes on the next call.
            if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
                out.append(buffer, static_cast<qsizetype>(got));
            else
                break;
        }
        blob.close();
        return out;
    });
}

BlobId BlobIo::write(Transaction& transaction, const QByteArray& bytes)
{
    return fbCall([&] {
        FbStatus st;
        // The quad starts zeroed, and createBlob fills it with the new blob's id, which is
        // returned after close.
        ISC_QUAD quad{};
        BlobHandle blob(transaction.database().attachment()->createBlob(&st, transaction.handle(),
                                                                        &quad, 0, nullptr));
        constexpr qsizetype segment = 32768;
        // 70000 bytes go as segments of 32768, 32768 and 4464; an empty array writes none and
        // still creates an empty blob.
        for (qsizetype pos = 0; pos < bytes.size(); pos += segment) {
            const qsizetype n = std::min(segment, bytes.size() - pos);
            blob->putSegment(&st, static_cast<unsigned>(n), bytes.constData() + pos);
        }
        blob.close();
        return BlobId{quad.gds_quad_high, quad.gds_quad_low};
    });
}
