#include "report/PreparedReportFile.h"

#include "report/TemplateError.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
const QString Root = QStringLiteral("LuxnotePreparedReport");

QString num(double v)
{
    return QString::number(v, 'g', 15);
}
QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
QString colour(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}
QString rect(const QRectF& r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

QString kindName(PreparedItem::Kind k)
{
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

void writeItem(QXmlStreamWriter& w, const PreparedItem& item, int picture)
{
    w.writeStartElement(kindName(item.kind));
    w.writeAttribute(QStringLiteral("rect"), rect(item.rect));
    w.writeAttribute(QStringLiteral("clip"), item.clip.isNull() ? QString() : rect(item.clip));
    w.writeAttribute(QStringLiteral("clipped"), flag(item.clipped));
    w.writeAttribute(QStringLiteral("fill"), colour(item.fill));
    w.writeAttribute(QStringLiteral("picture"), QString::number(picture));
    w.writeAttribute(QStringLiteral("fit"), ReportEnumNames::name(item.fit));
    w.writeAttribute(QStringLiteral("fontFamily"), item.font.family);
    w.writeAttribute(QStringLiteral("fontSize"), QString::number(item.font.pixelSize));
    w.writeAttribute(QStringLiteral("fontStyle"),
                     QStringLiteral("%1%2%3").arg(item.font.bold ? "b" : "",
                                                  item.font.italic ? "i" : "",
                                                  item.font.underline ? "u" : ""));
    w.writeAttribute(QStringLiteral("color"), colour(item.font.color));
    const ReportFrame& f = item.frame;
    w.writeAttribute(QStringLiteral("frame"), QStringLiteral("%1%2%3%4")
                                                  .arg(f.left ? "l" : "", f.top ? "t" : "",
                                                       f.right ? "r" : "", f.bottom ? "b" : ""));
    w.writeAttribute(QStringLiteral("frameWidth"), num(f.width));
    w.writeAttribute(QStringLiteral("frameColor"), colour(f.color));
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

class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : x(bytes) {}
    PreparedReport run()
    {
        if (!x.readNextStartElement() || x.name() != Root)
            fail(QStringLiteral("このファイルは本プログラムの印刷結果ではありません。"));
        if (x.attributes().value(QStringLiteral("formatVersion")).toInt() !=
            PreparedReportFile::FormatVersion)
            fail(QStringLiteral("この印刷結果の形式の版は読めません。"));
        PreparedReport r;
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("Page"))
                r.pages.append(page());
            else if (x.name() == QLatin1String("PictureData"))
                r.pictures.append(QByteArray::fromBase64(x.readElementText().toLatin1()));
            else if (x.name() == QLatin1String("Outline")) {
                OutlineEntry e;
                e.page = x.attributes().value(QStringLiteral("page")).toInt();
                e.y = x.attributes().value(QStringLiteral("y")).toDouble();
                e.text = x.readElementText();
                r.outline.append(e);
            } else
                x.skipCurrentElement();
        }
        if (x.hasError())
            fail(QStringLiteral("印刷結果のXMLが壊れています: %1").arg(x.errorString()));
        for (const auto& p : r.pages)
            for (const auto& item : p.items)
                if (item.picture.held >= r.pictures.size())
                    fail(QStringLiteral("印刷結果の画像がありません。"));
        return r;
    }

private:
    [[noreturn]] void fail(const QString& m)
    {
        throw TemplateError(m, x.lineNumber(), x.columnNumber());
    }
    QRectF rectOf(const char* name)
    {
        const auto parts =
            x.attributes().value(QLatin1String(name)).toString().split(' ', Qt::SkipEmptyParts);
        if (parts.size() != 4)
            return {};
        return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
    }
    QString text(const char* name) { return x.attributes().value(QLatin1String(name)).toString(); }

    PreparedPage page()
    {
        PreparedPage p;
        p.size = QSizeF(text("width").toDouble(), text("height").toDouble());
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
                x.skipCurrentElement();
                continue;
            }
            item.rect = rectOf("rect");
            item.clip = rectOf("clip");
            item.clipped = text("clipped") == QLatin1String("true");
            item.fill = text("fill").isEmpty() ? QColor() : QColor::fromString(text("fill"));
            item.picture.held = std::max(-1, text("picture").toInt());
            item.fit = ReportEnumNames::parse<FitMode>(text("fit")).value_or(FitMode::KeepAspect);
            item.font.family = text("fontFamily");
            item.font.pixelSize = text("fontSize").toInt();
            const QString style = text("fontStyle");
            item.font.bold = style.contains('b');
            item.font.italic = style.contains('i');
            item.font.underline = style.contains('u');
            item.font.color = QColor::fromString(text("color"));
            const QString frame = text("frame");
            item.frame.left = frame.contains('l');
            item.frame.top = frame.contains('t');
            item.frame.right = frame.contains('r');
            item.frame.bottom = frame.contains('b');
            item.frame.width = text("frameWidth").toDouble();
            item.frame.color = QColor::fromString(text("frameColor"));
            while (x.readNextStartElement()) {
                PreparedTextLine line;
                line.origin = QPointF(text("x").toDouble(), text("y").toDouble());
                line.width = text("w").toDouble();
                line.text = x.readElementText();
                item.lines.append(line);
            }
            p.items.append(item);
        }
        return p;
    }

    QXmlStreamReader x;
};
} // namespace

void PreparedReportFile::write(const PreparedReport& report, QIODevice& device)
{
    // Records' pictures go into the file after the report's own, each once,
    // read one at a time from the data.
    QHash<QString, int> index;
    QList<PictureRef> recordPictures;
    const auto indexOf = [&](const PictureRef& ref) {
        if (ref.isNull())
            return -1;
        if (ref.held >= 0)
            return ref.held;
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
    for (const auto& picture : report.pictures)
        w.writeTextElement(QStringLiteral("PictureData"), QString::fromLatin1(picture.toBase64()));
    for (const auto& ref : recordPictures)
        w.writeTextElement(QStringLiteral("PictureData"),
                           QString::fromLatin1(report.pictureBytes(ref).toBase64()));
    w.writeEndElement();
    w.writeEndDocument();
}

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
    return Reader(bytes).run();
}

void PreparedReportFile::save(const PreparedReport& report, const QString& path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        write(report, file);
        if (file.error() == QFileDevice::NoError && file.commit())
            return;
    }
    throw ReportError(
        QStringLiteral("印刷結果を保存できません: %1\r\n%2").arg(path, file.errorString()));
}

PreparedReport PreparedReportFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("印刷結果を開けません: %1\r\n%2").arg(path, file.errorString()));
    return read(file.readAll());
}
