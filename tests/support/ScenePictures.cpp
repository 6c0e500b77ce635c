/*
 * Paints repeatable photo-like test pictures and encodes copies of them as JPEG. scene seeds one
 * Dice from the seed and kind, paints a landscape or portrait, then adds grain from the same Dice.
 * Every random choice therefore comes from one stream in a fixed order, so reordering the drawing
 * or drawing one more number changes everything after it.
 */
#include "ScenePictures.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>
#include <stdexcept>

namespace ScenePictures {

namespace {

// Uniform numbers from the engine's raw output, the same on every library.
class Dice
{
public:
    // The unsigned multiply and add wrap modulo 2^32, so any int, a negative one too, gives a
    // defined engine seed.
    explicit Dice(int seed) : m_engine(std::uint32_t(seed) * 2654435761u + 17u) {}
    double real(double low, double high)
    {
        // Raw output divided by 2^32 lies in [0, 1), so the result never reaches high: real(0.5,
        // 1.0) with a raw value of 2^31 gives 0.75.
        return low + (high - low) * (double(m_engine()) / 4294967296.0);
    }
    // Inclusive at both ends: integer(-6, 6) takes the raw value modulo 13 and adds -6.
    int integer(int low, int high) { return low + int(m_engine() % std::uint32_t(high - low + 1)); }
    QColor colour(int h0, int h1, int s0, int s1, int v0, int v1)
    {
        return QColor::fromHsv(integer(h0, h1), integer(s0, s1), integer(v0, v1));
    }

private:
    std::mt19937 m_engine;
};

// A ridge across the picture: the path from the left edge to the right along
// a sum of waves, closed along the bottom.
QPainterPath ridge(Dice& dice, int width, int height, double base, double amplitude)
{
    double freq[3], phase[3], amp[3];
    for (int k = 0; k < 3; ++k) {
        // Radians per pixel: a draw of 2.0 for k = 0 gives 2π across the width, one full wave.
        // Waves with higher k are faster and, through amp, smaller.
        freq[k] = dice.real(1.0, 7.0) * (k + 1) * M_PI / width;
        phase[k] = dice.real(0, 2 * M_PI);
        amp[k] = amplitude / (k + 1) * dice.real(0.5, 1.0);
    }
    // Starting at the bottom-left, sampling every 4 pixels and closing through the bottom-right
    // fills everything below the wave line.
    QPainterPath path(QPointF(0, height));
    for (int x = 0; x <= width; x += 4) {
        double y = base;
        for (int k = 0; k < 3; ++k)
            y += amp[k] * std::sin(freq[k] * x + phase[k]);
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

void grain(QImage& image, Dice& dice)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -6 to 6 for all three channels keeps the hue and shifts only
            // brightness. Reading pixels as QRgb needs the 32-bit format that scene creates.
            const int n = dice.integer(-6, 6);
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                           std::clamp(qBlue(p) + n, 0, 255));
        }
    }
}

void landscape(QPainter& p, Dice& dice, int w, int h)
{
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, dice.colour(190, 230, 120, 255, 120, 230));
    sky.setColorAt(1, dice.colour(0, 60, 20, 120, 180, 255));
    p.fillRect(0, 0, w, h, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(dice.colour(30, 60, 30, 120, 230, 255));
    const double r = dice.real(0.03, 0.08) * w;
    p.drawEllipse(QPointF(dice.real(0.1, 0.9) * w, dice.real(0.08, 0.35) * h), r, r);
    // The bound is drawn anew before each pass, so each test consumes a number from the stream.
    for (int i = 0; i < dice.integer(0, 4); ++i) { // clouds
        p.setBrush(QColor(255, 255, 255, dice.integer(120, 220)));
        p.drawEllipse(QPointF(dice.real(0, 1) * w, dice.real(0.05, 0.3) * h),
                      dice.real(0.05, 0.15) * w, dice.real(0.02, 0.05) * h);
    }
    p.setBrush(dice.colour(200, 260, 20, 90, 70, 150));
    // The far ridge sits higher and has larger waves; the near one, painted after it, covers its
    // lower part.
    p.drawPath(ridge(dice, w, h, dice.real(0.3, 0.5) * h, dice.real(0.05, 0.15) * h));
    p.setBrush(dice.colour(70, 130, 80, 200, 60, 160));
    p.drawPath(ridge(dice, w, h, dice.real(0.55, 0.75) * h, dice.real(0.02, 0.08) * h));
    const int trees = dice.integer(2, 12);
    for (int i = 0; i < trees; ++i) {
        const double x = dice.real(0, 1) * w, base = dice.real(0.7, 1.0) * h;
        const double th = dice.real(0.1, 0.35) * h, tw = th * dice.real(0.25, 0.45);
        p.setBrush(dice.colour(90, 150, 100, 220, 20, 90));
        p.drawPolygon(
            QPolygonF{QPointF(x, base - th), QPointF(x - tw / 2, base), QPointF(x + tw / 2, base)});
    }
}

