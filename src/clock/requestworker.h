#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// One background thread for the blocking network requests (network time, weather, the start-up
// catch-up), so the window thread never waits for a server. Jobs run one at a time in the order
// submitted; each returns what to do with its result, which the worker hands to post (in the program:
// a queued call into the window thread). At most one job of each kind exists: a job submitted while
// one of its kind waits or runs is dropped, so a server that hangs never makes requests pile up.
class RequestWorker {
public:
    using Apply = std::function<void()>;
    using Job = std::function<Apply()>;

    // post is called on the worker thread with each result; it must not block for long.
    explicit RequestWorker(std::function<void(Apply)> post);
    // Drops the waiting jobs, makes a running request end within about a second, joins the thread.
    // Results not yet posted are dropped.
    ~RequestWorker();
    RequestWorker(const RequestWorker &) = delete;
    RequestWorker &operator=(const RequestWorker &) = delete;

    // Queues job under kind; false (and nothing queued) when a job of that kind waits or runs.
    bool submit(const std::string &kind, Job job);
    // Whether a job of kind waits or runs.
    bool pending(const std::string &kind) const;

private:
    void run();

    std::function<void(Apply)> m_post;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<std::string, Job>> m_queue;
    std::string m_running; // kind of the running job, empty when idle
    std::atomic<bool> m_stopping{false};
    std::thread m_thread; // last: started once everything above exists
};
