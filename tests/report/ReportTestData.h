#pragma once

#include "report/MemoryReportData.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

// Data shaped like the catalogue's photo dataset, made in memory.
namespace ReportTestData {
QStringList photoFields();
QByteArray jpeg(int width, int height, int seed);
std::unique_ptr<MemoryReportData> photos(int count, bool withPictures = true);
} // namespace ReportTestData
