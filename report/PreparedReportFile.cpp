/*
 * Writes a prepared report as XML and reads it back through a reader that refuses whatever is out
 * of limits. When writing, every picture an item refers to gets a file index: held pictures keep
 * theirs, and records' pictures are read from the data and appended after them, each once. A
 * loaded report therefore holds all its pictures itself. Reader throws TemplateError carrying the
 * XML position; load adds the path and a size limit. save writes through QSaveFile, so a failed
 * write does not replace the existing file.
 */
#include "report/PreparedReportFile.h"

#include "report/ReportLimits.h"
#include "report/ReportUnits.h"
#include "report/TemplateError.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <new>

namespace {
// write() gives the root element this name, and the reader refuses a document whose root has any
// other.
const QString Root = QStringLiteral("LuxnotePreparedReport");

QString num(double v)
{
    // Uses up to 15 significant digits in fixed or exponent form, whichever is shorter, with
    // trailing zeros dropped; for example, 210.0 is written "210".
    return QString::number(v, 'g', 15);
}
QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
QString colour(const QColor& c)
{
    // The #AARRGGBB form keeps alpha. An invalid colour is written as an empty attribute, which
    // colourOf reads back as an invalid QColor.
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}
QString rect(const QRectF& r)
{
    // Written as four numbers separated by single spaces, which is the form rectOf splits.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

QString kindName(PreparedItem::Kind k)
{
    // These names are the element names page() accepts; an item of any other kind would be skipped
    // on reading.
    switch (k) {
    case PreparedItem::Kind::Text:
        return QStringLiteral("Text");
    case PreparedItem::Kind::Picture:
        return QStringLiteral("Picture");
    case PreparedItem::Kind::Line:
        return QStringLiteral("Line");
    case PreparedItem::Kind::Rectangle:
        return QStringLiteral("Rectangle");
    }
    return {};
}

// picture is the file index from write()'s indexOf, not item.picture. Line top and bottom are
// layout-only and are not written.
void writeItem(QXmlStreamWriter& w, const PreparedItem& item, int picture)
{
    w.writeStartElement(kindName(item.kind));
    w.writeAttribute(QStringLiteral("rect"), rect(item.rect));
    // A null clip is written as an empty attribute, which reads back as a null QRectF.
    w.writeAttribute(QStringLiteral("clip"), item.clip.isNull() ? QString() : rect(item.clip));
    w.writeAttribute(QStringLiteral("clipped"), flag(item.clipped));
    w.writeAttribute(QStringLiteral("fill"), colour(item.fill));
    // The value is -1 when the item has no picture.
    w.writeAttribute(QStringLiteral("picture"), QString::number(picture));
    w.writeAttribute(QStringLiteral("fit"), ReportEnumNames::name(item.fit));
    w.writeAttribute(QStringLiteral("fontFamily"), item.font.family);
    w.writeAttribute(QStringLiteral("fontSize"), QString::number(item.font.pixelSize));
    // Only the set styles appear as letters; for example, bold and italic give "bi". The reader
    // tests for each letter separately.
    w.writeAttribute(QStringLiteral("fontStyle"),
                     QStringLiteral("%1%2%3").arg(item.font.bold ? "b" : "",
                                                  item.font.italic ? "i" : "",
                                                  item.font.underline ? "u" : ""));
    w.writeAttribute(QStringLiteral("color"), colour(item.font.color));
    const ReportFrame& f = item.frame;
    // Each framed side is one letter; for example, left and bottom give "lb".
    w.writeAttribute(QStringLiteral("frame"), QStringLiteral("%1%2%3%4")
                                                  .arg(f.left ? "l" : "", f.top ? "t" : "",
                                                       f.right ? "r" : "", f.bottom ? "b" : ""));
    // On reading, this width is bounded by ReportUnits::mmToPx(MaxFrameMm), not by a length in
    // millimetres.
    w.writeAttribute(QStringLiteral("frameWidth"), num(f.width));
    w.writeAttribute(QStringLiteral("frameColor"), colour(f.color));
    // Each line becomes an "L" element holding its baseline origin, its width and its text as
    // content.
    for (const auto& line : item.lines) {
        w.writeStartElement(QStringLiteral("L"));
        w.writeAttribute(QStringLiteral("x"), num(line.origin.x()));
        w.writeAttribute(QStringLiteral("y"), num(line.origin.y()));
        w.writeAttribute(QStringLiteral("w"), num(line.width));
        w.writeCharacters(line.text);
        w.writeEndElement();
    }
    w.writeEndElement();
}

using namespace ReportLimits;

// Reads what write() wrote, and refuses with the line and column anything
// that a layout could not have made: numbers out of range, more pages,
// items or lines than a layout makes, outlines and pictures that point
// nowhere.
class Reader
{
public:
    // The reader runs over the given bytes; run() is meant to be called once, since the item and
    // line counters are never reset.
    explicit Reader(const QByteArray& bytes) : x(bytes) {}
    PreparedReport run()
    {
        // readNextStartElement passes over the XML prolog; the first element must be the root.
        if (!x.readNextStartElement() || x.name() != Root)
            fail(QStringLiteral("このファイルは本プログラムの印刷結果ではありません。"));
        // A missing attribute reads as 0, which never equals FormatVersion, so the file is
        // refused.
        if (x.attributes().value(QStringLiteral("formatVersion")).toInt() !=
            PreparedReportFile::FormatVersion)
            fail(QStringLiteral("この印刷結果の形式の版は読めません。"));
        PreparedReport r;
        // Children may come in any order, and unknown elements are skipped along with their
        // content. Each count is checked before appending, so a list never grows past its limit.
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("Page")) {
                if (r.pages.size() >= MaxPreparedPages)
                    fail(QStringLiteral("印刷結果のページが多すぎます（%1 ページまで）。")
                             .arg(MaxPreparedPages));
                r.pages.append(page());
            } else if (x.name() == QLatin1String("PictureData")) {
                if (r.pictures.size() >= MaxPreparedPictures)
                    fail(QStringLiteral("印刷結果の画像が多すぎます（%1 個まで）。")
                             .arg(MaxPreparedPictures));
                // A picture's index is its position among the PictureData elements, which is what
                // items' picture attributes refer to.
                r.pictures.append(QByteArray::fromBase64(x.readElementText().toLatin1()));
            } else if (x.name() == QLatin1String("Outline")) {
                if (r.outline.size() >= MaxOutlineEntries)
                    fail(QStringLiteral("印刷結果の見出しが多すぎます（%1 個まで）。")
                             .arg(MaxOutlineEntries));
                r.outline.append(outlineEntry());
            } else {
                x.skipCurrentElement();
            }
        }
        // readNextStartElement returns false both at the root's end and on an error, so the error
        // has to be checked after the loop.
        if (x.hasError())
            fail(QStringLiteral("印刷結果のXMLが壊れています: %1").arg(x.errorString()));
        // Picture references can only be checked here, because write() puts the pictures after the
        // pages. integer() already keeps each index at -1 or above; with two PictureData elements,
        // picture="2" is refused.
        for (const auto& p : r.pages)
            for (const auto& item : p.items)
                if (item.picture.held >= r.pictures.size())
                    fail(QStringLiteral("印刷結果の画像がありません。"));
        // The page bound is checked against the pages actually read; integer() has already limited
        // it to 0 through MaxPreparedPages - 1.
        for (const auto& e : r.outline)
            if (e.page >= r.pages.size())
                fail(QStringLiteral("印刷結果の見出しが、ないページ（%1）を指しています。")
                         .arg(e.page + 1));
        return r;
    }

private:
    [[noreturn]] void fail(const QString& m)
    {
        // The line and column are the stream's position when the failure is found, which lies
        // inside or just after the element being read.
        throw TemplateError(m, x.lineNumber(), x.columnNumber());
    }
    [[noreturn]] void badNumber(const char* name, QStringView value)
    {
        // The value shown in the message is cut to 40 characters plus an ellipsis, so a huge
        // attribute cannot flood it.
        constexpr int MaxShown = 40;
        const QString v = value.size() <= MaxShown
                              ? value.toString()
                              : value.left(MaxShown).toString() + QStringLiteral("…");
        fail(QStringLiteral("数値が正しくないか範囲外です: %1=\"%2\"").arg(QLatin1String(name), v));
    }
    double toNumber(const char* name, QStringView v, double min, double max)
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // The number is refused if it fails to parse, if it is not finite (as with a parsed inf),
        // or if it lies outside [min, max].
        if (!ok || !std::isfinite(d) || d < min || d > max)
            badNumber(name, v);
        return d;
    }
    // A number within [min, max]; an empty attribute is the fallback.
    double number(const char* name, double min, double max, double fallback = 0)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        // A missing attribute also reads as an empty view, so it gets the fallback. The fallback
        // is not range-checked, and page() relies on that.
        return v.isEmpty() ? fallback : toNumber(name, v, min, max);
    }
    int integer(const char* name, int min, int max, int fallback)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        // Text that is not a whole number, such as "1.5", fails toInt and is refused.
        const int i = v.toInt(&ok);
        if (!ok || i < min || i > max)
            badNumber(name, v);
        return i;
    }
    // A position on the page in millimetres.
    double position(const char* name) { return number(name, -MaxLengthMm, MaxLengthMm); }
    // "x y w h" in millimetres; empty: none.
    QRectF rectOf(const char* name)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        if (v.isEmpty())
            return {};
        // Empty parts are skipped, so repeated spaces are accepted. There must be exactly four
        // numbers, each within ±MaxLengthMm, width and height included; "10 20 30 40" gives
        // QRectF(10, 20, 30, 40).
        const auto parts = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 4)
            badNumber(name, v);
        return {toNumber(name, parts[0], -MaxLengthMm, MaxLengthMm),
                toNumber(name, parts[1], -MaxLengthMm, MaxLengthMm),
                toNumber(name, parts[2], -MaxLengthMm, MaxLengthMm),
                toNumber(name, parts[3], -MaxLengthMm, MaxLengthMm)};
    }
    QString text(const char* name, int maxChars = MaxNameChars)
    {
        const auto v = x.attributes().value(QLatin1String(name));
        // A missing attribute gives an empty string; anything longer than maxChars is refused,
        // with MaxNameChars as the default limit.
        if (v.size() > maxChars)
            fail(QStringLiteral("印刷結果の文字列が長すぎます: %1（%2 文字まで）")
                     .arg(QLatin1String(name))
                     .arg(maxChars));
        return v.toString();
    }
    QString elementText()
    {
        // The whole element text is read first, and the length limit is applied afterwards.
        const QString t = x.readElementText();
        if (t.size() > MaxTextChars)
            fail(QStringLiteral("印刷結果の文字列が長すぎます（%1 文字まで）。").arg(MaxTextChars));
        return t;
    }
    QColor colourOf(const char* name)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return {};
        // Accepts the #AARRGGBB form written by colour(); an empty attribute has already returned
        // an invalid colour, meaning none.
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(QStringLiteral("印刷結果の色が正しくありません: %1=\"%2\"")
                     .arg(QLatin1String(name), v.left(40)));
        return c;
    }

    OutlineEntry outlineEntry()
    {
        OutlineEntry e;
        // A missing page reads as the first page.
        e.page = integer("page", 0, MaxPreparedPages - 1, 0);
        e.y = number("y", 0, MaxLengthMm);
        e.text = elementText();
        return e;
    }

    PreparedPage page()
    {
        PreparedPage p;
        // The fallback -1 marks a missing size and is refused by the check below; a present size
        // has already been range-checked.
        const double width = number("width", MinPaperMm, MaxLengthMm, -1);
        const double height = number("height", MinPaperMm, MaxLengthMm, -1);
        p.size = QSizeF(width, height);
        if (p.size.width() < 0 || p.size.height() < 0)
            fail(QStringLiteral("印刷結果のページの大きさがありません。"));
        while (x.readNextStartElement()) {
            PreparedItem item;
            const auto n = x.name();
            if (n == QLatin1String("Text"))
                item.kind = PreparedItem::Kind::Text;
            else if (n == QLatin1String("Picture"))
                item.kind = PreparedItem::Kind::Picture;
            else if (n == QLatin1String("Line"))
                item.kind = PreparedItem::Kind::Line;
            else if (n == QLatin1String("Rectangle"))
                item.kind = PreparedItem::Kind::Rectangle;
            else {
                // Elements that are not items are skipped without being counted.
                x.skipCurrentElement();
                continue;
            }
            // FItems counts across every page this reader reads, so the limit applies to the whole
            // file rather than to one page.
            if (++FItems > MaxPreparedItems)
                fail(QStringLiteral("印刷結果のオブジェクトが多すぎます（%1 個まで）。")
                         .arg(MaxPreparedItems));
            item.rect = rectOf("rect");
            item.clip = rectOf("clip");
            // Only the exact text "true" sets the flag; anything else, including a missing
            // attribute, gives false.
            item.clipped = text("clipped") == QLatin1String("true");
            item.fill = colourOf("fill");
            // -1 means no picture; the upper bound is checked against the pictures actually read
            // at the end of run().
            item.picture.held = integer("picture", -1, MaxPreparedPictures - 1, -1);
            // An unknown or missing fit name falls back to KeepAspect instead of failing.
            item.fit = ReportEnumNames::parse<FitMode>(text("fit")).value_or(FitMode::KeepAspect);
            item.font.family = text("fontFamily");
            // A missing size keeps ReportFont's default pixelSize.
            item.font.pixelSize =
                integer("fontSize", MinFontPixels, MaxFontPixels, item.font.pixelSize);
            const QString style = text("fontStyle");
            // The letters are tested independently, so order and repeats do not matter and other
            // letters are ignored.
            item.font.bold = style.contains('b');
            item.font.italic = style.contains('i');
            item.font.underline = style.contains('u');
            item.font.color = colourOf("color");
            const QString frame = text("frame");
            item.frame.left = frame.contains('l');
            item.frame.top = frame.contains('t');
            item.frame.right = frame.contains('r');
            item.frame.bottom = frame.contains('b');
            item.frame.width = number("frameWidth", 0, ReportUnits::mmToPx(MaxFrameMm));
            item.frame.color = colourOf("frameColor");
            // Every child element of an item is read as a line, whatever its name. FLines counts
            // lines across the whole file.
            while (x.readNextStartElement()) {
                if (++FLines > MaxPreparedTextLines)
                    fail(QStringLiteral("印刷結果の文字の行が多すぎます（%1 行まで）。")
                             .arg(MaxPreparedTextLines));
                PreparedTextLine line;
                // x is read into its own variable because the evaluation order of function
                // arguments is unspecified. This way a bad x is always the one reported when both
                // x and y are bad.
                const double x0 = position("x");
                line.origin = QPointF(x0, position("y"));
                // top and bottom are not stored in the file and stay 0.
                line.width = number("w", 0, MaxLengthMm);
                line.text = elementText();
                item.lines.append(line);
            }
            p.items.append(item);
        }
        return p;
    }

    QXmlStreamReader x;
    // These are whole-file totals of items and text lines, checked against MaxPreparedItems and
    // MaxPreparedTextLines.
    int FItems = 0;
    int FLines = 0;
};
} // namespace

