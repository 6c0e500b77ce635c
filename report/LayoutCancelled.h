#pragma once

#include <stdexcept>

// Thrown out of a layout whose progress callback asked it to stop.
class LayoutCancelled : public std::runtime_error
{
public:
    LayoutCancelled() : std::runtime_error("report layout cancelled") {}
};
