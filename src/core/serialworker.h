#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// One worker thread with an owner, running the jobs it is given one at a time in the order given.
// The destructor lets it finish every job already given, then joins it: nothing is detached, and a
// job never outlives what its owner destroys after this object. Jobs must not wait for the owner's
// thread.
class SerialWorker {
public:
    SerialWorker() : m_thread([this](std::stop_token stop) { run(stop); }) {}
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;
    ~SerialWorker()
    {
        m_thread.request_stop();
        m_thread.join();
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void run(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, stop, [&] { return !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::jthread m_thread; // last: started once everything above exists
};
