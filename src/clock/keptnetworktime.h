#pragma once

#include "clock/datetime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class RequestWorker;

// The network time, kept rather than asked: one request to the time source at start, then one an hour,
// and between them the last answer advanced by the monotonic clock, which a user cannot set back.
// A failed request is tried again sooner, after a pause that doubles each time (10 s, 20 s, 40 s...,
// at most 15 minutes). When the wall clock jumps against the monotonic clock (the machine resumed from
// suspend, during which the monotonic clock stood still, or someone set the clock) the time is asked
// again at once.
//
// An answer is taken only when it is a real, writable time: the fallback time of a failed request and a
// time past year 9999 (which no text can hold) count as failures. While no network time was ever had,
// the local clock stands in (nowOrLocal); the fallback time is never handed out.
//
// Everything but the request itself runs on the owner's thread (the window thread in the program):
// requests run on the given worker, whose results the owner applies. Both clocks are injected so that
// tests step time without sleeping.
class KeptNetworkTime {
public:
    struct Clocks {
        std::function<std::int64_t()> monotonicMs; // any origin; read on the worker thread too
        std::function<DateTime()> wall;            // the machine's local time
    };
    // The steady clock and DateTime::currentLocal.
    static Clocks SystemClocks();

    // The time source's answer for url, blocking; the fallback time when there is none.
    using Fetch = std::function<DateTime(const std::string &url)>;

    static constexpr std::int64_t SyncPeriodMs = 3600 * 1000;
    static constexpr std::int64_t FirstRetryMs = 10 * 1000;
    static constexpr std::int64_t LongestRetryMs = 15 * 60 * 1000;
    // A change of the wall clock against the monotonic clock beyond this counts as a jump.
    static constexpr std::int64_t JumpToleranceMs = 2000;

    // sourceUrl is read on the owner's thread when a request starts, so a changed setting counts from
    // the next request on. fetch defaults to NetworkTimeFrom.
    KeptNetworkTime(RequestWorker &worker, std::function<std::string()> sourceUrl, Clocks clocks = SystemClocks(),
                    Fetch fetch = {});
    KeptNetworkTime(const KeptNetworkTime &) = delete;
    KeptNetworkTime &operator=(const KeptNetworkTime &) = delete;

    // Every few seconds and when nextSyncDue() comes: notices a jump of the wall clock, and starts a request when one is due (the first
    // call starts the first). Never waits for the request.
    void tick();

    // The kept network time now, or at an earlier or later reading of the monotonic clock; none while
    // no network time was ever had.
    std::optional<DateTime> now() const;
    std::optional<DateTime> at(std::int64_t monotonicMs) const;
    // The kept network time now or, while none was ever had, the local clock.
    DateTime nowOrLocal() const;
    // The monotonic clock now.
    std::int64_t monotonicNow() const;

    // Whether the first request has ended (with a time or without one).
    bool firstSyncEnded() const { return m_firstEnded; }
    // Whether a request is under way.
    bool syncing() const { return m_syncing; }
    // The monotonic time at which tick() starts the next request (now or earlier when one is due);
    // none while a request is under way, whose end decides it.
    std::optional<std::int64_t> nextSyncDue() const;
    // Runs then once the first request has ended, at once when it has.
    void whenFirstSyncEnds(std::function<void()> then);
    // Runs then once a network time is had, at once when one is; never when none comes.
    void whenSynced(std::function<void()> then);

private:
    void startSync();
    void syncEnded(std::optional<DateTime> answer, std::int64_t answeredAt);

    RequestWorker &m_worker;
    std::function<std::string()> m_sourceUrl;
    Clocks m_clocks;
    Fetch m_fetch;

    std::optional<std::int64_t> m_networkMs; // the last answer (Beijing time, ms since 1970)...
    std::int64_t m_networkAtMs = 0;          // ...and the monotonic clock when it came
    std::optional<std::int64_t> m_wallOffsetMs; // wall clock minus monotonic clock at the last tick
    std::optional<std::int64_t> m_nextSyncMs;   // monotonic time the next request is due; none: at once
    int m_failures = 0;                         // failed requests in a row
    bool m_syncing = false;
    bool m_firstEnded = false;
    std::vector<std::function<void()>> m_onFirstEnd, m_onSynced;
};
