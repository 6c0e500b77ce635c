#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A catalogue of photo records for the benchmarks (50,000 unless told),
// built once and reused by later runs: shooting dates in shuffled order, each
// one distinct, Japanese texts, and the picture the caller gives for each
// record.
namespace LargeCatalogue {

constexpr int kRecords = 50000;
using PictureFor = std::function<QByteArray(int record)>;

// The catalogue at `path`, built first unless its ".done" marker exists.
// The build reports its progress on stderr.
QString ensure(const QString& path, const PictureFor& picture, int records = kRecords);

} // namespace LargeCatalogue
