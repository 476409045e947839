#include "platform/gui/blankpages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const size_t PageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

// Pages of [data, data + size) in memory, one flag per page.
std::vector<bool> residentPages(const void *data, size_t size)
{
    std::vector<unsigned char> flags(size / PageSize);
    EXPECT_EQ(::mincore(const_cast<void *>(data), size, flags.data()), 0);
    return {flags.begin(), flags.end()};
}

// A back buffer of 16 pages, cleared to transparent, with a picture on pages 3 and 9 (a pet and a bowl).
void paintBuffer(QImage &image)
{
    image.fill(Qt::transparent);
    const int rowsPerPage = static_cast<int>(PageSize) / image.bytesPerLine();
    for (const int page : {3, 9})
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, page * rowsPerPage + 1, qRgba(200, 100, 50, 255));
}

// The buffer as the X server shares it (shared memory) and as a private image on the heap.
class BlankPagesTest : public ::testing::TestWithParam<bool> {};

TEST_P(BlankPagesTest, OnlyEmptyPagesGoAndThePictureStaysAsItWas)
{
    const bool shared = GetParam();
    const size_t size = 16 * PageSize;
    void *memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, (shared ? MAP_SHARED : MAP_PRIVATE) | MAP_ANONYMOUS,
                          -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    {
        const int width = static_cast<int>(PageSize) / 4 / 2; // two rows per page
        QImage image(static_cast<uchar *>(memory), width, 32, width * 4, QImage::Format_ARGB32_Premultiplied);
        paintBuffer(image);
        const QImage before = image.copy();

        EXPECT_EQ(BlankPages::release(image), 14 * PageSize);
        const std::vector<bool> resident = residentPages(memory, size);
        for (size_t page = 0; page < 16; ++page)
            EXPECT_EQ(resident[page], page == 3 || page == 9) << "page " << page;
        // Looking again finds nothing more and brings nothing back.
        EXPECT_EQ(BlankPages::release(image), 0u);
        EXPECT_EQ(residentPages(memory, size), resident);
        EXPECT_EQ(image, before); // released pages read as the transparent pixels they held
        // A released page takes a new picture like any other.
        image.setPixel(0, 0, qRgba(1, 2, 3, 255));
        EXPECT_EQ(image.pixel(0, 0), qRgba(1, 2, 3, 255));
    }
    ::munmap(memory, size);
}

INSTANTIATE_TEST_SUITE_P(Memory, BlankPagesTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Shared" : "Private"; });

TEST(BlankPages, AnEmptyImageReleasesNothing)
{
    EXPECT_EQ(BlankPages::release(QImage()), 0u);
    EXPECT_EQ(BlankPages::release(QImage(2, 2, QImage::Format_ARGB32)), 0u); // smaller than a page
}

} // namespace
