#pragma once

#include <QByteArray>
#include <optional>

// A quarter turn of a JPEG in the compressed domain (no decode, no quality loss), dropping every
// extra marker (Exif, comments) so the result is a plain JPEG. Direction 0 turns clockwise, 2
// counter-clockwise (any other code throws std::invalid_argument). Returns nullopt when the
// picture cannot be turned perfectly (its size is not a multiple of the MCU) or is not a JPEG
// TurboJPEG can transform, or one the decoder would refuse (too many pixels or scans); the
// caller then decodes, turns and encodes, and that path reports what is wrong with the file.
std::optional<QByteArray> rotateJpegLossless(const QByteArray& jpeg, int direction);
