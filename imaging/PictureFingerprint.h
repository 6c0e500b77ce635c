#pragma once

#include "imaging/Bitmap24.h"

#include <QByteArray>
#include <bit>
#include <cstdint>

// A perceptual fingerprint of a picture: 64 bits from the lowest frequencies
// of the DCT of a 32 x 32 greyscale reduction, each bit saying whether its
// coefficient lies above their median. Pictures that a viewer takes for the
// same work (resized, recompressed, made monochrome, a little cropped, made
// brighter or darker) keep nearly the same bits; different pictures differ in
// about half of them.
namespace PictureFingerprint {

// The side of the greyscale reduction the DCT is taken of.
inline constexpr int kSide = 32;
// The side of the block of lowest frequencies that gives the bits.
inline constexpr int kBlock = 8;
// Two pictures whose fingerprints differ in at most this many bits are taken
// for the same work. In the tests' photo-like scenes a resized, recompressed,
// monochrome or brightened copy stays at or under 4 and a 3% crop at or under
// 12 (cut from one corner: the picture both moves and grows); different
// photos of one kind of scene lie at 14 and above (one pair in 435 at 12).
// A miss lets a work be entered twice, a false alarm costs a click on the
// question: the threshold takes in every crop.
inline constexpr int kSameWorkDistance = 12;

// The fingerprint of a JPEG picture, decoded in greyscale at the DCT scale
// (1/8 for a stored picture) that still covers the reduction. Throws
// EImageError for bytes that are no readable JPEG.
std::uint64_t ofJpeg(const QByteArray& jpeg);
// The same for a decoded picture (the luma of each pixel, as JPEG weighs it).
std::uint64_t ofBitmap(const Bitmap24& bitmap);
// The fingerprint of a kSide x kSide greyscale picture, rows from the top.
std::uint64_t ofReduction(const float* grey);

// How many bits two fingerprints differ in (0 to 64).
inline int distance(std::uint64_t a, std::uint64_t b)
{
    return std::popcount(a ^ b);
}
inline bool sameWork(std::uint64_t a, std::uint64_t b)
{
    return distance(a, b) <= kSameWorkDistance;
}

} // namespace PictureFingerprint
