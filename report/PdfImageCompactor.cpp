#include "report/PdfImageCompactor.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {
struct XrefEntry
{
    int number;
    qsizetype offset;
};

std::optional<qsizetype> startXref(const QByteArray& pdf)
{
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const qsizetype offset =
        pdf.mid(at + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= pdf.size() || !pdf.mid(offset).startsWith("xref"))
        return std::nullopt;
    return offset;
}

// The writer emits one subsection: "xref\n0 N\n" and N entries of 20 bytes.
std::optional<QList<XrefEntry>> readXref(const QByteArray& pdf, qsizetype at, qsizetype* end)
{
    qsizetype line = pdf.indexOf('\n', at);
    const qsizetype line2 = pdf.indexOf('\n', line + 1);
    if (line < 0 || line2 < 0)
        return std::nullopt;
    const QList<QByteArray> head = pdf.mid(line + 1, line2 - line - 1).trimmed().split(' ');
    if (head.size() != 2 || head[0] != "0")
        return std::nullopt;
    bool ok = false;
    const int count = head[1].toInt(&ok);
    if (!ok || count <= 0 || line2 + 1 + qsizetype(count) * 20 > pdf.size())
        return std::nullopt;
    QList<XrefEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QByteArray e = pdf.mid(line2 + 1 + qsizetype(i) * 20, 20);
        if (e.size() != 20 || (e[17] != 'n' && e[17] != 'f'))
            return std::nullopt;
        if (e[17] == 'n')
            entries.append({i, e.left(10).toLongLong()});
    }
    *end = line2 + 1 + qsizetype(count) * 20;
    return entries;
}

QByteArray reencode(const QByteArray& jpeg, int quality)
{
    QImage image;
    if (!image.loadFromData(jpeg, "JPG"))
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true); // optimal Huffman tables: smaller, same pixels
    if (!writer.write(image))
        return {};
    return out;
}
} // namespace

QByteArray PdfImageCompactor::compact(const QByteArray& pdf, int quality)
{
    const auto xrefAt = startXref(pdf);
    if (!xrefAt)
        return pdf;
    qsizetype xrefEnd = 0;
    const auto entries = readXref(pdf, *xrefAt, &xrefEnd);
    if (!entries || entries->isEmpty())
        return pdf;

    // Objects in file order with their bytes.
    QList<XrefEntry> order = *entries;
    std::sort(order.begin(), order.end(),
              [](const XrefEntry& a, const XrefEntry& b) { return a.offset < b.offset; });
    QMap<int, QByteArray> objects;
    for (int i = 0; i < order.size(); ++i) {
        const qsizetype from = order[i].offset;
        const qsizetype to = i + 1 < order.size() ? order[i + 1].offset : *xrefAt;
        const QByteArray body = pdf.mid(from, to - from);
        if (!body.startsWith(QByteArray::number(order[i].number) + " 0 obj"))
            return pdf;
        objects.insert(order[i].number, body);
    }

    static const QRegularExpression lengthRef(QStringLiteral("/Length (\\d+) 0 R"));
    bool changed = false;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        QByteArray& body = it.value();
        const qsizetype streamAt = body.indexOf("stream\n");
        if (streamAt < 0)
            continue;
        const QByteArray dict = body.left(streamAt);
        if (!dict.contains("/Subtype /Image") || !dict.contains("/Filter /DCTDecode") ||
            dict.contains("/SMask") || dict.contains("/Decode"))
            continue;
        const auto m = lengthRef.match(QString::fromLatin1(dict));
        if (!m.hasMatch())
            continue;
        const int lengthObject = m.captured(1).toInt();
        if (!objects.contains(lengthObject))
            continue;
        const QByteArray lengthBody = objects[lengthObject];
        const QList<QByteArray> lines = lengthBody.split('\n');
        bool ok = false;
        const qsizetype length = lines.value(1).trimmed().toLongLong(&ok);
        const qsizetype dataAt = streamAt + 7;
        if (!ok || dataAt + length > body.size())
            continue;
        const QByteArray smaller = reencode(body.mid(dataAt, length), quality);
        if (smaller.isEmpty() || smaller.size() >= length)
            continue;
        body = body.left(dataAt) + smaller + body.mid(dataAt + length);
        objects[lengthObject] = QByteArray::number(lengthObject) + " 0 obj\n" +
                                QByteArray::number(smaller.size()) + "\nendobj\n";
        changed = true;
    }
    if (!changed)
        return pdf;

    QByteArray out = pdf.left(order.first().offset);
    QMap<int, qsizetype> offsets;
    for (const XrefEntry& e : order) {
        offsets.insert(e.number, out.size());
        out += objects[e.number];
    }
    const qsizetype newXref = out.size();
    // The table's two head lines stay; entries are 20 bytes each.
    const QByteArray oldXref = pdf.mid(*xrefAt, xrefEnd - *xrefAt);
    const qsizetype headEnd = oldXref.indexOf('\n', oldXref.indexOf('\n') + 1) + 1;
    out += oldXref.left(headEnd);
    const qsizetype count = (oldXref.size() - headEnd) / 20;
    for (qsizetype i = 0; i < count; ++i) {
        const auto found = offsets.constFind(static_cast<int>(i));
        if (found != offsets.constEnd())
            out += QByteArray::number(*found).rightJustified(10, '0') + " 00000 n \n";
        else
            out += oldXref.mid(headEnd + i * 20, 20);
    }
    QByteArray trailer = pdf.mid(xrefEnd);
    const qsizetype sx = trailer.lastIndexOf("startxref");
    trailer = trailer.left(sx) + "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    out += trailer;
    return out;
}
