/*
 * Checks within a bounded time whether an X server accepts a connection, and works out which
 * display and platform a command line and environment select. CheckX11Display makes a trial
 * connection on a thread of its own and reports either usable or a problem text. The two functions
 * after it share optionValue, so that a command-line option wins over its environment variable.
 */
#include "platform/gui/displaycheck.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

namespace {

std::string reason(int error)
{
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the name is not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "it has no such screen";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "the connection broke off";
    default:
        return "no X server answers there, or it refused the connection";
    }
}

// The value after the command-line option name (Qt's form: "-name value"), or nothing.
const char *optionValue(int argc, char **argv, std::string_view name)
{
    // Stops one short of the end: a name standing last has no value after it and yields nullptr.
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return nullptr;
}

} // namespace

DisplayCheck CheckX11Display(const std::string &display, int timeoutMs)
{
    DisplayCheck check;
    check.display = display;
    if (display.empty()) {
        check.problem = "needs an X11 display, and none is named: DISPLAY is not set.";
        return check;
    }
    // Connecting may wait on the network for minutes; the answer is awaited for a bounded time only.
    auto attempt = std::make_shared<std::promise<int>>();
    std::future<int> answer = attempt->get_future();
    // The thread may outlive this call after a timeout, so it holds its own copy of the name and a
    // share of the promise. It is detached because joining it would bring back the unbounded wait.
    std::thread([attempt, name = check.display] {
        xcb_connection_t *connection = xcb_connect(name.c_str(), nullptr);
        const int error = xcb_connection_has_error(connection);
        // xcb_connect returns a connection object even on failure, so it is released either way,
        // after the error has been read from it.
        xcb_disconnect(connection);
        attempt->set_value(error);
    }).detach();
    if (answer.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
        check.problem = "needs an X11 display, and the display \"" + check.display + "\" did not answer within " +
                        std::to_string(timeoutMs / 1000) + " s.";
        return check;
    }
    if (const int error = answer.get(); error != 0) {
        check.problem = "needs an X11 display, and cannot open the display \"" + check.display + "\": " +
                        reason(error) + ".";
        return check;
    }
    check.usable = true;
    return check;
}

bool UsesX11Display(int argc, char **argv)
{
    const char *argument = optionValue(argc, argv, "-platform");
    const char *env = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = argument ? argument : env ? env : "";
    // Options after a colon are cut off: "xcb:a=b" gives "xcb". Without a colon, find returns npos
    // and the whole text stays.
    const std::string_view name = platform.substr(0, platform.find(':'));
    // Left to choose, the toolkit may take Wayland in a Wayland session.
    if (name.empty())
        return std::getenv("WAYLAND_DISPLAY") == nullptr || *std::getenv("WAYLAND_DISPLAY") == '\0';
    return name == "xcb";
}

std::string DisplayToOpen(int argc, char **argv)
{
    if (const char *argument = optionValue(argc, argv, "-display"))
        return argument;
    const char *env = std::getenv("DISPLAY");
    return env ? env : "";
}
