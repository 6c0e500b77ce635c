/*
 * Parses a template from XML bytes into a ReportTemplate and refuses any file that breaks a limit,
 * with a TemplateError that carries the reader's line and column. Reader walks the tree top-down:
 * run checks the root and its version, page reads each Page, band reads each Band, and object
 * reads each object element. Attribute helpers check each value's length, number range, colour or
 * enum name as it is read. Unknown elements are skipped throughout. load adds a file-size limit
 * and puts the path in front of any parse error.
 */
#include "report/TemplateReader.h"

#include "report/ReportLimits.h"
#include "report/ReportUnits.h"
#include "report/TemplateError.h"
#include "report/TemplateWriter.h"

#include <QFile>

#include <QXmlStreamReader>
#include <cmath>

namespace {
using namespace ReportLimits;

// A value as a message shows it: a long one cut short, so a hostile file
// cannot put megabytes into a message box.
QString shown(QStringView value)
{
    // The first 40 characters are kept and an ellipsis is added, so a 1000-character value shows
    // as 41.
    constexpr int MaxShown = 40;
    return value.size() <= MaxShown ? value.toString()
                                    : value.left(MaxShown).toString() + QStringLiteral("…");
}

class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : x(bytes) {}

    ReportTemplate run()
    {
        // An empty file or XML that breaks before its first element fails here, and xmlError tells
        // the two apart.
        if (!x.readNextStartElement())
            fail(QStringLiteral("テンプレートのXMLが読めません: %1").arg(xmlError()));
        // The root must carry the name TemplateWriter writes, so an unrelated XML file is refused
        // with the element it has.
        if (x.name() != TemplateWriter::rootElement())
            fail(QStringLiteral(
                     "このファイルは本プログラムのテンプレートではありません（要素 %1）。")
                     .arg(shown(x.name())));
        bool ok = false;
        // A missing, non-numeric or zero version leaves ok false or version below 1, and both are
        // refused the same way.
        const int version = x.attributes().value(QStringLiteral("formatVersion")).toInt(&ok);
        if (!ok || version < 1)
            fail(QStringLiteral("テンプレートの形式の版がありません。"));
        // A file from a newer writer is refused and not read partly, because later versions may
        // add rules this reader would miss.
        if (version > TemplateWriter::FormatVersion)
            fail(QStringLiteral(
                     "このテンプレートは新しい版（%1）の形式です。読める版は %2 までです。")
                     .arg(version)
                     .arg(TemplateWriter::FormatVersion));
        ReportTemplate tpl;
        // Reads the root's children until its end tag; only Page elements count, and anything else
        // is skipped with its contents.
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("Page")) {
                // Checked before the page is parsed, so the page past the limit is never read.
                if (tpl.pages.size() >= MaxTemplatePages)
                    fail(QStringLiteral("ページが多すぎます（%1 ページまで）。")
                             .arg(MaxTemplatePages));
                tpl.pages.append(page());
            } else {
                x.skipCurrentElement();
            }
        }
        // readNextStartElement also stops on an XML error, so the loop ending does not prove the
        // document was well formed.
        checkXml();
        // A well-formed file without a single Page is still refused, so every template read here
        // has at least one page.
        if (tpl.pages.isEmpty())
            fail(QStringLiteral("テンプレートにページがありません。"));
        return tpl;
    }

