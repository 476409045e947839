#pragma once

#include <cstddef>

class QImage;

// Hands the pages of an image that hold only zero bytes (transparent pixels) back to the system. The
// overlay's back buffer covers the whole screen (8 MB at 1920 x 1080, 33 MB at 3840 x 2160) and is
// painted whole once, at its first show, but afterwards only around the pets: most of it stays empty and
// need not stay in memory. A released page reads as zeros again, so what the image shows does not
// change, whoever reads it (the X server too, for an image in shared memory). Only pages that are in
// memory are looked at, so looking brings none back. Returns the bytes released.
namespace BlankPages {
size_t release(const QImage &image);
}
