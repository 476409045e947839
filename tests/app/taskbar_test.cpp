// The panel's rectangle from the screen's areas, and the ground offset it gives.

#include "app/taskbar.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    int availX, availY, availWidth, availHeight; // screen is 0, 0, 1920, 1080
    int thickness;
};

TEST(Taskbar, ThicknessFromAvailableArea)
{
    const Case cases[] = {
        {"no panel", 0, 0, 1920, 1080, 0},
        {"bottom 40", 0, 0, 1920, 1040, 40},
        {"top 32", 0, 32, 1920, 1048, 32},
        {"left 62", 62, 0, 1858, 1080, 62},
        {"right 48", 0, 0, 1872, 1080, 48},
        {"top 28 and bottom 40: the bottom one", 0, 28, 1920, 1012, 40},
        {"top 28 and left 62: the wider strip", 62, 28, 1858, 1052, 62},
    };
    for (const Case &c : cases) {
        const TaskbarRect bar = TaskbarFromScreen(0, 0, 1920, 1080, c.availX, c.availY, c.availWidth, c.availHeight);
        EXPECT_EQ(TaskbarThickness(bar, 1920, 1080), c.thickness) << c.name;
    }
}

TEST(Taskbar, ScreenNotAtTheOrigin)
{
    // A primary screen placed right of another one: positions are relative to the screen.
    const TaskbarRect bar = TaskbarFromScreen(1280, 0, 1920, 1080, 1280, 0, 1920, 1036);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, 1920);
    EXPECT_EQ(TaskbarThickness(bar, 1920, 1080), 44);
}

TEST(Taskbar, RectangleRule)
{
    // The rule itself, on rectangles as a shell reports them.
    EXPECT_EQ(TaskbarThickness({0, 1040, 1920, 1080}, 1920, 1080), 40);  // bottom
    EXPECT_EQ(TaskbarThickness({0, 0, 1920, 30}, 1920, 1080), 30);       // top
    EXPECT_EQ(TaskbarThickness({0, 0, 62, 1080}, 1920, 1080), 62);       // left
    EXPECT_EQ(TaskbarThickness({1858, 0, 1920, 1080}, 1920, 1080), 62);  // right
    EXPECT_EQ(TaskbarThickness({100, 1040, 900, 1080}, 1920, 1080), 0);  // a floating dock spans nothing
    EXPECT_EQ(TaskbarThickness({0, 1040, 1920, 1080}, 2560, 1440), 0);   // rectangle of another mode
}

} // namespace
