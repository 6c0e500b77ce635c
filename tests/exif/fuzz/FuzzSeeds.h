#pragma once

#include "tests/exif/TiffBuilder.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A camera-like TIFF with every directory, a maker note, a UNICODE comment and
// values of every type, in either byte order.
TiffBuilder fuzzCamera(bool BigEndian);

// The seed inputs of the Exif fuzzer, named: fuzzCamera in both byte orders,
// wrapped in the JPEG layouts the reader meets. Small, so the replay can also
// run every truncation and byte change of each.
QList<QPair<QString, QByteArray>> fuzzSeeds();

// The Exif tests' hostile and real-file cases as whole files, named: offsets and
// counts outside the data, pointers back into read directories, broken segment
// lengths, XMP beside Exif, maker notes, empty directories, every comment
// encoding, and a JPEG whose Exif and thumbnail the writer made.
QList<QPair<QString, QByteArray>> craftedInputs();
