#pragma once

#include "clock/datetime.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

struct AppContext;
struct DiaryState;
class ClockWidget;
class RequestWorker;
class TimerTicker;

// The main window's one-second timer "时钟1" and the network requests of the clock: the last-seen
// time every ten seconds, the weather on the full hour, and the two start-up requests (the satiety
// caught up over the absence, today's date for the diary). Requests run on one owned worker, one at a
// time; their results are applied on the window thread when they come, so an offline or slow server
// never holds up a paint, a drag or a click.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    // clock gives the local time each tick reads (the machine's clock in the program).
    ClockTimer(AppContext &context, ClockWidget *widget, std::function<DateTime()> clock = &DateTime::currentLocal,
               QObject *parent = nullptr);
    // Stops the ticks, then ends and joins the worker (a request under way ends within about a second).
    ~ClockTimer() override;

    // Sets the period to 1000 ms, which starts the ticks.
    void start();
    QTimer &timer() { return m_timer; }

    // One tick now, as the timer runs it.
    void TimerTick();

    // Start-up: asks the network time and shows SatietyAfterAbsence(lastSeen, satiety) through show
    // once it is known.
    void catchUpSatiety(const DateTime &lastSeen, int satiety, std::function<void(int)> show);
    // Start-up: asks the network time and sets up the diary with its date once it is known; then done.
    void setUpDiary(DiaryState &diary, std::function<void()> done = {});

private:
    void hourlyAnnouncement(const DateTime &now);
    void saveLastSeen();

    AppContext &m_context;
    ClockWidget *m_widget;
    QTimer m_timer;
    std::unique_ptr<TimerTicker> m_ticker;
    std::unique_ptr<RequestWorker> m_worker;
};
