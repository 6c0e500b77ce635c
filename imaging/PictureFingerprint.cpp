#include "imaging/PictureFingerprint.h"

#include "imaging/JpegDecompression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace PictureFingerprint {

namespace {

// The first kBlock rows of the kSide-point DCT-II matrix.
using Basis = std::array<std::array<float, kSide>, kBlock>;

const Basis& basis()
{
    static const Basis b = [] {
        Basis m{};
        for (int u = 0; u < kBlock; ++u)
            for (int x = 0; x < kSide; ++x)
                m[size_t(u)][size_t(x)] =
                    float(std::cos(std::numbers::pi * (2 * x + 1) * u / (2.0 * kSide)));
        return m;
    }();
    return b;
}

// Area average of a grey plane into kSide x kSide: each source pixel adds to
// the cells it overlaps in proportion to the overlap, so the reduction does
// not depend on how the source size divides (nor on its being smaller).
std::array<float, kSide * kSide> reduce(const std::uint8_t* grey, int width, int height, int stride)
{
    struct Share
    {
        int cell;
        float weight; // the part of the cell the pixel covers
    };
    // Per source index, the cells its extent [i, i + 1) falls in.
    auto shares = [](int length) {
        std::vector<std::vector<Share>> out(static_cast<size_t>(length));
        const double scale = double(kSide) / length;
        for (int i = 0; i < length; ++i) {
            const double begin = i * scale, end = (i + 1) * scale;
            for (int cell = int(begin); cell < kSide && cell < end; ++cell) {
                const double part = std::min(end, cell + 1.0) - std::max(begin, double(cell));
                if (part > 0)
                    out[size_t(i)].push_back({cell, float(part)});
            }
        }
        return out;
    };
    const auto columns = shares(width);
    const auto rows = shares(height);
    std::array<float, kSide * kSide> out{};
    std::array<float, kSide> line{};
    for (int y = 0; y < height; ++y) {
        line.fill(0);
        const std::uint8_t* p = grey + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
            for (const Share& s : columns[size_t(x)])
                line[size_t(s.cell)] += p[x] * s.weight;
        for (const Share& r : rows[size_t(y)])
            for (int c = 0; c < kSide; ++c)
                out[size_t(r.cell) * kSide + size_t(c)] += line[size_t(c)] * r.weight;
    }
    return out;
}

// The largest DCT reduction whose output still covers kSide x kSide.
int denominatorFor(JpegDecompression& jpeg)
{
    for (const int denominator : {8, 4, 2}) {
        const QSize out = jpeg.scaledSize(denominator);
        if (out.width() >= kSide && out.height() >= kSide)
            return denominator;
    }
    return 1;
}

} // namespace

std::uint64_t ofReduction(const float* grey)
{
    const Basis& c = basis();
    // Rows first: kSide rows times kBlock frequencies, then the columns.
    std::array<std::array<float, kBlock>, kSide> rowPass{};
    for (int y = 0; y < kSide; ++y)
        for (int v = 0; v < kBlock; ++v) {
            float sum = 0;
            for (int x = 0; x < kSide; ++x)
                sum += grey[y * kSide + x] * c[size_t(v)][size_t(x)];
            rowPass[size_t(y)][size_t(v)] = sum;
        }
    std::array<float, kBlock * kBlock> coefficients{};
    for (int u = 0; u < kBlock; ++u)
        for (int v = 0; v < kBlock; ++v) {
            float sum = 0;
            for (int y = 0; y < kSide; ++y)
                sum += rowPass[size_t(y)][size_t(v)] * c[size_t(u)][size_t(y)];
            coefficients[size_t(u * kBlock + v)] = sum;
        }
    // The median of the 63 frequencies above the mean brightness: the mean
    // itself (coefficient 0) would only follow how bright the picture is.
    std::array<float, kBlock * kBlock - 1> ac{};
    std::copy(coefficients.begin() + 1, coefficients.end(), ac.begin());
    std::nth_element(ac.begin(), ac.begin() + ac.size() / 2, ac.end());
    const float median = ac[ac.size() / 2];
    std::uint64_t bits = 0;
    for (size_t i = 1; i < coefficients.size(); ++i)
        if (coefficients[i] > median)
            bits |= std::uint64_t(1) << i;
    return bits;
}

std::uint64_t ofJpeg(const QByteArray& jpeg)
{
    JpegDecompression decompression(jpeg);
    decompression.readHeader();
    const int denominator = denominatorFor(decompression);
    const QSize size = decompression.scaledSize(denominator);
    std::vector<std::uint8_t> grey(size_t(size.width()) * size_t(size.height()));
    std::vector<std::uint8_t*> rows(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        rows[size_t(y)] = grey.data() + size_t(y) * size_t(size.width());
    decompression.start(denominator, JCS_GRAYSCALE);
    decompression.readRows(rows.data());
    const auto reduced = reduce(grey.data(), size.width(), size.height(), size.width());
    return ofReduction(reduced.data());
}

std::uint64_t ofBitmap(const Bitmap24& bitmap)
{
    std::vector<std::uint8_t> grey(size_t(bitmap.width()) * size_t(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* p = bitmap.row(y);
        std::uint8_t* g = grey.data() + size_t(y) * size_t(bitmap.width());
        for (int x = 0; x < bitmap.width(); ++x, p += 3)
            g[x] = std::uint8_t((29 * p[0] + 150 * p[1] + 77 * p[2] + 128) >> 8);
    }
    const auto reduced = reduce(grey.data(), bitmap.width(), bitmap.height(), bitmap.width());
    return ofReduction(reduced.data());
}

} // namespace PictureFingerprint
