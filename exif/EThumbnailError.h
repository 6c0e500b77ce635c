#pragma once

#include "exif/EExifError.h"

// Raised when a picture cannot be made into a thumbnail: it is no readable JPEG, or the
// small picture cannot be encoded. The writer then leaves the thumbnail out.
class EThumbnailError : public EExifError
{
public:
    using EExifError::EExifError;
};
