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
    const AxisWeights across = axisWeights(source.width(), width);
    const AxisWeights down = axisWeights(source.height(), height);
    const size_t rowValues = size_t(source.width()) * 3;
    // One output row at a time: first the covered source rows are summed down into one row of
    // floats, then that row is summed across into the output pixels.
    std::vector<float> column(rowValues);
    for (int y = 0; y < height; ++y) {
        const Span& rows = down.spans[size_t(y)];
        std::fill(column.begin(), column.end(), 0.0f);
        for (int k = 0; k < rows.count; ++k) {
            const float weight = down.weights[size_t(rows.weightOffset + k)];
            const uint8_t* in = source.row(rows.first + k);
            float* sum = column.data();
            for (size_t i = 0; i < rowValues; ++i)
                sum[i] += weight * float(in[i]);
        }
        uint8_t* target = out.row(y);
        for (int x = 0; x < width; ++x) {
            const Span& cols = across.spans[size_t(x)];
            const float* weight = across.weights.data() + cols.weightOffset;
            const float* in = column.data() + size_t(cols.first) * 3;
            float b = 0, g = 0, r = 0;
            for (int k = 0; k < cols.count; ++k, in += 3) {
                b += weight[k] * in[0];
                g += weight[k] * in[1];
                r += weight[k] * in[2];
            }
            target[0] = toByte(b);
            target[1] = toByte(g);
            target[2] = toByte(r);
            target += 3;
        }
    }
    return out;
}
