#pragma once

#include <QByteArray>
#include <QImage>

// Photo-like pictures made by the tests: scenes of one kind (a landscape, a
// portrait) that differ as two photos of that kind differ, the same number
// always giving the same picture; and the copies that a photographer makes
// of one picture.
namespace ScenePictures {

enum class Kind
{
    Landscape, // sky, sun, mountains, hills, trees
    Portrait   // a head and shoulders before a blurred background
};

QImage scene(Kind kind, int seed, int width = 1024, int height = 768);
// A picture as the catalogue stores it: JPEG, quality 90.
QByteArray jpeg(const QImage& image, int quality = 90);

// Copies of a picture, each as a JPEG file would hold it.
QByteArray resized(const QImage& image, int width);
QByteArray monochrome(const QImage& image);
// A centred crop keeping (100 - percent)% of the width and of the height.
QByteArray cropped(const QImage& image, double percent);
// Every channel raised by `amount` (clipped at white).
QByteArray brightened(const QImage& image, int amount);

} // namespace ScenePictures
