/*
 * Rewrites a PDF laid out as Qt's writer makes it, copying it object by object into a device while
 * re-encoding eligible JPEG pictures smaller and passing ToUnicode maps through PdfTextMapFixer.
 * readXref splits the file into object spans using its single cross-reference section, planOf
 * scans each object's dictionary to pick the maps and pictures, and Rewriter copies everything in
 * file order, records each object's new offset and then writes a fresh cross-reference table and
 * startxref. If the header or cross-reference section does not match this layout, run returns a
 * default Result and writes nothing.
 */
#include "report/PdfPostPass.h"

#include "report/PdfImageCompactor.h"
#include "report/PdfTextMapFixer.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
struct PdfObject
{
    int number;
    qsizetype offset;
    qsizetype end = 0; // where the next object or the cross-reference table starts
};

// The writer's cross-reference section: "xref\n0 N\n" and N entries of 20 bytes.
struct Xref
{
    // Offset of the "xref" keyword; every object must lie before it.
    qsizetype at = 0;
    qsizetype headEnd = 0; // after the two head lines
    // N from the head line, free entries included.
    qsizetype count = 0;
    QList<PdfObject> objects;    // in file order
    // Used to find a picture's length object by its number.
    QHash<int, qsizetype> index; // object number -> place in objects
};