void PreparedReportFile::write(const PreparedReport& report, QIODevice& device)
{
    // Records' pictures go into the file after the report's own, each once,
    // read one at a time from the data.
    QHash<QString, int> index;
    // The records' pictures, in the order items first refer to them.
    QList<PictureRef> recordPictures;
    // A null reference gives -1, and a held one keeps its index. A record's picture gets the next
    // index after the held pictures: with 3 held pictures, the first record picture gets 3, the
    // next distinct one gets 4, and a repeat of the first gets 3 again.
    const auto indexOf = [&](const PictureRef& ref) {
        if (ref.isNull())
            return -1;
        if (ref.held >= 0)
            return ref.held;
        // The key tells records' pictures apart by row and field, so the same field of the same
        // record is written only once.
        auto it = index.constFind(ref.key());
        if (it == index.constEnd()) {
            recordPictures.append(ref);
            it = index.insert(ref.key(),
                              static_cast<int>(report.pictures.size() + recordPictures.size() - 1));
        }
        return *it;
    };

    QXmlStreamWriter w(&device);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(Root);
    w.writeAttribute(QStringLiteral("formatVersion"), QString::number(FormatVersion));
    // Pages must be written before the pictures, because writing the items through indexOf is what
    // fills recordPictures.
    for (const auto& page : report.pages) {
        w.writeStartElement(QStringLiteral("Page"));
        w.writeAttribute(QStringLiteral("width"), num(page.size.width()));
        w.writeAttribute(QStringLiteral("height"), num(page.size.height()));
        for (const auto& item : page.items)
            writeItem(w, item, indexOf(item.picture));
        w.writeEndElement();
    }
    for (const auto& e : report.outline) {
        w.writeStartElement(QStringLiteral("Outline"));
        w.writeAttribute(QStringLiteral("page"), QString::number(e.page));
        w.writeAttribute(QStringLiteral("y"), num(e.y));
        w.writeCharacters(e.text);
        w.writeEndElement();
    }
    // Held pictures take indices 0 to n-1, and the records' pictures follow in recordPictures
    // order, matching the indices indexOf gave out.
    for (const auto& picture : report.pictures)
        w.writeTextElement(QStringLiteral("PictureData"), QString::fromLatin1(picture.toBase64()));
    // Each picture is read from pictureData only when it is written, so just one record picture is
    // in memory at a time; one with no bytes is written as an empty element.
    for (const auto& ref : recordPictures)
        w.writeTextElement(QStringLiteral("PictureData"),
                           QString::fromLatin1(report.pictureBytes(ref).toBase64()));
    w.writeEndElement();
    w.writeEndDocument();
}

