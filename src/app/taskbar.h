#pragma once

// Where the desktop's panel (the taskbar) lies, and how far the ground line sits above the screen's
// bottom because of it.

struct TaskbarRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

// The panel's rectangle from the screen's full and available areas (x, y, width, height each): the
// strip the available area leaves out. A bottom panel wins over others; otherwise the widest strip.
// All zero when the whole screen is available.
TaskbarRect TaskbarFromScreen(int x, int y, int width, int height, int availX, int availY, int availWidth,
                              int availHeight);

// The panel's thickness: bottom - top when it spans the display's width (top or bottom edge), right -
// left when it spans the height (left or right edge), else 0.
int TaskbarThickness(const TaskbarRect &taskbar, int displayWidth, int displayHeight);
