// The kept network time with injected clocks (stepped by the test, never slept) against a time source
// on 127.0.0.1 that counts the requests it gets.
#include "clock/keptnetworktime.h"
#include "clock/lastseen.h"
#include "clock/requestworker.h"
#include "testservers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// The time source: its Date header, or a 503 without one while it is "failing".
struct TimeSource {
    LocalServer local;
    std::atomic<int> requests{0};
    std::atomic<bool> failing{false};
    std::mutex mutex;
    std::string date = "Mon, 06 May 2024 04:00:00 GMT";

    TimeSource()
    {
        local.server.Get("/", [this](const httplib::Request &, httplib::Response &res) {
            ++requests;
            if (failing) {
                res.status = 503;
                return;
            }
            std::lock_guard lock(mutex);
            res.set_header("Date", date);
        });
        local.start();
    }
    void answer(const std::string &text)
    {
        std::lock_guard lock(mutex);
        date = text;
    }
};

// Stands in for the window thread: the worker posts results here, the test applies them.
class Inbox {
public:
    void post(RequestWorker::Apply apply)
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(apply));
        m_arrived.notify_all();
    }
    // Applies the next result; false when none came within the request's own time-outs.
    bool applyNext()
    {
        std::unique_lock lock(m_mutex);
        if (!m_arrived.wait_for(lock, 20s, [&] { return !m_posted.empty(); }))
            return false;
        RequestWorker::Apply apply = std::move(m_posted.front());
        m_posted.pop_front();
        lock.unlock();
        apply();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<RequestWorker::Apply> m_posted;
};

DateTime at(int hour, int minute, int second, int day = 6)
{
    return DateTime{2024, 5, day, hour, minute, second, 0};
}

class KeptNetworkTimeTest : public ::testing::Test {
protected:
    ~KeptNetworkTimeTest() override
    {
        worker.reset(); // before the kept time its jobs use
    }

    // Moves both clocks on by ms (the wall clock by wallMs when given: a jump) and ticks. A request
    // the tick starts is waited for and its result applied; true when there was one.
    bool step(std::int64_t ms = 1000, std::optional<std::int64_t> wallMs = std::nullopt)
    {
        monotonic += ms;
        wallSerialMs += wallMs.value_or(ms);
        kept.tick();
        if (!kept.syncing())
            return false;
        EXPECT_TRUE(inbox.applyNext()) << "the request's result";
        EXPECT_FALSE(kept.syncing());
        return true;
    }
    // Steps second by second for seconds and gives the seconds (from the first step's, 1) at which a
    // request went out.
    std::vector<int> requestsOver(int seconds)
    {
        std::vector<int> at;
        for (int s = 1; s <= seconds; ++s)
            if (step())
                at.push_back(s);
        return at;
    }
    DateTime wallNow() const
    {
        DateTime t = DateTime::fromSerialSeconds(wallSerialMs / 1000);
        t.millisecond = static_cast<int>(wallSerialMs % 1000);
        return t;
    }

    TimeSource source;
    std::atomic<std::int64_t> monotonic{5'000'000}; // any origin
    std::int64_t wallSerialMs = at(9, 30, 0).serialSeconds() * 1000; // a local clock in another zone
    Inbox inbox;
    std::unique_ptr<RequestWorker> worker =
        std::make_unique<RequestWorker>([this](RequestWorker::Apply apply) { inbox.post(std::move(apply)); });
    KeptNetworkTime kept{*worker, [this] { return source.local.url("/"); },
                         KeptNetworkTime::Clocks{[this] { return monotonic.load(); }, [this] { return wallNow(); }}};
};

TEST_F(KeptNetworkTimeTest, OneRequestAtStartThenTheMonotonicClockUntilTheHourIsOver)
{
    EXPECT_EQ(kept.nextSyncDue(), monotonic.load()) << "due at once before the first request";
    EXPECT_TRUE(step(0)) << "the first tick asks";
    EXPECT_EQ(kept.nextSyncDue(), monotonic.load() + KeptNetworkTime::SyncPeriodMs);
    EXPECT_EQ(source.requests.load(), 1);
    ASSERT_TRUE(kept.firstSyncEnded());
    EXPECT_EQ(kept.now(), at(12, 0, 0)) << "the server's time plus eight hours";

    // Ten minutes of ticks, the last seen read every ten seconds as the timer does: no request.
    std::vector<std::string> lastSeen;
    for (int s = 1; s <= 600; ++s) {
        EXPECT_FALSE(step()) << "second " << s;
        if (s % 10 == 0)
            lastSeen.push_back(LastSeenText(kept.nowOrLocal()));
    }
    EXPECT_EQ(source.requests.load(), 1);
    EXPECT_EQ(lastSeen.front(), "2024年05月06日12时00分10秒");
    EXPECT_EQ(lastSeen.back(), "2024年05月06日12时10分00秒");
    EXPECT_EQ(lastSeen.size(), 60u);

    // The rest of the hour is quiet too; then one request, and the answer replaces what was kept.
    source.answer("Mon, 06 May 2024 05:00:30 GMT");
    EXPECT_EQ(requestsOver(3000), std::vector<int>{3000}) << "an hour after the first answer";
    EXPECT_EQ(kept.now(), at(13, 0, 30));
    EXPECT_EQ(source.requests.load(), 2);
}

