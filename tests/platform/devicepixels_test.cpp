#include "platform/gui/devicepixels.h"

#include <gtest/gtest.h>

namespace {

struct Scaling {
    QRect logical;
    qreal ratio;
    QRect device;
};

class DevicePixelsTest : public testing::TestWithParam<Scaling> {};

// A shape or a confine rectangle must take in every device pixel the logical rectangle touches, even
// in part, and nothing more.
TEST_P(DevicePixelsTest, ARectangleCoversEveryDevicePixelItTouches)
{
    const Scaling &s = GetParam();
    EXPECT_EQ(DevicePixels::scaledOutward(s.logical, s.ratio), s.device);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, DevicePixelsTest,
    testing::Values(Scaling{QRect(10, 20, 30, 40), 1, QRect(10, 20, 30, 40)},
                    Scaling{QRect(10, 20, 30, 40), 2, QRect(20, 40, 60, 80)},
                    Scaling{QRect(5, 20, 30, 40), 1.5, QRect(7, 30, 46, 60)},   // 7.5 .. 52.5 -> 7 .. 53
                    Scaling{QRect(1, 1, 1, 1), 1.25, QRect(1, 1, 2, 2)},        // 1.25 .. 2.5 -> 1 .. 3
                    Scaling{QRect(-3, -1, 2, 1), 1.5, QRect(-5, -2, 4, 2)},     // -4.5 .. -1.5 -> -5 .. -1
                    Scaling{QRect(10, 10, 0, 5), 2, QRect()}));

} // namespace
