#pragma once

#include <QByteArrayView>

class QIODevice;

// Rewrites the output of Qt's PDF writer object by object into another
// device: the fonts' ToUnicode maps are mended (PdfTextMapFixer) and the
// pictures re-encoded smaller (PdfImageCompactor). The input is only read,
// so it can be a mapped file, and no more than one object is held at a time.
//
// The file's structure is checked before anything is written: the writer's
// single cross-reference section and every object where it says. A file in
// another layout is not recognised and nothing is written; the caller keeps
// the file as it is.
class PdfPostPass
{
public:
    struct Result
    {
        bool recognised = false;
        int mapsFixed = 0;
        int picturesReencoded = 0;
    };

    static Result run(QByteArrayView pdf, QIODevice& out, int pictureQuality);
};