private:
    [[noreturn]] void fail(const QString& message)
    {
        // The position is where the reader stands at the moment of failure, which for an attribute
        // fault is the element that holds it.
        throw TemplateError(message, x.lineNumber(), x.columnNumber());
    }
    QString xmlError() const
    {
        return x.hasError() ? x.errorString() : QStringLiteral("空のファイルです");
    }
    void checkXml()
    {
        if (x.hasError())
            fail(QStringLiteral("テンプレートのXMLが壊れています: %1").arg(x.errorString()));
    }

    // An attribute's text of at most maxChars characters.
    QString text(const char* name, int maxChars = MaxNameChars)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        // The size counts UTF-16 code units, so a character outside the basic plane counts as two.
        if (v.size() > maxChars)
            fail(QStringLiteral("文字列が長すぎます: %1（%2 文字まで）")
                     .arg(QLatin1String(name))
                     .arg(maxChars));
        return v.toString();
    }
    // An element's text of at most maxChars characters.
    QString elementText(int maxChars)
    {
        // The name is copied first because readElementText moves the reader to the element's end
        // tag.
        const QString name = x.name().toString();
        QString t = x.readElementText();
        if (t.size() > maxChars)
            fail(QStringLiteral("文字列が長すぎます: %1（%2 文字まで）").arg(name).arg(maxChars));
        return t;
    }
    // A number within [min, max]; "nan", "inf" and numbers out of the range
    // are refused, so nothing later computes with them.
    double number(const char* name, double fallback, double min, double max)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        // A missing attribute and an empty one both give the fallback.
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            fail(
                QStringLiteral("数値ではありません: %1=\"%2\"").arg(QLatin1String(name), shown(v)));
        // The range check comes after the finite check, because a NaN compares false against both
        // bounds and would pass it.
        if (d < min || d > max)
            fail(QStringLiteral("数値が範囲外です: %1=\"%2\"（%3 から %4 まで）")
                     .arg(QLatin1String(name), shown(v))
                     .arg(min)
                     .arg(max));
        return d;
    }
    // A length in millimetres, kept in pixels.
    double px(const char* name, double min, double max)
    {
        // A missing attribute gives 0 mm; 20 mm becomes 20 x 3.77953 = 75.59 pixels.
        return ReportUnits::mmToPx(number(name, 0, min, max));
    }
    bool flag(const char* name, bool fallback = false)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        if (v.isEmpty())
            return fallback;
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        // fail never returns, so no value is needed after it; any spelling other than exactly
        // "true" or "false", such as "True", is refused.
        fail(QStringLiteral("true か false ではありません: %1=\"%2\"")
                 .arg(QLatin1String(name), shown(v)));
    }
    QColor colour(const char* name)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return {};
        // An empty text returns an invalid QColor above, so only text that is present but not a
        // colour is an error.
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(QStringLiteral("色ではありません: %1=\"%2\"").arg(QLatin1String(name), shown(v)));
        return c;
    }
    template <typename E> E enumValue(const char* name, E fallback)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return fallback;
        // An empty text gives the fallback; a name the enum does not know is an error and is not
        // treated as the default.
        const auto e = ReportEnumNames::parse<E>(v);
        if (!e)
            fail(QStringLiteral("不明な値です: %1=\"%2\"").arg(QLatin1String(name), shown(v)));
        return *e;
    }

    QByteArray pictureData()
    {
        // The whole element is decoded before its size is checked, so the limit applies to the
        // decoded bytes.
        QByteArray bytes = QByteArray::fromBase64(x.readElementText().toLatin1());
        if (bytes.size() > MaxTemplatePictureBytes)
            fail(QStringLiteral("画像が大きすぎます（%1 MB まで）。")
                     .arg(MaxTemplatePictureBytes / (1024 * 1024)));
        return bytes;
    }

    ReportFont font()
    {
        ReportFont f;
        f.family = text("family");
        // A fractional size such as 13.7 is truncated to 13 after the range check.
        f.pixelSize = static_cast<int>(number("pixelSize", 13, MinFontPixels, MaxFontPixels));
        f.bold = flag("bold");
        f.italic = flag("italic");
        f.underline = flag("underline");
        f.color = colour("color");
        // Only the attributes are used, so the element's children are skipped to leave the reader
        // after its end tag for the caller's loop.
        x.skipCurrentElement();
        return f;
    }

    ReportFrame frame()
    {
        ReportFrame f;
        f.left = flag("left");
        f.top = flag("top");
        f.right = flag("right");
        f.bottom = flag("bottom");
        f.width = px("width", 0, MaxFrameMm);
        f.color = colour("color");
        x.skipCurrentElement();
        return f;
    }

    ReportObject object(ObjectKind kind)
    {
        // The count runs over the whole template, across all pages and bands, and not per band.
        if (++FObjects > MaxTemplateObjects)
            fail(QStringLiteral("オブジェクトが多すぎます（%1 個まで）。").arg(MaxTemplateObjects));
        ReportObject o;
        o.kind = kind;
        o.name = text("name");
        // Left and top may be negative, but width and height may not.
        o.rect = QRectF(px("left", -MaxLengthMm, MaxLengthMm), px("top", -MaxLengthMm, MaxLengthMm),
                        px("width", 0, MaxLengthMm), px("height", 0, MaxLengthMm));
        o.hAlign = enumValue("hAlign", HAlign::Left);
        o.vAlign = enumValue("vAlign", VAlign::Top);
        // Word wrap and clipping are on unless the attribute says otherwise; the other flags
        // default to off.
        o.wordWrap = flag("wordWrap", true);
        o.clipped = flag("clipped", true);
        o.autoWidth = flag("autoWidth");
        o.stretch = flag("stretch");
        o.fill = colour("fill");
        o.dataSet = text("dataSet");
        o.dataField = text("dataField");
        o.fit = enumValue("fit", FitMode::KeepAspect);
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("Font"))
                o.font = font();
            else if (x.name() == QLatin1String("Frame"))
                o.frame = frame();
            else if (x.name() == QLatin1String("Text"))
                o.text = elementText(MaxTextChars);
            else if (x.name() == QLatin1String("Data"))
                o.pictureBytes = pictureData();
            else
                x.skipCurrentElement();
        }
        return o;
    }

    ReportBand band()
    {
        ReportBand b;
        b.kind = enumValue("kind", BandKind::MasterData);
        b.name = text("name");
        b.height = px("height", 0, MaxLengthMm);
        b.canGrow = flag("canGrow");
        b.keepTogether = flag("keepTogether");
        b.startNewPage = flag("startNewPage");
        b.dataSet = text("dataSet");
        b.outlineText = text("outline", MaxTextChars);
        while (x.readNextStartElement()) {
            // The element's own name picks the object kind, so a new kind of element that this
            // reader does not know is skipped.
            const auto kind = ReportEnumNames::parse<ObjectKind>(x.name().toString());
            if (kind)
                b.objects.append(object(*kind));
            else
                x.skipCurrentElement();
        }
        return b;
    }

    ReportPage page()
    {
        ReportPage p;
        p.name = text("name");
        // Without these attributes the paper is 210 x 297 mm.
        p.setup.paperWidth = number("paperWidth", 210, MinPaperMm, MaxLengthMm);
        p.setup.paperHeight = number("paperHeight", 297, MinPaperMm, MaxLengthMm);
        p.setup.orientation = enumValue("orientation", PageOrientation::Portrait);
        p.setup.marginLeft = number("marginLeft", 0, 0, MaxLengthMm);
        p.setup.marginTop = number("marginTop", 0, 0, MaxLengthMm);
        p.setup.marginRight = number("marginRight", 0, 0, MaxLengthMm);
        p.setup.marginBottom = number("marginBottom", 0, 0, MaxLengthMm);
        p.setup.columns = static_cast<int>(number("columns", 1, 1, MaxColumns));
        p.setup.columnWidth = number("columnWidth", 0, 0, MaxLengthMm);
        // Positions are separated by spaces and empty parts are dropped, so "0  105" gives the two
        // values 0 and 105.
        const QStringList positions =
            text("columnPositions", 32 * MaxColumns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (positions.size() > MaxColumns)
            fail(QStringLiteral("段の位置が多すぎます（%1 個まで）。").arg(MaxColumns));
        for (const QString& part : positions) {
            bool ok = false;
            const double v = part.toDouble(&ok);
            if (!ok || !std::isfinite(v) || v < 0 || v > MaxLengthMm)
                fail(QStringLiteral("数値ではありません: columnPositions=\"%1\"").arg(shown(part)));
            p.columnPositions.append(v);
        }
        // Tested after all paper, margin and column values are read, because the printable area
        // depends on all of them together.
        if (p.printableWidth() <= 0 || p.printableHeight() <= 0)
            fail(QStringLiteral("ページの大きさか段数が正しくありません。"));
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("Font"))
                p.font = font();
            else if (x.name() == QLatin1String("Band")) {
                // Counted per page, while the object limit in object() runs over the whole
                // template.
                if (p.bands.size() >= MaxBandsPerPage)
                    fail(QStringLiteral("1ページのバンドが多すぎます（%1 個まで）。")
                             .arg(MaxBandsPerPage));
                p.bands.append(band());
            } else
                x.skipCurrentElement();
        }
        return p;
    }

    QXmlStreamReader x;
    // Objects read so far in this template, which object() compares with MaxTemplateObjects.
    int FObjects = 0;
};

