#include "LargePictureData.h"
#include "ScriptedReportPrompter.h"

#include "report/BuiltInLayout.h"
#include "report/PdfExporter.h"
#include "report/Report.h"
#include "report/ReportPictureCache.h"
#include "report/ReportPreviewDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define LUXNOTE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUXNOTE_ASAN 1
#endif
#endif

namespace {
constexpr qint64 MiB = 1024 * 1024;

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char* name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression re(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

// Starts the peak (VmHWM) afresh at the current resident size.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

TEST(PictureCache, DecodesAtTheDrawnSizeAndKeepsNoBytes)
{
    const QByteArray original = LargePictureData::original(4000, 3000, 8 * MiB);
    ReportPictureCache cache(4 * MiB);
    int loads = 0;
    const auto load = [&] {
        ++loads;
        return original;
    };
    // The built-in list's picture box, 33 x 28 mm, at 250 dpi: 325 pixels wide.
    const QRectF box(60.7, 0.4, 33, 28);
    const auto drawn = cache.draw(QStringLiteral("r0:GAZOU"), load, box, FitMode::KeepAspect, 250);
    EXPECT_EQ(drawn.image.size(), QSize(325, 244));
    EXPECT_NEAR(drawn.rect.width(), 33, 1e-9);
    EXPECT_NEAR(drawn.rect.height(), 24.75, 1e-9);
    EXPECT_EQ(drawn.rect.center(), box.center());

    // Drawn again at that size: held, not read again; at another size: read once more.
    cache.draw(QStringLiteral("r0:GAZOU"), load, box, FitMode::KeepAspect, 250);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(
        cache.draw(QStringLiteral("r0:GAZOU"), load, box, FitMode::KeepAspect, 96).image.width(),
        125);
    EXPECT_EQ(loads, 2);

    // Many pictures: the decoded images held stay within the limit.
    for (int row = 1; row < 60; ++row)
        cache.draw(QStringLiteral("r%1:GAZOU").arg(row), load, box, FitMode::KeepAspect, 250);
    EXPECT_LE(cache.bytesHeld(), 4 * MiB);
    EXPECT_GT(cache.bytesHeld(), 2 * MiB);

    // Bytes that are no picture draw nothing, and the box stays empty.
    const auto broken = cache.draw(
        QStringLiteral("r99:GAZOU"), [] { return QByteArray("\xFF\xD8 not a picture"); }, box,
        FitMode::KeepAspect, 250);
    EXPECT_TRUE(broken.image.isNull());
}

// Three hundred records holding 8 MB originals, previewed and exported as PDF:
// the prepared report holds no picture and the memory used stays bounded.
TEST(PictureMemory, PreviewAndPdfOfLargePicturesStayBounded)
{
    constexpr int Records = 300;
    LargePictureData data(Records, LargePictureData::original(4000, 3000, 8 * MiB));
    const qint64 before = statusBytes("VmRSS");
    const bool peakReset = resetPeak();

    const PreparedReport prepared = Report().prepare(&data);
    ASSERT_EQ(prepared.pages.size(), (Records + 17) / 18);
    EXPECT_TRUE(prepared.pictures.isEmpty());
    EXPECT_EQ(data.reads(), 0); // laying out reads no picture

    {
        ScriptedReportPrompter prompter;
        ReportPreviewDialog preview(BuiltInLayout::create(), &data, prompter);
        for (int page = 1; page < preview.pageCount(); page += 4)
            preview.goToPage(page);
        EXPECT_GE(data.reads(), 18);
    }
    QTemporaryDir dir;
    const int readsBefore = data.reads();
    PdfExporter::exportPdf(prepared, dir.filePath("large.pdf"));
    EXPECT_EQ(data.reads() - readsBefore, Records); // each picture read once
    EXPECT_GT(QFileInfo(dir.filePath("large.pdf")).size(), 0);

    const qint64 peak = statusBytes("VmHWM") - before;
    std::printf("[ MEMORY   ] %d records with %lld MB pictures: peak %.1f MB above the start "
                "(bound 200 MB)%s\n",
                Records, 8LL, double(peak) / MiB, peakReset ? "" : " (peak not reset)");
#ifndef LUXNOTE_ASAN
    // Under ASan freed blocks wait in quarantine, so the figure means nothing there.
    if (peakReset) {
        EXPECT_LT(peak, 200 * MiB);
    }
#endif
}
} // namespace
