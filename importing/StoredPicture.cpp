/*
 * Makes the bytes an import keeps. unattended chooses between the file unchanged, a full-size
 * re-encode that turns the picture upright, or a reduction to destWidth that also turns it. Both
 * re-encoding paths decode, rotate and encode at quality 90.
 */
#include "importing/StoredPicture.h"

#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/RotateBitmap.h"

#include <algorithm>

namespace StoredPicture {

namespace {

void turnUpright(Bitmap24& bitmap, PictureTurn turn)
{
    if (turn != PictureTurn::None)
        RotateBitmap(bitmap, turn == PictureTurn::Clockwise ? 0 : 2);
}

} // namespace

QByteArray turnedAtFullSize(const QByteArray& file, PictureTurn turn)
{
    Bitmap24 bitmap = JpegDecoder::decode(file);
    turnUpright(bitmap, turn);
    return JpegEncoder::encode(bitmap, 90);
}

QByteArray reduced(const QByteArray& file, int destWidth, PictureTurn turn)
{
    const JpegHeader header = JpegDecoder::readHeader(file);
    // 32-bit signed arithmetic, the division truncated.
    const int height = int(qint64(header.height) * destWidth / header.width);
    // At least 1 pixel high: 5000×2 reduced to 1024 would otherwise give 0.
    Bitmap24 bitmap = JpegDecoder::decodeScaled(file, destWidth, std::max(height, 1));
    turnUpright(bitmap, turn);
    return JpegEncoder::encode(bitmap, 90);
}

QByteArray unattended(const QByteArray& file, const PhotoFacts& facts, bool resize, int destWidth)
{
    // The width is taken as stored, before any turn, so a 4000×3000 file with orientation 6 is
    // reduced by 4000 and ends up 768 wide and 1024 high.
    if (resize && facts.size.width() > destWidth)
        return reduced(file, destWidth, facts.turn);
    if (facts.turn != PictureTurn::None)
        return turnedAtFullSize(file, facts.turn);
    // With no reduction and no turn, the bytes are kept unchanged, Exif included.
    return file;
}

} // namespace StoredPicture
