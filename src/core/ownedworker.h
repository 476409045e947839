#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A short-lived worker thread with an owner: at most one runs at a time, and the owner joins it (wait(),
// or the destructor) before anything the worker uses goes away. Nothing is detached. wait() must not be
// called from the worker itself.
class OwnedWorker {
public:
    OwnedWorker() = default;
    OwnedWorker(const OwnedWorker &) = delete;
    OwnedWorker &operator=(const OwnedWorker &) = delete;
    ~OwnedWorker() { wait(); }

    // Runs job on a new thread unless a worker is still running; returns whether it started.
    bool tryStart(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        if (m_running.load())
            return false;
        if (m_thread.joinable())
            m_thread.join(); // the previous worker has finished its job
        m_running = true;
        m_thread = std::thread([this, job = std::move(job)] {
            job();
            m_running = false;
        });
        return true;
    }

    // Whether a worker is still running its job.
    bool running() const { return m_running.load(); }

    // Returns once no worker runs (joining the last one).
    void wait()
    {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
