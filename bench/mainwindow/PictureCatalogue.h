#pragma once

#include "bench/support/LargeCatalogue.h"

#include <QByteArray>
#include <QString>

// A catalogue of photo records, each with a real JPEG picture of the stored
// width, built once into a folder and reused by later runs.
class PictureCatalogue
{
public:
    static constexpr int kPictureWidth = 1024;
    static constexpr int kPictureHeight = 768;

    // The path of the catalogue in `folder`, building it first when needed.
    static QString ensure(const QString& folder);
    // A painted landscape of the stored size, as JPEG bytes of about 30 KB.
    static QByteArray picture(int seed);
    // A picture for each record, from a few distinct ones painted on first use.
    static LargeCatalogue::PictureFor pictures();
};
