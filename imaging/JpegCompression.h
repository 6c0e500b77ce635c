#pragma once

#include "imaging/JpegErrorManager.h"

#include <QByteArray>
#include <cstdint>

// One libjpeg compress object writing to memory, destroyed (with its output buffer) with the
// object. Every call into the library is guarded; a libjpeg error becomes an EImageError once
// the call has returned.
class JpegCompression
{
public:
    JpegCompression();
    ~JpegCompression();
    JpegCompression(const JpegCompression&) = delete;
    JpegCompression& operator=(const JpegCompression&) = delete;

    // Baseline YCbCr with a JFIF header and nothing else, from rows of blue, green, red.
    void start(int width, int height, int quality);
    // Writes every row; rows[y] is row y.
    void writeRows(const uint8_t* const* rows);
    // Ends the file and returns its bytes.
    QByteArray finish();

private:
    void throwIfStopped(bool completed) const;

    static void startOutput(j_compress_ptr cinfo);
    static boolean growOutput(j_compress_ptr cinfo);
    static void endOutput(j_compress_ptr cinfo);

    jpeg_compress_struct m_info = {};
    JpegErrorManager m_errors;
    // The output, grown by libjpeg's callbacks. A malloc'd block of our own rather than a
    // QByteArray: growing must not throw, since the callbacks run inside the library.
    jpeg_destination_mgr m_destination = {};
    unsigned char* m_output = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
};
