#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

// Ends a thread's wait early: the waiting thread sleeps as long as nothing is due, and whoever changes
// what it waits for tells it. A notify that comes before the wait is kept, so none is lost between a
// check and the sleep.
class WakeSignal {
public:
    // Any thread.
    void notify()
    {
        {
            std::lock_guard lock(m_mutex);
            m_notified = true;
        }
        m_wake.notify_all();
    }

    // Waits up to ms, until notify() or until stop is requested; returns whether it was notified (and
    // takes the notification).
    bool waitFor(int ms, std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, stop, std::chrono::milliseconds(ms), [this] { return m_notified; });
        const bool notified = m_notified;
        m_notified = false;
        return notified;
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_notified = false;
};
