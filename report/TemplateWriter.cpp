/*
 * Turns a ReportTemplate into indented XML: a root element carrying the format version, then one
 * Page element per page with its setup attributes, a Font and its Band elements, each band holding
 * one element per object named after the object's kind. The helpers in the anonymous namespace
 * each write one element and are called top down from write, which builds the whole document in
 * memory. save then puts those bytes into a file through QSaveFile. Object, band and frame lengths
 * go through mm, while page setup numbers are written as stored.
 */
#include "report/TemplateWriter.h"

#include "report/ReportError.h"
#include "report/ReportUnits.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {
// Up to 15 significant digits in whichever of fixed or exponent form is shorter, with trailing
// zeros dropped, so 12.5 is written as "12.5".
QString num(double v)
{
    return QString::number(v, 'g', 15);
}
// Converts a pixel length with ReportUnits::pxToMm, then formats it like num.
QString mm(double px)
{
    return num(ReportUnits::pxToMm(px));
}
QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
// An invalid colour writes an empty attribute. An opaque one is #rrggbb, and any other alpha keeps
// it as #aarrggbb, so a half-transparent red with alpha 128 gives #80ff0000.
QString colour(const QColor& c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Font attributes are written in a fixed order; pixelSize is written as stored, without the
// millimetre conversion used for lengths.
void writeFont(QXmlStreamWriter& w, const ReportFont& f)
{
    w.writeStartElement(QStringLiteral("Font"));
    w.writeAttribute(QStringLiteral("family"), f.family);
    w.writeAttribute(QStringLiteral("pixelSize"), QString::number(f.pixelSize));
    w.writeAttribute(QStringLiteral("bold"), flag(f.bold));
    w.writeAttribute(QStringLiteral("italic"), flag(f.italic));
    w.writeAttribute(QStringLiteral("underline"), flag(f.underline));
    w.writeAttribute(QStringLiteral("color"), colour(f.color));
    w.writeEndElement();
}

// The frame width is a length and goes through mm; the four sides are separate true/false flags.
void writeFrame(QXmlStreamWriter& w, const ReportFrame& f)
{
    w.writeStartElement(QStringLiteral("Frame"));
    w.writeAttribute(QStringLiteral("left"), flag(f.left));
    w.writeAttribute(QStringLiteral("top"), flag(f.top));
    w.writeAttribute(QStringLiteral("right"), flag(f.right));
    w.writeAttribute(QStringLiteral("bottom"), flag(f.bottom));
    w.writeAttribute(QStringLiteral("width"), mm(f.width));
    w.writeAttribute(QStringLiteral("color"), colour(f.color));
    w.writeEndElement();
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    // The element's tag is the object's kind, so kinds are told apart by tag rather than by an
    // attribute.
    w.writeStartElement(ReportEnumNames::name(o.kind));
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("left"), mm(o.rect.x()));
    w.writeAttribute(QStringLiteral("top"), mm(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), mm(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), mm(o.rect.height()));
    // Every kind shares name and rectangle; each case below adds only the attributes and children
    // that kind uses.
    switch (o.kind) {
    case ObjectKind::Memo:
        w.writeAttribute(QStringLiteral("hAlign"), ReportEnumNames::name(o.hAlign));
        w.writeAttribute(QStringLiteral("vAlign"), ReportEnumNames::name(o.vAlign));
        w.writeAttribute(QStringLiteral("wordWrap"), flag(o.wordWrap));
        w.writeAttribute(QStringLiteral("clipped"), flag(o.clipped));
        w.writeAttribute(QStringLiteral("autoWidth"), flag(o.autoWidth));
        w.writeAttribute(QStringLiteral("stretch"), flag(o.stretch));
        w.writeAttribute(QStringLiteral("fill"), colour(o.fill));
        // Child elements come only after all of the object's attributes, because once a child is
        // opened QXmlStreamWriter attaches any further attributes to that child.
        writeFont(w, o.font);
        writeFrame(w, o.frame);
        w.writeTextElement(QStringLiteral("Text"), o.text);
        break;
    case ObjectKind::Picture:
        w.writeAttribute(QStringLiteral("dataSet"), o.dataSet);
        w.writeAttribute(QStringLiteral("dataField"), o.dataField);
        w.writeAttribute(QStringLiteral("fit"), ReportEnumNames::name(o.fit));
        w.writeAttribute(QStringLiteral("fill"), colour(o.fill));
        writeFrame(w, o.frame);
        // An empty picture writes no Data element at all. Otherwise the bytes go in as Base64
        // text, which is plain ASCII, so fromLatin1 keeps it unchanged.
        if (!o.pictureBytes.isEmpty())
            w.writeTextElement(QStringLiteral("Data"),
                               QString::fromLatin1(o.pictureBytes.toBase64()));
        break;
    // Line and Rectangle share one layout: fill and frame, with no text or font.
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
        w.writeAttribute(QStringLiteral("fill"), colour(o.fill));
        writeFrame(w, o.frame);
        break;
    }
    w.writeEndElement();
}