// Writes into a QBuffer over the returned array.
QByteArray PreparedReportFile::write(const PreparedReport& report)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    write(report, buffer);
    return out;
}

PreparedReport PreparedReportFile::read(const QByteArray& bytes)
{
    // TemplateError from the reader passes through to the caller.
    return Reader(bytes).run();
}

void PreparedReportFile::save(const PreparedReport& report, const QString& path)
{
    QSaveFile file(path);
    // A write error is seen in the device's error state. Without a successful commit the target
    // file is left unchanged, and the temporary file is discarded.
    if (file.open(QIODevice::WriteOnly)) {
        write(report, file);
        if (file.error() == QFileDevice::NoError && file.commit())
            return;
    }
    // Failure to open, a write error and a failed commit all end here, with QSaveFile's error
    // text.
    throw ReportError(
        QStringLiteral("印刷結果を保存できません: %1\r\n%2").arg(path, file.errorString()));
}

PreparedReport PreparedReportFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("印刷結果を開けません: %1\r\n%2").arg(path, file.errorString()));
    // The limit is shown in whole megabytes, using integer division.
    const auto tooLarge = [&] {
        return ReportError(
            QStringLiteral("印刷結果を開けません: %1\r\nファイルが大きすぎます（%2 MB まで）。")
                .arg(path)
                .arg(ReportLimits::MaxPreparedFileBytes / (1024 * 1024)));
    };
    // Checked before anything is read, and read no further than the limit
    // (a device or a growing file has no size to check).
    if (file.size() > ReportLimits::MaxPreparedFileBytes)
        throw tooLarge();
    try {
        // Reading one byte past the limit is enough to detect an over-limit stream without reading
        // all of it.
        const QByteArray bytes = file.read(ReportLimits::MaxPreparedFileBytes + 1);
        if (bytes.size() > ReportLimits::MaxPreparedFileBytes)
            throw tooLarge();
        return read(bytes);
    } catch (const TemplateError& e) {
        // The path is put before the reason, and the XML line and column are kept.
        throw TemplateError(QStringLiteral("%1\r\n%2").arg(path, e.reason()), e.line(), e.column());
    } catch (const std::bad_alloc&) {
        // A file within the limit can still hold more than this machine has free.
        throw ReportError(
            QStringLiteral("印刷結果を開けません: %1\r\nメモリが足りません。").arg(path));
    }
}
