#pragma once

// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on
#include <csetjmp>

class EImageError;

// libjpeg's error handling for one compress or decompress object. libjpeg is C, so no C++
// exception may pass through it: an error jumps back to the setjmp of the guarded call that
// was running (see JpegDecompression and JpegCompression), and that caller throws once it is
// outside the library again.
struct JpegErrorManager
{
    // Why the last guarded call stopped.
    enum class Stop
    {
        None,
        LibraryError,
        TooManyScans
    };

    jpeg_error_mgr pub; // first, so that libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    Stop stop = Stop::None;
    int code = 0; // libjpeg's message code of the error
    char text[JMSG_LENGTH_MAX] = {};
    // A warning that the data ended early; fatal while the headers are read.
    bool sawEndOfData = false;

    // Sets up the handlers; cinfo->err is pointed at pub.
    void attach(jpeg_common_struct* cinfo);

    // Leaves the library for the guarded call's setjmp, for a reason of our own.
    [[noreturn]] void stopWith(Stop reason);

    // The exception a decompress call that stopped should throw.
    EImageError decodeError() const;
};
