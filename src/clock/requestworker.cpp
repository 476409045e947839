/*
 * Runs submitted jobs one after another on a single thread and hands their results to m_post,
 * which is called on that same thread. Submitting and running share the queue and m_running under
 * m_mutex; m_wake tells the thread of new work or of the stop.
 */
#include "clock/requestworker.h"

#include "clock/httprequest.h"

#include <algorithm>

RequestWorker::RequestWorker(std::function<void(Apply)> post) : m_post(std::move(post))
{
    m_thread = std::thread([this] { run(); });
}

RequestWorker::~RequestWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

bool RequestWorker::submit(const std::string &kind, Job job)
{
    {
        std::lock_guard lock(m_mutex);
        const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&](const auto &q) { return q.first == kind; });
        // An empty m_running means idle, so kind must not be empty: it would count as running.
        if (m_stopping || queued || m_running == kind)
            return false;
        m_queue.emplace_back(kind, std::move(job));
    }
    m_wake.notify_one();
    return true;
}

bool RequestWorker::pending(const std::string &kind) const
{
    std::lock_guard lock(m_mutex);
    return m_running == kind ||
           std::any_of(m_queue.begin(), m_queue.end(), [&](const auto &q) { return q.first == kind; });
}

void RequestWorker::run()
{
    // Lets the destructor's flag also end a request in progress, so that join isn't held up by a
    // slow server.
    SetRequestStopFlag(&m_stopping);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            m_running = m_queue.front().first;
            job = std::move(m_queue.front().second);
            m_queue.pop_front();
        }
        // Runs without the lock, so submit and pending don't wait for a request.
        Apply apply = job();
        {
            // Done before the result is handed on, so that whoever applies it may submit the next job of
            // its kind at once.
            std::lock_guard lock(m_mutex);
            m_running.clear();
        }
        if (apply && !m_stopping)
            m_post(std::move(apply));
    }
}
