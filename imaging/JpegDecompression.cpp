#include "imaging/JpegDecompression.h"

#include "imaging/EImageError.h"

// Each guarded function sets the jump target and makes one library call, with no C++ object
// between the two: libjpeg's error handler longjmps back here and the function returns false.

namespace {

bool guardedCreate(j_decompress_ptr cinfo, JpegErrorManager* errors, const unsigned char* data,
                   unsigned long size)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    return true;
}

bool guardedReadHeader(j_decompress_ptr cinfo, JpegErrorManager* errors)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool guardedCalcOutput(j_decompress_ptr cinfo, JpegErrorManager* errors)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

bool guardedStart(j_decompress_ptr cinfo, JpegErrorManager* errors)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_start_decompress(cinfo);
    return true;
}

bool guardedReadScanlines(j_decompress_ptr cinfo, JpegErrorManager* errors, JSAMPARRAY rows,
                          JDIMENSION count, JDIMENSION* read)
{
    if (setjmp(errors->jump) != 0)
        return false;
    *read = jpeg_read_scanlines(cinfo, rows, count);
    return true;
}

// Called by libjpeg while it reads the scans of a multi-scan file.
void watchScans(j_common_ptr cinfo)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (info->input_scan_number > JpegDecompression::MaxScans)
        reinterpret_cast<JpegErrorManager*>(cinfo->err)
            ->stopWith(JpegErrorManager::Stop::TooManyScans);
}

} // namespace

JpegDecompression::JpegDecompression(const QByteArray& jpeg)
{
    m_errors.attach(reinterpret_cast<j_common_ptr>(&m_info));
    // An empty QByteArray still has a valid (empty) buffer; libjpeg reports the empty input.
    if (!guardedCreate(&m_info, &m_errors, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                       static_cast<unsigned long>(jpeg.size()))) {
        // No destructor runs for a constructor that throws. Destroying is safe even when the
        // create itself failed: the object was zeroed and libjpeg frees only what it made.
        jpeg_destroy_decompress(&m_info);
        throw m_errors.decodeError();
    }
}

JpegDecompression::~JpegDecompression()
{
    jpeg_destroy_decompress(&m_info);
}

JpegHeader JpegDecompression::readHeader()
{
    throwIfStopped(guardedReadHeader(&m_info, &m_errors));
    // A cut inside the headers reaches the first scan on the bytes libjpeg makes up at the end.
    if (m_errors.sawEndOfData)
        throw EImageError::notJpeg("Premature end of JPEG file");
    const qint64 width = m_info.image_width, height = m_info.image_height;
    if (width == 0 || height == 0)
        throw EImageError::zeroSize();
    if (width * height > JpegDecoder::MaxPixels)
        throw EImageError::tooLarge(width, height);
    return {int(width), int(height), m_info.progressive_mode != 0, m_info.num_components};
}

QSize JpegDecompression::scaledSize(int denominator)
{
    m_info.scale_num = 1;
    m_info.scale_denom = unsigned(denominator);
    throwIfStopped(guardedCalcOutput(&m_info, &m_errors));
    return QSize(int(m_info.output_width), int(m_info.output_height));
}

void JpegDecompression::start(int denominator, J_COLOR_SPACE outputColour, Quality quality)
{
    if (quality == Quality::Preview) {
        m_info.dct_method = JDCT_IFAST;
        m_info.do_fancy_upsampling = FALSE;
    }
    if (m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK)
        throw EImageError::unsupportedColour();
    m_info.scale_num = 1;
    m_info.scale_denom = unsigned(denominator);
    m_info.out_color_space = outputColour;
    m_progress.progress_monitor = watchScans;
    m_info.progress = &m_progress;
    throwIfStopped(guardedStart(&m_info, &m_errors));
}

void JpegDecompression::readRows(uint8_t* const* rows)
{
    while (m_info.output_scanline < m_info.output_height) {
        JDIMENSION read = 0;
        throwIfStopped(guardedReadScanlines(&m_info, &m_errors,
                                            const_cast<JSAMPARRAY>(rows + m_info.output_scanline),
                                            m_info.output_height - m_info.output_scanline, &read));
        // Reading from memory never suspends; no progress would mean a loop without end.
        if (read == 0)
            throw EImageError::notJpeg("No scanlines read");
    }
}

void JpegDecompression::throwIfStopped(bool completed) const
{
    if (!completed)
        throw m_errors.decodeError();
}
