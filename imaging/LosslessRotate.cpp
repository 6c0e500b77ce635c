#include "imaging/LosslessRotate.h"

#include "imaging/JpegDecoder.h"
#include "imaging/JpegDecompression.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <turbojpeg.h>

namespace {

struct HandleCloser
{
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, HandleCloser>;

struct BufferFreer
{
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TjBuffer = std::unique_ptr<unsigned char, BufferFreer>;

// What the marker walk below learns about a file.
struct Layout
{
    int scans = 0;
    bool progressive = false;
};

// Walks the markers of a JPEG: each segment is FF, a marker byte and a two-byte big-endian length
// that counts itself; a scan (SOS, FF DA) is followed by entropy-coded data in which FF is
// always followed by 00 (a stuffed FF) or by a restart marker FF D0..D7, so the first other
// FF xx there is the next marker. Stops at EOI or at anything it cannot follow; TurboJPEG then
// judges the file.
Layout layoutOf(const QByteArray& jpeg)
{
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    Layout layout;
    qsizetype i = 2; // after SOI
    while (i < n) {
        if (p[i] != 0xFF)
            break;
        while (i < n && p[i] == 0xFF) // fill bytes before a marker
            ++i;
        if (i >= n)
            break;
        const unsigned char marker = p[i++];
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (i + 2 > n)
            break;
        const int length = (p[i] << 8) | p[i + 1];
        if (length < 2)
            break;
        // The progressive frame headers: SOF2, SOF6, SOF10 and SOF14.
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
            layout.progressive = true;
        i += length;
        if (marker != 0xDA)
            continue;
        ++layout.scans;
        while (i < n) {
            const void* ff = std::memchr(p + i, 0xFF, size_t(n - i));
            if (ff == nullptr || static_cast<const unsigned char*>(ff) + 1 >= p + n) {
                i = n;
                break;
            }
            const qsizetype at = static_cast<const unsigned char*>(ff) - p;
            const unsigned char next = p[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                i = at + 2;
                continue;
            }
            i = at;
            break;
        }
    }
    return layout;
}

} // namespace

std::optional<QByteArray> rotateJpegLossless(const QByteArray& jpeg, int direction)
{
    if (direction != 0 && direction != 2)
        throw std::invalid_argument("rotateJpegLossless: direction must be 0 or 2");
    const TjHandle handle(tjInitTransform());
    if (!handle)
        return std::nullopt;
    const auto* source = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const auto sourceSize = static_cast<unsigned long>(jpeg.size());

    // The transform reads every coefficient of every scan before it writes anything, so the
    // decoder's limits on pixels and scans are applied here first.
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), source, sourceSize, &width, &height, &subsampling,
                            &colourspace) != 0)
        return std::nullopt;
    if (qint64(width) * height > JpegDecoder::MaxPixels ||
        layoutOf(jpeg).scans > JpegDecompression::MaxScans)
        return std::nullopt;

    tjtransform transform;
    std::memset(&transform, 0, sizeof transform);
    transform.op = direction == 0 ? TJXOP_ROT90 : TJXOP_ROT270;
    // Not TJXOPT_PROGRESSIVE: the result is a sequential file whatever the input was.
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    unsigned char* rawOutput = nullptr;
    unsigned long outputSize = 0;
    const int result =
        tjTransform(handle.get(), source, sourceSize, 1, &rawOutput, &outputSize, &transform, 0);
    const TjBuffer output(rawOutput);
    // Any error, an imperfect turn included, and also a warning about the data: the caller's
    // decode path then reports on the file in its own terms.
    if (result != 0 || !output)
        return std::nullopt;
    QByteArray turned(reinterpret_cast<const char*>(output.get()), qsizetype(outputSize));
    if (layoutOf(turned).progressive)
        return std::nullopt;
    return turned;
}
