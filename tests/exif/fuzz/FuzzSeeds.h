#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The seed inputs of the Exif fuzzer, named: the tests' own camera-like
// fixture in both byte orders, wrapped in the JPEG layouts the reader meets.
QList<QPair<QString, QByteArray>> fuzzSeeds();
