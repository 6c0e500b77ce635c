#pragma once

#include <cstddef>
#include <new>
#include <utility>

// The allocator of Bitmap24's pixels. Two things differ from std::allocator, both for pictures
// of tens of megabytes that are written whole right after they are made (a decode, a turn):
// - elements are default-initialised, so a vector grows without zero-filling bytes that are
//   about to be overwritten;
// - large blocks are aligned to 2 MB and offered to the kernel for transparent huge pages, which
//   takes a 72 MB picture from some 18,000 page faults to under 40.
template <class T> class PixelAllocator
{
public:
    using value_type = T;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocateBytes(count * sizeof(T))); }
    void deallocate(T* p, std::size_t count) noexcept { deallocateBytes(p, count * sizeof(T)); }

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }

private:
    static void* allocateBytes(std::size_t bytes);
    static void deallocateBytes(void* p, std::size_t bytes) noexcept;
};
