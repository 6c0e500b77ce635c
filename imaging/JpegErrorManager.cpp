#include "imaging/JpegErrorManager.h"

#include "imaging/EImageError.h"

#include <jerror.h>

namespace {

JpegErrorManager* managerOf(j_common_ptr cinfo)
{
    return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

void onError(j_common_ptr cinfo)
{
    JpegErrorManager* self = managerOf(cinfo);
    self->code = cinfo->err->msg_code;
    (*cinfo->err->format_message)(cinfo, self->text);
    self->stopWith(JpegErrorManager::Stop::LibraryError);
}

// Warnings (level -1: corrupt or missing data) are not printed; a file that ends early
// still decodes with the rest filled grey, as libjpeg does, unless it ends in the headers.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            managerOf(cinfo)->sawEndOfData = true;
        ++cinfo->err->num_warnings;
    }
}

void onOutput(j_common_ptr) {}

} // namespace

void JpegErrorManager::attach(jpeg_common_struct* cinfo)
{
    cinfo->err = jpeg_std_error(&pub);
    pub.error_exit = onError;
    pub.emit_message = onMessage;
    pub.output_message = onOutput;
}

void JpegErrorManager::stopWith(Stop reason)
{
    stop = reason;
    std::longjmp(jump, 1);
}

EImageError JpegErrorManager::decodeError() const
{
    if (stop == Stop::TooManyScans)
        return EImageError::tooManyScans();
    if (code == JERR_EMPTY_IMAGE)
        return EImageError::zeroSize();
    return EImageError::notJpeg(text);
}
