#include "imaging/RotateBitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// A quarter turn reads along rows and writes down columns. Done a square block at a time, the
// rows of both pictures that a block touches stay in the cache and in the TLB: 32 rows in and 32
// out. (Larger blocks measured slower on 24-megapixel pictures, smaller ones no faster.)
constexpr int Tile = 32;

// Four source rows are turned together: their pixels in one column become 12 adjacent bytes of
// one output row, written at once. One pixel at a time, a 24-megapixel turn took nearly twice as
// long, each 3-byte write landing in another row.
void copyFour(uint8_t* to, const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d)
{
    const uint8_t four[12] = {a[0], a[1], a[2], b[0], b[1], b[2],
                              c[0], c[1], c[2], d[0], d[1], d[2]};
    std::memcpy(to, four, sizeof four);
}

void copyPixel(uint8_t* to, const uint8_t* from)
{
    std::memcpy(to, from, 3);
}

// Source pixel (x, y) of a W x H picture goes to column H-1-y of row x (clockwise) or to
// column y of row W-1-x (counter-clockwise). Offsets into the output are counted in bytes.
template <bool Clockwise> void turn(const Bitmap24& from, Bitmap24& to)
{
    const int w = from.width(), h = from.height();
    const qsizetype toStride = qsizetype(h) * 3;
    uint8_t* const out = to.bits();
    // The output offset of source pixel (x, y), and the step from one x to the next.
    const auto offset = [&](int x, int y) {
        return Clockwise ? x * toStride + qsizetype(h - 1 - y) * 3
                         : (w - 1 - x) * toStride + qsizetype(y) * 3;
    };
    const qsizetype step = Clockwise ? toStride : -toStride;
    for (int y0 = 0; y0 < h; y0 += Tile) {
        const int y1 = std::min(h, y0 + Tile);
        for (int x0 = 0; x0 < w; x0 += Tile) {
            const int x1 = std::min(w, x0 + Tile);
            int y = y0;
            for (; y + 4 <= y1; y += 4) {
                const uint8_t* r0 = from.bits() + (qsizetype(y) * w + x0) * 3;
                const uint8_t* r1 = r0 + qsizetype(w) * 3;
                const uint8_t* r2 = r1 + qsizetype(w) * 3;
                const uint8_t* r3 = r2 + qsizetype(w) * 3;
                // Clockwise the lowest of the four rows comes first in the output row.
                qsizetype at = Clockwise ? offset(x0, y + 3) : offset(x0, y);
                for (int x = x0; x < x1; ++x, r0 += 3, r1 += 3, r2 += 3, r3 += 3, at += step) {
                    if constexpr (Clockwise)
                        copyFour(out + at, r3, r2, r1, r0);
                    else
                        copyFour(out + at, r0, r1, r2, r3);
                }
            }
            for (; y < y1; ++y) {
                const uint8_t* in = from.bits() + (qsizetype(y) * w + x0) * 3;
                for (int x = x0; x < x1; ++x, in += 3)
                    copyPixel(out + offset(x, y), in);
            }
        }
    }
}

} // namespace

Bitmap24& RotateBitmap(Bitmap24& bitmap, int direction)
{
    if (direction != 0 && direction != 2)
        throw std::invalid_argument("RotateBitmap: direction must be 0 or 2");
    Bitmap24 turned = Bitmap24::forOverwrite(bitmap.height(), bitmap.width());
    if (direction == 0)
        turn<true>(bitmap, turned);
    else
        turn<false>(bitmap, turned);
    bitmap = std::move(turned);
    return bitmap;
}