TEST_F(KeptNetworkTimeTest, AfterAFailureTheRequestComesBackAfterADoublingPauseUpToFifteenMinutes)
{
    source.failing = true;
    EXPECT_TRUE(step(0));
    EXPECT_TRUE(kept.firstSyncEnded());
    EXPECT_FALSE(kept.now()) << "no network time from a failed request";
    EXPECT_EQ(kept.nowOrLocal(), wallNow()) << "the local clock stands in";
    EXPECT_EQ(kept.nextSyncDue(), monotonic.load() + 10'000) << "when the timer is to wake for the next request";

    // From the failed first request: 10, 20, 40, 80, 160, 320, 640 s, then 900 s each time.
    const std::vector<int> expected = {10, 30, 70, 150, 310, 630, 1270, 2170, 3070, 3970};
    EXPECT_EQ(requestsOver(4000), expected);

    // The source answers again: kept from then on, and the next request an hour later.
    source.failing = false;
    EXPECT_EQ(requestsOver(900), std::vector<int>{870});
    EXPECT_TRUE(kept.now());
    EXPECT_EQ(requestsOver(3600), std::vector<int>{3570}) << "an hour after the answer";
}

TEST_F(KeptNetworkTimeTest, AJumpOfTheWallClockAsksAtOnce)
{
    ASSERT_TRUE(step(0));
    ASSERT_TRUE(requestsOver(60).empty());

    // A second or two of drift between the clocks is no jump.
    EXPECT_FALSE(step(1000, 2900));
    EXPECT_FALSE(step(1000, -900));

    // Resumed after eight hours of suspend: the monotonic clock stood still meanwhile, so what is kept
    // is behind until the answer comes.
    source.answer("Mon, 06 May 2024 12:02:00 GMT");
    EXPECT_TRUE(step(1000, 8 * 3600 * 1000)) << "the tick that sees the jump asks";
    EXPECT_EQ(kept.now(), at(20, 2, 0));
    EXPECT_EQ(source.requests.load(), 2);
    EXPECT_TRUE(requestsOver(60).empty()) << "then quiet again";

    // Set back by a day: asked again, and the answer (not the wall clock) is what is kept.
    source.answer("Mon, 06 May 2024 12:03:05 GMT");
    EXPECT_TRUE(step(1000, -86400 * 1000));
    EXPECT_EQ(kept.now(), at(20, 3, 5));

    // Offline after a jump: the pauses grow, and the next jump starts them again from the shortest.
    source.failing = true;
    EXPECT_TRUE(step(1000, 3600 * 1000));
    EXPECT_EQ(requestsOver(30), (std::vector<int>{10, 30}));
    EXPECT_TRUE(step(1000, 3600 * 1000)) << "another jump asks at once";
    EXPECT_EQ(requestsOver(20), std::vector<int>{10});
    EXPECT_EQ(kept.now()->hour, 20) << "a failed request keeps what was kept";
}

TEST_F(KeptNetworkTimeTest, AnswersThatAreNoUsableTimeCountAsFailures)
{
    for (const char *answer : {"", "not a date", "Fri, 31 Dec 9999 20:00:00 GMT"}) {
        SCOPED_TRACE(answer);
        source.answer(answer);
        EXPECT_TRUE(step(KeptNetworkTime::LongestRetryMs));
        EXPECT_FALSE(kept.now());
        EXPECT_EQ(kept.nowOrLocal(), wallNow());
        EXPECT_NE(LastSeenText(kept.nowOrLocal()), "");
    }
    EXPECT_TRUE(kept.firstSyncEnded());
}

TEST_F(KeptNetworkTimeTest, ALateFirstAnswerStillTellsTheTimeOfAnEarlierMoment)
{
    const std::int64_t started = monotonic;
    bool ended = false, synced = false;
    kept.whenFirstSyncEnds([&] { ended = true; });
    kept.whenSynced([&] { synced = true; });
    source.failing = true;
    EXPECT_TRUE(step(0));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(synced);

    source.failing = false;
    EXPECT_EQ(requestsOver(10), std::vector<int>{10});
    EXPECT_TRUE(synced);
    EXPECT_EQ(kept.at(started), at(11, 59, 50)) << "the answer less the ten seconds since";
    EXPECT_EQ(kept.now(), at(12, 0, 0));

    int later = 0;
    kept.whenSynced([&] { ++later; });
    kept.whenFirstSyncEnds([&] { ++later; });
    EXPECT_EQ(later, 2) << "run at once once they have happened";
}

} // namespace
