#pragma once

#include <stdexcept>

// Raised by a stream that cannot deliver the bytes asked for (reading past its end),
// or by a stream that refuses an operation such as writing to a read-only file.
class EStreamReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
