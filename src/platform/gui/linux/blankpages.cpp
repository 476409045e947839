#include "platform/gui/blankpages.h"

#include <QImage>

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

bool allZero(const unsigned char *page, size_t size)
{
    static const std::vector<unsigned char> zeros(static_cast<size_t>(::sysconf(_SC_PAGESIZE)), 0);
    return size <= zeros.size() && std::memcmp(page, zeros.data(), size) == 0;
}

// Shared memory (the X server's image segment) is freed by punching a hole; private memory by
// dropping the page, which comes back zero-filled.
bool releasePages(unsigned char *pages, size_t size)
{
    if (::madvise(pages, size, MADV_REMOVE) == 0)
        return true;
    return ::madvise(pages, size, MADV_DONTNEED) == 0;
}

} // namespace

size_t BlankPages::release(const QImage &image)
{
    if (image.isNull())
        return 0;
    const size_t pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // constBits: the image is never detached (copied) for this.
    const auto begin = reinterpret_cast<std::uintptr_t>(image.constBits());
    const auto end = begin + static_cast<std::uintptr_t>(image.sizeInBytes());
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize; // whole pages only
    const std::uintptr_t last = end / pageSize * pageSize;
    if (last <= first)
        return 0;
    const size_t pages = (last - first) / pageSize;
    std::vector<unsigned char> resident(pages);
    auto *base = reinterpret_cast<unsigned char *>(first);
    if (::mincore(base, last - first, resident.data()) != 0)
        return 0;
    // Runs of blank pages go back in one call each: a call per page would cost a system call (and, for
    // shared memory, a hole punched in the file) for every page of a screen that is mostly blank.
    size_t released = 0;
    for (size_t i = 0; i < pages;) {
        size_t run = 0;
        while (i + run < pages && (resident[i + run] & 1) && allZero(base + (i + run) * pageSize, pageSize))
            ++run;
        if (run > 0 && releasePages(base + i * pageSize, run * pageSize))
            released += run * pageSize;
        i += run > 0 ? run : 1;
    }
    return released;
}
