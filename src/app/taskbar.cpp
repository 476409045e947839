/*
 * Derives the taskbar's rectangle from the gaps between the whole screen and its available area,
 * then measures that rectangle's thickness.
 */
#include "app/taskbar.h"

TaskbarRect TaskbarFromScreen(int x, int y, int width, int height, int availX, int availY, int availWidth,
                              int availHeight)
{
    // In screen-relative pixels: the panel strips are the gaps between the two areas.
    const int top = availY - y;
    const int left = availX - x;
    const int bottom = (y + height) - (availY + availHeight);
    const int right = (x + width) - (availX + availWidth);
    // A bottom strip wins even over a thicker one elsewhere: height 1080 with 40 reserved gives
    // 1040 to 1080.
    if (bottom > 0)
        return {0, height - bottom, width, height};
    TaskbarRect best;
    int widest = 0;
    if (top > widest) {
        best = {0, 0, width, top};
        widest = top;
    }
    if (left > widest) {
        best = {0, 0, left, height};
        widest = left;
    }
    // Strictly greater, so on a tie the earlier side stays, in the order top, left, right.
    if (right > widest)
        best = {width - right, 0, width, height};
    return best;
}

int TaskbarThickness(const TaskbarRect &taskbar, int displayWidth, int displayHeight)
{
    if (taskbar.left == 0 && taskbar.right == displayWidth)
        return taskbar.bottom - taskbar.top;
    if (taskbar.top == 0 && taskbar.bottom == displayHeight)
        return taskbar.right - taskbar.left;
    return 0;
}
