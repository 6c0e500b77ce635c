#pragma once

#include "imaging/JpegDecoder.h"
#include "imaging/JpegErrorManager.h"

#include <QByteArray>
#include <QSize>
#include <cstdint>

// One libjpeg decompress object reading from memory, destroyed with the object. Every call into
// the library is guarded; a libjpeg error becomes an EImageError once the call has returned.
class JpegDecompression
{
public:
    // Scans a progressive file may have before it is refused: each scan is a pass over the
    // whole picture, so a file of many tiny scans would keep the decoder busy for minutes.
    static constexpr int MaxScans = 500;

    // The bytes must outlive the object.
    explicit JpegDecompression(const QByteArray& jpeg);
    ~JpegDecompression();
    JpegDecompression(const JpegDecompression&) = delete;
    JpegDecompression& operator=(const JpegDecompression&) = delete;

    // Reads the headers up to the first scan and refuses frames of zero or too many pixels, a
    // file cut inside the headers and colour models that cannot become BGR.
    JpegHeader readHeader();
    // The output size at 1/denominator of the frame (denominator 1, 2, 4 or 8).
    QSize scaledSize(int denominator);
    enum class Quality
    {
        Best,
        Preview // the faster integer transform and plain upsampling, for display
    };
    // Starts decoding at 1/denominator into rows of the given colour layout.
    void start(int denominator, J_COLOR_SPACE outputColour, Quality quality = Quality::Best);
    // Reads every output row; rows[y] takes row y.
    void readRows(uint8_t* const* rows);

private:
    void throwIfStopped(bool completed) const;

    jpeg_decompress_struct m_info = {};
    JpegErrorManager m_errors;
    jpeg_progress_mgr m_progress = {};
};