void writeBand(QXmlStreamWriter& w, const ReportBand& b)
{
    w.writeStartElement(QStringLiteral("Band"));
    w.writeAttribute(QStringLiteral("kind"), ReportEnumNames::name(b.kind));
    w.writeAttribute(QStringLiteral("name"), b.name);
    w.writeAttribute(QStringLiteral("height"), mm(b.height));
    w.writeAttribute(QStringLiteral("canGrow"), flag(b.canGrow));
    w.writeAttribute(QStringLiteral("keepTogether"), flag(b.keepTogether));
    w.writeAttribute(QStringLiteral("startNewPage"), flag(b.startNewPage));
    w.writeAttribute(QStringLiteral("dataSet"), b.dataSet);
    w.writeAttribute(QStringLiteral("outline"), b.outlineText);
    // Objects are written in list order, so their order in the file matches the band's.
    for (const auto& o : b.objects)
        writeObject(w, o);
    w.writeEndElement();
}

void writePage(QXmlStreamWriter& w, const ReportPage& p)
{
    w.writeStartElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("name"), p.name);
    w.writeAttribute(QStringLiteral("paperWidth"), num(p.setup.paperWidth));
    w.writeAttribute(QStringLiteral("paperHeight"), num(p.setup.paperHeight));
    w.writeAttribute(QStringLiteral("orientation"), ReportEnumNames::name(p.setup.orientation));
    w.writeAttribute(QStringLiteral("marginLeft"), num(p.setup.marginLeft));
    w.writeAttribute(QStringLiteral("marginTop"), num(p.setup.marginTop));
    w.writeAttribute(QStringLiteral("marginRight"), num(p.setup.marginRight));
    w.writeAttribute(QStringLiteral("marginBottom"), num(p.setup.marginBottom));
    w.writeAttribute(QStringLiteral("columns"), QString::number(p.setup.columns));
    w.writeAttribute(QStringLiteral("columnWidth"), num(p.setup.columnWidth));
    // Column positions become one attribute of space-separated numbers, e.g. 0, 90.5 and 181 give
    // "0 90.5 181"; an empty list gives an empty attribute.
    QStringList positions;
    for (double x : p.columnPositions)
        positions << num(x);
    w.writeAttribute(QStringLiteral("columnPositions"), positions.join(QLatin1Char(' ')));
    writeFont(w, p.font);
    for (const auto& b : p.bands)
        writeBand(w, b);
    w.writeEndElement();
}
} // namespace

QByteArray TemplateWriter::write(const ReportTemplate& tpl)
{
    // The writer fills out in memory, with nested elements indented by two spaces;
    // writeEndDocument closes anything still open before out is returned.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(rootElement());
    w.writeAttribute(QStringLiteral("formatVersion"), QString::number(FormatVersion));
    for (const auto& p : tpl.pages)
        writePage(w, p);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void TemplateWriter::save(const ReportTemplate& tpl, const QString& path)
{
    // QSaveFile writes to a temporary file and only replaces path on commit, so a failure leaves
    // an existing template untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("テンプレートを保存できません: %1\r\n%2").arg(path, file.errorString()));
    const QByteArray bytes = write(tpl);
    // A short write and a failed commit both throw; leaving scope without a commit makes QSaveFile
    // discard its temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(
            QStringLiteral("テンプレートを保存できません: %1\r\n%2").arg(path, file.errorString()));
}
