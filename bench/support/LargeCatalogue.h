#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A catalogue of 50,000 photo records for the benchmarks, built once and
// reused by later runs: shooting dates in shuffled order, Japanese texts, and
// the picture the caller gives for each record.
namespace LargeCatalogue {

constexpr int kRecords = 50000;
using PictureFor = std::function<QByteArray(int record)>;

// The catalogue at `path`, built first unless its ".done" marker exists.
QString ensure(const QString& path, const PictureFor& picture);

} // namespace LargeCatalogue
