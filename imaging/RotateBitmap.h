#pragma once

#include "imaging/Bitmap24.h"

// Direction codes: 0 = 90 degrees clockwise, 2 = 90 degrees counter-clockwise (any other code
// throws std::invalid_argument).
// Replaces the picture held by bitmap with the turned one and returns bitmap.
// If anything fails (for example memory), bitmap keeps its untouched picture.
Bitmap24& RotateBitmap(Bitmap24& bitmap, int direction);
