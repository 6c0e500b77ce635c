#pragma once

#include <functional>
#include <stdexcept>

// Thrown out of a layout, a PDF export or a print job whose progress callback
// asked it to stop.
class ReportCancelled : public std::runtime_error
{
public:
    ReportCancelled() : std::runtime_error("report work cancelled") {}
};

// Told after each page drawn for an export or a print; false stops the work,
// which then throws ReportCancelled.
using PageProgress = std::function<bool(int pagesDone, int pageCount)>;
