// PictureFingerprint: near copies of a picture stay within the same-work
// distance, different photos of one kind of scene stay well beyond it.
#include "TestPictures.h"
#include "tests/support/ScenePictures.h"

#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFingerprint.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ScenePictures::Kind;

struct CopyCase
{
    const char* name;
    std::function<QByteArray(const QImage&)> copy;
};

void PrintTo(const CopyCase& row, std::ostream* out)
{
    *out << row.name;
}

const CopyCase kCopies[] = {
    {"Resized", [](const QImage& i) { return ScenePictures::resized(i, 640); }},
    {"ResizedSmall", [](const QImage& i) { return ScenePictures::resized(i, 200); }},
    {"Recompressed60",
     [](const QImage& i) {
         return ScenePictures::jpeg(QImage::fromData(ScenePictures::jpeg(i)), 60);
     }},
    {"Monochrome", [](const QImage& i) { return ScenePictures::monochrome(i); }},
    {"CroppedCentre3Percent", [](const QImage& i) { return ScenePictures::cropped(i, 3.0); }},
    {"CroppedCorner3Percent",
     [](const QImage& i) {
         const int dx = i.width() * 3 / 100, dy = i.height() * 3 / 100;
         return ScenePictures::jpeg(i.copy(dx, dy, i.width() - dx, i.height() - dy));
     }},
    {"Brighter", [](const QImage& i) { return ScenePictures::brightened(i, 30); }},
    {"Darker",
     [](const QImage& i) {
         QImage dark = i.convertToFormat(QImage::Format_RGB32);
         for (int y = 0; y < dark.height(); ++y) {
             auto* line = reinterpret_cast<QRgb*>(dark.scanLine(y));
             for (int x = 0; x < dark.width(); ++x)
                 line[x] =
                     qRgb(qRed(line[x]) * 3 / 4, qGreen(line[x]) * 3 / 4, qBlue(line[x]) * 3 / 4);
         }
         return ScenePictures::jpeg(dark);
     }},
};

class NearCopies : public testing::TestWithParam<CopyCase>
{
};

// Every kind of copy, of several scenes of each kind, is the same work.
TEST_P(NearCopies, StayWithinTheSameWorkDistance)
{
    int worst = 0;
    for (const Kind kind : {Kind::Landscape, Kind::Portrait})
        for (int seed = 0; seed < 6; ++seed) {
            const QImage scene = ScenePictures::scene(kind, seed);
            const auto original = PictureFingerprint::ofJpeg(ScenePictures::jpeg(scene));
            const auto copy = PictureFingerprint::ofJpeg(GetParam().copy(scene));
            worst = std::max(worst, PictureFingerprint::distance(original, copy));
        }
    std::printf("%s: largest distance %d\n", GetParam().name, worst);
    EXPECT_LE(worst, PictureFingerprint::kSameWorkDistance);
}

INSTANTIATE_TEST_SUITE_P(Copies, NearCopies, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                             return std::string(info.param.name);
                         });

// Photos of one kind of scene look alike at a glance, yet none is taken
// for another: the smallest distance of any pair stays well above the
// threshold (the margin on both sides is what the threshold rests on).
TEST(PictureFingerprint, DifferentPhotosOfOneKindOfSceneAreNotTheSameWork)
{
    for (const Kind kind : {Kind::Landscape, Kind::Portrait}) {
        std::vector<std::uint64_t> prints;
        for (int seed = 0; seed < 16; ++seed)
            prints.push_back(
                PictureFingerprint::ofJpeg(ScenePictures::jpeg(ScenePictures::scene(kind, seed))));
        int nearest = 64;
        for (size_t a = 0; a < prints.size(); ++a)
            for (size_t b = a + 1; b < prints.size(); ++b) {
                const int d = PictureFingerprint::distance(prints[a], prints[b]);
                nearest = std::min(nearest, d);
                EXPECT_FALSE(PictureFingerprint::sameWork(prints[a], prints[b]))
                    << "scenes " << a << " and " << b << " of kind " << int(kind) << ": " << d;
            }
        std::printf("kind %d: smallest distance between different photos %d\n", int(kind), nearest);
    }
}

// The fingerprint of a JPEG and that of its decoded bitmap agree (the folder
// import fingerprints the bitmap it has decoded anyway); a tiny picture and
// a grey one have fingerprints too.
TEST(PictureFingerprint, JpegBitmapAndSmallOrGreyPicturesAgree)
{
    const QImage scene = ScenePictures::scene(Kind::Landscape, 3);
    const QByteArray jpeg = ScenePictures::jpeg(scene);
    EXPECT_LE(PictureFingerprint::distance(PictureFingerprint::ofJpeg(jpeg),
                                           PictureFingerprint::ofBitmap(JpegDecoder::decode(jpeg))),
              2);
    const QImage tiny = scene.scaled(20, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(PictureFingerprint::distance(PictureFingerprint::ofJpeg(jpeg),
                                           PictureFingerprint::ofJpeg(ScenePictures::jpeg(tiny))),
              PictureFingerprint::kSameWorkDistance);
    EXPECT_NO_THROW(PictureFingerprint::ofJpeg(TestPictures::greyJpeg(64, 48)));
    EXPECT_THROW(PictureFingerprint::ofJpeg(QByteArray("not a picture")), EImageError);
}

} // namespace
