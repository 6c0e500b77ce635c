#pragma once

#include <QByteArray>

// Qt's PDF writer maps each glyph back to the lowest code point that shares
// it, so in CJK fonts an ideograph such as 日 that looks like a Kangxi
// radical is extracted and searched as the radical (U+2F47). This rewrites
// the entries of one ToUnicode map that name a radical to the compatibility
// equivalent, the ideograph itself. Entries keep their length, so the map
// keeps its size; anything unexpected is left as it is.
class PdfTextMapFixer
{
public:
    static QByteArray fixMap(QByteArray map);
};