std::optional<qsizetype> number(QByteArrayView text)
{
    // Whitespace is trimmed and only non-negative integers pass: " 42 " gives 42, "-1" or "4a"
    // give nothing.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

std::optional<Xref> readXref(QByteArrayView pdf)
{
    // The last startxref is taken; its number is the offset of the cross-reference section.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return std::nullopt;
    // "startxref" is 9 bytes; the search starts one past it to skip the newline that follows, and
    // the number is read up to the next line end or the file's end.
    const qsizetype lineEnd = pdf.indexOf('\n', sx + 10);
    const auto at = number(pdf.sliced(sx + 9, (lineEnd < 0 ? pdf.size() : lineEnd) - sx - 9));
    // The offset must lie before startxref and point at "xref" followed by a newline.
    if (!at || *at <= 0 || *at >= sx || !pdf.sliced(*at).startsWith("xref\n"))
        return std::nullopt;
    Xref xref;
    xref.at = *at;
    const qsizetype line2 = pdf.indexOf('\n', *at + 5);
    if (line2 < 0)
        return std::nullopt;
    const QList<QByteArray> head = pdf.sliced(*at + 5, line2 - *at - 5).toByteArray().split(' ');
    // Only one section starting at object 0 is accepted, so an entry's index is its object number.
    const auto count = head.size() == 2 && head[0] == "0" ? number(head[1]) : std::nullopt;
    // All N entries of 20 bytes must end before startxref; 12 entries take 240 bytes.
    if (!count || *count <= 0 || line2 + 1 + *count * 20 > sx)
        return std::nullopt;
    xref.headEnd = line2 + 1;
    xref.count = *count;
    for (qsizetype i = 0; i < *count; ++i) {
        const QByteArrayView e = pdf.sliced(xref.headEnd + i * 20, 20);
        // Each entry is a 10-digit offset, a space, a 5-digit generation, a space and the type at
        // byte 17, n in use or f free.
        if (e[17] != 'n' && e[17] != 'f')
            return std::nullopt;
        if (e[17] == 'f')
            continue;
        const auto offset = number(e.first(10));
        // An in-use object has to start before the cross-reference section.
        if (!offset || *offset >= xref.at)
            return std::nullopt;
        xref.objects.append({static_cast<int>(i), *offset});
    }
    if (xref.objects.isEmpty())
        return std::nullopt;
    // Sorted by offset so each object ends where the next begins and the last ends at the
    // cross-reference section; this span is what gets copied or rewritten.
    std::sort(xref.objects.begin(), xref.objects.end(),
              [](const PdfObject& a, const PdfObject& b) { return a.offset < b.offset; });
    for (qsizetype i = 0; i < xref.objects.size(); ++i) {
        PdfObject& o = xref.objects[i];
        o.end = i + 1 < xref.objects.size() ? xref.objects[i + 1].offset : xref.at;
        const QByteArray header = QByteArray::number(o.number) + " 0 obj\n";
        // Each span must start with its own "N 0 obj" line, so only generation 0 objects are
        // accepted.
        if (o.end - o.offset < header.size() || !pdf.sliced(o.offset).startsWith(header))
            return std::nullopt;
        xref.index.insert(o.number, i);
    }
    return xref;
}

// The dictionary of an object: what comes before its stream, or all of it.
QByteArrayView dictionaryOf(QByteArrayView body)
{
    const qsizetype stream = body.indexOf("stream\n");
    return stream < 0 ? body : body.first(stream);
}

// "/Key N 0 R" in a dictionary: N.
std::optional<int> reference(QByteArrayView dict, QByteArrayView key)
{
    // The key's first occurrence is used; callers pass it with a trailing space so "/Length " does
    // not match "/Length1".
    const qsizetype at = dict.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + key.size();
    const qsizetype end = dict.indexOf(" 0 R", from);
    if (end < 0)
        return std::nullopt;
    // The text between the key and " 0 R" must be a bare number, so a direct value followed by a
    // later reference fails here.
    const auto n = number(dict.sliced(from, end - from));
    if (!n || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

// A stream object's data: where it starts in the body and how long it is.
struct StreamData
{
    qsizetype at;
    qsizetype size;
};

std::optional<StreamData> streamData(QByteArrayView body, qsizetype length)
{
    const qsizetype stream = body.indexOf("stream\n");
    // "stream" and its newline take 7 bytes; data of the given length must end within the body.
    if (stream < 0 || length < 0 || stream + 7 + length > body.size())
        return std::nullopt;
    return StreamData{stream + 7, length};
}

// What the pass does to which objects, found before anything is written.
struct Plan
{
    QSet<int> toUnicodeMaps;
    QHash<int, int> pictureLengths; // picture object -> its length object
};

Plan planOf(QByteArrayView pdf, const Xref& xref)
{
    Plan plan;
    for (const PdfObject& o : xref.objects) {
        const QByteArrayView dict = dictionaryOf(pdf.sliced(o.offset, o.end - o.offset));
        // Maps are found through any object's /ToUnicode entry and marked by the number they are
        // referenced as.
        if (const auto map = reference(dict, "/ToUnicode "))
            plan.toUnicodeMaps.insert(*map);
        // Only JPEG images qualify, and not those with a soft mask or a Decode array.
        if (!dict.contains("/Subtype /Image") || !dict.contains("/Filter /DCTDecode") ||
            dict.contains("/SMask") || dict.contains("/Decode"))
            continue;
        // The new length is known once the picture is written, so its
        // length object has to come after it.
        const auto length = reference(dict, "/Length ");
        if (length && xref.index.contains(*length) &&
            xref.objects[xref.index.value(*length)].offset > o.offset)
            plan.pictureLengths.insert(o.number, *length);
    }
    return plan;
}

class Rewriter
{
public:
    Rewriter(QByteArrayView pdf, QIODevice& out, int quality)
        : FPdf(pdf), FOut(out), FQuality(quality)
    {
    }

    // After a failed write the rest is skipped; the device keeps the error.
    void write(QByteArrayView bytes)
    {
        // FWritten still grows after a failure; nothing more reaches the device, so the offsets no
        // longer matter.
        FOk = FOk && FOut.write(bytes.data(), bytes.size()) == bytes.size();
        FWritten += bytes.size();
    }

    PdfPostPass::Result run(const Xref& xref, const Plan& plan)
    {
        PdfPostPass::Result result;
        result.recognised = true;
        // Everything before the first object, such as the %PDF header, is copied unchanged.
        write(FPdf.first(xref.objects.first().offset));
        QHash<int, qsizetype> newOffsets;
        QHash<int, qsizetype> newLengths; // length object -> value
        for (const PdfObject& o : xref.objects) {
            if (!FOk)
                break;
            // Recorded before the object is written: its new start is the count of bytes written
            // so far.
            newOffsets.insert(o.number, FWritten);
            const QByteArrayView body = FPdf.sliced(o.offset, o.end - o.offset);
            if (plan.toUnicodeMaps.contains(o.number)) {
                // writeFixedMap copies the body unchanged when it cannot fix it, so each branch
                // writes the object once.
                if (writeFixedMap(body))
                    ++result.mapsFixed;
            } else if (plan.pictureLengths.contains(o.number)) {
                const int lengthObject = plan.pictureLengths.value(o.number);
                // The old length, read from the length object, says where the JPEG data ends.
                if (const auto size = writePicture(body, lengthOf(xref, lengthObject))) {
                    newLengths.insert(lengthObject, *size);
                    ++result.picturesReencoded;
                }
            } else if (newLengths.contains(o.number)) {
                write(QByteArray::number(o.number) + " 0 obj\n" +
                      QByteArray::number(newLengths.value(o.number)) + "\nendobj\n");
            } else {
                write(body);
            }
        }
        const qsizetype newXref = FWritten;
        // The xref keyword and head line are reused: the object count does not change.
        write(FPdf.sliced(xref.at, xref.headEnd - xref.at));
        for (qsizetype i = 0; i < xref.count; ++i) {
            const auto found = newOffsets.constFind(static_cast<int>(i));
            if (found != newOffsets.constEnd())
                write(QByteArray::number(*found).rightJustified(10, '0') + " 00000 n \n");
            else
                write(FPdf.sliced(xref.headEnd + i * 20, 20));
        }
        const qsizetype trailerAt = xref.headEnd + xref.count * 20;
        const qsizetype sx = FPdf.lastIndexOf("startxref");
        // The trailer dictionary between the entries and startxref is copied unchanged.
        write(FPdf.sliced(trailerAt, sx - trailerAt));
        // startxref now points at the rewritten section.
        write("startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n");
        return result;
    }

private:
    // A length object as the writer makes it: "N 0 obj\nLENGTH\nendobj".
    std::optional<qsizetype> lengthOf(const Xref& xref, int lengthObject) const
    {
        const PdfObject& o = xref.objects[xref.index.value(lengthObject)];
        const QByteArrayView body = FPdf.sliced(o.offset, o.end - o.offset);
        // The value is the object's second line, between its first and second newline.
        const qsizetype first = body.indexOf('\n');
        const qsizetype second = body.indexOf('\n', first + 1);
        if (second < 0)
            return std::nullopt;
        return number(body.sliced(first + 1, second - first - 1));
    }

    // Only plain streams with a direct length, as the writer makes them.
    bool writeFixedMap(QByteArrayView body)
    {
        const QByteArrayView dict = dictionaryOf(body);
        // Only a dictionary of the form << /Length N >> with a direct length is handled; 11 is the
        // length of "<< /Length ".
        const qsizetype lengthAt = dict.indexOf("<< /Length ");
        const qsizetype close = dict.indexOf(" >>", lengthAt);
        const auto length = lengthAt < 0 || close < 0
                                ? std::nullopt
                                : number(dict.sliced(lengthAt + 11, close - lengthAt - 11));
        const auto data = length ? streamData(body, *length) : std::nullopt;
        if (!data) {
            write(body);
            return false;
        }
        const QByteArrayView map = body.sliced(data->at, data->size);
        const QByteArray fixed = PdfTextMapFixer::fixMap(map.toByteArray());
        // The fixed map must keep its byte count so the direct /Length stays right, still be a
        // cmap, and actually differ.
        if (fixed.size() != map.size() || !fixed.contains("begincmap") || fixed == map) {
            write(body);
            return false;
        }
        write(body.first(data->at));
        write(fixed);
        write(body.sliced(data->at + data->size));
        return true;
    }

    // The picture's new length when it was re-encoded smaller.
    std::optional<qsizetype> writePicture(QByteArrayView body, std::optional<qsizetype> length)
    {
        const auto data = length ? streamData(body, *length) : std::nullopt;
        const QByteArray smaller =
            data ? PdfImageCompactor::reencode(body.sliced(data->at, data->size), FQuality)
                 : QByteArray();
        // A failed or not smaller re-encode keeps the original bytes, and its length object is
        // then copied unchanged.
        if (smaller.isEmpty() || smaller.size() >= data->size) {
            write(body);
            return std::nullopt;
        }
        write(body.first(data->at));
        write(smaller);
        write(body.sliced(data->at + data->size));
        return smaller.size();
    }

    QByteArrayView FPdf;
    QIODevice& FOut;
    int FQuality;
    qsizetype FWritten = 0;
    bool FOk = true;
};
} // namespace

PdfPostPass::Result PdfPostPass::run(QByteArrayView pdf, QIODevice& out, int pictureQuality)
{
    // Anything not starting with the PDF header is left to the caller unchanged.
    if (!pdf.startsWith("%PDF-"))
        return {};
    const auto xref = readXref(pdf);
    if (!xref)
        return {};
    return Rewriter(pdf, out, pictureQuality).run(*xref, planOf(pdf, *xref));
}
