#pragma once

#include "clock/datetime.h"
#include "clock/keptnetworktime.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

struct AppContext;
struct DiaryState;
class ClockWidget;
class RequestWorker;
class TimerTicker;

// The main window's clock timer "时钟1" and the network time it keeps: the last-seen time every
// ten seconds, the weather on the full hour, and at start-up the satiety caught up over the absence and
// today's date for the diary. The network time is asked at start and then hourly (KeptNetworkTime);
// every reader takes the kept time, and the local clock while none was ever had. Requests run on one
// owned worker, one at a time; their results are applied on the window thread when they come, so an
// offline or slow server never holds up a paint, a drag or a click. The timer wakes only when something
// is due: the next second divisible by ten on the local clock (every step falls on one) or the next
// request of the network time, whichever comes first.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    // clock gives the local time each tick reads (the machine's clock in the program), monotonicMs the
    // monotonic clock in milliseconds that advances the kept network time (the steady clock).
    ClockTimer(AppContext &context, ClockWidget *widget, std::function<DateTime()> clock = &DateTime::currentLocal,
               std::function<std::int64_t()> monotonicMs = KeptNetworkTime::SystemClocks().monotonicMs,
               QObject *parent = nullptr);
    // Stops the ticks, then ends and joins the worker (a request under way ends within about a second).
    ~ClockTimer() override;

    // Starts the ticks: the first at the next second divisible by ten; the network time is asked at once.
    void start();
    QTimer &timer() { return m_timer; }
    const KeptNetworkTime &networkTime() const { return *m_networkTime; }

    // One tick now, as the timer runs it on a step second.
    void TimerTick();
    // Milliseconds until the timer fires; -1 while it is not running.
    int msUntilWake() const { return m_timer.remainingTime(); }

    // Start-up: once a network time is had, shows the satiety after the absence from lastSeen to the
    // start (SatietyAfterAbsenceAt), moved by whatever changed the pet's satiety meanwhile
    // (ShowSatietyCaughtUp). Without any network time in the session nothing is shown.
    void catchUpSatiety(const DateTime &lastSeen, int satiety);
    // Start-up: once the first request for the network time has ended, sets up the diary with today's
    // date (the network's, or the local clock's when it gave none); then done.
    void setUpDiary(DiaryState &diary, std::function<void()> done = {});

private:
    void hourlyAnnouncement(const DateTime &now);
    void saveLastSeen();
    // The timer fired: the tick when its second has come, the network time's request when it is due.
    void wake();
    // Sets the timer to the earlier of the next tick and the next request.
    void schedule();

    AppContext &m_context;
    ClockWidget *m_widget;
    std::function<DateTime()> m_clock;
    QTimer m_timer;
    bool m_started = false;
    std::int64_t m_tickDueMs = 0; // monotonic time of the next tick
    std::unique_ptr<TimerTicker> m_ticker;
    std::unique_ptr<RequestWorker> m_worker;
    std::unique_ptr<KeptNetworkTime> m_networkTime; // uses m_worker
    bool m_lastSeenWaiting = false; // a last-seen write fell due during the first request
};
