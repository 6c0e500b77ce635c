#pragma once

#include <QtGlobal>

// What the engine accepts from a file and makes in a layout. Both file
// readers refuse anything beyond these, and a layout stops before it makes
// more than a prepared-report file may hold, so whatever is laid out can be
// saved and opened again. Each limit lies well above what the designer and
// a real catalogue make.
namespace ReportLimits {
// Files are refused before they are read when they are larger.
inline constexpr qint64 MaxTemplateFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxPreparedFileBytes = 512 * 1024 * 1024;

// Lengths in millimetres: paper of up to 5 m, positions within it.
inline constexpr double MinPaperMm = 1;
inline constexpr double MaxLengthMm = 5000;
inline constexpr double MaxFrameMm = 100;
// Font sizes in pixels (the designer offers up to 300).
inline constexpr int MinFontPixels = 1;
inline constexpr int MaxFontPixels = 1000;
inline constexpr int MaxColumns = 20;

// Counts of a template.
inline constexpr int MaxTemplatePages = 100;
inline constexpr int MaxBandsPerPage = 100;
inline constexpr int MaxTemplateObjects = 5000;
// Characters of a name (objects, bands, pages, data sets, fields, fonts) and
// of a text (a memo's text, a band's outline expression).
inline constexpr int MaxNameChars = 256;
inline constexpr int MaxTextChars = 8 * 1024;
// A picture placed in the template itself (a logo): its bytes are matched
// against the pictures already placed each time a band shows it.
inline constexpr qsizetype MaxTemplatePictureBytes = 4 * 1024 * 1024;

// What a prepared report holds, laid out or read from a file.
inline constexpr int MaxPreparedPages = 20000;
inline constexpr int MaxPreparedItems = 1000000;     // items on all pages together
inline constexpr int MaxPreparedTextLines = 2000000; // lines of text on all pages together
inline constexpr int MaxPreparedPictures = 100000;
inline constexpr int MaxOutlineEntries = MaxPreparedItems;

// The least room in a column that a band broken across columns goes on in;
// less is no room, so a band cannot be cut into endless slivers.
inline constexpr double MinBandPartMm = 0.5;

// A page image (preview, thumbnail) is drawn at a lower resolution rather
// than take more pixels than this: 48 million, 192 MB.
inline constexpr qint64 MaxPageImagePixels = 48LL * 1000 * 1000;
} // namespace ReportLimits
