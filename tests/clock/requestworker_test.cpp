// The worker that keeps network requests off the window thread, against servers on 127.0.0.1.
#include "clock/networktime.h"
#include "clock/requestworker.h"
#include "testservers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stands in for the window thread: results are posted here and applied by the test's thread.
class Inbox {
public:
    void post(RequestWorker::Apply apply)
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(apply));
        m_arrived.notify_all();
    }
    // Applies results as they come until count have been applied or the limit passed.
    int applyUntil(size_t count, std::chrono::milliseconds limit = 20s)
    {
        const auto end = Clock::now() + limit;
        std::unique_lock lock(m_mutex);
        while (m_applied < count && Clock::now() < end) {
            m_arrived.wait_until(lock, end, [&] { return m_posted.size() > m_applied; });
            while (m_posted.size() > m_applied) {
                auto apply = m_posted[m_applied++];
                lock.unlock();
                apply();
                lock.lock();
            }
        }
        return static_cast<int>(m_applied);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<RequestWorker::Apply> m_posted;
    size_t m_applied = 0;
};

constexpr char DateReply[] = "HTTP/1.1 200 OK\r\nDate: Mon, 06 May 2024 04:00:00 GMT\r\nContent-Length: 0\r\n\r\n";

TEST(RequestWorker, RunsRequestsInOrderAndHandsTheResultsBack)
{
    RawServer server(DateReply);
    Inbox inbox;
    std::vector<std::string> applied;
    {
        RequestWorker worker([&](RequestWorker::Apply a) { inbox.post(std::move(a)); });
        for (const char *kind : {"time", "weather", "catch-up"}) {
            ASSERT_TRUE(worker.submit(kind, [&, kind]() -> RequestWorker::Apply {
                const DateTime t = NetworkTimeFrom(server.url("/"), 5);
                return [&applied, kind, t] { applied.push_back(std::string(kind) + " " + std::to_string(t.hour)); };
            }));
        }
        EXPECT_EQ(inbox.applyUntil(3), 3);
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"time 12", "weather 12", "catch-up 12"}));
}

TEST(RequestWorker, AHangingServerNeitherPilesUpRequestsNorDelaysTheCaller)
{
    RawServer silent(""); // accepts, then says nothing
    RawServer answering(DateReply);
    Inbox inbox;
    DateTime caught{};
    auto worker = std::make_unique<RequestWorker>([&](RequestWorker::Apply a) { inbox.post(std::move(a)); });

    const auto before = Clock::now();
    ASSERT_TRUE(worker->submit("time", [&]() -> RequestWorker::Apply {
        NetworkTimeFrom(silent.url("/"), 15);
        return {};
    }));
    // Every ten seconds another time request falls due while the first still waits: each is dropped.
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(worker->submit("time", [] { return RequestWorker::Apply(); }));
    EXPECT_TRUE(worker->pending("time"));
    // Another kind waits its turn behind the hanging one.
    EXPECT_TRUE(worker->submit("catch-up", [&]() -> RequestWorker::Apply {
        const DateTime t = NetworkTimeFrom(answering.url("/"), 5);
        return [&caught, t] { caught = t; };
    }));
    EXPECT_LT(Clock::now() - before, 1s) << "submitting never waits for a request";
    EXPECT_EQ(silent.requests().size(), 1u) << "one request at the silent server, not one per tick";

    // Shutting down ends the hanging request early instead of waiting out its time-out.
    const auto stopping = Clock::now();
    worker.reset();
    EXPECT_LT(Clock::now() - stopping, 3s);
    EXPECT_EQ(inbox.applyUntil(1, 100ms), 0) << "the queued job was dropped at shutdown";
    EXPECT_EQ(caught, DateTime{});
}

TEST(RequestWorker, AKindIsFreeAgainOnceItsJobHasRun)
{
    Inbox inbox;
    RequestWorker worker([&](RequestWorker::Apply a) { inbox.post(std::move(a)); });
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(worker.submit("time", [&runs]() -> RequestWorker::Apply {
            return [&runs] { ++runs; };
        }));
        ASSERT_EQ(inbox.applyUntil(static_cast<size_t>(i + 1)), i + 1);
        while (worker.pending("time"))
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(runs, 3);
}

} // namespace
