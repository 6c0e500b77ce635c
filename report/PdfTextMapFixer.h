#pragma once

#include <QByteArray>

// Qt's PDF writer maps each glyph back to the lowest code point that shares
// it, so in CJK fonts an ideograph such as 日 that looks like a Kangxi
// radical is extracted and searched as the radical (U+2F47). This pass
// rewrites those entries of the fonts' ToUnicode maps to the compatibility
// equivalent, the ideograph itself. Entries keep their length, so offsets in
// the file stay valid; anything unexpected is left as it is.
class PdfTextMapFixer
{
public:
    static QByteArray fix(const QByteArray& pdf);
};
