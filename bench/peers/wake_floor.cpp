// The least a toolkit program can cost that shows something moving at the pets' 50 ms step: the
// toolkit's event loop wakes on a timer, and a small window of the program's own on a connection of its
// own (as the overlay's surface is) moves by two pixels: one request a step, which the X server and a
// compositing manager must show like a pet's picture. Nothing is drawn. side_by_side --floor measures
// it beside the two peers.

#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // connected to the X server like the program, its connection idle
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    constexpr uint16_t Side = 64;
    constexpr int StepMs = 50;
    constexpr int StepPx = 2;
    const int16_t y = static_cast<int16_t>(screen->height_in_pixels - 2 * Side);
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1}; // background, override-redirect
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, y, Side, Side, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    xcb_map_window(c, window);
    xcb_flush(c);
    int x = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, &app, [&] {
        x = (x + StepPx) % (screen->width_in_pixels - Side);
        const uint32_t at[] = {static_cast<uint32_t>(x)};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X, at);
        xcb_flush(c);
    });
    step.start(StepMs);
    const int rc = app.exec();
    xcb_disconnect(c);
    return rc;
}
