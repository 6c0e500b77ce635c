/*
 * Builds the built-in 応募票 template in code: an A4 portrait page with 10 mm margins in kAcross
 * columns and one master-data band a label high. Each label holds a frame, a heading, the entry
 * title, five captioned lines and a picture. Every data field is a bracketed expression on the
 * dataset named kDataSet. ensureFile saves this template as the file users edit.
 */
#include "contests/EntryLabels.h"

#include "report/Report.h"
#include "report/ReportUnits.h"

#include <QDir>
#include <QFileInfo>

namespace EntryLabels {

namespace {

// Must equal the name EntryReportData gives, since every field expression here names it.
const QString kDataSet = QStringLiteral("frxDBDataset1");

// Label and page sizes in millimetres.
constexpr double kMargin = 10;
// (210 − 20) / 2 = 95 mm per label across; below, (297 − 20) / 4 = 69.25 mm down.
constexpr double kLabelWidth = (210 - 2 * kMargin) / kAcross;
constexpr double kLabelHeight = (297 - 2 * kMargin) / kDown;
constexpr double kGap = 2; // inside each label's edge

// Converts millimetre positions to the report's pixel units.
QRectF mm(double left, double top, double width, double height)
{
    using ReportUnits::mmToPx;
    return {mmToPx(left), mmToPx(top), mmToPx(width), mmToPx(height)};
}

// For OUBOTITLE this gives [frxDBDataset1."OUBOTITLE"], filled from the current record when
// printed.
QString field(const QString& name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kDataSet, name);
}

// One captioned line, 5.5 mm high and 2 mm in from the frame; the callers space them 7 mm apart,
// the first at kGap + 19 = 21 mm down.
ReportObject line(const QString& name, const QString& caption, const QString& column, double top,
                  double width, const ReportFont& font)
{
    return ReportObject::memo(name, mm(kGap + 2, top, width, 5.5),
                              caption + QStringLiteral("：") + field(column), font);
}

} // namespace

ReportTemplate create()
{
    const QString family = QStringLiteral("Meiryo UI");
    const ReportFont font{family, 10};

    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.setup.paperWidth = 210;
    page.setup.paperHeight = 297;
    page.setup.orientation = PageOrientation::Portrait;
    page.setup.marginLeft = page.setup.marginTop = page.setup.marginRight =
        page.setup.marginBottom = kMargin;
    page.setup.columns = kAcross;
    page.setup.columnWidth = kLabelWidth;
    // Columns start at 0 and 95 mm, one label width apart.
    for (int c = 0; c < kAcross; ++c)
        page.columnPositions.append(c * kLabelWidth);
    page.font = font;

    ReportBand data;
    data.kind = BandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    // A hair under a quarter of the printable height, so four always fit.
    data.height = ReportUnits::mmToPx(kLabelHeight - 0.1);
    data.dataSet = kDataSet;

    // The frame holds no text; with kGap 2 it is 91 × 65.25 mm, leaving gaps of 4 mm in all
    // between neighbouring frames.
    ReportObject frame = ReportObject::memo(
        QStringLiteral("Frame1"), mm(kGap, kGap, kLabelWidth - 2 * kGap, kLabelHeight - 2 * kGap),
        QString(), font);
    frame.frame.left = frame.frame.top = frame.frame.right = frame.frame.bottom = true;
    ReportObject heading =
        ReportObject::memo(QStringLiteral("Heading1"), mm(kGap + 2, kGap + 1.5, 40, 6),
                           QStringLiteral("応募票"), ReportFont{family, 12});
    ReportObject title = ReportObject::memo(
        QStringLiteral("EntryTitle1"), mm(kGap + 2, kGap + 9, kLabelWidth - 2 * kGap - 4, 8),
        field(QStringLiteral("OUBOTITLE")), ReportFont{family, 14});
    // Room left of the picture: 95 − 4 − 4 − 36 = 51 mm. The 34 mm picture sits at 57 mm across
    // and 21 mm down, level with the first line.
    const double textWidth = kLabelWidth - 2 * kGap - 4 - 36;
    ReportObject picture = ReportObject::picture(QStringLiteral("Picture1"),
                                                 mm(kLabelWidth - kGap - 36, kGap + 19, 34, 34),
                                                 kDataSet, QStringLiteral("GAZOU"));
    picture.fit = FitMode::KeepAspect;
    data.objects = {
        frame,
        heading,
        title,
        line(QStringLiteral("Contest1"), QStringLiteral("応募先"), QStringLiteral("OUBOSAKI"),
             kGap + 19, textWidth, font),
        line(QStringLiteral("Theme1"), QStringLiteral("テーマ"), QStringLiteral("OUBOTHEME"),
             kGap + 26, textWidth, font),
        line(QStringLiteral("Photographer1"), QStringLiteral("撮影者"), QStringLiteral("SATUEISHA"),
             kGap + 33, textWidth, font),
        line(QStringLiteral("Shot1"), QStringLiteral("撮影日"), QStringLiteral("SATUEIBI"),
             kGap + 40, textWidth, font),
        line(QStringLiteral("Place1"), QStringLiteral("撮影地"), QStringLiteral("SATUEITI"),
             kGap + 47, textWidth, font),
        picture,
    };
    page.bands = {data};
    ReportTemplate t;
    t.pages.append(page);
    return t;
}

QString fileName()
{
    return QStringLiteral("応募票.fr3");
}

// Writes the file only when none exists, so a user's edited template is kept; a save error goes to
// the caller. The path comes back with native separators.
QString ensureFile(const QString& documentsFolder)
{
    const QString path = QDir(documentsFolder).filePath(fileName());
    if (!QFileInfo::exists(path)) {
        Report report;
        report.setTemplate(create());
        report.saveToFile(path);
    }
    return QDir::toNativeSeparators(path);
}

} // namespace EntryLabels
