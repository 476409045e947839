#include "clock/keptnetworktime.h"

#include "clock/networktime.h"
#include "clock/requestworker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace {

// One request of this kind waits or runs at a time.
constexpr char SyncKind[] = "network time";

std::int64_t toMs(const DateTime &time)
{
    return time.serialSeconds() * 1000 + time.millisecond;
}

DateTime fromMs(std::int64_t ms)
{
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    DateTime time = DateTime::fromSerialSeconds(seconds);
    time.millisecond = static_cast<int>(ms - seconds * 1000);
    return time;
}

// An answer worth keeping: a real time that every date text can hold (a time source answering year
// 9999 gives a Beijing time past it, which no text can show).
bool usable(const DateTime &answer)
{
    return !IsFallbackTime(answer) && answer.isValid();
}

} // namespace

KeptNetworkTime::Clocks KeptNetworkTime::SystemClocks()
{
    return {[] {
                using namespace std::chrono;
                return static_cast<std::int64_t>(
                    duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
            },
            &DateTime::currentLocal};
}

KeptNetworkTime::KeptNetworkTime(RequestWorker &worker, std::function<std::string()> sourceUrl, Clocks clocks,
                                 Fetch fetch)
    : m_worker(worker), m_sourceUrl(std::move(sourceUrl)), m_clocks(std::move(clocks)), m_fetch(std::move(fetch))
{
    if (!m_fetch)
        m_fetch = [](const std::string &url) { return NetworkTimeFrom(url); };
}

void KeptNetworkTime::tick()
{
    const std::int64_t monotonic = monotonicNow();
    const std::int64_t offset = toMs(m_clocks.wall()) - monotonic;
    if (m_wallOffsetMs && std::llabs(offset - *m_wallOffsetMs) > JumpToleranceMs) {
        // Resumed from suspend (the monotonic clock stood still meanwhile) or the clock was set: what
        // was kept may be behind, so ask at once, and quickly again if the network is not back yet.
        // A change to or from summer time lands here too and costs one request.
        m_nextSyncMs.reset();
        m_failures = 0;
    }
    m_wallOffsetMs = offset;
    if (!m_syncing && (!m_nextSyncMs || monotonic >= *m_nextSyncMs))
        startSync();
}

std::optional<std::int64_t> KeptNetworkTime::nextSyncDue() const
{
    if (m_syncing)
        return std::nullopt;
    return m_nextSyncMs ? *m_nextSyncMs : monotonicNow();
}

void KeptNetworkTime::startSync()
{
    const std::string url = m_sourceUrl();
    const bool submitted = m_worker.submit(SyncKind, [this, url]() -> RequestWorker::Apply {
        const DateTime answer = m_fetch(url);
        const std::int64_t answeredAt = monotonicNow();
        const std::optional<DateTime> kept = usable(answer) ? std::optional(answer) : std::nullopt;
        return [this, kept, answeredAt] { syncEnded(kept, answeredAt); };
    });
    // Not taken only while the worker stops: nothing will run any more.
    m_syncing = submitted;
}

void KeptNetworkTime::syncEnded(std::optional<DateTime> answer, std::int64_t answeredAt)
{
    m_syncing = false;
    const std::int64_t monotonic = std::max(answeredAt, monotonicNow());
    const bool firstNetworkTime = answer && !m_networkMs;
    if (answer) {
        m_networkMs = toMs(*answer);
        m_networkAtMs = answeredAt;
        m_failures = 0;
        m_nextSyncMs = monotonic + SyncPeriodMs;
    } else {
        const int doublings = std::min(m_failures, 20);
        m_nextSyncMs = monotonic + std::min(FirstRetryMs << doublings, LongestRetryMs);
        ++m_failures;
    }
    // Callbacks may add callbacks: take the lists first.
    if (!m_firstEnded) {
        m_firstEnded = true;
        for (auto &then : std::exchange(m_onFirstEnd, {}))
            then();
    }
    if (firstNetworkTime)
        for (auto &then : std::exchange(m_onSynced, {}))
            then();
}

std::optional<DateTime> KeptNetworkTime::now() const
{
    return at(monotonicNow());
}

std::optional<DateTime> KeptNetworkTime::at(std::int64_t monotonicMs) const
{
    if (!m_networkMs)
        return std::nullopt;
    return fromMs(*m_networkMs + (monotonicMs - m_networkAtMs));
}

DateTime KeptNetworkTime::nowOrLocal() const
{
    const std::optional<DateTime> kept = now();
    return kept ? *kept : m_clocks.wall();
}

std::int64_t KeptNetworkTime::monotonicNow() const
{
    return m_clocks.monotonicMs();
}

void KeptNetworkTime::whenFirstSyncEnds(std::function<void()> then)
{
    if (m_firstEnded)
        then();
    else
        m_onFirstEnd.push_back(std::move(then));
}

void KeptNetworkTime::whenSynced(std::function<void()> then)
{
    if (m_networkMs)
        then();
    else
        m_onSynced.push_back(std::move(then));
}
