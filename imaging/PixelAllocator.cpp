#include "imaging/PixelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a picture is a thumbnail; rounding it up to whole huge pages would waste memory.
constexpr std::size_t HugeFrom = std::size_t(8) << 20;

} // namespace

// Only the byte-sized instantiation is used; the functions work in bytes either way.
template <class T> void* PixelAllocator<T>::allocateBytes(std::size_t bytes)
{
    if (bytes < HugeFrom)
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* p = std::aligned_alloc(HugePage, rounded);
    if (p == nullptr)
        throw std::bad_alloc();
    // Only advice: where huge pages are off, the kernel ignores it.
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

template <class T> void PixelAllocator<T>::deallocateBytes(void* p, std::size_t bytes) noexcept
{
    if (bytes < HugeFrom)
        ::operator delete(p);
    else
        std::free(p);
}

template class PixelAllocator<uint8_t>;
