#pragma once

#include <functional>

// Ends the application's event loop normally (QCoreApplication::quit) when the process is asked to
// terminate (SIGTERM, SIGINT, SIGHUP on Linux), so the usual clean-up runs: threads are joined, the
// pointer is released and files are complete. Call once, after the application object exists.
//
// Before the application's event loop runs, a quit does nothing: a window that runs an event loop of its
// own at start (a message box) would keep the process alive. Such a window ends itself through
// OnTerminationSignal, and start-up code asks TerminationRequested before it goes on.
void QuitOnTerminationSignals();

// Whether a termination signal has arrived since QuitOnTerminationSignals.
bool TerminationRequested();

// While it lives, a termination signal also runs action, on the application's thread, after the quit.
// One arriving before it was made is not replayed: ask TerminationRequested first.
class OnTerminationSignal {
public:
    explicit OnTerminationSignal(std::function<void()> action);
    ~OnTerminationSignal();
    OnTerminationSignal(const OnTerminationSignal &) = delete;
    OnTerminationSignal &operator=(const OnTerminationSignal &) = delete;

    void run() const;

private:
    std::function<void()> m_action;
};
