/*
 * Builds in code a one-page, two-column template. A page header holds the print date, a centred
 * title and the page count. A master-data band repeats for each record of the frxDBDataset1 data
 * set, with right-aligned captions, field memos beside them and a picture at the right. Every
 * position is given in millimetres and turned into pixels by mm(). Sizes fit A4 portrait with 10
 * mm margins: 190 mm of width, split into two 95 mm columns.
 */
#include "report/BuiltInLayout.h"

#include "report/ReportUnits.h"

namespace {
// Takes left, top, width and height in millimetres and returns the same rectangle in pixels.
QRectF mm(double left, double top, double width, double height)
{
    using ReportUnits::mmToPx;
    return {mmToPx(left), mmToPx(top), mmToPx(width), mmToPx(height)};
}

const QString DataSetName = QStringLiteral("frxDBDataset1");

// Builds a field expression, e.g. field("TITLE") gives [frxDBDataset1."TITLE"].
QString field(const QString& name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(DataSetName, name);
}

// Captions are 15 x 4 mm and right-aligned, so a caption at left 1.0 ends at 16 mm, just before
// its field memo at about 17 mm.
ReportObject caption(const QString& name, const QString& text, double left, double top,
                     const ReportFont& font)
{
    ReportObject o = ReportObject::memo(name, mm(left, top, 15.0, 4.0), text, font);
    o.hAlign = HAlign::Right;
    return o;
}

// Field memos are 42 x 4 mm, so one at 17.1 mm ends at 59.1 mm, clear of the picture at 60.7 mm.
ReportObject fieldMemo(const QString& name, const QString& fieldName, double left, double top,
                       const ReportFont& font)
{
    return ReportObject::memo(name, mm(left, top, 42.0, 4.0), field(fieldName), font);
}
} // namespace

ReportTemplate BuiltInLayout::create()
{
    const ReportFont font{QStringLiteral("Meiryo UI"), 12};

    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.setup.paperWidth = 210;
    page.setup.paperHeight = 297;
    page.setup.orientation = PageOrientation::Portrait;
    page.setup.marginLeft = page.setup.marginTop = page.setup.marginRight =
        page.setup.marginBottom = 10;
    // Two columns of 95 mm at offsets 0 and 95 together fill the 190 mm between the margins.
    page.setup.columns = 2;
    page.setup.columnWidth = 95;
    page.columnPositions = {0, 95};
    page.font = font;

    ReportBand header;
    header.kind = BandKind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = ReportUnits::mmToPx(7.5);
    ReportObject printed = ReportObject::memo(QStringLiteral("SysMemo2"), mm(0, 0, 40, 4.5),
                                              QStringLiteral("印刷：[DATE]"), font);
    printed.autoWidth = true;
    // (190 - 44) / 2 = 73 mm puts the 44 mm title in the middle of the printable width.
    ReportObject title = ReportObject::memo(
        QStringLiteral("Memo1"), mm((190 - 44) / 2.0, 0, 44, 5.5),
        QStringLiteral("ミルフォリオ一覧印刷"), ReportFont{QStringLiteral("Meiryo UI"), 15});
    title.hAlign = HAlign::Center;
    // 160 + 30 = 190 mm, so the right-aligned page count ends at the right margin.
    ReportObject pages = ReportObject::memo(QStringLiteral("SysMemo1"), mm(160, 0, 30, 4.5),
                                            QStringLiteral("[PAGE#] / [TOTALPAGES#]"), font);
    pages.autoWidth = true;
    pages.hAlign = HAlign::Right;
    header.objects = {printed, title, pages};

    ReportBand data;
    data.kind = BandKind::MasterData;
    data.name = QStringLiteral("MasterData1");
    // 29 mm holds six 4 mm text rows from 0.5 mm and the picture from 0.4 to 28.4 mm.
    data.height = ReportUnits::mmToPx(29);
    data.dataSet = DataSetName;
    // 60.7 + 33 = 93.7 mm keeps the picture inside its 95 mm column.
    ReportObject picture =
        ReportObject::picture(QStringLiteral("Picture1"), mm(60.7, 0.4, 33.0, 28.0), DataSetName,
                              QStringLiteral("GAZOU"));
    picture.fit = FitMode::KeepAspect;
    data.objects = {
        caption(QStringLiteral("Memo2"), QStringLiteral("撮影日:"), 1.0, 0.5, font),
        fieldMemo(QStringLiteral("frxDBDataset1SATUEIBI"), QStringLiteral("SATUEIBI"), 17.1, 0.5,
                  font),
        caption(QStringLiteral("Memo3"), QStringLiteral("撮影地:"), 1.0, 4.5, font),
        fieldMemo(QStringLiteral("Memo14"), QStringLiteral("SATUEITI"), 17.1, 4.5, font),
        caption(QStringLiteral("Memo4"), QStringLiteral("テーマ:"), 1.0, 8.5, font),
        fieldMemo(QStringLiteral("Memo8"), QStringLiteral("THEME"), 16.9, 8.5, font),
        caption(QStringLiteral("Memo7"), QStringLiteral("タイトル:"), 0.9, 12.5, font),
        fieldMemo(QStringLiteral("Memo9"), QStringLiteral("TITLE"), 16.9, 12.5, font),
        caption(QStringLiteral("Memo5"), QStringLiteral("保存先:"), 1.0, 16.7, font),
        fieldMemo(QStringLiteral("Memo16"), QStringLiteral("DIRNAME"), 17.1, 16.7, font),
        caption(QStringLiteral("Memo6"), QStringLiteral("ファイル名:"), 1.0, 20.7, font),
        fieldMemo(QStringLiteral("Memo17"), QStringLiteral("FILENAME"), 17.1, 20.7, font),
        picture,
    };

    // Header first, then data, the order in which the bands print.
    page.bands = {header, data};
    ReportTemplate t;
    t.pages.append(page);
    return t;
}
