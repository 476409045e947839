#include "platform/quitsignals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int g_signalPipe[2] = {-1, -1};
// Read and written on the application's thread only.
bool g_requested = false;
std::vector<OnTerminationSignal *> g_actions;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], bytes, sizeof bytes);
        g_requested = true;
        QCoreApplication::quit();
        // The latest first, as a user closes the window on top first. An action may end others' lives.
        const std::vector<OnTerminationSignal *> actions(g_actions.rbegin(), g_actions.rend());
        for (OnTerminationSignal *a : actions)
            if (std::find(g_actions.begin(), g_actions.end(), a) != g_actions.end())
                a->run();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

bool TerminationRequested()
{
    return g_requested;
}

OnTerminationSignal::OnTerminationSignal(std::function<void()> action) : m_action(std::move(action))
{
    g_actions.push_back(this);
}

OnTerminationSignal::~OnTerminationSignal()
{
    g_actions.erase(std::remove(g_actions.begin(), g_actions.end(), this), g_actions.end());
}

void OnTerminationSignal::run() const
{
    if (m_action)
        m_action();
}
