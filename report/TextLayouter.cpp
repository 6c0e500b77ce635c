/*
 * Lays out memo text with QTextLayout at a fixed reference font size and divides every measure
 * back to pixels, so results depend on the font and not on the painting device. breakLines is the
 * single measuring step: textHeight sums its line heights, textWidth takes its widest line, and
 * place uses it to fill a PreparedItem's lines with positions in millimetres inside the item's
 * rect. GapX is taken off the box width before breaking and added back into the measures.
 */
#include "report/TextLayouter.h"

#include "report/ReportFonts.h"
#include "report/ReportUnits.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace {
// One laid-out line, with trailing spaces removed from text; width is the natural width already
// multiplied back by the font's width scale.
struct Line
{
    QString text;
    double width;  // pixels
    double ascent; // pixels
    double height; // pixels
};

// Breaks text at the reference resolution; results are in pixels.
QList<Line> breakLines(const QString& text, const ReportFont& rf, bool wordWrap, double width)
{
    using ReportUnits::ReferenceScale;
    // The font is built at pixelSize times ReferenceScale, rounded to a whole pixel size; every
    // measure taken from it is divided by ReferenceScale on the way out.
    const QFont font =
        ReportFonts::font(rf, static_cast<int>(std::lround(rf.pixelSize * ReferenceScale)));
    // Text drawn narrower is laid out in a box as much wider, then measured back.
    const double scale = ReportFonts::widthScale(rf);
    // Ignoring ReferenceScale, with a width scale of 0.5 a 100 pixel box is laid out as 200
    // pixels, and a natural width of 180 is returned as 90.
    width /= scale;
    QList<Line> lines;
    // CRLF and lone CR both become LF before splitting, so every line-break style gives the same
    // paragraphs.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    const QFontMetricsF fm(font);
    for (const QString& paragraph : paragraphs) {
        // An empty paragraph still yields a line as tall as the font, so blank lines keep their
        // height; an empty text gives exactly one such line.
        if (paragraph.isEmpty()) {
            lines.append({QString(), 0, fm.ascent() / ReferenceScale,
                          (fm.ascent() + fm.descent()) / ReferenceScale});
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // Wrapping breaks at word boundaries and, for a word longer than the line, anywhere inside
        // it.
        option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                    : QTextOption::NoWrap);
        // Design metrics keep measured widths free of hinting at the reference size.
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (;;) {
            QTextLine tl = layout.createLine();
            if (!tl.isValid())
                break;
            // The width must be set before the line's text range is read, since it decides where
            // the line ends. Without wrapping, the huge width keeps each paragraph on one line,
            // and the floor of 1 keeps the width positive for a zero or negative box.
            tl.setLineWidth(wordWrap ? std::max(1.0, width * ReferenceScale) : 1e9);
            QString part = paragraph.mid(tl.textStart(), tl.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines.append({part, tl.naturalTextWidth() * scale / ReferenceScale,
                          tl.ascent() / ReferenceScale,
                          (tl.ascent() + tl.descent()) / ReferenceScale});
        }
        layout.endLayout();
    }
    return lines;
}
} // namespace

// boxWidth includes the gaps. Because GapY is zero, the result is just the sum of the line
// heights.
double TextLayouter::textHeight(const QString& text, const ReportFont& font, bool wordWrap,
                                double boxWidth)
{
    double h = 0;
    for (const auto& line : breakLines(text, font, wordWrap, boxWidth - 2 * GapX))
        h += line.height;
    return h + 2 * GapY;
}

// Lays out without wrapping, so the widest paragraph decides the result; a widest line of 50
// pixels gives 55 (two gaps of 2, plus 1).
double TextLayouter::textWidth(const QString& text, const ReportFont& font)
{
    double w = 0;
    for (const auto& line : breakLines(text, font, false, 0))
        w = std::max(w, line.width);
    return w + 2 * GapX + 1;
}

void TextLayouter::place(PreparedItem& item, const QString& text)
{
    using ReportUnits::PixelsPerMm;
    // Lines are rebuilt from scratch on every call.
    item.lines.clear();
    // The box takes the text's width in millimetres. A right-aligned item keeps its right edge, a
    // centred one its centre, and any other its left edge; e.g. 40 mm shrinking to 30 mm centred
    // moves the left edge by +5 and the right by -5.
    if (item.autoWidth) {
        const double w = textWidth(text, item.font) / PixelsPerMm;
        const double oldW = item.rect.width();
        if (item.hAlign == HAlign::Right)
            item.rect.setLeft(item.rect.right() - w);
        else if (item.hAlign == HAlign::Center)
            item.rect.adjust((oldW - w) / 2, 0, -(oldW - w) / 2, 0);
        else
            item.rect.setWidth(w);
    }
    const double boxW = item.rect.width() * PixelsPerMm;
    const double boxH = item.rect.height() * PixelsPerMm;
    // autoWidth turns wrapping off, since the box was just sized to the unwrapped text.
    const QList<Line> lines =
        breakLines(text, item.font, item.wordWrap && !item.autoWidth, boxW - 2 * GapX);
    if (lines.isEmpty())
        return;

    double contentH = 0;
    for (const auto& line : lines)
        contentH += line.height;
    double top = GapY;
    // Vertical alignment applies only when all lines fit inside the box; text taller than the box
    // always starts at the top gap.
    if (contentH <= boxH - 2 * GapY) {
        if (item.vAlign == VAlign::Center)
            top = (boxH - contentH) / 2;
        else if (item.vAlign == VAlign::Bottom)
            top = boxH - GapY - contentH;
    }

    const double px = item.font.pixelSize;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A box is often exactly one line high; its first line always prints,
        // further lines only when they fit.
        if (i > 0 && item.clipped && top + line.height > boxH + 0.5)
            break;
        double baseline = top + line.ascent;
        // With boxH 10 and font pixel size 12, the upper bound is 10 - 1.92 = 8.08, but the lower
        // bound 0.84 * 12 = 10.08 wins, so the baseline is 10.08.
        if (i == 0 && top + line.height > boxH)
            baseline = std::max(std::min(baseline, boxH - 0.16 * px), 0.84 * px);
        double x = GapX;
        // Right and centre alignment use each line's own width, so wrapped lines are aligned one
        // by one.
        if (item.hAlign == HAlign::Right)
            x = boxW - GapX - line.width;
        else if (item.hAlign == HAlign::Center)
            x = (boxW - line.width) / 2;
        // Positions are in millimetres from the item's rect: the point is the left end of the
        // baseline, and lineTop and the value after it bound the line vertically.
        const double lineTop = item.rect.top() + (baseline - line.ascent) / PixelsPerMm;
        item.lines.append(
            {line.text,
             QPointF(item.rect.left() + x / PixelsPerMm, item.rect.top() + baseline / PixelsPerMm),
             line.width / PixelsPerMm, lineTop, lineTop + line.height / PixelsPerMm});
        // top advances by the full line height even when the first line's baseline was clamped.
        top += line.height;
    }
}