QString tooLarge(const QString& path)
{
    return QStringLiteral("テンプレートを開けません: %1\r\nファイルが大きすぎます（%2 MB まで）。")
        .arg(path)
        .arg(TemplateReader::MaxFileBytes / (1024 * 1024));
}
} // namespace

ReportTemplate TemplateReader::read(const QByteArray& bytes)
{
    // Each call builds its own Reader, so no object count carries over from one read to the next.
    return Reader(bytes).run();
}

ReportTemplate TemplateReader::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("テンプレートを開けません: %1\r\n%2").arg(path, file.errorString()));
    // Checked before anything is read, and read no further than the limit
    // (a device or a growing file has no size to check).
    if (file.size() > TemplateReader::MaxFileBytes)
        throw ReportError(tooLarge(path));
    // One byte past the limit is asked for, so a file that grew after the size check still shows
    // as too large.
    const QByteArray bytes = file.read(TemplateReader::MaxFileBytes + 1);
    if (bytes.size() > TemplateReader::MaxFileBytes)
        throw ReportError(tooLarge(path));
    try {
        return read(bytes);
    } catch (const TemplateError& e) {
        // reason() is used and not the full message, so the line and column that the constructor
        // appends do not appear twice.
        throw TemplateError(QStringLiteral("%1\r\n%2").arg(path, e.reason()), e.line(), e.column());
    }
}