void portrait(QPainter& p, Dice& dice, int w, int h)
{
    QRadialGradient back(QPointF(dice.real(0, 1) * w, dice.real(0, 1) * h), w);
    back.setColorAt(0, dice.colour(0, 359, 20, 150, 120, 240));
    back.setColorAt(1, dice.colour(0, 359, 20, 150, 20, 120));
    p.fillRect(0, 0, w, h, back);
    p.setPen(Qt::NoPen);
    // What stands behind: a wall's edge, a window or door, a floor line.
    for (int i = 0; i < dice.integer(1, 3); ++i) {
        p.setBrush(dice.colour(0, 359, 10, 120, 40, 230));
        const double x = dice.real(-0.2, 0.9) * w, y = dice.real(-0.2, 0.7) * h;
        p.drawRect(QRectF(x, y, dice.real(0.15, 0.6) * w, dice.real(0.2, 0.9) * h));
    }
    for (int i = 0; i < dice.integer(3, 12); ++i) { // out-of-focus lights
        p.setBrush(QColor::fromHsv(dice.integer(0, 359), dice.integer(20, 120),
                                   dice.integer(150, 255), dice.integer(40, 140)));
        const double r = dice.real(0.02, 0.08) * w;
        p.drawEllipse(QPointF(dice.real(0, 1) * w, dice.real(0, 1) * h), r, r);
    }
    // hr, the head radius, sizes the clothes, face, hair and eyes, so the figure keeps its
    // proportions at any scale.
    const double cx = dice.real(0.25, 0.75) * w, cy = dice.real(0.25, 0.5) * h;
    const double hr = dice.real(0.08, 0.2) * w;
    p.setBrush(dice.colour(0, 359, 40, 200, 30, 200)); // clothes
    p.drawEllipse(QPointF(cx + dice.real(-0.05, 0.05) * w, cy + hr * 3.2), hr * 2.6, hr * 1.9);
    p.setBrush(dice.colour(15, 35, 60, 140, 150, 240)); // face
    p.drawEllipse(QPointF(cx, cy), hr * 0.85, hr * 1.1);
    p.setBrush(dice.colour(0, 40, 30, 200, 10, 120)); // hair
    // Angles are in sixteenths of a degree, hence the × 16: the chord starts at 0–20° and spans
    // 150–180°, the upper part of a box around the top of the face.
    p.drawChord(QRectF(cx - hr * 0.95, cy - hr * 1.25, hr * 1.9, hr * 1.6),
                dice.integer(0, 20) * 16, dice.integer(150, 180) * 16);
    p.setBrush(QColor(30, 20, 20));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(cx + side * hr * 0.35, cy - hr * 0.1), hr * 0.09, hr * 0.06);
}

QByteArray encode(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save throws, so no test goes on with empty bytes.
    if (!image.save(&buffer, "JPEG", quality))
        throw std::runtime_error("the test picture could not be written as JPEG");
    return bytes;
}

} // namespace

QImage scene(Kind kind, int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Kind keeps the two streams apart: seed 5 gives 10 for a landscape and 11 for a portrait.
    Dice dice(seed * 2 + int(kind));
    {
        // The painter ends with this block, before grain writes the pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (kind == Kind::Landscape)
            landscape(p, dice, width, height);
        else
            portrait(p, dice, width, height);
    }
    grain(image, dice);
    return image;
}

QByteArray jpeg(const QImage& image, int quality)
{
    return encode(image, quality);
}

QByteArray resized(const QImage& image, int width)
{
    return encode(image.scaledToWidth(width, Qt::SmoothTransformation), 90);
}

QByteArray monochrome(const QImage& image)
{
    return encode(image.convertToFormat(QImage::Format_Grayscale8), 90);
}

QByteArray cropped(const QImage& image, double percent)
{
    // Half of percent comes off each side: 10 on 1024×768 gives dx 51 and dy 38, leaving 922×692.
    const int dx = int(std::lround(image.width() * percent / 200.0));
    const int dy = int(std::lround(image.height() * percent / 200.0));
    return encode(image.copy(dx, dy, image.width() - 2 * dx, image.height() - 2 * dy), 90);
}

QByteArray brightened(const QImage& image, int amount)
{
    // RGB32 lets each scanline be read as QRgb whatever the input format. An amount of 40 turns a
    // channel of 230 into 255 and one of 100 into 140.
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(std::min(qRed(p) + amount, 255), std::min(qGreen(p) + amount, 255),
                           std::min(qBlue(p) + amount, 255));
        }
    }
    return encode(out, 90);
}

} // namespace ScenePictures
