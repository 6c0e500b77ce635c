#include "imaging/JpegCompression.h"

#include "imaging/EImageError.h"

#include <algorithm>
#include <cstdlib>
#include <jerror.h>

// Each guarded function sets the jump target and makes the library calls, with no C++ object
// between the two: libjpeg's error handler longjmps back here and the function returns false.

namespace {

bool guardedCreate(j_compress_ptr cinfo, JpegErrorManager* errors)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_create_compress(cinfo);
    return true;
}

bool guardedStart(j_compress_ptr cinfo, JpegErrorManager* errors, int quality)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_set_defaults(cinfo);
    // The defaults are already baseline YCbCr 4:2:0 with a JFIF APP0 and Huffman coding; they
    // are restated where a later default change would break what the callers are promised.
    jpeg_set_colorspace(cinfo, JCS_YCbCr);
    cinfo->write_JFIF_header = TRUE;
    cinfo->write_Adobe_marker = FALSE;
    cinfo->arith_code = FALSE;
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    return true;
}

bool guardedWriteScanlines(j_compress_ptr cinfo, JpegErrorManager* errors, JSAMPARRAY rows,
                           JDIMENSION count, JDIMENSION* written)
{
    if (setjmp(errors->jump) != 0)
        return false;
    *written = jpeg_write_scanlines(cinfo, rows, count);
    return true;
}

bool guardedFinish(j_compress_ptr cinfo, JpegErrorManager* errors)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

JpegCompression::JpegCompression()
{
    m_errors.attach(reinterpret_cast<j_common_ptr>(&m_info));
    if (!guardedCreate(&m_info, &m_errors)) {
        // No destructor runs for a constructor that throws. Destroying is safe even when the
        // create itself failed: the object was zeroed and libjpeg frees only what it made.
        jpeg_destroy_compress(&m_info);
        throw EImageError::cannotEncode(m_errors.text);
    }
    m_info.client_data = this;
    m_destination.init_destination = startOutput;
    m_destination.empty_output_buffer = growOutput;
    m_destination.term_destination = endOutput;
    m_info.dest = &m_destination;
}

JpegCompression::~JpegCompression()
{
    jpeg_destroy_compress(&m_info);
    std::free(m_output);
}

void JpegCompression::startOutput(j_compress_ptr cinfo)
{
    auto* self = static_cast<JpegCompression*>(cinfo->client_data);
    // Room for a typical photo at high quality, so that most files need no second block.
    self->m_capacity =
        std::max<size_t>(size_t(64) * 1024, size_t(cinfo->image_width) * cinfo->image_height / 2);
    self->m_output = static_cast<unsigned char*>(std::malloc(self->m_capacity));
    if (self->m_output == nullptr)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    self->m_destination.next_output_byte = self->m_output;
    self->m_destination.free_in_buffer = self->m_capacity;
}

// libjpeg calls this when the block is full: the whole of it is output.
boolean JpegCompression::growOutput(j_compress_ptr cinfo)
{
    auto* self = static_cast<JpegCompression*>(cinfo->client_data);
    const size_t used = self->m_capacity;
    auto* grown = static_cast<unsigned char*>(std::realloc(self->m_output, used * 2));
    if (grown == nullptr)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
    self->m_output = grown;
    self->m_capacity = used * 2;
    self->m_destination.next_output_byte = grown + used;
    self->m_destination.free_in_buffer = used;
    return TRUE;
}

void JpegCompression::endOutput(j_compress_ptr cinfo)
{
    auto* self = static_cast<JpegCompression*>(cinfo->client_data);
    self->m_size = self->m_capacity - self->m_destination.free_in_buffer;
}

void JpegCompression::start(int width, int height, int quality)
{
    m_info.image_width = JDIMENSION(width);
    m_info.image_height = JDIMENSION(height);
    m_info.input_components = 3;
    m_info.in_color_space = JCS_EXT_BGR;
    throwIfStopped(guardedStart(&m_info, &m_errors, quality));
}

void JpegCompression::writeRows(const uint8_t* const* rows)
{
    while (m_info.next_scanline < m_info.image_height) {
        JDIMENSION written = 0;
        // libjpeg only reads the rows; its prototype predates const.
        const auto next = const_cast<JSAMPARRAY>(rows + m_info.next_scanline);
        throwIfStopped(guardedWriteScanlines(&m_info, &m_errors, next,
                                             m_info.image_height - m_info.next_scanline, &written));
        if (written == 0)
            throw EImageError::cannotEncode("No scanlines written");
    }
}

QByteArray JpegCompression::finish()
{
    throwIfStopped(guardedFinish(&m_info, &m_errors));
    return QByteArray(reinterpret_cast<const char*>(m_output), qsizetype(m_size));
}

void JpegCompression::throwIfStopped(bool completed) const
{
    if (!completed)
        throw EImageError::cannotEncode(m_errors.text);
}
