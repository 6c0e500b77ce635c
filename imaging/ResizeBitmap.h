#pragma once

#include "imaging/Bitmap24.h"

// The picture resampled to exactly width x height by area averaging: each new pixel is the mean
// of the source area it covers, so a reduction keeps flat colours exact and does not alias.
// (An enlargement blends only across the edges of the source pixels.) Throws EImageError on a
// size that is not positive or is over the limit.
Bitmap24 ResizeBitmap(const Bitmap24& source, int width, int height);
