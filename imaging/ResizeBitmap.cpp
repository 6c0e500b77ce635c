#include "imaging/ResizeBitmap.h"

#include "imaging/EImageError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels one output pixel covers along one axis, with the share of each.
struct Span
{
    int first = 0;
    int count = 0;
    int weightOffset = 0;
};

struct AxisWeights
{
    std::vector<Span> spans;
    std::vector<float> weights;
};

AxisWeights axisWeights(int from, int to)
{
    AxisWeights out;
    out.spans.reserve(size_t(to));
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double lo = i * scale, hi = std::min(double(from), (i + 1) * scale);
        Span span;
        span.first = std::min(from - 1, int(std::floor(lo)));
        span.weightOffset = int(out.weights.size());
        double total = 0;
        for (int k = span.first; k < from && k < hi; ++k) {
            const double share = std::min(hi, k + 1.0) - std::max(lo, double(k));
            out.weights.push_back(float(share));
            total += share;
            ++span.count;
        }
        // The shares sum to exactly one, so a flat area keeps its exact value.
        for (int k = 0; k < span.count; ++k)
            out.weights[size_t(span.weightOffset + k)] =
                float(out.weights[size_t(span.weightOffset + k)] / total);
        out.spans.push_back(span);
    }
    return out;
}

// The same shares with one count for every output pixel, zeros filling the
// shorter spans: a loop of fixed length that the compiler unrolls, without a
// branch that the alternating counts of a reduction would mispredict.
struct FixedTaps
{
    int taps = 0;
    std::vector<int> first;
    std::vector<float> weights;
};

FixedTaps fixedTaps(const AxisWeights& axis, int from)
{
    FixedTaps out;
    for (const Span& s : axis.spans)
        out.taps = std::max(out.taps, s.count);
    out.taps = std::min(out.taps, from);
    out.first.reserve(axis.spans.size());
    out.weights.assign(axis.spans.size() * size_t(out.taps), 0.0f);
    for (size_t i = 0; i < axis.spans.size(); ++i) {
        const Span& s = axis.spans[i];
        const int first = std::min(s.first, from - out.taps);
        out.first.push_back(first);
        for (int k = 0; k < s.count; ++k)
            out.weights[i * size_t(out.taps) + size_t(s.first - first + k)] =
                axis.weights[size_t(s.weightOffset + k)];
    }
    return out;
}

uint8_t toByte(float value)
{
    return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

} // namespace

Bitmap24 ResizeBitmap(const Bitmap24& source, int width, int height)
{
    if (width <= 0 || height <= 0)
        throw EImageError::badTargetSize(width, height);
    if (source.isEmpty())
        return Bitmap24(width, height);
    Bitmap24 out = Bitmap24::forOverwrite(width, height);
    const FixedTaps across = fixedTaps(axisWeights(source.width(), width), source.width());
    const AxisWeights down = axisWeights(source.height(), height);
    const size_t rowValues = size_t(source.width()) * 3;
    const size_t outValues = size_t(width) * 3;
    // One output row at a time: the covered source rows are summed down into one row of floats,
    // that row is summed across into the output pixels, and these are rounded to bytes. Each
    // step is a loop of its own, which the compiler turns into vector code.
    std::vector<float> column(rowValues);
    std::vector<float> pixels(outValues);
    for (int y = 0; y < height; ++y) {
        const Span& rows = down.spans[size_t(y)];
        float* __restrict sum = column.data();
        for (int k = 0; k < rows.count; ++k) {
            const float weight = down.weights[size_t(rows.weightOffset + k)];
            const uint8_t* __restrict in = source.row(rows.first + k);
            if (k == 0) {
                for (size_t i = 0; i < rowValues; ++i)
                    sum[i] = weight * float(in[i]);
            } else {
                for (size_t i = 0; i < rowValues; ++i)
                    sum[i] += weight * float(in[i]);
            }
        }
        float* __restrict pixel = pixels.data();
        const float* weight = across.weights.data();
        for (int x = 0; x < width; ++x, pixel += 3, weight += across.taps) {
            const float* in = sum + size_t(across.first[size_t(x)]) * 3;
            float b = 0, g = 0, r = 0;
            for (int k = 0; k < across.taps; ++k, in += 3) {
                b += weight[k] * in[0];
                g += weight[k] * in[1];
                r += weight[k] * in[2];
            }
            pixel[0] = b;
            pixel[1] = g;
            pixel[2] = r;
        }
        uint8_t* __restrict target = out.row(y);
        for (size_t i = 0; i < outValues; ++i)
            target[i] = toByte(pixels[i]);
    }
    return out;
}
